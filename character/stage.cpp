// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/stage.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

namespace character {

bool widgetAbove(const QWidget *w, bool mouseTakersOnly)
{
    const QWidget *window = w->parentWidget();
    if (!window)
        return false;
    const QObjectList &stack = window->children();
    for (qsizetype i = stack.size() - 1; i >= 0 && stack[i] != w; --i) {
        if (stack[i]->isWidgetType() &&
            (!mouseTakersOnly || !static_cast<const QWidget *>(stack[i])->testAttribute(
                                     Qt::WA_TransparentForMouseEvents)))
            return true;
    }
    return false;
}

Stage::Stage(QWidget *window, Painter painter) : QWidget(window), m_painter(std::move(painter))
{
    setObjectName(QStringLiteral("characterStage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    cover();
    show();
}

void Stage::cover()
{
    if (QWidget *w = parentWidget())
        setGeometry(w->rect());
    // Raising repaints the whole window: only when a control would be drawn over him.
    if (widgetAbove(this))
        raise();
}

bool Stage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A control added later would stack above us.
        else if (event->type() == QEvent::ChildAdded && widgetAbove(this))
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void Stage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Told to the painter too, so that what lies outside it is not drawn at all.
    p.setClipRegion(event->region());
    m_painter(p);
}

} // namespace character
