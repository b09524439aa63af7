// SPDX-License-Identifier: GPL-3.0-or-later
// Mistakes that teach, through the real window with keys: the hint after a wrong answer on its
// line and in the tutor's mouth, the missed number that comes back, and the review.
#include "game/game.h"
#include "game/settingsstore.h"
#include "tests/support/fakes.h"
#include "tests/support/recordingagent.h"
#include "tests/support/scripteddialogs.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/riepilogodialog.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using game::Game;
using testsupport::RecordingAgent;

// Drives the game's real window with simulated keys and checks what a wrong answer leads to: the
// hint label, the lines the recording agent logs as speech, which numbers are drawn next, and the
// review handed to the scripted dialogs. Each slot gets a new Game from init and loses it in
// cleanup. Only m_clock and m_store outlive a test, and init and start reset the parts the tests
// use.
class TestMistakesInGame : public QObject
{
    Q_OBJECT

private slots:
    // Builds a new Game on the fakes for every test. The agent factory makes a RecordingAgent that
    // writes into m_log, so every speech request and stop becomes one line there. The int callback
    // does nothing.
    void init();
    void cleanup();

    void hints_data();
    void hints();
    void hintLineIsReadByAScreenReader();
    void newExerciseStopsTheHint();
    void hintIsSpokenAfterTheVerdictIsPainted();
    void enterBeforeTheHintIsSpokenDropsIt();
    void noHintsAtTheDefaults();
    void missedNumberComesBackOnTheFourthExercise();
    void reviewListsTheMistakes();
    void reviewAfterTheEndOfTheGame();

private:
    void start(bool errori = true);
    ui::Tavola &w() { return *m_game->window(); }
    testsupport::RecordingCharacter &merlin();
    void answer(const QString &text);
    void next() { QTest::keyClick(w().cmdNext, Qt::Key_Return); }

    QStringList m_log;
    testsupport::ScriptedDialogs *m_dialogs = nullptr;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw *m_draw = nullptr;
    testsupport::MemoryStore m_store;
    Game *m_game = nullptr;
};

void TestMistakesInGame::init()
{
    m_log.clear();
    m_dialogs = new testsupport::ScriptedDialogs;
    m_draw = new testsupport::ScriptedDraw;
    m_clock.time = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    // The Game is given references to the scripted dialogs, the clock and the draw, so those must
    // outlive it; cleanup deletes the game first for that reason.
    m_game = new Game({*m_dialogs, m_clock, *m_draw,
                       [this](QWidget *window) { return new RecordingAgent(m_log, window); },
                       [](int) {}, &m_store});
}

