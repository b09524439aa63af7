// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/textwords.h"
#include "character/voice.h"

#include <QTimer>

namespace character {

// A voice without sound: marks the words at a child's reading pace, so the balloon still
// reads along when there is no speech engine. It never emits level(): the mouth stays shut.
class SilentVoice : public Voice
{
    Q_OBJECT

public:
    // timeScale below 1 reads faster (tests).
    explicit SilentVoice(QObject *parent = nullptr, qreal timeScale = 1);

    void say(const QString &text) override;
    void stop() override;
    bool audible() const override { return false; }

    // How long a word of text stays marked: a base per word, more for longer words, and a
    // breath after a punctuation mark.
    static int readingMs(const QString &text, const TextWord &word);

private:
    void step();

    QString m_text;
    QList<TextWord> m_words;
    qsizetype m_next = 0;
    QTimer m_timer;
    qreal m_timeScale;
};

} // namespace character
