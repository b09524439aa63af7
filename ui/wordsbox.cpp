// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wordsbox.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

namespace ui {

namespace {

// QLineEdit keeps this margin on each side of its text, and needs one pixel
// for rounding and one for the cursor before it starts scrolling.
constexpr int lineEditMargin = 2;
constexpr int cursorRoom = 2;
constexpr qreal step = 0.5;
constexpr qreal smallest = 6.0;

} // namespace

WordsBox::WordsBox(const QFont &designed, QWidget *parent) : QLineEdit(parent), m_designed(designed)
{
    setFont(m_designed);
    connect(this, &QLineEdit::textChanged, this, &WordsBox::fit);
    // The words are the description too, and a changed description is
    // announced: a screen reader reads the number in words each time the game
    // writes a new one.
    connect(this, &QLineEdit::textChanged, this, &QWidget::setAccessibleDescription);
}

int WordsBox::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * lineEditMargin - cursorRoom;
}

void WordsBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fit();
}

void WordsBox::fit()
{
    const QString words = text();
    const int room = textRoom();
    QFont candidate = m_designed;
    while (candidate.pointSizeF() > smallest &&
           qCeil(QFontMetricsF(candidate, this).horizontalAdvance(words)) > room)
        candidate.setPointSizeF(candidate.pointSizeF() - step);
    if (candidate != font())
        setFont(candidate);
}

} // namespace ui