void TestMistakesInGame::cleanup()
{
    delete m_game;
    delete m_draw;
    delete m_dialogs;
    // Flushes objects queued with deleteLater, so nothing from this test's window is still alive
    // when the next init builds a new game.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMistakesInGame::start(bool errori)
{
    // Settings go back to their defaults and only the mistakes option is set, so each test starts
    // the same way; noHintsAtTheDefaults passes false.
    m_store.settings = {};
    m_store.settings.errori = errori;
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    // Polls until the first number has been drawn, so no key is sent before the first exercise is
    // on screen.
    QTRY_COMPARE(m_draw->draws, 1);
}

testsupport::RecordingCharacter &TestMistakesInGame::merlin()
{
    // The cast holds because init's factory only ever creates RecordingAgent. find's result is
    // dereferenced without a check, so the character must exist by the time a test calls this.
    auto *agent = static_cast<RecordingAgent *>(m_game->Agent1());
    return *agent->find(QStringLiteral("Merlin"));
}

void TestMistakesInGame::answer(const QString &text)
{
    w().Text3->setFocus();
    // Clears the field first, so a second answer in the same exercise is not appended to the first
    // one.
    w().Text3->setText(QString());
    QTest::keyClicks(w().Text3, text);
    QTest::keyClick(w().Text3, Qt::Key_Return);
    // He is asked for the hint after the verdict's repaint, as the window's events come.
    QCoreApplication::sendPostedEvents();
}

// Each row is a drawn number and one wrong way of writing it. The expected line ends with the
// digits, and the spoken form says the same number in words.
void TestMistakesInGame::hints_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("line");   // empty: no hint
    QTest::addColumn<QString>("spoken"); // the same with the number in words
    QTest::newRow("written as heard") << 140 << "10040"
                                      << "Bastano tre cifre: si scrive 140."
                                      << "Bastano tre cifre: si scrive centoquaranta.";
    QTest::newRow("zeros") << 305 << "35"
                           << "Controlla gli zeri: si scrive 305."
                           << "Controlla gli zeri: si scrive trecentocinque.";
    QTest::newRow("digit order")
        << 17 << "71"
        << "Le cifre sono giuste, ma in un altro ordine: si scrive 17."
        << "Le cifre sono giuste, ma in un altro ordine: si scrive diciassette.";
    QTest::newRow("one digit") << 257 << "247"
                               << "Quasi! Una cifra è diversa: si scrive 257."
                               << "Quasi! Una cifra è diversa: si scrive duecentocinquantasette.";
    QTest::newRow("leading zero") << 645 << "0645"
                                  << "Lo zero davanti non serve: si scrive 645."
                                  << "Lo zero davanti non serve: si scrive seicentoquarantacinque.";
    QTest::newRow("spaces") << 645 << "6 45"
                            << "Senza spazi: si scrive 645."
                            << "Senza spazi: si scrive seicentoquarantacinque.";
    // The spoken form of 1.234 has a U+200B character between the two words, and the comparison is
    // exact.
    QTest::newRow("point") << 1234 << "12.34"
                           << "Il punto va ogni tre cifre, contando da destra: si scrive 1.234."
                           << QStringLiteral("Il punto va ogni tre cifre, contando da destra: si "
                                             "scrive mille\u200Bduecentotrentaquattro.");
    // An answer that fits no known kind of mistake still gets the wrong verdict, but no hint line
    // and no speech.
    QTest::newRow("other") << 257 << "ciao"
                           << ""
                           << "";
}

void TestMistakesInGame::hints()
{
    QFETCH(int, number);
    QFETCH(QString, written);
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    // Scripts the draw so that the exercise asks for exactly this number.
    m_draw->next = {number};
    start();
    // Drops whatever start produced, so the comparison below sees only what the wrong answer
    // caused.
    m_log.clear();
    answer(written);
    QVERIFY(w().lblMessage->text().startsWith(QStringLiteral("Sbagliato!! ")));
    QCOMPARE(w().lblHint->text(), line);
    QCOMPARE(w().lblHint->isVisible(), !line.isEmpty());
    QCOMPARE(m_log, line.isEmpty() ? QStringList() : QStringList{"Speak " + spoken});
    // After a wrong answer the focus is on the next button, so the child's next Enter moves on to
    // a new exercise.
    QVERIFY(w().cmdNext->hasFocus());
}

void TestMistakesInGame::hintLineIsReadByAScreenReader()
{
    m_draw->next = {17};
    start();
    answer(QStringLiteral("71"));
    // What a screen reader sees: the label must report itself as static text, must not be
    // invisible, and must carry the shown hint as its name.
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(w().lblHint);
    QVERIFY(line);
    QCOMPARE(line->role(), QAccessible::StaticText);
    QVERIFY(!line->state().invisible);
    QCOMPARE(line->text(QAccessible::Name),
             QStringLiteral("Le cifre sono giuste, ma in un altro ordine: si scrive 17."));
}

