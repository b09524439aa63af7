// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/photo.h"

#include "tools/make_pictures/canvas.h"
#include "tools/make_pictures/exif.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <random>

namespace pictures {

namespace {

void cloud(QPainter &p, QPointF at, double scale)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    QPainterPath path;
    // Three ellipses, given by centre and radii, and a rounded base are offset from at and
    // multiplied by scale, so a scale of 0.5 gives a cloud half as large.
    path.addEllipse(at + QPointF(-150, 0) * scale, 120 * scale, 80 * scale);
    path.addEllipse(at + QPointF(0, -40) * scale, 160 * scale, 120 * scale);
    path.addEllipse(at + QPointF(160, 10) * scale, 130 * scale, 80 * scale);
    path.addRoundedRect(QRectF(at.x() - 250 * scale, at.y(), 520 * scale, 80 * scale), 40 * scale,
                        40 * scale);
    // With the winding rule, overlapping lobes fill as one region instead of leaving holes as
    // odd-even filling would. Drawing them as one path paints the translucent white once, so
    // overlaps do not come out brighter.
    path.setFillRule(Qt::WindingFill);
    p.drawPath(path.simplified());
}

// A figure's placement and colours; drawPerson derives every size from height.
struct Person
{
    double x;       // centre line
    double groundY; // feet
    double height;
    QColor skinColour;
    QColor hair;
    QColor shirt;
    QColor legs;
    // A dress also shows the legs in skin colour and ends above the knees.
    bool dress;
    // Long hair adds a rounded block behind the head.
    bool longHair;
};

void drawPerson(QPainter &p, const Person &who, QPointF leftHand, QPointF rightHand)
{
    // Every measure is a fraction of h. The head radius is 0.13 h and its centre sits headR below
    // groundY - h, so the top of the head is exactly h above the feet; the hips are 0.42 h above
    // the feet.
    const double h = who.height;
    const QColor outline(0x24, 0x2B, 0x4A);
    const QPen thin(outline, h * 0.008, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const double headR = h * 0.13;
    const QPointF head(who.x, who.groundY - h + headR);
    const double shoulderY = head.y() + headR * 1.25;
    const double hipY = who.groundY - h * 0.42;

    // Shadow on the grass.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 70, 20, 70));
    p.drawEllipse(QPointF(who.x, who.groundY), h * 0.22, h * 0.04);

    // Legs and shoes.
    p.setPen(QPen(who.dress ? who.skinColour : who.legs, h * 0.07, Qt::SolidLine, Qt::RoundCap));
    // The legs splay slightly, from 0.06 h off the centre line at the hips to 0.07 h at the
    // ankles, stopping 0.03 h above the ground where the shoes sit.
    p.drawLine(QPointF(who.x - h * 0.06, hipY), QPointF(who.x - h * 0.07, who.groundY - h * 0.03));
    p.drawLine(QPointF(who.x + h * 0.06, hipY), QPointF(who.x + h * 0.07, who.groundY - h * 0.03));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x49, 0x50, 0x57));
    p.drawEllipse(QPointF(who.x - h * 0.09, who.groundY - h * 0.015), h * 0.055, h * 0.028);
    p.drawEllipse(QPointF(who.x + h * 0.09, who.groundY - h * 0.015), h * 0.055, h * 0.028);

