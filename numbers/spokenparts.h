// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces numlett joins into the words of an amount, with their values, and the ways a child
// who writes each spoken part as it is heard puts them down in digits ("centoquaranta" as
// 10040). The game uses them to tell a number written as heard from other mistakes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numbers {

enum class PieceKind {
    Unit,               // uno .. diciannove
    Ten,                // venti .. novanta
    HundredsMultiplier, // the "due" of duecento
    Hundred,            // cento
    Thousand,           // mille
    Thousands,          // mila
    Million,            // unmilione
    Millions,           // milioni
    Billion,            // unmiliardo
    Billions,           // miliardi
};

struct SpokenPiece
{
    std::string_view word; // as in NumberWords; numlett drops the tens' last vowel before uno, otto
    std::int64_t value; // 57 is cinquanta (50) and sette (7); duecento is due (2) and cento (100)
    PieceKind kind;

    friend constexpr bool operator==(const SpokenPiece &, const SpokenPiece &) = default;
};

// The pieces of an amount, in the order numlett says them. Amounts outside 1 .. 10^12 - 1
// (where numlett's own words stop being Italian) have none.
class SpokenPieces
{
public:
    // A billions group and three full groups, each with its group word.
    static constexpr std::size_t Capacity = 19;

    const SpokenPiece *begin() const { return m_pieces.data(); }
    const SpokenPiece *end() const { return m_pieces.data() + m_size; }
    std::size_t size() const { return m_size; }
    const SpokenPiece &operator[](std::size_t i) const { return m_pieces[i]; }
    void push_back(const SpokenPiece &piece) { m_pieces[m_size++] = piece; }

private:
    std::array<SpokenPiece, Capacity> m_pieces{};
    std::size_t m_size = 0;
};

SpokenPieces spokenPieces(std::int64_t whole);

// A spoken part: one piece, or a run of pieces that is a number word on its own and does not
// start with cento or mila ("duecento", "cinquantasette", "duemila", not "centocinquanta" in
// 257, which would let 257 be written 2157).
struct SpokenPart
{
    std::size_t first; // index of its first piece
    std::size_t count; // how many pieces it takes
    std::int64_t value;

    friend constexpr bool operator==(const SpokenPart &, const SpokenPart &) = default;
};

// Every part of the amount's pieces, ordered by first piece, then by length.
std::vector<SpokenPart> spokenParts(std::int64_t whole);

// Every distinct joining of the amount: the pieces cut into consecutive parts, each part's value
// written in digits, one after the other (257: 200507, 20057, 210057, ... and 257 itself). Sorted
// by length, then by digits. The count grows as 2^(pieces - 1): fine for the game's range
// (at most 1024 cuts below ten million); use isJoining to test one answer.
std::vector<std::string> joinings(std::int64_t whole);

// Whether `digits` is one of joinings(whole), without listing them: a walk over the parts and
// the positions in `digits`, bounded by their product.
bool isJoining(std::int64_t whole, std::string_view digits);

} // namespace numbers
