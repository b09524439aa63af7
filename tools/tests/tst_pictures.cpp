// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded pictures as the window relies on them: the icon layouts that palette-icon
// readers expect, what Qt makes of each file, the pointers' hot spots, the photo's camera data,
// and that the committed files are exactly what tools/make_pictures draws today.

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// Every file the generator must write and the resource must hold. generatorWritesOnlyThePictures
// compares the output directory against this list, and each entry gets its own reproduction row.
const QStringList allPictures = {"wizard.ico",      "duck.ico",  "smile.ico",
                                 "straight.ico",    "laugh.ico", "noentry.ico",
                                 "iconpointer.png", "photo.jpg", "speaker.ico"};
// Order matters to facesDiffer. Index 0 is the reference smile, 1 and 2 must share its outline and
// top half, and 3 must differ from it in the top half.
const QStringList faces = {"smile.ico", "straight.ico", "laugh.ico", "noentry.ico"};

// An empty array when the resource is missing, so the size checks that follow fail instead of
// reading out of range.
QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/pictures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Index 0 is read without jumping, so single-image formats such as PNG work. A failed jump gives a
// null image. Converting to ARGB32 makes pixel() and qAlpha comparable across palette and
// true-colour sources.
QImage iconImage(const QString &name, int index)
{
    QImageReader reader(QStringLiteral(":/pictures/") + name);
    if (index > 0 && !reader.jumpToImage(index)) // single-image formats cannot jump at all
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Reads an unsigned integer of `size` bytes at `at`; 0 past the end, so a
// truncated file fails the checks instead of reading beyond the buffer.
quint32 readUnsigned(const QByteArray &b, qsizetype at, int size, bool littleEndian)
{
    if (at < 0 || at + size > b.size())
        return 0;
    quint32 v = 0;
    for (int i = 0; i < size; ++i) {
        // For little-endian the highest-addressed byte is taken first and shifted up. For example,
        // bytes 0x34 0x12 read as 0x1234; big-endian reads them as 0x3412.
        const auto byte = quint32(quint8(b[at + (littleEndian ? size - 1 - i : i)]));
        v = (v << 8) | byte;
    }
    return v;
}
quint32 le16(const QByteArray &b, qsizetype at)
{
    return readUnsigned(b, at, 2, true);
}
quint32 le32(const QByteArray &b, qsizetype at)
{
    return readUnsigned(b, at, 4, true);
}
quint32 be16(const QByteArray &b, qsizetype at)
{
    return readUnsigned(b, at, 2, false);
}
quint32 be32(const QByteArray &b, qsizetype at)
{
    return readUnsigned(b, at, 4, false);
}

// DIB rows are padded to whole 32-bit words.
int stride(int width, int bitCount)
{
    // Bits per row, rounded up to 32 and turned into bytes. 16 px at 4 bits is 64 bits, so 8
    // bytes. A 16-px mask at 1 bit is 16 bits, rounded to 32, so 4 bytes. 32 px at 24 bits is 96
    // bytes.
    return (width * bitCount + 31) / 32 * 4;
}

// One IFD entry: its TIFF type code, its count, and its raw value bytes, taken inline or from
// where its offset points.
struct TiffEntry
{
    quint32 type = 0;
    quint32 count = 0;
    QByteArray value;
};

// Reads one IFD of a big-endian TIFF block; nullopt when anything points outside the block.
std::optional<std::map<quint32, TiffEntry>> readIfd(const QByteArray &tiff, quint32 offset)
{
    // Byte sizes for the TIFF field types BYTE, ASCII, SHORT, LONG, RATIONAL, UNDEFINED, SLONG and
    // SRATIONAL. An entry of any other type makes the whole IFD unreadable.
    static const std::map<quint32, quint32> typeSize = {{1, 1}, {2, 1}, {3, 2}, {4, 4},
                                                        {5, 8}, {7, 1}, {9, 4}, {10, 8}};
    if (offset + 2 > quint32(tiff.size()))
        return std::nullopt;
    const quint32 count = be16(tiff, offset);
    // An IFD is a 2-byte entry count, 12 bytes per entry, and a 4-byte offset to the next IFD. All
    // of it must lie inside the block.
    if (offset + 2 + 12 * count + 4 > quint32(tiff.size()))
        return std::nullopt;
    std::map<quint32, TiffEntry> entries;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 at = offset + 2 + 12 * i;
        TiffEntry e{be16(tiff, at + 2), be32(tiff, at + 4), {}};
        const auto size = typeSize.find(e.type);
        if (size == typeSize.end())
            return std::nullopt;
        const quint32 bytes = size->second * e.count;
        // Values of four bytes or fewer sit in the entry's last four bytes, starting at their
        // first byte; a single SHORT is an example. Longer values are stored elsewhere, and that
        // field holds their offset from the start of the TIFF block.
        const quint32 where = bytes <= 4 ? at + 8 : be32(tiff, at + 8);
        if (where + bytes > quint32(tiff.size()))
            return std::nullopt;
        e.value = tiff.mid(where, bytes);
        // Entries are keyed by tag, so if a tag appears twice the later entry replaces the
        // earlier.
        entries[be16(tiff, at)] = e;
    }
    return entries;
}