void TestMistakesInGame::newExerciseStopsTheHint()
{
    m_draw->next = {17, 20};
    start();
    // The character is held before the wrong answer. Pressing next must then log a Stop for the
    // hint's Speak line and clear the label.
    merlin().hold(true);
    answer(QStringLiteral("71"));
    m_log.clear();
    next();
    QCOMPARE(w().lblHint->text(), QString());
    QVERIFY(!w().lblHint->isVisible());
    QVERIFY(m_log.contains(QStringLiteral(
        "Stop Speak Le cifre sono giuste, ma in un altro ordine: si scrive diciassette.")));
    // A second wrong answer in the same exercise replaces the first one's hint.
    m_log.clear();
    // For 20, "2" is a zeros mistake and "21" a one-digit one. The log must show the first hint
    // spoken, then stopped, then the second spoken, and the label must keep only the second hint.
    answer(QStringLiteral("2"));
    answer(QStringLiteral("21"));
    QCOMPARE(w().lblHint->text(), QStringLiteral("Quasi! Una cifra è diversa: si scrive 20."));
    QCOMPARE(m_log, QStringList({"Speak Controlla gli zeri: si scrive venti.",
                                 "Stop Speak Controlla gli zeri: si scrive venti.",
                                 "Speak Quasi! Una cifra è diversa: si scrive venti."}));
}

// Notes in the log when the verdict label is painted, among what the character is asked.
class PaintNote : public QObject
{
public:
    // The filter is parented to the watched widget, so it is deleted together with the label.
    PaintNote(QWidget *watched, QStringList &log) : QObject(watched), m_log(log)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_log << QStringLiteral("verdict painted");
        // Returns false, so the paint still reaches the label; the filter only records when it
        // happened.
        return false;
    }

private:
    QStringList &m_log;
};

void TestMistakesInGame::hintIsSpokenAfterTheVerdictIsPainted()
{
    m_draw->next = {17};
    start();
    // Lets the window's first paints run out before the log is cleared, so they don't count as the
    // verdict's paint.
    QTest::qWait(50); // the first paints of the window are done
    m_log.clear();
    new PaintNote(w().lblMessage, m_log);
    w().Text3->setFocus();
    QTest::keyClicks(w().Text3, QStringLiteral("71"));
    QTest::keyClick(w().Text3, Qt::Key_Return);
    // The line shows with the verdict; his words wait for the verdict on the screen.
    QCOMPARE(w().lblHint->text(),
             QStringLiteral("Le cifre sono giuste, ma in un altro ordine: si scrive 17."));
    // Right after Return, nothing is logged yet: neither the paint nor the speech happens inside
    // the key press itself.
    QCOMPARE(m_log, QStringList());
    // QTRY_VERIFY spins the event loop until both entries arrive, and they must come with the
    // paint first.
    QTRY_VERIFY(m_log.size() >= 2);
    QCOMPARE(m_log.mid(0, 2),
             QStringList({"verdict painted",
                          "Speak Le cifre sono giuste, ma in un altro ordine: si scrive "
                          "diciassette."}));
}

void TestMistakesInGame::enterBeforeTheHintIsSpokenDropsIt()
{
    m_draw->next = {17, 20};
    start();
    m_log.clear();
    w().Text3->setFocus();
    QTest::keyClicks(w().Text3, QStringLiteral("71"));
    QTest::keyClick(w().Text3, Qt::Key_Return);
    // Enter is pressed on the next button before the first answer's posted events run. The hint
    // for 17, spoken as "diciassette", must never be spoken, and the second draw shows the
    // exercise still moved on.
    next(); // a quick child: Enter again before the events of the first have run
    QCoreApplication::sendPostedEvents();
    QTest::qWait(20);
    for (const QString &line : std::as_const(m_log))
        QVERIFY2(!line.contains(QStringLiteral("diciassette")), qPrintable(line));
    QCOMPARE(m_draw->draws, 2);
}

