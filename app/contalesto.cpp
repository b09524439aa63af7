// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contalesto.h"

#include "character/preparedcharacter.h"
#include "character/speech/modulevoice.h"
#include "character/wizardagent.h"
#include "game/clock.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/numberdraw.h"
#include "game/settingsstore.h"
#include "ui/applicationstyle.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <functional>
#include <thread>
#include <utility>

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

// Runs work once, a moment after the window's first paint, when the first exercise is on
// screen and the tutor has only begun to come on, or a second after the start when the window
// has not been painted by then (started minimised, say).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> work)
        : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(300, this, [this] { run(); });
        }
        return false;
    }

private:
    void run()
    {
        if (m_work)
            std::exchange(m_work, {})();
        deleteLater();
    }

    std::function<void()> m_work;
};

} // namespace

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("contalesto"));
    // No application display name: Qt would append it to every other window title, and the
    // window manager would show "Fine — Contalesto" where the design says "Fine".
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/wizard.ico")));
    QApplication::setStyle(ui::applicationStyle()); // the application takes it
}

int runContalesto(int argc, char *argv[], const Hooks &hooks)
{
    const std::jthread fonts = readFontConfiguration();
    QApplication application(argc, argv);
    // The tutor's file is read and his reach worked out on a worker thread while the window is
    // built.
    character::PreparedCharacter::prepare(game::Game::CharacterPath);
    setUpApplication();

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
                                       return std::make_unique<character::ModuleVoice>(parent);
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
    // The voice's libraries load on a worker thread once the window is on screen: the tutor's
    // first words come more than a second later (a voice asked to speak sooner loads them then).
    new AfterFirstPaint(contalesto.window(),
                        [] { character::VoiceModuleLoader::program().start(); });
    if (hooks.started)
        hooks.started(contalesto);
    return QApplication::exec();
}

} // namespace app
