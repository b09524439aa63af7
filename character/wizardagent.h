// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/agent.h"
#include "character/wizardcharacter.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace character {

// The character control of a window whose characters are animated puppets
// drawn over it.
class WizardAgent : public Agent, private CharacterCollection
{
    Q_OBJECT

public:
    // voices makes each character's voice (none: silent, at a reading pace);
    // timeScale below 1 makes everything run faster (tests).
    explicit WizardAgent(QWidget *window, WizardCharacter::VoiceFactory voices = {},
                         qreal timeScale = 1);
    ~WizardAgent() override;

    CharacterCollection &Characters() override { return *this; }
    // The loaded character of that name, or null.
    WizardCharacter *find(const QString &name) const;

private:
    Request Load(const QString &name, const QString &path) override;
    Character &Item(const QString &name) override;

    QPointer<QWidget> m_window;
    WizardCharacter::VoiceFactory m_voices;
    qreal m_timeScale;
    std::vector<std::unique_ptr<WizardCharacter>> m_characters;
    quint64 m_loads = 0;
};

} // namespace character
