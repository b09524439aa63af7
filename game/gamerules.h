// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of a game, without a window: the number drawn and its expected answer, the
// judgement of an answer, the counters, the tint and the milestones. The game asks them and
// only writes what they decide into the widgets, so every rule can be tested alone.

#include "game/gamestate.h"
#include "game/mistakes.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace game {

class NumberDraw;

// What the tutor does when the right answers reach a count, at the next exercise's start.
struct Milestone
{
    int correct;
    const char *animation;
    const char *phrase;
};

// One judged wrong answer, for the teacher's review.
struct Miss
{
    int number;
    QString written;
    Mistake kind;
    // Written right at the first attempt of a later exercise.
    bool laterRight = false;
};

class GameRules
{
public:
    explicit GameRules(NumberDraw &draw) : m_draw(draw) { newGame(); }

    GameState &state() { return m_state; }
    const GameState &state() const { return m_state; }

    // A new game: no end time, no counts, no number on screen, nothing due to come back.
    void newGame();
    // The counts back to zero, as the first activation does once its exercise is drawn.
    void resetCounts();

    // Starts the next exercise and returns its number, 0..largest: a missed number that is due
    // again when `returns` is on and one may come back now, otherwise a new draw.
    int nextExercise(int largest, bool returns);
    // The exercise on screen, if any.
    std::optional<int> number() const { return m_number; }
    // The answer the exercise expects: its number's digits (0 before the first exercise).
    QString expected() const;
    // Whether the exercise on screen came back after a miss.
    bool isReturn() const { return m_isReturn; }

    // The child's answer, confirmed with Enter: counted, and Mistake::Right or the kind of the
    // mistake. Only the exercise's first answer decides whether a missed number is due again;
    // a right one typed after the verdict is copied and clears nothing.
    Mistake judge(const QString &answer);
    // The same comparison, counting nothing (the scoreboard's refresh).
    bool isRight(const QString &answer) const;

    // Every wrong answer of this game, oldest first.
    const QList<Miss> &misses() const { return m_misses; }

    // The numbers missed and not yet written right at a first attempt, oldest miss first.
    QList<int> due() const;

    qint16 total() const { return saturatingAdd(m_state.WrongCount, m_state.CorrectCount); }
    QRgb tint() const { return game::tint(m_state.CorrectCount, m_state.WrongCount); }
    // What the tutor adds to the exercise starting now, for the right answers so far.
    const Milestone *milestone() const;

private:
    struct Due
    {
        int number;
        long long from; // the first exercise it may come back in
    };

    NumberDraw &m_draw;
    GameState m_state;
    std::optional<int> m_number;
    bool m_isReturn = false;
    bool m_answered = false; // the exercise on screen has had its first answer
    long long m_exercise = 0;
    long long m_lastReturn = 0; // set by newGame()
    std::deque<Due> m_due;
    QList<Miss> m_misses;
};

} // namespace game
