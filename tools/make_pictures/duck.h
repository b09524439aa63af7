// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPoint>

namespace pictures {

// duck.ico: the mouse pointer. The head looks along its own negative x axis, tilted, and the
// bill points at the top-left corner; the bill's tip is the pointer's hot spot, which the window
// sets when it makes the cursor.
constexpr QPoint duckHotSpot(4, 4);

QByteArray duckIcon();

} // namespace pictures
