// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/faces.h"

#include "tools/make_pictures/canvas.h"
#include "tools/make_pictures/ico.h"
#include "tools/make_pictures/palette.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace pictures {

namespace {

// Shapes are given in icon pixels; the painter's scale maps them onto the large canvas.
void drawFace32(QPainter &p, Face face)
{
    // The black disc fills the whole 32 px square, and the coloured disc drawn 1.5 px inside it
    // leaves a black rim about 1.5 icon pixels wide, which is 12 canvas pixels at a superSample of
    // 8.
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    p.drawEllipse(QRectF(0, 0, 32, 32));
    if (face == Face::NoEntry) {
        p.setBrush(red);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        // The white bar spans x 6 to 26 and y 13 to 19, centred on the 32 px icon; the early
        // return skips the eyes and mouth.
        p.fillRect(QRectF(6, 13, 20, 6), white);
        return;
    }
    p.setBrush(yellow);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));

    // Eyes with a highlight: dark ovals, one white pixel each.
    p.setBrush(black);
    p.drawEllipse(QRectF(9.5, 8, 4, 7));
    p.drawEllipse(QRectF(18.5, 8, 4, 7));
    // Each highlight lands in the upper left of its eye: the eye spanning x 9.5 to 13.5 and y 8 to
    // 15 gets the pixel at (10, 10).
    p.fillRect(10, 10, 1, 1, white);
    p.fillRect(19, 10, 1, 1, white);

    switch (face) {
    case Face::Smile: {
        p.setPen(QPen(black, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -20° and sweeping -140° runs clockwise through the bottom of the 16 px
        // circle, from lower right to lower left, which makes the smile.
        p.drawArc(QRectF(8, 8, 16, 16), -20 * 16, -140 * 16);
        break;
    }
    case Face::Straight:
        p.fillRect(QRectF(10, 21, 12, 2), black);
        break;
    case Face::Laugh: {
        // The mouth is the lower half of a 17 px circle centred on (16, 18.5). The path runs along
        // the top edge, then arcTo joins the arc's start at angle 0 and sweeps 180° clockwise
        // underneath.
        QPainterPath mouth;
        mouth.moveTo(7.5, 18);
        mouth.lineTo(24.5, 18);
        mouth.arcTo(QRectF(7.5, 10, 17, 17), 0, -180);
        mouth.closeSubpath();
        p.fillPath(mouth, black);
        // A smaller half-disc, 13 px across, filled red inside the black one leaves a black lip
        // about 2 px wide; the white strip across its top is the teeth.
        QPainterPath inside;
        inside.moveTo(9.5, 19.5);
        inside.lineTo(22.5, 19.5);
        inside.arcTo(QRectF(9.5, 12, 13, 13), 0, -180);
        inside.closeSubpath();
        p.fillPath(inside, red);
        p.fillRect(QRectF(10, 19.5, 12, 2), white);
        break;
    }
    case Face::NoEntry:
        break;
    }
}

// A 16 px disc placed pixel by pixel (pixel centres inside the circle) with a one-pixel rim
// (pixels with a side-neighbour outside): rounder and thinner than any scaled-down ellipse.
void pixelDisc(QPainter &p, const QColor &rim, const QColor &fill)
{
    // Pixel (x, y) is inside when its centre lies within radius 8 of (8, 8). For example, (0, 7)
    // gives 7.5² + 0.5² = 56.5 ≤ 64 and is inside, while (0, 4) gives 7.5² + 3.5² = 68.5 and is
    // not. Neighbours beyond the 16 px square are always outside, since their distance is at least
    // 8.5.
    const auto inside = [](int x, int y) {
        const double dx = x + 0.5 - 8;
        const double dy = y + 0.5 - 8;
        return dx * dx + dy * dy <= 64;
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (!inside(x, y))
                continue;
            // A pixel is rim when any of its four side neighbours is outside; diagonal neighbours
            // are not tested.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            p.fillRect(x, y, 1, 1, edge ? rim : fill);
        }
    }
}

// At 16 px every pixel is placed: curves would only turn into noise.
void drawFace16(QPainter &p, Face face)
{
    if (face == Face::NoEntry) {
        pixelDisc(p, black, red);
        p.fillRect(3, 6, 10, 4, white);
        return;
    }
    pixelDisc(p, black, yellow);
    // The eyes are two 2×3 blocks at x 5–6 and 9–10, mirror images about the disc centre at 8.
    p.fillRect(5, 4, 2, 3, black);
    p.fillRect(9, 4, 2, 3, black);

    switch (face) {
    case Face::Smile:
        p.fillRect(3, 9, 1, 1, black);
        p.fillRect(12, 9, 1, 1, black);
        p.fillRect(4, 10, 1, 1, black);
        p.fillRect(11, 10, 1, 1, black);
        p.fillRect(5, 11, 6, 1, black);
        break;
    case Face::Straight:
        p.fillRect(5, 10, 6, 1, black);
        break;
    case Face::Laugh:
        // The laugh is built row by row: a black top line, then rows narrowing by one pixel on
        // each side. The teeth are white on row 9 and the tongue red on rows 10 and 11, closed by
        // a black row 12.
        p.fillRect(3, 8, 10, 1, black);
        p.fillRect(3, 9, 1, 1, black);
        p.fillRect(12, 9, 1, 1, black);
        p.fillRect(4, 9, 8, 1, white);
        p.fillRect(4, 10, 1, 1, black);
        p.fillRect(11, 10, 1, 1, black);
        p.fillRect(5, 10, 6, 1, red);
        p.fillRect(5, 11, 1, 1, black);
        p.fillRect(10, 11, 1, 1, black);
        p.fillRect(6, 11, 4, 1, red);
        p.fillRect(6, 12, 4, 1, black);
        break;
    case Face::NoEntry:
        break;
    }
}

Indexed faceImage(Face face, int size)
{
    // Painting happens at superSample times the icon size, so a 32 px face uses a 256 × 256
    // canvas, and the painter's scale lets the draw functions work in icon coordinates.
    QImage big = canvas(size * superSample, size * superSample);
    QPainter p(&big);
    p.scale(superSample, superSample);
    // Any size other than 32 gets the hand-placed 16 px drawing.
    if (size == 32)
        drawFace32(p, face);
    else
        drawFace16(p, face);
    p.end();

    std::array<double, 16> weight;
    weight.fill(1.0);
    // Indices follow windows16, where 0 is black and 15 is white. With 64 subsamples per pixel, 25
    // black against 39 yellow scores 40 to 39, so the pixel turns black although black covers less
    // than half of it.
    weight[0] = 1.6;  // black features and outline
    weight[15] = 1.3; // highlights and teeth
    return reduceByCoverage(big, size, weight);
}

} // namespace

QByteArray faceIcon(Face face)
{
    // Both images use 4 bits per pixel, matching the 16 colours of windows16, whose first entry is
    // the black that paletteIcon requires.
    return icoFile({paletteIcon(faceImage(face, 32), 4), paletteIcon(faceImage(face, 16), 4)});
}

} // namespace pictures
