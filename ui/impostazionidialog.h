// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;

namespace ui {

// The teacher's options, "Impostazioni": how far the numbers go and whether
// the dictation is heard only. Keyboard alone works: the arrows choose the
// range, Tab moves on, Space ticks, Enter is OK and Escape is Annulla.
class ImpostazioniDialog : public QDialog
{
    Q_OBJECT

public:
    // The ranges offered; a range set otherwise (a school's preset) is offered too.
    static constexpr int Ranges[] = {10, 20, 100, 999};

    ImpostazioniDialog(int massimo, bool ascolto, QWidget *parent = nullptr);
    ~ImpostazioniDialog() override;

    int massimo() const;
    bool ascolto() const;

    QGroupBox *range() const { return m_range; }
    QCheckBox *listening() const { return m_ascolto; }
    QDialogButtonBox *buttons() const { return m_buttons; }

private:
    QGroupBox *m_range = nullptr;
    QButtonGroup *m_massimo = nullptr;
    QCheckBox *m_ascolto = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace ui
