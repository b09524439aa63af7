// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the controls the game adds to the designed window stand. The designed surface is
// 927 × 554 px and nearly full: what is free is a strip under the verdict, a strip under the
// words box, a column right of the answer box and the scores, the gap between the two buttons
// and a strip under them. Every new control has its place here, so that none of them covers a
// designed control or another new one, and the tutor can be told to keep clear of each.

#include <QRect>
#include <QSize>

namespace ui::layout {

// The client area the design is measured from.
inline constexpr QSize Surface(927, 554);

// The hint after a wrong answer: one line under the verdict, above the words box.
inline constexpr QRect Hint(8, 64, 905, 28);
// Why the voice cannot be heard: one line under the words box, above the headings.
inline constexpr QRect Audio(8, 188, 690, 26);
// The on-screen keypad: three columns of 64 px keys, 6 px apart, right of the scores.
inline constexpr QRect Keypad(720, 192, 3 * 64 + 2 * 6, 4 * 64 + 3 * 6);
// "Ripeti": between "Nuovo calcolo" and "Exit", level with them.
inline constexpr QRect Ripeti(300, 452, 64, 64);
// The teacher's options in force: one small line under the buttons.
inline constexpr QRect Options(8, 528, 905, 22);

struct Place
{
    const char *name; // the control's objectName
    QRect rect;
};

inline constexpr Place Places[] = {
    {"lblHint", Hint},     {"lblAudio", Audio},     {"keypad", Keypad},
    {"cmdRipeti", Ripeti}, {"lblOptions", Options},
};

} // namespace ui::layout
