// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// A surface of controls placed by hand, drawn smaller on a small screen: every control's place,
// font and picture, and the keypad's keys, by one factor about the surface's top left corner.
// Labels scale their designed place and fit their text from there; the words box keeps choosing
// its own font, the largest that shows the whole words.
class LayoutScale
{
public:
    // Remembers the surface's controls as they stand now, which is the design.
    explicit LayoutScale(QWidget *surface);

    qreal scale() const { return m_scale; }
    // 1 is the design.
    void apply(qreal scale);

private:
    struct Designed
    {
        QPointer<QWidget> control;
        QRect place;
        QFont font;
        bool ownFont = false;
        QSize pictureSize;
    };

    QWidget *m_surface;
    QFont m_surfaceFont;
    QList<Designed> m_design;
    qreal m_scale = 1.0;
};

} // namespace ui
