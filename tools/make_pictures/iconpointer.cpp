// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/iconpointer.h"

#include "tools/make_pictures/canvas.h"
#include "tools/make_pictures/palette.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace pictures {

QByteArray iconPointer()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    // ring(inset) outlines a square of side 2 × inset + 1 centred on pixel 16; inset 9 covers 7 to
    // 25. Rings 9, 8 and 7 make a black outline with white on both sides, and the 7 × 7 white and
    // 5 × 5 black squares give the centre block its halo.
    const auto ring = [&](int inset, const QColor &colour) {
        const int lo = 16 - inset;
        const int side = 2 * inset + 1;
        p.fillRect(lo, lo, side, 1, colour);
        p.fillRect(lo, lo + side - 1, side, 1, colour);
        p.fillRect(lo, lo, 1, side, colour);
        p.fillRect(lo + side - 1, lo, 1, side, colour);
    };
    ring(9, white);
    ring(8, black);
    ring(7, white);
    p.fillRect(16 - 3, 16 - 3, 7, 7, white);
    p.fillRect(16 - 2, 16 - 2, 5, 5, black);
    p.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // qFatal ends the program with the writer's error message.
    if (!writer.write(image))
        qFatal("PNG: %s", qPrintable(writer.errorString()));
    return bytes;
}

} // namespace pictures
