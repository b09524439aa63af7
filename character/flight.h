// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>

namespace character {

// His travel to a MoveTo's place: a straight line at a steady speed, begun
// once his flying animation has taken off. It only says where he is as time
// passes; the character draws him there.
class Flight
{
public:
    static constexpr qreal Speed = 420; // pixels a second, at any distance

    // The flying animation for a trip between the two places.
    static QString animationName(QPointF from, QPointF to);

    // Plans a trip; he stays at `from` until takeOff().
    void start(QPointF from, QPointF to);
    void takeOff() { m_airborne = true; }
    // Moves him on by ms once airborne; returns where he is now.
    QPointF advance(qreal ms);
    // A new destination on the way (the window changed): on from where he is.
    void redirect(QPointF to);
    // Ends the trip where he is (he was dropped somewhere else).
    void land(QPointF at);

    bool isAirborne() const { return m_airborne; }
    bool arrived() const { return m_now == m_to; }
    QPointF place() const { return m_now; }
    QPointF destination() const { return m_to; }

private:
    QPointF m_from;
    QPointF m_to;
    QPointF m_now;
    qreal m_flown = 0;
    bool m_airborne = false;
};

} // namespace character
