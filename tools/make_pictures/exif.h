// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pictures {

// The APP1 segment a camera writes into its JPEG files: the make and model, the time taken and
// the exposure, for a photograph of width × height pixels.
QByteArray exifSegment(int width, int height);

} // namespace pictures
