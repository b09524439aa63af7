// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QImage;
class QString;
class QStyle;

namespace ui {

// The application's style (the platform's, or the one asked for with -style) with two changes
// that cost nothing to the eye: an answer box's panel is drawn clipped to the part of it being
// repainted (its text cursor blinks twice a second), and the menu bar's extension arrows are
// read without loading every image plugin. Set it before any window is built: setting it later
// would polish every control again.
QStyle *applicationStyle();

// A picture read in the format its name ends with. Guessing the format from the content would
// load every image plugin Qt has (SVG, GIF, JPEG...) into the start-up, even for a PNG that Qt
// reads itself.
QImage readPicture(const QString &path);

} // namespace ui
