// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/modulevoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

#include <utility>

namespace character {

namespace {
// Created by the first program() call and deleted, and set back to null, by the post routine
// registered there.
VoiceModuleLoader *programLoader = nullptr;
} // namespace

VoiceModuleLoader::VoiceModuleLoader(QStringList candidates, QObject *parent)
    : QObject(parent), m_candidates(std::move(candidates))
{}

VoiceModuleLoader::~VoiceModuleLoader()
{
    // Joined before the module is released, so the worker has stopped touching the library; a
    // queued finish() still waiting is dropped along with this object, its context.
    if (m_worker.joinable())
        m_worker.join();
    if (m_module)
        m_module->release();
}

VoiceModuleLoader &VoiceModuleLoader::program()
{
    if (!programLoader) {
        // The installed module directory comes first and the program's own directory second; the
        // worker tries them in that order and stops at the first that loads.
        const QDir here(QCoreApplication::applicationDirPath());
        const QString file = QStringLiteral(CONTALESTO_VOICE_MODULE_FILE);
        programLoader = new VoiceModuleLoader(
            {QDir::cleanPath(here.filePath(QStringLiteral(CONTALESTO_VOICE_MODULE_DIR "/") + file)),
             here.filePath(file)});
        // Its synthesis thread ends while Qt is still whole.
        qAddPostRoutine([] { delete std::exchange(programLoader, nullptr); });
    }
    return *programLoader;
}

void VoiceModuleLoader::start()
{
    // std::exchange returns the old flag, so only the first call reaches the assignment below; a
    // second assignment to a joinable std::thread would terminate the process.
    if (std::exchange(m_started, true))
        return;
    // The candidates are copied into the lambda, so the worker never reads this object's members.
    m_worker = std::thread([this, candidates = m_candidates] {
        const voicemodule::Module *found = nullptr;
        QStringList faults;
        for (const QString &path : candidates) {
            // A missing file adds no fault, so when no candidate exists the message below lists
            // every path tried.
            if (!QFileInfo::exists(path))
                continue;
            QLibrary library(path);
            library.setLoadHints(QLibrary::PreventUnloadHint); // its threads and objects stay
            if (!library.load()) {
                faults << library.errorString();
                continue;
            }
            const auto entry = reinterpret_cast<const voicemodule::Module *(*)()>(
                library.resolve(voicemodule::EntryName));
            const voicemodule::Module *module = entry ? entry() : nullptr;
            if (!module || module->version != voicemodule::Version) {
                faults << QStringLiteral("%1 is not a voice module of this program").arg(path);
                continue;
            }
            found = module;
            break;
        }
        if (!found && faults.isEmpty())
            faults << QStringLiteral("no voice module at %1").arg(candidates.join(u", "));
        const QString why = faults.join(u"; ");
        // The result goes back as a queued call on this object's thread, so finish() and every
        // write to m_done, m_module and m_fault happen there.
        QMetaObject::invokeMethod(
            this, [this, found, why] { finish(found, why); }, Qt::QueuedConnection);
    });
}

void VoiceModuleLoader::finish(const voicemodule::Module *module, const QString &why)
{
    m_done = true;
    m_module = module;
    // prepare() runs before done() is emitted, so a voice attaching on done() finds the module
    // prepared.
    if (m_module)
        m_module->prepare();
    else
        m_fault = why;
    emit done();
}

ModuleVoice::ModuleVoice(QObject *parent, VoiceModuleLoader &loader)
    : Voice(parent), m_loader(&loader)
{
    // Constructing a voice does not start loading; the first say() does.
    if (loader.isDone())
        attach();
    else
        connect(&loader, &VoiceModuleLoader::done, this, &ModuleVoice::attach);
}

ModuleVoice::~ModuleVoice()
{
    m_speaker.reset(); // it reports to this object
}

void ModuleVoice::say(const QString &text)
{
    // A failure still queued from an earlier say() is dropped, because fail() compares
    // generations.
    ++m_generation;
    if (m_speaker)
        return m_speaker->say(text);
    if (m_loader && m_loader->isDone())
        return fail();
    // Only the latest text is held: a second say() before loading ends replaces the first.
    m_held = text;
    if (m_loader)
        m_loader->start(); // wanted now, whoever meant to start it
}

void ModuleVoice::stop()
{
    ++m_generation;
    // With the held text gone, attach() has nothing to say.
    m_held.reset();
    if (m_speaker)
        m_speaker->stop();
}

bool ModuleVoice::audible() const
{
    return m_speaker && m_speaker->audible();
}

void ModuleVoice::attach()
{
    if (m_speaker)
        return;
    // The voice passes itself as the listener, so the speaker reports through onWord(), onLevel(),
    // onFinished() and onFailed().
    if (m_loader && m_loader->module())
        m_speaker.reset(m_loader->module()->create(this));
    // Goes through say() again: with no module loaded, the loader is now done, so the held text
    // fails.
    if (m_held)
        say(*std::exchange(m_held, std::nullopt));
}

void ModuleVoice::fail()
{
    // From the event loop, as everything a voice reports.
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        if (generation == m_generation)
            emit failed(m_loader ? m_loader->fault()
                                 : QStringLiteral("the voice module was unloaded"));
    });
}

// These callbacks forward the speaker's reports unchanged as this voice's signals.
void ModuleVoice::onWord(int position, int length)
{
    emit wordStarted(position, length);
}

void ModuleVoice::onLevel(float loudness)
{
    emit level(loudness);
}

void ModuleVoice::onFinished()
{
    emit finished();
}

void ModuleVoice::onFailed(const QString &why)
{
    emit failed(why);
}

} // namespace character
