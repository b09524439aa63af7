// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/voice.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// What the fake voices were asked, kept beyond their lifetime.
struct VoiceLog
{
    QStringList said;
    int stops = 0;
};

// Says nothing (unless told it sounds). Driven by the test, or on its own: each
// word, then finished, one event-loop pass apart.
class FakeVoice : public character::Voice
{
    Q_OBJECT

public:
    FakeVoice(VoiceLog &log, bool manual, QObject *parent);

    void say(const QString &text) override;
    void stop() override;
    bool audible() const override { return sounds; }

    void word(int position, int length) { emit wordStarted(position, length); }
    void loudness(float l) { emit level(l); }
    void end() { emit finished(); }
    // The text cannot be said.
    void fail(const QString &why) { emit failed(why); }

    bool sounds = false; // what audible() answers

private:
    VoiceLog &m_log;
    bool m_manual;
    QString m_text;
};

} // namespace testsupport
