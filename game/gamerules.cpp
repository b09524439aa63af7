// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/gamerules.h"

#include "game/numberdraw.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

constexpr Milestone milestones[] = {
    {2, "congratulate_2", "Sei grande"},
    {5, "congratulate", "Sei grande"},
    {10, "wave", "Sei veramente ok"},
};

// A miss comes back from the fourth exercise after it, and two returns are at least this far
// apart: the child has other numbers in between, not the same one again and again.
constexpr long long ReturnGap = 4;

} // namespace

void GameRules::newGame()
{
    m_state.EndTime = QString();
    resetCounts();
    m_number.reset();
    m_isReturn = false;
    m_answered = false;
    m_exercise = 0;
    m_lastReturn = -ReturnGap;
    m_due.clear();
    m_misses.clear();
}

void GameRules::resetCounts()
{
    m_state.CorrectCount = 0;
    m_state.WrongCount = 0;
}

int GameRules::nextExercise(int largest, bool returns)
{
    ++m_exercise;
    m_answered = false;
    // A lowered range drops what no longer fits in it.
    std::erase_if(m_due, [largest](const Due &d) { return d.number > largest; });
    // First in, first out among the numbers due now, and never two returns close together.
    const auto due = std::find_if(m_due.begin(), m_due.end(),
                                  [this](const Due &d) { return d.from <= m_exercise; });
    m_isReturn = returns && due != m_due.end() && m_exercise - m_lastReturn >= ReturnGap;
    if (m_isReturn) {
        // It stays due until it is written right: a skip sends it behind the others.
        const Due back = *due;
        m_due.erase(due);
        m_due.push_back(back);
        m_lastReturn = m_exercise;
        m_number = back.number;
    } else {
        m_number = m_draw.draw(largest);
    }
    return *m_number;
}

QString GameRules::expected() const
{
    // Before the first exercise the window's answer holder reads 0, and the first scoreboard
    // refresh judges the empty answer box against it.
    return QString::number(m_number.value_or(0));
}

bool GameRules::isRight(const QString &answer) const
{
    return isRightAnswer(m_number.value_or(0), answer);
}

Mistake GameRules::judge(const QString &answer)
{
    const int n = m_number.value_or(0);
    const Mistake kind = classifyAnswer(n, answer);
    const bool right = kind == Mistake::Right;
    if (right)
        m_state.CorrectCount = saturatingIncrement(m_state.CorrectCount);
    else
        m_state.WrongCount = saturatingIncrement(m_state.WrongCount);

    const bool first = !std::exchange(m_answered, true);
    if (right && first) {
        for (Miss &m : m_misses)
            m.laterRight = m.laterRight || m.number == n;
    }
    if (!right)
        m_misses.append({n, answer, kind});
    if (first && m_number && n != 0) {
        std::erase_if(m_due, [n](const Due &d) { return d.number == n; });
        if (!right)
            m_due.push_back({n, m_exercise + ReturnGap});
    }
    return kind;
}

QList<int> GameRules::due() const
{
    QList<int> numbers;
    for (const Due &d : m_due)
        numbers << d.number;
    return numbers;
}

const Milestone *GameRules::milestone() const
{
    const auto found =
        std::find_if(std::begin(milestones), std::end(milestones),
                     [this](const Milestone &m) { return m_state.CorrectCount == m.correct; });
    return found == std::end(milestones) ? nullptr : found;
}

} // namespace game
