// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/settingsstore.h"

#include "game/mistakes.h"

#include "ui/texts.h"

#include <QFileInfo>
#include <QInputDevice>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace game {

// Every warning below goes to this category, so it can be filtered or silenced on its own through
// Qt's logging rules.
Q_LOGGING_CATEGORY(lcSettings, "contalesto.settings")

namespace {

// All keys sit under this INI group. Both readFile() and save() enter it before touching a key, so
// in the file they read as dettato/massimo and so on.
const QString Group = QStringLiteral("dettato");
const QString MassimoKey = QStringLiteral("massimo");
const QString AscoltoKey = QStringLiteral("ascolto");
const QString TastierinoKey = QStringLiteral("tastierino");
const QString ErroriKey = QStringLiteral("errori");
const QString BloccatoKey = QStringLiteral("bloccato");

// A value as the file holds it, for the warning.
QString shown(const QVariant &value)
{
    // QSettings in INI format hands back a value with an unquoted comma as a QStringList, so it is
    // joined again to show it as written. Any type other than a list or text is shown only by its
    // type name in angle brackets.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(value.typeName()));
}

// Only a plain whole number in the game's range: "20.5", "1e2", "0x14" and a
// list are no numbers of the game. (What this process wrote itself Qt hands
// back as the number it was given.)
std::optional<int> readMassimo(const QVariant &value)
{
    // ok stays false for any type but QString and Int, so a double, a bool or a list is refused.
    // Base 10 makes "0x14" fail to parse. Example: "100" gives 100, while "0" and "10000000" parse
    // but fall outside 1..LargestMassimo and give nullopt.
    bool ok = false;
    qlonglong n = 0;
    if (value.typeId() == QMetaType::QString)
        n = value.toString().toLongLong(&ok, 10);
    else if (value.typeId() == QMetaType::Int)
        n = value.toLongLong(&ok);
    if (!ok || n < 1 || n > TeacherSettings::LargestMassimo)
        return std::nullopt;
    return int(n);
}

// QVariant would read any text but "0" and "false" as true; a word the
// technician mistyped must not switch the words off.
std::optional<bool> readBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // Lowering first lets TRUE and False count. The only words accepted are true, 1, false and 0;
    // any other word or type gives nullopt, which readKey reports.
    const QString text = value.toString().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<Tastierino> readTastierino(const QVariant &value)
{
    // "auto" is matched before readBool, in any letter case, so it never reaches the boolean
    // reading. true means Sempre and false means Mai, the same words tastierinoValue writes, so a
    // saved value reads back as itself.
    if (value.typeId() == QMetaType::QString &&
        value.toString().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return Tastierino::Automatico;
    if (const auto on = readBool(value))
        return *on ? Tastierino::Sempre : Tastierino::Mai;
    return std::nullopt;
}

QString tastierinoValue(Tastierino tastierino)
{
    // This is the inverse of readTastierino: each of the three words written here reads back to
    // the same enumerator.
    switch (tastierino) {
    case Tastierino::Sempre:
        return QStringLiteral("true");
    case Tastierino::Mai:
        return QStringLiteral("false");
    case Tastierino::Automatico:
        break;
    }
    // There is no default case, so an enumerator left out of the switch draws a compiler warning.
    // Automatico ends here.
    return QStringLiteral("auto");
}

QString tastierinoShown(Tastierino tastierino)
{
    // These are words for the warning in load() only. They are never written to a file or read
    // back.
    switch (tastierino) {
    case Tastierino::Sempre:
        return QStringLiteral("sempre");
    case Tastierino::Mai:
        return QStringLiteral("mai");
    case Tastierino::Automatico:
        break;
    }
    return QStringLiteral("automatico");
}

// What one file holds: each good value, and what is wrong in it.
struct FileValues
{
    // Each field stays empty when its key is absent or its value is refused. Only a good value is
    // set, so takeFirst can fall through to the next file.
    std::optional<int> massimo;
    std::optional<bool> ascolto;
    std::optional<Tastierino> tastierino;
    std::optional<bool> errori;
    std::optional<bool> bloccato;
    // One line per refused key, or a single line for a broken file. load() gathers them all into
    // its one warning.
    QStringList problems;
    bool broken = false; // unreadable or not an INI file: nothing is taken from it
};

// An absent key is no problem and leaves `into` empty. A present key that `read` refuses also
// leaves it empty, but adds the line "path: key=value expected". For example, massimo=abc adds
// "...: massimo=abc non è un numero intero da 1 a 9.999.999".
template <typename T>
void readKey(QSettings &file, const QString &path, const QString &key,
             std::optional<T> (*read)(const QVariant &), const QString &expected,
             std::optional<T> &into, QStringList &problems)
{
    if (!file.contains(key))
        return;
    const QVariant value = file.value(key);
    into = read(value);
    if (!into)
        problems << QStringLiteral("%1: %2=%3 %4").arg(path, key, shown(value), expected);
}

FileValues readFile(const QString &path, bool system)
{
    FileValues values;
    // Each file gets its own QSettings with no fallbacks, so its status speaks for that file
    // alone.
    QSettings file(path, QSettings::IniFormat);
    // Any status but NoError marks the whole file broken and returns before a key is read, so no
    // option comes from a partly parsed file.
    if (file.status() != QSettings::NoError) {
        values.broken = true;
        values.problems
            << (file.status() == QSettings::AccessError
                    ? QStringLiteral("%1 non si può leggere").arg(path)
                    : QStringLiteral("%1 non è scritto come un file di impostazioni").arg(path));
        return values;
    }
    file.beginGroup(Group);
    readKey(file, path, MassimoKey, readMassimo,
            QStringLiteral("non è un numero intero da 1 a 9.999.999"), values.massimo,
            values.problems);
    readKey(file, path, AscoltoKey, readBool, QStringLiteral("non è true né false"), values.ascolto,
            values.problems);
    readKey(file, path, TastierinoKey, readTastierino, QStringLiteral("non è auto, true né false"),
            values.tastierino, values.problems);
    readKey(file, path, ErroriKey, readBool, QStringLiteral("non è true né false"), values.errori,
            values.problems);
    // Only a school locks the options: the key in the teacher's own file means nothing.
    if (system) {
        readKey(file, path, BloccatoKey, readBool, QStringLiteral("non è true né false"),
                values.bloccato, values.problems);
    }
    return values;
}

// Files are visited in priority order, so a later file can only fill a key that no earlier file
// set. Example: massimo=100 in the teacher's file and massimo=50 in a system file give 100.
template <typename T> void takeFirst(std::optional<T> &taken, const std::optional<T> &value)
{
    if (!taken && value)
        taken = value;
}

} // namespace

QString optionsLine(const TeacherSettings &settings)
{
    // The settings are compared with a default-constructed TeacherSettings, so the line names only
    // what departs from the designed game. errori and bloccato default to false, so they show when
    // true.
    const TeacherSettings defaults;
    QStringList parts;
    if (settings.massimo != defaults.massimo)
        parts << ui::texts::OptionsRange.arg(withThousandsPoint(settings.massimo));
    if (settings.ascolto != defaults.ascolto)
        parts << ui::texts::OptionsListening;
    if (settings.tastierino == Tastierino::Sempre)
        parts << ui::texts::OptionsKeypadAlways;
    else if (settings.tastierino == Tastierino::Mai)
        parts << ui::texts::OptionsKeypadNever;
    if (settings.errori)
        parts << ui::texts::OptionsMistakes;
    if (settings.bloccato)
        parts << ui::texts::OptionsLocked;
    QString line = parts.join(ui::texts::OptionsSeparator);
    // Only the first letter of the joined line is raised. The parts after each separator keep
    // their lower case.
    if (!line.isEmpty())
        line[0] = line[0].toUpper();
    return line;
}

bool keypadShown(Tastierino tastierino, bool touchScreen)
{
    // Only Automatico looks at the touch screen; Sempre and Mai decide either way.
    switch (tastierino) {
    case Tastierino::Sempre:
        return true;
    case Tastierino::Mai:
        return false;
    case Tastierino::Automatico:
        break;
    }
    return touchScreen;
}

bool hasTouchScreen()
{
    const QList<const QInputDevice *> devices = QInputDevice::devices();
    // One device of type TouchScreen is enough. Only the devices Qt knows at the moment of the
    // call are counted.
    return std::any_of(devices.cbegin(), devices.cend(), [](const QInputDevice *device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

QStringList FileSettingsStore::files()
{
    // The name Organisation/Application.conf is appended to each generic configuration location,
    // in Qt's order. load() ranks files by that order, and save() writes to its first entry.
    const QString name = Organisation + QLatin1Char('/') + Application + QStringLiteral(".conf");
    QStringList result;
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        result << folder + QLatin1Char('/') + name;
    return result;
}

TeacherSettings FileSettingsStore::load()
{
    const QStringList paths = files();
    // Each file once, the teacher's own first; absent files hold nothing.
    QList<FileValues> read;
    // The index is the file's rank. Index 0 is the teacher's file, so readFile is told `system`
    // for every i > 0. An absent file becomes an empty FileValues, neither broken nor holding
    // values, which keeps `read` aligned with `paths`.
    for (qsizetype i = 0; i < paths.size(); ++i)
        read << (QFileInfo::exists(paths[i]) ? readFile(paths[i], i > 0) : FileValues());

    std::optional<bool> locked;
    // The lock is looked for from index 1 only, and readFile never reads bloccato from the
    // teacher's file anyway. The first system file that holds a good value decides; no such file
    // means unlocked.
    for (qsizetype i = 1; i < read.size(); ++i)
        takeFirst(locked, read[i].bloccato);
    m_locked = locked.value_or(false);
    // This is kept for save(), which refuses to write over a broken teacher's file even if a later
    // QSettings for it reports NoError.
    m_userFileBroken = !read.isEmpty() && read.first().broken;

    TeacherSettings result;
    result.bloccato = m_locked;
    std::optional<int> massimo;
    std::optional<bool> ascolto;
    std::optional<Tastierino> tastierino;
    std::optional<bool> errori;
    QStringList problems;
    // When locked, the loop starts at 1, so the teacher's values and even that file's problems
    // drop out entirely.
    for (qsizetype i = m_locked ? 1 : 0; i < read.size(); ++i) {
        const FileValues &values = read[i];
        problems << values.problems;
        takeFirst(massimo, values.massimo);
        takeFirst(ascolto, values.ascolto);
        takeFirst(tastierino, values.tastierino);
        takeFirst(errori, values.errori);
    }
    // An option falls back to its TeacherSettings default only when no file in the loop gave a
    // good value for it.
    result.massimo = massimo.value_or(result.massimo);
    result.ascolto = ascolto.value_or(result.ascolto);
    result.tastierino = tastierino.value_or(result.tastierino);
    result.errori = errori.value_or(result.errori);

    // One warning lists every problem and then the values in force, so whoever reads it sees what
    // took the place of each ignored value.
    if (!problems.isEmpty()) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Impostazioni ignorate (%1); valgono le altre impostazioni o quelle "
                              "predefinite: numeri fino a %2, dettato ad ascolto %3, tastierino "
                              "%4, aiuto sugli errori %5.")
                   .arg(problems.join(QStringLiteral("; ")))
                   .arg(result.massimo)
                   .arg(result.ascolto ? QStringLiteral("sì") : QStringLiteral("no"))
                   .arg(tastierinoShown(result.tastierino))
                   .arg(result.errori ? QStringLiteral("sì") : QStringLiteral("no"));
    }
    return result;
}

bool FileSettingsStore::save(const TeacherSettings &before, const TeacherSettings &after)
{
    // Nothing changed means nothing to write, and it counts as success, even when locked.
    if (before == after)
        return true;
    const QString path = files().constFirst();
    // The lock found by load() refuses the write, and so does one carried in `before`.
    if (m_locked || before.bloccato) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Impostazioni non salvate: sono bloccate dalla scuola.");
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    // A file that could not be read would be written back with only what Qt
    // made of it, which may be an option the teacher never saw. Qt keeps files
    // it has read in a cache, so its status may no longer tell; load() did.
    if (m_userFileBroken || file.status() != QSettings::NoError) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Impostazioni non salvate: %1 non si può leggere.").arg(path);
        return false;
    }
    file.beginGroup(Group);
    // Only the keys whose value changed are written. A key the teacher never touched stays absent
    // from the file, and keeps falling back to a school's preset.
    if (before.massimo != after.massimo)
        file.setValue(MassimoKey, after.massimo);
    if (before.ascolto != after.ascolto)
        file.setValue(AscoltoKey, after.ascolto);
    // tastierino is written as text so that readTastierino accepts it. massimo, ascolto and errori
    // go in as Int and Bool values, which readMassimo and readBool take directly.
    if (before.tastierino != after.tastierino)
        file.setValue(TastierinoKey, tastierinoValue(after.tastierino));
    if (before.errori != after.errori)
        file.setValue(ErroriKey, after.errori);
    file.endGroup();
    // QSettings writes a new file beside the old and renames it over it, so
    // the file is never left half-written.
    file.sync();
    // It is the status after sync() that reports a write that failed.
    if (file.status() != QSettings::NoError) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Impostazioni non salvate: %1 non si può scrivere.").arg(path);
        return false;
    }
    return true;
}

} // namespace game
