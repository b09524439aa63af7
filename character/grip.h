// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

namespace character {

// The part of the character's overlay that takes the mouse: his drawn pixels
// and his balloon, kept above the window's controls. Everywhere else a click
// goes through to the window. Over him the pointer is an open hand: a press
// and drag moves him (a closed hand), a press and release without a drag is a
// click on him. A press on the balloon does nothing.
class Grip : public QWidget
{
    Q_OBJECT

public:
    explicit Grip(QWidget *window);

    // His drawn pixels and the balloon's area, in window coordinates.
    void setAreas(const QRegion &figure, const QRect &balloon);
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
    bool onFigure(QPoint local) const;

    QRegion m_figure;
    QRect m_balloon;
    QPoint m_pressedAt; // global, where the press on him began
    QPoint m_last;      // global, where he was last dragged to
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace character
