// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingcharacter.h"

#include <QWidget>

#include <algorithm>

namespace testsupport {

RecordingCharacter::RecordingCharacter(QString name, QStringList &log, QObject *parent)
    : character::Character(parent), m_name(std::move(name)), m_log(log)
{}

character::Request RecordingCharacter::Show()
{
    return record(QStringLiteral("Show"));
}

character::Request RecordingCharacter::MoveTo(int x, int y)
{
    return record(QStringLiteral("MoveTo %1 %2").arg(x).arg(y));
}

character::Request RecordingCharacter::Play(const QString &animation)
{
    return record(QStringLiteral("Play ") + animation);
}

character::Request RecordingCharacter::Speak(const QString &text)
{
    return record(QStringLiteral("Speak ") + text);
}

character::Request RecordingCharacter::SpeakUnseen(const QString &text)
{
    return record(QStringLiteral("SpeakUnseen ") + text);
}

// Only a waiting request is really stopped: it leaves the queue, so catchUp() never carries it
// out; a request already done, or never made here, logs "Stop (done)".
void RecordingCharacter::Stop(character::Request request)
{
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                                 [&](const Waiting &w) { return w.id == request.id; });
    if (it == m_waiting.end()) {
        m_log << QStringLiteral("Stop (done)");
        return;
    }
    m_log << QStringLiteral("Stop ") + it->entry;
    m_waiting.erase(it);
}

// True only while held: not yet caught up and not stopped.
bool RecordingCharacter::isPending(character::Request request) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const Waiting &w) { return w.id == request.id; });
}

void RecordingCharacter::setKeepClear(const QList<QWidget *> &areas)
{
    // Replaces the earlier list; QPointer turns entries of deleted widgets into null.
    m_keepClear.clear();
    for (QWidget *w : areas)
        m_keepClear << w;
}

void RecordingCharacter::setNeverCover(const QList<QWidget *> &areas)
{
    m_neverCover.clear();
    for (QWidget *w : areas)
        m_neverCover << w;
}

// Unlike the surface scale, the height is logged.
void RecordingCharacter::setHeight(int pixels)
{
    m_height = pixels;
    m_log << QStringLiteral("Height %1").arg(pixels);
}

// Carries the queue out front first, so done() keeps the order of the calls; holding stays on, and
// later requests queue again.
void RecordingCharacter::catchUp()
{
    while (!m_waiting.empty()) {
        m_done << m_waiting.front().entry;
        m_waiting.pop_front();
    }
}

// Every call is logged at once, held or not: holding, Show then Speak "ciao" put both in the log,
// queue ids 1 and 2, and leave done() empty until catchUp().
character::Request RecordingCharacter::record(const QString &entry)
{
    m_log << entry;
    // Ids start at 1 and rise per character, so two characters can hand out the same id.
    const character::Request r{m_nextId++};
    if (m_holding)
        m_waiting.push_back({r.id, entry});
    else
        m_done << entry;
    return r;
}

} // namespace testsupport
