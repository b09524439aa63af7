// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/dialogs.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace testsupport {

// Answers the game's boxes from a script and remembers every box shown. With
// the script empty a box is answered as Enter would: a message box with its
// default button, the input box with OK on the offered text.
class ScriptedDialogs : public game::Dialogs
{
public:
    struct Shown
    {
        QString kind; // "MsgBox", "InputBox"
        QString prompt;
        QString title;
        int style = 0;
        QString defaultText;
    };

    QList<Shown> shown;
    // Answers, taken in order: an int for a message box, a QString for an input box.
    QList<QVariant> script;
    // Runs while a box is open (to act "under" the modal box).
    std::function<void()> whileOpen;
    // Answers a box when the script is empty (instead of the default answer).
    std::function<QVariant(const Shown &)> answerer;
    int beeps = 0;

    int MsgBox(const QString &prompt, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    void Beep() override { ++beeps; }

private:
    QVariant next();
};

} // namespace testsupport
