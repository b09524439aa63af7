// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/espeakvoice.h"
#include "character/tutorvoice.h"

#include "tests/support/voicerecorder.h"
#include "tests/support/warninglog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using character::AudioOut;
using character::EspeakVoice;
using character::TutorVoice;
using character::Voice;
using testsupport::VoiceRecorder;

// espeak is loaded once per process, so ctest runs each row in a process of its own.
class TestVoiceFallback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fallsBackToSilence_data();
    void fallsBackToSilence();

private:
    // From the first test on: the test runner installs its own handler first.
    std::optional<testsupport::WarningLog> m_warnings;
};

void TestVoiceFallback::initTestCase()
{
    m_warnings.emplace();
}

void TestVoiceFallback::cleanupTestCase()
{
    m_warnings.reset();
}

void TestVoiceFallback::fallsBackToSilence_data()
{
    QTest::addColumn<QStringList>("dataFiles"); // taken from the installed espeak data

    QTest::newRow("nodata") << QStringList{};
    // Enough for espeak to start, but no languages and no voices.
    QTest::newRow("noitalian") << QStringList{"phontab", "phonindex", "phondata", "intonations"};
}

void TestVoiceFallback::fallsBackToSilence()
{
    QFETCH(QStringList, dataFiles);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    for (const QString &file : std::as_const(dataFiles)) {
        QVERIFY(QFile::link(QStringLiteral(ESPEAK_NG_DATA_DIR "/") + file, data.filePath(file)));
    }

    // The tutor's voice reads the text along silently and tells why.
    TutorVoice voice(std::make_unique<EspeakVoice>(AudioOut::Device::Default, data.path()), true, 1,
                     nullptr);
    QSignalSpy audio(&voice, &TutorVoice::audioChanged);
    const QString text = QStringLiteral("vi detto ventitré");
    VoiceRecorder recorder(&voice, text);
    voice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, 20000);
    QCOMPARE(recorder.log, (QStringList{"word vi", "word detto", "word ventitré", "finished"}));
    QVERIFY(!voice.audible());
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.first().at(0).toBool(), false);
    const QString why = audio.first().at(1).toString();
    QVERIFY2(why.contains(QLatin1String("espeak-ng")), qPrintable(why));

    // Made directly, the espeak voice says nothing of the text: it fails it, for that reason.
    EspeakVoice espeakVoice(AudioOut::Device::Default, data.path());
    QVERIFY(!espeakVoice.usable());
    QVERIFY(!espeakVoice.audible());
    QSignalSpy failed(&espeakVoice, &Voice::failed);
    VoiceRecorder espeakRecorder(&espeakVoice, text);
    espeakVoice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
    QCOMPARE(failed.first().at(0).toString(), why);
    QCoreApplication::processEvents();
    QCOMPARE(espeakRecorder.log, QStringList());

    // A second tutor reads along as well.
    TutorVoice second(std::make_unique<EspeakVoice>(AudioOut::Device::Default, data.path()), true,
                      1, nullptr);
    VoiceRecorder secondRecorder(&second, text);
    second.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(secondRecorder.finishes, 1, 20000);
    QCOMPARE(secondRecorder.log, recorder.log);

    // One warning for the process, however many voices.
    QCOMPARE(m_warnings->messages.size(), 1);
    QVERIFY2(m_warnings->messages.first().contains(QLatin1String("no Italian speech")),
             qPrintable(m_warnings->messages.first()));
}

QTEST_GUILESS_MAIN(TestVoiceFallback)
#include "tst_voicefallback.moc"
