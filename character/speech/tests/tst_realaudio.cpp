// SPDX-License-Identifier: GPL-3.0-or-later
// Plays through Qt's real audio path (Qt 6.4 on Linux talks to PulseAudio) into a null sink of
// a PulseAudio server that this test starts for itself, so it needs no sound card, leaves any
// desktop sound server alone, and can pull the device away mid-speech.
#include "character/speech/espeakvoice.h"

#include "tests/support/voicerecorder.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using character::AudioOut;
using character::EspeakVoice;
using testsupport::VoiceRecorder;

namespace {

const QString sinkName = QStringLiteral("contalesto");
const QString sinkDescription = QStringLiteral("Contalesto-test-sink");
const QString heardName = QStringLiteral("contalesto_heard");
constexpr int waitMs = 30000;

// A PulseAudio server with only a null sink, in a private runtime directory. It must be up
// before Qt Multimedia first looks for devices, hence before the application object.
class NullSinkServer
{
public:
    NullSinkServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            m_error = QStringLiteral("pulseaudio is not installed (Debian package pulseaudio, "
                                     "listed in tools/debian-packages.txt)");
            return;
        }
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary directory");
            return;
        }
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        const QStringList arguments{
            program,
            QStringLiteral("--daemonize=no"),
            QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"),
            QStringLiteral("--disable-shm=yes"),
            QStringLiteral("--log-target=stderr"),
            QStringLiteral("-n"), // none of the system's modules: no sound card, no desktop
            QStringLiteral("--load=module-null-sink sink_name=%1 "
                           "sink_properties=device.description=%2")
                .arg(sinkName, sinkDescription),
            // Qt lists no monitor sources: the sink's monitor is remapped into one it lists.
            QStringLiteral("--load=module-remap-source source_name=%1 master=%2.monitor")
                .arg(heardName, sinkName),
            QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1")
                .arg(socket),
        };
        // Its home and runtime directories are ours, so it touches nothing of the user's;
        // running as root it only warns.
        const QByteArray dir = m_dir.path().toLocal8Bit();
        qputenv("HOME", dir); // restored below, before Qt reads it
        const QByteArray home = m_home;
        std::vector<QByteArray> args;
        for (const QString &argument : arguments)
            args.push_back(argument.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        QByteArray runtime = "XDG_RUNTIME_DIR=" + dir;
        QByteArray pulseRuntime = "PULSE_RUNTIME_PATH=" + dir;
        std::vector<char *> env;
        for (char **e = environ; *e != nullptr; ++e)
            env.push_back(*e);
        env.push_back(runtime.data());
        env.push_back(pulseRuntime.data());
        env.push_back(nullptr);

        const QByteArray log = m_dir.filePath(QStringLiteral("server.log")).toLocal8Bit();
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls here. The server goes with the test, even when the
            // test crashes.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int out = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            execve(argv[0], argv.data(), env.data());
            _exit(127);
        }
        const int failed = m_pid < 0 ? errno : 0;
        if (home.isNull())
            qunsetenv("HOME");
        else
            qputenv("HOME", home);
        if (failed != 0) {
            m_pid = 0;
            m_error = QStringLiteral("cannot start pulseaudio: %1").arg(qt_error_string(failed));
            return;
        }
        for (int tries = 0; tries < 200 && !QFile::exists(socket); ++tries) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = 0;
                break;
            }
            QThread::msleep(50);
        }
        if (m_pid == 0 || !QFile::exists(socket)) {
            m_error = QStringLiteral("pulseaudio did not start: ") + serverLog();
            return;
        }
        qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());
    }

    ~NullSinkServer() { stop(); }

    void stop()
    {
        if (m_pid == 0)
            return;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    bool running() const { return m_pid != 0; }
    QString error() const { return m_error; }
    QString serverLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

private:
    QByteArray m_home = qgetenv("HOME");
    QTemporaryDir m_dir;
    pid_t m_pid = 0;
    QString m_error;
};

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