// The TIFF block inside the APP1 segment that follows the JPEG's start-of-image marker.
QByteArray exifTiff(const QByteArray &jpeg)
{
    // The APP1 segment must come straight after the start-of-image marker. Exif anywhere else
    // yields an empty block.
    if (jpeg.size() < 12 || !jpeg.startsWith("\xFF\xD8\xFF\xE1"))
        return {};
    // A length of 0x0100 means a 254-byte payload starting at byte 6, after the marker and the two
    // length bytes.
    const quint32 length = be16(jpeg, 4); // counts itself, not the marker
    const QByteArray payload = jpeg.mid(6, length - 2);
    if (payload.size() != qsizetype(length - 2) || !payload.startsWith(QByteArray("Exif\0\0", 6)))
        return {};
    // Drops the 6-byte Exif header, so offsets inside the TIFF block count from the returned
    // array's first byte.
    return payload.mid(6);
}

bool sameImage(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a == b;
}

// Pixels in rows [top, bottom) of two pictures, equal?
bool sameRows(const QImage &a, const QImage &b, int top, int bottom)
{
    // Takes the width from a alone, so both images must have the same size and at least bottom
    // rows.
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

int colourDistance(QRgb a, QRgb b)
{
    // The sum of absolute channel differences, from 0 to 765, ignoring alpha. For example,
    // (255,146,43) against (250,150,40) gives 5 + 4 + 3 = 12.
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

// Qt Test runs initTestCase first, then each slot with the rows its _data slot adds. The generator
// therefore runs once, and its result serves every reproduction check.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void icoLayout_data();
    void icoLayout();
    void sixteenColourPalette_data();
    void sixteenColourPalette();
    void transparentPixelsAreBlack_data();
    void transparentPixelsAreBlack();
    void qtLoadsEveryImage_data();
    void qtLoadsEveryImage();

    void facesDiffer_data();
    void facesDiffer();
    void faceColours_data();
    void faceColours();
    void duckBillIsTheHotSpot();
    void duckColours_data();
    void duckColours();
    void wizardColours_data();
    void wizardColours();
    void iconPointerIsCrispAndCentred();

    void photoIsLargeButSmallOnDisk();
    void photoExifTags_data();
    void photoExifTags();
    void photoExifMake();

    void generatorReproducesCommittedFile_data();
    void generatorReproducesCommittedFile();
    void generatorWritesOnlyThePictures();

private:
    // The directory the generator writes into; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_fresh;
    // Stays −1 unless the generator ran and exited normally. Otherwise it holds the generator's
    // exit code, so a crash and a failed start both read as failure.
    int m_generatorExit = -1;
    // QProcess's error text followed by the generator's standard error, shown by any check that
    // needs the generator's output.
    QString m_generatorError;
};

void TestPictures::initTestCase()
{
    // One run serves every reproduction row; a failure is reported there, not here, so the
    // other checks still run.
    QVERIFY(m_fresh.isValid());
    QProcess generator;
    // The generator's only argument is the output directory.
    generator.start(QStringLiteral(MAKE_PICTURES), {m_fresh.path()});
    // waitForFinished(-1) waits with no time limit.
    if (generator.waitForFinished(-1) && generator.exitStatus() == QProcess::NormalExit)
        m_generatorExit = generator.exitCode();
    m_generatorError =
        generator.errorString() + QString::fromLocal8Bit(generator.readAllStandardError());
}

void TestPictures::icoLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("paletteEntries");
    QTest::addColumn<int>("fileSize");

    // File sizes: directory, then per image the header, palette, XOR rows and AND rows.
    QTest::newRow("wizard 32 true colour")
        << "wizard.ico" << 1 << 0 << 32 << 24 << 0 << 6 + 16 + 40 + 32 * 96 + 32 * 4;
    QTest::newRow("duck 48 256 colours")
        << "duck.ico" << 1 << 0 << 48 << 8 << 256 << 6 + 16 + 40 + 1024 + 48 * 48 + 48 * 8;
    for (const QString &face : faces) {
        // 1078 is 6 + 2 × 16 for the directory, plus 744 for the 32-px image (40 + 64 palette + 32
        // × 16 + 32 × 4) and 296 for the 16-px one (40 + 64 + 16 × 8 + 16 × 4).
        QTest::addRow("%s 32", qPrintable(face)) << face << 2 << 0 << 32 << 4 << 16 << 1078;
        QTest::addRow("%s 16", qPrintable(face)) << face << 2 << 1 << 16 << 4 << 16 << 1078;
    }
}

