// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/agent.h"
#include "character/ballooncharacter.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace character {

// The character control of a window whose characters speak in balloons.
class BalloonAgent : public Agent, private CharacterCollection
{
    Q_OBJECT

public:
    explicit BalloonAgent(QWidget *window, BalloonCharacter::Timing timing = {});
    ~BalloonAgent() override;

    CharacterCollection &Characters() override { return *this; }
    // The loaded character of that name, or null.
    BalloonCharacter *find(const QString &name) const;

private:
    Request Load(const QString &name, const QString &path) override;
    Character &Item(const QString &name) override;

    QPointer<QWidget> m_window;
    BalloonCharacter::Timing m_timing;
    std::vector<std::unique_ptr<BalloonCharacter>> m_characters;
    quint64 m_loads = 0;
};

} // namespace character
