// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pictures {

// photo.jpg: an illustrated outdoor scene with two friends; never shown, but the game ships a
// camera photograph of that size, so it carries the camera's Exif block too.
constexpr int photoWidth = 2592;
constexpr int photoHeight = 1944;

QByteArray photo();

} // namespace pictures
