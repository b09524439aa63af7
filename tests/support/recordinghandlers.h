// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/tavola.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace testsupport {

// The window's handlers for tests of the window alone: keeps the order in which the window ran
// them and the key codes Text3_KeyPress saw; a test may add behaviour to two of them.
class RecordingHandlers : public ui::TavolaHandlers
{
public:
    QStringList calls;
    QList<qint16> keys;
    std::function<void()> onActivate;
    std::function<void(qint16 &)> onKeyPress;

    qsizetype count(const char *handler) const;

    void Form_Activate() override;
    void Form_Click() override;
    void Form_Resize() override;
    void Command3_Click() override;
    void cmdNext_Click() override;
    void cmdExit_Click() override;
    void Text3_KeyPress(qint16 &KeyAscii) override;
    void Next_Click() override;
    void Impostazioni_Click() override;
    void Ripeti_Click() override;
};

} // namespace testsupport
