// SPDX-License-Identifier: GPL-3.0-or-later
// Any text read as an amount's words, and any amount's grouped words read back: reading never
// fails but with "no amount", an amount read is one whose words are the text (marks aside),
// and the grouped words of every amount up to 10^12 read back as that amount.
#include "numbers/groups.h"
#include "numbers/numlett.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string withoutMarks(std::string_view text)
{
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t mark = text.find(numbers::GroupMark, from);
        out.append(text.substr(from, mark - from));
        if (mark == std::string_view::npos)
            return out;
        from = mark + numbers::GroupMark.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (const std::optional<std::int64_t> amount = numbers::amountOfWords(text)) {
        check(*amount > 0 && *amount < 1'000'000'000'000);
        check(withoutMarks(numbers::groupedWords(*amount)) == withoutMarks(text));
    }

    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const auto whole = std::int64_t(bits % 1'000'000'000'000);
    const std::string words = numbers::groupedWords(whole);
    check(words.empty() == (whole == 0));
    if (whole > 0)
        check(numbers::amountOfWords(words) == whole);
    return 0;
}
