// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/character.h"

#include <QObject>

#include <functional>
#include <stdexcept>

class QWidget;

namespace character {

// A failed Load or an Item that is not loaded. The message is Italian, for the
// teacher who sees it, and names the file and the fault.
class CharacterError : public std::runtime_error
{
public:
    explicit CharacterError(const QString &message);

    QString message() const { return m_message; }

private:
    QString m_message;
};

// The characters loaded into one Agent, by name (letter case ignored).
class CharacterCollection
{
public:
    virtual ~CharacterCollection() = default;

    // Loads the character file at path under name; throws CharacterError when
    // the file cannot be found or is not a valid character.
    virtual Request Load(const QString &name, const QString &path) = 0;
    // Throws CharacterError when no character of that name is loaded.
    virtual Character &Item(const QString &name) = 0;
};

// The character control of a window: the characters loaded into it live and
// die with it.
class Agent : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual CharacterCollection &Characters() = 0;
};

// Creates the character control for a window; the control is a child of it.
using AgentFactory = std::function<Agent *(QWidget *window)>;

} // namespace character
