// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/impostazionidialog.h"

#include "numbers/groups.h"

#include "ui/texts.h"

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

namespace {

// Tab enters a group of choices on the one chosen, as Qt arranges only once a button of the
// group has had the focus.
void tabToChosen(QButtonGroup *group)
{
    // The chosen button keeps Tab focus, and the others only take focus on a click. Tab therefore
    // lands on the chosen button even before the group has had the focus.
    for (QAbstractButton *button : group->buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

// This form is never locked, offers the keypad on Automatico, and leaves errori at false, its
// default in Choices.
ImpostazioniDialog::ImpostazioniDialog(int massimo, bool ascolto, QWidget *parent)
    : ImpostazioniDialog(Choices{massimo, ascolto, Keypad::Automatico}, false, parent)
{}

ImpostazioniDialog::ImpostazioniDialog(const Choices &current, bool locked, QWidget *parent)
    : QDialog(parent), m_locked(locked)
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
    // The offered ranges start as the presets in Ranges.
    QList<int> offered(std::begin(Ranges), std::end(Ranges));
    // A range outside the presets is added and the list sorted again, so the buttons stay in
    // ascending order. For example, 500 is shown between 100 and 999. The current range always
    // gets its own button.
    if (!offered.contains(current.massimo)) {
        offered << current.massimo;
        std::sort(offered.begin(), offered.end());
    }
    for (const int n : std::as_const(offered)) {
        const QString amount = QString::fromStdString(numbers::digitsWithPoints(n));
        auto *choice = new QRadioButton(
            n == DefaultRange ? texts::DialogDefault.arg(amount) : amount, m_range);
        choice->setObjectName(QStringLiteral("fino%1").arg(n));
        choice->setAccessibleName(QStringLiteral("Numeri fino a %1").arg(choice->text()));
        // Exactly one button matches current.massimo, because the current range is always in the
        // list.
        choice->setChecked(n == current.massimo);
        // The button's id is the range value itself, so massimo() reads it straight back from
        // checkedId().
        m_massimo->addButton(choice, n);
        rangeLayout->addWidget(choice);
    }

    m_ascolto = new QCheckBox(
        QStringLiteral("Dettato ad &ascolto (le parole compaiono dopo la risposta)"), this);
    m_ascolto->setObjectName(QStringLiteral("ascolto"));
    m_ascolto->setChecked(current.ascolto);

    m_keypad = new QGroupBox(texts::DialogKeypad, this);
    m_keypad->setObjectName(QStringLiteral("tastierino"));
    auto *keypadLayout = new QHBoxLayout(m_keypad);
    m_tastierino = new QButtonGroup(this);
    // Each mode is paired with its caption, and the buttons are made in this order.
    const std::pair<Keypad, const QString &> modes[] = {
        {Keypad::Automatico, texts::DialogKeypadAuto},
        {Keypad::Sempre, texts::DialogKeypadAlways},
        {Keypad::Mai, texts::DialogKeypadNever},
    };
    for (const auto &[mode, text] : modes) {
        auto *choice = new QRadioButton(text, m_keypad);
        // Both the object name and the accessible name are built from the caption.
        choice->setObjectName(QStringLiteral("tastierino") + text);
        choice->setAccessibleName(QStringLiteral("Tastierino numerico sullo schermo: ") + text);
        choice->setChecked(mode == current.tastierino);
        // The id is the enum's integer value, which tastierino() turns back into a Keypad.
        m_tastierino->addButton(choice, int(mode));
        keypadLayout->addWidget(choice);
    }

    m_errori = new QCheckBox(texts::DialogMistakes, this);
    m_errori->setObjectName(QStringLiteral("errori"));
    m_errori->setChecked(current.errori);

    // This runs only after every button's checked state is set, because the focus policy depends
    // on it.
    tabToChosen(m_massimo);
    tabToChosen(m_tastierino);

    // Locked, nothing changes: only how to hear the number again is worth saying.
    QString hintText = QStringLiteral("Per sentire di nuovo il numero: il pulsante Ripeti, il "
                                      "tasto F5 o un clic sul mago.");
    // Only an unlocked dialog says when changes take effect.
    if (!locked)
        hintText += QStringLiteral("\nLe modifiche valgono dal prossimo esercizio.");
    auto *hint = new QLabel(hintText, this);
    hint->setObjectName(QStringLiteral("suggerimento"));

    m_lockNotice = new QLabel(texts::DialogLocked, this);
    m_lockNotice->setObjectName(QStringLiteral("bloccato"));
    m_lockNotice->setWordWrap(true);
    QFont bold = m_lockNotice->font();
    bold.setBold(true);
    m_lockNotice->setFont(bold);
    // The notice is shown only when locked. A hidden label takes no room in the layout.
    m_lockNotice->setVisible(locked);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    // Cancel and Escape both reach reject().
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lockNotice);
    layout->addWidget(m_range);
    layout->addWidget(m_ascolto);
    layout->addWidget(m_keypad);
    layout->addWidget(m_errori);
    layout->addWidget(hint);
    layout->addWidget(m_buttons);
    // A fixed size follows the layout's size hint, so the dialog cannot be resized and shrinks
    // around the hidden notice.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Disabling a group box also disables its radio buttons. With OK hidden, Cancel is renamed and
    // made the default, so Enter closes without accepting.
    if (locked) {
        // The teacher sees what is in force, and can only close.
        for (QWidget *choice :
             std::initializer_list<QWidget *>{m_range, m_ascolto, m_keypad, m_errori})
            choice->setEnabled(false);
        m_buttons->button(QDialogButtonBox::Ok)->hide();
        QPushButton *close = m_buttons->button(QDialogButtonBox::Cancel);
        close->setText(texts::DialogClose);
        close->setDefault(true);
        close->setFocus();
    } else if (QAbstractButton *checked = m_massimo->checkedButton()) {
        checked->setFocus();
    }
}

ImpostazioniDialog::~ImpostazioniDialog() = default;

ImpostazioniDialog::Choices ImpostazioniDialog::choices() const
{
    // These values come from the widgets' state when called, not from the constructor's input,
    // whether or not the dialog was accepted.
    return {massimo(), ascolto(), tastierino(), errori()};
}

bool ImpostazioniDialog::errori() const
{
    return m_errori->isChecked();
}

int ImpostazioniDialog::massimo() const
{
    return m_massimo->checkedId();
}

bool ImpostazioniDialog::ascolto() const
{
    return m_ascolto->isChecked();
}

ImpostazioniDialog::Keypad ImpostazioniDialog::tastierino() const
{
    return Keypad(m_tastierino->checkedId());
}

} // namespace ui
