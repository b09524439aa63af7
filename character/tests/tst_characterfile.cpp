// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/agent.h"
#include "character/characterfile.h"

#include <QTemporaryDir>
#include <QTest>

using character::CharacterError;
using character::CharacterFile;

// m_dir is a temporary folder that lasts as long as the test object, and realPathLoads writes
// there. badFiles makes its own folder for each row, so one row's files never affect another.
class TestCharacterFile : public QObject
{
    Q_OBJECT

private slots:
    void resolvesTheWindowsPathToOurMerlin_data();
    void resolvesTheWindowsPathToOurMerlin();
    void shippedMerlinIsValid();
    void badFiles_data();
    void badFiles();
    void realPathLoads();

private:
    QTemporaryDir m_dir;
};

namespace {
// qFatal stops the whole run if a fixture cannot be written, so no test ever checks a file that
// was never written.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Reads a file from the bundled resources (":/" paths) to serve as the base for fixtures.
QByteArray shipped(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}
} // namespace

void TestCharacterFile::resolvesTheWindowsPathToOurMerlin_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::newRow("windows path") << QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs")
                                  << true;
    QTest::newRow("other case") << QStringLiteral("c:\\windows\\MSAGENT\\chars\\MERLIN.ACS")
                                << true;
    QTest::newRow("forward slashes") << QStringLiteral("/opt/chars/merlin.acs") << true;
    QTest::newRow("bare name") << QStringLiteral("Merlin") << true;
    QTest::newRow("unknown character")
        << QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Genie.acs") << false;
    QTest::newRow("climbing out") << QStringLiteral("C:\\chars\\..\\..\\merlin") << true;
    QTest::newRow("dots only") << QStringLiteral("C:\\chars\\..") << false;
    QTest::newRow("empty") << QString() << false;
}

// resolve returns an empty string when nothing matches and the resource path otherwise. In the
// rows, only the last piece of the path counts, in any case and with either kind of slash: even
// "..\..\merlin" reaches merlin.json, while a trailing ".." or an empty key finds nothing.
void TestCharacterFile::resolvesTheWindowsPathToOurMerlin()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    const QString path = CharacterFile::resolve(key);
    QCOMPARE(!path.isEmpty(), found);
    if (found)
        QCOMPARE(path, QStringLiteral(":/characters/merlin.json"));
}

