// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/speech/synthesiser.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

namespace character {

// The process's one synthesis thread and the Synthesiser on it, shared by every voice. It starts
// with the first voice that asks for it and stops, joining its thread, when the last one lets it
// go. Use it from one thread (the UI thread).
class SpeechEngine
{
public:
    // The running engine, or a new one that finds espeak's data in dataPath (empty: where espeak
    // was installed). A running engine keeps the data path it started with.
    static std::shared_ptr<SpeechEngine> shared(const QString &dataPath = {});

    explicit SpeechEngine(const QString &dataPath);
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine &) = delete;
    SpeechEngine &operator=(const SpeechEngine &) = delete;

    // Lives on the synthesis thread: connect to its signal, never call it directly.
    Synthesiser *synthesiser() const { return m_synthesiser; }

    // Queues text; the result comes back as Synthesiser::synthesised with the returned id,
    // unless cancelled is set before then. firstPart, if given, gets the first part of the
    // sound on the synthesis thread (Synthesiser::synthesise()).
    quint64 request(const QString &text, const std::shared_ptr<const std::atomic_bool> &cancelled,
                    Synthesiser::FirstPart firstPart = {});

    // Starts loading espeak on the synthesis thread and returns at once, so that the first
    // usable() finds it loaded.
    void prepare();

    // Whether espeak and its Italian voice work. The first answer waits for the synthesis thread
    // to load espeak (tens of milliseconds, once); later answers are immediate.
    bool usable();

private:
    QThread m_thread;
    Synthesiser *m_synthesiser;
    quint64 m_lastId = 0;
};

} // namespace character
