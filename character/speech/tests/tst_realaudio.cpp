// SPDX-License-Identifier: GPL-3.0-or-later
// Plays through the real audio path (PulseAudio) into a null sink of a PulseAudio server that
// this test starts for itself, so it needs no sound card, leaves any desktop sound server alone,
// and can pull the device away mid-speech.
#include "character/speech/espeakvoice.h"

#include "tests/support/nullsinkserver.h"
#include "tests/support/voicerecorder.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using character::AudioOut;
using character::EspeakVoice;
using testsupport::VoiceRecorder;

namespace {

using testsupport::NullSinkServer;
using testsupport::SinkListener;
const QString sinkDescription = NullSinkServer::sinkDescription;
constexpr int waitMs = 30000;

NullSinkServer *server = nullptr;

} // namespace

class TestRealAudio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void speaksThroughTheDevice_data();
    void speaksThroughTheDevice();
    void speaksOnWhileTheServerHangs();
    void stopSilencesTheDeviceAtOnce();
    void playsASoundShorterThanTheServerHolds();
    void goesOnSilentlyWhenTheDeviceGoes(); // last: it stops the server
};

void TestRealAudio::initTestCase()
{
    QVERIFY2(server->running(), qPrintable(server->error()));
    const QString output = testsupport::defaultOutputDescription();
    QVERIFY2(
        output == sinkDescription,
        qPrintable(
            QStringLiteral("the voice plays to \"%1\", not to the test's null sink").arg(output)));
}

void TestRealAudio::speaksThroughTheDevice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("number") << QStringLiteral("novecentonovantanove")
                            << QStringList{"word novecentonovantanove", "finished"};
    QTest::newRow("sentence") << QStringLiteral("vi detto ventitré, perché")
                              << QStringList{"word vi", "word detto", "word ventitré",
                                             "word perché", "finished"};
}

void TestRealAudio::speaksThroughTheDevice()
{
    QFETCH(QString, text);
    QFETCH(QStringList, log);

    SinkListener listener;
    QVERIFY(listener.found());
    EspeakVoice voice(AudioOut::Device::Default, QString());
    QVERIFY(voice.usable());
    QVERIFY(voice.audible());
    VoiceRecorder recorder(&voice, text);
    bool audibleWhileSpeaking = false;
    connect(&voice, &EspeakVoice::wordStarted, this,
            [&] { audibleWhileSpeaking = voice.audible(); });
    voice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, waitMs);

    QCOMPARE(recorder.log, log);
    QVERIFY(audibleWhileSpeaking);
    QVERIFY(voice.audible());
    // The speech really went out to the device.
    const double heard = listener.rms();
    QVERIFY2(heard > 0.02, qPrintable(QString::number(heard)));
    QVERIFY(!recorder.levels.isEmpty());
    QCOMPARE(recorder.levels.last(), 0.0f);
}

