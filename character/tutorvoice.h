// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/voice.h"

#include <memory>
#include <optional>

namespace character {

class SilentVoice;

// The tutor's voice as he uses it, and the one place that decides he speaks silently. It says
// each text with the voice it was given; where there is none, or that voice reports a text it
// cannot say, it reads the text along at a reading pace instead. Whether the child hears him is
// told by audioChanged(): false as soon as a text is read along or its sound does not come out,
// true again once a text's sound has played; each reason for silence is also said once on
// standard error.
class TutorVoice : public Voice
{
    Q_OBJECT

public:
    // voice null with made false: a tutor meant to be silent (tests, probes), of whom nothing
    // is reported. voice null with made true: the voice could not be made.
    TutorVoice(std::unique_ptr<Voice> voice, bool made, qreal timeScale, QObject *parent);
    ~TutorVoice() override;

    void say(const QString &text) override;
    void stop() override;
    bool audible() const override;

    // The voice it was given, or itself when it reads along without one.
    Voice *voice() { return m_voice ? m_voice.get() : this; }

    // What audioChanged() last told, if anything.
    std::optional<bool> reported() const { return m_reported; }

signals:
    void audioChanged(bool audible, const QString &why);

private:
    void readAlong(const QString &why);
    void check(bool ended);
    void report(bool audible, const QString &why);

    std::unique_ptr<Voice> m_voice;
    SilentVoice *m_silent;
    bool m_made;
    QString m_text;
    bool m_reading = false; // this text is read along
    bool m_checked = false; // whether this text's sound comes out has been looked at
    std::optional<bool> m_reported;
};

} // namespace character