void TestPictures::icoLayout()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(int, bitCount);
    QFETCH(int, paletteEntries);
    QFETCH(int, fileSize);

    const QByteArray ico = resource(file);
    QCOMPARE(ico.size(), fileSize);
    // The reserved word must be 0.
    QCOMPARE(le16(ico, 0), 0u);
    QCOMPARE(le16(ico, 2), 1u); // an icon, not a cursor
    QCOMPARE(le16(ico, 4), quint32(count));

    // Images follow the directory back to back, in directory order.
    quint32 expectedOffset = 6 + 16 * count;
    // Adds the sizes of all earlier images to the end of the directory. Images must therefore be
    // packed without gaps; a face's 16-px image starts at 38 + 744 = 782.
    for (int i = 0; i < index; ++i)
        expectedOffset += le32(ico, 6 + 16 * i + 8);

    const int entry = 6 + 16 * index;
    QCOMPARE(quint8(ico[entry]), quint8(size));
    QCOMPARE(quint8(ico[entry + 1]), quint8(size));
    // The directory's colour-count byte is 16 for 16-colour images. It is 0 for 256 colours, which
    // does not fit in a byte, and 0 for true colour.
    QCOMPARE(quint8(ico[entry + 2]), quint8(paletteEntries == 16 ? 16 : 0));
    QCOMPARE(quint8(ico[entry + 3]), quint8(0));
    // One colour plane; the bit count that follows must match the bitmap header's.
    QCOMPARE(le16(ico, entry + 4), 1u);
    QCOMPARE(le16(ico, entry + 6), quint32(bitCount));
    const quint32 bytes = le32(ico, entry + 8);
    const quint32 offset = le32(ico, entry + 12);
    QCOMPARE(offset, expectedOffset);
    QCOMPARE(bytes, quint32(40 + 4 * paletteEntries + stride(size, bitCount) * size +
                            stride(size, 1) * size));
    QVERIFY(offset + bytes <= quint32(ico.size()));
    // The last image must end exactly at the end of the file, so no trailing bytes are allowed.
    if (index == count - 1)
        QCOMPARE(offset + bytes, quint32(ico.size()));

    // A 40-byte BITMAPINFOHEADER whose width is the icon size.
    QCOMPARE(le32(ico, offset), 40u);
    QCOMPARE(le32(ico, offset + 4), quint32(size));
    QCOMPARE(le32(ico, offset + 8), quint32(2 * size)); // XOR bitmap plus AND mask
    QCOMPARE(le16(ico, offset + 12), 1u);
    QCOMPARE(le16(ico, offset + 14), quint32(bitCount));
    QCOMPARE(le32(ico, offset + 16), 0u); // uncompressed
    // biClrUsed: 0 means the full palette for the bit count, so only 0 or the exact entry count is
    // accepted.
    const quint32 used = le32(ico, offset + 32);
    QVERIFY(used == 0 || used == quint32(paletteEntries));
}