// Opening the device waits for the sound server. While it hangs, the thread that asked for
// the words (the UI's, in the game) goes on: the voice gives up on the device and finishes in
// silence, and speaks aloud again once the server is back.
void TestRealAudio::speaksOnWhileTheServerHangs()
{
    const QString text = QStringLiteral("tre quattro");
    EspeakVoice voice(AudioOut::Device::Default, QString());
    QVERIFY(voice.usable());
    VoiceRecorder recorder(&voice, text);
    server->freeze();
    std::atomic_bool frozen{true};
    std::thread thaw([&frozen] {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        // The flag first: whatever the test sees done while it is set was done while frozen.
        frozen.store(false);
        server->thaw();
    });
    voice.say(text);
    bool finishedWhileFrozen = false;
    while (frozen.load() && !finishedWhileFrozen) {
        QTest::qWait(20);
        finishedWhileFrozen = recorder.finishes == 1 && frozen.load();
    }
    thaw.join();
    QVERIFY(finishedWhileFrozen);
    QCOMPARE(recorder.log, (QStringList{"word tre", "word quattro", "finished"}));

    SinkListener listener;
    QVERIFY(listener.found());
    recorder.setText(QStringLiteral("novecentonovantanove"));
    voice.say(QStringLiteral("novecentonovantanove"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 2, waitMs);
    QCOMPARE(recorder.log.mid(3), (QStringList{"word novecentonovantanove", "finished"}));
    const double heard = listener.rms();
    QVERIFY2(heard > 0.02, qPrintable(QString::number(heard)));
}

// Stopped mid-sentence, the device falls silent then, not when the sentence would have ended.
void TestRealAudio::stopSilencesTheDeviceAtOnce()
{
    const QString text = QStringLiteral("uno due tre quattro cinque sei sette otto nove dieci "
                                        "undici dodici tredici quattordici quindici sedici");
    SinkListener listener;
    QVERIFY(listener.found());
    EspeakVoice voice(AudioOut::Device::Default, QString());
    VoiceRecorder recorder(&voice, text);
    voice.say(text);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.words() >= 2, waitMs);
    QVERIFY(voice.audible());
    voice.stop();
    const qsizetype stopped = listener.samples();
    const int second = SinkListener::sampleRate;
    // Three seconds of the sink after the stop; the sentence is twice as long. The first second
    // leaves room for what the sink had taken already.
    QTRY_VERIFY_WITH_TIMEOUT(listener.samples() >= stopped + 3 * second, waitMs);
    QVERIFY2(listener.rms(0, stopped) > 0.02,
             qPrintable(QString::number(listener.rms(0, stopped))));
    const double after = listener.rms(stopped + second, stopped + 3 * second);
    QVERIFY2(after < 0.001, qPrintable(QString::number(after)));
    QCOMPARE(recorder.finishes, 0);
    // Its stream is gone from the server too, not left behind empty.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::playingStreams(), 0, waitMs);
}

// A sound shorter than what the server waits for before it starts playing is still played, to
// the end, through the device.
void TestRealAudio::playsASoundShorterThanTheServerHolds()
{
    SinkListener listener;
    QVERIFY(listener.found());
    const int rate = 22050;
    QByteArray pcm(rate / 20 * qsizetype(sizeof(qint16)), Qt::Uninitialized); // 50 ms
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < rate / 20; ++i)
        samples[i] = qint16(((i / 25) % 2 == 0 ? 1 : -1) * 16000); // 441 Hz square
    AudioOut out(AudioOut::Device::Default);
    // Twice: the first on a connection still being made, the second on a ready one.
    for (int round = 0; round < 2; ++round) {
        const qsizetype before = listener.samples();
        out.play(pcm, rate);
        QTRY_VERIFY_WITH_TIMEOUT(out.done(), waitMs);
        QVERIFY2(out.audible(), "the device gave up on the sound");
        out.stop();
        QTRY_VERIFY_WITH_TIMEOUT(listener.peak(before) > 0.4, waitMs);
    }
}

void TestRealAudio::goesOnSilentlyWhenTheDeviceGoes()
{
    const QString text = QStringLiteral("sette otto nove dieci undici dodici");
    EspeakVoice voice(AudioOut::Device::Default, QString());
    VoiceRecorder recorder(&voice, text);
    voice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, waitMs);
    QVERIFY(voice.audible());
    server->stop();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, waitMs);
    QCOMPARE(recorder.log, (QStringList{"word sette", "word otto", "word nove", "word dieci",
                                        "word undici", "word dodici", "finished"}));

    // The next text is still said, in silence if need be.
    recorder.setText(QStringLiteral("tre"));
    voice.say(QStringLiteral("tre"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 2, waitMs);
    QCOMPARE(recorder.log.mid(7), (QStringList{"word tre", "finished"}));
}

int main(int argc, char **argv)
{
    NullSinkServer nullSink;
    server = &nullSink;
    QCoreApplication app(argc, argv);
    TestRealAudio test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int status = QTest::qExec(&test, argc, argv);
    if (status != 0 && nullSink.error().isEmpty())
        qInfo().noquote() << "pulseaudio's log:\n" + nullSink.serverLog();
    return status;
}

#include "tst_realaudio.moc"
