// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/speech/voicemodule.h"
#include "character/voice.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <thread>

namespace character {

// Loads the voice module (voicemodule.h) on a worker thread, once, so that the libraries it
// brings are mapped and linked off the UI thread.
class VoiceModuleLoader : public QObject
{
    Q_OBJECT

public:
    // Tries each candidate file in turn.
    explicit VoiceModuleLoader(QStringList candidates, QObject *parent = nullptr);
    // Waits for the worker and lets the module's synthesis thread go.
    ~VoiceModuleLoader() override;

    // The program's loader, until the application ends: the module where it is installed
    // beside the program, or else next to the program itself (the build tree).
    static VoiceModuleLoader &program();

    // Starts loading and returns at once; later calls do nothing.
    void start();
    bool isDone() const { return m_done; }
    // The loaded module; null while loading, or when none could be loaded (fault() says why).
    const voicemodule::Module *module() const { return m_module; }
    QString fault() const { return m_fault; }

signals:
    // Once, on this object's thread, when loading has ended, whether or not it found a module.
    void done();

private:
    void finish(const voicemodule::Module *module, const QString &why);

    QStringList m_candidates;
    std::thread m_worker;
    bool m_started = false;
    bool m_done = false;
    const voicemodule::Module *m_module = nullptr;
    QString m_fault;
};

// The tutor's voice in the program: espeak's from the voice module once it is loaded. Until
// then the voice keeps the last text it was asked to say and says it then; without a module
// every text fails (Voice::failed), with the reason the module could not be loaded.
class ModuleVoice : public Voice, private voicemodule::Listener
{
    Q_OBJECT

public:
    explicit ModuleVoice(QObject *parent = nullptr,
                         VoiceModuleLoader &loader = VoiceModuleLoader::program());
    ~ModuleVoice() override;

    void say(const QString &text) override;
    void stop() override;
    bool audible() const override;

private:
    void attach();
    void onWord(int position, int length) override;
    void onLevel(float loudness) override;
    void onFinished() override;
    void onFailed(const QString &why) override;
    void fail();

    QPointer<VoiceModuleLoader> m_loader;
    std::unique_ptr<voicemodule::Speaker> m_speaker;
    std::optional<QString> m_held;
    quint64 m_generation = 0; // moves on with every say() and stop()
};

} // namespace character
