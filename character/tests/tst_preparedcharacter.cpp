// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/agent.h"
#include "character/preparedcharacter.h"
#include "character/puppet.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdlib>

using character::CharacterError;
using character::PreparedCharacter;

// Checks PreparedCharacter's cache: take() must return what read() gives, reuse one reading while
// the files stay the same, read again after either file changes, and pass on a failure without
// keeping it. prepare() hands the reading to a worker whose result take() returns. It also checks
// that a Puppet given the prepared parts paints like one drawing its own.
class TestPreparedCharacter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void preparedIsWhatAReadingGives();
    void takenAgainWhileUnchanged();
    void changedFileIsReadAgain_data();
    void changedFileIsReadAgain();
    void faultIsToldAndNotKept();
    void missingFileIsTold();
    void preparedPartsPaintTheSame_data();
    void preparedPartsPaintTheSame();
    void clippedPaintIsTheSameInsideTheClip_data();
    void clippedPaintIsTheSameInsideTheClip();

private:
    QString copyOfMerlin(const QString &name);

    // Each test gets its own folder, made in init(); replacing the pointer destroys the previous
    // QTemporaryDir, which removes that folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Aborts the whole test process with qFatal when the file cannot be opened, so a missing resource
// fails loudly rather than giving empty bytes.
QByteArray contents(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// Truncate matters when the new bytes are shorter, as with the cut-off JSON written over the good
// file in faultIsToldAndNotKept; without it the old tail would remain.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}
} // namespace

void TestPreparedCharacter::init()
{
    // init() runs before every test function and every data row, so rows never share a folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The shipped Merlin in a folder of the test's own, under another file name each time, so
// every test starts from a path the process has never read.
QString TestPreparedCharacter::copyOfMerlin(const QString &name)
{
    // The drawing keeps its fixed name beside the character file, where changedFileIsReadAgain
    // expects to find it and edit it; only the character file's name varies.
    writeFile(m_dir->filePath(QStringLiteral("merlin.svg")),
              contents(QStringLiteral(":/characters/merlin.svg")));
    const QString path = m_dir->filePath(name + QStringLiteral(".json"));
    writeFile(path, contents(QStringLiteral(":/characters/merlin.json")));
    return path;
}

void TestPreparedCharacter::preparedIsWhatAReadingGives()
{
    const QString path = copyOfMerlin(QStringLiteral("prepared"));
    // Preparing first makes take() return the worker's reading, which must then match a direct
    // read().
    PreparedCharacter::prepare(path);
    const PreparedCharacter prepared = PreparedCharacter::take(path);
    const PreparedCharacter read = PreparedCharacter::read(path);
    QCOMPARE(prepared.file->name, read.file->name);
    QCOMPARE(prepared.file->animations.size(), read.file->animations.size());
    QCOMPARE(prepared.file->drawing, read.file->drawing);
    // Compares the reach rectangles by value, not as the same object.
    QCOMPARE(prepared.reachUnits.get(), read.reachUnits.get());

    // The reach holds the figure at rest and is wider than it: arms and wand reach out.
    const character::Puppet puppet(read.file);
    const QRectF rest = puppet.bounds(puppet.rest());
    // (Rectangles united in another order may differ in the last bits.)
    QVERIFY(read.reachUnits.get().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(rest));
    QVERIFY(read.reachUnits.get().width() > rest.width());
}

void TestPreparedCharacter::takenAgainWhileUnchanged()
{
    const QString path = copyOfMerlin(QStringLiteral("again"));
    const PreparedCharacter first = PreparedCharacter::take(path);
    const PreparedCharacter second = PreparedCharacter::take(path);
    QCOMPARE(second.file.get(), first.file.get()); // the same reading, not a second one
}

void TestPreparedCharacter::changedFileIsReadAgain_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<bool>("prepared");
    QTest::newRow("character file, taken before") << QStringLiteral("json") << false;
    QTest::newRow("character file, prepared before") << QStringLiteral("json") << true;
    QTest::newRow("drawing, taken before") << QStringLiteral("svg") << false;
}

