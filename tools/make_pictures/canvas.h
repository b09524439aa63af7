// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

namespace pictures {

// Drawing at a fixed resolution keeps JFIF and PNG headers independent of any screen.
inline QImage canvas(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// The wizard's colours, as the art direction gives them; the duck's cap wears them too.
inline const QColor robe(0x3B, 0x5B, 0xDB);
inline const QColor robeShade(0x2F, 0x4A, 0xB8);
inline const QColor gold(0xFF, 0xD4, 0x3B);
inline const QColor beard(0xF8, 0xF9, 0xFA);
inline const QColor beardShade(0xCE, 0xD4, 0xDA);
inline const QColor skin(0xF5, 0xC9, 0xA8);
inline const QColor navy(0x1B, 0x26, 0x5E);

} // namespace pictures
