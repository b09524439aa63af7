// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/impostazionidialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

ImpostazioniDialog::ImpostazioniDialog(int massimo, bool ascolto, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Impostazioni"));
    setWindowTitle(QStringLiteral("Impostazioni"));
    setModal(true);
    setAccessibleName(QStringLiteral("Impostazioni"));
    setAccessibleDescription(QStringLiteral("Impostazioni dell'insegnante per il dettato"));

    m_range = new QGroupBox(QStringLiteral("&Numeri fino a"), this);
    m_range->setObjectName(QStringLiteral("range"));
    auto *rangeLayout = new QHBoxLayout(m_range);
    m_massimo = new QButtonGroup(this);
    QList<int> offered(std::begin(Ranges), std::end(Ranges));
    if (!offered.contains(massimo)) {
        offered << massimo;
        std::sort(offered.begin(), offered.end());
    }
    for (const int n : std::as_const(offered)) {
        auto *choice = new QRadioButton(QString::number(n), m_range);
        choice->setObjectName(QStringLiteral("fino%1").arg(n));
        choice->setAccessibleName(QStringLiteral("Numeri fino a %1").arg(n));
        choice->setChecked(n == massimo);
        m_massimo->addButton(choice, n);
        rangeLayout->addWidget(choice);
    }

    m_ascolto = new QCheckBox(
        QStringLiteral("Dettato ad &ascolto (le parole compaiono dopo la risposta)"), this);
    m_ascolto->setObjectName(QStringLiteral("ascolto"));
    m_ascolto->setChecked(ascolto);

    auto *hint = new QLabel(QStringLiteral("Per sentire di nuovo il numero: tasto F5 o un clic sul "
                                           "mago.\nLe modifiche valgono dal prossimo esercizio."),
                            this);
    hint->setObjectName(QStringLiteral("suggerimento"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_range);
    layout->addWidget(m_ascolto);
    layout->addWidget(hint);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (QAbstractButton *checked = m_massimo->checkedButton())
        checked->setFocus();
}

ImpostazioniDialog::~ImpostazioniDialog() = default;

int ImpostazioniDialog::massimo() const
{
    return m_massimo->checkedId();
}

bool ImpostazioniDialog::ascolto() const
{
    return m_ascolto->isChecked();
}

} // namespace ui
