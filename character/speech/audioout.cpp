// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/audioout.h"

#include <QThread>

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace character {

namespace {

// Once the device has played the last of the sound, its position stops moving or, at the
// latest, the sound is over a little later: a stuck position must not hang the voice.
constexpr qint64 settledMs = 100;
constexpr qint64 drainGraceMs = 1000;
// Longer than any pause of a working device (PulseAudio's null sink can take most of a second
// to get going).
constexpr qint64 stuckMs = 2000;
// Whatever the device tells, or fails to tell, a sound is over this long after it would have
// ended: a device that starts late, stalls or keeps the end to itself holds up no voice for
// good.
constexpr qint64 overdueMs = stuckMs + drainGraceMs;
// How often the device's thread reports the position heard: well within the voice's polling.
constexpr pa_usec_t reportUs = 10'000;
// How often it asks the server where the sound is; between answers the position is worked out
// from the last one.
constexpr pa_usec_t askUs = 100'000;
// With no answer for this long the server is taken to have stopped: the position stops with
// it, instead of being worked out on, so that the voice sees a device that does not move.
constexpr pa_usec_t staleUs = 500'000;
// With no server, how long before a new sound looks for one again: a server may come, but each
// look costs a connection (and, on a desktop, a question to the display).
constexpr pa_usec_t retryUs = 10'000'000;
// How long an inlet waits for the device to begin its part: the rest of the sound, made
// meanwhile, would take the processor from the device's thread and the sound server while it
// has a whole first part's time to finish.
constexpr auto inletWait = std::chrono::milliseconds(20);
// How much sound the server holds ahead of the speaker: enough to ride out a busy machine,
// little enough that the sound starts at once.
constexpr pa_usec_t aheadUs = pa_usec_t(AudioOut::aheadMs) * 1000;

// How long the samples take to hear.
qint64 lengthMs(qint64 samples, int sampleRate)
{
    return samples * 1000 / std::max(sampleRate, 1);
}

// Whole samples only.
QByteArray samplesOf(const QByteArray &pcm)
{
    return pcm.size() % 2 == 0 ? pcm : pcm.first(pcm.size() - 1);
}

const char *const applicationName = "Contalesto";
const char *const iconName = "org.example.Contalesto";
const char *const streamName = "Voce del mago";

} // namespace

struct AudioOut::Report
{
    Report() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Report()
    {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // From any thread: tells the device's thread that there are new requests.
    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }

    const int wakeFd; // an eventfd, watched by the device's thread
    std::mutex mutex;
    std::condition_variable begun; // the device has begun `sound`, failed, or `sound` changed
    // Asked by the caller's thread.
    quint64 sound = 0;     // the sound wanted on the device; any other is stopped
    bool playing = false;  // whether `sound` is one to play (false: stopped)
    QByteArray pcm;        // its samples, until the device's thread takes them
    int sampleRate = 0;    // and their rate
    bool complete = false; // pcm ends with the last of the sound
    // The size of the first part given through an inlet (firstPartInlet()), -1 for none.
    qsizetype inletBytes = -1;
    bool connect = false; // look for the sound server again
    bool quit = false;
    // Told by the device's thread, about `sound`.
    qint64 heardUs = 0;   // played so far
    quint64 moves = 0;    // how often the device was seen taking the sound in (or playing it)
    bool drained = false; // the device has played all of it
    bool failed = false;  // the device could not be opened, or went away
    bool written = false; // the device has been given the first of it
    // Whether the server has an output to play to; unknown until it has answered.
    enum class Output { Unknown, Present, Absent } output = Output::Unknown;
};

// The device's end of an AudioOut: a PulseAudio main loop of its own, run on the device's
// thread. It keeps one connection to the sound server, opens a stream for each sound, feeds it
// as the server asks, reports how much has been heard, and closes it. No call to libpulse waits
// for the server: its answers come back through the loop, so a server that hangs holds up
// nothing but its own sound. The caller's thread only leaves requests in the report and wakes
// the loop.
class AudioOut::Player
{
public:
    explicit Player(std::shared_ptr<Report> report) : m_report(std::move(report))
    {
        m_loop = pa_mainloop_new();
        if (m_loop != nullptr && m_report->wakeFd >= 0) {
            m_api = pa_mainloop_get_api(m_loop);
            m_wakeEvent = m_api->io_new(m_api, m_report->wakeFd, PA_IO_EVENT_INPUT, onWake, this);
        }
    }
    ~Player()
    {
        if (m_loop != nullptr)
            pa_mainloop_free(m_loop); // with its events
    }
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    bool valid() const { return m_wakeEvent != nullptr; }

    // On the device's thread, until the report asks it to quit.
    void run()
    {
        while (!m_quit) {
            settle();
            if (m_quit || pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
                break;
        }
        closeStream();
        dropServer();
    }

private:
    // Applies f to the report, if it is still about this end's sound.
    template <typename F> void update(F f)
    {
        const std::lock_guard lock(m_report->mutex);
        if (m_sound != 0 && m_report->sound == m_sound)
            f(*m_report);
    }

    void setOutput(Report::Output output)
    {
        const std::lock_guard lock(m_report->mutex);
        m_report->output = output;
    }

    void takeRequests()
    {
        quint64 wanted = 0;
        bool playing = false;
        QByteArray pcm;
        int sampleRate = 0;
        bool complete = false;
        {
            const std::lock_guard lock(m_report->mutex);
            m_quit = m_report->quit;
            m_connectWanted = m_connectWanted || m_report->connect;
            m_report->connect = false;
            wanted = m_report->sound;
            playing = m_report->playing;
            pcm.swap(m_report->pcm);
            sampleRate = m_report->sampleRate;
            complete = m_report->complete;
        }
        if (m_sound != 0 && m_sound != wanted)
            closeStream(); // stopped, or another sound wanted
        if (playing && wanted != m_taken) {
            closeStream();
            m_taken = wanted;
            m_sound = wanted;
            m_pcm = pcm;
            m_sampleRate = sampleRate;
            m_complete = complete;
        } else if (m_sound != 0) {
            // More of the sound being played. Parts of one that failed are for no one.
            m_pcm.append(pcm);
            m_complete = complete;
            // The server's outstanding request, which the last part could not fill.
            if (m_stream != nullptr && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
                const size_t writable = pa_stream_writable_size(m_stream);
                feed(writable == size_t(-1) ? 0 : writable);
            }
        }
    }

    // Moves on from whatever the server has answered: drops a lost connection, connects,
    // opens the stream of the sound waiting for one, drops a stream that failed.
    void settle()
    {
        if (m_context != nullptr) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                lose();
            } else if (state == PA_CONTEXT_READY && !m_asked) {
                m_asked = true;
                pa_context_set_subscribe_callback(m_context, onServerEvent, this);
                if (pa_operation *o = pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SERVER,
                                                           nullptr, nullptr))
                    pa_operation_unref(o);
                askOutput();
            }
        }
        if (m_context == nullptr && m_connectWanted && m_lost != 0 &&
            pa_rtclock_now() - m_lost < retryUs)
            m_connectWanted = false; // looked a moment ago
        if (m_context == nullptr && (m_connectWanted || m_sound != 0))
            connectServer();
        if (m_sound != 0 && m_stream == nullptr && m_context != nullptr &&
            pa_context_get_state(m_context) == PA_CONTEXT_READY)
            openStream();
        if (m_stream != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
            fail(); // refused (no sink), or gone with its sink
    }

    void connectServer()
    {
        m_connectWanted = false;
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, applicationName);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, iconName);
        m_context = pa_context_new_with_proplist(m_api, applicationName, properties);
        pa_proplist_free(properties);
        // A game starts no sound server of its own: a desktop has one running, or none.
        if (m_context == nullptr ||
            pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            lose();
    }

    // The server is gone, or was never there: the sound fails, the next one plays on the clock.
    void lose()
    {
        fail();
        dropServer();
        setOutput(Report::Output::Absent);
        m_lost = pa_rtclock_now();
    }

    void dropServer()
    {
        if (m_context == nullptr)
            return;
        // Disconnecting cancels whatever is still asked of the server, callbacks and all.
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
        m_asked = false;
    }

    void askOutput()
    {
        if (pa_operation *o = pa_context_get_server_info(m_context, onServerInfo, this))
            pa_operation_unref(o);
    }

    void openStream()
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(m_sampleRate), 1};
        if (!pa_sample_spec_valid(&spec)) {
            fail();
            return;
        }
        m_stream = pa_stream_new(m_context, streamName, &spec, nullptr);
        if (m_stream == nullptr) {
            fail();
            return;
        }
        pa_stream_set_write_callback(m_stream, onWritable, this);
        pa_stream_set_latency_update_callback(m_stream, onTiming, this);
        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);
        buffer.tlength = std::uint32_t(pa_usec_to_bytes(aheadUs, &spec));
        buffer.prebuf = std::uint32_t(-1);
        buffer.minreq = std::uint32_t(-1);
        buffer.fragsize = std::uint32_t(-1);
        // No interpolation by libpulse: it runs on while the sink has not started (PulseAudio's
        // null sink can take two seconds to) or the server has stopped answering.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY);
        // The default sink, as the desktop's sound settings choose it.
        if (pa_stream_connect_playback(m_stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            fail();
            return;
        }
        m_timed = 0;
        m_asking = false;
        m_readIndex = 0;
        m_sinkUs = 0;
        timeval next{};
        m_reportTimer = m_api->time_new(m_api, pa_timeval_add(pa_gettimeofday(&next), reportUs),
                                        onReportTime, this);
    }

    // Tells the position heard: where the server last said the sound was, plus the time since
    // while it plays, never past what it has been given.
    void report()
    {
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
            return;
        const pa_usec_t now = pa_rtclock_now();
        if (!m_asking && (m_timed == 0 || now - m_timed > askUs)) {
            if (pa_operation *o = pa_stream_update_timing_info(m_stream, onAnswered, this)) {
                m_asking = true;
                pa_operation_unref(o);
            }
        }
        const pa_timing_info *timing = pa_stream_get_timing_info(m_stream);
        pa_usec_t heard = 0;
        if (timing == nullptr || m_timed == 0 || now - m_timed >= staleUs ||
            pa_stream_get_time(m_stream, &heard) < 0)
            return; // no word from the server: its sound stands still
        if (timing->playing != 0)
            heard += std::min(pa_timeval_age(&timing->timestamp), staleUs);
        heard = std::min(
            heard, pa_bytes_to_usec(std::uint64_t(m_written), pa_stream_get_sample_spec(m_stream)));
        // A sink that has not started yet still moves: it works its way through what it holds.
        const bool moved = timing->read_index != m_readIndex || timing->sink_usec != m_sinkUs;
        m_readIndex = timing->read_index;
        m_sinkUs = timing->sink_usec;
        update([heard, moved](Report &r) {
            r.heardUs = qint64(heard);
            r.moves += moved ? 1 : 0;
        });
    }

    // Hands the server as much of the sound as it asks for; once all of it is there, asks to
    // hear when it has been played.
    void feed(size_t bytes)
    {
        const size_t left = size_t(m_pcm.size() - m_written);
        const size_t n = std::min(bytes, left);
        if (n > 0) {
            if (pa_stream_write(m_stream, m_pcm.constData() + m_written, n, nullptr, 0,
                                PA_SEEK_RELATIVE) < 0) {
                fail();
                return;
            }
            if (m_written == 0) {
                update([](Report &r) { r.written = true; });
                m_report->begun.notify_all();
            }
            m_written += qsizetype(n);
            // All there is so far, with more to come: the server plays it rather than wait to
            // hold more than it has (as it does at the start, and again once it ran dry).
            if (!m_complete && m_written == m_pcm.size()) {
                if (pa_operation *o = pa_stream_trigger(m_stream, nullptr, nullptr))
                    pa_operation_unref(o);
            }
        }
        if (m_complete && m_written == m_pcm.size() && !m_draining) {
            m_draining = true; // this also starts a sound shorter than what the server holds
            if (pa_operation *o = pa_stream_drain(m_stream, onDrained, this))
                pa_operation_unref(o);
        }
    }

    void fail()
    {
        update([](Report &r) { r.failed = true; });
        m_report->begun.notify_all();
        closeStream();
    }

    void closeStream()
    {
        if (m_reportTimer != nullptr) {
            m_api->time_free(m_reportTimer);
            m_reportTimer = nullptr;
        }
        if (m_stream != nullptr) {
            discard(m_stream);
            m_stream = nullptr;
        }
        m_sound = 0;
        m_pcm = QByteArray();
        m_complete = false;
        m_written = 0;
        m_draining = false;
    }

    // Silences a stream at once and lets it go. One the server has not made yet is taken down
    // as soon as it has (the connection holds it until then).
    static void discard(pa_stream *stream)
    {
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_latency_update_callback(stream, nullptr, nullptr);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_disconnect(stream);
            break;
        case PA_STREAM_CREATING:
            pa_stream_set_state_callback(
                stream,
                [](pa_stream *s, void *) {
                    if (pa_stream_get_state(s) == PA_STREAM_READY)
                        pa_stream_disconnect(s);
                },
                nullptr);
            break;
        default:
            break;
        }
        pa_stream_unref(stream);
    }

    static void onWake(pa_mainloop_api *, pa_io_event *, int fd, pa_io_event_flags_t, void *self)
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
        static_cast<Player *>(self)->takeRequests();
    }

    static void onServerEvent(pa_context *, pa_subscription_event_type_t, std::uint32_t, void *self)
    {
        static_cast<Player *>(self)->askOutput(); // the default sink may have changed
    }

    static void onServerInfo(pa_context *, const pa_server_info *info, void *self)
    {
        const bool present = info != nullptr && info->default_sink_name != nullptr &&
                             info->default_sink_name[0] != '\0';
        static_cast<Player *>(self)->setOutput(present ? Report::Output::Present
                                                       : Report::Output::Absent);
    }

    static void onWritable(pa_stream *stream, size_t bytes, void *self)
    {
        auto *player = static_cast<Player *>(self);
        if (stream == player->m_stream)
            player->feed(bytes);
    }

    static void onDrained(pa_stream *stream, int success, void *self)
    {
        auto *player = static_cast<Player *>(self);
        if (stream != player->m_stream)
            return;
        if (success != 0)
            player->update([](Report &r) { r.drained = true; });
        else
            player->fail(); // the server will not tell when it ends: finish on the clock
    }

    static void onTiming(pa_stream *stream, void *self)
    {
        auto *player = static_cast<Player *>(self);
        if (stream == player->m_stream)
            player->m_timed = pa_rtclock_now();
    }

    static void onAnswered(pa_stream *stream, int, void *self)
    {
        auto *player = static_cast<Player *>(self);
        if (stream == player->m_stream)
            player->m_asking = false;
    }

    static void onReportTime(pa_mainloop_api *api, pa_time_event *event, const timeval *,
                             void *self)
    {
        static_cast<Player *>(self)->report();
        timeval next{};
        api->time_restart(event, pa_timeval_add(pa_gettimeofday(&next), reportUs));
    }

    std::shared_ptr<Report> m_report;
    pa_mainloop *m_loop = nullptr;
    pa_mainloop_api *m_api = nullptr;
    pa_io_event *m_wakeEvent = nullptr; // the report's eventfd: requests have been left
    bool m_quit = false;
    bool m_connectWanted = true; // at once: the first sound need not wait for the server
    pa_context *m_context = nullptr;
    bool m_asked = false; // the server has been asked about its output
    pa_usec_t m_lost = 0; // when the server was last found gone, or missing
    pa_stream *m_stream = nullptr;
    pa_time_event *m_reportTimer = nullptr; // while m_stream is there
    quint64 m_sound = 0; // the sound being played or waiting for the server; 0: none
    quint64 m_taken = 0; // the last sound taken on, played, failed or stopped since
    QByteArray m_pcm;
    bool m_complete = false; // m_pcm holds the last of the sound
    int m_sampleRate = 0;
    qsizetype m_written = 0;
    bool m_draining = false;
    pa_usec_t m_timed = 0;        // when the server last told where the sound is; 0: not yet
    bool m_asking = false;        // whether it has been asked since
    std::int64_t m_readIndex = 0; // what it told
    pa_usec_t m_sinkUs = 0;
};