// Reads through the Windows-style path. animation() must give the same index whatever the letter
// case and -1 for an unknown name.
void TestCharacterFile::shippedMerlinIsValid()
{
    const CharacterFile c =
        CharacterFile::read(QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs"));
    QCOMPARE(c.name, QStringLiteral("Merlin"));
    QCOMPARE(c.size.height(), 205.0);
    QVERIFY(c.balloonBackground.isValid());
    QVERIFY(c.balloonFontPointSize >= 12); // children must read it easily
    QVERIFY(c.drawing.startsWith("<?xml"));
    // Names match whatever their letter case.
    QCOMPARE(c.animation(QStringLiteral("congratulate_2")),
             c.animation(QStringLiteral("CONGRATULATE_2")));
    QVERIFY(c.animation(QStringLiteral("Wave")) >= 0);
    QCOMPARE(c.animation(QStringLiteral("Abracadabra")), -1);
}

// Each row takes the shipped merlin.json and merlin.svg and changes one piece of text, and read
// must then throw a CharacterError whose message contains the row's fragment. with and svgWith
// stop the run if the text to replace is missing, so a change to the shipped files fails loudly
// instead of quietly testing a valid file.
void TestCharacterFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("svg"); // written beside it as merlin.svg unless empty
    QTest::addColumn<QString>("fault");  // a piece of the Italian message

    const QByteArray json = shipped(QStringLiteral(":/characters/merlin.json"));
    const QByteArray svg = shipped(QStringLiteral(":/characters/merlin.svg"));
    auto with = [&](const char *from, const char *to) {
        QByteArray b = json;
        if (!b.contains(from))
            qFatal("the shipped file has no %s", from);
        b.replace(from, to);
        return b;
    };
    auto svgWith = [&](const char *from, const char *to) {
        QByteArray b = svg;
        if (!b.contains(from))
            qFatal("the shipped drawing has no %s", from);
        b.replace(from, to);
        return b;
    };
    // Puts MaxAnimations extra one-frame animations ahead of the shipped ones, so the total
    // exceeds the limit by however many the file already has.
    QByteArray manyAnimations = json;
    manyAnimations.replace(
        "\"animations\": {", "\"animations\": {" + [] {
            QByteArray extra;
            for (int i = 0; i < CharacterFile::MaxAnimations; ++i)
                extra += "\"Extra" + QByteArray::number(i) + "\": {\"frames\": [{\"ms\": 100}]},";
            return extra;
        }());
    // One frame plus MaxFrames more: MaxFrames+1 frames, one over the limit.
    QByteArray manyFrames = "{\"ms\": 100}";
    for (int i = 0; i < CharacterFile::MaxFrames; ++i)
        manyFrames += ", {\"ms\": 100}";

    // The first rows break the file as a whole: empty, whitespace only, cut to its first 200
    // bytes, or a top-level array instead of an object.
    QTest::newRow("empty") << QByteArray() << svg << QStringLiteral("vuoto");
    QTest::newRow("blank") << QByteArray("  \n ") << svg << QStringLiteral("vuoto");
    QTest::newRow("bad json") << json.left(200) << svg << QStringLiteral("JSON non è valido");
    QTest::newRow("array") << QByteArray("[1,2]") << svg << QStringLiteral("non è un oggetto JSON");
    QTest::newRow("other format") << with("contalesto-character", "acs") << svg
                                  << QStringLiteral("non è un file di personaggio");
    QTest::newRow("old version") << with("\"version\": 2", "\"version\": 1") << svg
                                 << QStringLiteral("versione");
    QTest::newRow("name a number") << with("\"Merlin\"", "7") << svg << QStringLiteral("«name»");
    QTest::newRow("height a text")
        << with("\"height\": 205", "\"height\": \"205\"") << svg << QStringLiteral("«height»");
    QTest::newRow("height huge") << with("\"height\": 205", "\"height\": 1e9") << svg
                                 << QStringLiteral("fuori dall'intervallo");
    QTest::newRow("no balloon") << with("\"balloon\"", "\"ballon\"") << svg
                                << QStringLiteral("«balloon»");
    QTest::newRow("bad colour") << with("#FFFDF5", "white") << svg << QStringLiteral("#RRGGBB");
    QTest::newRow("colour too short")
        << with("#FFFDF5", "#FFFDF") << svg << QStringLiteral("#RRGGBB");
    QTest::newRow("colour not hex")
        << with("#FFFDF5", "#FFFDFG") << svg << QStringLiteral("#RRGGBB");
    // An empty svg means no merlin.svg is written, so the drawing named in the JSON is missing.
    QTest::newRow("missing drawing")
        << json << QByteArray() << QStringLiteral("merlin.svg» non esiste");
    // The drawing must be named by a plain file name ending in ".svg", beside the JSON. A
    // parent-folder path, a bare ".svg" and ".svgz" are all refused.
    QTest::newRow("drawing elsewhere")
        << with("\"merlin.svg\"", "\"../merlin.svg\"") << svg << QStringLiteral("«drawing»");
    QTest::newRow("drawing named .svg")
        << with("\"merlin.svg\"", "\".svg\"") << svg << QStringLiteral("«drawing»");
    QTest::newRow("drawing not named .svg")
        << with("\"merlin.svg\"", "\"merlin.svgz\"") << svg << QStringLiteral("«drawing»");
    QTest::newRow("drawing not svg")
        << json << QByteArray("<html>ciao</html>") << QStringLiteral("non è un SVG valido");
    // Appending MaxBytes spaces pushes the drawing past the limit whatever its own size. The JSON
    // row at the end does the same.
    QTest::newRow("drawing over size limit")
        << json << svg + QByteArray(CharacterFile::MaxBytes, ' ')
        << QStringLiteral("troppo grande");
    QTest::newRow("missing element id")
        << json << svgWith("id=\"hat\"", "id=\"cap\"") << QStringLiteral("«hat», che il disegno");
    QTest::newRow("unknown parent") << with("\"parent\": \"head\"", "\"parent\": \"neck\"") << svg
                                    << QStringLiteral("«neck», che non esiste");
    // Giving "robe" the parent "hat" must be reported as a ring of parents.
    QTest::newRow("parents in a ring")
        << with("{\"id\": \"robe\"", "{\"id\": \"robe\", \"parent\": \"hat\"") << svg
        << QStringLiteral("giro");
    QTest::newRow("unknown part posed") << with("\"armL\": {\"rotate\"", "\"legL\": {\"rotate\"")
                                        << svg << QStringLiteral("«legL», che non esiste");
    QTest::newRow("unknown part shown")
        << with("\"show\": [\"eyesHappy\"", "\"show\": [\"eyesSad\"") << svg
        << QStringLiteral("«eyesSad», che non esiste");
    QTest::newRow("unknown mouth") << with("\"wide\": \"mouthWide\"", "\"wide\": \"mouthHuge\"")
                                   << svg << QStringLiteral("«mouths.wide»");
    QTest::newRow("frame too short")
        << with("{\"ms\": 150}", "{\"ms\": 5}") << svg << QStringLiteral("10–5000");
    QTest::newRow("frame too long")
        << with("{\"ms\": 150}", "{\"ms\": 60000}") << svg << QStringLiteral("10–5000");
    QTest::newRow("duration a text")
        << with("{\"ms\": 150}", "{\"ms\": \"150\"}") << svg << QStringLiteral("non è un numero");
    // The text replaced here includes the file's exact line breaks and indents, so with stops the
    // run if the shipped layout changes.
    QTest::newRow("too many frames")
        << with("\"RestPose\": { \"frames\": [\n            {\"ms\": 150}",
                "\"RestPose\": { \"frames\": [" + manyFrames)
        << svg << QStringLiteral("ne servono da 1 a 200");
    QTest::newRow("too many animations") << manyAnimations << svg << QStringLiteral("da 1 a 200");
    QTest::newRow("no frames")
        << with("\"RestPose\": { \"frames\": [\n            {\"ms\": 150}\n        ]",
                "\"RestPose\": { \"frames\": []")
        << svg << QStringLiteral("«animations.RestPose.frames»");
    // "RESTPOSE" is added before "RestPose". Names compare without letter case, so it counts as a
    // repeat.
    QTest::newRow("same name twice")
        << with("\"RestPose\":", "\"RESTPOSE\": {\"frames\": [{\"ms\": 99}]}, \"RestPose\":") << svg
        << QStringLiteral("ripetuta");
    // An exit of 400 points past the last frame, and loop [3, 1] ends before it starts.
    QTest::newRow("exit past the end")
        << with("\"exit\": 4", "\"exit\": 400") << svg << QStringLiteral("exit");
    QTest::newRow("loop backwards") << with("\"loop\": [1, 3]", "\"loop\": [3, 1]") << svg
                                    << QStringLiteral("«animations.Processing.loop»");
    QTest::newRow("unknown easing")
        << with("\"ease\": \"out\"", "\"ease\": \"bouncy\"") << svg << QStringLiteral("andamento");
    QTest::newRow("scale a text") << with("\"scale\": [0.9, 1.2]", "\"scale\": \"big\"") << svg
                                  << QStringLiteral(".scale»");
    // An unknown key inside a frame is refused, and the message names the key.
    QTest::newRow("unknown field") << with("\"ms\": 150}", "\"ms\": 150, \"sound\": \"boom.wav\"}")
                                   << svg << QStringLiteral("«sound»");
    QTest::newRow("over size limit") << json + QByteArray(CharacterFile::MaxBytes, ' ') << svg
                                     << QStringLiteral("troppo grande");
}