void TestPictures::sixteenColourPalette_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    for (const QString &face : faces) {
        QTest::addRow("%s 32", qPrintable(face)) << face << 0;
        QTest::addRow("%s 16", qPrintable(face)) << face << 1;
    }
}

void TestPictures::sixteenColourPalette()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    // The standard Windows 16 colours, as BGR0 quadruples in their usual order.
    const QList<QRgb> standard = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                  0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    const QByteArray ico = resource(file);
    QVERIFY(ico.size() > 6 + 16 * 2);
    // The palette follows the 40-byte header, at the image offset read from bytes 12 to 15 of its
    // directory entry.
    const quint32 palette = le32(ico, 6 + 16 * index + 12) + 40;
    for (int i = 0; i < 16; ++i) {
        const auto *q = reinterpret_cast<const uchar *>(ico.constData() + palette + 4 * i);
        // Palette entries are stored blue, green, red, reserved. qRgb reorders them, and the mask
        // drops the opaque alpha that qRgb adds.
        QCOMPARE(qRgb(q[2], q[1], q[0]) & 0xffffff, standard[i]);
        QCOMPARE(q[3], uchar(0));
    }
}

void TestPictures::transparentPixelsAreBlack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::newRow("duck") << "duck.ico" << 0;
    QTest::newRow("speaker 32") << "speaker.ico" << 0;
    QTest::newRow("speaker 16") << "speaker.ico" << 1;
    for (const QString &face : faces) {
        QTest::addRow("%s 32", qPrintable(face)) << face << 0;
        QTest::addRow("%s 16", qPrintable(face)) << face << 1;
    }
}

// The screen is ANDed with the mask and then XORed with the colour: a transparent pixel with
// any colour but black would tint or invert what lies under the pointer.
void TestPictures::transparentPixelsAreBlack()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    const QByteArray ico = resource(file);
    QVERIFY(ico.size() > 6 + 16 * (index + 1));
    // The layout is read from the file itself: the header offset, width and bit count. The palette
    // has 1 << bits entries (16 or 256), followed by the pixel rows and then the mask rows.
    const quint32 header = le32(ico, 6 + 16 * index + 12);
    const int size = int(le32(ico, header + 4));
    const int bits = int(le16(ico, header + 14));
    const int palette = 1 << bits;
    const quint32 pixels = header + 40 + 4 * palette;
    const quint32 mask = pixels + stride(size, bits) * size;
    QVERIFY(mask + stride(size, 1) * size <= quint32(ico.size()));

    int transparent = 0;
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            const auto maskByte = uchar(ico[mask + row * stride(size, 1) + x / 8]);
            // A set mask bit means transparent. The most significant bit is the leftmost pixel, so
            // x = 9 tests bit 0x40 of byte 1.
            if (!(maskByte & (0x80 >> (x % 8))))
                continue;
            ++transparent;
            const auto pixelByte = uchar(ico[pixels + row * stride(size, bits) + x * bits / 8]);
            // At 8 bits a pixel is one byte. At 4 bits even x is the high nibble and odd x the low
            // one; x = 5 is byte 2, low nibble.
            const int i = bits == 8 ? pixelByte : (x % 2 == 0 ? pixelByte >> 4 : pixelByte & 15);
            const auto *q = reinterpret_cast<const uchar *>(ico.constData() + header + 40 + 4 * i);
            QVERIFY2(q[0] == 0 && q[1] == 0 && q[2] == 0,
                     qPrintable(QStringLiteral("row %1 x %2").arg(row).arg(x)));
        }
    }
    QVERIFY(transparent > 0); // round pictures on a square need a mask
}

