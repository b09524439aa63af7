// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingagent.h"

namespace testsupport {

RecordingAgent::RecordingAgent(QStringList &log, QObject *parent)
    : character::Agent(parent), m_log(log)
{}

RecordingAgent::~RecordingAgent() = default;

// The attempt is logged before it can fail, so a failing Load still shows in the log; failNextLoad
// is shared by every agent and cleared on first use, so only one Load fails.
character::Request RecordingAgent::Load(const QString &name, const QString &path)
{
    m_log << QStringLiteral("Load %1 %2").arg(name, path);
    if (!failNextLoad.isEmpty()) {
        const QString message = failNextLoad;
        failNextLoad.clear();
        throw character::CharacterError(message);
    }
    m_loaded.push_back(std::make_unique<RecordingCharacter>(name, m_log));
    // Holding is taken from holdNewCharacters now; changing it later leaves characters already
    // loaded as they are.
    m_loaded.back()->hold(holdNewCharacters);
    // The id is the log's length after this entry, which grows with each logged call.
    return character::Request{quint64(m_log.size())};
}

RecordingCharacter *RecordingAgent::find(const QString &name) const
{
    // Case-insensitive, first match: loading a name twice keeps both characters, but only the
    // first is ever found.
    for (const auto &c : m_loaded)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

character::Character &RecordingAgent::Item(const QString &name)
{
    if (RecordingCharacter *c = find(name))
        return *c;
    // An unknown name throws rather than returning null.
    throw character::CharacterError(
        QStringLiteral("Il personaggio «%1» non è caricato.").arg(name));
}

} // namespace testsupport
