// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingagent.h"

namespace testsupport {

class RecordingAgent::Recorder : public character::Character
{
public:
    Recorder(QString name, QStringList &log) : m_name(std::move(name)), m_log(log) {}

    QString name() const { return m_name; }

    character::Request Show() override { return record(QStringLiteral("Show")); }
    character::Request MoveTo(int x, int y) override
    {
        return record(QStringLiteral("MoveTo %1 %2").arg(x).arg(y));
    }
    character::Request Play(const QString &animation) override
    {
        return record(QStringLiteral("Play ") + animation);
    }
    character::Request Speak(const QString &text) override
    {
        return record(QStringLiteral("Speak ") + text);
    }
    int Height() const override { return m_height; }
    void setHeight(int pixels) override
    {
        m_height = pixels;
        m_log << QStringLiteral("Height %1").arg(pixels);
    }

private:
    character::Request record(const QString &entry)
    {
        m_log << entry;
        return character::Request{quint64(m_log.size())};
    }

    QString m_name;
    QStringList &m_log;
    int m_height = 0;
};

RecordingAgent::RecordingAgent(QStringList &log, QObject *parent)
    : character::Agent(parent), m_log(log)
{}

RecordingAgent::~RecordingAgent() = default;

character::Request RecordingAgent::Load(const QString &name, const QString &path)
{
    m_log << QStringLiteral("Load %1 %2").arg(name, path);
    if (!failNextLoad.isEmpty()) {
        const QString message = failNextLoad;
        failNextLoad.clear();
        throw character::CharacterError(message);
    }
    m_loaded.push_back(std::make_unique<Recorder>(name, m_log));
    return character::Request{quint64(m_log.size())};
}

character::Character &RecordingAgent::Item(const QString &name)
{
    for (auto &c : m_loaded)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return *c;
    throw character::CharacterError(
        QStringLiteral("Il personaggio «%1» non è caricato.").arg(name));
}

} // namespace testsupport
