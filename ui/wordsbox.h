// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QStaticText>
#include <QStringList>

#include <vector>

class QTimer;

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
    // Whether the sizes long words are set in are being made ahead of need (they are, once
    // words needed a size well below the designed one), and whether that is done.
    bool preparingSizes() const { return m_preparing != nullptr; }
    bool sizesPrepared() const { return !m_preparing && m_prepared > 0; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fit();
    // The largest font, from the designed one down, in which lines fit the box.
    QFont largestFitting(const QStringList &lines) const;
    QRectF textArea() const;
    // The designed size less k steps, its font made once and kept.
    const QFont &sizeBelow(int k) const;
    // The smallest size made ahead of need, as steps below the designed one.
    int lastPreparedStep() const;
    // Makes a few more of the sizes below ahead of need (see fit()).
    void prepareSizes();

    QFont m_designed;
    // Index k: the font k steps below the designed one, once made. Kept, each font's face
    // set up and its measures cached, because making a font at a new size (fontconfig's
    // matching above all) costs more than fitting the words with it.
    mutable std::vector<QFont> m_sizes;
    QTimer *m_preparing = nullptr;
    int m_prepared = 0; // sizes below the designed one made ahead of need
    QString m_marked;   // the words as given, marks and all
    QStringList m_lines;
    std::vector<QStaticText> m_shown; // m_lines laid out in m_shownFont, for two lines
    QFont m_shownFont;
};

} // namespace ui
