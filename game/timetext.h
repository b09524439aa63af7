// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/gamestate.h"

#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace game {

// Times as the teacher reads and writes them, in the locale's forms.
namespace timetext {

// A time of day as text, seconds included ("14:22:00" in Italian).
QString timeOfDay(QTime time, const QLocale &locale = QLocale());

// Hours and minutes on a 12-hour clock with the AM/PM designator ("02:22 PM").
QString mediumTime(QTime time, const QLocale &locale = QLocale());

// Reads an entry as a time or a date-time: the locale's time, date-time and date
// forms, and H.mm, H:mm, H.mm.ss, H:mm:ss. Anything else gives nothing.
std::optional<EndTimeValue> read(const QString &text, const QLocale &locale = QLocale());

// The end time as the input box offers it back: a time in the locale's form.
QString toText(const EndTimeValue &value, const QLocale &locale = QLocale());

// Whether the time of day `now` has reached the end time. A text end time is
// never reached; a date-time with a date lies after every time of day.
bool reached(QTime now, const EndTimeValue &end);

} // namespace timetext
} // namespace game
