// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/nullsinkserver.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace testsupport {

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
        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket),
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

NullSinkServer::~NullSinkServer()
{
    stop();
}

void NullSinkServer::stop()
{
    if (m_pid == 0)
        return;
    ::kill(m_pid, SIGKILL);
    if (m_frozen)
        ::kill(m_pid, SIGCONT);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
    m_frozen = false;
}

void NullSinkServer::freeze()
{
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
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

} // namespace testsupport
