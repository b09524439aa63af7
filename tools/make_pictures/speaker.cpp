// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/speaker.h"

#include "tools/make_pictures/canvas.h"
#include "tools/make_pictures/ico.h"
#include "tools/make_pictures/palette.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace pictures {

namespace {

const QColor grey(128, 128, 128);
const QColor silver(192, 192, 192);
const QColor blue(0, 0, 255);

// Shapes in 32-pixel units; the 16-pixel picture halves the pen widths less than the shapes,
// so that its outline and waves stay a pixel wide rather than vanishing.
void drawSpeaker(QPainter &p, int size)
{
    const qreal line = size == 32 ? 1.6 : 2.4;
    p.setPen(QPen(black, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(grey);
    p.drawRect(QRectF(2, 11, 6, 10));
    QPainterPath cone;
    cone.moveTo(8, 11);
    cone.lineTo(16, 4);
    cone.lineTo(16, 28);
    cone.lineTo(8, 21);
    cone.closeSubpath();
    p.setBrush(silver);
    p.drawPath(cone);
    // A highlight along the top of the cone.
    p.setPen(QPen(white, line * 0.75));
    p.drawLine(QPointF(9.5, 12.5), QPointF(14.5, 8));

    p.setBrush(Qt::NoBrush);
    // Two waves round the cone's mouth.
    p.setPen(QPen(blue, size == 32 ? 2.6 : 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(9, 10, 12, 12), -45 * 16, 90 * 16);
    p.drawArc(QRectF(4, 5, 22, 22), -45 * 16, 90 * 16);
}

Indexed speakerImage(int size)
{
    QImage big = canvas(size * superSample, size * superSample);
    QPainter p(&big);
    p.scale(superSample * size / 32.0, superSample * size / 32.0);
    drawSpeaker(p, size);
    p.end();

    std::array<double, 16> weight;
    weight.fill(1.0);
    weight[0] = 1.6;  // the outline
    weight[12] = 1.4; // the waves
    weight[15] = 1.3; // the highlight
    return reduceByCoverage(big, size, weight);
}

} // namespace

QByteArray speakerIcon()
{
    return icoFile({paletteIcon(speakerImage(32), 4), paletteIcon(speakerImage(16), 4)});
}

} // namespace pictures
