// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/nullsinkserver.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, copied into the child's environment with two variables added.
extern char **environ;

namespace testsupport {

// Every failure sets m_error and returns with m_pid 0, so running() answers false; m_home holds
// HOME as it was, to be restored after the fork.
NullSinkServer::NullSinkServer() : m_home(qgetenv("HOME"))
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
    // The server creates this socket once it listens; the wait below watches for it.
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
        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket),
    };
    // Its home and runtime directories are ours, so it touches nothing of the user's;
    // running as root it only warns.
    const QByteArray dir = m_dir.path().toLocal8Bit();
    qputenv("HOME", dir); // restored below, before Qt reads it
    const QByteArray home = m_home;
    // Argument and environment arrays are built before fork(), because the child may only make
    // async-signal-safe calls; argv points into the buffers of args, which must outlive execve.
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

    // Converted before fork() for the same reason: the child cannot allocate.
    const QByteArray log = m_dir.filePath(QStringLiteral("server.log")).toLocal8Bit();
    m_pid = fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls here. The server goes with the test, even when the
        // test crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the log cannot be opened, the server writes to the streams it inherited.
        const int out = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), env.data());
        // Reached only when execve fails; _exit skips the exit handlers of the copied test
        // process.
        _exit(127);
    }
    // errno is read at once, before the environment calls below can change it.
    const int failed = m_pid < 0 ? errno : 0;
    // qgetenv gives a null array when HOME was unset, so an unset HOME is unset again rather than
    // set to empty.
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);
    if (failed != 0) {
        m_pid = 0;
        m_error = QStringLiteral("cannot start pulseaudio: %1").arg(qt_error_string(failed));
        return;
    }
    // Polls at most 200 times 50 ms, about ten seconds, for the socket.
    for (int tries = 0; tries < 200 && !QFile::exists(socket); ++tries) {
        // WNOHANG reaps a server that already exited; m_pid becomes 0 so stop() never waits on a
        // reaped process.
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
    // Set only on success, in this process's environment, so every later client here (voices,
    // listeners, the queries below) connects to this server.
    qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());
}

NullSinkServer::~NullSinkServer()
{
    stop();
}

void NullSinkServer::stop()
{
    // Does nothing when no server runs, so a second call, or the destructor after stop(), is
    // harmless.
    if (m_pid == 0)
        return;
    ::kill(m_pid, SIGKILL);
    if (m_frozen)
        ::kill(m_pid, SIGCONT);
    // Blocks until the child is reaped, leaving no zombie behind.
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    // Clearing both makes running() false and thaw() a no-op afterwards.
    m_frozen = false;
}

void NullSinkServer::freeze()
{
    // m_frozen is set only when the signal was sent, so thaw() never signals a server that was not
    // stopped.
    if (m_pid != 0 && ::kill(m_pid, SIGSTOP) == 0)
        m_frozen = true;
}

void NullSinkServer::thaw()
{
    if (m_pid != 0 && m_frozen && ::kill(m_pid, SIGCONT) == 0)
        m_frozen = false;
}

QString NullSinkServer::serverLog() const
{
    // The file the child's stdout and stderr were sent to; an empty string when it cannot be read.
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

namespace {

// Runs the loop until done() or the connection fails.
template <typename Done> bool runUntil(pa_mainloop *loop, pa_context *context, Done done)
{
    // pa_mainloop_iterate blocks for one event at a time; a context that leaves the good states,
    // or a failing iteration, ends the wait with false, so a dead server cannot hang the test.
    while (!done()) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
            pa_mainloop_iterate(loop, 1, nullptr) < 0)
            return false;
    }
    return true;
}

} // namespace

// Two queries in turn: the server info gives the default sink's name, then the sink info by that
// name gives its description.
QString defaultOutputDescription()
{
    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Contalesto tests");
    struct Answer
    {
        bool server = false;
        bool sink = false;
        QByteArray sinkName;
        QString description;
    } answer;
    // A null server name makes the library use PULSE_SERVER; NOAUTOSPAWN keeps it from starting a
    // server of its own.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
        runUntil(loop, context,
                 [&] { return pa_context_get_state(context) == PA_CONTEXT_READY; })) {
        // The operation is released at once; its callback still runs while the loop iterates, and
        // answer lives on the stack until the return.
        pa_operation_unref(pa_context_get_server_info(
            context,
            [](pa_context *, const pa_server_info *info, void *data) {
                auto *a = static_cast<Answer *>(data);
                if (info != nullptr && info->default_sink_name != nullptr)
                    a->sinkName = info->default_sink_name;
                // Set even when the info is null, so the wait below ends either way.
                a->server = true;
            },
            &answer));
        // With no default sink the second query is skipped and the description stays empty.
        if (runUntil(loop, context, [&] { return answer.server; }) && !answer.sinkName.isEmpty()) {
            pa_operation_unref(pa_context_get_sink_info_by_name(
                context, answer.sinkName.constData(),
                [](pa_context *, const pa_sink_info *info, int eol, void *data) {
                    auto *a = static_cast<Answer *>(data);
                    if (info != nullptr)
                        a->description = QString::fromUtf8(info->description);
                    // The callback runs once per sink found and once more with a nonzero eol; only
                    // that last call ends the wait.
                    if (eol != 0)
                        a->sink = true;
                },
                &answer));
            // The result is ignored: a failed wait just leaves the description empty.
            runUntil(loop, context, [&] { return answer.sink; });
        }
    }
    // Reached on every path, a failed connection included, so nothing leaks.
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return answer.description;
}