void TestPreparedCharacter::changedFileIsReadAgain()
{
    QFETCH(QString, changed);
    QFETCH(bool, prepared);
    // The data tag gives each row a path of its own.
    const QString path = copyOfMerlin(QStringLiteral("changed-") + QTest::currentDataTag());
    if (prepared)
        PreparedCharacter::prepare(path);
    const PreparedCharacter before = PreparedCharacter::take(path);

    // A file system's times may be coarse: the change must show in the size too, or later.
    QThread::msleep(20);
    if (changed == QStringLiteral("json")) {
        QByteArray json = contents(path);
        // Renaming "Merlin" to "Merlino" adds one byte, so the file's size changes even when its
        // time looks the same.
        json.replace("\"Merlin\"", "\"Merlino\"");
        writeFile(path, json);
    } else {
        const QString svg = m_dir->filePath(QStringLiteral("merlin.svg"));
        writeFile(svg, contents(svg) + "\n<!-- ritoccato -->\n");
    }

    const PreparedCharacter after = PreparedCharacter::take(path);
    // A different pointer means take() made a new reading and did not return the cached one.
    QVERIFY(after.file.get() != before.file.get());
    if (changed == QStringLiteral("json"))
        QCOMPARE(after.file->name, QStringLiteral("Merlino"));
    else
        QVERIFY(after.file->drawing.endsWith("<!-- ritoccato -->\n"));
}

void TestPreparedCharacter::faultIsToldAndNotKept()
{
    const QString path = copyOfMerlin(QStringLiteral("broken"));
    const QByteArray good = contents(path);
    // Cut-off JSON, so the read fails while parsing.
    writeFile(path, "{ \"format\": ");
    PreparedCharacter::prepare(path); // the worker's failure reaches take()
    try {
        PreparedCharacter::take(path);
        QFAIL("a broken file was taken");
    } catch (const CharacterError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("il JSON non è valido")),
                 qPrintable(e.message()));
    }
    // Restoring the good bytes must give a successful reading. The failure seen above was not
    // stored for this path.
    writeFile(path, good);
    QCOMPARE(PreparedCharacter::take(path).file->name, QStringLiteral("Merlin"));
}

void TestPreparedCharacter::missingFileIsTold()
{
    // Nothing is ever written at this path, so the file does not exist when it is prepared.
    const QString path = m_dir->filePath(QStringLiteral("nobody.json"));
    PreparedCharacter::prepare(path);
    try {
        PreparedCharacter::take(path);
        QFAIL("a missing file was taken");
    } catch (const CharacterError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("il file non esiste")),
                 qPrintable(e.message()));
    }
}

void TestPreparedCharacter::preparedPartsPaintTheSame_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("devicePixelRatio");
    // Rows cover the height the row calls his own size, a taller one, and a doubled pixel ratio.
    // Both prepared pictures and redrawn ones are compared.
    QTest::newRow("his own size: the prepared pictures") << 205.0 << 1.0;
    QTest::newRow("taller: drawn again") << 300.0 << 1.0;
    QTest::newRow("dense display: drawn again") << 205.0 << 2.0;
}

