// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's options in their files: the teacher's own and a school's
// presets in the XDG configuration folders, good, broken and missing, and the
// file written back. Every file lives in a temporary folder that the XDG
// variables point at; the real home and /etc are never read. Each test has
// folders of its own: Qt keeps a file it has read in a cache that a file of the
// same size written in the same millisecond would not refresh.
#include "game/settingsstore.h"
#include "tests/support/warninglog.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using game::FileSettingsStore;
using game::Tastierino;
using game::TeacherSettings;

namespace {

// A file's content in a row: a null string is no file, Unreadable a folder in
// its place (which no one, root included, can read as a file).
const QString Unreadable = QStringLiteral("<unreadable>");

} // namespace

// Lets TeacherSettings be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TeacherSettings)

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void filesAreWhereQSettingsLooks();
    void load_data();
    void load();
    void saveWritesOnlyWhatChanged();
    void saveWithoutChangeWritesNothing();
    void saveReplacesTheFileWhole();
    void saveThatCannotWriteLeavesTheFile_data();
    void saveThatCannotWriteLeavesTheFile();
    void saveKeypadChoice_data();
    void saveKeypadChoice();
    void lockedWritesNothing();
    void optionsLine_data();
    void optionsLine();
    void keypadShown_data();
    void keypadShown();

private:
    // Every test has its own numbered subfolder under the temporary root, so paths from different
    // tests never match.
    QString folder(const QString &name) const
    {
        return m_root.path() + QStringLiteral("/%1/").arg(m_test) + name;
    }
    // The file that the store and QSettings use inside one of the four folders.
    QString confIn(const QString &name) const
    {
        return folder(name) + QStringLiteral("/contalesto/contalesto.conf");
    }
    void put(const QString &name, const QString &content);
    static QByteArray read(const QString &path);

    QTemporaryDir m_root;
    // Raised by init before any path is built, so folder() names this test's own subfolder.
    int m_test = 0;
    // From the first test on: the test runner installs its own handler first.
    std::optional<testsupport::WarningLog> m_warnings;
};

void TestSettingsStore::initTestCase()
{
    m_warnings.emplace();
    // Without a temporary root every path would be wrong, so the whole case stops here.
    QVERIFY(m_root.isValid());
}

void TestSettingsStore::cleanupTestCase()
{
    m_warnings.reset();
}

void TestSettingsStore::init()
{
    ++m_test;
    // HOME is also pointed into the temporary root, so paths derived from it land there too.
    qputenv("HOME", QFile::encodeName(folder(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder(QStringLiteral("user"))));
    // A colon-separated list. The school folder comes first and then the xdg folder, and that
    // order decides which system file wins.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder(QStringLiteral("school")) +
                                                 QLatin1Char(':') + folder(QStringLiteral("xdg"))));
    for (const char *name : {"home", "user", "school", "xdg"}) {
        QDir dir(folder(QLatin1String(name)));
        // Empties the folder in case it exists; for a folder that does not exist this still
        // succeeds, and mkpath then creates it.
        QVERIFY(dir.removeRecursively());
        QVERIFY(QDir().mkpath(dir.path()));
    }
    // Warnings from earlier tests are dropped, so each test counts only its own.
    m_warnings->messages.clear();
}

