// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace game {

// The teacher's options. The defaults are the game as designed.
struct TeacherSettings
{
    static constexpr int DefaultMassimo = 999;

    int massimo = DefaultMassimo; // the largest number drawn, 1..999
    bool ascolto = false;         // listening dictation: the words appear after the answer

    friend bool operator==(const TeacherSettings &, const TeacherSettings &) = default;
};

// Where the teacher's options last between runs.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // Never fails: whatever cannot be read is left at its default.
    virtual TeacherSettings load() = 0;
    // Writes the options of `after` that differ from `before`; false when they
    // could not be written (the file is then as it was).
    virtual bool save(const TeacherSettings &before, const TeacherSettings &after) = 0;
};

// Keys [dettato] massimo and ascolto in INI files named contalesto.conf: the
// teacher's own file first, then a school's presets in the system-wide
// configuration folders, the order QSettings falls back in. A key is taken
// from the first file that holds a good value for it; a file that cannot be
// read or parsed counts for nothing, so no option is ever taken from half a
// file. Each file is read on its own: QSettings with fallbacks reports one
// status for all of them. Whatever is wrong is told in one warning.
class FileSettingsStore : public SettingsStore
{
public:
    static inline const QString Organisation = QStringLiteral("contalesto");
    static inline const QString Application = QStringLiteral("contalesto");

    // The files read, the one written first (on Linux ~/.config/contalesto/
    // contalesto.conf, then contalesto/contalesto.conf in each of
    // $XDG_CONFIG_DIRS, /etc/xdg by default).
    static QStringList files();

    TeacherSettings load() override;
    // Refuses to write over a file of the teacher's that load() found broken.
    bool save(const TeacherSettings &before, const TeacherSettings &after) override;

private:
    bool m_userFileBroken = false;
};

} // namespace game
