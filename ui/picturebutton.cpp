// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturebutton.h"

#include <QKeyEvent>
#include <QShortcutEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace ui {

namespace {

constexpr QSize pictureSize(32, 32);

} // namespace

PictureButton::PictureButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(pictureSize);
    // Buttons take the focus on a click too, as on Windows.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(true);
}

void PictureButton::setPictures(const QString &normal, const QString &down, const QString &disabled)
{
    QIcon icon(normal);
    if (!disabled.isEmpty())
        icon.addFile(disabled, {}, QIcon::Disabled);
    setIcon(icon);
    m_down = down.isEmpty() ? QIcon() : QIcon(down);
}

QColor PictureButton::backColor() const
{
    return palette().color(QPalette::Button);
}

void PictureButton::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, color);
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

bool PictureButton::event(QEvent *event)
{
    // The access key clicks at once, like Enter, rather than after Qt's
    // animated press: the handler has run when the key event is done.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        if (isEnabled())
            click();
        return true;
    }
    return QToolButton::event(event);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QToolButton::keyPressEvent(event);
        return;
    }
    // Pressed on the key going down: the release may belong to a key that went
    // down in another control which handed the focus over to this button. A
    // held key does not repeat the press, so a child holding Enter does not
    // skip the verdict.
    if (!event->isAutoRepeat())
        click();
    event->accept();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (isDown() && !m_down.isNull())
        option.icon = m_down;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The child presses the focused button with Enter, so the focus must show
    // even when it came from the game rather than from the keyboard.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = backColor();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace ui
