// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the program and the voice module know of each other. The module holds espeak and the
// sound server's library, so that the program starts without them and loads them once its
// window is on screen. Plain C++ interfaces cross, and
// QString, a value of the Qt Core both sides share; no QObject, signal or meta-object does:
// each side keeps those to itself.
namespace character::voicemodule {

// Raised whenever what crosses changes; the program takes no module of another version.
inline constexpr int Version = 2;
// The one symbol the module exports: `const Module *contalesto_voice_module()`.
inline constexpr char EntryName[] = "contalesto_voice_module";

// What a voice of the module reports, on the thread that made it.
class Listener
{
public:
    virtual void onWord(int position, int length) = 0;
    virtual void onLevel(float loudness) = 0;
    virtual void onFinished() = 0;
    virtual void onFailed(const QString &why) = 0;

protected:
    ~Listener() = default;
};

// A voice of the module: the Voice interface without its signals.
class Speaker
{
public:
    virtual ~Speaker() = default;
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;
    virtual bool audible() const = 0;
};

struct Module
{
    int version;
    // Starts loading espeak on the synthesis thread and returns at once. The UI thread only,
    // like everything below.
    void (*prepare)();
    // A new voice reporting to listener: espeak's through the default audio output; a text
    // espeak cannot say fails (onFailed). Delete it before the listener goes.
    Speaker *(*create)(Listener *listener);
    // Lets the synthesis thread go once the last voice has; before the application ends.
    void (*release)();
};

} // namespace character::voicemodule
