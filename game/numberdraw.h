// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>

namespace game {

// Draws the number of an exercise from the teacher's range (drawNumber says how).
class NumberDraw
{
public:
    virtual ~NumberDraw() = default;
    virtual int draw(int largest) = 0;
};

// Reseeded from the clock at every draw, as the game always has been; a
// nanosecond clock keeps two quick draws from sharing a seed.
class ClockSeededDraw : public NumberDraw
{
public:
    int draw(int largest) override;
};

// The game's draw for the range up to `largest`, from `generator`:
// - 999, the design's range: 0..999, each equally likely (0 is the "inserisci numero" box);
// - below 999: 1..largest, each equally likely (a 0 in a short range would be a box in every
//   dozen exercises, and no dictation);
// - above 999: the number of digits first, then a number of that length up to `largest`, each
//   equally likely. With L the digits of `largest`, every length from max(1, L - 3) to L counts
//   the same, except that a length only partly under `largest` counts in proportion to the part
//   under it; so "fino a 9.999.999" gives four- to seven-digit numbers in equal shares, where a
//   uniform draw would give nine in ten of seven digits.
// `largest` below 1 draws 0.
int drawNumber(int largest, std::mt19937 &generator);

// The share of the draws up to `largest` that have `digits` digits (0 for a length never drawn).
double lengthShare(int largest, int digits);

} // namespace game
