// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/agent.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace testsupport {

// A character control that carries nothing out and keeps the ordered list of
// everything asked of it, across every character and every window, in `log`.
// Entries: "Load Merlin C:\...", "Show", "MoveTo 250 175", "Play Announce",
// "Height 205", "Speak <text>".
class RecordingAgent : public character::Agent, private character::CharacterCollection
{
    Q_OBJECT

public:
    RecordingAgent(QStringList &log, QObject *parent);
    ~RecordingAgent() override;

    character::CharacterCollection &Characters() override { return *this; }

    // Makes the next Load fail with this message (empty: loads succeed).
    static inline QString failNextLoad;

private:
    character::Request Load(const QString &name, const QString &path) override;
    character::Character &Item(const QString &name) override;

    class Recorder;
    QStringList &m_log;
    std::vector<std::unique_ptr<Recorder>> m_loaded;
};

} // namespace testsupport
