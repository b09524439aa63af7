// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_pictures/exif.h"

#include "tools/make_pictures/bytes.h"

#include <map>

namespace pictures {

namespace {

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

} // namespace

QByteArray exifSegment(int width, int height)
{
    const QByteArray when = "2024:05:18 10:42:17";
    Ifd camera;
    camera.rational(0x829A, 1, 250);           // ExposureTime
    camera.rational(0x829D, 56, 10);           // FNumber
    camera.shortValue(0x8827, 100);            // ISOSpeedRatings
    camera.undefined(0x9000, "0230");          // ExifVersion
    camera.ascii(0x9003, when);                // DateTimeOriginal
    camera.ascii(0x9004, when);                // DateTimeDigitized
    camera.rational(0x920A, 50, 10);           // FocalLength
    camera.shortValue(0xA001, 1);              // ColorSpace: sRGB
    camera.longValue(0xA002, quint32(width));  // PixelXDimension
    camera.longValue(0xA003, quint32(height)); // PixelYDimension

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

} // namespace pictures
