// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/answerbox.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace ui {

namespace {

// The application's style, but an answer box's panel under a repaint of part of the box is
// drawn clipped to that part. The paint system clips the pixels anyway, but only the painter's
// own clip lets the raster engine skip the strokes and fills outside it.
class QuietFrameStyle : public QProxyStyle
{
public:
    QuietFrameStyle() { setParent(QCoreApplication::instance()); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *box = qobject_cast<const AnswerBox *>(widget);
        const QRect part = box ? box->repainting() : QRect();
        if (element != PE_PanelLineEdit || part.isEmpty() || part.contains(option->rect)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(part, Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
};

} // namespace

AnswerBox::AnswerBox(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    // No base style given: the proxy follows the application's style, whichever it is. One for
    // every box, kept by the application: a widget does not own its style, and outlives none.
    static QuietFrameStyle *const quiet = new QuietFrameStyle;
    setStyle(quiet);
}

void AnswerBox::paintEvent(QPaintEvent *event)
{
    m_repainting = event->rect();
    QLineEdit::paintEvent(event);
    m_repainting = QRect();
}

} // namespace ui
