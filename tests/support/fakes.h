// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/clock.h"
#include "game/numberdraw.h"
#include "game/settingsstore.h"

#include <QList>

namespace testsupport {

class FixedClock : public game::Clock
{
public:
    QDateTime time = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    QDateTime now() const override { return time; }
};

// Draws the numbers of `next` in order, then 42 forever, and keeps the
// largest number each draw was allowed.
class ScriptedDraw : public game::NumberDraw
{
public:
    QList<int> next;
    int draws = 0;
    QList<int> largest;
    int draw(int largestAllowed) override
    {
        ++draws;
        largest << largestAllowed;
        return next.isEmpty() ? 42 : next.takeFirst();
    }
};

// The teacher's options, kept in memory.
class MemoryStore : public game::SettingsStore
{
public:
    game::TeacherSettings settings;
    game::TeacherSettings load() override { return settings; }
    bool save(const game::TeacherSettings &, const game::TeacherSettings &after) override
    {
        settings = after;
        return true;
    }
};

} // namespace testsupport
