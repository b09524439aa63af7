// SPDX-License-Identifier: GPL-3.0-or-later
// What probe_game does to the game's window: watches it paint, answers its boxes, types.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>

class QWidget;

namespace ui {
class Tavola;
}

namespace probe {

// Lets the widget paint inside the filter, so the callback runs once the paint is really done.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, std::function<void()> painted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_painted;
    bool m_busy = false;
};

// Answers the game's modal boxes as a child would, as soon as one shows: the default button
// (a drawn 0's notice, No to a new game), or Yes when a new game is wanted.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QObject *parent);

    bool yes = false; // the next Yes/No box is answered Yes
    // Only message boxes are answered; other dialogs (the review) are left to the probe.
    bool boxesOnly = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer();
};

// Counts what is painted, by widget: at rest, nothing should be.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *parent);

    void print() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::map<std::string, std::pair<int, qint64>> m_paints;
};

// A drawn 0 has no words: a box (answered by the probe) asks for a number instead, and the
// words box stays empty with 0 in the digits.
bool showsDrawnZero(const ui::Tavola &window);
// "Nuovo calcolo" once the box for a drawn 0 is closed, while the 0 still stands there and
// the caller still waits for words.
void drawAgainAfterZero(ui::Tavola *window, std::function<bool()> waiting);

void sendKey(QWidget *to, Qt::Key key, const QString &text);
void typeDigits(QWidget *to, const QString &digits);
// A key down and up through the event queue, as a key from the display server comes.
void postKey(QWidget *to, Qt::Key key, const QString &text);
// A press and release of the left button at the middle of the widget, posted to its window
// through the event queue as a click or a tap on the screen comes: the window finds the widget
// under the point. False when something else lies on top of it there.
bool postTap(QWidget *widget);

} // namespace probe