void TestPictures::qtLoadsEveryImage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::newRow("wizard") << "wizard.ico" << QList<QSize>{{32, 32}};
    QTest::newRow("duck") << "duck.ico" << QList<QSize>{{48, 48}};
    for (const QString &face : faces)
        QTest::newRow(qPrintable(face)) << face << QList<QSize>{{32, 32}, {16, 16}};
    QTest::newRow("icon pointer") << "iconpointer.png" << QList<QSize>{{32, 32}};
    QTest::newRow("speaker") << "speaker.ico" << QList<QSize>{{32, 32}, {16, 16}};
    QTest::newRow("photo") << "photo.jpg" << QList<QSize>{{2592, 1944}};
}

void TestPictures::qtLoadsEveryImage()
{
    QFETCH(QString, file);
    QFETCH(QList<QSize>, sizes);
    const QString path = QStringLiteral(":/pictures/") + file;
    QVERIFY(QFile::exists(path));

    QImageReader reader(path);
    // The image count must match exactly, so an extra or missing directory entry fails.
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        // Jumps only for images after the first; i == 0 short-circuits and reads straight away.
        QVERIFY(i == 0 || reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), sizes[i]);
    }

    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    for (const QSize &size : sizes) {
        // QIcon must list each size and return a pixmap of exactly that size when asked for it.
        QVERIFY(icon.availableSizes().contains(size));
        QCOMPARE(icon.pixmap(size).size(), size);
    }
}

void TestPictures::facesDiffer_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("32 px") << 0;
    QTest::newRow("16 px") << 1;
}

// The button swaps these faces as the child answers, so each must be told apart at a glance,
// while the three moods must still be one face: same outline, same eyes.
void TestPictures::facesDiffer()
{
    QFETCH(int, index);
    QList<QImage> images;
    for (const QString &face : faces) {
        images.append(iconImage(face, index));
        QVERIFY(!images.last().isNull());
    }
    for (int a = 0; a < images.size(); ++a) {
        for (int b = a + 1; b < images.size(); ++b)
            QVERIFY2(!sameImage(images[a], images[b]),
                     qPrintable(faces[a] + QStringLiteral(" = ") + faces[b]));
    }

    const QImage &smile = images[0];
    const int size = smile.width();
    // Moods 1 and 2 must share smile's mask and its top half but differ below. For 32 px, rows 0
    // to 15 must match and rows 16 to 31 must differ.
    for (int mood = 1; mood < 3; ++mood) {
        QCOMPARE(images[mood].createAlphaMask(), smile.createAlphaMask());
        QVERIFY2(sameRows(images[mood], smile, 0, size / 2), qPrintable(faces[mood]));
        QVERIFY2(!sameRows(images[mood], smile, size / 2, size), qPrintable(faces[mood]));
    }
    // The no-entry sign must already differ in the top half.
    QVERIFY(!sameRows(images[3], smile, 0, size / 2));
}

void TestPictures::faceColours_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("main");
    QTest::addColumn<bool>("redBelow");
    for (int index : {0, 1}) {
        const char *size = index == 0 ? "32" : "16";
        QTest::addRow("smile %s", size) << "smile.ico" << index << qRgb(255, 255, 0) << false;
        QTest::addRow("straight %s", size) << "straight.ico" << index << qRgb(255, 255, 0) << false;
        QTest::addRow("laugh %s", size) << "laugh.ico" << index << qRgb(255, 255, 0) << true;
        QTest::addRow("no entry %s", size) << "noentry.ico" << index << qRgb(255, 0, 0) << true;
    }
}

// A yellow face (a red sign) on a transparent square; only the laugh opens a red mouth.
void TestPictures::faceColours()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QRgb, main);
    QFETCH(bool, redBelow);
    const QImage image = iconImage(file, index);
    QVERIFY(!image.isNull());
    const int last = image.width() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);

    std::map<QRgb, int> counts;
    bool red = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            // Every visible pixel must be fully opaque, with no partial alpha.
            QCOMPARE(qAlpha(c), 255);
            ++counts[c];
            // Only exact pure red counts, and only strictly below the middle row: y > 16 at 32 px
            // and y > 8 at 16 px.
            red = red || (y > image.height() / 2 && c == qRgb(255, 0, 0));
        }
    }
    // max_element returns the first of any tied counts, which is the lowest colour value in map
    // order.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto a, auto b) { return a.second < b.second; });
    QCOMPARE(most->first, main);
    QCOMPARE(red, redBelow);
}

