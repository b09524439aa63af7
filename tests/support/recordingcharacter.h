// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/character.h"

#include <QPointer>
#include <QStringList>

#include <deque>

namespace testsupport {

// A character that writes every call into a shared log and carries its
// requests out instantly, like a tutor the child waits for; or, holding,
// keeps them queued until catchUp(), like a tutor still busy when the child
// moves on. Log entries: "Show", "MoveTo 250 175", "Play Announce",
// "Height 205", "Speak <text>", "SpeakUnseen <text>", "Stop <the stopped
// request's entry>".
class RecordingCharacter : public character::Character
{
    Q_OBJECT

public:
    RecordingCharacter(QString name, QStringList &log, QObject *parent = nullptr);

    QString name() const { return m_name; }

    character::Request Show() override;
    character::Request MoveTo(int x, int y) override;
    character::Request Play(const QString &animation) override;
    character::Request Speak(const QString &text) override;
    character::Request SpeakUnseen(const QString &text) override;
    void Stop(character::Request request) override;
    bool isPending(character::Request request) const override;
    void setKeepClear(const QList<QWidget *> &areas) override;
    void setNeverCover(const QList<QWidget *> &areas) override;
    int Height() const override { return m_height; }
    void setHeight(int pixels) override;
    // Not logged: the window's size, not the game's doing.
    void setSurfaceScale(qreal scale) override { m_surfaceScale = scale; }
    qreal surfaceScale() const { return m_surfaceScale; }

    // Holding, requests wait until catchUp(); not holding, they are done at once.
    void hold(bool holding) { m_holding = holding; }
    // Carries out every waiting request, in order.
    void catchUp();
    // The entries of the requests carried out, in the order he did them.
    const QStringList &done() const { return m_done; }
    // The areas last handed over (those gone since are null).
    QList<QPointer<QWidget>> keepClear() const { return m_keepClear; }
    // Those of them he must never lie on, as last handed over.
    QList<QPointer<QWidget>> neverCover() const { return m_neverCover; }
    // As a character does when the child stops or starts hearing him (not logged).
    void reportAudio(bool audible, const QString &why = {}) { emit audioChanged(audible, why); }

private:
    struct Waiting
    {
        quint64 id;
        QString entry;
    };
    character::Request record(const QString &entry);

    QString m_name;
    QStringList &m_log;
    int m_height = 0;
    quint64 m_nextId = 1;
    bool m_holding = false;
    std::deque<Waiting> m_waiting;
    QStringList m_done;
    QList<QPointer<QWidget>> m_keepClear;
    QList<QPointer<QWidget>> m_neverCover;
    qreal m_surfaceScale = 1;
};

} // namespace testsupport
