// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/label.h"

#include <QEvent>

namespace ui {

Label::Label(const QRect &designed, QWidget *parent)
    : QLabel(parent), m_base(designed), m_designed(designed)
{
    setAutoFillBackground(true);
    // Text starts right at the border, as on Windows, not an "x" away from it.
    setIndent(0);
    // A label is part of the surface for the eye only: a click on it is not a
    // click on the window.
    setAttribute(Qt::WA_NoMousePropagation);
    setGeometry(m_designed);
}

void Label::setText(const QString &text)
{
    QLabel::setText(text);
    fit();
    updateAccessibleName();
}

void Label::setAccessiblePrefix(const QString &prefix)
{
    m_accessiblePrefix = prefix;
    updateAccessibleName();
}

void Label::setScale(qreal scale)
{
    m_designed = QRect(qRound(m_base.x() * scale), qRound(m_base.y() * scale),
                       qRound(m_base.width() * scale), qRound(m_base.height() * scale));
    fit();
}

QColor Label::foreColor() const
{
    return palette().color(QPalette::WindowText);
}

void Label::setForeColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Label::backColor() const
{
    return palette().color(QPalette::Window);
}

void Label::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

// Set explicitly, not left to QLabel, so that the name carries the prefix;
// setting it announces the change to a screen reader.
void Label::updateAccessibleName()
{
    const QString shown = text();
    const QString name = m_accessiblePrefix.isEmpty() || shown.isEmpty()
                             ? shown
                             : m_accessiblePrefix + QStringLiteral(": ") + shown;
    if (name != accessibleName())
        setAccessibleName(name);
}

void Label::fit()
{
    if (text().isEmpty()) {
        setGeometry(m_designed);
        return;
    }
    setGeometry(QRect(m_designed.topLeft(), m_designed.size().expandedTo(sizeHint())));
}

} // namespace ui