// Writes the row's JSON, and its drawing unless empty, to a fresh folder. QFAIL is reached only if
// read returns normally. The message must contain both the fault fragment and the full path of the
// file.
void TestCharacterFile::badFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, svg);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merlin.json"));
    writeFile(path, json);
    if (!svg.isEmpty())
        writeFile(dir.filePath(QStringLiteral("merlin.svg")), svg);
    try {
        CharacterFile::read(path);
        QFAIL("a bad file was accepted");
    } catch (const CharacterError &e) {
        QVERIFY2(e.message().contains(fault), qPrintable(e.message()));
        QVERIFY2(e.message().contains(path), "the message must name the file");
    }
}

// A file at a real path resolves to itself, and read keeps that path. It is named wizard.json,
// while the drawing beside it keeps the name merlin.svg that the JSON refers to.
void TestCharacterFile::realPathLoads()
{
    // Our own file, copied with its drawing to a real folder, loads from there.
    const QString path = m_dir.filePath(QStringLiteral("wizard.json"));
    writeFile(path, shipped(QStringLiteral(":/characters/merlin.json")));
    writeFile(m_dir.filePath(QStringLiteral("merlin.svg")),
              shipped(QStringLiteral(":/characters/merlin.svg")));
    QCOMPARE(CharacterFile::resolve(path), path);
    QCOMPARE(CharacterFile::read(path).path, path);

    // A missing file must throw, with a message saying that it does not exist.
    try {
        CharacterFile::read(m_dir.filePath(QStringLiteral("missing.json")));
        QFAIL("a missing file was accepted");
    } catch (const CharacterError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("non esiste")), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestCharacterFile)
#include "tst_characterfile.moc"
