// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wordsbox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// QLineEdit keeps this margin on each side of its text, and needs one pixel
// for rounding and one for the cursor before it starts scrolling.
constexpr int lineEditMargin = 2;
constexpr int cursorRoom = 2;
// QLineEdit's margin above and below its text.
constexpr int verticalMargin = 1;
constexpr qreal step = 0.5;
constexpr qreal smallest = 6.0;
constexpr QChar groupMark(0x200b);

QString withoutMarks(const QString &words)
{
    return QString(words).remove(groupMark);
}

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

void WordsBox::setText(const QString &words)
{
    m_marked = words;
    const QString plain = withoutMarks(words);
    if (plain == text())
        fit(); // the same words, perhaps marked otherwise
    else
        QLineEdit::setText(plain);
}

int WordsBox::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * lineEditMargin - cursorRoom;
}

QRectF WordsBox::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return QRectF(contents.left() + lineEditMargin, contents.top() + verticalMargin, textRoom(),
                  contents.height() - 2 * verticalMargin);
}

void WordsBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fit();
}

QFont WordsBox::largestFitting(const QStringList &lines) const
{
    const int room = textRoom();
    const qreal height = textArea().height();
    const auto fits = [&](const QFont &font) {
        const QFontMetricsF metrics(font, this);
        if (lines.size() > 1 && lines.size() * metrics.height() > height)
            return false;
        return std::all_of(lines.begin(), lines.end(), [&](const QString &line) {
            return qCeil(metrics.horizontalAdvance(line)) <= room;
        });
    };
    QFont candidate = m_designed;
    if (fits(candidate))
        return candidate;
    // The largest size on the grid below the designed one that fits. A line's advance grows
    // about in proportion to the size, so the search starts at the size the designed one's
    // measures point to and takes a step or two from there, instead of stepping down from the
    // designed size (a font at each size is costly, and a long number is many steps down).
    const qreal designed = m_designed.pointSizeF();
    const QFontMetricsF metrics(m_designed, this);
    qreal ratio = 1;
    for (const QString &line : lines)
        ratio = std::min(ratio, room / std::max(1.0, metrics.horizontalAdvance(line)));
    if (lines.size() > 1)
        ratio = std::min(ratio, height / (lines.size() * metrics.height()));
    const int lowest = int(std::ceil((designed - smallest) / step)); // the grid's last size
    const auto size = [&](int k) {
        return designed - k * step;
    };
    int k = std::clamp(int(std::ceil((designed - designed * ratio) / step)), 1, lowest);
    candidate.setPointSizeF(size(k));
    if (fits(candidate)) {
        while (k > 1) {
            QFont larger = candidate;
            larger.setPointSizeF(size(k - 1));
            if (!fits(larger))
                break;
            candidate = larger;
            --k;
        }
    } else {
        while (k < lowest && !fits(candidate))
            candidate.setPointSizeF(size(++k));
    }
    return candidate;
}

void WordsBox::fit()
{
    const QString words = text();
    if (withoutMarks(m_marked) != words)
        m_marked = words; // set through QLineEdit itself: no marks to break at
    QStringList lines{words};
    QFont font = largestFitting(lines);
    if (font.pointSizeF() * logicalDpiY() / 72.0 < SmallestOneLinePixels) {
        // Two lines, broken at the mark that lets the larger font fit.
        for (int mark = int(m_marked.indexOf(groupMark)); mark >= 0;
             mark = int(m_marked.indexOf(groupMark, mark + 1))) {
            const QStringList split{withoutMarks(m_marked.left(mark)),
                                    withoutMarks(m_marked.mid(mark + 1))};
            const QFont candidate = largestFitting(split);
            if (candidate.pointSizeF() > font.pointSizeF()) {
                font = candidate;
                lines = split;
            }
        }
    }
    if (lines != m_lines) {
        m_lines = lines;
        update();
    }
    if (font != this->font())
        setFont(font);
}

void WordsBox::paintEvent(QPaintEvent *event)
{
    if (m_lines.size() < 2) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Two lines: painted here, as QLineEdit paints its one line.
    QPainter p(this);
    p.fillRect(rect(), palette().brush(QPalette::Base));
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    const QRectF area = textArea();
    const QFontMetricsF metrics(font(), this);
    qreal y = area.top() + metrics.ascent();
    for (const QString &line : m_lines) {
        p.drawText(QPointF(area.left(), y), line);
        y += metrics.height();
    }
}

} // namespace ui
