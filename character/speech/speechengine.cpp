// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/speechengine.h"

#include "character/speech/synthesiser.h"

#include <mutex>

namespace character {

std::shared_ptr<SpeechEngine> SpeechEngine::shared(const QString &dataPath)
{
    // The weak_ptr keeps no engine alive: once every voice has let go, the next call builds a new
    // engine, with that call's data path.
    static std::mutex mutex;
    static std::weak_ptr<SpeechEngine> running;
    const std::lock_guard lock(mutex);
    std::shared_ptr<SpeechEngine> engine = running.lock();
    if (!engine) {
        engine = std::make_shared<SpeechEngine>(dataPath);
        running = engine;
    }
    return engine;
}

SpeechEngine::SpeechEngine(const QString &dataPath) : m_synthesiser(new Synthesiser(dataPath))
{
    m_thread.setObjectName(QStringLiteral("speech"));
    // Moved before the thread starts, so its queued calls run on the speech thread.
    m_synthesiser->moveToThread(&m_thread);
    // Deleted on its own thread, where espeak is shut down.
    QObject::connect(&m_thread, &QThread::finished, m_synthesiser, &QObject::deleteLater);
    m_thread.start();
}

SpeechEngine::~SpeechEngine()
{
    // close() makes espeak abandon the text in hand within one buffer (a few milliseconds), so
    // the join below is short even when a voice goes mid-synthesis.
    m_synthesiser->close();
    m_thread.quit();
    m_thread.wait();
}

quint64 SpeechEngine::request(const QString &text,
                              const std::shared_ptr<const std::atomic_bool> &cancelled,
                              Synthesiser::FirstPart firstPart)
{
    // Ids start at 1, so 0 is never an id and can stand for none.
    const quint64 id = ++m_lastId;
    Synthesiser *synthesiser = m_synthesiser;
    QMetaObject::invokeMethod(
        synthesiser,
        [synthesiser, id, text, cancelled, firstPart = std::move(firstPart)] {
            synthesiser->synthesise(id, text, cancelled, firstPart);
        },
        Qt::QueuedConnection);
    return id;
}

void SpeechEngine::prepare()
{
    Synthesiser *synthesiser = m_synthesiser;
    QMetaObject::invokeMethod(
        synthesiser, [synthesiser] { synthesiser->initialise(); }, Qt::QueuedConnection);
}

bool SpeechEngine::usable()
{
    // state() reads an atomic, so a known answer needs no trip to the speech thread.
    switch (m_synthesiser->state()) {
    case Synthesiser::State::Ready:
        return true;
    case Synthesiser::State::Failed:
        return false;
    case Synthesiser::State::Untried:
        break;
    }
    bool ready = false;
    Synthesiser *synthesiser = m_synthesiser;
    // Blocks the calling thread until initialise() returns on the speech thread; called on the
    // speech thread itself, it would wait on itself forever.
    QMetaObject::invokeMethod(
        synthesiser, [synthesiser] { return synthesiser->initialise(); },
        Qt::BlockingQueuedConnection, &ready);
    return ready;
}

} // namespace character
