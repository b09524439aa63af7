// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <variant>

namespace game {

// What the teacher last entered as the end of the game: a text (empty, or one
// that does not read as a time) or the time or date-time read from it.
using EndTimeValue = std::variant<QString, QTime, QDateTime>;

// The record of the current game. One exists for the whole run; a new game
// keeps it and resets its fields through the window's load.
struct GameState
{
    qint16 CorrectCount = 0;
    qint16 WrongCount = 0;
    EndTimeValue EndTime;
    bool EndAnnounced = false;
};

// Counters and totals are signed 16-bit and stop at 32767 instead of wrapping
// into negative scores.
constexpr qint16 saturatingAdd(qint16 a, qint16 b)
{
    const int sum = int(a) + int(b);
    return qint16(std::clamp(sum, int(std::numeric_limits<qint16>::min()),
                             int(std::numeric_limits<qint16>::max())));
}

constexpr qint16 saturatingIncrement(qint16 counter)
{
    return saturatingAdd(counter, 1);
}

// The window's back colour for a score: red grows with the wrong answers, green
// with the right ones, blue fast with the wrong ones; each part stops at 255.
constexpr QRgb tint(qint16 correct, qint16 wrong)
{
    const auto part = [](long v) {
        return int(std::clamp<long>(v, 0, 255));
    };
    return qRgb(part(long(wrong) + 20), part(long(correct) + 125), part(long(wrong) * 50 + 25));
}

} // namespace game
