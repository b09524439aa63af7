// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;

namespace ui {

// The teacher's options, "Impostazioni": how far the numbers go, whether the
// dictation is heard only, and when the keypad shows on the screen. Keyboard
// alone works: the arrows choose in a group, Tab moves on, Space ticks, Enter
// is OK and Escape is Annulla. Locked by the school, it shows the options in
// force with every choice disabled, and only closes.
class ImpostazioniDialog : public QDialog
{
    Q_OBJECT

public:
    // The ranges offered; a range set otherwise (a school's preset) is offered too.
    static constexpr int Ranges[] = {10, 20, 100, 999, 9'999, 99'999, 999'999, 9'999'999};
    static constexpr int DefaultRange = 999;

    enum class Keypad { Automatico, Sempre, Mai };

    struct Choices
    {
        int massimo = DefaultRange;
        bool ascolto = false;
        Keypad tastierino = Keypad::Automatico;
        bool errori = false;
    };

    ImpostazioniDialog(const Choices &current, bool locked, QWidget *parent = nullptr);
    ImpostazioniDialog(int massimo, bool ascolto, QWidget *parent = nullptr);
    ~ImpostazioniDialog() override;

    Choices choices() const;
    int massimo() const;
    bool ascolto() const;
    Keypad tastierino() const;
    bool errori() const;
    bool locked() const { return m_locked; }

    QGroupBox *range() const { return m_range; }
    QCheckBox *listening() const { return m_ascolto; }
    QGroupBox *keypad() const { return m_keypad; }
    QCheckBox *mistakes() const { return m_errori; }
    // The line that says the school locked the options; hidden when it did not.
    QLabel *lockNotice() const { return m_lockNotice; }
    QDialogButtonBox *buttons() const { return m_buttons; }

private:
    QGroupBox *m_range = nullptr;
    QButtonGroup *m_massimo = nullptr;
    QCheckBox *m_ascolto = nullptr;
    QGroupBox *m_keypad = nullptr;
    QButtonGroup *m_tastierino = nullptr;
    QCheckBox *m_errori = nullptr;
    QLabel *m_lockNotice = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_locked = false;
};

} // namespace ui
