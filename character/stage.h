// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

namespace character {

// Whether a control of w's window lies above w in the stacking order. Objects that are not
// widgets (timers, actions, layouts) are among the window's children too, but nothing of them
// is drawn; with mouseTakersOnly, controls that let the mouse through do not count either.
bool widgetAbove(const QWidget *w, bool mouseTakersOnly = false);

// A transparent layer over the whole window, above all its controls, where
// the character and his balloon are drawn. It takes no mouse or keyboard
// input: a click on the window's surface is the game's.
class Stage : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &)>;

    Stage(QWidget *window, Painter painter);

    // Keeps the stage on top and the size of the window.
    void cover();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};

} // namespace character
