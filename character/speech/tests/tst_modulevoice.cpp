// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/silentvoice.h"
#include "character/speech/modulevoice.h"
#include "character/tutorvoice.h"
#include "tests/support/voicerecorder.h"
#include "tests/support/warninglog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using character::ModuleVoice;
using character::TutorVoice;
using character::VoiceModuleLoader;
using testsupport::VoiceRecorder;
using testsupport::WarningLog;

// The program's voice as the program gets it: espeak from the module the build put beside this
// test, loaded at run time. No sound device: the voice keeps the speech's timing in silence.
class TestModuleVoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void speaksOnceTheModuleIsLoaded();
    void stopWhileLoadingSaysNothing();
    void withoutAModuleReadsAlongSilently_data();
    void withoutAModuleReadsAlongSilently();

private:
    // Path of the voice module file in the test binary's directory, with the file name given by
    // the build as the CONTALESTO_VOICE_MODULE_FILE macro.
    QString beside() const;
    // Holds the files the failure rows point at; it lives as long as the test object, so a file
    // written in a _data slot is still there when the test reads it.
    QTemporaryDir m_dir;
};

QString TestModuleVoice::beside() const
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(CONTALESTO_VOICE_MODULE_FILE));
}

void TestModuleVoice::initTestCase()
{
    // Fails the run with the missing path printed, since every test here loads from it.
    QVERIFY2(QFile::exists(beside()), qPrintable(beside()));
    QVERIFY(m_dir.isValid());
}

void TestModuleVoice::speaksOnceTheModuleIsLoaded()
{
    // The loader is declared first, so it outlives the voices that use it; nothing starts it
    // before say().
    VoiceModuleLoader loader({beside()});
    ModuleVoice voice(nullptr, loader);
    const QString text = QStringLiteral("trecentoventi gatti");
    VoiceRecorder heard(&voice, text);

    // Asked before anyone started the loading: the voice starts it and keeps the words.
    voice.say(text);
    // Loading and speaking get separate timeouts, so a slow load and a slow speech fail at
    // different checks.
    QTRY_VERIFY_WITH_TIMEOUT(loader.isDone(), 10000);
    QVERIFY(loader.module());
    QTRY_COMPARE_WITH_TIMEOUT(heard.finishes, 1, 20000);
    QCOMPARE(heard.log, (QStringList{QStringLiteral("word trecentoventi"),
                                     QStringLiteral("word gatti"), QStringLiteral("finished")}));
    // The module's voice said them, not the program's silent stand-in.
    QCOMPARE(voice.findChildren<character::SilentVoice *>().size(), 0);

    // Once loaded, a second voice gets its speaker at once and speaks in espeak's time.
    ModuleVoice second(nullptr, loader);
    VoiceRecorder secondHeard(&second, QStringLiteral("nove"));
    second.say(QStringLiteral("nove"));
    QTRY_COMPARE_WITH_TIMEOUT(
        secondHeard.log, (QStringList{QStringLiteral("word nove"), QStringLiteral("finished")}),
        20000);
}

void TestModuleVoice::stopWhileLoadingSaysNothing()
{
    VoiceModuleLoader loader({beside()});
    ModuleVoice voice(nullptr, loader);
    VoiceRecorder heard(&voice, QStringLiteral("cento"));
    voice.say(QStringLiteral("cento"));
    // Stopped at once, before the load can have finished; the words kept for after loading must
    // then be dropped.
    voice.stop();
    QTRY_VERIFY_WITH_TIMEOUT(loader.isDone(), 10000);
    QTest::qWait(1500); // longer than "cento" takes to say
    QCOMPARE(heard.log, QStringList());
}

void TestModuleVoice::withoutAModuleReadsAlongSilently_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("because");
    // A name in the empty temporary directory, so no file exists there.
    QTest::newRow("no file") << m_dir.filePath(QStringLiteral("libcontalesto-voice.so"))
                             << QStringLiteral("no voice module at");
    const QString garbage = m_dir.filePath(QStringLiteral("garbage.so"));
    QFile f(garbage);
    if (f.open(QIODevice::WriteOnly))
        f.write("non è una libreria");
    QTest::newRow("not a library") << garbage << QStringLiteral("garbage.so");
    // An existing shared library that loads but is not a voice module, so the failure comes from
    // the module check, not from loading.
    QTest::newRow("another library") << QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath))
                                            .filePath(QStringLiteral("libQt6Core.so.6"))
                                     << QStringLiteral("is not a voice module of this program");
}

void TestModuleVoice::withoutAModuleReadsAlongSilently()
{
    QFETCH(QString, candidate);
    QFETCH(QString, because);
    // Collects warnings from here on; exactly one must mention both the missing Italian speech and
    // the row's reason.
    WarningLog warnings;
    VoiceModuleLoader loader({candidate});
    auto made = std::make_unique<ModuleVoice>(nullptr, loader);
    // Spied before the voice is moved into the TutorVoice, which then owns it; the pointer stays
    // valid.
    QSignalSpy failed(made.get(), &character::Voice::failed);
    // The program's voice, as the tutor uses it.
    TutorVoice voice(std::move(made), true, 1, nullptr);
    QSignalSpy audio(&voice, &TutorVoice::audioChanged);
    const QString text = QStringLiteral("due tre");
    VoiceRecorder heard(&voice, text);
    // Started explicitly here, unlike the other tests, so the failure is known before say() is
    // called.
    loader.start();
    QTRY_VERIFY_WITH_TIMEOUT(loader.isDone(), 10000);
    QVERIFY(!loader.module());
    QVERIFY2(loader.fault().contains(because), qPrintable(loader.fault()));

    voice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(heard.finishes, 1, 10000);
    QCOMPARE(heard.log, (QStringList{QStringLiteral("word due"), QStringLiteral("word tre"),
                                     QStringLiteral("finished")}));
    QVERIFY(!voice.audible());
    // The failed load leaves one SilentVoice child, which still emits the words and the finish
    // without sound.
    QCOMPARE(voice.findChildren<character::SilentVoice *>().size(), 1);
    QCOMPARE(failed.size(), 1);
    // audioChanged fires once, with false and the loader's fault as its arguments.
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.first().at(0).toBool(), false);
    QCOMPARE(audio.first().at(1).toString(), loader.fault());
    QCOMPARE(warnings.messages.size(), 1);
    QVERIFY2(warnings.messages.first().contains(QStringLiteral("no Italian speech")) &&
                 warnings.messages.first().contains(because),
             qPrintable(warnings.messages.first()));
}

QTEST_GUILESS_MAIN(TestModuleVoice)
#include "tst_modulevoice.moc"