void TestPictures::duckBillIsTheHotSpot()
{
    // The window makes its pointer from duck.ico with this hot spot.
    const QPoint hotSpot(4, 4);
    const QImage duck = iconImage(QStringLiteral("duck.ico"), 0);
    QCOMPARE(duck.size(), QSize(48, 48));
    // The hot-spot pixel itself must be opaque.
    QCOMPARE(qAlpha(duck.pixel(hotSpot)), 255);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // No opaque pixel may lie before the diagonal through the tip, allowing one step. With
            // the hot spot at (4,4), x + y must be at least 7: (4,3) passes and (3,3) fails.
            if (qAlpha(duck.pixel(x, y)) != 0)
                QVERIFY2(x + y >= hotSpot.x() + hotSpot.y() - 1,
                         qPrintable(QStringLiteral("%1,%2 is beyond the tip").arg(x).arg(y)));
        }
    }
    // Just behind the tip the bill is orange.
    for (int d = 2; d <= 4; ++d) {
        // Checks (6,6), (7,7) and (8,8), diagonally behind the tip.
        const QRgb c = duck.pixel(hotSpot + QPoint(d, d));
        QVERIFY2(qRed(c) > 200 && qGreen(c) > 80 && qGreen(c) < 190 && qBlue(c) < 90,
                 qPrintable(QColor(c).name()));
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47)})
        QCOMPARE(qAlpha(duck.pixel(corner)), 0);
}

void TestPictures::duckColours_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("blue cap") << qRgb(0x3B, 0x5B, 0xDB);
    QTest::newRow("orange bill") << qRgb(0xFF, 0x92, 0x2B);
    QTest::newRow("white eye") << qRgb(0xFF, 0xFF, 0xFF);
}

void TestPictures::duckColours()
{
    QFETCH(QRgb, colour);
    const QImage duck = iconImage(QStringLiteral("duck.ico"), 0);
    QVERIFY(!duck.isNull());
    int near = 0;
    for (int y = 0; y < duck.height(); ++y) {
        for (int x = 0; x < duck.width(); ++x) {
            const QRgb c = duck.pixel(x, y);
            // Only fully opaque pixels within distance 24 of the colour count, and at least 3 are
            // needed.
            near += qAlpha(c) == 255 && colourDistance(c, colour) <= 24;
        }
    }
    QVERIFY2(near >= 3, qPrintable(QString::number(near)));
}

void TestPictures::wizardColours_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("minimum");
    QTest::newRow("robe") << qRgb(0x3B, 0x5B, 0xDB) << 20;
    QTest::newRow("white ground") << qRgb(255, 255, 255) << 200;
    QTest::newRow("gold stars") << qRgb(0xFF, 0xD4, 0x3B) << 2;
}

void TestPictures::wizardColours()
{
    QFETCH(QRgb, colour);
    QFETCH(int, minimum);
    const QImage wizard = iconImage(QStringLiteral("wizard.ico"), 0);
    QVERIFY(!wizard.isNull());
    int near = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            near += colourDistance(wizard.pixel(x, y), colour) <= 24;
    }
    QVERIFY2(near >= minimum, qPrintable(QString::number(near)));

    // A dark blue frame all round, fully opaque.
    for (int i = 0; i < 32; ++i) {
        // Walks all four edges; corner pixels are visited twice, which only repeats the same
        // check.
        for (const QPoint p : {QPoint(i, 0), QPoint(i, 31), QPoint(0, i), QPoint(31, i)}) {
            const QRgb c = wizard.pixel(p);
            QCOMPARE(qAlpha(c), 255);
            // Dark blue: blue above red, with red and green both under 80.
            QVERIFY(qBlue(c) > qRed(c) && qRed(c) < 80 && qGreen(c) < 80);
        }
    }
}

