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
#include <QFontDatabase>
#include <QIcon>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#if CONTALESTO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace app {

namespace {

// Qt reads the system's font configuration when the window first lays out text, and fills its
// font database (every family and style the system has) from it: work in the start-up's path.
// Both are done on another thread instead: the configuration while the application connects to
// the display (the library makes the first reading the one everyone uses), the database once the
// application exists (Qt's database is shared by every thread and locked while it is filled, so
// the window finds it full or waits for it).
class FontReading
{
public:
    FontReading()
    {
#if CONTALESTO_HAVE_FONTCONFIG
        m_thread = std::jthread([this](std::stop_token stop) {
            FcInit();
            std::unique_lock lock(m_mutex);
            if (!m_ready.wait(lock, stop, [this] { return m_applicationExists; }))
                return;
            lock.unlock();
            QFontDatabase::families();
        });
#endif
    }

    // The database needs the application; the thread must end before the application does.
    class ApplicationExists
    {
    public:
        explicit ApplicationExists(FontReading &reading) : m_reading(reading)
        {
            {
                const std::lock_guard lock(m_reading.m_mutex);
                m_reading.m_applicationExists = true;
            }
            m_reading.m_ready.notify_one();
        }
        ~ApplicationExists()
        {
            if (m_reading.m_thread.joinable())
                m_reading.m_thread.join();
        }
        ApplicationExists(const ApplicationExists &) = delete;
        ApplicationExists &operator=(const ApplicationExists &) = delete;

    private:
        FontReading &m_reading;
    };

private:
    std::mutex m_mutex;
    std::condition_variable_any m_ready;
    bool m_applicationExists = false;
    std::jthread m_thread; // last: it ends before the rest goes
};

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
    FontReading fonts;
    QApplication application(argc, argv);
    const FontReading::ApplicationExists fontsMayFill(fonts);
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
