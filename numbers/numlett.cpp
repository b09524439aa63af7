// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/numlett.h"

#include <algorithm>
#include <limits>
#include <string>

namespace numbers {

void Amount::throwWholeOutOfRange(std::int64_t whole)
{
    throw std::out_of_range("Amount::fromWhole: " + std::to_string(whole) +
                            " does not fit a four-place fixed-point amount");
}

SubscriptOutOfRange::SubscriptOutOfRange(int index)
    : std::out_of_range("numlett: subscript out of range (NumberWords[" + std::to_string(index) +
                        "])"),
      m_index(index)
{}

namespace {

using detail::Padded;

// Texts longer than N are cut here and caught by the static_asserts on the tables.
template <std::size_t N> constexpr Padded<N> padded(std::string_view s)
{
    Padded<N> p;
    std::copy_n(s.begin(), std::min(s.size(), N), p.text);
    p.size = s.size();
    return p;
}

using Piece = Padded<16>;

constexpr Piece piece(std::string_view s)
{
    return padded<16>(s);
}

constexpr auto paddedWords = [] {
    std::array<Piece, NumberWords.size()> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = piece(NumberWords[i]);
    return t;
}();
static_assert(std::all_of(NumberWords.begin(), NumberWords.end(),
                          [](std::string_view w) { return w.size() < sizeof(Piece::text); }));

constexpr Piece cento = piece("cento");
constexpr Piece mille = piece("mille");
constexpr Piece mila = piece("mila");
constexpr Piece unmilione = piece("unmilione");
constexpr Piece milioni = piece("milioni");
constexpr Piece unmiliardo = piece("unmiliardo");
constexpr Piece miliardi = piece("miliardi");
constexpr Piece eAcute = piece("\xc3\xa9"); // é in UTF-8

} // namespace

// Assembles the words in the returned Words' own buffer. Every piece is copied
// at its padded size, so the buffer must have room for the padding too; the
// longest text any amount can reach (a billions group of up to 2799 followed by
// three full groups) is far shorter than the capacity.
class detail::WordsWriter
{
public:
    constexpr explicit WordsWriter(Words &words) : m_words(words) {}

