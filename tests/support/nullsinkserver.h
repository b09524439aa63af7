// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace testsupport {

// A PulseAudio server with only a null sink, in a private runtime directory, for tests that
// play through Qt's real audio path without a sound card and without touching the user's sound
// server. It must be up before Qt Multimedia first looks for devices, hence before the
// application object; it points PULSE_SERVER at itself.
class NullSinkServer
{
public:
    static inline const QString sinkName = QStringLiteral("contalesto");
    static inline const QString sinkDescription = QStringLiteral("Contalesto-test-sink");
    // The sink's monitor, remapped into a source that Qt lists.
    static inline const QString heardName = QStringLiteral("contalesto_heard");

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

} // namespace testsupport
