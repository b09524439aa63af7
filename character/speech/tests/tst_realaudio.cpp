// SPDX-License-Identifier: GPL-3.0-or-later
// Plays through the real audio path (PulseAudio) into a null sink of a PulseAudio server that
// this test starts for itself, so it needs no sound card, leaves any desktop sound server alone,
// and can pull the device away mid-speech.
#include "character/speech/espeakvoice.h"

#include "tests/support/nullsinkserver.h"
#include "tests/support/voicerecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using character::AudioOut;
using character::EspeakVoice;
using testsupport::VoiceRecorder;

namespace {

using testsupport::NullSinkServer;
using testsupport::SinkListener;
const QString sinkDescription = NullSinkServer::sinkDescription;
constexpr int waitMs = 30000;

NullSinkServer *server = nullptr;

// A tone of the given length: a 441 Hz square at half scale.
QByteArray tone(int rate, int ms)
{
    const qsizetype count = qsizetype(rate) * ms / 1000;
    QByteArray pcm(count * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    for (qsizetype i = 0; i < count; ++i)
        samples[i] = qint16(((i * 882 / rate) % 2 == 0 ? 1 : -1) * 16000);
    return pcm;
}

// Polls the output as the voice does until its sound is done, for at most `ms`.
bool doneWithin(AudioOut &out, qint64 ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!out.done()) {
        if (waited.elapsed() > ms)
            return false;
        QTest::qWait(EspeakVoice::pollMs / 3);
    }
    return true;
}

constexpr int toneRate = 22050;

// A 110 Hz square wave at ±level of full scale: few edges, the only places the sink's
// resampling blurs.
QByteArray squareWave(int ms, double level)
{
    const qsizetype count = qsizetype(toneRate) * ms / 1000;
    QByteArray pcm(count * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    for (qsizetype i = 0; i < count; ++i)
        samples[i] = qint16(((i / 100) % 2 == 0 ? 1 : -1) * level * 32767);
    return pcm;
}

// What the sink heard of a quiet tone (about 0.25 of full scale) and a loud one (0.5).
struct Tones
{
    qsizetype quiet = 0;
    qsizetype loud = 0;
    qsizetype quietAfterLoud = 0; // quiet samples heard after the first loud one
    qsizetype gap = 0;            // samples between the last quiet one and the first loud one
};

Tones tones(const std::vector<qint16> &samples)
{
    Tones heard;
    qsizetype firstLoud = -1;
    qsizetype lastQuiet = -1;
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i) {
        const double level = std::abs(int(samples[size_t(i)])) / 32768.0;
        if (level > 0.4) {
            ++heard.loud;
            if (firstLoud < 0)
                firstLoud = i;
        } else if (level > 0.15 && level < 0.35) {
            ++heard.quiet;
            if (firstLoud >= 0)
                ++heard.quietAfterLoud;
            else
                lastQuiet = i;
        }
    }
    if (firstLoud >= 0 && lastQuiet >= 0)
        heard.gap = firstLoud - lastQuiet - 1;
    return heard;
}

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
    void finishesEverySoundOfALongRun_data();
    void finishesEverySoundOfALongRun();
    void finishesEveryTextOfALongRun();
    void playsASoundGivenInParts_data();
    void playsASoundGivenInParts();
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

void TestRealAudio::finishesEverySoundOfALongRun_data()
{
    QTest::addColumn<bool>("interrupted");

    QTest::newRow("each to its end") << false;
    // As when the child answers while the tutor speaks: some sounds are stopped, or replaced by
    // the next, part of the way through.
    QTest::newRow("some cut short") << true;
}

// Runs of short sounds, one after another through one output, as in a school day: each is
// done within its length and the time the output gives a device that stops moving, and none
// is left on the server.
void TestRealAudio::finishesEverySoundOfALongRun()
{
    QFETCH(bool, interrupted);

    const int rate = 22050;
    const int sounds = 30;
    // Beyond the device's own pauses and the output's stuck check: a sound that is not done by
    // then never will be.
    const qint64 boundMs = 5000;
    QRandomGenerator random(interrupted ? 7 : 3);
    SinkListener listener;
    AudioOut out(AudioOut::Device::Default);
    for (int i = 0; i < sounds; ++i) {
        const int ms = random.bounded(20, 160);
        out.play(tone(rate, ms), rate);
        if (interrupted && random.bounded(3) == 0) {
            QTest::qWait(random.bounded(ms + 40));
            if (random.bounded(2) == 0) {
                out.stop();
                QVERIFY(out.done());
                continue;
            }
            const int next = random.bounded(20, 160);
            out.play(tone(rate, next), rate);
            QVERIFY2(doneWithin(out, next + boundMs),
                     qPrintable(QStringLiteral("sound %1 (replacing one) never done").arg(i)));
        } else {
            QVERIFY2(doneWithin(out, ms + boundMs),
                     qPrintable(QStringLiteral("sound %1 never done").arg(i)));
        }
        QVERIFY2(out.audible(), qPrintable(QStringLiteral("sound %1 went silent").arg(i)));
        out.stop();
    }
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::playingStreams(), 0, waitMs);
}

