// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fakevoice.h"

#include <QRegularExpression>
#include <QTimer>

namespace testsupport {

// With manual set, say() only records the text; the test drives every event itself through word(),
// loudness(), end() and fail().
FakeVoice::FakeVoice(VoiceLog &log, bool manual, QObject *parent)
    : Voice(parent), m_log(log), m_manual(manual)
{}

void FakeVoice::say(const QString &text)
{
    m_log.said << text;
    m_text = text;
    if (m_manual)
        return;
    QTimer::singleShot(0, this, [this, text] {
        // A later say() or stop() changes or clears m_text before this pass runs, so a replaced
        // utterance emits nothing: say("uno") then say("due") in one pass leaves only "due" to be
        // spoken.
        if (m_text != text)
            return;
        static const QRegularExpression word(QStringLiteral("\\S+"));
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Offsets count characters: "tre  gatti" gives wordStarted(0, 3), then wordStarted(5,
            // 5).
            emit wordStarted(int(m.capturedStart()), int(m.capturedLength()));
        }
        // Cleared before finished, so a say() made from a finished handler keeps its text.
        m_text.clear();
        emit finished();
    });
}

void FakeVoice::stop()
{
    ++m_log.stops;
    m_text.clear();
}

} // namespace testsupport
