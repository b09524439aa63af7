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
        QString kind; // "MsgBox", "InputBox", "Impostazioni", "Riepilogo"
        QString prompt;
        QString title;
        int style = 0;
        QString defaultText;
        game::TeacherSettings settings; // what the teacher's dialog was opened on
    };

    QList<Shown> shown;
    // Answers, taken in order: an int for a message box, a QString for an input box.
    QList<QVariant> script;
    // Runs while a box is open (to act "under" the modal box).
    std::function<void()> whileOpen;
    // Answers a box when the script is empty (instead of the default answer).
    std::function<QVariant(const Shown &)> answerer;
    // Answers for the teacher's dialog, taken in order: the options chosen, or none for
    // Annulla. With none left it is answered as Enter would: OK on the options it shows.
    QList<std::optional<game::TeacherSettings>> settingsScript;
    // Called with each review shown.
    std::function<void(const ui::Review &)> reviewed;
    int beeps = 0;

    int MsgBox(const QString &prompt, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    void Beep() override { ++beeps; }
    std::optional<game::TeacherSettings>
    Impostazioni(const game::TeacherSettings &current) override;
    void Riepilogo(const ui::Review &review) override;

private:
    void runWhileOpen();
    QVariant next();
};

} // namespace testsupport
