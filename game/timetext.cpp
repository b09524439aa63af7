// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/timetext.h"

#include <QDate>
#include <QStringList>

namespace game::timetext {

namespace {

// Qt's long time format may carry the time zone ("t"): a time of day has none.
QString withoutZone(QString format)
{
    format.remove(u't');
    return format.trimmed();
}

// Entries longer than any time or date are not worth parsing.
constexpr qsizetype LongestEntry = 64;

} // namespace

QString timeOfDay(QTime time, const QLocale &locale)
{
    return locale.toString(time, withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString mediumTime(QTime time, const QLocale &locale)
{
    return locale.toString(time, QStringLiteral("hh:mm AP"));
}

std::optional<EndTimeValue> read(const QString &entry, const QLocale &locale)
{
    const QString text = entry.trimmed();
    if (text.isEmpty() || text.size() > LongestEntry)
        return std::nullopt;

    QStringList timeFormats = {QStringLiteral("H.mm"),    QStringLiteral("H:mm"),
                               QStringLiteral("H.mm.ss"), QStringLiteral("H:mm:ss"),
                               QStringLiteral("h:mm AP"), QStringLiteral("h.mm AP")};
    for (auto f : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat})
        timeFormats.prepend(withoutZone(locale.timeFormat(f)));
    for (const QString &f : timeFormats) {
        const QTime t = locale.toTime(text, f);
        if (t.isValid())
            return t;
    }
    for (auto f : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
        const QDateTime dt = locale.toDateTime(text, locale.dateTimeFormat(f));
        if (dt.isValid())
            return dt;
    }
    for (auto f : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
        const QDate d = locale.toDate(text, locale.dateFormat(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return std::nullopt;
}

QString toText(const EndTimeValue &value, const QLocale &locale)
{
    if (const auto *t = std::get_if<QTime>(&value))
        return timeOfDay(*t, locale);
    if (const auto *dt = std::get_if<QDateTime>(&value))
        return locale.toString(*dt, QLocale::ShortFormat);
    return std::get<QString>(value);
}

bool reached(QTime now, const EndTimeValue &end)
{
    if (const auto *t = std::get_if<QTime>(&end))
        return now >= *t;
    // A time of day carries no date; any real date lies after it, and a text
    // ranks above every time.
    return false;
}

} // namespace game::timetext
