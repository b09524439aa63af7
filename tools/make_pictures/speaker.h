// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pictures {

// speaker.ico, the picture of "Ripeti": a loudspeaker with two sound waves, 16 colours,
// 32×32 and 16×16, in the faces' style (flat palette colours, black outline).
QByteArray speakerIcon();

} // namespace pictures
