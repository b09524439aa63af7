// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/voice.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace testsupport {

// Test helper: what a voice reported, in order: "word <the word>" and "finished", with the
// levels apart.
class VoiceRecorder : public QObject
{
public:
    explicit VoiceRecorder(character::Voice *voice, const QString &text)
        : QObject(voice), m_text(text)
    {
        connect(voice, &character::Voice::wordStarted, this, [this](int position, int length) {
            log << QStringLiteral("word ") + m_text.mid(position, length);
        });
        connect(voice, &character::Voice::finished, this, [this] {
            log << QStringLiteral("finished");
            ++finishes;
        });
        connect(voice, &character::Voice::level, this,
                [this](float loudness) { levels << loudness; });
    }

    // The text whose positions the next words refer to.
    void setText(const QString &text) { m_text = text; }
    qsizetype words() const { return log.size() - finishes; }

    QStringList log;
    QList<float> levels;
    int finishes = 0;

private:
    QString m_text;
};

} // namespace testsupport
