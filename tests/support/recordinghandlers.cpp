// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordinghandlers.h"

namespace testsupport {

// Counts exact matches in calls: after two resizes, count("Form_Resize") is 2.
qsizetype RecordingHandlers::count(const char *handler) const
{
    return calls.count(QLatin1String(handler));
}

void RecordingHandlers::Form_Activate()
{
    calls << QStringLiteral("Form_Activate");
    // The hook runs after the call is recorded, so a hook reading calls already sees this one.
    if (onActivate)
        onActivate();
}

void RecordingHandlers::Form_Click()
{
    calls << QStringLiteral("Form_Click");
}

void RecordingHandlers::Form_Resize()
{
    calls << QStringLiteral("Form_Resize");
}

void RecordingHandlers::Command3_Click()
{
    calls << QStringLiteral("Command3_Click");
}

void RecordingHandlers::cmdNext_Click()
{
    calls << QStringLiteral("cmdNext_Click");
}

void RecordingHandlers::cmdExit_Click()
{
    calls << QStringLiteral("cmdExit_Click");
}

// KeyAscii is a reference: whatever onKeyPress leaves in it is what the window's caller sees
// afterwards.
void RecordingHandlers::Text3_KeyPress(qint16 &KeyAscii)
{
    calls << QStringLiteral("Text3_KeyPress");
    // The key is kept as it arrived, before onKeyPress can change it.
    keys << KeyAscii;
    if (onKeyPress)
        onKeyPress(KeyAscii);
}

// Like the other plain handlers, only records its name.
void RecordingHandlers::Next_Click()
{
    calls << QStringLiteral("Next_Click");
}

void RecordingHandlers::Impostazioni_Click()
{
    calls << QStringLiteral("Impostazioni_Click");
}

void RecordingHandlers::Ripeti_Click()
{
    calls << QStringLiteral("Ripeti_Click");
}

} // namespace testsupport
