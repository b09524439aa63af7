// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/wizardagent.h"

#include "character/characterfile.h"

namespace character {

WizardAgent::WizardAgent(QWidget *window, WizardCharacter::VoiceFactory voices, qreal timeScale)
    : Agent(window), m_window(window), m_voices(std::move(voices)), m_timeScale(timeScale)
{}

WizardAgent::~WizardAgent() = default;

// Walks the loaded characters in load order and returns the first whose name matches regardless of
// case, so "Merlin" and "merlin" count as the same character.
WizardCharacter *WizardAgent::find(const QString &name) const
{
    for (const auto &c : m_characters)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

// Names are unique regardless of case: a second load under an existing name throws before the file
// at path is touched.
Request WizardAgent::Load(const QString &name, const QString &path)
{
    if (find(name))
        throw CharacterError(QStringLiteral("Il personaggio «%1» è già caricato.").arg(name));
    PreparedCharacter prepared = PreparedCharacter::take(path);
    // The prepared file is shared and const, so a copy carries the new name and the prepared
    // original stays as it was.
    if (prepared.file->name != name) {
        // The collection knows him by the name he was loaded under.
        auto renamed = std::make_shared<CharacterFile>(*prepared.file);
        renamed->name = name;
        prepared.file = std::move(renamed);
    }
    m_characters.push_back(
        std::make_unique<WizardCharacter>(prepared, m_window, m_voices, m_timeScale, nullptr));
    // Request ids count loads from 1: the first load returns 1, the second 2.
    return Request{++m_loads};
}

Character &WizardAgent::Item(const QString &name)
{
    if (WizardCharacter *c = find(name))
        return *c;
    // Asking for a character that was never loaded throws rather than returning a null reference.
    throw CharacterError(QStringLiteral("Il personaggio «%1» non è caricato.").arg(name));
}

} // namespace character
