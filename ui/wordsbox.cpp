// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wordsbox.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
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
// A size this far below the designed one means long words: the game's range goes past a
// thousand, and the next words will want sizes of their own.
constexpr qreal longWords = 0.85;
// Sizes made ahead of need per turn of the event loop: each is a fraction of a millisecond.
constexpr int sizesPerTurn = 2;
// What number words are written with: their glyphs are drawn once at each size made ahead.
const QString letters = QStringLiteral("abcdefghilmnopqrstuvz\u00e9");

int lowestStep(const QFont &designed)
{
    return int(std::ceil((designed.pointSizeF() - smallest) / step));
}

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
    // The designed size's measures, taken once: they say whether it fits and, when it does
    // not, where the search below starts.
    const QFontMetricsF metrics(m_designed, this);
    bool designedFits = lines.size() < 2 || lines.size() * metrics.height() <= height;
    qreal ratio = 1;
    for (const QString &line : lines) {
        const qreal advance = metrics.horizontalAdvance(line);
        designedFits = designedFits && qCeil(advance) <= room;
        ratio = std::min(ratio, room / std::max(1.0, advance));
    }
    if (designedFits)
        return m_designed;
    // The largest size on the grid below the designed one that fits. A line's advance grows
    // about in proportion to the size, so the search starts at the size the designed one's
    // measures point to and takes a step or two from there, instead of stepping down from the
    // designed size (a font at each size is costly, and a long number is many steps down).
    const qreal designed = m_designed.pointSizeF();
    if (lines.size() > 1)
        ratio = std::min(ratio, height / (lines.size() * metrics.height()));
    const int lowest = lowestStep(m_designed); // the grid's last size
    int k = std::clamp(int(std::ceil((designed - designed * ratio) / step)), 1, lowest);
    if (fits(sizeBelow(k))) {
        while (k > 1 && fits(sizeBelow(k - 1)))
            --k;
    } else {
        while (k < lowest && !fits(sizeBelow(k)))
            ++k;
    }
    return sizeBelow(k);
}

const QFont &WordsBox::sizeBelow(int k) const
{
    if (m_sizes.empty()) {
        // Every size of the grid, each font a plain description until it is first used.
        const int lowest = lowestStep(m_designed);
        m_sizes.reserve(lowest + 1);
        for (int i = 0; i <= lowest; ++i) {
            QFont font = m_designed;
            font.setPointSizeF(m_designed.pointSizeF() - i * step);
            m_sizes.push_back(font);
        }
    }
    return m_sizes[k];
}

int WordsBox::lastPreparedStep() const
{
    // Sizes a line of words is set in; smaller ones are left to the rare words that need them.
    const qreal points = SmallestOneLinePixels * 72.0 / logicalDpiY();
    return std::min(lowestStep(m_designed),
                    int(std::ceil((m_designed.pointSizeF() - points) / step)));
}

void WordsBox::prepareSizes()
{
    const int last = lastPreparedStep();
    // Any raster target shares the glyphs drawn with the box's own.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (int made = 0; made < sizesPerTurn && m_prepared < last; ++made) {
        const QFont &font = sizeBelow(++m_prepared);
        const QFontMetricsF metrics(font, this);
        metrics.height();
        painter.setFont(font);
        // A glyph is drawn anew for each quarter pixel it may start at.
        for (const qreal x : {0.0, 0.25, 0.5, 0.75})
            painter.drawText(QPointF(x, metrics.ascent()), letters);
    }
    if (m_prepared >= last) {
        m_preparing->stop();
        m_preparing->deleteLater();
        m_preparing = nullptr;
    }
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
        m_shown.clear();
        update();
    }
    if (font != this->font())
        setFont(font);
    // Long words: the sizes below are made ahead of need, a few at a time while the event
    // loop is free, so that later words find their size ready.
    if (!m_preparing && m_prepared < lastPreparedStep() &&
        font.pointSizeF() < m_designed.pointSizeF() * longWords) {
        m_preparing = new QTimer(this);
        connect(m_preparing, &QTimer::timeout, this, &WordsBox::prepareSizes);
        m_preparing->start(0);
    }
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
    if (qsizetype(m_shown.size()) != m_lines.size() || m_shownFont != font()) {
        // Laid out once for the words and their size, not at every paint.
        m_shown.clear();
        for (const QString &line : m_lines) {
            QStaticText text(line);
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), font());
            m_shown.push_back(text);
        }
        m_shownFont = font();
    }
    qreal y = area.top();
    for (const QStaticText &line : m_shown) {
        p.drawStaticText(QPointF(area.left(), y), line);
        y += metrics.height();
    }
}

} // namespace ui
