// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/settingsstore.h"

#include <QString>

#include <optional>

class QWidget;

namespace ui {
struct Review;
}

namespace game {

// The modal boxes the game asks questions with. Styles and answers use the
// classic message-box codes: buttons 0 OK, 4 Yes/No; icon 16 stop, 32 question,
// 48 exclamation, 64 information; 256 makes the second button the default.
// Answers: 1 OK, 6 Yes, 7 No.
class Dialogs
{
public:
    enum Answer { Ok = 1, Yes = 6, No = 7 };
    enum Style {
        OkOnly = 0,
        YesNo = 4,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64,
        DefaultButton2 = 256
    };

    virtual ~Dialogs() = default;

    // An empty title shows the application's title.
    virtual int MsgBox(const QString &prompt, int style, const QString &title) = 0;
    // Returns the text entered, or the empty text when cancelled.
    virtual QString InputBox(const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;
    virtual void Beep() = 0;
    // The teacher's options, "Impostazioni", on the options now in force: the options chosen,
    // or none when the teacher cancelled. Locked by the school, the box only shows them and
    // gives none.
    virtual std::optional<TeacherSettings> Impostazioni(const TeacherSettings &current) = 0;
    // The review of the game's mistakes, "Riepilogo", until it is closed.
    virtual void Riepilogo(const ui::Review &review) = 0;
    // The window the boxes belong to (centred over it, modal to it).
    virtual void setWindow(QWidget *) {}
};

// Qt's own modal boxes, over the given window.
class QtDialogs : public Dialogs
{
public:
    void setWindow(QWidget *window) override { m_window = window; }

    int MsgBox(const QString &prompt, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    void Beep() override;
    std::optional<TeacherSettings> Impostazioni(const TeacherSettings &current) override;
    void Riepilogo(const ui::Review &review) override;

private:
    QWidget *m_window = nullptr;
};

} // namespace game