void TestPictures::iconPointerIsCrispAndCentred()
{
    const QImage pointer = iconImage(QStringLiteral("iconpointer.png"), 0);
    QCOMPARE(pointer.size(), QSize(32, 32));
    QVERIFY(pointer.hasAlphaChannel());
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(pointer.pixel(corner)), 0);
    QCOMPARE(pointer.pixel(16, 16), qRgb(0, 0, 0));

    // Only black, white or nothing; and mirror-symmetric about pixel 16, the hot spot.
    int black = 0;
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = pointer.pixel(x, y);
            black += c == qRgb(0, 0, 0);
            white += c == qRgb(255, 255, 255);
            QVERIFY(qAlpha(c) == 0 || c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255));
            // Mirror symmetry about column 16 and row 16: x pairs with 32 − x, so 10 pairs with
            // 22. Column 0 and row 0 have no partner inside the image and are skipped.
            if (x >= 1 && y >= 1) {
                QCOMPARE(pointer.pixel(32 - x, y), c);
                QCOMPARE(pointer.pixel(x, 32 - y), c);
            }
        }
    }
    QVERIFY(black > 0 && white > 0);
    // A square within a square: going out from the centre, black is met twice.
    int blackRuns = 0;
    // Walks right from the centre along row 16 and counts where black runs begin. The centre
    // pixel, black as checked above, starts the first run.
    for (int x = 16; x < 32; ++x) {
        if (pointer.pixel(x, 16) == qRgb(0, 0, 0) &&
            (x == 16 || pointer.pixel(x - 1, 16) != qRgb(0, 0, 0)))
            ++blackRuns;
    }
    QCOMPARE(blackRuns, 2);
}

void TestPictures::photoIsLargeButSmallOnDisk()
{
    const QByteArray jpeg = resource(QStringLiteral("photo.jpg"));
    // The JPEG start-of-image and end-of-image markers.
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    QVERIFY(jpeg.endsWith("\xFF\xD9"));
    // Under 1 MiB, although the picture is 2592 × 1944.
    QVERIFY(jpeg.size() < 1024 * 1024);
    QImageReader reader(QStringLiteral(":/pictures/photo.jpg"));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage photo = reader.read();
    QCOMPARE(photo.size(), QSize(2592, 1944));
    QVERIFY(!photo.allGray()); // a colour photograph
}

void TestPictures::photoExifTags_data()
{
    QTest::addColumn<bool>("camera"); // in the Exif sub-IFD rather than the image's IFD
    QTest::addColumn<quint32>("tag");
    QTest::addColumn<quint32>("type");
    const quint32 ascii = 2;
    const quint32 shortType = 3;
    const quint32 rational = 5;
    QTest::newRow("Make") << false << 0x010Fu << ascii;
    QTest::newRow("Model") << false << 0x0110u << ascii;
    QTest::newRow("DateTime") << false << 0x0132u << ascii;
    QTest::newRow("ExposureTime") << true << 0x829Au << rational;
    QTest::newRow("FNumber") << true << 0x829Du << rational;
    QTest::newRow("ISOSpeedRatings") << true << 0x8827u << shortType;
    QTest::newRow("DateTimeOriginal") << true << 0x9003u << ascii;
}

