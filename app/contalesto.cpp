// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contalesto.h"

#include "character/preparedcharacter.h"
#include "character/speech/speechengine.h"
#include "character/speech/voicefactory.h"
#include "character/wizardagent.h"
#include "game/clock.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/numberdraw.h"
#include "game/settingsstore.h"

#include <QApplication>
#include <QIcon>

#include <thread>

#if CONTALESTO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace app {

namespace {

// Qt reads the system's font configuration when the window first lays out text: a quarter of
// the start-up's work, in its path. Read on another thread while the application connects to
// the display, Qt finds it loaded (the library makes the first reading the one everyone uses).
std::jthread readFontConfiguration()
{
#if CONTALESTO_HAVE_FONTCONFIG
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}

} // namespace

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("contalesto"));
    // No application display name: Qt would append it to every other window title, and the
    // window manager would show "Fine — Contalesto" where the design says "Fine".
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/wizard.ico")));
}

int runContalesto(int argc, char *argv[], const Hooks &hooks)
{
    const std::jthread fonts = readFontConfiguration();
    QApplication application(argc, argv);
    // The tutor's file is read and his reach worked out on a worker thread while the window is
    // built.
    character::PreparedCharacter::prepare(game::Game::CharacterPath);
    setUpApplication();

    // Loading espeak reads its whole voice list from disk: the speech thread does it while the
    // window is built, instead of the window waiting for it. The engine lasts as long as the
    // program.
    const std::shared_ptr<character::SpeechEngine> speech = character::SpeechEngine::shared();
    speech->prepare();

    game::QtDialogs dialogs;
    game::SystemClock clock;
    game::ClockSeededDraw draw;
    game::FileSettingsStore settings;
    int status = 0;
    game::Game contalesto({dialogs, clock, draw,
                           [&hooks](QWidget *window) {
                               const Hooks::Tutor tutor =
                                   hooks.tutor ? hooks.tutor() : Hooks::Tutor{};
                               character::WizardCharacter::VoiceFactory voices;
                               if (!tutor.silent)
                                   voices = [](QObject *parent) {
                                       return character::makeVoice(parent);
                                   };
                               return new character::WizardAgent(window, voices, tutor.timeScale);
                           },
                           [&status](int code) {
                               status = code;
                               QCoreApplication::exit(code);
                           },
                           &settings});
    if (!contalesto.start())
        return status;
    if (hooks.started)
        hooks.started(contalesto);
    return QApplication::exec();
}

} // namespace app
