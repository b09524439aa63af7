// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QStyle;

namespace ui {

// The application's style (the platform's, or the one asked for with -style) with two changes
// that cost nothing to the eye: an answer box's panel is drawn clipped to the part of it being
// repainted (its text cursor blinks twice a second), and the menu bar's extension arrows are
// read without loading every image plugin. Set it before any window is built: setting it later
// would polish every control again.
QStyle *applicationStyle();

} // namespace ui
