// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/ico.h"

#include "tools/make_pictures/bytes.h"

#include <algorithm>
#include <cstdint>

namespace pictures {

namespace {

int rowBytes(int width, int bitCount)
{
    // DIB rows are padded to whole 32-bit words: the bit count is rounded up to a multiple of 32
    // and converted to bytes. A 16 px row at 4 bits needs (64 + 31) / 32 × 4 = 8 bytes, a 32 px
    // mask row at 1 bit needs 4, and a 3 px row at 24 bits needs 12, of which 3 are padding.
    return (width * bitCount + 31) / 32 * 4;
}

void putInfoHeader(QByteArray &out, int width, int height, int bitCount, int imageBytes)
{
    // 40 is the size of this header. The fields that follow are width, doubled height, one plane,
    // bits per pixel, compression, image size, two resolutions left at 0, colours used and
    // important colours.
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
    // The mask starts all zero, so every pixel the callback does not mark stays opaque.
    QByteArray mask(stride * height, '\0');
    for (int y = 0; y < height; ++y) {
        char *row = mask.data() + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // Bits run from the most significant down; for example, x = 9 sets 0x40 in the row's
            // second byte.
            if (transparent(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return mask;
}

} // namespace

IcoImage trueColourIcon(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const int stride = rowBytes(w, 24);
    // The buffer is zero-initialised, so the row padding bytes stay zero.
    QByteArray pixels(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        char *row = pixels.data() + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            // DIB pixels are stored blue, green, red; the image's alpha is not written.
            row[3 * x] = char(qBlue(c));
            row[3 * x + 1] = char(qGreen(c));
            row[3 * x + 2] = char(qRed(c));
        }
    }
    // No pixel is transparent, so the mask is all zeros.
    const QByteArray mask = andMask(w, h, [](int, int) { return false; });

    // The directory's colour count is 0 for a true-colour image.
    IcoImage ico{w, h, 24, 0, {}};
    putInfoHeader(ico.data, w, h, 24, int(pixels.size() + mask.size()));
    ico.data += pixels;
    ico.data += mask;
    return ico;
}

IcoImage paletteIcon(const Indexed &picture, int bitCount)
{
    const int entries = 1 << bitCount;
    // The palette must fit in 2^bitCount entries, and entry 0 must be black, because transparent
    // pixels are written with index 0 below.
    Q_ASSERT(int(picture.palette.size()) <= entries);
    Q_ASSERT(!picture.palette.empty() && (picture.palette[0] & 0xffffff) == 0);

    const int w = picture.width;
    const int h = picture.height;
    const int stride = rowBytes(w, bitCount);
    QByteArray pixels(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint8_t *>(pixels.data() + (h - 1 - y) * stride);
        for (int x = 0; x < w; ++x) {
            // Transparent pixels (-1) are clamped to index 0, which the assertion keeps black.
            const int i = std::max(picture.index[size_t(y * w + x)], 0);
            // At 8 bits each byte holds one index. Any other depth is packed as two indices per
            // byte, with the even pixel in the high nibble, ORed into the zeroed buffer.
            if (bitCount == 8)
                row[x] = uint8_t(i);
            else
                row[x / 2] = uint8_t(row[x / 2] | (x % 2 == 0 ? i << 4 : i));
        }
    }
    const QByteArray mask =
        andMask(w, h, [&](int x, int y) { return picture.index[size_t(y * w + x)] < 0; });

    // For 4 bits the directory names 16 colours; for 8 bits the 256 entries are written as 0.
    IcoImage ico{w, h, bitCount, entries < 256 ? entries : 0, {}};
    putInfoHeader(ico.data, w, h, bitCount, int(pixels.size() + mask.size()));
    for (int i = 0; i < entries; ++i) {
        // Slots beyond the picture's palette are filled with zero up to the full 2^bitCount
        // entries; each entry is blue, green, red and a zero byte.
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
    // Image data starts after the 6-byte header and one 16-byte directory entry per image, so with
    // two images the first data starts at byte 38.
    quint32 offset = quint32(6 + 16 * images.size());
    for (const IcoImage &image : images) {
        out.append(char(image.width & 0xff)); // 256 would be written as 0
        out.append(char(image.height & 0xff));
        out.append(char(image.colourCount));
        out.append('\0');
        // One colour plane.
        put16le(out, 1);
        put16le(out, image.bitCount);
        put32le(out, quint32(image.data.size()));
        put32le(out, offset);
        // Each offset is the previous one plus that image's size, which matches the order in which
        // the second loop appends the data.
        offset += quint32(image.data.size());
    }
    for (const IcoImage &image : images)
        out += image.data;
    return out;
}

} // namespace pictures
