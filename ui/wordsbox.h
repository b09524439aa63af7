// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace ui {

// The box that shows the number in words. It always shows the whole word: a
// word wider than the box at the designed size (the longest, for 454, is about
// ten pixels too wide) is set in a font just small enough to fit.
class WordsBox : public QLineEdit
{
    Q_OBJECT

public:
    WordsBox(const QFont &designed, QWidget *parent);

    // Width the text may take without the box scrolling it.
    int textRoom() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QFont m_designed;
};

} // namespace ui
