// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/numberdraw.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

namespace game {

namespace {

constexpr int designRange = 999;

int digitsOf(std::int64_t n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

std::int64_t powerOfTen(int exponent)
{
    std::int64_t p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// The numbers of a length that the draw can give: from 1 for one digit (0 is no dictation).
std::int64_t lowestOfLength(int digits)
{
    return digits == 1 ? 1 : powerOfTen(digits - 1);
}

std::int64_t highestOfLength(int digits, int largest)
{
    return std::min<std::int64_t>(powerOfTen(digits) - 1, largest);
}

// Each drawn length's weight as a whole number, so that the shares are exact: the count of its
// numbers up to `largest` times 10^(L - d). Every full length then weighs 9 × 10^(L - 1), the
// count of the L-digit numbers, and a partial one its share of that.
struct LengthWeights
{
    int shortest = 1;
    int longest = 1;
    std::array<std::int64_t, 11> weight{}; // by number of digits; int's largest has ten
    std::int64_t total = 0;
};

LengthWeights lengthWeights(int largest)
{
    LengthWeights w;
    w.longest = digitsOf(largest);
    w.shortest = std::max(1, w.longest - 3);
    for (int d = w.shortest; d <= w.longest; ++d) {
        const std::int64_t under = highestOfLength(d, largest) - lowestOfLength(d) + 1;
        const std::int64_t all = powerOfTen(d) - lowestOfLength(d);
        w.weight[d] = under * (9 * powerOfTen(w.longest - 1) / all);
        w.total += w.weight[d];
    }
    return w;
}

} // namespace

int drawNumber(int largest, std::mt19937 &generator)
{
    if (largest < 1)
        return 0;
    // An integer distribution keeps every value exactly equally likely.
    if (largest == designRange)
        return std::uniform_int_distribution<int>(0, largest)(generator);
    if (largest < designRange)
        return std::uniform_int_distribution<int>(1, largest)(generator);

    const LengthWeights w = lengthWeights(largest);
    std::int64_t pick = std::uniform_int_distribution<std::int64_t>(0, w.total - 1)(generator);
    int digits = w.shortest;
    while (pick >= w.weight[digits]) {
        pick -= w.weight[digits];
        ++digits;
    }
    return static_cast<int>(std::uniform_int_distribution<std::int64_t>(
        lowestOfLength(digits), highestOfLength(digits, largest))(generator));
}

double lengthShare(int largest, int digits)
{
    if (largest < 1 || digits < 1 || digits > 10)
        return 0;
    if (largest <= designRange) {
        // Uniform over the numbers themselves; the design's 0 counts as one digit.
        const std::int64_t first = largest == designRange ? 0 : 1;
        const std::int64_t lowest = digits == 1 ? first : powerOfTen(digits - 1);
        const std::int64_t highest = highestOfLength(digits, largest);
        if (lowest > highest)
            return 0;
        return double(highest - lowest + 1) / double(largest - first + 1);
    }
    const LengthWeights w = lengthWeights(largest);
    if (digits < w.shortest || digits > w.longest)
        return 0;
    return double(w.weight[digits]) / double(w.total);
}

int ClockSeededDraw::draw(int largest)
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
    std::mt19937 generator(seed);
    return drawNumber(largest, generator);
}

} // namespace game
