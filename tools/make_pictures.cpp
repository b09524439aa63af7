// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the window's pictures (icons, pointers and the hidden photograph) and writes them into
// the directory given on the command line. Run by hand; its output is committed in ui/pictures.
//
// The output must be byte-for-byte reproducible, because a test regenerates it and compares:
// no clocks, no fonts, no hash-ordered containers, fixed pseudo-random sequences.

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Byte helpers

void put16le(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void put32le(QByteArray &out, quint32 v)
{
    put16le(out, v & 0xffff);
    put16le(out, v >> 16);
}

void put16be(QByteArray &out, quint32 v)
{
    out.append(char((v >> 8) & 0xff));
    out.append(char(v & 0xff));
}

void put32be(QByteArray &out, quint32 v)
{
    put16be(out, v >> 16);
    put16be(out, v & 0xffff);
}

// ---------------------------------------------------------------------------------------------
// ICO writing. Qt's ICO plugin writes only 32-bit images; Windows-style cursors and toolbar
// pictures need the palette depths, so the format is written here.

// A palette picture: one palette index per pixel, -1 where the pixel is transparent.
struct Indexed
{
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    std::vector<int> index;
};

struct IcoImage
{
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int colourCount = 0; // directory field: 0 means "256 or more"
    QByteArray data;     // BITMAPINFOHEADER, palette, XOR bitmap, AND mask
};

int rowBytes(int width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

void putInfoHeader(QByteArray &out, int width, int height, int bitCount, int imageBytes)
{
    put32le(out, 40);
    put32le(out, width);
    put32le(out, height * 2); // XOR bitmap and AND mask stacked
    put16le(out, 1);
    put16le(out, bitCount);
    put32le(out, 0); // BI_RGB
    put32le(out, imageBytes);
    put32le(out, 0);
    put32le(out, 0);
    put32le(out, 0); // colours used: all of 2^bitCount
    put32le(out, 0);
}

// Rows run bottom-up, as in every DIB; a set bit lets the screen show through.
template <typename Transparent> QByteArray andMask(int width, int height, Transparent transparent)
{
    const int stride = rowBytes(width, 1);
    QByteArray mask(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        char *row = mask.data() + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            if (transparent(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return mask;
}

IcoImage trueColourIcon(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const int stride = rowBytes(w, 24);
    QByteArray pixels(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        char *row = pixels.data() + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            row[3 * x] = char(qBlue(c));
            row[3 * x + 1] = char(qGreen(c));
            row[3 * x + 2] = char(qRed(c));
        }
    }
    const QByteArray mask = andMask(w, h, [](int, int) { return false; });

    IcoImage ico{w, h, 24, 0, {}};
    putInfoHeader(ico.data, w, h, 24, int(pixels.size() + mask.size()));
    ico.data += pixels;
    ico.data += mask;
    return ico;
}

// Transparent pixels must carry black in the XOR bitmap: the screen is ANDed with the mask and
// then XORed with the colour, so any other colour would tint the background.
IcoImage paletteIcon(const Indexed &picture, int bitCount)
{
    const int entries = 1 << bitCount;
    Q_ASSERT(int(picture.palette.size()) <= entries);
    Q_ASSERT(!picture.palette.empty() && (picture.palette[0] & 0xffffff) == 0);

    const int w = picture.width;
    const int h = picture.height;
    const int stride = rowBytes(w, bitCount);
    QByteArray pixels(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint8_t *>(pixels.data() + (h - 1 - y) * stride);
        for (int x = 0; x < w; ++x) {
            const int i = std::max(picture.index[size_t(y * w + x)], 0);
            if (bitCount == 8)
                row[x] = uint8_t(i);
            else
                row[x / 2] = uint8_t(row[x / 2] | (x % 2 == 0 ? i << 4 : i));
        }
    }
    const QByteArray mask =
        andMask(w, h, [&](int x, int y) { return picture.index[size_t(y * w + x)] < 0; });

    IcoImage ico{w, h, bitCount, entries < 256 ? entries : 0, {}};
    putInfoHeader(ico.data, w, h, bitCount, int(pixels.size() + mask.size()));
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < int(picture.palette.size()) ? picture.palette[size_t(i)] : 0;
        ico.data.append(char(qBlue(c)));
        ico.data.append(char(qGreen(c)));
        ico.data.append(char(qRed(c)));
        ico.data.append('\0');
    }
    ico.data += pixels;
    ico.data += mask;
    return ico;
}

QByteArray icoFile(const std::vector<IcoImage> &images)
{
    QByteArray out;
    put16le(out, 0);
    put16le(out, 1); // icon, not cursor
    put16le(out, quint32(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (const IcoImage &image : images) {
        out.append(char(image.width & 0xff)); // 256 would be written as 0
        out.append(char(image.height & 0xff));
        out.append(char(image.colourCount));
        out.append('\0');
        put16le(out, 1);
        put16le(out, image.bitCount);
        put32le(out, quint32(image.data.size()));
        put32le(out, offset);
        offset += quint32(image.data.size());
    }
    for (const IcoImage &image : images)
        out += image.data;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Colour reduction

// The classic 16-colour Windows palette, in its usual order.
const std::vector<QRgb> windows16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

constexpr int superSample = 8;

// The faces are painted without antialiasing, in palette colours only, at superSample times
// the icon size. Each icon pixel then takes the colour that covers most of it (weighted, so
// thin dark features are not swallowed by the yellow around them). This keeps 16-colour icons
// crisp: averaging would invent shades the palette cannot show.
Indexed reduceByCoverage(const QImage &big, int size, const std::array<double, 16> &weight)
{
    std::map<QRgb, int> lookup;
    for (size_t i = 0; i < windows16.size(); ++i)
        lookup[windows16[i]] = int(i);

    Indexed out{size, size, windows16, std::vector<int>(size_t(size * size), -1)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<double, 17> score{}; // last slot: transparent
            for (int sy = 0; sy < superSample; ++sy) {
                for (int sx = 0; sx < superSample; ++sx) {
                    const QRgb c = big.pixel(x * superSample + sx, y * superSample + sy);
                    if (qAlpha(c) == 0) {
                        score[16] += 1.0;
                        continue;
                    }
                    const auto found = lookup.find(c | 0xff000000);
                    Q_ASSERT(found != lookup.end());
                    score[size_t(found->second)] += weight[size_t(found->second)];
                }
            }
            int best = 16;
            for (int i = 0; i < 16; ++i) {
                if (score[size_t(i)] > score[size_t(best)])
                    best = i;
            }
            out.index[size_t(y * size + x)] = best == 16 ? -1 : best;
        }
    }
    return out;
}

// At most 256 colours with black first (transparent pixels use it). Colours are grouped on
// ever coarser grids until few enough groups remain; each group becomes its mean colour.
Indexed reduceTo256(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    std::map<QRgb, int> groupOf;
    std::map<QRgb, std::array<qint64, 4>> groups; // sums of r, g, b and count
    for (int shift = 0; shift < 8; ++shift) {
        groups.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) < 128)
                    continue;
                const QRgb key = qRgb(qRed(c) >> shift, qGreen(c) >> shift, qBlue(c) >> shift);
                auto &g = groups[key];
                g[0] += qRed(c);
                g[1] += qGreen(c);
                g[2] += qBlue(c);
                g[3] += 1;
            }
        }
        if (groups.size() <= 255) {
            Indexed out{w, h, {qRgb(0, 0, 0)}, std::vector<int>(size_t(w * h), -1)};
            std::map<QRgb, int> keyIndex;
            for (const auto &[key, g] : groups) {
                keyIndex[key] = int(out.palette.size());
                out.palette.push_back(qRgb(int((g[0] + g[3] / 2) / g[3]),
                                           int((g[1] + g[3] / 2) / g[3]),
                                           int((g[2] + g[3] / 2) / g[3])));
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const QRgb c = image.pixel(x, y);
                    if (qAlpha(c) < 128)
                        continue;
                    const QRgb key = qRgb(qRed(c) >> shift, qGreen(c) >> shift, qBlue(c) >> shift);
                    out.index[size_t(y * w + x)] = keyIndex[key];
                }
            }
            return out;
        }
    }
    Q_UNREACHABLE();
}

