// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a game without a window: the judgement, the counts, the milestones, and the
// missed numbers that come back.
#include "game/gamerules.h"
#include "tests/support/fakes.h"

#include <QTest>

using game::GameRules;
using game::Mistake;

// QTest runs each private slot as a test; a slot ending in _data fills the rows that QFETCH reads
// in the slot of the same name without that suffix.
class TestGameRules : public QObject
{
    Q_OBJECT

private slots:
    void judgement_data();
    void judgement();
    void beforeTheFirstExercise();
    void countsAndMilestones();
    void returns_data();
    void returns();
    void returnsOffDrawsOnly();
    void loweredRangeDropsWhatNoLongerFits();
    void newGameForgets();
    void missesForTheReview();
};

// The rows expect only the plain decimal digits to be right, so a leading zero, a space on either
// side, an empty box or a word is wrong even when it names the same number.
void TestGameRules::judgement_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    QTest::newRow("digits") << 305 << "305" << true;
    QTest::newRow("zero") << 0 << "0" << true;
    QTest::newRow("leading zero") << 305 << "0305" << false;
    QTest::newRow("space before") << 305 << " 305" << false;
    QTest::newRow("space after") << 305 << "305 " << false;
    QTest::newRow("empty") << 305 << "" << false;
    QTest::newRow("other number") << 305 << "350" << false;
    QTest::newRow("words") << 3 << "tre" << false;
}

void TestGameRules::judgement()
{
    QFETCH(int, number);
    QFETCH(QString, answer);
    QFETCH(bool, right);
    // Only this row's number is scripted, and 999 is passed as the largest number, so every row's
    // number is in range.
    testsupport::ScriptedDraw draw;
    draw.next = {number};
    GameRules rules(draw);
    rules.newGame();
    QCOMPARE(rules.nextExercise(999, false), number);
    QCOMPARE(rules.expected(), QString::number(number));
    // isRight is checked before judge so that the next line can show asking alone changes no
    // counter; judge then raises exactly one of the two counters.
    QCOMPARE(rules.isRight(answer), right);
    QCOMPARE(rules.state().CorrectCount, 0); // asking counts nothing
    QCOMPARE(rules.judge(answer) == Mistake::Right, right);
    QCOMPARE(rules.state().CorrectCount, right ? 1 : 0);
    QCOMPARE(rules.state().WrongCount, right ? 0 : 1);
}

void TestGameRules::beforeTheFirstExercise()
{
    // The window's answer holder reads 0 until the first draw: the first refresh judges the
    // empty answer box wrong against it.
    testsupport::ScriptedDraw draw;
    GameRules rules(draw);
    rules.newGame();
    QCOMPARE(rules.expected(), QStringLiteral("0"));
    QVERIFY(!rules.isRight(QString()));
    QVERIFY(rules.isRight(QStringLiteral("0")));
    // No draw has happened: expected() and isRight() only read the held number.
    QCOMPARE(draw.draws, 0);
}

// milestone() is read through a const reference before each exercise, so iteration k sees the
// milestone for k right answers: 2, 5 and 10 give entries with their animations, and every other
// count gives null, shown as "-".
void TestGameRules::countsAndMilestones()
{
    testsupport::ScriptedDraw draw;
    GameRules rules(draw);
    rules.newGame();
    QStringList seen;
    for (int i = 0; i < 11; ++i) {
        const GameRules &r = rules;
        const game::Milestone *m = r.milestone();
        seen << (m ? QStringLiteral("%1:%2").arg(m->correct).arg(QLatin1String(m->animation))
                   : QStringLiteral("-"));
        rules.nextExercise(999, false);
        rules.judge(rules.expected());
    }
    QCOMPARE(seen, QStringList({"-", "-", "2:congratulate_2", "-", "-", "5:congratulate", "-", "-",
                                "-", "-", "10:wave"}));
    // Eleven right answers and then one wrong answer give a total of 12, and the tint for 11 right
    // and 1 wrong is (21, 136, 75), which fits the pattern in the state tests.
    rules.judge(QStringLiteral("x"));
    QCOMPARE(rules.total(), 12);
    QCOMPARE(QColor(rules.tint()), QColor(21, 136, 75));

    // The counters are set straight to the qint16 maximum through state(). One more right and one
    // more wrong answer leave both at 32767, and total() stays at 32767 instead of the 65534 sum.
    rules.state().CorrectCount = 32767;
    rules.state().WrongCount = 32767;
    rules.judge(rules.expected());
    rules.judge(QStringLiteral("x"));
    QCOMPARE(rules.state().CorrectCount, 32767);
    QCOMPARE(rules.state().WrongCount, 32767);
    QCOMPARE(rules.total(), 32767);
    // resetCounts clears both counters, so the total returns to 0.
    rules.resetCounts();
    QCOMPARE(rules.total(), 0);
}

