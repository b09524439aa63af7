// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "game/timetext.h"
#include "tests/support/accessibletexts.h"
#include "tests/support/fakes.h"
#include "tests/support/recordingagent.h"
#include "tests/support/scripteddialogs.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using game::Game;
using testsupport::RecordingAgent;

namespace {
// What the children hear and read first: "qua" takes no accent.
const QString intro =
    QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete qua sotto");
} // namespace

// The game driven through its real window, with the character, the boxes, the
// clock and the draw replaced by fakes.
class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstExercise();
    void answerStaysOutOfTheAccessibleTree();
    void answers_data();
    void answers();
    void oneEnterOneVerdictNextEnterNextExercise();
    void moveOnWithoutAnswering();
    void secondEnterInSameExercise();
    void milestones_data();
    void milestones();
    void drawnZero();
    void quickPressesSpeakOnlyTheNumberOnScreen_data();
    void quickPressesSpeakOnlyTheNumberOnScreen();
    void childWhoWaitsKeepsTheRequestLog();
    void tutorKeepsClearOfWhatTheChildReads();
    void tutorFollowsTheWindowsScale();
    void saturation();
    void listeningWithoutSound();
    void largeNumbers_data();
    void largeNumbers();
    void newGame_data();
    void newGame();
    void endTimeEntries_data();
    void endTimeEntries();
    void endTimeAcrossLocales_data();
    void endTimeAcrossLocales();
    void clockAnnouncesEndOnce();
    void clockStaysOutOfOpenBoxes();
    void minimisedCaption();
    void exitEndsEverything();
    void failedLoadIsReported();

private:
    void start();
    ui::Tavola &w() { return *m_game->window(); }
    testsupport::RecordingCharacter &merlin();
    void answer(const QString &text);

    // Every request the tutor character receives, in order, as RecordingAgent writes it. The tests
    // compare this with the sequence they expect.
    QStringList m_log;
    testsupport::ScriptedDialogs *m_dialogs = nullptr;
    // A clock the tests set by hand. ClockTick reads it, and the time shown follows it.
    testsupport::FixedClock m_clock;
    // Hands out the numbers queued in `next`, counts the calls in `draws`, and records each
    // `largest` it is asked for.
    testsupport::ScriptedDraw *m_draw = nullptr;
    // Its settings are what the game starts with, so a test changes them before start().
    testsupport::MemoryStore m_store;
    Game *m_game = nullptr;
    // Each exit status the game asks for, recorded instead of ending the test process.
    QList<int> m_exits;
};

void TestGame::initTestCase()
{
    // Every test runs in the Italian locale, which the words, thousands points and time formats
    // below expect. endTimeAcrossLocales changes it and sets it back.
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
}

void TestGame::init()
{
    m_log.clear();
    m_exits.clear();
    m_dialogs = new testsupport::ScriptedDialogs;
    m_draw = new testsupport::ScriptedDraw;
    // The clock starts each test at 10:00, so the end-time tests set later times against a known
    // now.
    m_clock.time = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    m_store.settings = {};
    // The agent factory builds a RecordingAgent that logs into m_log, and the exit callback
    // records the status. Nothing real is loaded and nothing quits.
    m_game = new Game({*m_dialogs, m_clock, *m_draw,
                       [this](QWidget *window) { return new RecordingAgent(m_log, window); },
                       [this](int status) { m_exits << status; }, &m_store});
}

void TestGame::cleanup()
{
    // holdNewCharacters is static on RecordingAgent, so without this reset a test that sets it
    // would hold the characters of the tests after it.
    RecordingAgent::holdNewCharacters = false;
    delete m_game;
    delete m_draw;
    delete m_dialogs;
    // Runs pending deferred deletions now, so windows and agents from this test are gone before
    // the next init().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestGame::start()
{
    // The first draw may come after start() returns, hence QTRY_COMPARE. Every test that starts
    // begins with exactly one draw done.
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw->draws, 1);
}

testsupport::RecordingCharacter &TestGame::merlin()
{
    // The static_cast holds because init()'s factory builds a RecordingAgent for every game.
    auto *agent = static_cast<RecordingAgent *>(m_game->Agent1());
    return *agent->find(QStringLiteral("Merlin"));
}

void TestGame::answer(const QString &text)
{
    // Clearing first makes each call type a whole new answer. Return is the key that asks for the
    // verdict.
    w().Text3->setFocus();
    w().Text3->setText(QString());
    QTest::keyClicks(w().Text3, text);
    QTest::keyClick(w().Text3, Qt::Key_Return);
}

