// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/probe_window.h"

#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace probe {

// The watcher is a child of the widget, so it is deleted along with it.
PaintWatch::PaintWatch(QWidget *widget, std::function<void()> painted)
    : QObject(widget), m_painted(std::move(painted))
{
    widget->installEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Only paint events are intercepted; the flag lets a paint that arrives while one is already
    // being delivered here pass through untouched.
    if (event->type() != QEvent::Paint || m_busy)
        return false;
    m_busy = true;
    // The widget paints first and the callback runs afterwards, so a callback that reads the
    // widget sees what is now on screen; returning true stops Qt from delivering the same paint a
    // second time.
    watched->event(event);
    m_busy = false;
    m_painted();
    return true;
}

BoxAnswerer::BoxAnswerer(QObject *parent) : QObject(parent)
{
    // The filter watches every object in the application, so it sees each dialog as it is shown.
    QCoreApplication::instance()->installEventFilter(this);
}

bool BoxAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched))
        QTimer::singleShot(0, this, [this] { answer(); });
    return false;
}

void BoxAnswerer::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        QAbstractButton *choice = box->defaultButton();
        for (QAbstractButton *b : box->buttons()) {
            // The yes flag holds for a single box: the first box that has a Yes-role button gets
            // that button, and the flag is then cleared, so later boxes get their default button
            // or, failing that, their first one.
            if (yes && box->buttonRole(b) == QMessageBox::YesRole)
                choice = b;
        }
        if (!choice && !box->buttons().isEmpty())
            choice = box->buttons().first();
        if (choice) {
            yes = false;
            choice->click();
        }
    } else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && !boxesOnly) {
        // Any other modal dialog is dismissed, unless only message boxes are to be answered.
        dialog->reject();
    }
}

PaintCounter::PaintCounter(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void PaintCounter::print() const
{
    for (const auto &[name, tally] : m_paints)
        std::printf("painted %s %d times, %lld px\n", name.c_str(), tally.first, tally.second);
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        const QRect r = static_cast<QPaintEvent *>(event)->rect();
        // Widgets without an object name are tallied under their class name, so two such widgets
        // of the same class share a single tally.
        auto &tally = m_paints[watched->objectName().isEmpty()
                                   ? std::string(watched->metaObject()->className())
                                   : watched->objectName().toStdString()];
        ++tally.first;
        // The area is summed as 64 bits, because many large repaints could overflow an int.
        tally.second += qint64(r.width()) * r.height();
    }
    return false;
}

bool showsDrawnZero(const ui::Tavola &window)
{
    return window.Text2->text().isEmpty() && window.Text1->text() == QStringLiteral("0");
}

void drawAgainAfterZero(ui::Tavola *window, std::function<bool()> waiting)
{
    // The polling ends once the caller stops waiting or the window no longer shows a drawn zero.
    if (!waiting() || !showsDrawnZero(*window))
        return;
    // While any modal widget is open, this checks again every 10 ms and clicks only once it has
    // closed.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(10, window, [window, waiting = std::move(waiting)]() mutable {
            drawAgainAfterZero(window, std::move(waiting));
        });
        return;
    }
    window->cmdNext->click();
}

void sendKey(QWidget *to, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers the press and then the release synchronously, before this function
    // returns.
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

void typeDigits(QWidget *to, const QString &digits)
{
    for (QChar c : digits)
        sendKey(to, Qt::Key(Qt::Key_0 + (c.unicode() - '0')), QString(c));
}

void postKey(QWidget *to, Qt::Key key, const QString &text)
{
    // Posted events are handled on a later turn of the event loop, and Qt takes ownership of them.
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

bool postTap(QWidget *widget)
{
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    const QPointF local = widget->mapTo(top, QPointF(widget->rect().center()));
    // Fails when the widget has no native window, or when some other widget lies over its centre.
    if (!window || top->childAt(local.toPoint()) != widget)
        return false;
    const QPointF global = top->mapToGlobal(local);
    // Posting to the QWindow makes the press follow the same path to the widget as a real tap; the
    // release carries no buttons still held.
    QCoreApplication::postEvent(window,
                                new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(window,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    return true;
}

} // namespace probe
