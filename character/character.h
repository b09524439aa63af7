// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <QtGlobal>

class QWidget;

namespace character {

// Stands for an action the character carries out later. Callers may drop it at
// once: nothing ever waits for a request.
struct Request
{
    quint64 id = 0;
};

// A loaded character. Every request returns at once; the character carries the
// requests out later, one after another, in the order they were issued.
class Character : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Character() override = default;

    virtual Request Show() = 0;
    virtual Request MoveTo(int x, int y) = 0;           // screen pixels
    virtual Request Play(const QString &animation) = 0; // any letter case
    virtual Request Speak(const QString &text) = 0;     // an empty text completes at once
    // Says text as Speak does, his balloon showing a sign that he is speaking
    // instead of the words: a dictation to be heard, not read.
    virtual Request SpeakUnseen(const QString &text) = 0;

    // Drops request if it is still waiting; cuts it short at once (voice,
    // balloon, animation) if it is under way; does nothing once it has ended.
    virtual void Stop(Request request) = 0;
    // Whether request is still waiting or under way.
    virtual bool isPending(Request request) const = 0;

    // What the child reads or uses: he and his balloon stay off these widgets
    // of the window, wherever they move or grow to, as long as each lives.
    virtual void setKeepClear(const QList<QWidget *> &areas) = 0;
    // Of those, what he and his balloon must never lie on: where no place is clear of all of
    // them even at half his size (a small screen), he stands over the others, not over these.
    virtual void setNeverCover(const QList<QWidget *> &areas) = 0;

    // The placement value the game sets: the character's height in pixels.
    virtual int Height() const = 0;
    virtual void setHeight(int pixels) = 0;
    // The window drawn at this fraction of its design (a small screen; 1 as designed): he is
    // drawn, and the point he is sent to taken from the window's corner, at that fraction too.
    // Height() stays what the game set.
    virtual void setSurfaceScale(qreal scale) = 0;

signals:
    // A press and release on him without dragging him away, or on his balloon.
    void clicked();
    // Whether the child hears him: false as soon as a text of his is not heard (no voice could
    // be made, a text could not be said, no sound came out), true again once a text's sound
    // has played. Sent on changes only; why says, for a log, what is missing. A character
    // meant to be silent sends nothing.
    void audioChanged(bool audible, const QString &why);
};

} // namespace character
