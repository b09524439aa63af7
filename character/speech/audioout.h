// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>

class QThread;

namespace character {

// Plays one sound at a time on the default audio output and tells how much of it has been
// heard. A sound may be given whole, or in parts while it plays: it waits for a part that comes
// late, and is done only once its last part has been heard. Without a device, or after losing it, a
// clock stands in for the device so the sound's timing is kept in silence. The device is opened,
// fed and closed on a thread of its own: opening and closing wait for the sound server, and the
// caller's thread (the UI's) must not. Use it from one thread.
class AudioOut : public QObject
{
    Q_OBJECT

public:
    enum class Device {
        Default,
        None, // never opens a device: silence with the sound's timing
    };

    explicit AudioOut(Device device, QObject *parent = nullptr);
    ~AudioOut() override;

    // How much sound the device holds ahead of the speaker; a device that has less waits for
    // more before it starts playing.
    static constexpr int aheadMs = 200;

    // pcm: mono, signed 16-bit. The whole sound.
    void play(const QByteArray &pcm, int sampleRate);
    // The first part of a sound whose rest is still to come: append() it, then complete() it.
    void start(const QByteArray &firstPart, int sampleRate);
    // For a sound whose first part is made on another thread: a function by which that thread
    // gives the part to the device at once, without waiting for this one, which then calls
    // start() with the same part. The function returns once the device has begun the part (a
    // few milliseconds at most), so that the thread's further work does not hold it up. It does
    // nothing once this AudioOut has stopped or started another sound; empty when there is no
    // device. Stops the sound being played.
    std::function<void(const QByteArray &pcm, int sampleRate)> firstPartInlet();
    // The next part of the sound start() began; nothing once it is complete or stopped.
    void append(const QByteArray &part);
    // The sound has all its parts: once they are heard, it is done.
    void complete();
    void stop();

    // Samples of the sound heard so far.
    qint64 position();
    // Whether the whole sound has been heard (never before its last part is there).
    bool done();
    // Whether sound is coming out (or, when nothing plays, would come out).
    bool audible() const;

    struct Report; // what the device's thread tells of the sound it plays

private:
    class Player; // the device's end, on the device's thread

    void begin(const QByteArray &pcm, int sampleRate, bool complete);
    void closeDevice();
    void switchToClock();
    void wakePlayer();

    Device m_device;
    QThread *m_thread = nullptr; // the device's, named "audio"
    std::unique_ptr<Player> m_player;
    std::shared_ptr<Report> m_report;
    bool m_deviceOpen = false; // the sound is going to the device (or being opened on it)
    quint64 m_inlet = 0;       // the sound firstPartInlet() may have begun on the device
    int m_sampleRate = 0;
    qint64 m_total = 0;     // samples given so far
    bool m_complete = true; // no more parts are coming (also when nothing plays)
    qint64 m_heard = 0;     // last position read from the device
    quint64 m_moves = 0;    // and how often it had been seen moving
    bool m_onClock = false; // no device: the clock tells the position
    qint64 m_clockBase = 0; // samples heard before the clock took over (or last caught up)
    QElapsedTimer m_clock;
    QElapsedTimer m_started; // since the sound was asked for
    qint64 m_dueMs = 0;      // when, on m_started, the sound would end if heard without a break
    QElapsedTimer m_idle;    // since the device ran out of data
    QElapsedTimer m_moved;   // since the device was last seen moving
};

} // namespace character
