// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/speech/utterance.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace character {

// Turns text into Italian speech with libespeak-ng. espeak keeps global state and is not
// reentrant, so a process has one of these, living on its own thread (see SpeechEngine), and
// every espeak call happens there. Requests arrive as queued calls; results leave as a signal.
// espeak is loaded by the first Synthesiser of the process, with its data path, and stays
// loaded, working or failed, until the process exits.
class Synthesiser : public QObject
{
    Q_OBJECT

public:
    enum class State { Untried, Ready, Failed };
    // Takes the first part of a text's sound on the synthesis thread, as soon as it is made.
    using FirstPart = std::function<void(const QByteArray &pcm, int sampleRate)>;

    // An empty dataPath lets espeak find its data where it was installed.
    explicit Synthesiser(const QString &dataPath, QObject *parent = nullptr);
    ~Synthesiser() override;

    // Worker thread only. Loads espeak and the Italian voice on the process's first call; a
    // failure is remembered, with its reason (fault()).
    bool initialise();
    // Worker thread only. Emits synthesised() unless cancelled is set first (or close() was
    // called): a cancelled request leaves no trace. firstPart, if given, takes the sound of
    // partSynthesised() just before it is emitted, on this thread.
    void synthesise(quint64 id, const QString &text,
                    const std::shared_ptr<const std::atomic_bool> &cancelled,
                    const FirstPart &firstPart = {});

    // Any thread.
    static State state();
    // Any thread, once state() is Failed: why espeak cannot speak.
    static QString fault();
    // Any thread: abandons the text being synthesised and everything queued.
    void close() { m_closing.store(true); }

    // A pace for six- to ten-year-olds: about 2.4 words a second on our sentences, a quarter
    // slower than espeak's default of 175, while vowels stay crisp (below about 125 espeak
    // drags them out and the numbers sound slurred).
    static constexpr int wordsPerMinute = 135;
    // The sound a long text has once it is handed over ahead of the rest, so that it can be
    // heard while the rest is synthesised.
    static constexpr int firstPartMs = 200;

signals:
    // Ahead of synthesised(), for a text longer than firstPartMs: its sound up to there, as
    // soon as espeak has made it. Parts of one text follow each other (today there is one);
    // synthesised() still carries the whole sound, theirs included. A cancelled request may
    // have given parts, but gives no more.
    void partSynthesised(quint64 id, const QByteArray &pcm, int sampleRate);
    void synthesised(quint64 id, const character::Utterance &utterance);

private:
    QByteArray m_dataPath;
    std::atomic_bool m_closing{false};
};

} // namespace character
