// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/agent.h"
#include "game/gamerules.h"
#include "game/settingsstore.h"
#include "numbers/numlett.h"
#include "ui/tavola.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace ui {
struct Review;
}

namespace game {

Q_DECLARE_LOGGING_CATEGORY(lcGame)

class Clock;
class Dialogs;
class NumberDraw;

// The code behind the window: the game record, which outlives every window, and
// the window's handlers. A new game replaces the window and its character
// control and runs the load and the activation again on the same record.
class Game : public QObject, public ui::TavolaHandlers
{
    Q_OBJECT

public:
    struct Services
    {
        Dialogs &dialogs;
        Clock &clock;
        NumberDraw &draw;
        character::AgentFactory makeAgent;
        // Ends the program with this status; nothing of the game runs after it.
        std::function<void(int status)> exit;
        // Where the teacher's options last; none: the defaults, kept for this run only.
        SettingsStore *settings = nullptr;
    };

    static inline const QString CharacterName = QStringLiteral("Merlin");
    static inline const QString CharacterPath =
        QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs");
    static inline const QString Introduction =
        QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete qua sotto");

    explicit Game(Services services, QObject *parent = nullptr);
    ~Game() override;

    // Creates and shows the first window. False when the character cannot be
    // loaded: the teacher has been told, and exit(1) has been asked for.
    bool start();

    ui::Tavola *window() const { return m_window; }
    character::Agent *Agent1() const { return m_agent; }
    GameState &state() { return m_rules.state(); }
    const GameState &state() const { return m_rules.state(); }
    const GameRules &rules() const { return m_rules; }

    // Handlers, bound by the window.
    void Form_Load();
    void Form_Activate() override;
    void Form_Click() override;
    void Form_Resize() override;
    void Command3_Click() override;
    void cmdNext_Click() override;
    void cmdExit_Click() override;
    void Text3_KeyPress(qint16 &KeyAscii) override;
    void Next_Click() override;
    void Impostazioni_Click() override;
    void Ripeti_Click() override;
    void Riepilogo_Click() override;

    // Runs every second from the window's load.
    void ClockTick();
    void ShowTimeInCaption();

    // The teacher's options; a change applies from the next exercise.
    const TeacherSettings &settings() const { return m_settings; }

protected:
    bool event(QEvent *event) override;

private:
    bool openWindow();
    void closeWindow();
    character::CharacterCollection &characters();
    character::Character &merlin();
    void stopEarlierExercise();
    int ask(const std::function<int()> &box);
    // The three score labels from the counters; the wrong count only when asked.
    void showScores(bool withWrongCount);
    // The hint for a wrong answer of this kind, on its line and in the tutor's mouth.
    void sayHint(Mistake kind);
    void speakHint();
    void showHint(const QString &text);
    // Whether the child hears the tutor, as he last said: without sound the words show at once
    // and a line says why; listening dictation comes back with the next number after a sound.
    void audioChanged(bool audible);
    // What the review shows of this game.
    ui::Review review() const;
    // The window's number words: "inserisci numero" for the amount 0 first.
    QString numlett(numbers::Amount &numer);

    Services m_services;
    GameRules m_rules;
    TeacherSettings m_settings;
    // The words of the exercise on screen, and whether the words box still
    // keeps them back (listening dictation, until the answer is judged).
    QString m_words;
    bool m_wordsHeld = false;
    bool m_audible = true;
    // The last "say it again" of this exercise, which may still be waiting.
    std::optional<character::Request> m_repeat;
    // The hint he was last asked to say in this exercise.
    std::optional<character::Request> m_hint;
    // The words of a hint he is still to be asked to say (see sayHint).
    std::optional<QString> m_hintToSay;
    QPointer<ui::Tavola> m_window;
    QPointer<character::Agent> m_agent;
    // Ticks every second for the end-of-game clock (the time itself comes from Services::clock).
    QTimer m_ticker;
    // What the end-of-game clock last showed: the label's time, and the caption's time while
    // the window is minimised (none while the caption is not a time).
    QString m_shownTime;
    std::optional<QTime> m_captionTime;
    bool m_minimised = false;
    // What the tutor was asked for the exercise on screen: a new exercise drops
    // whatever of it he has not yet done.
    QList<character::Request> m_exercise;
    int m_openBoxes = 0; // modal boxes of ours now open
    bool m_ended = false;
};

} // namespace game
