// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/grip.h"

#include "character/stage.h"

#include <QApplication>
#include <QBitmap>
#include <QChildEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace character {

Grip::Grip(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("characterGrip"));
    // Takes the mouse, never paints: the stage draws him.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
    window->installEventFilter(this);
    hide();
}

bool operator==(const Grip::Stance &a, const Grip::Stance &b)
{
    return a.shown == b.shown && a.place.x() == b.place.x() && a.place.y() == b.place.y() &&
           a.scale == b.scale && a.devicePixelRatio == b.devicePixelRatio && a.outline == b.outline;
}

void Grip::follow(const Puppet &puppet, const Stance &stance, const Puppet::Posture &posture,
                  const QRect &balloon)
{
    if (!m_stance || !(*m_stance == stance)) {
        QRegion figure;
        if (stance.shown) {
            // His pixels as drawn now: the pose's bounds, painted, kept where opaque.
            const qreal dpr = stance.devicePixelRatio;
            const QRect box = puppet.bounds(posture).translated(stance.place).toAlignedRect();
            QImage img(box.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                puppet.paint(p, stance.place - box.topLeft(), posture);
            }
            QRegion pixels(QBitmap::fromImage(img.createAlphaMask(Qt::ThresholdAlphaDither)));
            if (!qFuzzyCompare(dpr, 1))
                pixels = QTransform::fromScale(1 / dpr, 1 / dpr).map(pixels);
            figure = pixels.translated(box.topLeft());
        }
        m_painted = figure;
        m_stance = stance;
    }
    setAreas(m_painted, balloon);
}

void Grip::setAreas(const QRegion &figure, const QRect &balloon)
{
    // Unchanged (a blink, a pose that keeps his outline): moving, masking or raising the grip
    // would repaint everything beneath it for nothing.
    if (isVisible() && figure == m_figure && balloon == m_balloon)
        return;
    m_figure = figure;
    m_balloon = balloon;
    const QRegion all = figure | balloon;
    if (all.isEmpty()) {
        hide();
        return;
    }
    const QRect box = all.boundingRect();
    setGeometry(box);
    setMask(all.translated(-box.topLeft()));
    // Only under a control that takes the mouse. The stage above it takes none: raising the grip
    // over it would make the stage rise again, and each rise repaints the whole window.
    if (widgetAbove(this, true))
        raise();
    show();
}

bool Grip::onFigure(QPoint local) const
{
    return m_figure.contains(local + pos()) && !m_balloon.contains(local + pos());
}

bool Grip::onBalloon(QPoint local) const
{
    return m_balloon.contains(local + pos());
}

bool Grip::eventFilter(QObject *watched, QEvent *event)
{
    // A control added later would stack above us.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded &&
        static_cast<QChildEvent *>(event)->child()->isWidgetType() &&
        static_cast<QChildEvent *>(event)->child() != this)
        raise();
    return QWidget::eventFilter(watched, event);
}

void Grip::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (onBalloon(event->position().toPoint())) {
        m_balloonPressed = true;
        return;
    }
    if (!onFigure(event->position().toPoint()))
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressedAt = m_last = event->globalPosition().toPoint();
}

void Grip::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    if (!m_pressed) {
        const QPoint local = event->position().toPoint();
        setCursor(onBalloon(local)  ? Qt::PointingHandCursor
                  : onFigure(local) ? Qt::OpenHandCursor
                                    : Qt::ArrowCursor);
        return;
    }
    if (!m_dragging) {
        if ((global - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor); // the press's implicit grab keeps the pointer ours
    }
    const QPoint by = global - m_last;
    m_last = global;
    if (!by.isNull())
        emit dragged(by);
}

void Grip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (std::exchange(m_balloonPressed, false)) {
        // Released where it was pressed: on the balloon.
        if (onBalloon(event->position().toPoint()))
            emit clicked();
        return;
    }
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
        emit dropped();
    } else {
        emit clicked();
    }
}

} // namespace character
