// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/duck.h"

#include "tools/make_pictures/canvas.h"
#include "tools/make_pictures/ico.h"
#include "tools/make_pictures/palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>

namespace pictures {

namespace {

// The tip must sit on the hot spot: opaque there, and nothing further towards the corner than
// the rounded tip's own edge pixels.
bool billTipAtHotSpot(const QImage &duck)
{
    int nearest = INT_MAX;
    for (int y = 0; y < duck.height(); ++y) {
        for (int x = 0; x < duck.width(); ++x) {
            if (qAlpha(duck.pixel(x, y)) >= 128)
                nearest = std::min(nearest, x + y);
        }
    }
    return qAlpha(duck.pixel(duckHotSpot)) >= 128 &&
           nearest >= duckHotSpot.x() + duckHotSpot.y() - 1;
}

} // namespace

QByteArray duckIcon()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(28.5, 24.9);
    p.rotate(30);

    const QColor outline(0x1F, 0x2A, 0x5C);
    const QPen pen(outline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor feathers(0xFF, 0xE0, 0x66);
    const QColor orange(0xFF, 0x92, 0x2B);
    const QColor orangeShade(0xE8, 0x59, 0x0C);

    // Head first: the bill and the cap's visor overlap it.
    p.setPen(pen);
    p.setBrush(feathers);
    p.drawEllipse(QPointF(0, 0), 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xA9, 0x4D, 160));
    p.drawEllipse(QPointF(-3, 7), 3, 2);

    // Bill: broad and flat, raised a further 15 degrees so that it points at the corner while
    // the head tilts less (the cap stays on top, where it reads as a cap).
    p.save();
    p.translate(-10, 0);
    p.rotate(15);
    p.translate(10, 0);
    QPainterPath bill;
    bill.moveTo(-10, -5.5);
    bill.cubicTo(-17, -6, -25, -5, -29.5, -2.2);
    bill.cubicTo(-31.3, -1, -31.3, 1.4, -29.3, 2.4);
    bill.cubicTo(-24, 5.5, -17, 7.5, -10, 6.5);
    bill.cubicTo(-12, 3, -12, -2, -10, -5.5);
    bill.closeSubpath();
    p.setPen(pen);
    p.setBrush(orange);
    p.drawPath(bill);
    QPainterPath lower;
    lower.moveTo(-11.2, 2);
    lower.cubicTo(-18, 2.8, -25, 2.6, -29.5, 1.6);
    lower.cubicTo(-24, 5, -17, 7, -10.8, 6);
    lower.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(orangeShade);
    p.drawPath(lower);
    QPainterPath mouth(QPointF(-11.2, 2));
    mouth.cubicTo(-18, 2.8, -25, 2.6, -29.5, 1.6);
    p.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(-23, -2.3), 0.8, 0.6);
    p.restore();

    // Cap: a dome over the crown and a visor reaching forward over the bill.
    QPainterPath dome;
    dome.moveTo(-12.5, -7);
    dome.cubicTo(-12, -15.5, -4, -17.5, 1, -17.5);
    dome.cubicTo(8.5, -17.5, 16, -12, 15.8, -4);
    dome.cubicTo(6, -8, -3, -8.8, -12.5, -7);
    dome.closeSubpath();
    p.setPen(pen);
    p.setBrush(robe);
    p.drawPath(dome);
    QPainterPath visor;
    visor.moveTo(-9, -8.8);
    visor.cubicTo(-14, -10.8, -20, -10, -22, -8.2);
    visor.cubicTo(-20, -5.6, -14, -5.8, -8, -7);
    visor.closeSubpath();
    p.setBrush(robeShade);
    p.drawPath(visor);
    p.setPen(QPen(beard, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-3, -15.2), QPointF(3, -9.8));
    p.setPen(pen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(1.5, -17.5), 2, 1.6);

    // Eye under the visor, looking where the bill points.
    p.setPen(QPen(outline, 1.1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(-4.5, -1.8), 3.4, 3.9);
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(-5.7, -1.7), 2, 2.4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(-6.3, -2.6), 0.8, 0.8);
    p.end();

    // A white rim round the silhouette keeps the dark outline visible on dark backgrounds,
    // as with the system's own pointers; the mask has no partial transparency to do it softly.
    const QImage drawn = image;
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 48 && y < 48 && qAlpha(drawn.pixel(x, y)) >= 128;
    };
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (!solid(x, y) &&
                (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    if (!billTipAtHotSpot(image))
        qFatal("duck: the bill's tip is not at the hot spot");

    return icoFile({paletteIcon(reduceTo256(image), 8)});
}

} // namespace pictures
