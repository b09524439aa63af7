// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window was drawn for Windows: its system colours and font faces are
// pinned here to fixed values so that it looks the same on every desktop
// theme, and so that tests can state what a control must look like.

#include <QColor>
#include <QFont>

namespace ui::looks {

// Win32 system colour indices the window's design refers to.
enum class SystemColor {
    ScrollBar,           // COLOR_SCROLLBAR: the window's own back colour
    ButtonFace,          // COLOR_BTNFACE: labels and buttons
    ButtonText,          // COLOR_BTNTEXT
    Window,              // COLOR_WINDOW: text boxes
    WindowText,          // COLOR_WINDOWTEXT
    ActiveBorder,        // COLOR_ACTIVEBORDER
    InactiveCaptionText, // COLOR_INACTIVECAPTIONTEXT: the window's fore colour
};

QColor systemColor(SystemColor color);

// Windows font faces and the metric-compatible (or same-kind) faces shipped here.
enum class Face {
    MsSansSerif,
    Arial,
    TimesNewRoman,
};

QFont font(Face face, qreal points, bool bold = false, bool italic = false);

// Design units: 15 twips make one device-independent pixel.
constexpr int twips(int value)
{
    return value / 15;
}

} // namespace ui::looks