    // Arms first, so the sleeves cover the shoulders.
    p.setPen(QPen(who.skinColour, h * 0.055, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF leftShoulder(who.x - h * 0.12, shoulderY + h * 0.04);
    const QPointF rightShoulder(who.x + h * 0.12, shoulderY + h * 0.04);
    QPainterPath arms;
    arms.moveTo(leftShoulder);
    // Each arm is a quadratic curve whose control point lies outward and below the shoulder, so it
    // bends like an elbow on its way to wherever the caller puts the hand.
    arms.quadTo(leftShoulder + QPointF(-h * 0.08, h * 0.1), leftHand);
    arms.moveTo(rightShoulder);
    arms.quadTo(rightShoulder + QPointF(h * 0.08, h * 0.1), rightHand);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arms);
    p.setPen(Qt::NoPen);
    p.setBrush(who.skinColour);
    p.drawEllipse(leftHand, h * 0.04, h * 0.04);
    p.drawEllipse(rightHand, h * 0.04, h * 0.04);

    // Body: a shirt over trousers, or a dress that flares to the knees.
    QPainterPath body;
    // A dress ends 0.26 h above the feet, while a shirt ends 0.04 h below the hips, overlapping
    // the trousers. The top edge bows up between the shoulders and the hem curves slightly down.
    const double bottom = who.dress ? who.groundY - h * 0.26 : hipY + h * 0.04;
    const double flare = who.dress ? h * 0.24 : h * 0.15;
    body.moveTo(who.x - h * 0.14, shoulderY + h * 0.03);
    body.quadTo(who.x, shoulderY - h * 0.03, who.x + h * 0.14, shoulderY + h * 0.03);
    body.lineTo(who.x + flare, bottom);
    body.quadTo(who.x, bottom + h * 0.03, who.x - flare, bottom);
    body.closeSubpath();
    p.setPen(thin);
    p.setBrush(who.shirt);
    p.drawPath(body);
    // The sleeves are short strokes from each shoulder in the shirt colour darkened by a factor of
    // 1.15, drawn over the body.
    p.setPen(QPen(who.shirt.darker(115), h * 0.045, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(leftShoulder, leftShoulder + QPointF(-h * 0.03, h * 0.08));
    p.drawLine(rightShoulder, rightShoulder + QPointF(h * 0.03, h * 0.08));

    // Head: hair behind, face, hair in front.
    p.setPen(Qt::NoPen);
    p.setBrush(who.hair);
    // The long-hair block is painted before the face, so it shows only around and below it.
    if (who.longHair) {
        p.drawRoundedRect(
            QRectF(head.x() - headR * 1.15, head.y() - headR * 0.9, headR * 2.3, headR * 2.3),
            headR, headR);
    }
    p.setPen(thin);
    p.setBrush(who.skinColour);
    p.drawEllipse(head, headR, headR * 1.05);
    p.setPen(Qt::NoPen);
    p.setBrush(who.hair);
    // The fringe is two cubic curves between the sides of the head: one bulges above it and the
    // other dips back across the forehead, closing a cap.
    QPainterPath fringe;
    fringe.moveTo(head.x() - headR * 1.02, head.y() - headR * 0.05);
    fringe.cubicTo(head.x() - headR * 1.1, head.y() - headR * 1.5, head.x() + headR * 1.1,
                   head.y() - headR * 1.5, head.x() + headR * 1.02, head.y() - headR * 0.05);
    fringe.cubicTo(head.x() + headR * 0.6, head.y() - headR * 0.6, head.x() - headR * 0.2,
                   head.y() - headR * 0.75, head.x() - headR * 1.02, head.y() - headR * 0.05);
    p.drawPath(fringe);

    // Friendly face: eyes with highlights, rosy cheeks, a wide smile.
    p.setBrush(outline);
    const double eyeDx = headR * 0.38;
    const double eyeY = head.y() + headR * 0.08;
    p.drawEllipse(QPointF(head.x() - eyeDx, eyeY), headR * 0.11, headR * 0.15);
    p.drawEllipse(QPointF(head.x() + eyeDx, eyeY), headR * 0.11, headR * 0.15);
    p.setBrush(Qt::white);
    // The highlights sit up and to the right within each eye.
    p.drawEllipse(QPointF(head.x() - eyeDx + headR * 0.03, eyeY - headR * 0.05), headR * 0.04,
                  headR * 0.04);
    p.drawEllipse(QPointF(head.x() + eyeDx + headR * 0.03, eyeY - headR * 0.05), headR * 0.04,
                  headR * 0.04);
    // The cheeks are translucent pink, so the skin colour shows through.
    p.setBrush(QColor(255, 120, 120, 110));
    p.drawEllipse(QPointF(head.x() - headR * 0.62, eyeY + headR * 0.32), headR * 0.17,
                  headR * 0.11);
    p.drawEllipse(QPointF(head.x() + headR * 0.62, eyeY + headR * 0.32), headR * 0.17,
                  headR * 0.11);
    p.setPen(QPen(outline, headR * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // These are the same angles as the 32 px smile face: from -20° clockwise to -160° through the
    // bottom of a rectangle whose top is at eye level.
    p.drawArc(QRectF(head.x() - headR * 0.4, eyeY, headR * 0.8, headR * 0.65), -20 * 16, -140 * 16);
}

QImage photoScene()
{
    // RGB32 has no alpha channel, which JPEG cannot store anyway; the sky fill covers every pixel
    // first.
    QImage image = canvas(photoWidth, photoHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = photoWidth;
    const double h = photoHeight;

    // The gradient reaches its light end at 0.6 h. Below that, Qt's default pad spread keeps the
    // last colour, and the hills cover it.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(0x4D, 0xAB, 0xF7));
    sky.setColorAt(1, QColor(0xD0, 0xEB, 0xFF));
    p.fillRect(image.rect(), sky);

    // The glow fades from translucent yellow to fully transparent at its radius of 0.3 h, around a
    // sun of radius 0.085 h with the same centre.
    QRadialGradient glow(QPointF(w * 0.82, h * 0.2), h * 0.3);
    glow.setColorAt(0, QColor(255, 240, 170, 200));
    glow.setColorAt(1, QColor(255, 240, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), h * 0.3, h * 0.3);
    p.setBrush(QColor(0xFF, 0xD4, 0x3B));
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), h * 0.085, h * 0.085);

    // The cloud scales of 1, 0.75 and 0.5 make them recede towards the right.
    cloud(p, QPointF(w * 0.2, h * 0.16), 1.0);
    cloud(p, QPointF(w * 0.55, h * 0.1), 0.75);
    cloud(p, QPointF(w * 0.62, h * 0.3), 0.5);

    // The far hills are drawn before the meadow, which covers their lower part from about two
    // thirds of the height down.
    QPainterPath far;
    far.moveTo(0, h * 0.58);
    far.cubicTo(w * 0.2, h * 0.44, w * 0.35, h * 0.46, w * 0.5, h * 0.55);
    far.cubicTo(w * 0.65, h * 0.47, w * 0.85, h * 0.42, w, h * 0.52);
    far.lineTo(w, h);
    far.lineTo(0, h);
    far.closeSubpath();
    p.setBrush(QColor(0x8C, 0xE9, 0x9A));
    p.drawPath(far);

    QPainterPath near;
    near.moveTo(0, h * 0.66);
    near.cubicTo(w * 0.3, h * 0.6, w * 0.6, h * 0.62, w, h * 0.64);
    near.lineTo(w, h);
    near.lineTo(0, h);
    near.closeSubpath();
    QLinearGradient grass(0, h * 0.6, 0, h);
    grass.setColorAt(0, QColor(0x69, 0xDB, 0x7C));
    grass.setColorAt(1, QColor(0x2F, 0x9E, 0x44));
    p.setBrush(grass);
    p.drawPath(near);

    // Tree on the left.
    const QColor bark(0x8B, 0x5A, 0x2B);
    // The trunk widens from 0.045 w at the top to 0.065 w at its base at 0.8 h. Its top at 0.38 h
    // is hidden by the crown drawn after it.
    QPainterPath trunk;
    trunk.moveTo(w * 0.15, h * 0.8);
    trunk.cubicTo(w * 0.165, h * 0.65, w * 0.165, h * 0.5, w * 0.16, h * 0.38);
    trunk.lineTo(w * 0.205, h * 0.38);
    trunk.cubicTo(w * 0.2, h * 0.5, w * 0.2, h * 0.65, w * 0.215, h * 0.8);
    trunk.closeSubpath();
    p.setBrush(bark);
    p.drawPath(trunk);
    p.setBrush(QColor(20, 70, 20, 70));
    // A translucent ground shadow sits centred under the trunk.
    p.drawEllipse(QPointF(w * 0.183, h * 0.8), w * 0.09, h * 0.025);
    // Each leaf cluster is x as a fraction of the width, then y and radius as fractions of the
    // height.
    const std::array<std::array<double, 3>, 9> leaves = {{
        {0.18, 0.30, 0.12},
        {0.11, 0.36, 0.09},
        {0.25, 0.36, 0.095},
        {0.13, 0.24, 0.085},
        {0.23, 0.23, 0.09},
        {0.18, 0.17, 0.09},
        {0.08, 0.30, 0.07},
        {0.285, 0.29, 0.07},
        {0.18, 0.40, 0.08},
    }};
    const std::array<QColor, 3> greens = {QColor(0x2B, 0x8A, 0x3E), QColor(0x37, 0xB2, 0x4D),
                                          QColor(0x51, 0xCF, 0x66)};
    // There are three passes, darkest first. Each pass shrinks every cluster by a further 18 % of
    // its radius (factors 1, 0.82, 0.64) and moves it up and left, so the lighter shades sit on
    // the upper left.
    for (size_t shade = 0; shade < greens.size(); ++shade) {
        p.setBrush(greens[shade]);
        for (const auto &leaf : leaves) {
            const double r = leaf[2] * h * (1.0 - 0.18 * double(shade));
            p.drawEllipse(QPointF(leaf[0] * w - r * 0.12 * double(shade),
                                  leaf[1] * h - r * 0.18 * double(shade)),
                          r, r);
        }
    }
    // The apples are painted after all the leaves, so none is covered.
    p.setBrush(QColor(0xE0, 0x31, 0x31));
    for (const auto &apple :
         std::array<QPointF, 6>{QPointF(0.12, 0.30), QPointF(0.2, 0.2), QPointF(0.26, 0.33),
                                QPointF(0.16, 0.38), QPointF(0.23, 0.27), QPointF(0.09, 0.36)})
        p.drawEllipse(QPointF(apple.x() * w, apple.y() * h), h * 0.014, h * 0.014);

    // Flowers scattered over the meadow; the sequence is fixed so the file is reproducible.
    std::minstd_rand random(20240518);
    const std::array<QColor, 4> petals = {QColor(Qt::white), QColor(0xFF, 0xD4, 0x3B),
                                          QColor(0xF0, 0x65, 0x95), QColor(0xCC, 0x5D, 0xE8)};
    // std::minstd_rand is fully specified by the C++ standard, so the same seed gives the same
    // flowers everywhere. Each flower draws three numbers in a fixed order (y, x, colour);
    // reordering or adding a call shifts every flower after it.
    for (int i = 0; i < 70; ++i) {
        // random() % 1000 / 1000 gives a fraction from 0 to 0.999, so the flowers fall between 0.7
        // h and just under 0.98 h, across the full width.
        const double fy = h * 0.7 + double(random() % 1000) / 1000.0 * h * 0.28;
        const double fx = double(random() % 1000) / 1000.0 * w;
        // Size grows with depth: a flower at 0.7 h is 6 px and one at the bottom of the band
        // nearly 16 px, so nearer flowers look larger.
        const double size = 6 + 10 * (fy - h * 0.7) / (h * 0.28);
        p.setBrush(petals[random() % petals.size()]);
        for (int k = 0; k < 5; ++k) {
            // Five petals sit 72° apart, each a disc of radius 0.75 size placed size away from the
            // centre, with the centre disc painted over them.
            const double a = k * 2 * M_PI / 5;
            p.drawEllipse(QPointF(fx + size * std::cos(a), fy + size * std::sin(a)), size * 0.75,
                          size * 0.75);
        }
        p.setBrush(QColor(0xFA, 0xB0, 0x05));
        p.drawEllipse(QPointF(fx, fy), size * 0.6, size * 0.6);
    }

    // Two friends holding hands, the free hands waving.
    const Person tall{w * 0.5,
                      h * 0.86,
                      h * 0.56,
                      QColor(0xF5, 0xC9, 0xA8),
                      QColor(0x5C, 0x3D, 0x2E),
                      QColor(0xE0, 0x31, 0x31),
                      QColor(0x1C, 0x7E, 0xD6),
                      false,
                      false};
    // The smaller figure wears a dress and has long hair; the colour given for its legs goes
    // unused, because drawPerson paints a dress's legs in skin colour.
    const Person small{w * 0.66,
                       h * 0.87,
                       h * 0.48,
                       QColor(0xC6, 0x8B, 0x59),
                       QColor(0x21, 0x25, 0x29),
                       QColor(0x7B, 0x3F, 0xD9),
                       QColor(0x7B, 0x3F, 0xD9),
                       true,
                       true};
    // Both figures reach for this point. The small one's hand is offset by 0.005 w and 0.01 h so
    // the two hands overlap rather than coincide.
    const QPointF held(w * 0.58, h * 0.62);
    // The tall figure's free hand is raised to 0.35 h to wave and the small figure's to 0.41 h;
    // the small figure is drawn second, so it is in front.
    drawPerson(p, tall, QPointF(w * 0.43, h * 0.35), held);
    drawPerson(p, small, held + QPointF(w * 0.005, h * 0.01), QPointF(w * 0.73, h * 0.41));
    p.end();
    return image;
}

} // namespace

QByteArray photo()
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(photoScene()))
        qFatal("JPEG: %s", qPrintable(writer.errorString()));
    // The splice below depends on the file starting with the two-byte start-of-image marker, and
    // the Exif sizes use the same photoWidth and photoHeight that photoScene draws with.
    if (!jpeg.startsWith("\xFF\xD8"))
        qFatal("JPEG: no start-of-image marker");
    // Cameras put APP1 first, before Qt's JFIF APP0; readers look for it there.
    return jpeg.left(2) + exifSegment(photoWidth, photoHeight) + jpeg.mid(2);
}

} // namespace pictures
