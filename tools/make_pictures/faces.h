// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pictures {

// smile.ico, straight.ico, laugh.ico, noentry.ico: 16 colours, 32×32 and 16×16
enum class Face { Smile, Straight, Laugh, NoEntry };

QByteArray faceIcon(Face face);

} // namespace pictures