void TestGame::answerStaysOutOfTheAccessibleTree()
{
    // The digits are on screen as written, but the accessible texts must not carry them before the
    // child answers. After the verdict names the number, they may.
    m_draw->next = {738};
    start();
    QCOMPARE(w().Text1->text(), QStringLiteral("738")); // written as designed
    const auto digitsReachable = [this] {
        const QStringList texts = testsupport::accessibleTexts(
            QAccessible::queryAccessibleInterface(m_game->window()), true);
        return texts.filter(QStringLiteral("738")).size();
    };
    QCOMPARE(digitsReachable(), 0);
    answer(QStringLiteral("1"));
    // The verdict names the number: from here on it is no secret.
    QCOMPARE(w().lblMessage->text(), QStringLiteral("Sbagliato!! 738"));
    QVERIFY(digitsReachable() > 0);
}

void TestGame::firstExercise()
{
    m_draw->next = {42};
    start();
    // The whole opening: the character loads, shows, moves and announces, its height is set, the
    // introduction is spoken, then the first exercise is greeted and said as words.
    QCOMPARE(m_log,
             (QStringList{QStringLiteral("Load Merlin C:\\WINDOWS\\msagent\\chars\\Merlin.acs"),
                          QStringLiteral("Show"), QStringLiteral("MoveTo 250 175"),
                          QStringLiteral("Play Announce"), QStringLiteral("Height 205"),
                          QStringLiteral("Speak ") + intro, QStringLiteral("Show"),
                          QStringLiteral("MoveTo 250 175"), QStringLiteral("Play Greet"),
                          QStringLiteral("Speak quarantadue")}));
    QCOMPARE(w().Text1->text(), QStringLiteral("42"));
    QCOMPARE(w().Text2->text(), QStringLiteral("quarantadue"));
    QCOMPARE(w().Text3->text(), QString());
    QCOMPARE(w().lblMessage->text(), QString());
    QCOMPARE(w().lblScore->text(), QStringLiteral("0"));
    QCOMPARE(w().lblScore1->text(), QStringLiteral("0"));
    QCOMPARE(w().lblScore2->text(), QStringLiteral("0"));
    QVERIFY(w().cmdNext->isEnabled());
    QVERIFY(w().Text3->hasFocus());
    // The background starts at green 125. oneEnterOneVerdictNextEnterNextExercise sees it one step
    // higher once the second exercise begins.
    QCOMPARE(w().backColor(), QColor(20, 125, 25));
    QCOMPARE(m_game->state().CorrectCount, 0);
    QCOMPARE(m_game->state().WrongCount, 0);
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(w().windowState() & Qt::WindowMaximized);
    // The character control goes with its window.
    QCOMPARE(w().findChild<character::Agent *>(QStringLiteral("Agent1")), m_game->Agent1());
}

void TestGame::answers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");

    // Only the exact digits count: blanks, a leading zero, a decimal or the number in words are
    // wrong. A drawn 0 answered with 0 is right.
    QTest::newRow("exact") << 345 << "345" << true;
    QTest::newRow("leading blank") << 345 << " 345" << false;
    QTest::newRow("trailing blank") << 345 << "345 " << false;
    QTest::newRow("leading zero") << 345 << "0345" << false;
    QTest::newRow("empty") << 345 << "" << false;
    QTest::newRow("seven") << 7 << "7" << true;
    QTest::newRow("seven point zero") << 7 << "7.0" << false;
    QTest::newRow("zero") << 0 << "0" << true;
    QTest::newRow("letters") << 12 << "dodici" << false;
}