// Each exercise in turn: the fresh draws come from `fresh`, and `actions` says what the child
// does in each: w (a wrong answer), r (right), wr (wrong, then the right one copied after the
// verdict), rw (right, then something else), s (no answer: "Nuovo calcolo").
void TestGameRules::returns_data()
{
    QTest::addColumn<QList<int>>("fresh");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QList<int>>("numbers");
    // 11 is missed at exercise 1 and comes back as exercise 5, after the fresh draws 12, 13 and
    // 14. Only the first four values of fresh are used.
    QTest::newRow("back on the fourth exercise after the miss")
        << QList<int>{11, 12, 13, 14, 15} << "w r r r r" << QList<int>{11, 12, 13, 14, 11};
    QTest::newRow("right when it comes back: gone")
        << QList<int>{11, 12, 13, 14, 15, 16, 17, 18} << "w r r r r r r r r"
        << QList<int>{11, 12, 13, 14, 11, 15, 16, 17, 18};
    // 11 comes back at exercise 5 and is missed again, so it comes back a second time at exercise
    // 9, four exercises later.
    QTest::newRow("wrong again: back four exercises later")
        << QList<int>{11, 12, 13, 14, 15, 16, 17} << "w r r r w r r r r"
        << QList<int>{11, 12, 13, 14, 11, 15, 16, 17, 11};
    QTest::newRow("copied after the verdict: still due")
        << QList<int>{11, 12, 13, 14} << "wr r r r r" << QList<int>{11, 12, 13, 14, 11};
    QTest::newRow("skipped: still due")
        << QList<int>{11, 12, 13, 14, 15, 16, 17} << "w r r r s r r r r"
        << QList<int>{11, 12, 13, 14, 11, 15, 16, 17, 11};
    // 11 and 12 are missed in that order. 11 comes back at exercise 5 and 12 at exercise 9, so
    // only one return is made in every four exercises.
    QTest::newRow("first in, first out, one return in four")
        << QList<int>{11, 12, 13, 14, 15, 16, 17} << "w w r r r r r r r"
        << QList<int>{11, 12, 13, 14, 11, 15, 16, 17, 12};
    // A right answer at the first attempt of exercise 1 keeps 11 off the due list, even though a
    // wrong answer follows it. 12 is missed at exercise 2 and comes back at exercise 6.
    QTest::newRow("a later right answer only counts at the first attempt")
        << QList<int>{11, 12, 13, 14, 15} << "rw w r r r r" << QList<int>{11, 12, 13, 14, 15, 12};
    // 11 is missed and then drawn fresh at exercise 2 and answered right. It leaves the due list,
    // so exercise 5 takes the fresh 15.
    QTest::newRow("drawn again by chance and written right: gone")
        << QList<int>{11, 11, 13, 14, 15} << "w r r r r" << QList<int>{11, 11, 13, 14, 15};
    QTest::newRow("0 never comes back")
        << QList<int>{0, 12, 13, 14, 15, 16} << "w r r r r r" << QList<int>{0, 12, 13, 14, 15, 16};
}

void TestGameRules::returns()
{
    QFETCH(QList<int>, fresh);
    QFETCH(QString, actions);
    QFETCH(QList<int>, numbers);
    testsupport::ScriptedDraw draw;
    draw.next = fresh;
    GameRules rules(draw);
    rules.newGame();
    QList<int> played;
    const QStringList steps = actions.split(QLatin1Char(' '));
    for (const QString &step : steps) {
        // Passing true turns returns on. Each letter of a step is sent in order, and a letter that
        // matches neither branch, such as 's', sends no answer.
        played << rules.nextExercise(999, true);
        for (const QChar c : step) {
            // "999999" matches none of the scripted numbers, so every 'w' is judged wrong.
            if (c == QLatin1Char('w'))
                QVERIFY(rules.judge(QStringLiteral("999999")) != Mistake::Right);
            else if (c == QLatin1Char('r'))
                QCOMPARE(rules.judge(rules.expected()), Mistake::Right);
        }
    }
    QCOMPARE(played, numbers);
}

