// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/synthesiser.h"

#include "character/textwords.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace character {

namespace {

struct RawWord
{
    int codePoint; // 1-based, as espeak counts the characters of its input
    int milliseconds;
};

// What espeak's callback gathers for the text being synthesised.
struct Collector
{
    QByteArray pcm;
    std::vector<RawWord> words;
    const std::atomic_bool *cancelled = nullptr;
    const std::atomic_bool *closing = nullptr;
    bool aborted = false;
    // Where the first part goes, once pcm holds firstPartBytes.
    Synthesiser *synthesiser = nullptr;
    const Synthesiser::FirstPart *firstPart = nullptr;
    quint64 id = 0;
    int sampleRate = 0;
    qsizetype firstPartBytes = 0;
    bool partGiven = false;
};

// espeak's callback has no context argument of its own; the worker is the only caller.
thread_local Collector *t_collector = nullptr;

// espeak is one engine per process, and espeak-ng 1.51 hangs in espeak_ng_Terminate() once it
// has been initialised a second time: it is loaded once, kept until the process exits and
// shared by every Synthesiser. The mutex makes an engine that is shutting down and its
// successor take turns.
std::mutex espeakMutex;
std::atomic<Synthesiser::State> espeakState{Synthesiser::State::Untried};

void terminateEspeak()
{
    const std::lock_guard lock(espeakMutex);
    espeak_ng_Terminate();
}

int collect(short *wav, int numsamples, espeak_EVENT *events)
{
    Collector *c = t_collector;
    if (c == nullptr)
        return 1;
    if (c->cancelled->load() || c->closing->load()) {
        c->aborted = true;
        return 1; // espeak stops synthesising
    }
    if (wav != nullptr && numsamples > 0) {
        c->pcm.append(reinterpret_cast<const char *>(wav), qsizetype(numsamples) * 2);
        // The rest follows within milliseconds (espeak is hundreds of times faster than
        // speech), well before the device has played the first part, so it all comes at the
        // end: one hand-over more, not one for each of espeak's buffers.
        if (!c->partGiven && c->pcm.size() >= c->firstPartBytes) {
            c->partGiven = true;
            if (*c->firstPart)
                (*c->firstPart)(c->pcm, c->sampleRate);
            emit c->synthesiser->partSynthesised(c->id, c->pcm, c->sampleRate);
        }
    }
    for (const espeak_EVENT *e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED;
         ++e) {
        if (e->type == espeakEVENT_WORD)
            c->words.push_back({e->text_position, e->audio_position});
    }
    return 0;
}

// Written once, before espeakState turns Failed; read only after.
QString espeakFault;

// QString index of each code point of text, and one past the end.
std::vector<int> codePointIndices(const QString &text)
{
    std::vector<int> indices;
    indices.reserve(size_t(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate() || i == 0 || !text.at(i - 1).isHighSurrogate())
            indices.push_back(i);
    }
    indices.push_back(int(text.size()));
    return indices;
}

// Root mean square of the loudest 40 ms of the sound, in full-scale units.
float peakRms(const QByteArray &pcm, int sampleRate)
{
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    const qsizetype window = std::max(1, sampleRate / 25);
    double peak = 0;
    for (qsizetype start = 0; start < count; start += window / 2) {
        const qsizetype end = std::min(count, start + window);
        double sum = 0;
        for (qsizetype i = start; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        peak = std::max(peak, sum / double(end - start));
    }
    return float(std::sqrt(peak) / 32768.0);
}

// espeak reports where each word starts in code points of its input (spoken, read out for
// text), now and then more than once for one written word (a number read as several words,
// "l'uno"); the balloon marks the written words, so each report is matched to the written
// word it falls in.
QList<Utterance::Word> matchWords(const QString &text, const SpokenText &spoken,
                                  const std::vector<RawWord> &raw, int sampleRate, qint64 samples)
{
    const QList<TextWord> written = textWords(text);
    const std::vector<int> indices = codePointIndices(spoken.text);
    QList<Utterance::Word> words;
    qsizetype next = 0; // first written word not yet matched
    qint64 lastSample = 0;
    for (const RawWord &r : raw) {
        const size_t cp = size_t(std::clamp(r.codePoint - 1, 0, int(indices.size()) - 1));
        const int at = spoken.written[indices[cp]];
        if (at < 0)
            continue; // a group of zeros in a number read from its digits
        qsizetype w = 0;
        while (w < written.size() && written[w].position + written[w].length <= at)
            ++w;
        if (w >= written.size())
            break;
        if (w < next)
            continue; // a further report inside a word already matched
        const QStringView between = QStringView(text).mid(at, written[w].position - at);
        if (std::any_of(between.begin(), between.end(), [](QChar c) { return c.isSpace(); }))
            continue; // something unwritten that espeak reads out, such as an emoji's name
        const qint64 sample =
            std::clamp(qint64(r.milliseconds) * sampleRate / 1000, lastSample, samples);
        words.append({written[w].position, written[w].length, sample});
        lastSample = sample;
        next = w + 1;
    }
    return words;
}

} // namespace

Synthesiser::Synthesiser(const QString &dataPath, QObject *parent)
    : QObject(parent), m_dataPath(dataPath.toLocal8Bit())
{}

Synthesiser::~Synthesiser() = default;

Synthesiser::State Synthesiser::state()
{
    return espeakState.load();
}

QString Synthesiser::fault()
{
    return espeakState.load() == State::Failed ? espeakFault : QString();
}

bool Synthesiser::initialise()
{
    if (espeakState.load() != State::Untried)
        return espeakState.load() == State::Ready;
    const std::lock_guard lock(espeakMutex);
    if (espeakState.load() != State::Untried)
        return espeakState.load() == State::Ready; // a previous engine got there first

    espeak_ng_InitializePath(m_dataPath.isEmpty() ? nullptr : m_dataPath.constData());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status == ENS_OK) {
        std::atexit(terminateEspeak);
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 100, nullptr);
    }
    QString why;
    if (status != ENS_OK) {
        char message[512] = {};
        espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
        why = QStringLiteral("espeak-ng: %1").arg(QString::fromLocal8Bit(message));
    } else if (espeak_SetVoiceByName("it") != EE_OK) {
        why = QStringLiteral("espeak-ng has no voice \"it\"");
    }
    espeak_ng_ClearErrorContext(&context);
    if (!why.isEmpty()) {
        espeakFault = why;
        espeakState.store(State::Failed);
        return false;
    }
    espeak_SetSynthCallback(collect);
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeakState.store(State::Ready);
    return true;
}

