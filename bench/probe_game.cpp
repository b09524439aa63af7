// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game exactly as it ships (app::runContalesto) and measures it from inside, through
// the start-up hook and the real window. One mode per run; each prints "name value" lines.
//   startup <t0>   exec (t0: wall-clock seconds taken just before exec) to the first words
//                  painted in the words box
//   memory         peak resident size of a game of 20 exercises
//   cpu            busy CPU from the first words until his queue drains, speech start-up
//                  latency, idle CPU over the next 30 s (his blinks and idle animations
//                  included), then the longest event-loop gap of a 1 ms timer while he greets
//                  and speaks the next number
//   keys           Enter in the answer box to the verdict painted, p99 of 200 answers
//   schoolday      2,000 exercises, a third of them wrong, a new game every 200, the tutor
//                  animating and speaking: exercises 91-100 and the last 100 with the real
//                  voice, the rest with the silent voice at a fast pace. Resident memory, open
//                  files, live objects and running timers after exercise 100 and after 2,000
//                  (the same point of an exercise), key to verdict over the first and last 100
//   paints         what is painted while he rests (after the first exercise), for 30 s
//   keypad, review, words, voice: the teacher's options (bench/probe_modes.h)
#include "app/contalesto.h"
#include "bench/probe_measures.h"
#include "bench/probe_modes.h"
#include "bench/probe_window.h"
#include "character/wizardagent.h"
#include "game/game.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace probe;

// What the probe asks of each new window's tutor (app::Hooks::tutor).
app::Hooks::Tutor nextTutor;

class Probe : public QObject
{
public:
    Probe(game::Game &game, QString mode, double t0)
        : QObject(&game), m_game(game), m_mode(std::move(mode)), m_t0(t0)
    {
        m_boxes = new BoxAnswerer(this);
        if (m_mode == QStringLiteral("startup")) {
            // Where the time goes: window built and shown, activated, first painted.
            std::printf("shown_ms %.3f\n", sinceExec());
        }
        attach();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && !m_activeSeen) {
            m_activeSeen = true;
            std::printf("activated_ms %.3f\n", sinceExec());
        } else if (event->type() == QEvent::UpdateRequest && !m_paintSeen) {
            m_paintSeen = true;
            std::printf("first_paint_ms %.3f\n", sinceExec());
        }
        return false;
    }

public:
    void setDayLength(int exercises) { dayExercises = exercises; }

