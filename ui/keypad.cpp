// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keypad.h"

#include "ui/looks.h"
#include "ui/texts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

// Sends a key down and up as a keyboard would: the release goes to whichever control has the
// focus once the press is handled (Enter in the answer box hands it to "Nuovo calcolo").
void sendKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QWidget *now = target->window()->focusWidget();
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(now ? now : target, &release);
}

} // namespace

Keypad::Keypad(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keypad"));
    setAccessibleName(texts::KeypadName);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);

    const QFont digitFont = looks::font(looks::Face::Arial, 20, true);
    const QFont wordFont = looks::font(looks::Face::MsSansSerif, 8.25, true);
    const auto place = [this](QPushButton *button, int column, int row) {
        button->setGeometry(column * (KeySize + Gap), row * (KeySize + Gap), KeySize, KeySize);
        // A key pressed on the screen must leave the focus where the child is typing.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    };

    // Laid out as on a telephone and on the keypads children meet at school: 1 2 3 on top.
    for (int digit = 1; digit <= 9; ++digit) {
        auto *button = new QPushButton(QString::number(digit), this);
        button->setObjectName(QStringLiteral("tasto%1").arg(digit));
        button->setFont(digitFont);
        place(button, (digit - 1) % 3, (digit - 1) / 3);
        connect(button, &QPushButton::clicked, this,
                [this, digit] { typeKey(Qt::Key_0 + digit, QString::number(digit)); });
    }
    auto *cancella = new QPushButton(texts::KeypadDelete, this);
    cancella->setObjectName(QStringLiteral("tastoCancella"));
    cancella->setFont(wordFont);
    cancella->setAccessibleDescription(texts::KeypadDeleteDescription);
    place(cancella, 0, 3);
    connect(cancella, &QPushButton::clicked, this,
            [this] { typeKey(Qt::Key_Backspace, QStringLiteral("\b")); });

    auto *zero = new QPushButton(QStringLiteral("0"), this);
    zero->setObjectName(QStringLiteral("tasto0"));
    zero->setFont(digitFont);
    place(zero, 1, 3);
    connect(zero, &QPushButton::clicked, this, [this] { typeKey(Qt::Key_0, QStringLiteral("0")); });

    auto *invio = new QPushButton(texts::KeypadEnter, this);
    invio->setObjectName(QStringLiteral("tastoInvio"));
    invio->setFont(wordFont);
    invio->setAccessibleDescription(texts::KeypadEnterDescription);
    place(invio, 2, 3);
    connect(invio, &QPushButton::clicked, this, &Keypad::enter);

    resize(3 * KeySize + 2 * Gap, 4 * KeySize + 3 * Gap);
    for (QPushButton *key : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        m_designed.append({key, key->geometry(), key->font()});
}

void Keypad::setScale(qreal scale)
{
    const auto scaled = [scale](int n) {
        return qRound(n * scale);
    };
    for (const Designed &d : std::as_const(m_designed)) {
        d.key->setGeometry(scaled(d.place.x()), scaled(d.place.y()), scaled(d.place.width()),
                           scaled(d.place.height()));
        QFont font = d.font;
        font.setPointSizeF(d.font.pointSizeF() * scale);
        d.key->setFont(font);
    }
}

void Keypad::setTargets(QWidget *answer, QWidget *moveOn)
{
    m_answer = answer;
    m_moveOn = moveOn;
}

QPushButton *Keypad::key(const QString &name) const
{
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

void Keypad::typeKey(int key, const QString &text)
{
    if (!m_answer || !m_answer->isEnabled())
        return;
    QWidget *focus = window()->focusWidget();
    // After the verdict the answer is done with: the focus is on "Nuovo calcolo", and a key
    // typed there on a keyboard types nothing either.
    if (m_moveOn && focus == m_moveOn)
        return;
    if (focus != m_answer)
        m_answer->setFocus(Qt::OtherFocusReason);
    sendKey(m_answer, key, text);
}

void Keypad::enter()
{
    QWidget *focus = window()->focusWidget();
    if (!focus)
        return;
    sendKey(focus, Qt::Key_Return, QStringLiteral("\r"));
}

} // namespace ui