AudioOut::AudioOut(Device device, QObject *parent)
    : QObject(parent), m_device(device), m_report(std::make_shared<Report>())
{
    if (m_device != Device::Default)
        return;
    m_player = std::make_unique<Player>(m_report);
    if (!m_player->valid()) {
        m_player.reset();
        return;
    }
    Player *player = m_player.get();
    m_thread = QThread::create([player] { player->run(); });
    m_thread->setObjectName(QStringLiteral("audio"));
    m_thread->start();
}

AudioOut::~AudioOut()
{
    stop();
    if (m_thread != nullptr) {
        // The player closes its stream and its connection, neither of which waits.
        {
            const std::lock_guard lock(m_report->mutex);
            m_report->quit = true;
        }
        wakePlayer();
        m_thread->wait();
        delete m_thread;
    }
}

void AudioOut::play(const QByteArray &pcm, int sampleRate)
{
    begin(pcm, sampleRate, true);
}

void AudioOut::start(const QByteArray &firstPart, int sampleRate)
{
    begin(firstPart, sampleRate, false);
}

void AudioOut::begin(const QByteArray &pcm, int sampleRate, bool complete)
{
    const quint64 inlet = std::exchange(m_inlet, 0); // a sound the device may have begun
    stop();
    m_sampleRate = sampleRate;
    m_total = pcm.size() / qsizetype(sizeof(qint16));
    m_complete = complete;
    m_heard = 0;
    m_moves = 0;
    m_clockBase = 0;
    m_onClock = false;
    m_idle.invalidate();
    m_moved.invalidate();
    m_started.start();
    m_dueMs = lengthMs(m_total, m_sampleRate);
    if (m_total == 0 && m_complete)
        return; // done as it starts

    if (m_player == nullptr) {
        switchToClock();
        return;
    }
    {
        const std::lock_guard lock(m_report->mutex);
        if (inlet != 0 && m_report->sound == inlet && m_report->playing &&
            m_report->inletBytes == samplesOf(pcm).size()) {
            // The device has this part already, from the inlet.
            m_report->complete = complete;
            m_deviceOpen = true;
        } else if (m_report->output == Report::Output::Absent) {
            m_report->connect = true; // for the next sound: a server may have come since
        } else {
            ++m_report->sound;
            m_report->playing = true;
            m_report->pcm = samplesOf(pcm);
            m_report->sampleRate = sampleRate;
            m_report->complete = complete;
            m_report->inletBytes = -1;
            m_report->written = false;
            m_report->heardUs = 0;
            m_report->moves = 0;
            m_report->drained = false;
            m_report->failed = false;
            m_deviceOpen = true;
        }
    }
    wakePlayer();
    if (!m_deviceOpen)
        switchToClock();
}