void TestGame::answers()
{
    QFETCH(int, number);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    m_draw->next = {number};
    start();
    answer(typed);

    // After any verdict the focus moves to the button that starts the next exercise, so the next
    // Return presses it.
    QVERIFY(w().cmdNext->hasFocus());
    QCOMPARE(m_game->state().CorrectCount, right ? 1 : 0);
    QCOMPARE(m_game->state().WrongCount, right ? 0 : 1);
    if (right) {
        QCOMPARE(w().lblMessage->text(), QStringLiteral("Esatto, è incredibile!!!"));
        QCOMPARE(w().lblMessage->foreColor(), QColor(255, 255, 0));
        // The scoreboard catches up only when the next exercise begins.
        QCOMPARE(w().lblScore->text(), QStringLiteral("0"));
        QCOMPARE(w().lblScore2->text(), QStringLiteral("0"));
    } else {
        // A wrong verdict names the drawn number, and lblScore1 and lblScore2 update at once. A
        // right answer waits for the next exercise.
        QCOMPARE(w().lblMessage->text(), QStringLiteral("Sbagliato!! ") + QString::number(number));
        QCOMPARE(w().lblMessage->foreColor(), QColor(255, 0, 0));
        QCOMPARE(w().lblScore1->text(), QStringLiteral("1"));
        QCOMPARE(w().lblScore->text(), QStringLiteral("0"));
        QCOMPARE(w().lblScore2->text(), QStringLiteral("1"));
    }
    QCOMPARE(w().Text3->text(), typed); // the answer stays as typed
}

void TestGame::oneEnterOneVerdictNextEnterNextExercise()
{
    // Two numbers are queued, so a judging Enter that also pressed the button would show as a
    // second draw.
    m_draw->next = {345, 17};
    start();
    answer(QStringLiteral("345"));
    QCOMPARE(m_draw->draws, 1); // the judging Enter did not also press "Nuovo calcolo"
    QCOMPARE(m_game->state().CorrectCount, 1);

    // The focus is on cmdNext after the verdict, so Return goes to whatever widget holds it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_draw->draws, 2);
    QCOMPARE(w().Text2->text(), QStringLiteral("diciassette"));
    QCOMPARE(w().lblMessage->text(), QString());
    // The refresh judged the finished exercise once more: blue, for display only.
    QCOMPARE(w().lblMessage->foreColor(), QColor(0, 0, 255));
    QCOMPARE(w().lblScore->text(), QStringLiteral("1"));
    QCOMPARE(w().lblScore2->text(), QStringLiteral("1"));
    QCOMPARE(m_game->state().CorrectCount, 1);
    QVERIFY(w().Text3->hasFocus());
    QCOMPARE(w().backColor(), QColor(20, 126, 25));
}

void TestGame::moveOnWithoutAnswering()
{
    m_draw->next = {345, 8};
    start();
    QTest::keyClicks(w().Text3, QStringLiteral("345"));
    // The digits are typed with no Return, then the button is clicked, so no verdict is ever asked
    // for.
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_draw->draws, 2);
    QCOMPARE(m_game->state().CorrectCount, 0); // typed but never confirmed: not counted
    QCOMPARE(m_game->state().WrongCount, 0);
    QCOMPARE(w().lblMessage->text(), QString());
    QCOMPARE(w().Text2->text(), QStringLiteral("otto"));
}

void TestGame::secondEnterInSameExercise()
{
    m_draw->next = {21};
    start();
    // A wrong answer and then a right one in the same exercise: each Return judges again, so both
    // counts grow by one.
    answer(QStringLiteral("12"));
    answer(QStringLiteral("21"));
    QCOMPARE(m_game->state().WrongCount, 1);
    QCOMPARE(m_game->state().CorrectCount, 1);
    // Other keys change nothing.
    QTest::keyClicks(w().Text3, QStringLiteral("9a "));
    QTest::keyClick(w().Text3, Qt::Key_Backspace);
    QCOMPARE(m_game->state().WrongCount, 1);
    QCOMPARE(w().lblMessage->text(), QStringLiteral("Esatto, è incredibile!!!"));
}

void TestGame::milestones_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<QStringList>("cheer");
    // The cheer depends on CorrectCount when a new exercise starts: 2, 5 and 10 have one, 3 and 11
    // none.
    QTest::newRow("2") << 2 << QStringList{"Play congratulate_2", "Speak Sei grande"};
    QTest::newRow("3") << 3 << QStringList{};
    QTest::newRow("5") << 5 << QStringList{"Play congratulate", "Speak Sei grande"};
    QTest::newRow("10") << 10 << QStringList{"Play wave", "Speak Sei veramente ok"};
    QTest::newRow("11") << 11 << QStringList{};
}

