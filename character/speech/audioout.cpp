// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/audioout.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <mutex>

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
// How often the device's thread reports the position heard: well within the voice's polling.
constexpr int reportMs = 10;

} // namespace

struct AudioOut::Report
{
    std::mutex mutex;
    quint64 sound = 0;    // the sound the figures below are about
    qint64 heardUs = 0;   // played so far
    bool drained = false; // the device has taken all of it and run out of data
    bool failed = false;  // the device could not be opened, or went away
};

namespace {

// The device's end of an AudioOut, on the device's thread: opens a stream for each sound, feeds
// it, reports, and closes it.
class Player : public QObject
{
public:
    // The buffer and the timer are children, so that they move to the device's thread with it.
    explicit Player(std::shared_ptr<AudioOut::Report> report)
        : m_report(std::move(report)), m_buffer(this), m_reportTimer(this)
    {
        m_reportTimer.setInterval(reportMs);
        QObject::connect(&m_reportTimer, &QTimer::timeout, this, [this] { reportHeard(); });
    }
    ~Player() override { close(); }

    void open(quint64 sound, const QAudioDevice &output, const QByteArray &pcm, int sampleRate)
    {
        close();
        m_sound = sound;
        {
            // Already stopped while it waited here (behind a slow sound server): not opened.
            const std::lock_guard lock(m_report->mutex);
            if (m_report->sound != sound)
                return;
        }
        m_buffer.setData(pcm);
        m_buffer.open(QIODevice::ReadOnly);
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = new QAudioSink(output, format, this);
        if (m_sink->isNull()) { // a device that was listed but has gone (its sound server died)
            fail();
            return;
        }
        QObject::connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && m_buffer.atEnd())
                update([](AudioOut::Report &r) { r.drained = true; });
            else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
                fail(); // the device went away: the voice finishes in silence
        });
        m_sink->start(&m_buffer);
        // A failed start may already have reported itself through stateChanged.
        if (m_sink == nullptr)
            return;
        if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
            fail();
            return;
        }
        m_reportTimer.start();
    }

    void close()
    {
        m_reportTimer.stop();
        if (m_sink != nullptr) {
            m_sink->disconnect(this);
            m_sink->stop();
            delete m_sink;
            m_sink = nullptr;
        }
        m_buffer.close();
        m_buffer.setData(QByteArray());
    }

private:
    // Applies f to the report, if it is still about this player's sound.
    template <typename F> void update(F f)
    {
        const std::lock_guard lock(m_report->mutex);
        if (m_report->sound == m_sound)
            f(*m_report);
    }

    void reportHeard()
    {
        if (m_sink == nullptr)
            return;
        const qint64 heard = m_sink->processedUSecs();
        update([heard](AudioOut::Report &r) { r.heardUs = heard; });
    }

    void fail()
    {
        m_reportTimer.stop();
        if (m_sink != nullptr) {
            m_sink->disconnect(this);
            m_sink->deleteLater(); // we may be inside one of its signals
            m_sink = nullptr;
        }
        update([](AudioOut::Report &r) { r.failed = true; });
    }

    std::shared_ptr<AudioOut::Report> m_report;
    QAudioSink *m_sink = nullptr;
    QBuffer m_buffer;
    QTimer m_reportTimer;
    quint64 m_sound = 0;
};

} // namespace

AudioOut::AudioOut(Device device, QObject *parent)
    : QObject(parent), m_device(device), m_report(std::make_shared<Report>())
{}

AudioOut::~AudioOut()
{
    stop();
    if (m_thread != nullptr) {
        // The player closes its stream and goes on its own thread.
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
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

    const QAudioDevice output =
        m_device == Device::Default ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (output.isNull()) {
        switchToClock();
        return;
    }
    if (m_thread == nullptr) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("audio"));
        m_player = new Player(m_report);
        m_player->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_player, &QObject::deleteLater);
        m_thread->start();
    }
    quint64 sound = 0;
    {
        const std::lock_guard lock(m_report->mutex);
        sound = ++m_report->sound;
        m_report->heardUs = 0;
        m_report->drained = false;
        m_report->failed = false;
    }
    auto *player = static_cast<Player *>(m_player);
    QMetaObject::invokeMethod(
        player,
        [player, sound, output, pcm, sampleRate] { player->open(sound, output, pcm, sampleRate); },
        Qt::QueuedConnection);
    m_deviceOpen = true;
}

void AudioOut::stop()
{
    closeDevice();
    m_total = 0;
    m_onClock = false;
    m_clock.invalidate();
}

void AudioOut::closeDevice()
{
    if (!m_deviceOpen)
        return;
    m_deviceOpen = false;
    {
        // Whatever the player still reports of this sound is for no one.
        const std::lock_guard lock(m_report->mutex);
        ++m_report->sound;
    }
    auto *player = static_cast<Player *>(m_player);
    QMetaObject::invokeMethod(
        player, [player] { player->close(); }, Qt::QueuedConnection);
}

qint64 AudioOut::position()
{
    if (m_onClock) {
        const qint64 elapsed = m_clock.isValid() ? m_clock.elapsed() : 0;
        return std::min(m_total, m_clockBase + elapsed * m_sampleRate / 1000);
    }
    if (!m_deviceOpen)
        return 0;
    qint64 heardUs = 0;
    bool drained = false;
    bool failed = false;
    {
        const std::lock_guard lock(m_report->mutex);
        heardUs = m_report->heardUs;
        drained = m_report->drained;
        failed = m_report->failed;
    }
    if (failed) {
        switchToClock(); // the device went away: finish in silence from where it was
        return m_clockBase;
    }
    if (drained && !m_idle.isValid())
        m_idle.start();
    const qint64 heard = std::clamp(heardUs * m_sampleRate / 1000000, m_heard, m_total);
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
    if (m_deviceOpen)
        return true;
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void AudioOut::switchToClock()
{
    if (m_deviceOpen) {
        m_clockBase = m_heard;
        closeDevice();
    }
    m_onClock = true;
    m_clock.start();
}

} // namespace character
