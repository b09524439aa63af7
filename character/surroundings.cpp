// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/surroundings.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace character {

Surroundings::Surroundings(QWidget *window, QObject *parent) : QObject(parent), m_window(window)
{
    // Without a window no filter is installed on it, so only keep-clear widgets can emit changed.
    if (window)
        window->installEventFilter(this);
}

void Surroundings::setKeepClear(const QList<QWidget *> &areas)
{
    // The old widgets' filters come off first, skipping any already destroyed, so a widget left
    // out of the new list stops emitting changed.
    for (const QPointer<QWidget> &w : std::as_const(m_keepClear))
        if (w)
            w->removeEventFilter(this);
    m_keepClear.clear();
    for (QWidget *w : areas) {
        if (!w)
            continue;
        m_keepClear << w;
        w->installEventFilter(this); // it moves, grows, shows or hides: place him again
    }
    emit changed();
}

void Surroundings::setNeverCover(const QList<QWidget *> &areas)
{
    // Never-cover widgets get no event filter, so their moves emit changed only through the
    // keep-clear list.
    m_neverCover.clear();
    for (QWidget *w : areas)
        if (w)
            m_neverCover << w;
    emit changed();
}

bool Surroundings::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_window || std::any_of(m_keepClear.begin(), m_keepClear.end(),
                                               [&](const auto &w) { return w == watched; }))
            emit changed();
        break;
    default:
        break;
    }
    // The event is only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

QRect Surroundings::clientArea() const
{
    const QWidget *w = m_window;
    // The imagined screen is a fixed 1280 by 800 rectangle at the origin.
    if (!w)
        return QRect(0, 0, 1280, 800);
    QRect area = w->rect();
    // A main window's menus and bars are no room of his.
    if (const auto *main = qobject_cast<const QMainWindow *>(w); main && main->centralWidget())
        area = main->centralWidget()->geometry();
    // Only what is on the screen.
    if (const QScreen *screen = w->screen()) {
        const QRect shown = screen->availableGeometry();
        // The screen's available area is mapped into window coordinates and intersected. For
        // example, with a window at global (100, 50) and a 1920 by 1080 area at the origin, the
        // area is (-100, -50, 1920, 1080), so whatever lies off screen is trimmed.
        area &= QRect(w->mapFromGlobal(shown.topLeft()), shown.size());
    }
    return area;
}

QList<QRectF> Surroundings::keepClearAreas() const
{
    return rectsOf(m_keepClear);
}

QList<QRectF> Surroundings::neverCoverAreas() const
{
    return rectsOf(m_neverCover);
}

QList<QRectF> Surroundings::rectsOf(const QList<QPointer<QWidget>> &areas) const
{
    QList<QRectF> rects;
    const QWidget *w = m_window;
    for (const QPointer<QWidget> &area : areas) {
        // Destroyed widgets and widgets hidden relative to the window take no room.
        if (!area || !w || !area->isVisibleTo(w))
            continue;
        rects << QRectF(QRect(area->mapTo(w, QPoint(0, 0)), area->size()));
    }
    return rects;
}

} // namespace character
