// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPushButton;

namespace ui {

// A numeric keypad on the screen, for an interactive whiteboard or a touch screen with no
// keyboard in reach: 1–9, 0, "Cancella" and "Invio", keys of at least 64 × 64 px. Its keys
// never take the focus. A digit or Cancella (Backspace) reaches the answer box as a key event,
// so the box and whoever filters its keys see it as typed on a keyboard; they do nothing while
// the focus is on the "move on" control. Invio is Enter on whichever control has the focus.
class Keypad : public QWidget
{
    Q_OBJECT

public:
    static constexpr int KeySize = 64;
    static constexpr int Gap = 6;

    explicit Keypad(QWidget *parent);

    // The answer box the digits go to, and the control on which they do nothing.
    void setTargets(QWidget *answer, QWidget *moveOn);

    // Keys and captions this many times their designed size (the window on a small screen).
    void setScale(qreal scale);

    // "tasto0" … "tasto9", "tastoCancella", "tastoInvio".
    QPushButton *key(const QString &name) const;

private:
    void typeKey(int key, const QString &text);
    void enter();

    struct Designed
    {
        QPushButton *key;
        QRect place;
        QFont font;
    };
    QList<Designed> m_designed;
    QWidget *m_answer = nullptr;
    QWidget *m_moveOn = nullptr;
};

} // namespace ui