// Drawing at a fixed resolution keeps JFIF and PNG headers independent of any screen.
QImage canvas(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// ---------------------------------------------------------------------------------------------
// wizard.ico: the window's own icon

const QColor robe(0x3B, 0x5B, 0xDB);
const QColor robeShade(0x2F, 0x4A, 0xB8);
const QColor gold(0xFF, 0xD4, 0x3B);
const QColor beard(0xF8, 0xF9, 0xFA);
const QColor beardShade(0xCE, 0xD4, 0xDA);
const QColor skin(0xF5, 0xC9, 0xA8);
const QColor navy(0x1B, 0x26, 0x5E);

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
            if (glyphs[digit][row][col] == '#')
                p.fillRect(left + col, top + row, 1, 1, colour);
        }
    }
}

QByteArray wizardIcon()
{
    QImage image = canvas(32, 32, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 32, 32, navy);
    p.fillRect(2, 2, 28, 28, Qt::white);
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
    p.drawRoundedRect(QRectF(4, 9.5, 13, 2), 1, 1);
    star(p, QPointF(10, 7), 1.8, gold);
    star(p, QPointF(12.4, 4.2), 1.1, gold);
    star(p, QPointF(4.5, 4.5), 1.5, gold);

    p.setRenderHint(QPainter::Antialiasing, false);
    pixelDigit(p, 1, 18, 13, QColor(0xE0, 0x31, 0x31));
    pixelDigit(p, 2, 22, 13, QColor(0x2B, 0x8A, 0x3E));
    pixelDigit(p, 3, 26, 13, robeShade);
    p.end();
    return icoFile({trueColourIcon(image)});
}

