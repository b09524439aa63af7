// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace game {

// When the keypad on the screen shows: on a touch screen only (the default), always, never.
enum class Tastierino { Automatico, Sempre, Mai };

// The teacher's options. The defaults are the game as designed.
struct TeacherSettings
{
    static constexpr int DefaultMassimo = 999;
    static constexpr int LargestMassimo = 9'999'999;

    int massimo = DefaultMassimo; // the largest number drawn, 1..LargestMassimo
    bool ascolto = false;         // listening dictation: the words appear after the answer
    Tastierino tastierino = Tastierino::Automatico;
    // Mistakes that teach: a hint after each wrong answer, missed numbers back a few exercises
    // later, the review after the end-of-game notice.
    bool errori = false;
    // The school's preset locks the options: the teacher's own file counts for nothing and the
    // dialog changes nothing. Read from the system-wide files only, never written.
    bool bloccato = false;

    friend bool operator==(const TeacherSettings &, const TeacherSettings &) = default;
};

// The options in force that differ from the defaults, in a few words for the window and the
// tool tip of "Impostazioni" ("Numeri fino a 100 · dettato ad ascolto"); empty at the defaults,
// so that the designed window shows nothing.
QString optionsLine(const TeacherSettings &settings);

// Whether the keypad shows, given whether there is a touch screen.
bool keypadShown(Tastierino tastierino, bool touchScreen);
// Whether Qt reports a touch screen among the input devices.
bool hasTouchScreen();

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

// Keys [dettato] massimo, ascolto, tastierino and errori in INI files named
// contalesto.conf: the teacher's own file first, then a school's presets in the
// system-wide configuration folders, the order QSettings falls back in. A key
// is taken from the first file that holds a good value for it; a file that
// cannot be read or parsed counts for nothing, so no option is ever taken from
// half a file. Each file is read on its own: QSettings with fallbacks reports
// one status for all of them. Whatever is wrong is told in one warning.
// [dettato] bloccato=true in a system-wide file locks the options: the
// teacher's own file is then not read at all (what a child saved there no
// longer counts) and nothing is written.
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
    bool m_locked = false;
};

} // namespace game
