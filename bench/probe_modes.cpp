// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/probe_modes.h"

#include "bench/probe_measures.h"
#include "bench/probe_window.h"
#include "character/wizardagent.h"
#include "game/game.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/riepilogodialog.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace probe {

namespace {

const QString Enter = QStringLiteral("\r");

double msSince(std::int64_t ns)
{
    return double(monotonicNs() - ns) / 1e6;
}

// What the modes share: the game's window and tutor, the wait for the first exercise's words,
// the answers.
class OptionProbe : public QObject
{
public:
    explicit OptionProbe(game::Game &game) : QObject(&game), m_game(game), m_window(game.window())
    {
        auto *agent = dynamic_cast<character::WizardAgent *>(game.Agent1());
        m_wizard = agent ? agent->find(game::Game::CharacterName) : nullptr;
        if (!m_window || !m_wizard) {
            std::fprintf(stderr, "probe_game: no window or no wizard\n");
            std::exit(2);
        }
        m_boxes = new BoxAnswerer(this);
        m_placeholder = m_window->Text2->text();
        new PaintWatch(m_window->Text2, [this] { wordsPainted(); });
    }

protected:
    // Runs a moment after the first exercise's words are painted.
    virtual void begin() = 0;
    // Every later paint of the words box.
    virtual void wordsRepainted() {}

    void later(int ms, std::function<void()> f) { QTimer::singleShot(ms, this, std::move(f)); }

    void quit()
    {
        std::fflush(stdout);
        later(0, [] { QCoreApplication::exit(0); });
    }

    static void fail(const char *what)
    {
        std::fprintf(stderr, "probe_game: %s\n", what);
        std::fflush(stdout);
        std::exit(2);
    }

    // Calls f once his queue has drained and he stands at rest.
    void whenIdle(std::function<void()> f, int pollMs = 20)
    {
        if (m_wizard->isIdle() && !m_wizard->isAnimating()) {
            f();
            return;
        }
        later(pollMs, [this, f = std::move(f), pollMs] { whenIdle(f, pollMs); });
    }

    // An answer typed into the answer box and confirmed with Enter: the right one, or one of
    // two usual slips (one more, a zero too many).
    void answer(bool right)
    {
        const QString number = m_window->Text1->text();
        QString written = number;
        if (!right)
            written = ++m_slips % 2 ? QString::number(number.toLongLong() + 1) : number + u'0';
        typeDigits(m_window->Text3, written);
        sendKey(m_window->Text3, Qt::Key_Return, Enter);
    }

    // Where the verdict leaves the focus: "Nuovo calcolo", on which Enter draws the next number.
    QWidget *moveOn() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : m_window->cmdNext;
    }

    game::Game &m_game;
    ui::Tavola *m_window;
    character::WizardCharacter *m_wizard = nullptr;
    BoxAnswerer *m_boxes = nullptr;

private:
    void wordsPainted()
    {
        if (m_begun) {
            wordsRepainted();
            return;
        }
        const QString words = m_window->Text2->text();
        if (showsDrawnZero(*m_window))
            later(0, [this] { drawAgainAfterZero(m_window, [this] { return !m_begun; }); });
        if (words.isEmpty() || words == m_placeholder)
            return;
        m_begun = true;
        later(100, [this] { begin(); });
    }

    QString m_placeholder;
    bool m_begun = false;
    int m_slips = 0;
};

// Taps on the keypad while the tutor greets and dictates: digits, and Cancella whenever the
// box holds six of them, three times.
class KeypadProbe : public OptionProbe
{
public:
    explicit KeypadProbe(game::Game &game) : OptionProbe(game)
    {
        new PaintWatch(m_window->Text3, [this] { answerPainted(); });
    }

private:
    static constexpr size_t Digits = 200;
    static constexpr int Longest = 6;

    void begin() override
    {
        if (!m_window->keypad->isVisible())
            fail("no keypad on the screen ([dettato] tastierino=true)");
        tap();
    }

    void tap()
    {
        if (m_ms.size() == Digits) {
            std::printf("keypad_p99_ms %.3f\n", percentile(m_ms, 99));
            std::printf("keypad_median_ms %.3f\n", percentile(m_ms, 50));
            quit();
            return;
        }
        const QString text = m_window->Text3->text();
        if (m_cancelling == 0 && text.size() >= Longest)
            m_cancelling = 3;
        QString key;
        if (m_cancelling > 0) {
            --m_cancelling;
            key = QStringLiteral("tastoCancella");
            m_expected = text.chopped(1);
        } else {
            const int digit = (m_taps * 7 + 3) % 10;
            key = QStringLiteral("tasto%1").arg(digit);
            m_expected = text + QString::number(digit);
        }
        m_digit = key != QStringLiteral("tastoCancella");
        const int now = ++m_taps;
        QPushButton *button = m_window->keypad->key(key);
        m_tapAt = monotonicNs();
        if (!button || !postTap(button))
            fail("a key of the keypad is covered or missing");
        later(2000, [this, now] {
            if (m_taps == now && m_tapAt != 0)
                fail("a tap on the keypad never reached the answer box");
        });
    }

    void answerPainted()
    {
        if (m_tapAt == 0 || m_window->Text3->text() != m_expected)
            return;
        if (m_digit)
            m_ms.push_back(msSince(m_tapAt));
        m_tapAt = 0;
        later(20, [this] { tap(); });
    }

    std::vector<double> m_ms;
    QString m_expected;
    std::int64_t m_tapAt = 0;
    int m_taps = 0;
    int m_cancelling = 0;
    bool m_digit = false;
};