private:
    // Watches the game's window and tutor of now (a new game brings new ones).
    void attach()
    {
        m_window = m_game.window();
        auto *agent = dynamic_cast<character::WizardAgent *>(m_game.Agent1());
        m_wizard = agent ? agent->find(game::Game::CharacterName) : nullptr;
        if (!m_window || !m_wizard) {
            std::fprintf(stderr, "probe_game: no window or no wizard\n");
            std::exit(2);
        }
        connect(m_wizard, &character::WizardCharacter::started, this,
                [](quint64, const QString &what) {
                    if (what.startsWith(QStringLiteral("Speak "))) {
                        firstWriteNs.store(0);
                        speakStartedNs.store(monotonicNs());
                    }
                });
        // The words box's designed text, read from the first window before its activation.
        if (m_placeholder.isNull())
            m_placeholder = m_window->Text2->text();
        m_wordsSeen = false;
        new PaintWatch(m_window->Text2, [this] { wordsPainted(); });
        if (m_mode == QStringLiteral("startup"))
            m_window->installEventFilter(this);
        new PaintWatch(m_window->lblMessage, [this] { verdictPainted(); });
    }

    double sinceExec() const
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - m_t0) * 1000;
    }

    void wordsPainted()
    {
        // The box opens with its designed placeholder; the exercise replaces it.
        const QString words = m_window->Text2->text();
        // (The school day answers a 0 as any other number once it has begun.)
        const bool begun = m_mode == QStringLiteral("schoolday") && m_exercises > 0;
        if (!m_wordsSeen && !begun && showsDrawnZero(*m_window)) {
            // A drawn 0 has no words (a box, answered by the probe, asks for a number instead).
            // Start-up to the first words cannot be timed in this run: said, and the caller runs
            // it again; every other mode asks for the next number and goes on.
            if (m_mode == QStringLiteral("startup")) {
                m_wordsSeen = true;
                std::fprintf(stderr, "probe_game: the first number drawn was 0, which has no "
                                     "words: no start-up figure\n");
                later(0, [] { QCoreApplication::exit(3); });
            } else {
                later(0, [this] { drawAgainAfterZero(m_window, [this] { return !m_wordsSeen; }); });
            }
            return;
        }
        if (m_wordsSeen || words.isEmpty() || words == m_placeholder)
            return;
        m_wordsSeen = true;
        if (m_mode == QStringLiteral("startup")) {
            std::printf("startup_ms %.3f\n", sinceExec());
            std::fflush(stdout);
            quit();
        } else if (m_mode == QStringLiteral("memory")) {
            later(300, [this] { exercise(); });
        } else if (m_mode == QStringLiteral("cpu")) {
            m_cpu0 = cpuNs();
            m_wall0 = monotonicNs();
            whenIdle([this] { busyDone(); });
        } else if (m_mode == QStringLiteral("keys")) {
            later(100, [this] { answer(); });
        } else if (m_mode == QStringLiteral("schoolday") && m_exercises == 0) {
            later(0, [this] { schoolExercise(); });
        } else if (m_mode == QStringLiteral("paints")) {
            whenIdle([this] {
                std::fprintf(stderr, "probe_game: resting\n");
                auto *counter = new PaintCounter(this);
                later(30'000, [this, counter] {
                    counter->print();
                    quit();
                });
            });
        }
    }

    void later(int ms, std::function<void()> f) { QTimer::singleShot(ms, this, std::move(f)); }

    void quit()
    {
        later(0, [] { QCoreApplication::exit(0); });
    }

    // Calls f once his queue has drained and he stands at rest.
    void whenIdle(std::function<void()> f, int pollMs = 50)
    {
        if (m_wizard->isIdle() && !m_wizard->isAnimating()) {
            f();
            return;
        }
        later(pollMs, [this, f = std::move(f), pollMs] { whenIdle(f, pollMs); });
    }

    void noteSpeechLatency()
    {
        const std::int64_t started = speakStartedNs.load();
        const std::int64_t written = firstWriteNs.load();
        if (started != 0 && written >= started)
            m_speechMs.push_back(double(written - started) / 1e6);
        speakStartedNs.store(0);
    }

    // The right answer or a wrong one, then Enter, as typed into the answer box.
    void typeAnswer(bool right)
    {
        QLineEdit *box = m_window->Text3;
        const QString number = m_window->Text1->text();
        typeDigits(box, right ? number : QString::number(number.toInt() + 1));
    }

    void nextExercise()
    {
        // The verdict leaves the focus on "Nuovo calcolo": Enter there draws the next number.
        QWidget *focus = QApplication::focusWidget();
        sendKey(focus ? focus : m_window->cmdNext, Qt::Key_Return, QStringLiteral("\r"));
    }

    // Enter through the event queue, as a key from the display server comes.
    void postEnter()
    {
        m_keyAt = monotonicNs();
        QCoreApplication::postEvent(
            m_window->Text3,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        QCoreApplication::postEvent(m_window->Text3,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return,
                                                  Qt::NoModifier, QStringLiteral("\r")));
    }

    void exercise()
    {
        if (m_exercises == 20) {
            quit();
            return;
        }
        ++m_exercises;
        typeAnswer(m_exercises % 3 != 0);
        sendKey(m_window->Text3, Qt::Key_Return, QStringLiteral("\r"));
        later(150, [this] {
            nextExercise();
            later(300, [this] { exercise(); });
        });
    }

    void busyDone()
    {
        const double cpu = double(cpuNs() - m_cpu0);
        const double wall = double(monotonicNs() - m_wall0);
        std::printf("busy_cpu_pct %.3f\n", 100 * cpu / wall);
        noteSpeechLatency();
        m_cpu0 = cpuNs();
        m_wall0 = monotonicNs();
        later(30'000, [this] { idleDone(); });
    }

    void idleDone()
    {
        const double cpu = double(cpuNs() - m_cpu0);
        const double wall = double(monotonicNs() - m_wall0);
        std::printf("idle_cpu_pct %.3f\n", 100 * cpu / wall);
        // The next number, answered through the window, with a 1 ms probe on the event loop.
        auto *tick = new QTimer(this);
        tick->setTimerType(Qt::PreciseTimer);
        m_lastTick = monotonicNs();
        connect(tick, &QTimer::timeout, this, [this] {
            const std::int64_t now = monotonicNs();
            m_maxGap = std::max(m_maxGap, now - m_lastTick);
            m_lastTick = now;
        });
        tick->start(1);
        typeAnswer(true);
        sendKey(m_window->Text3, Qt::Key_Return, QStringLiteral("\r"));
        nextExercise();
        later(100, [this, tick] {
            whenIdle([this, tick] {
                tick->stop();
                noteSpeechLatency();
                std::printf("stall_ms %.3f\n", double(m_maxGap) / 1e6);
                std::printf("pulse_wait_max_ms %.3f\n", double(longestPulseWaitNs.load()) / 1e6);
                std::sort(m_speechMs.begin(), m_speechMs.end());
                if (!m_speechMs.empty())
                    std::printf("speak_to_sound_ms %.3f\n", m_speechMs.back());
                std::fflush(stdout);
                quit();
            });
        });
    }

    void answer()
    {
        if (m_answers == 200) {
            std::printf("key_p99_ms %.3f\n", percentile(m_keyMs, 99));
            std::printf("key_median_ms %.3f\n", percentile(m_keyMs, 50));
            std::fflush(stdout);
            quit();
            return;
        }
        ++m_answers;
        typeAnswer(m_answers % 2 == 0);
        postEnter();
    }

    void verdictPainted()
    {
        if (m_keyAt == 0 || m_window->lblMessage->text().isEmpty())
            return;
        const double ms = double(monotonicNs() - m_keyAt) / 1e6;
        m_keyAt = 0;
        if (m_mode == QStringLiteral("schoolday")) {
            schoolVerdict(ms);
            return;
        }
        m_keyMs.push_back(ms);
        later(20, [this] {
            nextExercise();
            later(40, [this] { answer(); });
        });
    }

    // A school day. Exercise n (1-based) is answered a moment after it appears, while the tutor
    // greets and speaks; once he has finished, Enter on "Nuovo calcolo" draws the next one.
    // Exercises 91 to 100 and the last 100 speak aloud (his animations at a quarter of their
    // time, the voice at its own pace), the rest silently at a fast pace; a new game starts
    // every 200 exercises and wherever the voice changes, so both measuring points (after 100
    // and after 2,000) find the same kind of game at the same point of an exercise.
    int dayExercises = 2000; // fewer for a quick look: probe_game schoolday N (N >= 300)
    static constexpr int dayFirst = 100;
    static constexpr int firstAloud = 10; // aloud before the first measuring point
    static constexpr int gameLength = 200;
    static constexpr double fastPace = 0.02;
    static constexpr double aloudPace = 0.25;

    bool aloud(int exercise) const
    {
        return (exercise > dayFirst - firstAloud && exercise <= dayFirst) ||
               exercise > dayExercises - dayFirst;
    }

    void schoolExercise()
    {
        ++m_exercises;
        later(aloud(m_exercises) ? 300 : 1, [this] {
            typeAnswer(m_exercises % 3 != 0);
            postEnter();
            verdictWatch()->start();
        });
    }

    // A verdict never painted would stop the day: said, and the day goes on. One timer for the
    // whole day, stopped at each verdict, so that the probe's own objects and timers are the
    // same at both measuring points.
    QTimer *verdictWatch()
    {
        if (!m_verdictWatch) {
            m_verdictWatch = new QTimer(this);
            m_verdictWatch->setSingleShot(true);
            m_verdictWatch->setInterval(3000);
            connect(m_verdictWatch, &QTimer::timeout, this, [this] {
                if (m_keyAt == 0)
                    return;
                std::fprintf(stderr,
                             "probe_game: exercise %d: verdict \"%s\" not painted 3 s after "
                             "Enter (%s on screen)\n",
                             m_exercises, qPrintable(m_window->lblMessage->text()),
                             m_window->lblMessage->visibleRegion().isEmpty() ? "nothing of it"
                                                                             : "some of it");
                m_keyAt = 0;
                schoolVerdict(-1);
            });
        }
        return m_verdictWatch;
    }

    void schoolVerdict(double ms)
    {
        verdictWatch()->stop();
        if (ms >= 0 && m_exercises <= dayFirst) // ms < 0: not painted
            m_keyMs.push_back(ms);
        else if (ms >= 0 && m_exercises > dayExercises - dayFirst)
            m_lateKeyMs.push_back(ms);
        whenIdle([this] { schoolNext(); }, aloud(m_exercises) ? 50 : 2);
    }

    void schoolNext()
    {
        if (m_exercises % 100 == 0)
            std::fprintf(stderr, "probe_game: %d exercises, %ld KiB resident\n", m_exercises,
                         residentKiB());
        if (m_exercises == dayFirst || m_exercises == dayExercises) {
            // The same point of an exercise both times: verdict shown, deferred deletions done,
            // the tutor at rest for a while (no fidget under way, nothing about to repaint), and
            // Qt's pixmap cache done with its housekeeping: its timer runs for about half a
            // minute after anything new is cached, so whether it counts would depend on how long
            // ago the last game began. Past a minute and a half it counts as it is.
            m_settleUntil = monotonicNs() + 90'000'000'000;
            later(1000, [this] { whenRested([this] { schoolSnapshot(); }); });
            return;
        }
        schoolAfterVerdict();
    }

    void whenRested(std::function<void()> f, std::int64_t since = 0)
    {
        const std::int64_t now = monotonicNs();
        if (!m_wizard->isIdle() || m_wizard->isAnimating() ||
            (now < m_settleUntil && pixmapCacheBusy()))
            since = now;
        else if (since == 0)
            since = now;
        if (now - since >= 300'000'000) {
            f();
            return;
        }
        later(10, [this, f = std::move(f), since] { whenRested(f, since); });
    }

    void schoolSnapshot()
    {
        const char *at = m_exercises == dayFirst ? "first" : "day";
        const auto [objects, timers] = objectsAndTimers();
        std::printf("%s_rss_kb %ld\n", at, residentKiB());
        // Live heap against free memory the allocator keeps (every arena): growth of the first
        // is memory held, of the second fragmentation.
        const struct mallinfo2 heap = mallinfo2();
        std::printf("%s_heap_used_kb %zu\n", at, (heap.uordblks + heap.hblkhd) / 1024);
        std::printf("%s_heap_free_kb %zu\n", at, heap.fordblks / 1024);
        std::printf("%s_fds %zu\n", at, openFiles());
        std::printf("%s_objects %zu\n", at, objects);
        std::printf("%s_timers %zu\n", at, timers);
        if (m_exercises == dayExercises) {
            std::printf("first_key_p99_ms %.3f\n", percentile(m_keyMs, 99));
            std::printf("day_key_p99_ms %.3f\n", percentile(m_lateKeyMs, 99));
            std::printf("first_key_median_ms %.3f\n", percentile(m_keyMs, 50));
            std::printf("day_key_median_ms %.3f\n", percentile(m_lateKeyMs, 50));
            std::fflush(stdout);
            quit();
            return;
        }
        std::fflush(stdout);
        schoolAfterVerdict();
    }

    void schoolAfterVerdict()
    {
        const bool newGame =
            m_exercises % gameLength == 0 || aloud(m_exercises) != aloud(m_exercises + 1);
        if (!newGame) {
            nextExercise();
            schoolExercise();
            return;
        }
        const bool next = aloud(m_exercises + 1);
        nextTutor = {next ? aloudPace : fastPace, !next};
        m_boxes->yes = true;
        ui::Tavola *old = m_window;
        m_window->Next->trigger();
        // The new window runs its first exercise when it is activated.
        waitForNewWindow(old);
    }

    void waitForNewWindow(ui::Tavola *old)
    {
        // A new window's digits box reads its designed 0 before the first exercise; its words
        // box leaves its designed placeholder only when the activation draws the number.
        ui::Tavola *now = m_game.window();
        if (now && now != old && now->Text2->text() != m_placeholder) {
            attach();
            schoolExercise();
            return;
        }
        later(5, [this, old] { waitForNewWindow(old); });
    }

    game::Game &m_game;
    QString m_mode;
    double m_t0;
    BoxAnswerer *m_boxes = nullptr;
    ui::Tavola *m_window = nullptr;
    character::WizardCharacter *m_wizard = nullptr;
    QString m_placeholder;
    bool m_wordsSeen = false;
    bool m_activeSeen = false;
    bool m_paintSeen = false;
    int m_exercises = 0;
    int m_answers = 0;
    std::int64_t m_cpu0 = 0;
    std::int64_t m_wall0 = 0;
    std::int64_t m_lastTick = 0;
    std::int64_t m_maxGap = 0;
    std::int64_t m_keyAt = 0;
    QTimer *m_verdictWatch = nullptr;
    std::int64_t m_settleUntil = 0;
    std::vector<double> m_keyMs;
    std::vector<double> m_lateKeyMs;
    std::vector<double> m_speechMs;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_game startup <t0>|memory|cpu|keys|schoolday [N]|paints|"
                             "keypad|review|words|voice\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const double t0 = argc > 2 ? std::atof(argv[2]) : 0;
    if (mode == QStringLiteral("startup")) {
        // How much of the start-up is the loader's, before any of our code runs.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("main_ms %.3f\n", (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - t0) * 1000);
    } else if (mode == QStringLiteral("schoolday")) {
        watchObjects();
    }
    // The game sees only the program name, as when started from the desktop.
    int gameArgc = 1;
    char *gameArgv[] = {argv[0], nullptr};
    app::Hooks hooks;
    const int exercises = mode == QStringLiteral("schoolday") && argc > 2 ? std::atoi(argv[2]) : 0;
    hooks.started = [&](game::Game &game) {
        if (isOptionMode(mode)) {
            startOptionMode(game, mode);
            return;
        }
        auto *probe = new Probe(game, mode, t0);
        if (exercises >= 300)
            probe->setDayLength(exercises);
    };
    if (mode == QStringLiteral("schoolday"))
        nextTutor = {0.02, true}; // the day starts quickly, in silence
    else if (isOptionMode(mode))
        nextTutor = optionModeTutor(mode);
    hooks.tutor = [] {
        return nextTutor;
    };
    const int status = app::runContalesto(gameArgc, gameArgv, hooks);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
    return status;
}
