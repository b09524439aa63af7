// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/agent.h"
#include "game/gamestate.h"
#include "numbers/numlett.h"
#include "ui/tavola.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace game {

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
        NumberDraw &numbers;
        character::AgentFactory makeAgent;
        // Ends the program with this status; nothing of the game runs after it.
        std::function<void(int status)> exit;
    };

    static inline const QString CharacterName = QStringLiteral("Merlin");
    static inline const QString CharacterPath =
        QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs");
    static inline const QString Introduction =
        QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete quà sotto");

    explicit Game(Services services, QObject *parent = nullptr);
    ~Game() override;

    // Creates and shows the first window. False when the character cannot be
    // loaded: the teacher has been told, and exit(1) has been asked for.
    bool start();

    ui::Tavola *window() const { return m_window; }
    character::Agent *Agent1() const { return m_agent; }
    GameState &state() { return m_state; }
    const GameState &state() const { return m_state; }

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

    // Runs every second from the window's load.
    void ClockTick();
    void ShowTimeInCaption();

    // The window's number words: "inserisci numero" for the amount 0 first.
    QString numlett(numbers::Amount &numer);

private:
    bool openWindow();
    void closeWindow();
    character::CharacterCollection &characters();
    character::Character &merlin();
    void stopEarlierExercise();
    int ask(const std::function<int()> &box);

    Services m_services;
    GameState m_state;
    QPointer<ui::Tavola> m_window;
    QPointer<character::Agent> m_agent;
    QTimer m_clock;
    // What the tutor was asked for the exercise on screen: a new exercise drops
    // whatever of it he has not yet done.
    QList<character::Request> m_exercise;
    int m_openBoxes = 0; // modal boxes of ours now open
    bool m_ended = false;
};

} // namespace game
