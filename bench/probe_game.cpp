// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game exactly as it ships (app::runContalesto) and measures it from inside, through
// the start-up hook and the real window. One mode per run; each prints "name value" lines.
//   startup <t0>   exec (t0: wall-clock seconds taken just before exec) to the first words
//                  painted in the words box
//   memory         peak resident size of a game of 20 exercises
//   cpu            busy CPU from the first words until his queue drains, speech start-up
//                  latency, idle CPU over the next 10 s, then the longest event-loop gap of a
//                  1 ms timer while he greets and speaks the next number
//   keys           Enter in the answer box to the verdict painted, p99 of 200 answers
#include "app/contalesto.h"
#include "character/wizardagent.h"
#include "game/game.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

std::int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t cpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Set by the probe when a Speak reaches the head of the queue; the first write of sound to
// PulseAudio after it is the moment the child can start hearing him.
std::atomic<std::int64_t> speakStartedNs{0};
std::atomic<std::int64_t> firstWriteNs{0};

} // namespace

// Qt Multimedia hands every buffer of sound to PulseAudio here; the probe's definition sits in
// front of libpulse's (the executable exports it) and only notes the time.
extern "C" int pa_stream_write(void *stream, const void *data, size_t bytes, void (*freeCb)(void *),
                               std::int64_t offset, int seek)
{
    using Write = int (*)(void *, const void *, size_t, void (*)(void *), std::int64_t, int);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pa_stream_write"));
    if (speakStartedNs.load() != 0 && firstWriteNs.load() == 0)
        firstWriteNs.store(monotonicNs());
    return real(stream, data, bytes, freeCb, offset, seek);
}

// Qt Multimedia waits here for the sound server while it opens and closes a stream; the longest
// wait on the UI thread explains a stall.
std::atomic<std::int64_t> longestPulseWaitNs{0};
extern "C" void pa_threaded_mainloop_wait(void *mainloop)
{
    using Wait = void (*)(void *);
    static const auto real = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "pa_threaded_mainloop_wait"));
    const std::int64_t start = monotonicNs();
    real(mainloop);
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        longestPulseWaitNs.store(std::max(longestPulseWaitNs.load(), monotonicNs() - start));
}

namespace {

// Lets the widget paint inside the filter, so the callback runs once the paint is really done.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, std::function<void()> painted)
        : QObject(widget), m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_busy)
            return false;
        m_busy = true;
        watched->event(event);
        m_busy = false;
        m_painted();
        return true;
    }

private:
    std::function<void()> m_painted;
    bool m_busy = false;
};

void sendKey(QWidget *to, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

void typeDigits(QWidget *to, const QString &digits)
{
    for (QChar c : digits)
        sendKey(to, Qt::Key(Qt::Key_0 + (c.unicode() - '0')), QString(c));
}

class Probe : public QObject
{
public:
    Probe(game::Game &game, QString mode, double t0)
        : QObject(&game), m_mode(std::move(mode)), m_t0(t0)
    {
        m_window = game.window();
        auto *agent = dynamic_cast<character::WizardAgent *>(game.Agent1());
        m_wizard = agent ? agent->find(game::Game::CharacterName) : nullptr;
        if (!m_window || !m_wizard) {
            std::fprintf(stderr, "probe_game: no window or no wizard\n");
            std::exit(2);
        }
        // A drawn 0 or a new-game question opens a real modal box: answer it as a child would.
        auto *boxes = new QTimer(this);
        connect(boxes, &QTimer::timeout, this, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (QPushButton *b = box->defaultButton())
                    b->click();
                else if (!box->buttons().isEmpty())
                    box->buttons().first()->click();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        });
        boxes->start(50);
        connect(m_wizard, &character::WizardCharacter::started, this,
                [](quint64, const QString &what) {
                    if (what.startsWith(QStringLiteral("Speak "))) {
                        firstWriteNs.store(0);
                        speakStartedNs.store(monotonicNs());
                    }
                });
        m_placeholder = m_window->Text2->text();
        new PaintWatch(m_window->Text2, [this] { wordsPainted(); });
        if (m_mode == QStringLiteral("startup")) {
            // Where the time goes: window built and shown, activated, first painted.
            std::printf("shown_ms %.3f\n", sinceExec());
            m_window->installEventFilter(this);
        }
        new PaintWatch(m_window->lblMessage, [this] { verdictPainted(); });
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

private:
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
        }
    }

    void later(int ms, std::function<void()> f) { QTimer::singleShot(ms, this, std::move(f)); }

    void quit()
    {
        later(0, [] { QCoreApplication::exit(0); });
    }

    // Calls f once his queue has drained and he stands at rest.
    void whenIdle(std::function<void()> f)
    {
        if (m_wizard->isIdle() && !m_wizard->isAnimating()) {
            f();
            return;
        }
        later(50, [this, f = std::move(f)] { whenIdle(f); });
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
        later(10'000, [this] { idleDone(); });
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
            std::sort(m_keyMs.begin(), m_keyMs.end());
            const size_t at = std::min(m_keyMs.size() - 1, size_t(m_keyMs.size() * 99 / 100));
            std::printf("key_p99_ms %.3f\n", m_keyMs[at]);
            std::printf("key_median_ms %.3f\n", m_keyMs[m_keyMs.size() / 2]);
            std::fflush(stdout);
            quit();
            return;
        }
        ++m_answers;
        typeAnswer(m_answers % 2 == 0);
        // Enter goes through the event queue, as a key from the display server would.
        m_keyAt = monotonicNs();
        QCoreApplication::postEvent(
            m_window->Text3,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        QCoreApplication::postEvent(m_window->Text3,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return,
                                                  Qt::NoModifier, QStringLiteral("\r")));
    }

    void verdictPainted()
    {
        if (m_keyAt == 0 || m_window->lblMessage->text().isEmpty())
            return;
        m_keyMs.push_back(double(monotonicNs() - m_keyAt) / 1e6);
        m_keyAt = 0;
        later(20, [this] {
            nextExercise();
            later(40, [this] { answer(); });
        });
    }

    QString m_mode;
    double m_t0;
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
    std::vector<double> m_keyMs;
    std::vector<double> m_speechMs;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_game startup <t0>|memory|cpu|keys\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const double t0 = argc > 2 ? std::atof(argv[2]) : 0;
    if (mode == QStringLiteral("startup")) {
        // How much of the start-up is the loader's, before any of our code runs.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("main_ms %.3f\n", (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - t0) * 1000);
    }
    // The game sees only the program name, as when started from the desktop.
    int gameArgc = 1;
    char *gameArgv[] = {argv[0], nullptr};
    app::Hooks hooks;
    hooks.started = [&](game::Game &game) {
        new Probe(game, mode, t0);
    };
    const int status = app::runContalesto(gameArgc, gameArgv, hooks);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
    return status;
}
