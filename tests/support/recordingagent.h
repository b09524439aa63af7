// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/agent.h"
#include "tests/support/recordingcharacter.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace testsupport {

// A character control that keeps the ordered list of everything asked of it,
// across every character and every window, in `log`: "Load Merlin C:\..."
// and the entries of its RecordingCharacters.
class RecordingAgent : public character::Agent, private character::CharacterCollection
{
    Q_OBJECT

public:
    RecordingAgent(QStringList &log, QObject *parent);
    ~RecordingAgent() override;

    character::CharacterCollection &Characters() override { return *this; }
    // The loaded character of that name, or null.
    RecordingCharacter *find(const QString &name) const;

    // Makes the next Load fail with this message (empty: loads succeed).
    static inline QString failNextLoad;
    // Characters loaded from now on hold their requests (RecordingCharacter::hold).
    static inline bool holdNewCharacters = false;

private:
    character::Request Load(const QString &name, const QString &path) override;
    character::Character &Item(const QString &name) override;

    QStringList &m_log;
    std::vector<std::unique_ptr<RecordingCharacter>> m_loaded;
};

} // namespace testsupport