void TestSettingsStore::put(const QString &name, const QString &content)
{
    // A null string means no file, while an empty string still writes an empty file, as the "empty
    // file" row needs.
    if (content.isNull())
        return;
    const QString path = confIn(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (content == Unreadable) {
        // A folder is made at the file's own path, so reading or replacing that file fails.
        QVERIFY(QDir().mkpath(path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text is written as UTF-8; the QFile closes when it leaves scope.
    file.write(content.toUtf8());
}

QByteArray TestSettingsStore::read(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so "no file" and "empty file" compare
    // equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettingsStore::filesAreWhereQSettingsLooks()
{
    const QStringList files = FileSettingsStore::files();
    // Three candidates in the order they are searched: the user's own, then the two system
    // folders.
    QCOMPARE(files, (QStringList{confIn(QStringLiteral("user")), confIn(QStringLiteral("school")),
                                 confIn(QStringLiteral("xdg"))}));
    // Qt's own settings for the organisation and application name the same
    // file to write to, and fall back to the school's files in the same order.
    QSettings qt(QSettings::NativeFormat, QSettings::UserScope, FileSettingsStore::Organisation,
                 FileSettingsStore::Application);
    QCOMPARE(qt.fileName(), files.first());
    // The school's 20 must hide the xdg folder's 10, while ascolto, absent from the school's file,
    // still comes from the xdg file.
    put(QStringLiteral("xdg"), QStringLiteral("[dettato]\nmassimo=10\nascolto=true\n"));
    put(QStringLiteral("school"), QStringLiteral("[dettato]\nmassimo=20\n"));
    QSettings fallback(QSettings::NativeFormat, QSettings::UserScope,
                       FileSettingsStore::Organisation, FileSettingsStore::Application);
    QCOMPARE(fallback.value(QStringLiteral("dettato/massimo")).toInt(), 20);
    QCOMPARE(fallback.value(QStringLiteral("dettato/ascolto")).toBool(), true);
    // The store must resolve the same way as QSettings does.
    QCOMPARE(FileSettingsStore().load(), (TeacherSettings{20, true}));
}

void TestSettingsStore::load_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("school"); // the first system folder
    QTest::addColumn<QString>("xdg");    // the second
    QTest::addColumn<TeacherSettings>("expected");
    QTest::addColumn<QString>("warned"); // empty: no warning at all

    // Null, so put writes no file for this column.
    const QString none;
    // Prefixes the options' section header.
    const auto conf = [](const char *body) {
        return QStringLiteral("[dettato]\n") + QString::fromUtf8(body);
    };
    const TeacherSettings defaults;

    QTest::newRow("no file") << none << none << none << defaults << "";
    QTest::newRow("user only") << conf("massimo=20\nascolto=true\n") << none << none
                               << TeacherSettings{20, true} << "";
    QTest::newRow("school only") << none << conf("massimo=100\nascolto=true\n") << none
                                 << TeacherSettings{100, true} << "";
    QTest::newRow("second system folder")
        << none << none << conf("massimo=10\n") << TeacherSettings{10, false} << "";
    QTest::newRow("first system folder wins")
        << none << conf("massimo=20\n") << conf("massimo=10\nascolto=true\n")
        << TeacherSettings{20, true} << "";
    // The two files are merged key by key: massimo comes from the user's file and ascolto from the
    // school's.
    QTest::newRow("user and school, user wins key by key")
        << conf("massimo=100\n") << conf("massimo=20\nascolto=true\n") << none
        << TeacherSettings{100, true} << "";
    QTest::newRow("user turns the school's listening off")
        << conf("ascolto=false\n") << conf("massimo=20\nascolto=true\n") << none
        << TeacherSettings{20, false} << "";
    QTest::newRow("empty file") << QStringLiteral("") << none << none << defaults << "";
    // Another section is ignored, key names are case sensitive, and an unknown key brings no
    // warning.
    QTest::newRow("other sections and keys are no options")
        << QStringLiteral("[altro]\nmassimo=20\n[dettato]\nMassimo=20\nlivello=3\n") << none << none
        << defaults << "";
    // The user's 1 beats the school's 999, showing 1 is accepted.
    QTest::newRow("smallest and largest")
        << conf("massimo=1\n") << conf("massimo=999\n") << none << TeacherSettings{1, false} << "";
    // A number that is 1 or 0 is taken as a boolean; 57 is an accepted range.
    QTest::newRow("any whole number")
        << conf("massimo=57\nascolto=1\n") << none << none << TeacherSettings{57, true} << "";
    QTest::newRow("blanks and capitals") << conf("massimo = 20 \nascolto = TRUE\n") << none << none
                                         << TeacherSettings{20, true} << "";
    QTest::newRow("quoted") << conf("massimo=\"20\"\nascolto=\"true\"\n") << none << none
                            << TeacherSettings{20, true} << "";

    // A bad value drops only its own key: ascolto is still read, massimo falls back to 999, and
    // the warning quotes the pair.
    QTest::newRow("massimo not a number") << conf("massimo=venti\nascolto=true\n") << none << none
                                          << TeacherSettings{999, true} << "massimo=venti";
    QTest::newRow("massimo a fraction")
        << conf("massimo=20.5\n") << none << none << defaults << "massimo=20.5";
    QTest::newRow("massimo in hexadecimal")
        << conf("massimo=0x14\n") << none << none << defaults << "massimo=0x14";
    QTest::newRow("massimo with an exponent")
        << conf("massimo=1e2\n") << none << none << defaults << "massimo=1e2";
    QTest::newRow("massimo a list")
        << conf("massimo=20,30\n") << none << none << defaults << "massimo=20,30";
    QTest::newRow("massimo empty") << conf("massimo=\n") << none << none << defaults << "massimo=";
    // A value that Qt stores as another type is rejected, and the warning names that type instead
    // of the raw text.
    QTest::newRow("massimo a stored value of another kind")
        << conf("massimo=@Rect(0 0 20 20)\n") << none << none << defaults << "massimo=<QRect>";
    QTest::newRow("ascolto a word that is no boolean")
        << conf("massimo=20\nascolto=forse\n") << none << none << TeacherSettings{20, false}
        << "ascolto=forse";
    QTest::newRow("ascolto a number that is no boolean")
        << conf("ascolto=2\n") << none << none << defaults << "ascolto=2";
    QTest::newRow("bad user value, the school's preset stands")
        << conf("massimo=venti\n") << conf("massimo=20\n") << none << TeacherSettings{20, false}
        << "massimo=venti";
    QTest::newRow("bad preset under a good user value")
        << conf("massimo=10\n") << conf("massimo=mille\n") << none << TeacherSettings{10, false}
        << "massimo=mille";
    // Both values are rejected, yet exactly one warning is expected, and it must contain the
    // ascolto pair.
    QTest::newRow("two bad values, one warning")
        << conf("massimo=0\nascolto=sì\n") << none << none << defaults << "ascolto=sì";

    // The accepted range starts at 1, so 0 is rejected.
    QTest::newRow("zero") << conf("massimo=0\n") << none << none << defaults << "massimo=0";
    // Every year of primary school: up to 9.999.999.
    QTest::newRow("one thousand") << conf("massimo=1000\n") << none << none
                                  << TeacherSettings{1000, false} << "";
    QTest::newRow("largest") << conf("massimo=9999999\n") << none << none
                             << TeacherSettings{9999999, false} << "";
    // One above 9.999.999 is rejected, and the warning states the accepted range.
    QTest::newRow("ten million") << conf("massimo=10000000\n") << none << none << defaults
                                 << "massimo=10000000 non è un numero intero da 1 a 9.999.999";
    // A thousands point is not read as part of a number.
    QTest::newRow("with the thousands point")
        << conf("massimo=9.999\n") << none << none << defaults << "massimo=9.999";
    QTest::newRow("negative") << conf("massimo=-5\n") << none << none << defaults << "massimo=-5";
    // A value too big for any integer type is rejected like any other bad value.
    QTest::newRow("beyond any integer") << conf("massimo=99999999999999999999\n") << none << none
                                        << defaults << "massimo=99999999999999999999";

    // The keypad: auto, true, false, 1, 0.
    const auto keypad = [](Tastierino t) {
        // Defaults with only the keypad choice changed.
        TeacherSettings settings;
        settings.tastierino = t;
        return settings;
    };
    QTest::newRow("keypad auto") << conf("tastierino=auto\n") << none << none
                                 << keypad(Tastierino::Automatico) << "";
    QTest::newRow("keypad always")
        << conf("tastierino=true\n") << none << none << keypad(Tastierino::Sempre) << "";
    QTest::newRow("keypad never") << conf("tastierino=0\n") << none << none
                                  << keypad(Tastierino::Mai) << "";
    QTest::newRow("keypad 1, in capitals")
        << conf("tastierino = TRUE\n") << none << none << keypad(Tastierino::Sempre) << "";
    QTest::newRow("keypad a word that is no choice")
        << conf("tastierino=sempre\n") << none << none << defaults
        << "tastierino=sempre non è auto, true né false";
    // The user's auto beats the school's true, and auto is also the default, so the result equals
    // the defaults.
    QTest::newRow("the user's keypad over the school's")
        << conf("tastierino=auto\n") << conf("tastierino=true\n") << none << defaults << "";

    // Mistakes that teach, off unless a file says so.
    TeacherSettings mistakes;
    mistakes.errori = true;
    QTest::newRow("mistakes that teach") << none << conf("errori=true\n") << none << mistakes << "";
    // errori defaults to false, so the user's false over the school's true gives the defaults.
    QTest::newRow("mistakes: the user's false over the school's true")
        << conf("errori=false\n") << conf("errori=true\n") << none << defaults << "";
    QTest::newRow("mistakes a word that is no boolean")
        << conf("errori=forse\n") << none << none << defaults << "errori=forse non è true né false";

    // The school's lock: only system files hold it; then the user's file counts for nothing.
    const auto locked = [](int massimo, bool ascolto, Tastierino t) {
        // Three-field settings with the lock set.
        TeacherSettings settings{massimo, ascolto, t};
        settings.bloccato = true;
        return settings;
    };
    // With the lock in a system file, every user value is ignored; keys no system file sets keep
    // their defaults.
    QTest::newRow("locked: the user's file is ignored")
        << conf("massimo=10\nascolto=true\ntastierino=false\n")
        << conf("bloccato=true\nmassimo=100\n") << none
        << locked(100, false, Tastierino::Automatico) << "";
    // A lock in the second system folder still lets the first system folder's ascolto count, while
    // the user's massimo does not.
    QTest::newRow("locked by the second folder, the first one's values stand")
        << conf("massimo=10\n") << conf("ascolto=true\n") << conf("bloccato=1\nmassimo=20\n")
        << locked(20, true, Tastierino::Automatico) << "";
    // The user's unreadable file would warn, but under the lock it is not opened, so no warning is
    // expected.
    QTest::newRow("locked: a broken user file is not even read")
        << Unreadable << conf("bloccato=true\ntastierino=true\n") << none
        << locked(999, false, Tastierino::Sempre) << "";
    QTest::newRow("locked: a bad value in the user's file is not told")
        << conf("massimo=venti\n") << conf("bloccato=true\n") << none
        << locked(999, false, Tastierino::Automatico) << "";
    // The first system folder's false outweighs the second's true, so the user's file counts
    // again.
    QTest::newRow("the first system folder unlocks")
        << conf("massimo=10\n") << conf("bloccato=false\n") << conf("bloccato=true\n")
        << TeacherSettings{10, false} << "";
    QTest::newRow("a lock in the user's file means nothing")
        << conf("bloccato=true\nmassimo=10\n") << conf("massimo=20\n") << none
        << TeacherSettings{10, false} << "";
    // A lock that is no boolean warns and locks nothing, so the user's value stands.
    QTest::newRow("lock a word that is no boolean")
        << conf("massimo=10\n") << conf("bloccato=sì\n") << none << TeacherSettings{10, false}
        << "bloccato=sì non è true né false";

    // Unreadable files warn and add nothing; any other readable file still counts.
    QTest::newRow("unreadable user file, the school's preset stands")
        << Unreadable << conf("massimo=20\nascolto=true\n") << none << TeacherSettings{20, true}
        << "non si può leggere";
    QTest::newRow("unreadable preset") << conf("massimo=100\n") << Unreadable << none
                                       << TeacherSettings{100, false} << "non si può leggere";
    QTest::newRow("unreadable alone")
        << Unreadable << none << none << defaults << "non si può leggere";
    // Qt reads massimo=20 out of it, but nothing is taken from a broken file.
    QTest::newRow("malformed file")
        << QStringLiteral("[dettato\nmassimo=20\nascolto=true\n") << none << none << defaults
        << "non è scritto come un file di impostazioni";
    // Nothing is taken from the broken user file, so the school's 100 stands and ascolto keeps its
    // default.
    QTest::newRow("malformed user file, the school's preset stands")
        << QStringLiteral("[dettato\nmassimo=20\n") << conf("massimo=100\n") << none
        << TeacherSettings{100, false} << "non è scritto come un file di impostazioni";
}

void TestSettingsStore::load()
{
    QFETCH(QString, user);
    QFETCH(QString, school);
    QFETCH(QString, xdg);
    QFETCH(TeacherSettings, expected);
    QFETCH(QString, warned);
    put(QStringLiteral("user"), user);
    put(QStringLiteral("school"), school);
    put(QStringLiteral("xdg"), xdg);

    const TeacherSettings loaded = FileSettingsStore().load();
    // Fields are compared one by one, so a failure names the field that differs.
    QCOMPARE(loaded.massimo, expected.massimo);
    QCOMPARE(loaded.ascolto, expected.ascolto);
    QCOMPARE(loaded.tastierino, expected.tastierino);
    QCOMPARE(loaded.bloccato, expected.bloccato);
    QCOMPARE(loaded.errori, expected.errori);
    if (warned.isEmpty()) {
        QCOMPARE(m_warnings->messages, QStringList());
    } else {
        // When a warning is expected there must be exactly one, and it must contain the row's
        // text.
        QCOMPARE(m_warnings->messages.size(), 1);
        QVERIFY2(m_warnings->messages.first().contains(warned),
                 qPrintable(m_warnings->messages.first()));
    }
    // Reading writes nothing.
    QCOMPARE(QFileInfo::exists(confIn(QStringLiteral("user"))), !user.isNull());
}

void TestSettingsStore::saveWritesOnlyWhatChanged()
{
    put(QStringLiteral("school"), QStringLiteral("[dettato]\nmassimo=20\nascolto=true\n"));
    FileSettingsStore store;
    const TeacherSettings preset = store.load();
    // Only ascolto differs between before and after.
    QVERIFY(store.save(preset, TeacherSettings{preset.massimo, false}));
    QVERIFY(m_warnings->messages.isEmpty());
    // The school's range stays the school's: only the choice made is written,
    // into a folder made for it.
    QSettings written(confIn(QStringLiteral("user")), QSettings::IniFormat);
    // Only the changed key reaches the user's file; massimo stays the school's.
    QCOMPARE(written.allKeys(), QStringList{QStringLiteral("dettato/ascolto")});
    QCOMPARE(written.value(QStringLiteral("dettato/ascolto")).toString(), QStringLiteral("false"));
    // A fresh store merges the school's 20 with the user's written false.
    QCOMPARE(FileSettingsStore().load(), (TeacherSettings{20, false}));

    QVERIFY(store.save(TeacherSettings{20, false}, TeacherSettings{10, false}));
    // A later save of a range change is read back together with the earlier choice.
    QCOMPARE(FileSettingsStore().load(), (TeacherSettings{10, false}));
}

void TestSettingsStore::saveWithoutChangeWritesNothing()
{
    FileSettingsStore store;
    // Equal before and after: neither the file nor its folder is created.
    QVERIFY(store.save(TeacherSettings{}, TeacherSettings{}));
    QVERIFY(!QFileInfo::exists(confIn(QStringLiteral("user"))));
    QVERIFY(!QFileInfo::exists(folder(QStringLiteral("user")) + QStringLiteral("/contalesto")));
}

// The new content goes to a file of its own, renamed over the old one, so a
// crash or a full disk mid-write leaves the old file whole.
void TestSettingsStore::saveReplacesTheFileWhole()
{
    put(QStringLiteral("user"), QStringLiteral("[dettato]\nmassimo=20\n"));
    const QString path = confIn(QStringLiteral("user"));
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QVERIFY(FileSettingsStore().save(TeacherSettings{20, false}, TeacherSettings{20, true}));
    struct stat after
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // A different inode means the path now names a new file, not the old one rewritten in place.
    QVERIFY(before.st_ino != after.st_ino);
    // Hidden files are listed too, so no temporary file is left beside the config.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("contalesto.conf")});
    QCOMPARE(FileSettingsStore().load(), (TeacherSettings{20, true}));
}

void TestSettingsStore::saveThatCannotWriteLeavesTheFile_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("folderIsAFile");
    // Three failures: the file's path is a folder, the folder's path is a plain file, and the file
    // is malformed.
    QTest::newRow("file is a folder") << Unreadable << false;
    QTest::newRow("folder is a file") << QString() << true;
    QTest::newRow("malformed file") << QStringLiteral("[dettato\nmassimo=20\n# nota\n") << false;
}

void TestSettingsStore::saveThatCannotWriteLeavesTheFile()
{
    QFETCH(QString, user);
    QFETCH(bool, folderIsAFile);
    put(QStringLiteral("user"), user);
    const QString path = confIn(QStringLiteral("user"));
    if (folderIsAFile) {
        // Opening for writing creates a plain file where the config folder should be.
        QFile blocker(QFileInfo(path).path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QByteArray before = read(path);
    FileSettingsStore store;
    store.load();
    // Warnings from load are dropped, so only the one from save is counted.
    m_warnings->messages.clear();
    // A failed save returns false, warns once with "non salvate", and leaves the old bytes
    // untouched.
    QVERIFY(!store.save(TeacherSettings{}, TeacherSettings{20, true}));
    QCOMPARE(m_warnings->messages.size(), 1);
    QVERIFY2(m_warnings->messages.first().contains(QStringLiteral("non salvate")),
             qPrintable(m_warnings->messages.first()));
    QCOMPARE(read(path), before);
}

void TestSettingsStore::saveKeypadChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("written");
    // How each keypad choice is written: always as true, never as false, automatic as auto.
    QTest::newRow("always") << int(Tastierino::Sempre) << "true";
    QTest::newRow("never") << int(Tastierino::Mai) << "false";
    QTest::newRow("automatic") << int(Tastierino::Automatico) << "auto";
}

void TestSettingsStore::saveKeypadChoice()
{
    QFETCH(int, choice);
    QFETCH(QString, written);
    // The school says always; the teacher's own choice is written over it.
    put(QStringLiteral("school"), QStringLiteral("[dettato]\ntastierino=true\n"));
    FileSettingsStore store;
    const TeacherSettings before = store.load();
    TeacherSettings after = before;
    after.tastierino = Tastierino(choice);
    QVERIFY(store.save(before, after));
    // The school already says always, so choosing always leaves after equal to before and writes
    // no file; the other two write one.
    QCOMPARE(read(confIn(QStringLiteral("user"))) != QByteArray(), after != before);
    if (after != before) {
        QSettings file(confIn(QStringLiteral("user")), QSettings::IniFormat);
        QCOMPARE(file.allKeys(), QStringList{QStringLiteral("dettato/tastierino")});
        QCOMPARE(file.value(QStringLiteral("dettato/tastierino")).toString(), written);
    }
    // In all three cases a reload gives back the chosen value.
    QCOMPARE(FileSettingsStore().load().tastierino, Tastierino(choice));
}

// Locked by the school, nothing reaches the teacher's file, however asked.
void TestSettingsStore::lockedWritesNothing()
{
    put(QStringLiteral("school"), QStringLiteral("[dettato]\nbloccato=true\nmassimo=20\n"));
    put(QStringLiteral("user"), QStringLiteral("[dettato]\nmassimo=10\n"));
    const QByteArray before = read(confIn(QStringLiteral("user")));
    FileSettingsStore store;
    const TeacherSettings preset = store.load();
    QVERIFY(preset.bloccato);
    QCOMPARE(preset.massimo, 20);
    TeacherSettings unlocked = preset;
    unlocked.bloccato = false;
    unlocked.ascolto = true;
    // Neither clearing the lock nor any other change is written; both saves report failure.
    QVERIFY(!store.save(preset, unlocked));
    QVERIFY(!store.save(TeacherSettings{}, TeacherSettings{100, true}));
    QCOMPARE(read(confIn(QStringLiteral("user"))), before);
}

void TestSettingsStore::optionsLine_data()
{
    QTest::addColumn<TeacherSettings>("settings");
    QTest::addColumn<QString>("line");
    const auto with = [](int massimo, bool ascolto, Tastierino t, bool bloccato) {
        TeacherSettings settings{massimo, ascolto, t};
        settings.bloccato = bloccato;
        return settings;
    };
    const Tastierino automatic = Tastierino::Automatico;
    // At the defaults the line is empty, and the default range of 999 is never named.
    QTest::newRow("defaults: nothing") << TeacherSettings{} << QString();
    QTest::newRow("range") << TeacherSettings{100, false} << "Numeri fino a 100";
    // Parts are joined with " · ", and only the first part starts with a capital letter.
    QTest::newRow("range and listening")
        << TeacherSettings{100, true} << "Numeri fino a 100 · dettato ad ascolto";
    QTest::newRow("listening alone") << TeacherSettings{999, true} << "Dettato ad ascolto";
    // Ranges are written with a point every three digits.
    QTest::newRow("millions") << TeacherSettings{9999999, false} << "Numeri fino a 9.999.999";
    QTest::newRow("a preset's own range")
        << TeacherSettings{1000000, false} << "Numeri fino a 1.000.000";
    QTest::newRow("keypad always")
        << with(999, false, Tastierino::Sempre, false) << "Tastierino sempre sullo schermo";
    QTest::newRow("keypad never") << with(999, false, Tastierino::Mai, false)
                                  << "Senza tastierino sullo schermo";
    TeacherSettings mistakes;
    mistakes.errori = true;
    QTest::newRow("mistakes that teach") << mistakes << "Aiuto sugli errori";
    QTest::newRow("locked at the defaults")
        << with(999, false, automatic, true) << "Impostazioni bloccate dalla scuola";
    QTest::newRow("everything")
        << with(20, true, Tastierino::Sempre, true)
        << "Numeri fino a 20 · dettato ad ascolto · tastierino sempre sullo schermo · "
           "impostazioni bloccate dalla scuola";
}

void TestSettingsStore::optionsLine()
{
    QFETCH(TeacherSettings, settings);
    QFETCH(QString, line);
    QCOMPARE(game::optionsLine(settings), line);
}

void TestSettingsStore::keypadShown_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("touchScreen");
    QTest::addColumn<bool>("shown");
    // Automatic follows the touch screen; always and never ignore it.
    QTest::newRow("automatic, no touch screen") << int(Tastierino::Automatico) << false << false;
    QTest::newRow("automatic, touch screen") << int(Tastierino::Automatico) << true << true;
    QTest::newRow("always, no touch screen") << int(Tastierino::Sempre) << false << true;
    QTest::newRow("never, touch screen") << int(Tastierino::Mai) << true << false;
}

void TestSettingsStore::keypadShown()
{
    QFETCH(int, choice);
    QFETCH(bool, touchScreen);
    QFETCH(bool, shown);
    QCOMPARE(game::keypadShown(Tastierino(choice), touchScreen), shown);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
