// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/balloonagent.h"

#include "character/characterfile.h"

namespace character {

BalloonAgent::BalloonAgent(QWidget *window, BalloonCharacter::Timing timing)
    : Agent(window), m_window(window), m_timing(timing)
{
}

BalloonAgent::~BalloonAgent() = default;

BalloonCharacter *BalloonAgent::find(const QString &name) const
{
    // Letter case is ignored, so "Tutor" and "tutor" are the same character.
    for (const auto &c : m_characters)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

Request BalloonAgent::Load(const QString &name, const QString &path)
{
    // The name is checked before the file is read. A second load under a taken name throws and
    // adds nothing.
    if (find(name))
        throw CharacterError(
            QStringLiteral("Il personaggio «%1» è già caricato.").arg(name));
    CharacterFile file = CharacterFile::read(path);
    file.name = name; // the collection knows it by the name it was loaded under
    // Owned by the vector with no Qt parent, so each character is destroyed with the agent.
    m_characters.push_back(std::make_unique<BalloonCharacter>(file, m_window, m_timing, nullptr));
    // Ids count the loads that got this far, starting at 1.
    return Request{++m_loads};
}

Character &BalloonAgent::Item(const QString &name)
{
    if (BalloonCharacter *c = find(name))
        return *c;
    throw CharacterError(QStringLiteral("Il personaggio «%1» non è caricato.").arg(name));
}

} // namespace character
