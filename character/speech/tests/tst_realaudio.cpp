// SPDX-License-Identifier: GPL-3.0-or-later
// Plays through Qt's real audio path (Qt 6.4 on Linux talks to PulseAudio) into a null sink of
// a PulseAudio server that this test starts for itself, so it needs no sound card, leaves any
// desktop sound server alone, and can pull the device away mid-speech.
#include "character/speech/espeakvoice.h"

#include "tests/support/nullsinkserver.h"
#include "tests/support/voicerecorder.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using character::AudioOut;
using character::EspeakVoice;
using testsupport::VoiceRecorder;

namespace {

using testsupport::NullSinkServer;
const QString sinkDescription = NullSinkServer::sinkDescription;
const QString heardName = NullSinkServer::heardName;
constexpr int waitMs = 30000;

// What reaches the null sink, heard through its monitor.
class SinkListener
{
public:
    SinkListener()
    {
        for (const QAudioDevice &device : QMediaDevices::audioInputs()) {
            if (device.id() == heardName.toUtf8())
                m_device = device;
        }
        QAudioFormat format;
        format.setSampleRate(22050);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_source = std::make_unique<QAudioSource>(m_device, format);
        m_heard.open(QIODevice::WriteOnly);
        // Qt writes into our buffer: reading Qt 6.4's own device before its stream is up
        // trips an assertion in PulseAudio.
        if (!m_source->isNull())
            m_source->start(&m_heard);
    }

    bool found() const { return !m_device.isNull() && !m_source->isNull(); }

    // Root mean square of everything heard so far, full scale 1.
    double rms() const
    {
        const QByteArray &heard = m_heard.data();
        const auto *samples = reinterpret_cast<const qint16 *>(heard.constData());
        const qsizetype count = heard.size() / 2;
        double sum = 0;
        for (qsizetype i = 0; i < count; ++i)
            sum += double(samples[i]) * samples[i];
        return count == 0 ? 0 : std::sqrt(sum / double(count)) / 32768.0;
    }

private:
    QAudioDevice m_device;
    std::unique_ptr<QAudioSource> m_source;
    QBuffer m_heard;
};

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
    void goesOnSilentlyWhenTheDeviceGoes(); // last: it stops the server
};

void TestRealAudio::initTestCase()
{
    QVERIFY2(server->running(), qPrintable(server->error()));
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    QVERIFY2(output.description() == sinkDescription,
             qPrintable(QStringLiteral("Qt plays to \"%1\", not to the test's null sink")
                            .arg(output.description())));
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
