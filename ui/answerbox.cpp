// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/answerbox.h"

#include <QPaintEvent>

namespace ui {

AnswerBox::AnswerBox(const QString &text, QWidget *parent) : QLineEdit(text, parent) {}

void AnswerBox::paintEvent(QPaintEvent *event)
{
    // The style reads this rectangle to clip the panel to the part being repainted; it is cleared
    // afterwards, so outside this call the style draws the whole frame.
    m_repainting = event->rect();
    QLineEdit::paintEvent(event);
    m_repainting = QRect();
}

} // namespace ui
