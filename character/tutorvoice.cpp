// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/tutorvoice.h"

#include "character/silentvoice.h"

#include <QDebug>

namespace character {

namespace {
// One warning for each reason the process meets, however many tutors and texts.
void warn(const QString &why)
{
    static QStringList told;
    if (told.contains(why))
        return;
    told << why;
    qWarning().noquote() << "Contalesto: no Italian speech (" + why +
                                "); the tutor speaks silently.";
}
} // namespace

TutorVoice::TutorVoice(std::unique_ptr<Voice> voice, bool made, qreal timeScale, QObject *parent)
    : Voice(parent), m_voice(std::move(voice)), m_silent(new SilentVoice(this, timeScale)),
      m_made(made)
{
    connect(m_silent, &Voice::wordStarted, this, &Voice::wordStarted);
    connect(m_silent, &Voice::finished, this, &Voice::finished);
    if (!m_voice)
        return;
    connect(m_voice.get(), &Voice::wordStarted, this, [this](int position, int length) {
        check(false);
        emit wordStarted(position, length);
    });
    connect(m_voice.get(), &Voice::level, this, [this](float loudness) {
        check(false);
        emit level(loudness);
    });
    connect(m_voice.get(), &Voice::finished, this, [this] {
        check(true);
        emit finished();
    });
    connect(m_voice.get(), &Voice::failed, this, &TutorVoice::readAlong);
}

TutorVoice::~TutorVoice()
{
    // The voice must not outlive the one it reports to; it stops itself as it goes.
    if (m_voice) {
        m_voice->disconnect(this);
        m_voice.reset();
    }
}

void TutorVoice::say(const QString &text)
{
    // The voice's own say() stops what it was saying.
    m_silent->stop();
    m_reading = false;
    m_checked = false;
    m_text = text;
    if (m_voice)
        m_voice->say(text);
    else
        readAlong(m_made ? QStringLiteral("no voice could be made") : QString());
}

void TutorVoice::stop()
{
    m_text.clear();
    m_reading = false;
    m_checked = false;
    m_silent->stop();
    if (m_voice)
        m_voice->stop();
}

bool TutorVoice::audible() const
{
    return m_voice && !m_reading && m_voice->audible();
}

void TutorVoice::readAlong(const QString &why)
{
    m_reading = true;
    m_checked = true;
    if (!why.isEmpty())
        report(false, why);
    m_silent->say(m_text);
}

void TutorVoice::check(bool ended)
{
    // Silence shows with the first word or sound level; sound, once the whole text is heard.
    if (m_reading || (m_checked && !ended))
        return;
    m_checked = true;
    if (!m_voice->audible())
        report(false, QStringLiteral("no sound from the audio output"));
    else if (ended)
        report(true, QString());
}

void TutorVoice::report(bool audible, const QString &why)
{
    if (!audible)
        warn(why);
    if (m_reported == audible)
        return;
    m_reported = audible;
    emit audioChanged(audible, why);
}

} // namespace character
