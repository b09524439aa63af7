// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/silentvoice.h"
#include "character/speech/espeakvoice.h"
#include "character/speech/voicefactory.h"

#include "tests/support/voicerecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using character::AudioOut;
using character::EspeakVoice;
using character::SilentVoice;
using testsupport::VoiceRecorder;

namespace {

QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
    previousHandler(type, context, message);
}

} // namespace

// espeak is loaded once per process, so ctest runs each row in a process of its own.
class TestVoiceFallback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fallsBackToSilence_data();
    void fallsBackToSilence();
};

void TestVoiceFallback::initTestCase()
{
    previousHandler = qInstallMessageHandler(keepWarnings);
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
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QLatin1String("no Italian speech")),
             qPrintable(warnings.first()));
}

QTEST_GUILESS_MAIN(TestVoiceFallback)
#include "tst_voicefallback.moc"
