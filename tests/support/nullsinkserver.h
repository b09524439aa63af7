// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

struct pa_simple;

namespace testsupport {

// A PulseAudio server with only a null sink, in a private runtime directory, for tests that
// play through the real audio path without a sound card and without touching the user's sound
// server. It points PULSE_SERVER at itself, so it must be up before the first voice looks for
// the server: make it first in main().
class NullSinkServer
{
public:
    static inline const QString sinkName = QStringLiteral("contalesto");
    static inline const QString sinkDescription = QStringLiteral("Contalesto-test-sink");
    // The sink's monitor: what the sink is playing.
    static inline const QString heardName = QStringLiteral("contalesto.monitor");

    NullSinkServer();
    ~NullSinkServer();
    NullSinkServer(const NullSinkServer &) = delete;
    NullSinkServer &operator=(const NullSinkServer &) = delete;

    // Kills the server: the device is gone.
    void stop();
    // Freezes the server (SIGSTOP) and lets it go on (SIGCONT): a sound server that hangs.
    void freeze();
    void thaw();

    bool running() const { return m_pid != 0; }
    QString error() const { return m_error; }
    QString serverLog() const;

private:
    QByteArray m_home;
    QTemporaryDir m_dir;
    pid_t m_pid = 0;
    bool m_frozen = false;
    QString m_error;
};

// The description of the default output of the sound server that PULSE_SERVER names, where a
// voice plays; empty when there is none. Waits for the server.
QString defaultOutputDescription();
// How many streams play into the sinks of that server; -1 when it cannot be asked.
int playingStreams();

// What reaches the null sink from when it is made, heard through the sink's monitor at
// 22050 Hz, mono.
class SinkListener
{
public:
    SinkListener();
    ~SinkListener();
    SinkListener(const SinkListener &) = delete;
    SinkListener &operator=(const SinkListener &) = delete;

    static constexpr int sampleRate = 22050;

    bool found() const { return m_simple != nullptr; }
    // Samples heard so far: the sink's own clock.
    qsizetype samples() const;
    // Root mean square of the samples heard from `from` on (up to `to`, when given), full
    // scale 1.
    double rms(qsizetype from = 0, qsizetype to = -1) const;
    // The loudest sample heard from `from` on, full scale 1.
    double peak(qsizetype from) const;
    // The samples heard from `from` on.
    std::vector<qint16> heard(qsizetype from = 0) const;

private:
    pa_simple *m_simple = nullptr;
    std::atomic_bool m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_heard;
    std::thread m_thread;
};

} // namespace testsupport
