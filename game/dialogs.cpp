// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/dialogs.h"

#include "ui/impostazionidialog.h"
#include "ui/riepilogodialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace game {

namespace {

// The application's title, which a box given no title of its own shows. Not Qt's application
// display name: Qt would append that to every other title the window manager sees.
QString titleOr(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Contalesto") : title;
}

// Qt's message box, made to close by its buttons only when asked: Qt's own box takes Escape and
// the window manager's close as a click on its escape button and, when none is set, picks No as
// that button itself.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    void setButtonsOnly(bool only) { m_buttonsOnly = only; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_buttonsOnly && event->matches(QKeySequence::Cancel))
            return; // taken here, so no window beneath sees it either
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (m_buttonsOnly)
            event->ignore();
        else
            QMessageBox::closeEvent(event);
    }

private:
    bool m_buttonsOnly = false;
};

ui::ImpostazioniDialog::Keypad toDialog(Tastierino tastierino)
{
    switch (tastierino) {
    case Tastierino::Sempre:
        return ui::ImpostazioniDialog::Keypad::Sempre;
    case Tastierino::Mai:
        return ui::ImpostazioniDialog::Keypad::Mai;
    case Tastierino::Automatico:
        break;
    }
    return ui::ImpostazioniDialog::Keypad::Automatico;
}

Tastierino fromDialog(ui::ImpostazioniDialog::Keypad keypad)
{
    switch (keypad) {
    case ui::ImpostazioniDialog::Keypad::Sempre:
        return Tastierino::Sempre;
    case ui::ImpostazioniDialog::Keypad::Mai:
        return Tastierino::Mai;
    case ui::ImpostazioniDialog::Keypad::Automatico:
        break;
    }
    return Tastierino::Automatico;
}

} // namespace

int QtDialogs::MsgBox(const QString &prompt, int style, const QString &title)
{
    MessageBox box(m_window);
    box.setWindowTitle(titleOr(title));
    box.setText(prompt);
    switch (style & 0x70) {
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if ((style & 0x7) == YesNo) {
        QPushButton *yes = box.addButton(QStringLiteral("&Sì"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton((style & DefaultButton2) ? no : yes);
        box.setButtonsOnly(true);
        box.exec();
        // Nothing but Yes or No closes it; should the program end while it is open, nothing
        // was agreed to.
        return box.clickedButton() == yes ? Yes : No;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return Ok;
}

QString QtDialogs::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog box(m_window);
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annulla"));
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

std::optional<TeacherSettings> QtDialogs::Impostazioni(const TeacherSettings &current)
{
    // On the heap: should the window go while the box is open, it takes the box with it.
    QPointer<ui::ImpostazioniDialog> box = new ui::ImpostazioniDialog(
        {current.massimo, current.ascolto, toDialog(current.tastierino), current.errori},
        current.bloccato, m_window);
    const int result = box->exec();
    if (!box)
        return std::nullopt;
    const ui::ImpostazioniDialog::Choices chosen = box->choices();
    delete box;
    if (result != QDialog::Accepted || current.bloccato)
        return std::nullopt;
    TeacherSettings settings = current;
    settings.massimo = chosen.massimo;
    settings.ascolto = chosen.ascolto;
    settings.tastierino = fromDialog(chosen.tastierino);
    settings.errori = chosen.errori;
    return settings;
}

void QtDialogs::Riepilogo(const ui::Review &review)
{
    // On the heap, for the same reason as the teacher's dialog.
    QPointer<ui::RiepilogoDialog> box = new ui::RiepilogoDialog(review, m_window);
    box->exec();
    delete box;
}

void QtDialogs::Beep()
{
    QApplication::beep();
}

} // namespace game
