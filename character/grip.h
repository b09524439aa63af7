// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/puppet.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace character {

// The part of the character's overlay that takes the mouse: his drawn pixels
// and his balloon, kept above the window's controls. Everywhere else a click
// goes through to the window. Over him the pointer is an open hand: a press
// and drag moves him (a closed hand), a press and release without a drag is a
// click on him. A press and release on the balloon is a click too (a pointing
// hand shows it takes one); the balloon cannot be dragged. A finger does the
// same: the grip takes no touch events, so Qt turns them into the mouse's.
class Grip : public QWidget
{
    Q_OBJECT

public:
    explicit Grip(QWidget *window);

    // What his pixels follow from: where he stands, at what size, in what outline.
    struct Stance
    {
        bool shown = false; // hidden, he has no pixels
        QPointF place;      // his frame's top-left, in window coordinates
        qreal scale = 0;
        qreal devicePixelRatio = 0;
        Puppet::Posture outline; // Puppet::outline() of his posture

        // To the bit, as Posture's.
        friend bool operator==(const Stance &a, const Stance &b);
    };
    // Takes the mouse on him, drawn by puppet in posture, and on the balloon's area (window
    // coordinates). His pixels are painted again only when his stance has changed since the
    // last call: at rest most fidgets are blinks and glances.
    void follow(const Puppet &puppet, const Stance &stance, const Puppet::Posture &posture,
                const QRect &balloon);
    QRegion figure() const { return m_figure; }
    bool isDragging() const { return m_dragging; }

signals:
    void dragged(QPoint by); // he follows the pointer
    void dropped();
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // His drawn pixels and the balloon's area, in window coordinates.
    void setAreas(const QRegion &figure, const QRect &balloon);
    bool onFigure(QPoint local) const;
    bool onBalloon(QPoint local) const;

    QRegion m_figure;
    QRect m_balloon;
    // The figure follow() last painted, and from what.
    std::optional<Stance> m_stance;
    QRegion m_painted;
    QPoint m_pressedAt; // global, where the press on him began
    QPoint m_last;      // global, where he was last dragged to
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_balloonPressed = false;
};

} // namespace character