void TestGameRules::returnsOffDrawsOnly()
{
    testsupport::ScriptedDraw draw;
    draw.next = {11, 12, 13, 14, 15, 16};
    GameRules rules(draw);
    rules.newGame();
    QList<int> played;
    for (int i = 0; i < 6; ++i) {
        played << rules.nextExercise(999, false);
        QVERIFY(!rules.isReturn());
        rules.judge(QStringLiteral("x"));
    }
    QCOMPARE(played, QList<int>({11, 12, 13, 14, 15, 16}));
    // Still known, should the teacher turn returns on.
    QCOMPARE(rules.due(), QList<int>({11, 12, 13, 14, 15, 16}));
    // The first exercise with returns on gives the oldest miss, 11, and it is marked as a return.
    rules.nextExercise(999, true);
    QVERIFY(rules.isReturn());
    QCOMPARE(*rules.number(), 11);
}

void TestGameRules::loweredRangeDropsWhatNoLongerFits()
{
    testsupport::ScriptedDraw draw;
    draw.next = {500, 20, 12, 13, 14, 15, 16};
    GameRules rules(draw);
    rules.newGame();
    rules.nextExercise(999, true);
    // 500 and 20 are missed while 999 is passed as the largest number.
    rules.judge(QStringLiteral("x")); // 500 missed
    rules.nextExercise(999, true);
    rules.judge(QStringLiteral("x")); // 20 missed
    QList<int> played;
    for (int i = 0; i < 4; ++i) {
        // With 100 as the largest number, 500 no longer fits and is dropped. 20 comes back as the
        // fourth exercise after its miss, after the fresh draws 12, 13 and 14.
        played << rules.nextExercise(100, true);
        rules.judge(rules.expected());
    }
    QCOMPARE(played, QList<int>({12, 13, 14, 20}));
    QCOMPARE(rules.due(), QList<int>());
    // After the first two entries, largest holds exactly three entries of 100, one for each fresh
    // draw, so the returned 20 made no call to the draw.
    QCOMPARE(draw.largest.mid(2), QList<int>({100, 100, 100}));
}

void TestGameRules::newGameForgets()
{
    testsupport::ScriptedDraw draw;
    draw.next = {11, 12, 13, 14, 15};
    GameRules rules(draw);
    rules.newGame();
    rules.nextExercise(999, true);
    rules.judge(QStringLiteral("x"));
    // EndTime is given a QTime here so that the check after newGame shows the variant has been set
    // back to a QString.
    rules.state().EndTime = QTime(12, 0);
    rules.newGame();
    QCOMPARE(rules.due(), QList<int>());
    QCOMPARE(rules.total(), 0);
    QVERIFY(std::holds_alternative<QString>(rules.state().EndTime));
    QCOMPARE(rules.expected(), QStringLiteral("0"));
    QList<int> played;
    for (int i = 0; i < 4; ++i)
        played << rules.nextExercise(999, true);
    // 11 was already taken from the script in the first game and is not brought back as a miss, so
    // the new game starts at 12.
    QCOMPARE(played, QList<int>({12, 13, 14, 15}));
}

void TestGameRules::missesForTheReview()
{
    testsupport::ScriptedDraw draw;
    draw.next = {140, 17, 12345, 140, 17};
    GameRules rules(draw);
    rules.newGame();
    // Each call draws one exercise and judges every answer in turn, so a second answer is a copy
    // or change made after the verdict.
    const auto play = [&rules](const QStringList &answers) {
        rules.nextExercise(9999999, false);
        for (const QString &a : answers)
            rules.judge(a);
    };
    play({"10040", "140"}); // written as heard, then copied
    play({"71"});           // digits in another order
    play({"12.345"});       // right, with the thousands point
    play({"140"});          // right at the first attempt: the first miss is mended
    play({"17", "1"});      // right, then something else: nothing to mend later

    const QList<game::Miss> &m = rules.misses();
    QCOMPARE(m.size(), 3);
    QCOMPARE(m[0].number, 140);
    QCOMPARE(m[0].written, QStringLiteral("10040"));
    QCOMPARE(m[0].kind, Mistake::WrittenAsHeard);
    QVERIFY(m[0].laterRight);
    QCOMPARE(m[1].number, 17);
    QCOMPARE(m[1].kind, Mistake::DigitOrder);
    QVERIFY(m[1].laterRight);
    QCOMPARE(m[2].number, 17);
    QCOMPARE(m[2].written, QStringLiteral("1"));
    QVERIFY(!m[2].laterRight);
    // Every judge call is counted. The copied 140, 12.345, the second 140 and the 17 before the
    // stray "1" make 4 right answers, and the three misses make 3 wrong ones.
    QCOMPARE(rules.state().CorrectCount, 4);
    QCOMPARE(rules.state().WrongCount, 3);
    rules.newGame();
    QVERIFY(rules.misses().isEmpty());
}

QTEST_MAIN(TestGameRules)
#include "tst_gamerules.moc"
