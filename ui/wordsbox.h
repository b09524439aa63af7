// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QStringList>

namespace ui {

// The box that shows the number in words. It always shows the whole word: a
// word wider than the box at the designed size (the longest below a thousand,
// for 454, is about ten pixels too wide) is set in a font just small enough to
// fit. The words of a large amount carry group marks (U+200B, invisible) where
// one group of three digits passes to the next; when one line would need a font
// below SmallestOneLinePixels, they are shown on two lines broken at the mark
// that lets the larger font fit, with no hyphen.
class WordsBox : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int SmallestOneLinePixels = 28;

    WordsBox(const QFont &designed, QWidget *parent);

    // Shows words. text() and what a screen reader hears are the words without
    // their group marks; the marks only say where a second line may begin.
    void setText(const QString &words);

    // Width the text may take without the box scrolling it.
    int textRoom() const;
    // The words as shown, one line or two, without their marks.
    QStringList lines() const { return m_lines; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fit();
    // The largest font, from the designed one down, in which lines fit the box.
    QFont largestFitting(const QStringList &lines) const;
    QRectF textArea() const;

    QFont m_designed;
    QString m_marked; // the words as given, marks and all
    QStringList m_lines;
};

} // namespace ui