void TestPictures::photoExifTags()
{
    QFETCH(bool, camera);
    QFETCH(quint32, tag);
    QFETCH(quint32, type);

    const QByteArray tiff = exifTiff(resource(QStringLiteral("photo.jpg")));
    // A big-endian TIFF header. The next four bytes give the offset of the first IFD.
    QVERIFY(tiff.startsWith(QByteArray("MM\0\x2A", 4)));
    auto ifd = readIfd(tiff, be32(tiff, 4));
    QVERIFY(ifd.has_value());
    if (camera) {
        // Tag 0x8769 points to the Exif sub-IFD. It must be a LONG, whose four inline bytes hold
        // the sub-IFD offset.
        const auto pointer = ifd->find(0x8769);
        QVERIFY(pointer != ifd->end());
        QCOMPARE(pointer->second.type, 4u);
        ifd = readIfd(tiff, be32(pointer->second.value, 0));
        QVERIFY(ifd.has_value());
    }
    const auto entry = ifd->find(tag);
    QVERIFY(entry != ifd->end());
    QCOMPARE(entry->second.type, type);
    const QByteArray &v = entry->second.value;
    switch (type) {
    case 2:
        // ASCII values must be non-empty and end in a single NUL, with no other NUL inside.
        QVERIFY(v.size() > 1 && v.endsWith('\0') && !v.chopped(1).contains('\0'));
        if (tag == 0x0132 || tag == 0x9003) {
            const auto when = QDateTime::fromString(QString::fromLatin1(v.chopped(1)),
                                                    QStringLiteral("yyyy:MM:dd HH:mm:ss"));
            QVERIFY2(when.isValid(), v.constData());
        }
        break;
    case 3:
        // SHORT values must be positive; for rationals both the numerator and the denominator must
        // be positive.
        QVERIFY(be16(v, 0) > 0);
        break;
    case 5:
        QVERIFY(be32(v, 0) > 0 && be32(v, 4) > 0);
        break;
    }
}

void TestPictures::photoExifMake()
{
    const QByteArray tiff = exifTiff(resource(QStringLiteral("photo.jpg")));
    QVERIFY(tiff.size() > 8);
    const auto ifd = readIfd(tiff, be32(tiff, 4));
    QVERIFY(ifd.has_value());
    const auto make = ifd->find(0x010F);
    QVERIFY(make != ifd->end());
    // The 11 bytes compared include the NUL that ends the ASCII value.
    QCOMPARE(make->second.value, QByteArray("Contalesto", 11));
}

void TestPictures::generatorReproducesCommittedFile_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : allPictures)
        QTest::newRow(qPrintable(file)) << file;
}

void TestPictures::generatorReproducesCommittedFile()
{
    QFETCH(QString, file);
    // Every row fails with the generator's error text if the run in initTestCase did not exit with
    // 0.
    QVERIFY2(m_generatorExit == 0, qPrintable(m_generatorError));
    QFile fresh(QDir(m_fresh.path()).filePath(file));
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    const QByteArray drawn = fresh.readAll();
    const QByteArray committed = resource(file);
    // Counts the bytes the two files share at the start, only to report the first difference.
    qsizetype firstDifference = 0;
    while (firstDifference < drawn.size() && firstDifference < committed.size() &&
           drawn[firstDifference] == committed[firstDifference])
        ++firstDifference;
    // Byte-identical output passes at once; otherwise the decoded pixels decide.
    if (drawn == committed)
        return;
    // Qt's rasteriser and the JPEG coder may pick other code paths on another
    // processor; what must not drift is the picture, so compare what it shows.
    const QImage a = QImage::fromData(drawn).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage::fromData(committed).convertToFormat(QImage::Format_ARGB32);
    qsizetype differing = 0;
    // A pixel counts as differing when any channel, alpha included, differs by more than 48.
    // Pixels are compared only when both files decode to the same size.
    if (!a.isNull() && a.size() == b.size()) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
                    std::abs(qBlue(p) - qBlue(q)) > 48 || std::abs(qAlpha(p) - qAlpha(q)) > 48)
                    ++differing;
            }
    }
    // Passes when at most 1% of pixels differ. For the 2592 × 1944 photo that is 5,038,848 pixels,
    // so up to 50,388 may differ.
    QVERIFY2(!a.isNull() && a.size() == b.size() &&
                 differing * 100 <= qsizetype(a.width()) * a.height(),
             qPrintable(QStringLiteral("drawn %1 bytes, committed %2, first difference at %3; "
                                       "run the update_pictures target and commit")
                            .arg(drawn.size())
                            .arg(committed.size())
                            .arg(firstDifference)));
}

void TestPictures::generatorWritesOnlyThePictures()
{
    QVERIFY2(m_generatorExit == 0, qPrintable(m_generatorError));
    // Only files are listed, sorted by name against the sorted expected list, so any extra or
    // missing file fails.
    QStringList written = QDir(m_fresh.path()).entryList(QDir::Files, QDir::Name);
    QStringList expected = allPictures;
    expected.sort();
    QCOMPARE(written, expected);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