// ---------------------------------------------------------------------------------------------
// duck.ico: the mouse pointer. The head looks along its own negative x axis, tilted, and the
// bill points at the top-left corner; the bill's tip is the pointer's hot spot, which the window
// sets when it makes the cursor.

constexpr QPoint duckHotSpot(4, 4);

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

// ---------------------------------------------------------------------------------------------
// smile.ico, straight.ico, laugh.ico, noentry.ico: 16 colours, 32×32 and 16×16

enum class Face { Smile, Straight, Laugh, NoEntry };

const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);

// Shapes are given in icon pixels; the painter's scale maps them onto the large canvas.
void drawFace32(QPainter &p, Face face)
{
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    p.drawEllipse(QRectF(0, 0, 32, 32));
    if (face == Face::NoEntry) {
        p.setBrush(red);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.fillRect(QRectF(6, 13, 20, 6), white);
        return;
    }
    p.setBrush(yellow);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));

    // Eyes with a highlight: dark ovals, one white pixel each.
    p.setBrush(black);
    p.drawEllipse(QRectF(9.5, 8, 4, 7));
    p.drawEllipse(QRectF(18.5, 8, 4, 7));
    p.fillRect(10, 10, 1, 1, white);
    p.fillRect(19, 10, 1, 1, white);

    switch (face) {
    case Face::Smile: {
        p.setPen(QPen(black, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8, 8, 16, 16), -20 * 16, -140 * 16);
        break;
    }
    case Face::Straight:
        p.fillRect(QRectF(10, 21, 12, 2), black);
        break;
    case Face::Laugh: {
        QPainterPath mouth;
        mouth.moveTo(7.5, 18);
        mouth.lineTo(24.5, 18);
        mouth.arcTo(QRectF(7.5, 10, 17, 17), 0, -180);
        mouth.closeSubpath();
        p.fillPath(mouth, black);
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
    const auto inside = [](int x, int y) {
        const double dx = x + 0.5 - 8;
        const double dy = y + 0.5 - 8;
        return dx * dx + dy * dy <= 64;
    };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (!inside(x, y))
                continue;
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
    QImage big = canvas(size * superSample, size * superSample);
    QPainter p(&big);
    p.scale(superSample, superSample);
    if (size == 32)
        drawFace32(p, face);
    else
        drawFace16(p, face);
    p.end();

    std::array<double, 16> weight;
    weight.fill(1.0);
    weight[0] = 1.6;  // black features and outline
    weight[15] = 1.3; // highlights and teeth
    return reduceByCoverage(big, size, weight);
}

QByteArray faceIcon(Face face)
{
    return icoFile({paletteIcon(faceImage(face, 32), 4), paletteIcon(faceImage(face, 16), 4)});
}

// ---------------------------------------------------------------------------------------------
// iconpointer.png: a small filled square within an outlined square, black with a white halo
// so it shows on any background; centred on pixel (16, 16), its hot spot.

QByteArray iconPointer()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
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
    if (!writer.write(image))
        qFatal("PNG: %s", qPrintable(writer.errorString()));
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// photo.jpg: an illustrated outdoor scene with two friends; never shown, but the game ships a
// camera photograph of that size, so it carries the camera's Exif block too.

constexpr int photoWidth = 2592;
constexpr int photoHeight = 1944;

void cloud(QPainter &p, QPointF at, double scale)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    QPainterPath path;
    path.addEllipse(at + QPointF(-150, 0) * scale, 120 * scale, 80 * scale);
    path.addEllipse(at + QPointF(0, -40) * scale, 160 * scale, 120 * scale);
    path.addEllipse(at + QPointF(160, 10) * scale, 130 * scale, 80 * scale);
    path.addRoundedRect(QRectF(at.x() - 250 * scale, at.y(), 520 * scale, 80 * scale), 40 * scale,
                        40 * scale);
    path.setFillRule(Qt::WindingFill);
    p.drawPath(path.simplified());
}

