// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QRect>

namespace ui {

// A caption drawn on the window's surface. It grows from its designed top-left
// corner to fit its text, never below its designed size: at the designed sizes
// a verdict would show only two letters and a two-digit score would not fit.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(const QRect &designed, QWidget *parent);

    // Hides QLabel::setText so that every caption the game writes is fitted.
    void setText(const QString &text);

    QColor foreColor() const;
    void setForeColor(const QColor &color);
    QColor backColor() const;
    void setBackColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fit();

    QRect m_designed;
};

} // namespace ui
