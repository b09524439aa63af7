// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace game {

// Draws the number of an exercise, 0..largest, each equally likely.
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

} // namespace game
