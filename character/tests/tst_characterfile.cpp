// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/agent.h"
#include "character/characterfile.h"

#include <QTemporaryDir>
#include <QTest>

using character::CharacterError;
using character::CharacterFile;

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
    QString write(const QString &name, const QByteArray &bytes);
};

QString TestCharacterFile::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

void TestCharacterFile::resolvesTheWindowsPathToOurMerlin_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::newRow("windows path") << QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs") << true;
    QTest::newRow("other case") << QStringLiteral("c:\\windows\\MSAGENT\\chars\\MERLIN.ACS") << true;
    QTest::newRow("forward slashes") << QStringLiteral("/opt/chars/merlin.acs") << true;
    QTest::newRow("bare name") << QStringLiteral("Merlin") << true;
    QTest::newRow("unknown character") << QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Genie.acs") << false;
    QTest::newRow("climbing out") << QStringLiteral("C:\\chars\\..\\..\\merlin") << true;
    QTest::newRow("dots only") << QStringLiteral("C:\\chars\\..") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestCharacterFile::resolvesTheWindowsPathToOurMerlin()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    const QString path = CharacterFile::resolve(key);
    QCOMPARE(!path.isEmpty(), found);
    if (found)
        QCOMPARE(path, QStringLiteral(":/characters/merlin.json"));
}

void TestCharacterFile::shippedMerlinIsValid()
{
    const CharacterFile c = CharacterFile::read(QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs"));
    QCOMPARE(c.name, QStringLiteral("Merlin"));
    QCOMPARE(c.height, 205);
    QVERIFY(c.balloonBackground.isValid());
    QVERIFY(c.balloonFontPointSize >= 12); // children must read it easily
}

void TestCharacterFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault"); // a piece of the Italian message

    const QByteArray good = R"({"format":"contalesto-character","version":1,"name":"Merlin",
        "height":205,"balloon":{"background":"#FFFDF5","text":"#212529",
        "fontPointSize":18,"maxWidth":380}})";
    auto with = [&](const char *from, const char *to) {
        QByteArray b = good;
        b.replace(from, to);
        return b;
    };
    QTest::newRow("empty") << QByteArray() << QStringLiteral("vuoto");
    QTest::newRow("blank") << QByteArray("  \n ") << QStringLiteral("vuoto");
    QTest::newRow("bad json") << QByteArray("{\"format\": ") << QStringLiteral("JSON non è valido");
    QTest::newRow("array") << QByteArray("[1,2]") << QStringLiteral("non è un oggetto JSON");
    QTest::newRow("other format") << with("contalesto-character", "acs")
                                  << QStringLiteral("non è un file di personaggio");
    QTest::newRow("future version") << with("\"version\":1", "\"version\":2")
                                    << QStringLiteral("versione");
    QTest::newRow("name a number") << with("\"Merlin\"", "7") << QStringLiteral("«name»");
    QTest::newRow("name empty") << with("\"Merlin\"", "\"  \"") << QStringLiteral("«name»");
    QTest::newRow("height a text") << with("205", "\"205\"") << QStringLiteral("«height»");
    QTest::newRow("height huge") << with("205", "1e9") << QStringLiteral("fuori dall'intervallo");
    QTest::newRow("no balloon") << with("\"balloon\"", "\"ballon\"") << QStringLiteral("«balloon»");
    QTest::newRow("bad colour") << with("#FFFDF5", "white") << QStringLiteral("#RRGGBB");
    QTest::newRow("font zero") << with("\"fontPointSize\":18", "\"fontPointSize\":0")
                               << QStringLiteral("«fontPointSize»");
    QTest::newRow("over size limit")
        << good + QByteArray(CharacterFile::MaxBytes, ' ') << QStringLiteral("troppo grande");
}

void TestCharacterFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    const QString path = write(QStringLiteral("%1.json").arg(QTest::currentDataTag()), bytes);
    try {
        CharacterFile::read(path);
        QFAIL("a bad file was accepted");
    } catch (const CharacterError &e) {
        QVERIFY2(e.message().contains(fault), qPrintable(e.message()));
        QVERIFY2(e.message().contains(path), "the message must name the file");
    }
}

void TestCharacterFile::realPathLoads()
{
    QFile shipped(QStringLiteral(":/characters/merlin.json"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QString path = write(QStringLiteral("wizard.json"), shipped.readAll());
    QCOMPARE(CharacterFile::resolve(path), path);
    QCOMPARE(CharacterFile::read(path).path, path);

    try {
        CharacterFile::read(m_dir.filePath(QStringLiteral("missing.json")));
        QFAIL("a missing file was accepted");
    } catch (const CharacterError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("non esiste")), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestCharacterFile)
#include "tst_characterfile.moc"
