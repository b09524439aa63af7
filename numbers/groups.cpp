// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/groups.h"

#include "numbers/numlett.h"

#include <array>
#include <map>
#include <vector>

namespace numbers {

namespace {

std::string wordsOf(std::int64_t whole)
{
    Amount amount = Amount::fromWhole(whole);
    return numlett(amount).str();
}

struct Scale
{
    std::int64_t power;
    std::string_view one;  // the group word for a group of 1, which stands alone
    std::string_view many; // the group word after a group of 2 and more
};

constexpr std::array<Scale, 3> scales = {{
    {1'000'000'000, "unmiliardo", "miliardi"},
    {1'000'000, "unmilione", "milioni"},
    {1'000, "mille", "mila"},
}};

// The words of each group 1..999 both as they stand before a group word ("ventitre", "tre")
// and as they stand last in a longer amount ("ventitré", "milletré").
const std::map<std::string, std::int64_t, std::less<>> &groupNames()
{
    static const auto names = [] {
        constexpr std::string_view plainThree = "tre";
        constexpr std::string_view accentedThree = "tr\xc3\xa9";
        std::map<std::string, std::int64_t, std::less<>> m;
        for (std::int64_t g = 1; g < 1000; ++g) {
            const std::string words = wordsOf(g);
            std::string stem = words;
            if (stem.ends_with(accentedThree))
                stem.resize(stem.size() - accentedThree.size());
            else if (stem.ends_with(plainThree))
                stem.resize(stem.size() - plainThree.size());
            else
                stem.clear();
            if (!stem.empty() || words == plainThree) {
                m.emplace(stem + std::string(plainThree), g);
                m.emplace(stem + std::string(accentedThree), g);
            } else {
                m.emplace(words, g);
            }
        }
        return m;
    }();
    return names;
}

std::optional<std::int64_t> groupNamed(std::string_view words)
{
    const auto &names = groupNames();
    const auto found = names.find(words);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

} // namespace

std::string groupedWords(std::int64_t whole)
{
    std::string words = wordsOf(whole);
    if (whole < 1000)
        return words;
    // The words of each leading group with its group word are those of that group times its
    // power alone: only the last piece can take the final accent ("milletré").
    std::vector<std::size_t> ends;
    std::size_t end = 0;
    for (const Scale &s : scales) {
        const std::int64_t g =
            s.power == scales.front().power ? whole / s.power : whole / s.power % 1000;
        if (g == 0)
            continue;
        end += wordsOf(g * s.power).size();
        if (end < words.size())
            ends.push_back(end);
    }
    for (auto at = ends.rbegin(); at != ends.rend(); ++at)
        words.insert(*at, GroupMark);
    return words;
}

std::optional<std::int64_t> amountOfWords(std::string_view words)
{
    std::string plain;
    plain.reserve(words.size());
    for (std::size_t from = 0;;) {
        const std::size_t mark = words.find(GroupMark, from);
        plain.append(words.substr(from, mark - from));
        if (mark == std::string_view::npos)
            break;
        from = mark + GroupMark.size();
    }
    if (plain.empty() || plain.size() > Words::Capacity)
        return std::nullopt;

    std::int64_t amount = 0;
    std::string_view rest = plain;
    for (const Scale &s : scales) {
        if (rest.starts_with(s.one)) {
            amount += s.power;
            rest.remove_prefix(s.one.size());
        } else if (const std::size_t at = rest.find(s.many); at != std::string_view::npos) {
            const std::optional<std::int64_t> g = groupNamed(rest.substr(0, at));
            if (!g)
                return std::nullopt;
            amount += *g * s.power;
            rest.remove_prefix(at + s.many.size());
        }
    }
    if (!rest.empty()) {
        const std::optional<std::int64_t> g = groupNamed(rest);
        if (!g)
            return std::nullopt;
        amount += *g;
    }
    // Only the spelling numlett writes: not "unomila", "duemilaventitre" or "mila" alone.
    if (amount <= 0 || wordsOf(amount) != plain)
        return std::nullopt;
    return amount;
}

std::string digitsWithPoints(std::int64_t whole)
{
    const std::string digits = std::to_string(whole);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i; // digits from here to the end
        if (i > 0 && left % 3 == 0 && digits[i - 1] != '-')
            out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace numbers