void TestGame::milestones()
{
    QFETCH(int, correct);
    QFETCH(QStringList, cheer);
    m_draw->next = {1, 1, 1};
    start();
    // The count is set directly instead of by answering. Clicking without answering leaves it
    // unchanged, so both rounds must cheer the same.
    m_game->state().CorrectCount = qint16(correct);
    for (int round = 0; round < 2; ++round) {
        // The cheer repeats while the count stays on the milestone.
        m_log.clear();
        QTest::mouseClick(w().cmdNext, Qt::LeftButton);
        const QStringList expected =
            QStringList{"Show", "MoveTo 250 175", "Play Greet", "Speak uno"} + cheer;
        QCOMPARE(m_log, expected);
    }
}

void TestGame::drawnZero()
{
    // A drawn 0 opens an input box with the prompt and no words, and the tutor is asked to speak
    // an empty text.
    m_draw->next = {5, 0};
    start();
    m_log.clear();
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].prompt, QStringLiteral("inserisci numero"));
    QCOMPARE(m_dialogs->shown[0].style, 0);
    QCOMPARE(m_dialogs->shown[0].title, QString()); // the application's title
    QCOMPARE(w().Text1->text(), QStringLiteral("0"));
    QCOMPARE(w().Text2->text(), QString());
    QCOMPARE(m_log.last(), QStringLiteral("Speak "));
    QVERIFY(w().Text3->hasFocus());
}

void TestGame::quickPressesSpeakOnlyTheNumberOnScreen_data()
{
    QTest::addColumn<bool>("introductionUnderWay");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("introduction said") << false << QStringList{intro, "uno", "quattro"};
    QTest::newRow("introduction under way") << true << QStringList{intro, "quattro"};
}

// Each new exercise drops what the tutor has not yet done of the one before,
// so he never dictates a number that is no longer on screen; the introduction
// always runs to its end.
void TestGame::quickPressesSpeakOnlyTheNumberOnScreen()
{
    QFETCH(bool, introductionUnderWay);
    QFETCH(QStringList, spoken);
    // holdNewCharacters keeps the tutor busy from his very first request. hold(true) keeps him
    // busy for every press that follows.
    RecordingAgent::holdNewCharacters = introductionUnderWay;
    m_draw->next = {1, 2, 3, 4};
    start();
    merlin().hold(true); // still busy whenever the child presses
    m_log.clear();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(w().Text2->text(), QStringLiteral("quattro"));
    const QStringList exercise2{"Show", "MoveTo 250 175", "Play Greet", "Speak due"};
    const QStringList exercise3{"Show", "MoveTo 250 175", "Play Greet", "Speak tre"};
    const QStringList exercise4{"Show", "MoveTo 250 175", "Play Greet", "Speak quattro"};
    QStringList stop2, stop3;
    for (const QString &entry : exercise2)
        stop2 << QStringLiteral("Stop ") + entry;
    for (const QString &entry : exercise3)
        stop3 << QStringLiteral("Stop ") + entry;
    QStringList expected;
    // With the introduction still under way, the first exercise's requests are stopped before they
    // are done. Otherwise "uno" was already said.
    if (introductionUnderWay) {
        for (const QString &entry :
             QStringList{"Show", "MoveTo 250 175", "Play Greet", "Speak uno"})
            expected << QStringLiteral("Stop ") + entry;
    }
    // Each press stops every undone request of the exercise on screen, then asks for the new one.
    // The last exercise is left to run.
    expected << exercise2 << stop2 << exercise3 << stop3 << exercise4;
    QCOMPARE(m_log, expected);

    // catchUp lets the held tutor finish what is left. done() lists only what he really did, so
    // the spoken texts show which numbers survived.
    merlin().catchUp();
    QStringList said;
    for (const QString &entry : merlin().done())
        if (entry.startsWith(QStringLiteral("Speak ")))
            said << entry.mid(6);
    QCOMPARE(said, spoken);
}

void TestGame::childWhoWaitsKeepsTheRequestLog()
{
    m_draw->next = {1, 2, 3};
    RecordingAgent::holdNewCharacters = true;
    start();
    // The tutor is held but made to finish before each press, so no press ever finds work to stop.
    merlin().catchUp();
    m_log.clear();
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(w().cmdNext, Qt::LeftButton);
        merlin().catchUp(); // the child waits for him to finish
    }
    // Nothing stopped: the requests and their order are as they always were.
    QCOMPARE(m_log, (QStringList{"Show", "MoveTo 250 175", "Play Greet", "Speak due", "Show",
                                 "MoveTo 250 175", "Play Greet", "Speak tre"}));
}

