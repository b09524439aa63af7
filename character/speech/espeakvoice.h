// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/speech/audioout.h"
#include "character/speech/utterance.h"
#include "character/voice.h"

#include <QTimer>

#include <atomic>
#include <memory>

namespace character {

class SpeechEngine;

// The tutor's Italian voice: espeak-ng synthesises on the shared speech thread, the sound plays
// here through the default audio output (its first part while the rest is synthesised), and the
// words and the loudness are reported from the position actually heard, polled only while
// speaking, once the whole text is synthesised. Without a device it keeps the sound's
// timing in silence; a text espeak cannot say fails (Voice::failed).
class EspeakVoice : public Voice
{
    Q_OBJECT

public:
    explicit EspeakVoice(QObject *parent = nullptr);
    // output None keeps it silent whatever devices exist; dataPath is where espeak's data is
    // (empty: where espeak was installed). Both are for tests; the game uses the default ones.
    EspeakVoice(AudioOut::Device output, const QString &dataPath, QObject *parent = nullptr);
    ~EspeakVoice() override;

    void say(const QString &text) override;
    void stop() override;
    bool audible() const override;

    // Whether espeak and its Italian voice work. The first call in a process waits for espeak
    // to load on the speech thread.
    bool usable() const;

    static constexpr int pollMs = 30;

private:
    void onPart(quint64 id, const QByteArray &pcm, int sampleRate);
    void onSynthesised(quint64 id, const Utterance &utterance);
    void tick();
    float levelAt(qint64 sample) const;

    std::shared_ptr<SpeechEngine> m_engine;
    AudioOut *m_audio;
    bool m_heard = true; // the last text's sound came out (or none has been said)
    QTimer m_poll;
    quint64 m_generation = 0; // moves on with every say() and stop()
    quint64 m_pendingId = 0;  // the synthesis this voice waits for, 0 for none
    std::shared_ptr<std::atomic_bool> m_cancel;
    QString m_text;
    Utterance m_utterance;
    qsizetype m_given = 0; // bytes of the pending text's sound already playing
    qsizetype m_nextWord = 0;
};

} // namespace character
