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

    // Hides QLabel::setText so that every caption the game writes is fitted
    // and read out by screen readers as it now stands.
    void setText(const QString &text);

    // What a screen reader says before the text, for captions that are
    // numbers alone ("Risposte esatte: 3"); empty reads the bare text.
    QString accessiblePrefix() const { return m_accessiblePrefix; }
    void setAccessiblePrefix(const QString &prefix);

    // The window drawn smaller on a small screen: the designed place times this factor
    // (1, the design, unless the window scales it down).
    void setScale(qreal scale);

    QColor foreColor() const;
    void setForeColor(const QColor &color);
    QColor backColor() const;
    void setBackColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fit();
    void updateAccessibleName();

    QRect m_base;     // as designed
    QRect m_designed; // as designed, scaled with the window
    QString m_accessiblePrefix;
};

} // namespace ui
