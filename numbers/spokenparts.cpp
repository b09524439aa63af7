// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/spokenparts.h"

#include "numbers/numlett.h"

#include <algorithm>
#include <functional>
#include <set>

namespace numbers {

namespace {

// Amounts at or past this value get no pieces. spokenPieces and runIsNumberWord both check it, so
// the range handled here is 1 .. 999,999,999,999.
constexpr std::int64_t Limit = 1000000000000; // numlett's words stop at a thousand billions

// The pieces of one group g (1..999), built the way numlett's appendGroup builds its words.
void appendGroup(SpokenPieces &out, std::int64_t g)
{
    // Splits the group into its hundreds digit and its last two digits. For example, 257 gives h =
    // 2 and r = 57.
    const std::int64_t h = g / 100;
    const std::int64_t r = g % 100;
    if (h > 0) {
        // A hundreds digit of 1 is said as a bare cento, so 100 gives one piece and 200 gives due
        // and cento.
        if (h != 1)
            out.push_back(
                {NumberWords[static_cast<std::size_t>(h + 1)], h, PieceKind::HundredsMultiplier});
        out.push_back({"cento", 100, PieceKind::Hundred});
    }
    if (r == 0)
        return;
    // Up to twenty the last two digits are one word. Twenty is marked Ten so it sits with venti ..
    // novanta, while 17 gives one Unit piece worth 17.
    if (r <= 20) {
        out.push_back({NumberWords[static_cast<std::size_t>(r + 1)], r,
                       r == 20 ? PieceKind::Ten : PieceKind::Unit});
        return;
    }
    // From 21 to 99 the word is a ten and a unit. For example, 57 gives cinquanta (50) and sette
    // (7), while 40 gives only quaranta because u is 0.
    const std::int64_t t = r / 10;
    const std::int64_t u = r % 10;
    out.push_back({NumberWords[static_cast<std::size_t>(t + 19)], 10 * t, PieceKind::Ten});
    if (u > 0)
        out.push_back({NumberWords[static_cast<std::size_t>(u + 1)], u, PieceKind::Unit});
}

// One row per group above the units, where power is the divisor that peels that group off the
// amount.
struct GroupWords
{
    std::int64_t power;
    SpokenPiece one;  // replaces "uno" when the group is 1: mille, unmilione, unmiliardo
    SpokenPiece many; // follows any other group: mila, milioni, miliardi
};

// The rows run from the largest power to the smallest, because spokenPieces takes each group with
// / and then keeps the remainder for the next row.
constexpr GroupWords groupWords[] = {
    {1000000000,
     {"unmiliardo", 1000000000, PieceKind::Billion},
     {"miliardi", 1000000000, PieceKind::Billions}},
    {1000000,
     {"unmilione", 1000000, PieceKind::Million},
     {"milioni", 1000000, PieceKind::Millions}},
    {1000, {"mille", 1000, PieceKind::Thousand}, {"mila", 1000, PieceKind::Thousands}},
};

// These kinds build a value below a thousand. Every other kind is a group word that multiplies
// whatever came before it.
bool isHundredsOrTens(PieceKind kind)
{
    return kind == PieceKind::Unit || kind == PieceKind::Ten ||
           kind == PieceKind::HundredsMultiplier || kind == PieceKind::Hundred;
}

// What a run of pieces would be worth read as one number; whether it is one is decided by
// writing that value's pieces back (runIsNumberWord).
std::int64_t valueOf(const SpokenPieces &pieces, std::size_t first, std::size_t count)
{
    // total holds the finished groups and group holds the value still being built. For due mila
    // tre cento: mila adds 2*1000, then tre and cento make 300, giving 2300.
    std::int64_t total = 0;
    std::int64_t group = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const SpokenPiece &p = pieces[i];
        if (p.kind == PieceKind::Hundred)
            group = std::max<std::int64_t>(group, 1) * 100;
        else if (isHundredsOrTens(p.kind))
            group += p.value;
        else {
            // Taking the maximum with 1 lets mille, unmilione and unmiliardo stand with nothing
            // before them and count their own value once.
            total += std::max<std::int64_t>(group, 1) * p.value;
            group = 0;
        }
    }
    // The last group has no group word after it, so it is added as it stands.
    return total + group;
}

bool runIsNumberWord(const SpokenPieces &pieces, std::size_t first, std::size_t count,
                     std::int64_t value)
{
    // spokenPieces gives nothing for these values, so they are rejected before any comparison is
    // made.
    if (value <= 0 || value >= Limit)
        return false;
    // Compared as said, word and value: the "tre" of trecento is the tre of duemilatre.
    const SpokenPieces own = spokenPieces(value);
    // The run counts only if writing its value gives exactly these pieces. For example, in 2300
    // the run mila tre adds up to 1003, but 1003 is said mille tre, so the word mila does not
    // match and the run is refused.
    return own.size() == count && std::equal(own.begin(), own.end(), pieces.begin() + first,
                                             [](const SpokenPiece &a, const SpokenPiece &b) {
                                                 return a.word == b.word && a.value == b.value;
                                             });
}

// Parts come out ordered by first piece and then by length. Each run costs one valueOf and one
// spokenPieces, so the work grows with the square of the number of pieces.
std::vector<SpokenPart> partsOf(const SpokenPieces &pieces)
{
    std::vector<SpokenPart> parts;
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        // Each single piece is a part, so any amount can always be cut into its single pieces.
        parts.push_back({first, 1, pieces[first].value});
        const PieceKind kind = pieces[first].kind;
        // A Hundred or Thousands piece stands only alone and never starts a longer run.
        if (kind == PieceKind::Hundred || kind == PieceKind::Thousands)
            continue;
        for (std::size_t count = 2; first + count <= pieces.size(); ++count) {
            const std::int64_t value = valueOf(pieces, first, count);
            if (runIsNumberWord(pieces, first, count, value))
                parts.push_back({first, count, value});
        }
    }
    return parts;
}

} // namespace

