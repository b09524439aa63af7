// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/character.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <deque>

namespace character {

// A character's requests, carried out one after another from the event loop. One request is
// under way at a time, the rest wait in the queue; runNext() hands the next to the performer,
// complete() ends it and schedules runNext(). What the performer does in each state is its own;
// the states and their order are these:
//
//   state      entered by                          left when                  then
//   Nothing    complete(); construction            runNext() takes a request  its state
//   Idling     fidget timer, nothing queued        animation ends, or a       Nothing
//                                                  request cuts it short
//   Showing    Show while hidden                   Show animation ends        complete
//   Moving     MoveTo while shown, elsewhere       landed (the Flight) and    complete
//              (a drag lands him where dropped)    frames end
//   Playing    Play (not Hide)                     animation ends             Settling
//   Settling   end of Playing                      back at rest               complete
//   Hiding     Play "Hide"                         animation ends: hidden     complete
//   Speaking   Speak or SpeakUnseen with words     voice finished             Lingering
//   Lingering  end of Speaking                     linger timer: no balloon   complete
//   any busy   Stop of the request under way       at once: silent, no        complete
//                                                  balloon, at rest           (not ok)
//
// At once, without a state: Show while shown, MoveTo while hidden or already there, Speak of
// an empty text, Play of an unknown animation (not ok). Stop of a waiting request takes it out
// of the queue (finished, not ok).
class RequestMachine : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Show, MoveTo, Play, Speak };
    enum class State {
        Nothing,
        Idling,
        Showing,
        Moving,
        Playing,
        Settling,
        Hiding,
        Speaking,
        Lingering
    };
    struct Pending
    {
        quint64 id = 0;
        Kind kind = Kind::Show;
        QPoint point;
        QString text;
        bool unseen = false; // the balloon shows a sign, not the text
    };

    // Who carries the requests out.
    class Performer
    {
    public:
        // A request cuts what he did while idle short: called before it starts.
        virtual void interrupt() = 0;
        // Starts request: enters its state, or calls complete() at once.
        virtual void perform(const Pending &request) = 0;
        // Nothing is queued and nothing under way.
        virtual void rest() = 0;

    protected:
        ~Performer() = default;
    };

    explicit RequestMachine(Performer &performer, QObject *parent = nullptr);

    // Queues a request and returns at once: it starts from the event loop, never inside the
    // caller.
    Request enqueue(Kind kind, QPoint point = {}, QString text = {}, bool unseen = false);
    // Takes request out of the queue if it waits there (finished, not ok).
    bool drop(Request request);
    // Whether request is the one under way.
    bool isUnderWay(Request request) const;
    bool isPending(Request request) const;
    // Nothing queued and nothing being carried out (idle fidgets aside).
    bool isIdle() const;
    // What the performer is doing: neither Nothing nor Idling.
    bool isBusy() const { return m_state != State::Nothing && m_state != State::Idling; }

    State state() const { return m_state; }
    void enter(State state) { m_state = state; }
    // The requests waiting, the next first.
    const std::deque<Pending> &waiting() const { return m_queue; }

    // Ends the request under way and schedules the next.
    void complete(bool ok = true);
    // Starts the next request, if nothing is under way; resting when none waits.
    void runNext();

signals:
    // what: "Show", "MoveTo x y", "Play name", "Speak text".
    void started(quint64 id, const QString &what);
    void finished(quint64 id, bool ok);

private:
    Performer &m_performer;
    std::deque<Pending> m_queue;
    quint64 m_nextId = 1;
    quint64 m_currentId = 0;
    State m_state = State::Nothing;
    QTimer m_kick;
};

} // namespace character