int playingStreams()
{
    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Contalesto tests");
    struct Answer
    {
        bool done = false;
        int streams = 0;
    } answer;
    // Tells zero playing streams apart from a server that could not be asked.
    bool answered = false;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
        runUntil(loop, context,
                 [&] { return pa_context_get_state(context) == PA_CONTEXT_READY; })) {
        pa_operation_unref(pa_context_get_sink_input_info_list(
            context,
            [](pa_context *, const pa_sink_input_info *info, int eol, void *data) {
                auto *a = static_cast<Answer *>(data);
                if (info != nullptr)
                    ++a->streams;
                // Any nonzero eol ends the listing, and the count so far is returned.
                if (eol != 0)
                    a->done = true;
            },
            &answer));
        answered = runUntil(loop, context, [&] { return answer.done; });
    }
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return answered ? answer.streams : -1;
}

SinkListener::SinkListener()
{
    // 16-bit mono: two bytes per sample, which is why every size below is halved.
    const pa_sample_spec spec{PA_SAMPLE_S16LE, sampleRate, 1};
    pa_buffer_attr buffer{};
    // (uint32_t)-1 leaves the maximum buffer length to the server.
    buffer.maxlength = std::uint32_t(-1);
    // 20 ms per fragment: at 22050 Hz that is 441 samples, 882 bytes, the size each read waits to
    // fill.
    buffer.fragsize = std::uint32_t(pa_usec_to_bytes(20'000, &spec));
    m_simple = pa_simple_new(nullptr, "Contalesto tests", PA_STREAM_RECORD,
                             NullSinkServer::heardName.toUtf8().constData(), "heard", &spec,
                             nullptr, &buffer, nullptr);
    // Without the monitor stream no thread starts and found() answers false.
    if (m_simple == nullptr)
        return;
    // The thread copies the stream and the chunk size, so it reads no member but m_stop, m_mutex
    // and m_heard.
    m_thread = std::thread([this, simple = m_simple, bytes = buffer.fragsize] {
        QByteArray chunk(qsizetype(bytes), Qt::Uninitialized);
        while (!m_stop.load() &&
               pa_simple_read(simple, chunk.data(), size_t(chunk.size()), nullptr) >= 0) {
            // The lock covers only the append, so readers see whole chunks and never a half-copied
            // one.
            const std::lock_guard lock(m_mutex);
            m_heard.append(chunk);
        }
    });
}

SinkListener::~SinkListener()
{
    // The flag is checked between reads, so join() waits for the read in progress to return.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    // Freed only after the join, since the thread reads from it until then.
    if (m_simple != nullptr)
        pa_simple_free(m_simple);
}

qsizetype SinkListener::samples() const
{
    const std::lock_guard lock(m_mutex);
    return m_heard.size() / 2;
}

double SinkListener::rms(qsizetype from, qsizetype to) const
{
    const std::lock_guard lock(m_mutex);
    const auto *samples = reinterpret_cast<const qint16 *>(m_heard.constData());
    // A negative `to` means the end, and a larger one is clamped: with 1000 samples heard,
    // rms(200, 5000) averages samples 200 to 999.
    const qsizetype end = to < 0 ? m_heard.size() / 2 : std::min(to, m_heard.size() / 2);
    double sum = 0;
    for (qsizetype i = from; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    // An empty range gives 0 instead of dividing by zero; dividing by 32768 makes full scale 1.
    return end <= from ? 0 : std::sqrt(sum / double(end - from)) / 32768.0;
}

double SinkListener::peak(qsizetype from) const
{
    const std::lock_guard lock(m_mutex);
    const auto *samples = reinterpret_cast<const qint16 *>(m_heard.constData());
    int loudest = 0;
    // A `from` past the end gives 0; a sample of -32768 gives exactly 1.0.
    for (qsizetype i = from; i < m_heard.size() / 2; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    return loudest / 32768.0;
}

std::vector<qint16> SinkListener::heard(qsizetype from) const
{
    const std::lock_guard lock(m_mutex);
    const auto *samples = reinterpret_cast<const qint16 *>(m_heard.constData());
    const qsizetype count = m_heard.size() / 2;
    // A copy, so the caller keeps it free of the lock and of later appends.
    return from >= count ? std::vector<qint16>()
                         : std::vector<qint16>(samples + from, samples + count);
}

} // namespace testsupport
