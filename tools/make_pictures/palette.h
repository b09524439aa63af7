// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colour reduction to the palettes of the icon files.

#include "tools/make_pictures/ico.h"

#include <QColor>
#include <QImage>

#include <array>
#include <vector>

namespace pictures {

// The classic 16-colour Windows palette, in its usual order.
extern const std::vector<QRgb> windows16;

// Colours of that palette that the drawings name.
inline const QColor black(0, 0, 0);
inline const QColor white(255, 255, 255);
inline const QColor yellow(255, 255, 0);
inline const QColor red(255, 0, 0);

constexpr int superSample = 8;

// The faces are painted without antialiasing, in palette colours only, at superSample times
// the icon size. Each icon pixel then takes the colour that covers most of it (weighted, so
// thin dark features are not swallowed by the yellow around them). This keeps 16-colour icons
// crisp: averaging would invent shades the palette cannot show.
Indexed reduceByCoverage(const QImage &big, int size, const std::array<double, 16> &weight);

// At most 256 colours with black first (transparent pixels use it). Colours are grouped on
// ever coarser grids until few enough groups remain; each group becomes its mean colour.
Indexed reduceTo256(const QImage &image);

} // namespace pictures
