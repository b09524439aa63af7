// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QWidget>

namespace character {

// A comic speech balloon drawn over the window, its tail pointing at the
// speaker. It ignores the mouse, so it never takes a click meant for the game.
class Balloon : public QWidget
{
    Q_OBJECT

public:
    Balloon(const QColor &background, const QColor &text, qreal pointSize, int maxWidth,
            QWidget *window);

    // Where the window's own controls end (the design is 927 pixels wide).
    static constexpr int FreeFromX = 935;

    QString text() const { return m_text; }
    // Shows text with the tail pointing at speaker (window coordinates).
    void say(const QString &text, QPoint speaker);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;

    QColor m_background;
    QColor m_textColour;
    QFont m_font;
    int m_maxWidth;
    QString m_text;
    QPoint m_tailTip; // in this widget's coordinates
};

} // namespace character
