// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/numberdraw.h"

#include <chrono>
#include <random>

namespace game {

int ClockSeededDraw::draw(int largest)
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
    std::mt19937 generator(seed);
    // An integer distribution keeps every value exactly equally likely.
    return std::uniform_int_distribution<int>(0, largest)(generator);
}

} // namespace game
