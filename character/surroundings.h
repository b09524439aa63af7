// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>

class QWidget;

namespace character {

// The window a character stands in and the widgets of it he keeps clear of: what placement
// needs to know, and a signal whenever any of it moves, grows, shows or hides.
class Surroundings : public QObject
{
    Q_OBJECT

public:
    // Without a window he stands on an imagined screen, for tests.
    explicit Surroundings(QWidget *window, QObject *parent = nullptr);

    QWidget *window() const { return m_window; }
    // The widgets to keep clear of, as long as each lives.
    void setKeepClear(const QList<QWidget *> &areas);
    // Of those, the ones he must never lie on.
    void setNeverCover(const QList<QWidget *> &areas);
    // The part of the window he and his balloon stand in.
    QRect clientArea() const;
    // The keep-clear areas now, in window coordinates.
    QList<QRectF> keepClearAreas() const;
    // The never-cover areas now, in window coordinates.
    QList<QRectF> neverCoverAreas() const;

signals:
    // The window or an area moved, grew, showed or hid.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QRectF> rectsOf(const QList<QPointer<QWidget>> &areas) const;

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_keepClear;
    QList<QPointer<QWidget>> m_neverCover;
};

} // namespace character