void TestGame::tutorKeepsClearOfWhatTheChildReads()
{
    start();
    QList<QWidget *> handed;
    for (const QPointer<QWidget> &area : merlin().keepClear())
        handed << area.data();
    // Order matters: the lists are compared as a whole, and neverCover must be the first eleven
    // entries, up to cmdExit.
    const QList<QWidget *> expected{w().Text2,     w().Text3,      w().lblMessage, w().lblScore,
                                    w().lblScore1, w().lblScore2,  w().Label6,     w().Label1,
                                    w().Label3,    w().cmdNext,    w().cmdExit,    w().lblHint,
                                    w().lblAudio,  w().lblOptions, w().cmdRipeti,  w().keypad};
    QCOMPARE(handed, expected);
    // Of those, what he must never stand on, even where a small screen leaves no place clear of
    // them all: the words, the answer, the verdict, the scores and headings, the two buttons.
    QList<QWidget *> never;
    for (const QPointer<QWidget> &area : merlin().neverCover())
        never << area.data();
    QCOMPARE(never, expected.mid(0, 11));
}

// He is drawn as the window is: smaller on a small screen, as designed again on a large one.
void TestGame::tutorFollowsTheWindowsScale()
{
    start();
    w().showNormal();
    // At 1280 by 1000 the window's scale is 1. At 700 by 500 it falls below 1. The scale changes
    // once the resize is handled, hence QTRY, and the tutor's surface scale must follow each
    // change.
    w().resize(1280, 1000);
    QTRY_COMPARE(w().scale(), 1.0);
    QCOMPARE(merlin().surfaceScale(), 1.0);
    w().resize(700, 500);
    QTRY_VERIFY(w().scale() < 1.0);
    QCOMPARE(merlin().surfaceScale(), w().scale());
    w().resize(1280, 1000);
    QTRY_COMPARE(w().scale(), 1.0);
    QCOMPARE(merlin().surfaceScale(), 1.0);
    // The game's height stays the designed one.
    QCOMPARE(merlin().Height(), 205);
}

void TestGame::largeNumbers_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("right");
    // Digits alone, thousands points or spaces are right when grouped correctly. A misplaced
    // point, or points mixed with spaces, is wrong.
    QTest::newRow("digits") << "7777777" << true;
    QTest::newRow("thousands points") << "7.777.777" << true;
    QTest::newRow("spaces") << "7 777 777" << true;
    QTest::newRow("a point misplaced") << "77.77.777" << false;
    QTest::newRow("mixed") << "7.777 777" << false;
}

// From 1000 up the groups show: in the verdict with the thousands point, in the words as the
// marks where a line may break and the voice stresses each group.
void TestGame::largeNumbers()
{
    QFETCH(QString, written);
    QFETCH(bool, right);
    m_store.settings = {};
    // massimo is raised to the top, so the draw is asked for numbers up to 9999999, as
    // m_draw->largest shows.
    m_store.settings.massimo = 9999999;
    m_draw->next = {7777777};
    start();
    QCOMPARE(m_draw->largest, QList<int>{9999999});
    // The spoken text has a zero-width space between groups, while Text2 shows the words without
    // it. A wrong verdict writes the number with thousands points.
    const QString marked = QStringLiteral(
        "settemilioni\u200Bsettecentosettantasettemila\u200Bsettecentosettantasette");
    QCOMPARE(m_log.last(), QStringLiteral("Speak ") + marked);
    QCOMPARE(w().Text2->text(),
             QStringLiteral("settemilionisettecentosettantasettemilasettecentosettantasette"));
    answer(written);
    QCOMPARE(w().lblMessage->text(), right ? QStringLiteral("Esatto, è incredibile!!!")
                                           : QStringLiteral("Sbagliato!! 7.777.777"));
    QCOMPARE(m_game->state().CorrectCount, right ? 1 : 0);
}