void TestMistakesInGame::noHintsAtTheDefaults()
{
    // Five numbers are scripted with the mistakes option off; the same wrong answer as the
    // "written as heard" row must produce no hint and no speech.
    m_draw->next = {140, 11, 12, 13, 14};
    start(false);
    m_log.clear();
    answer(QStringLiteral("10040"));
    QCOMPARE(w().lblHint->text(), QString());
    QVERIFY(!w().lblHint->isVisible());
    QCOMPARE(m_log, QStringList());
    for (int i = 0; i < 4; ++i)
        next();
    // All five exercises use a fresh draw, so the missed 140 is never asked again.
    QCOMPARE(m_draw->draws, 5); // every number a new draw: nothing comes back
}

void TestMistakesInGame::missedNumberComesBackOnTheFourthExercise()
{
    // 140 is answered wrongly and each later exercise correctly, by typing the digits shown in
    // Text1. 140 returns after 11, 12 and 13. It takes no draw of its own, so only four draws
    // happen and 15 is never drawn.
    m_draw->next = {140, 11, 12, 13, 15};
    start();
    answer(QStringLiteral("10040"));
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        next();
        shown << w().Text1->text();
        answer(w().Text1->text());
    }
    QCOMPARE(shown, QStringList({"11", "12", "13", "140"}));
    QCOMPARE(m_draw->draws, 4);
    // While 140 is asked again, Text2 shows it in words.
    QCOMPARE(w().Text2->text(), QStringLiteral("centoquaranta"));
}

void TestMistakesInGame::reviewListsTheMistakes()
{
    // Two mistakes of different kinds and one right answer.
    m_draw->next = {140, 17, 5};
    start();
    answer(QStringLiteral("10040"));
    next();
    answer(QStringLiteral("71"));
    next();
    answer(QStringLiteral("5"));
    QList<ui::Review> reviews;
    m_dialogs->reviewed = [&reviews](const ui::Review &r) {
        reviews << r;
    };
    // Alt+R opens the review, which reaches the test through the scripted dialogs' reviewed
    // callback.
    QTest::keyClick(&w(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(reviews.size(), 1);
    const ui::Review &r = reviews[0];
    // Only the mistakes become rows, in the order they were made, each with its digits, its words,
    // what was written and its kind.
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows[0].digits, QStringLiteral("140"));
    QCOMPARE(r.rows[0].words, QStringLiteral("centoquaranta"));
    QCOMPARE(r.rows[0].written, QStringLiteral("10040"));
    QCOMPARE(r.rows[0].kind, QStringLiteral("Scritto come si sente"));
    QCOMPARE(r.rows[1].kind, QStringLiteral("Cifre in un altro ordine"));
    QList<int> counts;
    for (const ui::ReviewCount &c : r.counts)
        counts << c.count;
    // Six counts, one per kind of mistake; each of the two mistakes adds one to a different entry.
    QCOMPARE(counts, QList<int>({0, 1, 0, 1, 0, 0}));
    QCOMPARE(r.esatte, 1);
    QCOMPARE(r.errate, 2);
    QCOMPARE(r.totali, 3);
}

void TestMistakesInGame::reviewAfterTheEndOfTheGame()
{
    m_draw->next = {140};
    start();
    answer(QStringLiteral("10040"));
    QStringList order;
    m_dialogs->reviewed = [&order](const ui::Review &r) {
        order << QStringLiteral("review %1").arg(r.rows.size());
    };
    // Records each box's prompt and answers No, so no new game is started.
    m_dialogs->answerer = [&order](const testsupport::ScriptedDialogs::Shown &box) {
        order << box.prompt;
        return QVariant(int(game::Dialogs::No));
    };
    // An end time 30 seconds behind the clock makes this tick end the game. The order must be: the
    // end message, then the review with the one mistake, then the question about a new game.
    m_game->state().EndTime = QTime(10, 0);
    m_clock.time.setTime(QTime(10, 0, 30));
    m_game->ClockTick();
    QCOMPARE(order,
             QStringList({"Gioco fino alle 10:00:30", "review 1", "INIZIAMO UNA NUOVA GARA  ?"}));
}

QTEST_MAIN(TestMistakesInGame)
#include "tst_mistakesingame.moc"