void AudioOut::append(const QByteArray &part)
{
    if (m_complete)
        return; // nothing is being given: never started, stopped, or complete
    const qint64 samples = part.size() / qsizetype(sizeof(qint16));
    if (samples == 0)
        return;
    if (m_onClock) {
        // The clock goes on from what has been heard: a part that came after the clock ran
        // out of sound is heard from when it came, not from when it would have been.
        m_clockBase = position();
        m_clock.start();
    }
    m_total += samples;
    // A part that comes after the sound before it would have ended is heard from when it came.
    m_dueMs = std::max(m_dueMs, m_started.elapsed()) + lengthMs(samples, m_sampleRate);
    if (m_deviceOpen) {
        {
            const std::lock_guard lock(m_report->mutex);
            m_report->pcm.append(samplesOf(part));
        }
        wakePlayer();
    }
}

void AudioOut::complete()
{
    if (m_complete)
        return;
    m_complete = true;
    if (m_deviceOpen) {
        {
            const std::lock_guard lock(m_report->mutex);
            m_report->complete = true;
        }
        wakePlayer();
    }
}

void AudioOut::stop()
{
    closeDevice();
    m_total = 0;
    m_complete = true;
    m_onClock = false;
    m_clock.invalidate();
}

std::function<void(const QByteArray &, int)> AudioOut::firstPartInlet()
{
    stop();
    if (m_player == nullptr)
        return {};
    quint64 sound = 0;
    {
        const std::lock_guard lock(m_report->mutex);
        sound = ++m_report->sound;
        m_report->playing = false;
        m_report->pcm = QByteArray();
        m_report->inletBytes = -1;
        m_report->heardUs = 0;
        m_report->moves = 0;
        m_report->drained = false;
        m_report->failed = false;
        m_report->written = false;
    }
    m_inlet = sound;
    return [report = m_report, sound](const QByteArray &pcm, int sampleRate) {
        {
            const std::lock_guard lock(report->mutex);
            // Stopped or replaced since, or nowhere to play it: start() decides.
            if (report->sound != sound || report->playing || report->quit ||
                report->output == Report::Output::Absent)
                return;
            report->playing = true;
            report->pcm = samplesOf(pcm);
            report->sampleRate = sampleRate;
            report->complete = false;
            report->inletBytes = report->pcm.size();
        }
        report->wake();
        std::unique_lock lock(report->mutex);
        report->begun.wait_for(lock, inletWait, [&report, sound] {
            return report->sound != sound || report->written || report->failed;
        });
    };
}

