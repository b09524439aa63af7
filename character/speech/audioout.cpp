// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/audioout.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace character {

namespace {

// Once the device has taken the last of the sound, it has played it all when its position
// stops moving (PulseAudio's settles a few tens of milliseconds short of the end) or, at the
// latest, after its latency: a stuck position must not hang the voice.
constexpr qint64 settledMs = 100;
constexpr qint64 drainGraceMs = 1000;
// Longer than any pause of a working device (PulseAudio's null sink can take most of a second
// to get going).
constexpr qint64 stuckMs = 2000;

} // namespace

AudioOut::AudioOut(Device device, QObject *parent) : QObject(parent), m_device(device) {}

AudioOut::~AudioOut()
{
    stop();
}

void AudioOut::play(const QByteArray &pcm, int sampleRate)
{
    stop();
    m_sampleRate = sampleRate;
    m_total = pcm.size() / qsizetype(sizeof(qint16));
    m_heard = 0;
    m_clockBase = 0;
    m_onClock = false;
    m_idle.invalidate();
    m_moved.invalidate();
    m_buffer.setData(pcm);
    m_buffer.open(QIODevice::ReadOnly);

    const QAudioDevice output =
        m_device == Device::Default ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (output.isNull()) {
        switchToClock();
        return;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = new QAudioSink(output, format, this);
    if (m_sink->isNull()) { // a device that was listed but has gone (its sound server died)
        delete m_sink;
        m_sink = nullptr;
        switchToClock();
        return;
    }
    connect(m_sink, &QAudioSink::stateChanged, this, &AudioOut::onStateChanged);
    m_sink->start(&m_buffer);
    // A failed start may already have reported itself through onStateChanged().
    if (m_sink != nullptr &&
        (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState))
        switchToClock();
}

void AudioOut::stop()
{
    if (m_sink != nullptr) {
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_total = 0;
    m_onClock = false;
    m_clock.invalidate();
}

qint64 AudioOut::position()
{
    if (m_onClock) {
        const qint64 elapsed = m_clock.isValid() ? m_clock.elapsed() : 0;
        return std::min(m_total, m_clockBase + elapsed * m_sampleRate / 1000);
    }
    if (m_sink == nullptr)
        return 0;
    const qint64 heard =
        std::clamp(m_sink->processedUSecs() * m_sampleRate / 1000000, m_heard, m_total);
    if (heard != m_heard || !m_moved.isValid())
        m_moved.start();
    m_heard = heard;
    if (!m_idle.isValid() && m_moved.elapsed() > stuckMs) {
        switchToClock(); // a device that stops playing without a word is as good as lost
        return m_clockBase;
    }
    return m_heard;
}

bool AudioOut::done()
{
    if (m_total == 0)
        return true;
    if (position() >= m_total)
        return true;
    return !m_onClock && m_idle.isValid() &&
           (m_moved.elapsed() > settledMs || m_idle.elapsed() > drainGraceMs);
}

bool AudioOut::audible() const
{
    if (m_device == Device::None || m_onClock)
        return false;
    if (m_sink != nullptr)
        return true;
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void AudioOut::onStateChanged(QAudio::State state)
{
    if (m_sink == nullptr)
        return;
    if (state == QAudio::IdleState && m_buffer.atEnd()) {
        if (!m_idle.isValid())
            m_idle.start();
    } else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
        switchToClock(); // the device went away: finish in silence from where it was
    }
}

void AudioOut::switchToClock()
{
    if (m_sink != nullptr) {
        m_clockBase = m_heard;
        m_sink->disconnect(this);
        m_sink->deleteLater(); // we may be inside one of its signals
        m_sink = nullptr;
    }
    m_onClock = true;
    m_clock.start();
}

} // namespace character