// A dictation to be heard with nothing to hear: the words show at once with a line saying why,
// and listening dictation comes back with the number after a sound has played.
void TestGame::listeningWithoutSound()
{
    m_store.settings.ascolto = true;
    m_draw->next = {21, 22, 24};
    start();
    QCOMPARE(w().Text2->text(), QString()); // held back, as designed
    QVERIFY(!w().lblAudio->isVisible());
    // The tutor reports that there is no sound, so the held-back words must appear at once with
    // the line saying why.
    merlin().reportAudio(false, QStringLiteral("nessun dispositivo audio"));
    QCOMPARE(w().Text2->text(), QStringLiteral("ventuno"));
    QVERIFY(w().lblAudio->isVisible());
    QCOMPARE(w().lblAudio->text(),
             QStringLiteral("Audio non disponibile: leggi le parole qui sopra."));

    m_log.clear();
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(w().Text2->text(), QStringLiteral("ventidue")); // at once: still no sound
    QCOMPARE(m_log.last(), QStringLiteral("Speak ventidue"));

    // With sound back the line hides and the words already shown stay. The next exercise is spoken
    // unseen, with its words held back again.
    merlin().reportAudio(true);
    QVERIFY(!w().lblAudio->isVisible());
    QCOMPARE(w().Text2->text(), QStringLiteral("ventidue"));
    m_log.clear();
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(w().Text2->text(), QString());
    QCOMPARE(m_log.last(), QStringLiteral("SpeakUnseen ventiquattro"));
}

void TestGame::saturation()
{
    m_draw->next = {9, 9, 9};
    start();
    // CorrectCount and WrongCount are qint16, so 32767 is their largest value. The counts stop
    // there instead of wrapping.
    m_game->state().CorrectCount = 32766;
    answer(QStringLiteral("9"));
    QCOMPARE(m_game->state().CorrectCount, 32767);
    answer(QStringLiteral("9"));
    QCOMPARE(m_game->state().CorrectCount, 32767);
    m_game->state().WrongCount = 32767;
    answer(QStringLiteral("x"));
    QCOMPARE(m_game->state().WrongCount, 32767);
    QCOMPARE(w().lblScore2->text(), QStringLiteral("32767"));
    // 20000 + 12767 = 32767. After the click refreshes the board, lblScore2 shows that sum and
    // lblScore shows the right answers.
    m_game->state().CorrectCount = 20000;
    m_game->state().WrongCount = 12767;
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(w().lblScore2->text(), QStringLiteral("32767"));
    QCOMPARE(w().lblScore->text(), QStringLiteral("20000"));
}

void TestGame::newGame_data()
{
    QTest::addColumn<QVariant>("reply"); // invalid: Enter on the default button
    QTest::addColumn<bool>("restarts");
    // 6 and 7 are the replies the rows call yes and no. An invalid QVariant adds nothing to the
    // script, so the box takes its default button, which must not restart.
    QTest::newRow("yes") << QVariant(6) << true;
    QTest::newRow("no") << QVariant(7) << false;
    QTest::newRow("enter") << QVariant() << false;
}

void TestGame::newGame()
{
    QFETCH(QVariant, reply);
    QFETCH(bool, restarts);
    m_draw->next = {5, 6};
    start();
    answer(QStringLiteral("4"));
    // EndTime and EndAnnounced are set so a restart can be seen to clear the first and keep the
    // second.
    m_game->state().EndTime = QTime(23, 0);
    m_game->state().EndAnnounced = true;
    QPointer<ui::Tavola> before = m_game->window();
    m_log.clear();
    if (reply.isValid())
        m_dialogs->script << reply;
    w().Next->trigger();

    QCOMPARE(m_dialogs->shown.last().prompt, QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"));
    QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("INIZIARE NUOVA GARA"));
    QCOMPARE(m_dialogs->shown.last().style, 292);
    if (!restarts) {
        QCOMPARE(m_game->window(), before.data());
        QCOMPARE(m_game->state().WrongCount, 1);
        QCOMPARE(w().lblMessage->text(), QStringLiteral("Sbagliato!! 5"));
        QVERIFY(m_log.isEmpty());
        return;
    }
    // A restart builds a new window and deletes the old one later, so the QPointer is waited on
    // until it becomes null.
    QVERIFY(m_game->window() != before.data());
    QTRY_VERIFY(before.isNull());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw->draws, 2);
    QCOMPARE(m_log.first(), QStringLiteral("Load Merlin C:\\WINDOWS\\msagent\\chars\\Merlin.acs"));
    QCOMPARE(m_log.mid(1, 5).last(), QStringLiteral("Speak ") + intro);
    QCOMPARE(m_game->state().WrongCount, 0);
    QCOMPARE(m_game->state().CorrectCount, 0);
    QVERIFY(std::get<QString>(m_game->state().EndTime).isEmpty());
    QVERIFY(m_game->state().EndAnnounced); // kept across games
    QCOMPARE(w().lblScore1->text(), QStringLiteral("0"));
    QCOMPARE(w().windowTitle(), QStringLiteral("Contalesto"));
}