void AudioOut::closeDevice()
{
    if (!m_deviceOpen && m_inlet == 0)
        return;
    m_deviceOpen = false;
    m_inlet = 0;
    {
        // Whatever the player still reports of this sound is for no one.
        const std::lock_guard lock(m_report->mutex);
        ++m_report->sound;
        m_report->playing = false;
        m_report->pcm = QByteArray();
    }
    m_report->begun.notify_all(); // an inlet waits no more
    wakePlayer();
}

void AudioOut::wakePlayer()
{
    m_report->wake();
}

qint64 AudioOut::position()
{
    if (m_onClock) {
        const qint64 elapsedNs = m_clock.isValid() ? m_clock.nsecsElapsed() : 0;
        return std::min(m_total, m_clockBase + elapsedNs * m_sampleRate / 1'000'000'000);
    }
    if (!m_deviceOpen)
        return 0;
    qint64 heardUs = 0;
    quint64 moves = 0;
    bool drained = false;
    bool failed = false;
    {
        const std::lock_guard lock(m_report->mutex);
        heardUs = m_report->heardUs;
        moves = m_report->moves;
        drained = m_report->drained;
        failed = m_report->failed;
    }
    if (failed) {
        switchToClock(); // the device went away: finish in silence from where it was
        return m_clockBase;
    }
    if (drained && !m_idle.isValid())
        m_idle.start();
    // Rounded: the player's microseconds, truncated, would leave the last sample never heard.
    const qint64 heard =
        std::clamp((heardUs * m_sampleRate + 500'000) / 1'000'000, m_heard, m_total);
    if (heard != m_heard || moves != m_moves || !m_moved.isValid())
        m_moved.start();
    m_heard = heard;
    m_moves = moves;
    // A device that has played all it was given is waiting for the next part, not stuck.
    if (!m_complete && m_total - m_heard <= m_sampleRate / 1000)
        m_moved.start();
    if (!m_idle.isValid() && m_moved.elapsed() > stuckMs) {
        switchToClock(); // a device that stops playing without a word is as good as lost
        return m_clockBase;
    }
    return m_heard;
}

bool AudioOut::done()
{
    if (!m_complete)
        return false;
    if (m_total == 0)
        return true;
    if (position() >= m_total)
        return true;
    if (m_started.elapsed() > m_dueMs + overdueMs)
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
    if (m_player == nullptr)
        return false;
    const std::lock_guard lock(m_report->mutex);
    return m_report->output != Report::Output::Absent;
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
