// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/wizard.h"

#include "tools/make_pictures/canvas.h"
#include "tools/make_pictures/ico.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pictures {

namespace {

// Builds the star as ten vertices that alternate between the outer radius and 0.45 of it, starting
// straight up (angle −π/2) and stepping π/5, which is 36°. Even vertices are the five points and
// odd ones the notches between them.
void star(QPainter &p, QPointF centre, double outer, const QColor &colour)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : outer * 0.45;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    // fillPath paints with the given colour alone and ignores the pen, so the stars get no outline
    // whatever pen is set when they are drawn.
    p.fillPath(path, colour);
}

// 3×5 pixel digits: legible at one pixel per dot, which no scaled font is at 32 px.
void pixelDigit(QPainter &p, int digit, int left, int top, const QColor &colour)
{
    static const char *const glyphs[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
        {"##.", "..#", ".#.", "#..", "###"}, {"##.", "..#", ".#.", "..#", "##."},
        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "##.", "..#", "##."},
        {".##", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "##."},
    };
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            // digit is used directly as the table index, so it must be 0 to 9. Each '#' fills one
            // unit square; these squares are only crisp while antialiasing is off, as it is before
            // the calls below.
            if (glyphs[digit][row][col] == '#')
                p.fillRect(left + col, top + row, 1, 1, colour);
        }
    }
}

} // namespace

QByteArray wizardIcon()
{
    // Drawn at its final size on an opaque canvas. The navy fill and the white inset at 2..29
    // leave a two-pixel frame on every edge.
    QImage image = canvas(32, 32, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 32, 32, navy);
    p.fillRect(2, 2, 28, 28, Qt::white);
    // Antialiasing is on only for the curved shapes and is switched off again before the pixel
    // digits.
    p.setRenderHint(QPainter::Antialiasing);

    // Robe: a bell from the shoulders to the frame.
    QPainterPath body;
    body.moveTo(7.5, 17);
    body.cubicTo(5.5, 21, 4, 26, 3.5, 30);
    body.lineTo(17.5, 30);
    body.cubicTo(17, 26, 15.5, 21, 13.5, 17);
    body.closeSubpath();
    p.fillPath(body, robe);
    p.fillRect(QRectF(10, 21, 1, 9), robeShade);
    star(p, QPointF(14.2, 26.5), 1.9, gold);

    // Face and beard, below the hat's brim so the eyes stay visible.
    p.setPen(Qt::NoPen);
    // The face ellipse is drawn with no pen, so it gets no outline. It is drawn after the robe,
    // and the hat is drawn later, so each later shape covers the one before.
    p.setBrush(skin);
    p.drawEllipse(QRectF(7, 10.5, 7, 6.5));
    QPainterPath beardPath;
    beardPath.moveTo(6.6, 14.2);
    beardPath.quadTo(10.5, 16.6, 14.4, 14.2);
    beardPath.quadTo(14.2, 20.5, 10.5, 24);
    beardPath.quadTo(6.8, 20.5, 6.6, 14.2);
    p.fillPath(beardPath, beard);
    p.setPen(QPen(beardShade, 0.8));
    p.drawLine(QPointF(10.5, 17.5), QPointF(10.5, 22));
    p.setPen(Qt::NoPen);
    p.fillRect(8, 12, 1, 2, navy);
    p.fillRect(12, 12, 1, 2, navy);

    // Pointed hat, its tip bent towards the lettering.
    QPainterPath hat;
    hat.moveTo(5.5, 10.5);
    hat.cubicTo(8, 7.5, 9.5, 4, 13, 1.8);
    hat.cubicTo(12.4, 5, 13.5, 8, 15.5, 10.5);
    hat.closeSubpath();
    p.fillPath(hat, robe);
    p.setBrush(robeShade);
    // Uses the robeShade brush and no pen. The brim spans y 9.5 to 11.5: it covers the face's top
    // edge at 10.5 but stays above the eyes in rows 12 and 13.
    p.drawRoundedRect(QRectF(4, 9.5, 13, 2), 1, 1);
    star(p, QPointF(10, 7), 1.8, gold);
    star(p, QPointF(12.4, 4.2), 1.1, gold);
    star(p, QPointF(4.5, 4.5), 1.5, gold);

    p.setRenderHint(QPainter::Antialiasing, false);
    // Digits 4 pixels apart (3 wide plus a 1-pixel gap) at x 18, 22 and 26. The last digit ends at
    // column 28, inside the white area.
    pixelDigit(p, 1, 18, 13, QColor(0xE0, 0x31, 0x31));
    pixelDigit(p, 2, 22, 13, QColor(0x2B, 0x8A, 0x3E));
    pixelDigit(p, 3, 26, 13, robeShade);
    p.end();
    return icoFile({trueColourIcon(image)});
}

} // namespace pictures