// The same through the voice: every number said is finished, whether or not the one before was
// cut short.
void TestRealAudio::finishesEveryTextOfALongRun()
{
    const QStringList numbers{QStringLiteral("tre"), QStringLiteral("dodici"),
                              QStringLiteral("centoventi"), QStringLiteral("novantanove"),
                              QStringLiteral("duemilatrecento")};
    const int texts = 12;
    QRandomGenerator random(11);
    SinkListener listener;
    EspeakVoice voice(AudioOut::Device::Default, QString());
    QVERIFY(voice.usable());
    VoiceRecorder recorder(&voice, QString());
    int finishes = 0;
    for (int i = 0; i < texts; ++i) {
        const QString text = numbers.at(random.bounded(int(numbers.size())));
        recorder.setText(text);
        voice.say(text);
        if (random.bounded(4) == 0) {
            QTest::qWait(random.bounded(800));
            if (recorder.finishes > finishes) {
                finishes = recorder.finishes;
                continue;
            }
            voice.stop();
            continue;
        }
        QElapsedTimer waited;
        waited.start();
        while (recorder.finishes == finishes && waited.elapsed() < 8000)
            QTest::qWait(10);
        QVERIFY2(recorder.finishes == finishes + 1,
                 qPrintable(QStringLiteral("text %1 (%2) never finished").arg(i).arg(text)));
        finishes = recorder.finishes;
    }
    voice.stop();
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::playingStreams(), 0, waitMs);
}

// A quiet tone, then a loud one appended: the sink hears each once, whole, the quiet one first.
void TestRealAudio::playsASoundGivenInParts_data()
{
    QTest::addColumn<bool>("throughInlet"); // the first part also comes from another thread
    QTest::addColumn<int>("lateMs");        // the device has played the first part this long
    QTest::addColumn<bool>("stopBetween");  // when the second comes

    QTest::newRow("second at once") << false << -1 << false;
    QTest::newRow("first from another thread") << true << -1 << false;
    // Longer than a device that stops moving is given before the clock takes over.
    QTest::newRow("second late") << false << 2500 << false;
    QTest::newRow("stopped between") << false << 0 << true;
}

void TestRealAudio::playsASoundGivenInParts()
{
    QFETCH(bool, throughInlet);
    QFETCH(int, lateMs);
    QFETCH(bool, stopBetween);

    const QByteArray first = squareWave(300, 0.25);
    const QByteArray second = squareWave(300, 0.5);
    const qsizetype part = first.size() / 2;
    SinkListener listener;
    QVERIFY(listener.found());
    AudioOut out(AudioOut::Device::Default);
    if (throughInlet) {
        const auto inlet = out.firstPartInlet();
        QVERIFY(inlet);
        std::thread([&inlet, &first] { inlet(first, toneRate); }).join();
    }
    out.start(first, toneRate);
    if (lateMs >= 0) {
        QTRY_VERIFY_WITH_TIMEOUT(out.position() >= part - toneRate / 1000, waitMs);
        QTest::qWait(lateMs);
        QVERIFY(!out.done());
        QVERIFY2(out.audible(), "the device was given up while it waited for the next part");
    }
    if (stopBetween)
        out.stop();
    out.append(second);
    out.complete();
    QTRY_VERIFY_WITH_TIMEOUT(out.done(), waitMs);
    QVERIFY(out.audible() || stopBetween);
    if (!stopBetween) // done once the second part has been heard, not before
        QVERIFY2(out.position() >= 2 * part - toneRate / 20,
                 qPrintable(QString::number(out.position())));

    const qsizetype loud = stopBetween ? 0 : part;
    QTRY_VERIFY_WITH_TIMEOUT(tones(listener.heard()).quiet >= part * 9 / 10 &&
                                 tones(listener.heard()).loud >= loud * 9 / 10,
                             waitMs);
    QTest::qWait(1000); // for anything that should not come
    const Tones heard = tones(listener.heard());
    const QString figures = QStringLiteral("quiet %1, loud %2, quiet after loud %3, gap %4 of %5")
                                .arg(heard.quiet)
                                .arg(heard.loud)
                                .arg(heard.quietAfterLoud)
                                .arg(heard.gap)
                                .arg(part);
    QVERIFY2(heard.quiet <= part * 11 / 10, qPrintable(figures)); // once
    QVERIFY2(heard.loud <= loud * 11 / 10, qPrintable(figures));
    QVERIFY2(heard.quietAfterLoud <= part / 100, qPrintable(figures));
    if (lateMs < 0) // nothing missing where the parts meet
        QVERIFY2(heard.gap <= toneRate / 200, qPrintable(figures));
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
