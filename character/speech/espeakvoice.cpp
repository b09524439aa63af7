// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/espeakvoice.h"

#include "character/speech/speechengine.h"
#include "character/speech/synthesiser.h"

#include <algorithm>
#include <cmath>

namespace character {

// The first part of a text's sound is all the device has until the rest comes: it must be
// enough for the device to start playing.
static_assert(Synthesiser::firstPartMs >= AudioOut::aheadMs);

EspeakVoice::EspeakVoice(QObject *parent)
    : EspeakVoice(AudioOut::Device::Default, QString(), parent)
{}

EspeakVoice::EspeakVoice(AudioOut::Device output, const QString &dataPath, QObject *parent)
    : Voice(parent), m_engine(SpeechEngine::shared(dataPath)), m_audio(new AudioOut(output, this))
{
    connect(m_engine->synthesiser(), &Synthesiser::partSynthesised, this, &EspeakVoice::onPart);
    connect(m_engine->synthesiser(), &Synthesiser::synthesised, this, &EspeakVoice::onSynthesised);
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &EspeakVoice::tick);
}

EspeakVoice::~EspeakVoice()
{
    stop();
}

void EspeakVoice::say(const QString &text)
{
    stop();
    m_heard = true;
    const quint64 generation = m_generation;
    if (text.trimmed().isEmpty()) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                emit finished();
        });
        return;
    }
    if (m_engine->synthesiser()->state() == Synthesiser::State::Failed) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                emit failed(Synthesiser::fault());
        });
        return;
    }
    m_text = text;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    // The first part goes straight from the synthesis thread to the device's: this thread may
    // be busy painting the words meanwhile.
    m_pendingId = m_engine->request(text, m_cancel, m_audio->firstPartInlet());
}

void EspeakVoice::stop()
{
    ++m_generation;
    if (m_cancel)
        m_cancel->store(true); // the speech thread drops it, even mid-synthesis
    m_cancel.reset();
    m_pendingId = 0;
    m_poll.stop();
    m_audio->stop();
    m_text.clear();
    m_utterance = Utterance();
    m_given = 0;
    m_nextWord = 0;
}

bool EspeakVoice::audible() const
{
    return m_heard && m_engine->synthesiser()->state() != Synthesiser::State::Failed &&
           m_audio->audible();
}

bool EspeakVoice::usable() const
{
    return m_engine->usable();
}

// Only the sound: words and loudness are told from the whole utterance, which follows within
// milliseconds, so that they are the same however the sound came.
void EspeakVoice::onPart(quint64 id, const QByteArray &pcm, int sampleRate)
{
    if (id == 0 || id != m_pendingId || pcm.isEmpty())
        return; // another voice's, or one we stopped
    if (m_given == 0)
        m_audio->start(pcm, sampleRate);
    else
        m_audio->append(pcm);
    m_given += pcm.size();
}

void EspeakVoice::onSynthesised(quint64 id, const Utterance &utterance)
{
    if (id == 0 || id != m_pendingId)
        return; // another voice's, or one we stopped
    m_pendingId = 0;
    m_cancel.reset();
    if (!utterance.spoken) {
        m_audio->stop(); // any part of it that began
        m_given = 0;
        m_text.clear();
        emit failed(utterance.fault);
        return;
    }
    m_utterance = utterance;
    m_nextWord = 0;
    if (m_given == 0) {
        m_audio->play(m_utterance.pcm, m_utterance.sampleRate);
    } else {
        m_audio->append(m_utterance.pcm.mid(m_given));
        m_audio->complete();
        m_given = 0;
    }
    m_poll.start();
    tick();
}

void EspeakVoice::tick()
{
    const quint64 generation = m_generation;
    const qint64 heard = m_audio->position();
    const bool done = m_audio->done();
    // Every listener's slot may say or stop; after each signal, anything for a text that is
    // no longer ours is dropped.
    while (m_nextWord < m_utterance.words.size() &&
           (done || m_utterance.words.at(m_nextWord).sample <= heard)) {
        const Utterance::Word word = m_utterance.words.at(m_nextWord++);
        emit wordStarted(word.position, word.length);
        if (generation != m_generation)
            return;
    }
    if (!done) {
        emit level(levelAt(heard));
        return;
    }
    m_poll.stop();
    m_heard = m_audio->audible(); // before the device closes: whether this sound came out
    m_audio->stop();
    m_utterance = Utterance();
    m_text.clear();
    emit level(0);
    if (generation == m_generation)
        emit finished();
}

float EspeakVoice::levelAt(qint64 sample) const
{
    if (m_utterance.peakRms <= 0)
        return 0;
    const auto *samples = reinterpret_cast<const qint16 *>(m_utterance.pcm.constData());
    const qint64 half = m_utterance.sampleRate / 50; // 20 ms either side
    const qint64 from = std::max<qint64>(0, sample - half);
    const qint64 to = std::min(m_utterance.samples(), sample + half);
    if (to <= from)
        return 0;
    double sum = 0;
    for (qint64 i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / double(to - from)) / 32768.0;
    return float(std::clamp(rms / m_utterance.peakRms, 0.0, 1.0));
}

} // namespace character
