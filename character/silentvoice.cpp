// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/silentvoice.h"

namespace character {

namespace {

// Close to the spoken pace (the speech engine's words per minute): "novecentonovantanove" takes
// about 1.5 s either way, so the balloon's timing hardly changes when the sound goes.
constexpr int msPerWord = 200;
constexpr int msPerLetter = 65;
constexpr int msAfterPunctuation = 250;

} // namespace

SilentVoice::SilentVoice(QObject *parent, qreal timeScale) : Voice(parent), m_timeScale(timeScale)
{
    m_timer.setSingleShot(true);
    // A coarse timer may end a word's reading time a little early, cutting it short.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SilentVoice::step);
}

void SilentVoice::say(const QString &text)
{
    stop();
    m_text = text;
    m_words = textWords(text);
    m_timer.start(0);
}

void SilentVoice::stop()
{
    m_timer.stop();
    m_text.clear();
    m_words.clear();
    m_next = 0;
}

int SilentVoice::readingMs(const QString &text, const TextWord &word)
{
    int ms = msPerWord + msPerLetter * word.length;
    for (qsizetype i = word.position + word.length; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace())
            continue;
        if (c.isPunct())
            ms += msAfterPunctuation;
        break;
    }
    return ms;
}

void SilentVoice::step()
{
    if (m_next >= m_words.size()) {
        stop();
        emit finished();
        return;
    }
    const TextWord word = m_words.at(m_next++);
    // Armed before the signals: a listener that says something new or stops us from inside
    // them replaces this timer rather than being overtaken by it.
    m_timer.start(int(readingMs(m_text, word) * m_timeScale));
    emit wordStarted(word.position, word.length);
}

} // namespace character
