// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/ballooncharacter.h"

#include "character/balloon.h"

#include <QWidget>

namespace character {

BalloonCharacter::BalloonCharacter(const CharacterFile &file, QWidget *window, Timing timing,
                                   QObject *parent)
    : QObject(parent), m_name(file.name), m_window(window), m_timing(timing),
      m_height(file.height)
{
    // Without a window no balloon is made, but Speak still takes its full reading time.
    if (window)
        m_balloon = new Balloon(file.balloonBackground, file.balloonText,
                                file.balloonFontPointSize, file.balloonMaxWidth, window);
    // One single-shot timer drives the whole queue. Each timeout ends the current request and
    // starts the next.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BalloonCharacter::finishCurrent);
}

BalloonCharacter::~BalloonCharacter()
{
    // The balloon belongs to the window; it must not outlive its speaker.
    delete m_balloon;
}

Request BalloonCharacter::Show()
{
    return enqueue(Kind::Show, {}, {});
}

Request BalloonCharacter::MoveTo(int x, int y)
{
    return enqueue(Kind::MoveTo, QPoint(x, y), {});
}

Request BalloonCharacter::Play(const QString &animation)
{
    return enqueue(Kind::Play, {}, animation);
}

Request BalloonCharacter::Speak(const QString &text)
{
    return enqueue(Kind::Speak, {}, text);
}

void BalloonCharacter::setHeight(int pixels)
{
    m_height = pixels;
}

Request BalloonCharacter::enqueue(Kind kind, QPoint point, QString text)
{
    // Ids start at 1 and rise by one with each request, so 0 never names one.
    const quint64 id = m_nextId++;
    m_queue.push_back({id, kind, point, std::move(text)});
    // Started from the event loop, never inside the caller: every call returns at once.
    if (!m_running && !m_timer.isActive())
        m_timer.start(0);
    return Request{id};
}

void BalloonCharacter::runNext()
{
    // With nothing queued, the timer stays stopped until enqueue() starts it again.
    if (m_queue.empty())
        return;
    Pending p = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = true;
    m_currentId = p.id;

    std::chrono::milliseconds duration = m_timing.beat;
    QString what;
    switch (p.kind) {
    case Kind::Show:
        what = QStringLiteral("Show");
        break;
    case Kind::MoveTo:
        what = QStringLiteral("MoveTo %1 %2").arg(p.point.x()).arg(p.point.y());
        // MoveTo takes screen pixels. They are turned into window coordinates while the window
        // lives and kept as they are once it is gone.
        m_place = m_window ? m_window->mapFromGlobal(p.point) : p.point;
        break;
    case Kind::Play:
        what = QStringLiteral("Play %1").arg(p.text);
        break;
    case Kind::Speak:
        what = QStringLiteral("Speak %1").arg(p.text);
        // An empty text takes no time. The timer fires at once, and m_speaking stays false, so no
        // pause follows.
        if (p.text.isEmpty()) {
            duration = std::chrono::milliseconds(0);
        } else {
            // With the default timing, a 20-character text stays 1200 + 20 × 55 = 2300 ms.
            duration = readingTime(p.text);
            m_speaking = true;
            if (m_balloon)
                m_balloon->say(p.text, m_place + QPoint(m_height / 2, m_height / 5));
        }
        break;
    }
    emit started(p.id, what);
    m_timer.start(duration);
}

void BalloonCharacter::finishCurrent()
{
    if (m_running) {
        // A spoken request ends in two timeouts. The first hides the balloon and waits
        // afterSpeech; the second emits finished. With the defaults, the 20-character text takes
        // 2700 ms before the next request starts.
        if (m_speaking) {
            // The balloon goes, and the next request waits a moment after it.
            m_speaking = false;
            if (m_balloon)
                m_balloon->hide();
            m_timer.start(m_timing.afterSpeech);
            return;
        }
        m_running = false;
        emit finished(m_currentId);
    }
    // Also reached from enqueue()'s zero-delay start, when nothing is running and m_running is
    // false.
    runNext();
}

std::chrono::milliseconds BalloonCharacter::readingTime(const QString &text) const
{
    return m_timing.readBase + m_timing.readPerChar * text.size();
}

} // namespace character
