// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tutor stands, and how he and his balloon are drawn and followed by the grip.
#include "character/wizardcharacter.h"

#include "character/placement.h"

#include <QPainter>
#include <QWidget>

namespace character {

namespace {
constexpr int gripMs = 50;
} // namespace

placement::Standing WizardCharacter::standingPlace(QPoint screen) const
{
    const QWidget *w = window();
    QPointF wanted = w ? QPointF(w->mapFromGlobal(screen)) : QPointF(screen);
    // On a window drawn smaller than designed, the point as far from its corner as the window's
    // controls are from theirs.
    const QPointF corner = clientArea().topLeft();
    wanted = corner + (wanted - corner) * m_surfaceScale;
    // At the height the game set, drawn as the window is; smaller only where that finds no place.
    const QRectF &units = m_reachUnits.get();
    const qreal scale = m_height * m_surfaceScale / m_file->size.height();
    const QRectF full(units.topLeft() * scale, units.size() * scale);
    // Room for the balloon he shows, or else for the longest number he says.
    const auto balloon = [this] {
        return m_balloon.shapes(m_balloon.isVisible()
                                    ? m_balloon.text()
                                    : QStringLiteral("quattrocentocinquantaquattro"));
    };
    return placement::standing(wanted, full, clientArea(), keepClearAreas(), balloon,
                               neverCoverAreas());
}

void WizardCharacter::shrink(qreal scale)
{
    if (scale == m_shrink)
        return;
    m_shrink = scale;
    m_puppet.setHeight(drawnHeight(), m_stage ? m_stage->devicePixelRatioF() : 1);
}

void WizardCharacter::placeBalloon(const QString &text)
{
    const QPointF mouth =
        m_place + m_puppet.anchor(m_file->mouths[CharacterFile::Closed], posture());
    const QRectF figure = m_puppet.bounds(posture()).translated(m_place);
    // Room at the area's edges for the outline's antialiasing.
    const QRectF body = placement::besideFigure(m_balloon.shapes(text), mouth, figure,
                                                QRectF(clientArea()).adjusted(3, 3, -3, -3),
                                                keepClearAreas(), neverCoverAreas());
    // The tail ends at the corner of his mouth that faces the balloon.
    QPointF tip = mouth;
    if (body.left() >= figure.right())
        tip.rx() += figure.width() * 0.12;
    else if (body.right() <= figure.left())
        tip.rx() -= figure.width() * 0.12;
    else
        tip.ry() +=
            body.top() >= figure.bottom() ? figure.height() * 0.04 : -figure.height() * 0.04;
    if (text == m_balloon.text() && m_balloon.isVisible())
        m_balloon.place(body, tip);
    else
        m_balloon.say(text, body, tip);
}

void WizardCharacter::placeAgain()
{
    if (!window())
        return;
    const QRect before = dirty();
    if (m_dragged) {
        // Where he was dropped, but still on the window.
        const QRectF area = clientArea();
        const QRectF figure = m_puppet.bounds(m_puppet.rest());
        m_place.setX(
            std::clamp(m_place.x(), area.left() - figure.left(),
                       std::max(area.left() - figure.left(), area.right() - figure.right())));
        m_place.setY(
            std::clamp(m_place.y(), area.top() - figure.top(),
                       std::max(area.top() - figure.top(), area.bottom() - figure.bottom())));
    } else if (m_target) {
        const placement::Standing to = standingPlace(*m_target);
        if (doing() == Doing::Moving)
            m_flight.redirect(to.place);
        else
            m_place = to.place;
        shrink(to.scale);
    }
    if (m_balloon.isVisible())
        placeBalloon(m_balloon.text());
    // The mouse follows with the grip's next update: at start-up that is after the window is
    // on screen rather than before.
    repaint(before);
}

void WizardCharacter::drag(QPoint by)
{
    const QRect before = dirty();
    if (doing() == Doing::Moving) {
        // Caught on the way: he lands where he is taken.
        m_flight.land(m_place);
        m_player.stop();
    }
    m_place += by;
    m_dragged = true;
    if (m_balloon.isVisible())
        placeBalloon(m_balloon.text());
    repaint(before);
}

void WizardCharacter::updateGrip()
{
    if (!m_grip)
        return;
    const Puppet::Posture now = posture();
    Grip::Stance stance;
    stance.shown = m_visible && m_stage;
    stance.scale = m_puppet.scale();
    stance.devicePixelRatio = stance.shown ? m_stage->devicePixelRatioF() : 1;
    if (stance.shown) {
        stance.place = m_place;
        stance.outline = m_puppet.outline(now);
    }
    m_grip->follow(m_puppet, stance, now, m_balloon.geometry());
}

void WizardCharacter::setHeight(int pixels)
{
    const QRect before = dirty();
    m_height = std::clamp(pixels, 16, 2048);
    m_puppet.setHeight(drawnHeight(), m_stage ? m_stage->devicePixelRatioF() : 1);
    repaint(before);
    m_placeTimer.start(0); // taller or shorter, he may no longer fit where he stands
}

void WizardCharacter::setSurfaceScale(qreal scale)
{
    scale = scale > 0 ? std::min(scale, 1.0) : 1.0;
    if (scale == m_surfaceScale)
        return;
    const QRect before = dirty();
    m_surfaceScale = scale;
    m_puppet.setHeight(drawnHeight(), m_stage ? m_stage->devicePixelRatioF() : 1);
    repaint(before);
    m_placeTimer.start(0);
}

qreal WizardCharacter::drawnHeight() const
{
    return m_height * m_surfaceScale * m_shrink;
}

Puppet::Posture WizardCharacter::posture() const
{
    Puppet::Posture p = m_player.posture();
    if (m_mouth >= 0) {
        for (int m : m_file->mouths)
            p.visible[m] = false;
        p.visible[m_file->mouths[m_mouth]] = true;
    }
    if (m_blinking) {
        for (int part : m_file->blinkHide)
            p.visible[part] = false;
        for (int part : m_file->blinkShow)
            p.visible[part] = true;
    }
    return p;
}

void WizardCharacter::paint(QPainter &painter)
{
    // A repaint beside him (the text cursor blinking, a label changing) draws nothing of his.
    const auto inClip = [&painter](const QRectF &r) {
        return !painter.hasClipping() || painter.clipBoundingRect().intersects(r);
    };
    if (m_visible && inClip(m_puppet.reach().translated(m_place))) {
        m_puppet.setHeight(drawnHeight(), painter.device()->devicePixelRatioF());
        m_puppet.paint(painter, m_place, m_drawn);
    }
    if (m_balloon.isVisible() && inClip(m_balloon.geometry()))
        m_balloon.paint(painter);
}

QRect WizardCharacter::dirty() const
{
    QRect r = m_balloon.geometry();
    if (m_visible)
        r |= m_puppet.reach().translated(m_place).toAlignedRect();
    return r;
}

void WizardCharacter::repaint(const QRect &before)
{
    m_drawn = posture();
    if (m_stage)
        m_stage->update(before | dirty());
    scheduleGrip();
}

void WizardCharacter::repaintFigure()
{
    if (!m_visible)
        return repaint(dirty());
    const QRectF changed = m_puppet.catchUp(m_drawn, posture());
    if (changed.isEmpty())
        return;
    if (m_stage)
        m_stage->update(changed.translated(m_place).toAlignedRect());
    // A fidget moves his arms a little and is over in a second or two: the mouse may trail them
    // that long, and catches up when the fidget ends or a request cuts it short. Each new
    // outline reshapes the grip, and that repaints everything beneath it.
    if (doing() != Doing::Idling)
        scheduleGrip();
}

void WizardCharacter::scheduleGrip()
{
    if (!m_gripTimer.isActive() || m_gripTimer.remainingTime() > gripMs)
        m_gripTimer.start(gripMs);
}

} // namespace character
