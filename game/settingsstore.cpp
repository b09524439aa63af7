// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/settingsstore.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace game {

Q_LOGGING_CATEGORY(lcSettings, "contalesto.settings")

namespace {

const QString Group = QStringLiteral("dettato");
const QString MassimoKey = QStringLiteral("massimo");
const QString AscoltoKey = QStringLiteral("ascolto");

// A value as the file holds it, for the warning.
QString shown(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(value.typeName()));
}

// Only a plain whole number of 1..999: "20.5", "1e2", "0x14" and a list are
// no numbers of the game. (What this process wrote itself Qt hands back as
// the number it was given.)
std::optional<int> readMassimo(const QVariant &value)
{
    bool ok = false;
    qlonglong n = 0;
    if (value.typeId() == QMetaType::QString)
        n = value.toString().toLongLong(&ok, 10);
    else if (value.typeId() == QMetaType::Int)
        n = value.toLongLong(&ok);
    if (!ok || n < 1 || n > 999)
        return std::nullopt;
    return int(n);
}

// QVariant would read any text but "0" and "false" as true; a word the
// technician mistyped must not switch the words off.
std::optional<bool> readAscolto(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

QStringList FileSettingsStore::files()
{
    const QString name = Organisation + QLatin1Char('/') + Application + QStringLiteral(".conf");
    QStringList result;
    for (const QString &folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        result << folder + QLatin1Char('/') + name;
    return result;
}

TeacherSettings FileSettingsStore::load()
{
    TeacherSettings result;
    bool haveMassimo = false;
    bool haveAscolto = false;
    QStringList problems;
    const QStringList paths = files();
    m_userFileBroken = false;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QSettings file(path, QSettings::IniFormat);
        if (file.status() != QSettings::NoError) {
            m_userFileBroken = m_userFileBroken || path == paths.first();
            problems << (file.status() == QSettings::AccessError
                             ? QStringLiteral("%1 non si può leggere").arg(path)
                             : QStringLiteral("%1 non è scritto come un file di impostazioni")
                                   .arg(path));
            continue;
        }
        file.beginGroup(Group);
        if (file.contains(MassimoKey)) {
            const QVariant value = file.value(MassimoKey);
            if (const auto massimo = readMassimo(value)) {
                if (!haveMassimo)
                    result.massimo = *massimo;
                haveMassimo = true;
            } else {
                problems << QStringLiteral("%1: massimo=%2 non è un numero intero da 1 a 999")
                                .arg(path, shown(value));
            }
        }
        if (file.contains(AscoltoKey)) {
            const QVariant value = file.value(AscoltoKey);
            if (const auto ascolto = readAscolto(value)) {
                if (!haveAscolto)
                    result.ascolto = *ascolto;
                haveAscolto = true;
            } else {
                problems
                    << QStringLiteral("%1: ascolto=%2 non è true né false").arg(path, shown(value));
            }
        }
    }
    if (!problems.isEmpty()) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Impostazioni ignorate (%1); valgono le altre impostazioni o quelle "
                              "predefinite: numeri fino a %2, dettato ad ascolto %3.")
                   .arg(problems.join(QStringLiteral("; ")))
                   .arg(result.massimo)
                   .arg(result.ascolto ? QStringLiteral("sì") : QStringLiteral("no"));
    }
    return result;
}

bool FileSettingsStore::save(const TeacherSettings &before, const TeacherSettings &after)
{
    if (before == after)
        return true;
    const QString path = files().constFirst();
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
    if (before.massimo != after.massimo)
        file.setValue(MassimoKey, after.massimo);
    if (before.ascolto != after.ascolto)
        file.setValue(AscoltoKey, after.ascolto);
    file.endGroup();
    // QSettings writes a new file beside the old and renames it over it, so
    // the file is never left half-written.
    file.sync();
    if (file.status() != QSettings::NoError) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Impostazioni non salvate: %1 non si può scrivere.").arg(path);
        return false;
    }
    return true;
}

} // namespace game
