// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace character {

// Says one text at a time and reports what the listener hears, so the balloon
// can mark each word as it is heard and the mouth can follow the loudness.
// say() returns at once; the work happens elsewhere (a synthesis thread, the
// audio device) and comes back as signals on the object's thread.
class Voice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts saying text, stopping whatever was being said. An empty text
    // finishes at once (finished() is still emitted, from the event loop).
    virtual void say(const QString &text) = 0;
    // Stops at once; nothing more is emitted for the text that was stopped.
    virtual void stop() = 0;
    // Whether sound really comes out (false: silent, with the speech's timing). After a text,
    // whether its sound came out.
    virtual bool audible() const = 0;

signals:
    // The word at [position, position + length) of the text is being heard now.
    void wordStarted(int position, int length);
    // Loudness of what is being heard, 0..1, a few dozen times a second.
    void level(float loudness);
    void finished();
    // The text given to say() cannot be said: nothing more comes of it. why names what is
    // missing, in a few words for standard error.
    void failed(const QString &why);
};

} // namespace character
