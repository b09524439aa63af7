// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <QtGlobal>

namespace character {

// Stands for an action the character carries out later. Callers may drop it at
// once: nothing ever waits for a request.
struct Request
{
    quint64 id = 0;
};

// A loaded character. Every request returns at once; the character carries the
// requests out later, one after another, in the order they were issued.
class Character
{
public:
    virtual ~Character() = default;

    virtual Request Show() = 0;
    virtual Request MoveTo(int x, int y) = 0;           // screen pixels
    virtual Request Play(const QString &animation) = 0; // any letter case
    virtual Request Speak(const QString &text) = 0;     // an empty text completes at once

    // The placement value the game sets: the character's height in pixels.
    virtual int Height() const = 0;
    virtual void setHeight(int pixels) = 0;
};

} // namespace character
