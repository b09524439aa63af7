// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace game {

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

} // namespace

int QtDialogs::MsgBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(m_window);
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
        // Only Yes or No closes it: Escape and the close button do nothing.
        box.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
        do {
            box.exec();
        } while (box.clickedButton() != yes && box.clickedButton() != no);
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

void QtDialogs::Beep()
{
    QApplication::beep();
}

} // namespace game
