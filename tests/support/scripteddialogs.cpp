// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scripteddialogs.h"

#include "ui/riepilogodialog.h"

namespace testsupport {

// Moves the hook out and clears it before calling it, so it fires at most once even if it opens
// another box, and it may install a new hook for the next box.
void ScriptedDialogs::runWhileOpen()
{
    if (whileOpen) {
        auto run = std::move(whileOpen);
        whileOpen = nullptr;
        run();
    }
}

// Runs the hook first, then takes the script's next answer, then asks the answerer; an invalid
// QVariant tells the caller to use its default answer.
QVariant ScriptedDialogs::next()
{
    runWhileOpen();
    if (!script.isEmpty())
        return script.takeFirst();
    // shown.last() is the box the caller appended just before calling next().
    return answerer ? answerer(shown.last()) : QVariant();
}

int ScriptedDialogs::MsgBox(const QString &prompt, int style, const QString &title)
{
    shown.append({QStringLiteral("MsgBox"), prompt, title, style, {}, {}});
    const QVariant answer = next();
    if (answer.isValid())
        return answer.toInt();
    // The low three style bits pick the button set; Yes/No answers Yes unless DefaultButton2 is
    // set, e.g. YesNo|DefaultButton2 gives No.
    if ((style & 0x7) == YesNo)
        return (style & DefaultButton2) ? No : Yes;
    return Ok;
}

QString ScriptedDialogs::InputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    shown.append({QStringLiteral("InputBox"), prompt, title, 0, defaultText, {}});
    const QVariant answer = next();
    return answer.isValid() ? answer.toString() : defaultText;
}

void ScriptedDialogs::Riepilogo(const ui::Review &review)
{
    shown.append({QStringLiteral("Riepilogo"), {}, QStringLiteral("Riepilogo"), 0, {}, {}});
    runWhileOpen();
    if (reviewed)
        reviewed(review);
}

std::optional<game::TeacherSettings>
ScriptedDialogs::Impostazioni(const game::TeacherSettings &current)
{
    shown.append(
        {QStringLiteral("Impostazioni"), {}, QStringLiteral("Impostazioni"), 0, {}, current});
    runWhileOpen();
    // Starting from current means OK on the shown options; a scripted entry is taken even when the
    // dialog is locked.
    std::optional<game::TeacherSettings> answer = current;
    if (!settingsScript.isEmpty())
        answer = settingsScript.takeFirst();
    // Locked, the real box has no OK: whatever the script says, nothing is chosen.
    if (current.bloccato)
        return std::nullopt;
    return answer;
}

} // namespace testsupport