void Synthesiser::synthesise(quint64 id, const QString &text,
                             const std::shared_ptr<const std::atomic_bool> &cancelled,
                             const FirstPart &firstPart)
{
    if (cancelled->load() || m_closing.load())
        return;
    Utterance utterance;
    if (!initialise()) {
        utterance.fault = fault();
        emit synthesised(id, utterance);
        return;
    }

    const std::lock_guard lock(espeakMutex);
    Collector collector;
    collector.cancelled = cancelled.get();
    collector.closing = &m_closing;
    collector.synthesiser = this;
    collector.firstPart = &firstPart;
    collector.id = id;
    collector.sampleRate = espeak_ng_GetSampleRate();
    collector.firstPartBytes = qsizetype(collector.sampleRate) * firstPartMs / 1000 * 2;
    t_collector = &collector;
    const SpokenText spoken = spokenText(text);
    const QByteArray utf8 = spoken.text.toUtf8();
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    t_collector = nullptr;
    if (collector.aborted || cancelled->load() || m_closing.load())
        return;
    if (result != EE_OK) {
        utterance.fault = QStringLiteral("espeak-ng could not say \"%1\"").arg(text);
        emit synthesised(id, utterance);
        return;
    }

    utterance.spoken = true;
    utterance.sampleRate = espeak_ng_GetSampleRate();
    utterance.pcm = std::move(collector.pcm);
    utterance.words =
        matchWords(text, spoken, collector.words, utterance.sampleRate, utterance.samples());
    utterance.peakRms = peakRms(utterance.pcm, utterance.sampleRate);
    emit synthesised(id, utterance);
}

} // namespace character
