// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/silentvoice.h"
#include "character/speech/espeakvoice.h"
#include "character/speech/voicefactory.h"

#include "tests/support/voicerecorder.h"
#include "tests/support/warninglog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using character::AudioOut;
using character::EspeakVoice;
using character::SilentVoice;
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

    auto voice = character::makeVoice(data.path());
    QVERIFY(qobject_cast<SilentVoice *>(voice.get()) != nullptr);
    QVERIFY(!voice->audible());
    const QString text = QStringLiteral("vi detto ventitré");
    VoiceRecorder recorder(voice.get(), text);
    voice->say(text);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, 20000);
    QCOMPARE(recorder.log, (QStringList{"word vi", "word detto", "word ventitré", "finished"}));

    // Made directly, the espeak voice reads along silently too.
    EspeakVoice espeakVoice(AudioOut::Device::Default, data.path());
    QVERIFY(!espeakVoice.usable());
    QVERIFY(!espeakVoice.audible());
    VoiceRecorder espeakRecorder(&espeakVoice, text);
    espeakVoice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(espeakRecorder.finishes, 1, 20000);
    QCOMPARE(espeakRecorder.log, recorder.log);

    // One warning for the process, however many voices.
    QCOMPARE(m_warnings->messages.size(), 1);
    QVERIFY2(m_warnings->messages.first().contains(QLatin1String("no Italian speech")),
             qPrintable(m_warnings->messages.first()));
}

QTEST_GUILESS_MAIN(TestVoiceFallback)
#include "tst_voicefallback.moc"
