// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/flight.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace character {

QString Flight::animationName(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    // Ties go horizontal: a trip of (30, -30) gives MoveRight, as does a trip of zero length.
    if (std::abs(d.x()) >= std::abs(d.y()))
        return d.x() < 0 ? QStringLiteral("MoveLeft") : QStringLiteral("MoveRight");
    return d.y() < 0 ? QStringLiteral("MoveUp") : QStringLiteral("MoveDown");
}

void Flight::start(QPointF from, QPointF to)
{
    m_from = from;
    m_to = to;
    m_now = from;
    m_flown = 0;
    m_airborne = false;
}

QPointF Flight::advance(qreal ms)
{
    if (!m_airborne || arrived())
        return m_now;
    const qreal distance = QLineF(m_from, m_to).length();
    // Distance flown grows by Speed per second: 420 px/s gives 42 px after 100 ms; t is clamped,
    // so a long step ends exactly on m_to.
    m_flown += Speed * ms / 1000;
    const qreal t = distance > 0 ? std::min<qreal>(1, m_flown / distance) : 1;
    m_now = t >= 1 ? m_to : m_from + (m_to - m_from) * t;
    return m_now;
}

void Flight::redirect(QPointF to)
{
    // start() grounds him, so the airborne state is carried across it.
    const bool airborne = m_airborne;
    start(m_now, to);
    m_airborne = airborne;
}

void Flight::land(QPointF at)
{
    // Setting all three alike makes arrived() true, so advance() leaves him there.
    m_from = m_to = m_now = at;
}

} // namespace character