// A puppet given the prepared parts paints what one drawing its own paints, pixel for pixel.
void TestPreparedCharacter::preparedPartsPaintTheSame()
{
    QFETCH(qreal, height);
    QFETCH(qreal, devicePixelRatio);
    const PreparedCharacter p =
        PreparedCharacter::read(QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs"));
    character::Puppet own(p.file);
    // Only this puppet receives the prepared parts; own draws its parts itself.
    character::Puppet shared(p.file, p.parts);
    own.setHeight(height, devicePixelRatio);
    shared.setHeight(height, devicePixelRatio);
    const int wave = p.file->animation(QStringLiteral("Wave"));
    QVERIFY(wave >= 0);
    for (const character::Puppet::Posture &posture :
         {own.rest(), own.keyPose(wave, 0), own.keyPose(wave, 1)}) {
        const auto paint = [&](const character::Puppet &puppet) {
            const QRectF reach = puppet.reach();
            // The image is sized in device pixels, e.g. a reach 100 by 205 at ratio 2 gives 200 by
            // 410. setDevicePixelRatio lets the painting stay in logical units.
            QImage image((reach.size() * devicePixelRatio).toSize(),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(devicePixelRatio);
            image.fill(Qt::white);
            QPainter painter(&image);
            // Shifting by minus the reach's corner puts that corner at the image's origin, so the
            // whole reach lands in the image.
            puppet.paint(painter, -reach.topLeft(), posture);
            return image;
        };
        const QImage mine = paint(own);
        // QImage comparison is exact: any differing pixel fails.
        QCOMPARE(paint(shared), mine);
        QVERIFY(mine.pixel(mine.rect().center()) != QColor(Qt::white).rgb()); // he is there
    }
}

void TestPreparedCharacter::clippedPaintIsTheSameInsideTheClip_data()
{
    // Clip rectangles as fractions of his reach: x, y, width, height.
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<QList<QRectF>>("clips");
    // Each rectangle is a fraction of the reach. This one starts at 45% across and down and is 5%
    // wide and high.
    const QList<QRectF> square{{0.45, 0.45, 0.05, 0.05}};
    const QList<QRectF> farApart{{0.4, 0.2, 0.04, 0.04}, {0.5, 0.75, 0.06, 0.03}};
    const QList<QRectF> strips{{0, 0.5, 1, 0.01}, {0.7, 0, 0.01, 1}};
    QTest::newRow("a small square") << 1.0 << square;
    QTest::newRow("two areas far apart") << 1.0 << farApart;
    QTest::newRow("thin strips across him") << 1.0 << strips;
    QTest::newRow("thin strips, dense display") << 2.0 << strips;
}

// A repaint of part of him draws, inside the repainted area, what a whole paint draws (up to
// Qt's own resampling), whichever of his parts it skips, and nothing outside it.
void TestPreparedCharacter::clippedPaintIsTheSameInsideTheClip()
{
    QFETCH(qreal, devicePixelRatio);
    QFETCH(QList<QRectF>, clips);
    const PreparedCharacter p =
        PreparedCharacter::read(QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs"));
    character::Puppet puppet(p.file, p.parts);
    puppet.setHeight(205, devicePixelRatio);
    const QRectF reach = puppet.reach();
    QRegion clip;
    for (const QRectF &c : std::as_const(clips))
        clip |= QRectF(reach.width() * c.x(), reach.height() * c.y(), reach.width() * c.width(),
                       reach.height() * c.height())
                    .toAlignedRect();
    // Rest plus every key pose of Wave and Greet, so the clips meet many placements of his parts.
    QList<character::Puppet::Posture> postures{puppet.rest()};
    for (const QString &name : {QStringLiteral("Wave"), QStringLiteral("Greet")}) {
        const int a = p.file->animation(name);
        QVERIFY(a >= 0);
        for (int f = 0; f < int(p.file->animations[a].frames.size()); ++f)
            postures << puppet.keyPose(a, f);
    }
    const auto paint = [&](const character::Puppet::Posture &posture, bool clipped) {
        QImage image((reach.size() * devicePixelRatio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (clipped)
            painter.setClipRegion(clip);
        puppet.paint(painter, -reach.topLeft(), posture);
        return image;
    };
    // Qt resamples a turned picture slightly differently when clipped: a shade or two per
    // channel. A part left out, or drawn in the wrong place, differs by far more.
    const auto apart = [](QRgb a, QRgb b) {
        // Returns the largest difference over the four channels. Pixels 10,20,30,255 and
        // 12,20,27,255 are 3 apart.
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    };
    int drawnInside = 0;
    for (qsizetype i = 0; i < postures.size(); ++i) {
        const QImage whole = paint(postures[i], false);
        const QImage part = paint(postures[i], true);
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const bool inside =
                    clip.contains(QPoint(int(x / devicePixelRatio), int(y / devicePixelRatio)));
                // Outside the clip the clipped paint must have left the white fill untouched.
                const QRgb expected = inside ? whole.pixel(x, y) : QColor(Qt::white).rgb();
                const int d = apart(part.pixel(x, y), expected);
                // More than 8 in any channel is taken as a part missing or misplaced, not
                // resampling.
                if (d > 8)
                    QFAIL(qPrintable(QStringLiteral("posture %1, pixel %2,%3 differs by %4")
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(d)));
                // Counts pixels inside the clip where he is drawn, so clips that miss him cannot
                // pass by comparing white with white.
                drawnInside += inside && expected != QColor(Qt::white).rgb();
            }
        }
    }
    QVERIFY(drawnInside > 0); // the clips cross him
}

QTEST_MAIN(TestPreparedCharacter)
#include "tst_preparedcharacter.moc"