// A game of two wrong answers in three, hints and returns on, until 100 wrong answers are
// recorded; then the review, opened from its menu command a few times.
class ReviewProbe : public OptionProbe
{
public:
    explicit ReviewProbe(game::Game &game) : OptionProbe(game)
    {
        m_boxes->boxesOnly = true;
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *review = qobject_cast<ui::RiepilogoDialog *>(watched)) {
                new PaintWatch(review->mistakes()->viewport(),
                               [this, review] { reviewPainted(review); });
            }
        }
        return false;
    }

private:
    static constexpr qsizetype Wrong = 100;
    static constexpr size_t Openings = 5;

    void begin() override { exercise(); }

    void exercise()
    {
        ++m_exercises;
        answer(m_exercises % 3 == 0);
        whenIdle(
            [this] {
                if (m_game.rules().misses().size() >= Wrong) {
                    std::printf("review_exercises %d\n", m_exercises);
                    later(500, [this] { open(); });
                    return;
                }
                sendKey(moveOn(), Qt::Key_Return, Enter);
                later(1, [this] { exercise(); });
            },
            2);
    }

    void open()
    {
        m_openAt = monotonicNs();
        // Returns once the box is closed.
        m_window->Riepilogo->trigger();
        if (m_openAt != 0)
            fail("the review closed before its mistakes were painted");
        if (m_ms.size() < Openings) {
            later(300, [this] { open(); });
            return;
        }
        std::printf("review_first_ms %.3f\n", m_ms.front());
        std::printf("review_median_ms %.3f\n", percentile(m_ms, 50));
        std::printf("review_max_ms %.3f\n", percentile(m_ms, 100));
        quit();
    }

    void reviewPainted(ui::RiepilogoDialog *review)
    {
        if (m_openAt == 0)
            return;
        m_ms.push_back(msSince(m_openAt));
        m_openAt = 0;
        later(100, [box = QPointer<ui::RiepilogoDialog>(review)] {
            if (box)
                box->reject();
        });
    }

    std::vector<double> m_ms;
    std::int64_t m_openAt = 0;
    int m_exercises = 0;
};

// Exercise after exercise at the range of the preset: each answered wrong (no milestone of
// right answers joins the number's words), then Enter on "Nuovo calcolo" through the event
// queue; the next once he is at rest.
class RangeProbe : public OptionProbe
{
public:
    RangeProbe(game::Game &game, bool voice) : OptionProbe(game), m_voice(voice)
    {
        connect(m_wizard, &character::WizardCharacter::started, this,
                [this](quint64, const QString &what) {
                    // The number's words, the first Speak after the draw.
                    if (m_armed && what.startsWith(QStringLiteral("Speak "))) {
                        m_armed = false;
                        firstWriteNs.store(0);
                        speakStartedNs.store(monotonicNs());
                    }
                });
    }

private:
    void begin() override
    {
        whenIdle([this] { next(); });
    }

    void next()
    {
        if (m_wordsMs.size() == (m_voice ? 9 : 100)) {
            std::printf("words_median_ms %.3f\n", percentile(m_wordsMs, 50));
            std::printf("words_p90_ms %.3f\n", percentile(m_wordsMs, 90));
            if (m_voice) {
                std::printf("sound_median_ms %.3f\n", percentile(m_soundMs, 50));
                std::printf("sound_max_ms %.3f\n", percentile(m_soundMs, 100));
                std::printf("numbers_unheard %zu\n", m_wordsMs.size() - m_soundMs.size());
            }
            quit();
            return;
        }
        answer(false);
        m_armed = m_voice;
        m_drawAt = monotonicNs();
        postKey(moveOn(), Qt::Key_Return, Enter);
    }

    void wordsRepainted() override
    {
        // The draw clears the verdict and puts the new words in the box.
        if (m_drawAt == 0 || !m_window->lblMessage->text().isEmpty())
            return;
        if (m_window->Text2->text().isEmpty()) {
            // A drawn 0 has no words (a box asks for a number instead): no figure, the next.
            if (m_window->Text1->text() == QStringLiteral("0")) {
                m_drawAt = 0;
                later(50, [this] { whenIdle([this] { next(); }); });
            }
            return;
        }
        m_wordsMs.push_back(msSince(m_drawAt));
        m_drawAt = 0;
        later(50, [this] {
            whenIdle([this] {
                const std::int64_t started = speakStartedNs.exchange(0);
                const std::int64_t written = firstWriteNs.load();
                if (m_voice && started != 0 && written >= started)
                    m_soundMs.push_back(double(written - started) / 1e6);
                next();
            });
        });
    }

    std::vector<double> m_wordsMs;
    std::vector<double> m_soundMs;
    std::int64_t m_drawAt = 0;
    bool m_voice;
    bool m_armed = false;
};

} // namespace

bool isOptionMode(const QString &mode)
{
    return mode == QStringLiteral("keypad") || mode == QStringLiteral("review") ||
           mode == QStringLiteral("words") || mode == QStringLiteral("voice");
}

app::Hooks::Tutor optionModeTutor(const QString &mode)
{
    // The keypad is tapped while he greets and speaks aloud, as in class; the review's game and
    // the words are played quickly in silence; the voice speaks at its own pace.
    if (mode == QStringLiteral("review") || mode == QStringLiteral("words"))
        return {0.02, true};
    if (mode == QStringLiteral("voice"))
        return {0.25, false};
    return {};
}

void startOptionMode(game::Game &game, const QString &mode)
{
    if (mode == QStringLiteral("keypad"))
        new KeypadProbe(game);
    else if (mode == QStringLiteral("review"))
        new ReviewProbe(game);
    else
        new RangeProbe(game, mode == QStringLiteral("voice"));
}

} // namespace probe
