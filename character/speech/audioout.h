// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAudio>
#include <QBuffer>
#include <QElapsedTimer>
#include <QObject>

class QAudioSink;

namespace character {

// Plays one sound at a time on the default audio output and tells how much of it has been
// heard. Without a device, or after losing it, a clock stands in for the device so the
// sound's timing is kept in silence.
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

    // pcm: mono, signed 16-bit.
    void play(const QByteArray &pcm, int sampleRate);
    void stop();

    // Samples of the sound heard so far.
    qint64 position();
    // Whether the whole sound has been heard.
    bool done();
    // Whether sound is coming out (or, when nothing plays, would come out).
    bool audible() const;

private:
    void onStateChanged(QAudio::State state);
    void switchToClock();

    Device m_device;
    QAudioSink *m_sink = nullptr;
    QBuffer m_buffer;
    int m_sampleRate = 0;
    qint64 m_total = 0;
    qint64 m_heard = 0;     // last position read from the device
    bool m_onClock = false; // no device: the clock tells the position
    qint64 m_clockBase = 0; // samples heard before the clock took over
    QElapsedTimer m_clock;
    QElapsedTimer m_idle;  // since the device ran out of data
    QElapsedTimer m_moved; // since the device's position last moved
};

} // namespace character
