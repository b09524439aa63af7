// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/readingpace.h"

#include <QRegularExpression>

namespace character {

namespace {
// Turns text into a silent schedule: say() splits it into whitespace-separated words, each
// starting 180 ms plus 55 ms per letter after the one before. A timer then polls the elapsed
// clock. tick() emits wordStarted() for every word whose start has passed, plus a cycling mouth
// level, and once the end time passes it stops, emits level 0 and finished().
constexpr qreal perWordMs = 180;
constexpr qreal perLetterMs = 55;
constexpr qreal levels[] = {0.15f, 0.7f, 0.45f, 0.9f, 0.3f, 0.6f};
} // namespace

ReadingPace::ReadingPace(QObject *parent, qreal timeScale) : Voice(parent), m_timeScale(timeScale)
{
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, &ReadingPace::tick);
}

void ReadingPace::say(const QString &text)
{
    stop();
    static const QRegularExpression word(QStringLiteral("\\S+"));
    qreal at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        m_words.append({int(m.capturedStart()), int(m.capturedLength()), at});
        // For example, a four-letter word makes the next one start 180 + 4 × 55 = 400 ms later.
        at += perWordMs + perLetterMs * m.capturedLength();
    }
    m_endMs = at;
    m_clock.start();
    // An empty text gets a 0 ms timer, so the first tick finishes at once; max(1, …) keeps a tiny
    // timeScale from doing the same.
    m_timer.start(m_words.isEmpty() ? 0 : std::max(1, int(80 * m_timeScale)));
}

void ReadingPace::stop()
{
    m_timer.stop();
    m_words.clear();
    m_next = 0;
    m_ticks = 0;
}

void ReadingPace::tick()
{
    // Schedule time is real time divided by timeScale: at 0.1, 40 real ms count as 400.
    const qreal now = m_clock.elapsed() / m_timeScale;
    while (m_next < m_words.size() && m_words[m_next].startMs <= now) {
        const Word &w = m_words[m_next++];
        emit wordStarted(w.position, w.length);
    }
    if (now >= m_endMs) {
        stop();
        emit level(0);
        emit finished();
        return;
    }
    emit level(float(levels[m_ticks++ % std::size(levels)]));
}

} // namespace character