    template <std::size_t N> constexpr void append(const Padded<N> &p)
    {
        if (m_words.m_size + N > Words::Capacity) [[unlikely]]
            throw std::length_error("numlett: text too long");
        std::copy_n(p.text, N, m_words.m_text + m_words.m_size);
        m_words.m_size += p.size;
    }
    constexpr void dropLast(std::size_t n)
    {
        m_words.m_size = n > m_words.m_size ? 0 : m_words.m_size - n;
    }
    constexpr void clear() { m_words.m_size = 0; }
    constexpr std::string_view view() const { return m_words.view(); }

private:
    Words &m_words;
};

namespace {

using detail::WordsWriter;

[[noreturn, gnu::noinline, gnu::cold]] void outOfRange(std::int64_t index)
{
    throw SubscriptOutOfRange(static_cast<int>(std::clamp<std::int64_t>(
        index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

constexpr const Piece &word(std::int64_t index)
{
    if (index < 0 || index > 28) [[unlikely]]
        outOfRange(index);
    return paddedWords[static_cast<std::size_t>(index)];
}

// Appends the words of one group g (1..999 in the normal range; larger billions
// groups reach the table through their hundreds digit).
constexpr void appendGroup(WordsWriter &out, std::int64_t g)
{
    std::int64_t r = g;
    if (r > 99) {
        const std::int64_t h = r / 100;
        r -= 100 * h;
        if (h != 1)
            out.append(word(h + 1));
        out.append(cento);
    }
    if (r <= 20) {
        out.append(word(r + 1));
        return;
    }
    const std::int64_t t = r / 10;
    out.append(word(t + 19));
    r -= 10 * t;
    // The tens word loses its final vowel before "uno" and "otto": ventuno, trentotto.
    if (r == 1 || r == 8)
        out.dropLast(1);
    out.append(word(r + 1));
}

// The words of every group below one thousand, worked out by appendGroup while
// compiling: its lookups cannot leave the table there, and at run time a group
// costs one copy instead of a chain of branches.
using GroupText = detail::TableWords;
constexpr auto groupWords = [] {
    std::array<GroupText, 1000> t{};
    for (std::size_t g = 1; g < t.size(); ++g) {
        Words w;
        WordsWriter out(w);
        appendGroup(out, static_cast<std::int64_t>(g));
        t[g] = padded<sizeof(GroupText::text)>(w.view());
    }
    return t;
}();
static_assert(std::all_of(groupWords.begin(), groupWords.end(),
                          [](const GroupText &t) { return t.size < sizeof(t.text); }));

void appendAnyGroup(WordsWriter &out, std::int64_t g)
{
    if (g < 1000)
        out.append(groupWords[static_cast<std::size_t>(g)]);
    else
        appendGroup(out, g);
}

constexpr std::int64_t powersOfThousand[] = {1, 1000, 1000000, 1000000000};

// The group is the amount's whole part divided by 1000^n, floored. Done in exact
// integer arithmetic: through doubles, amounts above 2^53 / 10^4 would round
// their fraction up into the next whole number (999999999999.9999 would read
// as 10^12) and cross the table's limit below 2800000000000. Only the sign
// matters when the group is not positive.
template <int n> std::int64_t groupOf(std::int64_t scaled)
{
    if (scaled <= 0)
        return 0;
    // A constant divisor: the compiler turns the division into a multiplication.
    constexpr std::int64_t divisor = powersOfThousand[n] * Amount::Scale;
    return scaled / divisor;
}

// One group, from billions (n = 3) down to units (n = 0): its words, its group
// word, and the amount written back without it.
template <int n> void groupStep(WordsWriter &out, Amount &numer)
{
    const std::int64_t g = groupOf<n>(numer.scaled());
    if (g <= 0)
        return;
    appendAnyGroup(out, g);
    if constexpr (n == 3) {
        if (g == 1) {
            out.clear();
            out.append(unmiliardo);
        } else {
            out.append(miliardi);
        }
    } else if constexpr (n == 2) {
        if (g == 1) {
            out.dropLast(3);
            out.append(unmilione);
        } else {
            out.append(milioni);
        }
    } else if constexpr (n == 1) {
        if (g == 1) {
            out.dropLast(3);
            out.append(mille);
        } else {
            out.append(mila);
        }
    }
    // Billions groups of 2800 and more have thrown above, so this is exact.
    numer = Amount::fromScaled(numer.scaled() - g * powersOfThousand[n] * Amount::Scale);
}

// A compound ending in three carries the accent: ventitré, centotré, milletré.
constexpr void accentFinalThree(WordsWriter &out)
{
    if (const std::string_view text = out.view(); text.size() > 3 && text.ends_with("tre")) {
        out.dropLast(1);
        out.append(eAcute);
    }
}

} // namespace

// The finished words of every amount below one thousand, built with the same steps.
constexpr std::array<detail::TableWords, 1000> detail::belowThousand = [] {
    std::array<detail::TableWords, 1000> t{};
    for (std::size_t g = 1; g < t.size(); ++g) {
        Words w;
        WordsWriter out(w);
        out.append(groupWords[g]);
        accentFinalThree(out);
        t[g] = padded<sizeof(GroupText::text)>(w.view());
    }
    return t;
}();
static_assert(std::all_of(detail::belowThousand.begin(), detail::belowThousand.end(),
                          [](const detail::TableWords &t) { return t.size < sizeof(t.text); }));

void detail::byGroups(Amount &numer, Words &words)
{
    WordsWriter out(words);
    groupStep<3>(out, numer);
    groupStep<2>(out, numer);
    groupStep<1>(out, numer);
    groupStep<0>(out, numer);
    accentFinalThree(out);
}

} // namespace numbers
