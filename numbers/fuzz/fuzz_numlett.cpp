// SPDX-License-Identifier: GPL-3.0-or-later
// Any scaled 64-bit amount: the words hold only their letters, are empty exactly
// when no group is positive, the table's limit is hit exactly from
// 2,800,000,000,000 on (leaving the amount alone), and what is left behind is
// the fraction of a positive amount or the untouched amount otherwise.
#include "numbers/numlett.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool onlyWordLetters(const std::string &s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z')
            continue;
        // é, and only as the last letter
        if (c == 0xc3 && i + 2 == s.size() && static_cast<unsigned char>(s[i + 1]) == 0xa9)
            return true;
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int64_t scaled = 0;
    std::memcpy(&scaled, data, size < sizeof scaled ? size : sizeof scaled);

    constexpr std::int64_t limit = std::int64_t(2800000000000) * numbers::Amount::Scale;
    numbers::Amount numer = numbers::Amount::fromScaled(scaled);
    try {
        const std::string words = numbers::numlett(numer).str();
        check(scaled < limit);
        check(onlyWordLetters(words));
        check(words.empty() == (scaled < numbers::Amount::Scale));
        if (scaled > 0)
            check(numer.scaled() == scaled % numbers::Amount::Scale);
        else
            check(numer.scaled() == scaled);
    } catch (const numbers::SubscriptOutOfRange &) {
        check(scaled >= limit);
        check(numer.scaled() == scaled);
    }
    return 0;
}
