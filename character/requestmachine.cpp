// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/requestmachine.h"

#include <algorithm>

namespace character {

namespace {
// Queues requests by increasing id and runs them one at a time. enqueue() and complete() arm a
// zero-delay single-shot timer whose runNext() pops the front request, announces it through
// started() with the text describe() builds, and hands it to the performer. drop() removes a
// waiting request with finished(not ok). Idling counts as not busy, so a queued request cuts an
// idle fidget short.
QString describe(const RequestMachine::Pending &p)
{
    switch (p.kind) {
    case RequestMachine::Kind::Show:
        return QStringLiteral("Show");
    case RequestMachine::Kind::MoveTo:
        return QStringLiteral("MoveTo %1 %2").arg(p.point.x()).arg(p.point.y());
    case RequestMachine::Kind::Play:
        return QStringLiteral("Play %1").arg(p.text);
    case RequestMachine::Kind::Speak:
        return QStringLiteral("Speak %1").arg(p.text);
    }
    return {};
}
} // namespace

RequestMachine::RequestMachine(Performer &performer, QObject *parent)
    : QObject(parent), m_performer(performer)
{
    m_kick.setSingleShot(true);
    connect(&m_kick, &QTimer::timeout, this, &RequestMachine::runNext);
}

Request RequestMachine::enqueue(Kind kind, QPoint point, QString text, bool unseen)
{
    const quint64 id = m_nextId++;
    m_queue.push_back({id, kind, point, std::move(text), unseen});
    // While busy, the kick is left to complete(), which arms it when the current request ends.
    if (!isBusy())
        m_kick.start(0);
    return Request{id};
}

bool RequestMachine::drop(Request request)
{
    const auto waiting = std::find_if(m_queue.begin(), m_queue.end(),
                                      [&](const Pending &p) { return p.id == request.id; });
    if (waiting == m_queue.end())
        return false;
    m_queue.erase(waiting);
    emit finished(request.id, false);
    return true;
}

bool RequestMachine::isUnderWay(Request request) const
{
    // m_currentId keeps the last id after completion, so the busy check is what tells a finished
    // request from one under way.
    return request.id == m_currentId && isBusy();
}

bool RequestMachine::isPending(Request request) const
{
    return isUnderWay(request) || std::any_of(m_queue.begin(), m_queue.end(),
                                              [&](const Pending &p) { return p.id == request.id; });
}

bool RequestMachine::isIdle() const
{
    return m_queue.empty() && !m_kick.isActive() && !isBusy();
}

void RequestMachine::complete(bool ok)
{
    m_state = State::Nothing;
    emit finished(m_currentId, ok);
    // Armed rather than calling runNext() directly, so the next request starts from the event
    // loop, not inside the performer's own call.
    m_kick.start(0);
}

void RequestMachine::runNext()
{
    if (isBusy())
        return;
    if (m_queue.empty()) {
        m_performer.rest();
        return;
    }
    // Leaves Idling before interrupt(), so the performer is not seen as idling while the request
    // starts.
    m_state = State::Nothing;
    m_performer.interrupt();
    // Popped before perform(), which may call complete() at once; that only arms the kick, so the
    // queue is not reentered here.
    const Pending p = std::move(m_queue.front());
    m_queue.pop_front();
    m_currentId = p.id;
    emit started(p.id, describe(p));
    m_performer.perform(p);
}

} // namespace character
