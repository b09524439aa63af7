// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numbers {

// U+200B ZERO WIDTH SPACE in UTF-8: where the words of an amount pass from one group of three
// digits to the next. It shows nothing, so the words still read as one word, yet a line may
// break there and a voice may pause there.
inline constexpr std::string_view GroupMark = "\xe2\x80\x8b";

// numlett's words for `whole` with GroupMark after each group word that more words follow
// ("mille", "mila", "unmilione", "milioni", "unmiliardo", "miliardi"): 7,777,777 is
// "settemilioni·settecentosettantasettemila·settecentosettantasette". Below one thousand, and
// for round amounts such as "duemila", they are numlett's words byte for byte. Empty for 0 and
// below; throws as numlett does from 2,800,000,000,000 on.
std::string groupedWords(std::int64_t whole);

// The whole amount that `words` name, written as numlett writes them; group marks are passed
// over wherever they stand. nullopt for any other text ("unomila", "duemilaventitre", "Tre").
// Amounts from 10^12 on are not read.
std::optional<std::int64_t> amountOfWords(std::string_view words);

// The digits of `whole` (0 or more) with the Italian thousands point: "7.777.777", "999".
std::string digitsWithPoints(std::int64_t whole);

} // namespace numbers