void TestGame::endTimeEntries_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("offered"); // default text of each input box
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("kept"); // as offered back afterwards

    // The columns are what is typed in each box, the text each box offers, the number of
    // rejections, and the end time afterwards. A valid time is offered back as 14:22:00; a refused
    // one is offered back as typed; an empty entry leaves no end time.
    QTest::newRow("cancel") << QStringList{""} << QStringList{""} << 0 << "";
    QTest::newRow("14.22") << QStringList{"14.22", "14.22"} << QStringList{"", "14:22:00"} << 0
                           << "14:22:00";
    QTest::newRow("abc") << QStringList{"abc", ""} << QStringList{"", "abc"} << 1 << "";
    QTest::newRow("abc then time")
        << QStringList{"abc", "7:05"} << QStringList{"", "abc"} << 1 << "07:05:00";
}

void TestGame::endTimeEntries()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, offered);
    QFETCH(int, messages);
    QFETCH(QString, kept);
    start();
    const int drawsBefore = m_draw->draws;
    for (const QString &e : entries) {
        m_dialogs->script << e;
        // A click at (700, 30) on the central widget opens the end-time box, one click for each
        // scripted entry.
        QTest::mouseClick(w().centralWidget(), Qt::LeftButton, {}, QPoint(700, 30));
    }
    QStringList seenOffered;
    int seenMessages = 0;
    for (const auto &box : std::as_const(m_dialogs->shown)) {
        if (box.kind == QStringLiteral("InputBox")) {
            QCOMPARE(box.prompt, QStringLiteral("Immettere l'orario di fine  gioco"));
            QCOMPARE(box.title, QStringLiteral("Il gioco termina alle ore"));
            seenOffered << box.defaultText;
        } else {
            QCOMPARE(box.prompt, QStringLiteral("L'orario immesso non è valido."));
            QCOMPARE(box.title, QStringLiteral("Orario di esempio  14.22"));
            QCOMPARE(box.style, 0);
            ++seenMessages;
        }
    }
    QCOMPARE(seenOffered, offered);
    QCOMPARE(seenMessages, messages);
    QCOMPARE(game::timetext::toText(m_game->state().EndTime), kept);
    QCOMPARE(m_draw->draws, drawsBefore); // closing our boxes starts no exercise
}

void TestGame::endTimeAcrossLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("it_IT") << "it_IT";
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("C") << "C";
}

// Whatever the system's language, the teacher's "14.22" is a time, "abc" is not,
// the time offered back reads again as the same time, and the clock notice
// comes at that time.
void TestGame::endTimeAcrossLocales()
{
    QFETCH(QString, locale);
    // The locale is changed only around the clicks, and set back to Italian before the checks and
    // the tests after this one.
    QLocale::setDefault(QLocale(locale));
    start();
    m_dialogs->script << QStringLiteral("14.22") << QVariant() << QStringLiteral("abc");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w().centralWidget(), Qt::LeftButton, {}, QPoint(700, 30));
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));

    QCOMPARE(m_dialogs->shown.size(), 4); // three input boxes and one rejection
    const QString offered = m_dialogs->shown[1].defaultText;
    // The text offered back must read again as 14:22 in the locale it was written in.
    const auto again = game::timetext::read(offered, QLocale(locale));
    QVERIFY2(again && std::get<QTime>(*again) == QTime(14, 22), qPrintable(offered));
    QCOMPARE(m_dialogs->shown[3].prompt, QStringLiteral("L'orario immesso non è valido."));
    // A refused entry is still kept in EndTime, as text.
    QCOMPARE(std::get<QString>(m_game->state().EndTime), QStringLiteral("abc"));
}

void TestGame::clockAnnouncesEndOnce()
{
    start();
    m_game->state().EndTime = QTime(14, 22);
    m_clock.time.setTime(QTime(14, 21, 59));
    // One second before the end, the time shows and nothing is announced.
    m_game->ClockTick();
    QCOMPARE(w().lblTime->text(), QStringLiteral("14:21:59"));
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(!m_game->state().EndAnnounced);

    m_clock.time.setTime(QTime(14, 22));
    m_dialogs->script << 1 << 7; // OK on the notice, No to a new game
    m_game->ClockTick();
    QCOMPARE(m_dialogs->beeps, 1);
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[0].prompt, QStringLiteral("Gioco fino alle 14:22:00"));
    QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Fine"));
    QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("INIZIARE NUOVA GARA"));
    QVERIFY(m_game->state().EndAnnounced);

    m_clock.time.setTime(QTime(14, 22, 1));
    // A tick past the end time does nothing more, because EndAnnounced stays set.
    m_game->ClockTick();
    QCOMPARE(m_dialogs->shown.size(), 2); // announced once only
    // A later end time arms the notice again.
    m_game->state().EndTime = QTime(15, 0);
    m_clock.time.setTime(QTime(14, 22, 2));
    m_game->ClockTick();
    QVERIFY(!m_game->state().EndAnnounced);
}

