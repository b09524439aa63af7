// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/character.h"
#include "character/characterfile.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>

class QWidget;

namespace character {

class Balloon;

// The tutor as a speech balloon: it carries out its requests one after another
// on the window's event loop. Show, MoveTo and Play take a short beat each;
// Speak shows the text for as long as a child needs to read it.
class BalloonCharacter : public QObject, public Character
{
    Q_OBJECT

public:
    struct Timing
    {
        std::chrono::milliseconds beat{300};       // Show, MoveTo, Play
        std::chrono::milliseconds readBase{1200};   // every spoken text
        std::chrono::milliseconds readPerChar{55};  // plus this per character
        std::chrono::milliseconds afterSpeech{400}; // balloon gone, before the next request
    };

    BalloonCharacter(const CharacterFile &file, QWidget *window, Timing timing, QObject *parent);
    ~BalloonCharacter() override;

    Request Show() override;
    Request MoveTo(int x, int y) override;
    Request Play(const QString &animation) override;
    Request Speak(const QString &text) override;
    int Height() const override { return m_height; }
    void setHeight(int pixels) override;

    QString name() const { return m_name; }
    // Where the character stands, in window coordinates.
    QPoint place() const { return m_place; }
    bool isIdle() const { return !m_running && m_queue.empty(); }
    Balloon *balloon() const { return m_balloon; }

signals:
    void started(quint64 id, const QString &what);
    void finished(quint64 id);

private:
    enum class Kind { Show, MoveTo, Play, Speak };
    struct Pending
    {
        quint64 id;
        Kind kind;
        QPoint point;
        QString text;
    };

    Request enqueue(Kind kind, QPoint point, QString text);
    void runNext();
    void finishCurrent();
    std::chrono::milliseconds readingTime(const QString &text) const;

    QString m_name;
    QPointer<QWidget> m_window;
    Timing m_timing;
    Balloon *m_balloon = nullptr;
    std::deque<Pending> m_queue;
    QTimer m_timer;
    quint64 m_nextId = 1;
    quint64 m_currentId = 0;
    bool m_running = false;
    bool m_speaking = false;
    int m_height;
    QPoint m_place;
};

} // namespace character