struct Person
{
    double x;       // centre line
    double groundY; // feet
    double height;
    QColor skinColour;
    QColor hair;
    QColor shirt;
    QColor legs;
    bool dress;
    bool longHair;
};

void drawPerson(QPainter &p, const Person &who, QPointF leftHand, QPointF rightHand)
{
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
    p.setPen(QPen(who.shirt.darker(115), h * 0.045, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(leftShoulder, leftShoulder + QPointF(-h * 0.03, h * 0.08));
    p.drawLine(rightShoulder, rightShoulder + QPointF(h * 0.03, h * 0.08));

    // Head: hair behind, face, hair in front.
    p.setPen(Qt::NoPen);
    p.setBrush(who.hair);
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
    p.drawEllipse(QPointF(head.x() - eyeDx + headR * 0.03, eyeY - headR * 0.05), headR * 0.04,
                  headR * 0.04);
    p.drawEllipse(QPointF(head.x() + eyeDx + headR * 0.03, eyeY - headR * 0.05), headR * 0.04,
                  headR * 0.04);
    p.setBrush(QColor(255, 120, 120, 110));
    p.drawEllipse(QPointF(head.x() - headR * 0.62, eyeY + headR * 0.32), headR * 0.17,
                  headR * 0.11);
    p.drawEllipse(QPointF(head.x() + headR * 0.62, eyeY + headR * 0.32), headR * 0.17,
                  headR * 0.11);
    p.setPen(QPen(outline, headR * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(head.x() - headR * 0.4, eyeY, headR * 0.8, headR * 0.65), -20 * 16, -140 * 16);
}

QImage photoScene()
{
    QImage image = canvas(photoWidth, photoHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = photoWidth;
    const double h = photoHeight;

    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(0x4D, 0xAB, 0xF7));
    sky.setColorAt(1, QColor(0xD0, 0xEB, 0xFF));
    p.fillRect(image.rect(), sky);

    QRadialGradient glow(QPointF(w * 0.82, h * 0.2), h * 0.3);
    glow.setColorAt(0, QColor(255, 240, 170, 200));
    glow.setColorAt(1, QColor(255, 240, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), h * 0.3, h * 0.3);
    p.setBrush(QColor(0xFF, 0xD4, 0x3B));
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), h * 0.085, h * 0.085);

    cloud(p, QPointF(w * 0.2, h * 0.16), 1.0);
    cloud(p, QPointF(w * 0.55, h * 0.1), 0.75);
    cloud(p, QPointF(w * 0.62, h * 0.3), 0.5);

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
    QPainterPath trunk;
    trunk.moveTo(w * 0.15, h * 0.8);
    trunk.cubicTo(w * 0.165, h * 0.65, w * 0.165, h * 0.5, w * 0.16, h * 0.38);
    trunk.lineTo(w * 0.205, h * 0.38);
    trunk.cubicTo(w * 0.2, h * 0.5, w * 0.2, h * 0.65, w * 0.215, h * 0.8);
    trunk.closeSubpath();
    p.setBrush(bark);
    p.drawPath(trunk);
    p.setBrush(QColor(20, 70, 20, 70));
    p.drawEllipse(QPointF(w * 0.183, h * 0.8), w * 0.09, h * 0.025);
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
    for (size_t shade = 0; shade < greens.size(); ++shade) {
        p.setBrush(greens[shade]);
        for (const auto &leaf : leaves) {
            const double r = leaf[2] * h * (1.0 - 0.18 * double(shade));
            p.drawEllipse(QPointF(leaf[0] * w - r * 0.12 * double(shade),
                                  leaf[1] * h - r * 0.18 * double(shade)),
                          r, r);
        }
    }
    p.setBrush(QColor(0xE0, 0x31, 0x31));
    for (const auto &apple :
         std::array<QPointF, 6>{QPointF(0.12, 0.30), QPointF(0.2, 0.2), QPointF(0.26, 0.33),
                                QPointF(0.16, 0.38), QPointF(0.23, 0.27), QPointF(0.09, 0.36)})
        p.drawEllipse(QPointF(apple.x() * w, apple.y() * h), h * 0.014, h * 0.014);

    // Flowers scattered over the meadow; the sequence is fixed so the file is reproducible.
    std::minstd_rand random(20240518);
    const std::array<QColor, 4> petals = {QColor(Qt::white), QColor(0xFF, 0xD4, 0x3B),
                                          QColor(0xF0, 0x65, 0x95), QColor(0xCC, 0x5D, 0xE8)};
    for (int i = 0; i < 70; ++i) {
        const double fy = h * 0.7 + double(random() % 1000) / 1000.0 * h * 0.28;
        const double fx = double(random() % 1000) / 1000.0 * w;
        const double size = 6 + 10 * (fy - h * 0.7) / (h * 0.28);
        p.setBrush(petals[random() % petals.size()]);
        for (int k = 0; k < 5; ++k) {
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
    const Person small{w * 0.66,
                       h * 0.87,
                       h * 0.48,
                       QColor(0xC6, 0x8B, 0x59),
                       QColor(0x21, 0x25, 0x29),
                       QColor(0x7B, 0x3F, 0xD9),
                       QColor(0x7B, 0x3F, 0xD9),
                       true,
                       true};
    const QPointF held(w * 0.58, h * 0.62);
    drawPerson(p, tall, QPointF(w * 0.43, h * 0.35), held);
    drawPerson(p, small, held + QPointF(w * 0.005, h * 0.01), QPointF(w * 0.73, h * 0.41));
    p.end();
    return image;
}

// An Exif block: a big-endian TIFF header and two IFDs (the image's and the camera's).
class Ifd
{
public:
    void ascii(quint16 tag, const QByteArray &text) { add(tag, 2, text.size() + 1, text + '\0'); }
    void shortValue(quint16 tag, quint16 v)
    {
        QByteArray b;
        put16be(b, v);
        add(tag, 3, 1, b);
    }
    void longValue(quint16 tag, quint32 v)
    {
        QByteArray b;
        put32be(b, v);
        add(tag, 4, 1, b);
    }
    void rational(quint16 tag, quint32 num, quint32 den)
    {
        QByteArray b;
        put32be(b, num);
        put32be(b, den);
        add(tag, 5, 1, b);
    }
    void undefined(quint16 tag, const QByteArray &bytes) { add(tag, 7, bytes.size(), bytes); }

    int size() const
    {
        int n = 2 + 12 * int(m_entries.size()) + 4;
        for (const auto &[tag, e] : m_entries)
            n += e.data.size() > 4 ? int(e.data.size() + e.data.size() % 2) : 0;
        return n;
    }

    // Lays the IFD out at `offset` (from the TIFF header); long values follow the entry table.
    QByteArray bytes(quint32 offset, quint32 next) const
    {
        QByteArray table;
        QByteArray values;
        quint32 valueOffset = offset + 2 + 12 * quint32(m_entries.size()) + 4;
        put16be(table, quint32(m_entries.size()));
        for (const auto &[tag, e] : m_entries) {
            put16be(table, tag);
            put16be(table, e.type);
            put32be(table, e.count);
            if (e.data.size() <= 4) {
                table += e.data.leftJustified(4, '\0');
            } else {
                put32be(table, valueOffset + quint32(values.size()));
                values += e.data;
                if (values.size() % 2)
                    values.append('\0'); // values start on word boundaries
            }
        }
        put32be(table, next);
        return table + values;
    }

private:
    struct Entry
    {
        quint16 type;
        quint32 count;
        QByteArray data;
    };
    void add(quint16 tag, quint16 type, qsizetype count, const QByteArray &data)
    {
        m_entries[tag] = Entry{type, quint32(count), data};
    }

    std::map<quint16, Entry> m_entries; // readers expect ascending tags
};

QByteArray exifSegment()
{
    const QByteArray when = "2024:05:18 10:42:17";
    Ifd camera;
    camera.rational(0x829A, 1, 250);  // ExposureTime
    camera.rational(0x829D, 56, 10);  // FNumber
    camera.shortValue(0x8827, 100);   // ISOSpeedRatings
    camera.undefined(0x9000, "0230"); // ExifVersion
    camera.ascii(0x9003, when);       // DateTimeOriginal
    camera.ascii(0x9004, when);       // DateTimeDigitized
    camera.rational(0x920A, 50, 10);  // FocalLength
    camera.shortValue(0xA001, 1);     // ColorSpace: sRGB
    camera.longValue(0xA002, photoWidth);
    camera.longValue(0xA003, photoHeight);

    Ifd image;
    image.ascii(0x010F, "Contalesto"); // Make
    image.ascii(0x0110, "Disegno");    // Model
    image.shortValue(0x0112, 1);       // Orientation: as stored
    image.rational(0x011A, 72, 1);     // XResolution
    image.rational(0x011B, 72, 1);     // YResolution
    image.shortValue(0x0128, 2);       // ResolutionUnit: inch
    image.ascii(0x0131, "make_pictures");
    image.ascii(0x0132, when);  // DateTime
    image.longValue(0x8769, 0); // ExifIFDPointer, set below once the size is known
    const quint32 imageOffset = 8;
    const quint32 cameraOffset = imageOffset + quint32(image.size());
    image.longValue(0x8769, cameraOffset);

    QByteArray tiff("MM\0\x2A", 4);
    put32be(tiff, imageOffset);
    tiff += image.bytes(imageOffset, 0);
    tiff += camera.bytes(cameraOffset, 0);

    QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    put16be(segment, quint32(payload.size() + 2));
    return segment + payload;
}

QByteArray photo()
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(photoScene()))
        qFatal("JPEG: %s", qPrintable(writer.errorString()));
    if (!jpeg.startsWith("\xFF\xD8"))
        qFatal("JPEG: no start-of-image marker");
    // Cameras put APP1 first, before Qt's JFIF APP0; readers look for it there.
    return jpeg.left(2) + exifSegment() + jpeg.mid(2);
}

bool save(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // image-format plugins are looked up through it
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make_pictures OUTPUT_DIRECTORY\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << '\n';
        return 1;
    }

    const std::vector<std::pair<QString, QByteArray>> files = {
        {"wizard.ico", wizardIcon()},         {"duck.ico", duckIcon()},
        {"smile.ico", faceIcon(Face::Smile)}, {"straight.ico", faceIcon(Face::Straight)},
        {"laugh.ico", faceIcon(Face::Laugh)}, {"noentry.ico", faceIcon(Face::NoEntry)},
        {"iconpointer.png", iconPointer()},   {"photo.jpg", photo()},
    };
    for (const auto &[name, bytes] : files) {
        if (!save(dir, name, bytes)) {
            err << "cannot write " << dir.filePath(name) << '\n';
            return 1;
        }
    }
    err << "duck hot spot: " << duckHotSpot.x() << ',' << duckHotSpot.y() << '\n';
    return 0;
}
