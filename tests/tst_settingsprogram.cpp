// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped program with the teacher's options good, broken and missing: it
// plays a whole scripted game to the end each time, and what is wrong costs
// one warning on standard error, no more. The files live in a temporary folder
// the XDG variables point at.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsProgram : public QObject
{
    Q_OBJECT

private slots:
    void oneWarningAndAWholeGame_data();
    void oneWarningAndAWholeGame();
};

void TestSettingsProgram::oneWarningAndAWholeGame_data()
{
    QTest::addColumn<QByteArray>("user");   // null: no file; "<folder>": a folder in its place
    QTest::addColumn<QByteArray>("school"); // the system-wide preset
    QTest::addColumn<int>("warnings");

    QTest::newRow("no settings") << QByteArray() << QByteArray() << 0;
    QTest::newRow("fino a 20 and listening")
        << QByteArray() << QByteArray("[dettato]\nmassimo=20\nascolto=true\n") << 0;
    QTest::newRow("two bad values")
        << QByteArray() << QByteArray("[dettato]\nmassimo=mille\nascolto=forse\n") << 1;
    QTest::newRow("malformed preset")
        << QByteArray() << QByteArray("[dettato\nmassimo=20\n\xff\xfe\n") << 1;
    QTest::newRow("keypad always, numbers to millions")
        << QByteArray() << QByteArray("[dettato]\nmassimo=9999999\ntastierino=true\n") << 0;
    QTest::newRow("locked preset over the teacher's own file")
        << QByteArray("[dettato]\nmassimo=10\nascolto=forse\n")
        << QByteArray("[dettato]\nbloccato=true\nmassimo=20\n") << 0;
    QTest::newRow("bad keypad and lock values")
        << QByteArray() << QByteArray("[dettato]\ntastierino=forse\nbloccato=sì\n") << 1;
    QTest::newRow("unreadable own file")
        << QByteArray("<folder>") << QByteArray("[dettato]\nmassimo=10\n") << 1;
}

void TestSettingsProgram::oneWarningAndAWholeGame()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, school);
    QFETCH(int, warnings);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const auto put = [&root](const QString &folder, const QByteArray &content) {
        if (content.isNull())
            return true;
        const QString path = root.filePath(folder + QStringLiteral("/contalesto/contalesto.conf"));
        if (content == "<folder>")
            return QDir().mkpath(path);
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
               file.write(content) == content.size();
    };
    QVERIFY(put(QStringLiteral("user"), user));
    QVERIFY(put(QStringLiteral("school"), school));

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("user")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("school")));
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(SCRIPTED_GAME), {});
    QVERIFY(game.waitForFinished(120000));
    const QString errors = QString::fromUtf8(game.readAllStandardError());
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QVERIFY2(game.exitCode() == 0, qPrintable(errors));

    const QStringList lines = errors.split(QLatin1Char('\n'));
    const QStringList warned = lines.filter(QStringLiteral("contalesto.settings"));
    QVERIFY2(warned.size() == warnings, qPrintable(errors));
    // Playing writes nothing: the options are written only from the dialog.
    QVERIFY(user.isNull() ==
            !QFileInfo::exists(root.filePath(QStringLiteral("user/contalesto/contalesto.conf"))));
}

QTEST_GUILESS_MAIN(TestSettingsProgram)
#include "tst_settingsprogram.moc"
