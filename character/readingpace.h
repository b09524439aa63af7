// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/voice.h"

#include <QElapsedTimer>
#include <QList>
#include <QTimer>

namespace character {

// A voice that makes no sound: it goes through the text at a child's reading
// pace, word by word, and moves the mouth as if speaking. It stands in where
// no real voice is given.
class ReadingPace : public Voice
{
    Q_OBJECT

public:
    // timeScale below 1 reads faster (tests).
    explicit ReadingPace(QObject *parent = nullptr, qreal timeScale = 1);

    void say(const QString &text) override;
    void stop() override;
    bool audible() const override { return false; }

private:
    struct Word
    {
        int position;
        int length;
        qreal startMs;
    };
    void tick();

    qreal m_timeScale;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<Word> m_words;
    int m_next = 0;
    qreal m_endMs = 0;
    int m_ticks = 0;
};

} // namespace character