SpokenPieces spokenPieces(std::int64_t whole)
{
    SpokenPieces out;
    if (whole <= 0 || whole >= Limit)
        return out;
    std::int64_t rest = whole;
    for (const GroupWords &group : groupWords) {
        // Peels off one group. For 2,001,000,021: billions gives 2 (due miliardi), millions gives
        // 1 (unmilione), thousands gives 0 and is skipped, and the rest is 21 (ventuno).
        const std::int64_t g = rest / group.power;
        rest %= group.power;
        if (g == 0)
            continue;
        // A group of 1 is said only by its group word, with no uno before it.
        if (g == 1) {
            out.push_back(group.one);
        } else {
            appendGroup(out, g);
            out.push_back(group.many);
        }
    }
    // What remains is the units group, 0..999, which has no group word.
    if (rest > 0)
        appendGroup(out, rest);
    return out;
}

std::vector<SpokenPart> spokenParts(std::int64_t whole)
{
    return partsOf(spokenPieces(whole));
}

std::vector<std::string> joinings(std::int64_t whole)
{
    const SpokenPieces pieces = spokenPieces(whole);
    const std::vector<SpokenPart> parts = partsOf(pieces);
    // The set drops identical strings reached by different cuts and keeps them in digit order.
    std::set<std::string> found;
    std::string written;
    // A depth-first walk: next is the first piece not yet written. Each part that starts there
    // appends its digits, the walk recurses past that part, and then the appended digits are taken
    // back off.
    const std::function<void(std::size_t)> cut = [&](std::size_t next) {
        if (next == pieces.size()) {
            found.insert(written);
            return;
        }
        for (const SpokenPart &part : parts) {
            if (part.first != next)
                continue;
            const std::size_t mark = written.size();
            written += std::to_string(part.value);
            cut(next + part.count);
            // Truncating to mark restores the prefix, so the next part at the same start is tried
            // against the same digits.
            written.resize(mark);
        }
    };
    // With no pieces, cut(0) would record one empty string, so the list is left empty instead.
    if (pieces.size() > 0)
        cut(0);
    std::vector<std::string> sorted(found.begin(), found.end());
    // Comparing by length only, and stably, keeps the set's digit order among strings of equal
    // length.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
        return a.size() < b.size();
    });
    return sorted;
}

bool isJoining(std::int64_t whole, std::string_view digits)
{
    const SpokenPieces pieces = spokenPieces(whole);
    // No part is worth more than twelve digits.
    if (pieces.size() == 0 || digits.empty() || digits.size() > pieces.size() * 12)
        return false;
    const std::vector<SpokenPart> parts = partsOf(pieces);
    std::vector<std::string> partDigits;
    partDigits.reserve(parts.size());
    for (const SpokenPart &part : parts)
        partDigits.push_back(std::to_string(part.value));

    // reached[piece * (length + 1) + position]: the first `piece` pieces can be written as the
    // first `position` characters of `digits`.
    const std::size_t width = digits.size() + 1;
    // One flag for each pair of (pieces used, characters used).
    std::vector<char> reached((pieces.size() + 1) * width, 0);
    reached[0] = 1;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        // No state at the last position is extended, because every part writes at least one digit.
        for (std::size_t position = 0; position < digits.size(); ++position) {
            if (!reached[piece * width + position])
                continue;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (parts[i].first != piece)
                    continue;
                const std::string &d = partDigits[i];
                // substr stops at the end of digits, so a part longer than what is left never
                // matches.
                if (digits.substr(position, d.size()) == d)
                    reached[(piece + parts[i].count) * width + position + d.size()] = 1;
            }
        }
    }
    // For 257 and "2157": due reaches position 1, but cento then needs "100" and finds "157", so
    // the last cell is never reached.
    return reached[pieces.size() * width + digits.size()] != 0;
}

} // namespace numbers
