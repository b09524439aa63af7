// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ICO writing. Qt's ICO plugin writes only 32-bit images; Windows-style cursors and toolbar
// pictures need the palette depths, so the format is written here.

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <vector>

namespace pictures {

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

// One 24-bit image, fully opaque.
IcoImage trueColourIcon(const QImage &image);
// Transparent pixels must carry black in the XOR bitmap: the screen is ANDed with the mask and
// then XORed with the colour, so any other colour would tint the background.
IcoImage paletteIcon(const Indexed &picture, int bitCount);
QByteArray icoFile(const std::vector<IcoImage> &images);

} // namespace pictures