void TestGame::clockStaysOutOfOpenBoxes()
{
    start();
    m_game->state().EndTime = QTime(9, 0);
    m_clock.time.setTime(QTime(10, 0));
    // A tick while the teacher's input box is open does nothing, so no notice
    // and no new game can pull the window away from under the box.
    m_dialogs->whileOpen = [this] {
        m_game->ClockTick();
    };
    m_dialogs->script << QString();
    QTest::mouseClick(w().centralWidget(), Qt::LeftButton, {}, QPoint(700, 30));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->beeps, 0);

    // Nor does a tick under its own notice.
    m_game->state().EndTime = QTime(9, 0);
    m_dialogs->whileOpen = [this] {
        m_game->ClockTick();
    };
    // This tick opens the notice, and the tick run inside it adds nothing. So there is one beep,
    // and the notice and the new-game question take the boxes shown from 1 to 3.
    m_dialogs->script << 1 << 7;
    m_game->ClockTick();
    QCOMPARE(m_dialogs->beeps, 1);
    QCOMPARE(m_dialogs->shown.size(), 3);
}

void TestGame::minimisedCaption()
{
    start();
    QCOMPARE(w().windowTitle(), QStringLiteral("Contalesto"));
    w().showNormal();
    m_game->Form_Resize();
    QCOMPARE(w().windowTitle(), QStringLiteral("Contalesto"));
    w().setWindowState(Qt::WindowMinimized);
    m_game->Form_Resize();
    // Minimised, the caption changes from Contalesto to Contalestone.
    QCOMPARE(w().windowTitle(), QStringLiteral("Contalestone"));
    // The clock leaves a caption that does not read as a time alone.
    m_game->ClockTick();
    QCOMPARE(w().windowTitle(), QStringLiteral("Contalestone"));
    // One that does is kept to the minute.
    m_clock.time.setTime(QTime(9, 58));
    // Once a time is in the caption, each tick updates it to the minute: 10:01:05 shows as 10:01.
    m_game->ShowTimeInCaption();
    QCOMPARE(w().windowTitle(), game::timetext::mediumTime(QTime(9, 58)));
    m_clock.time.setTime(QTime(10, 1, 5));
    m_game->ClockTick();
    QCOMPARE(w().windowTitle(), game::timetext::mediumTime(QTime(10, 1)));
    w().setWindowState(Qt::WindowMaximized);
    m_game->Form_Resize();
    QVERIFY(w().windowTitle() != QStringLiteral("Contalesto"));
}

void TestGame::exitEndsEverything()
{
    m_draw->next = {3};
    start();
    // Alt+X asks for exit status 0 at once, with no question. After that, an answer and a clock
    // tick change nothing.
    QTest::keyClick(&w(), Qt::Key_X, Qt::AltModifier);
    QCOMPARE(m_exits, QList<int>{0});    // the access key clicks at once
    QVERIFY(m_dialogs->shown.isEmpty()); // no question asked
    answer(QStringLiteral("3"));
    QCOMPARE(m_game->state().CorrectCount, 0); // nothing runs afterwards
    m_game->ClockTick();
    QCOMPARE(w().lblTime->text(), QString());
}

void TestGame::failedLoadIsReported()
{
    // The next character load fails with this text. start() returns false, exit status 1 is
    // requested, the text is shown in a box, and no window is left.
    RecordingAgent::failNextLoad = QStringLiteral("Impossibile caricare il personaggio");
    QVERIFY(!m_game->start());
    QCOMPARE(m_exits, QList<int>{1});
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].prompt, QStringLiteral("Impossibile caricare il personaggio"));
    QCOMPARE(m_dialogs->shown[0].style & 0x70, 16);
    QVERIFY(!m_game->window());
}

QTEST_MAIN(TestGame)
#include "tst_game.moc"
