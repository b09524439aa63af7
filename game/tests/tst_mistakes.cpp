// SPDX-License-Identifier: GPL-3.0-or-later
// The judgement of an answer and the kind of each wrong one.
#include "game/mistakes.h"
#include "numbers/spokenparts.h"

#include <QTest>

#include <vector>

using game::Mistake;

// Registers Mistake as a metatype so that it can be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(game::Mistake)

namespace game {
// Found by QCOMPARE through the argument's namespace: failures name the kind.
char *toString(Mistake kind)
{
    // The names are indexed by the enumerator's int value, so they must keep the order of
    // Mistake's values.
    static const char *const names[] = {
        "Right",      "LeadingZero", "Spaces", "MisplacedSeparator", "WrittenAsHeard", "Zeros",
        "DigitOrder", "OneDigit",    "Other"};
    // qstrdup returns a heap copy, because QTest frees the string that toString returns.
    return qstrdup(names[static_cast<int>(kind)]);
}
} // namespace game

class TestMistakes : public QObject
{
    Q_OBJECT

private slots:
    void isRightAnswer_data();
    void isRightAnswer();
    void withThousandsPoint_data();
    void withThousandsPoint();
    void classifyAnswer_data();
    void classifyAnswer();
    void ownDigitsAreNeverWrittenAsHeard();
    void everyOtherJoiningIsLongerAndWrittenAsHeard();
};

namespace {

// The sample holds every number from 1 to 999, then numbers from 1000 in steps of 4999 (the last
// is 9999000), then chosen values with inner zeros and the top value 9999999. 0 is not included.
std::vector<qint64> sampleAmounts()
{
    std::vector<qint64> amounts;
    for (qint64 n = 1; n <= 999; ++n)
        amounts.push_back(n);
    for (qint64 n = 1000; n <= 9999999; n += 4999)
        amounts.push_back(n);
    for (qint64 n : {1001LL, 2300LL, 10000LL, 100000LL, 101000LL, 1000000LL, 7777777LL, 9999999LL})
        amounts.push_back(n);
    return amounts;
}

} // namespace

// The rows accept plain digits, or groups of three counted from the right and split either all by
// '.' or all by one kind of space (ordinary, no-break or narrow no-break). Mixed separators, a
// misplaced or trailing point, a comma, an apostrophe, a tab, a double space or a leading zero
// make the answer wrong, even when it is grouped.
void TestMistakes::isRightAnswer_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");

    QTest::newRow("645 digits") << qint64(645) << "645" << true;
    QTest::newRow("0") << qint64(0) << "0" << true;
    QTest::newRow("645 leading zero") << qint64(645) << "0645" << false;
    QTest::newRow("645 trailing space") << qint64(645) << "645 " << false;
    QTest::newRow("999 with point") << qint64(999) << "9.99" << false;
    QTest::newRow("1000 digits") << qint64(1000) << "1000" << true;
    QTest::newRow("1000 point") << qint64(1000) << "1.000" << true;
    QTest::newRow("12345 digits") << qint64(12345) << "12345" << true;
    QTest::newRow("12345 point") << qint64(12345) << "12.345" << true;
    QTest::newRow("12345 space") << qint64(12345) << "12 345" << true;
    QTest::newRow("12345 nbsp") << qint64(12345) << QStringLiteral("12\u00A0345") << true;
    QTest::newRow("12345 narrow nbsp") << qint64(12345) << QStringLiteral("12\u202F345") << true;
    QTest::newRow("1000000 points") << qint64(1000000) << "1.000.000" << true;
    QTest::newRow("1234567 spaces") << qint64(1234567) << "1 234 567" << true;
    QTest::newRow("1234567 one point missing") << qint64(1234567) << "1.234567" << false;
    QTest::newRow("12345 point misplaced") << qint64(12345) << "1.2345" << false;
    QTest::newRow("12345 point at the end") << qint64(12345) << "12345." << false;
    QTest::newRow("123456 point from the left") << qint64(123456) << "1.23456" << false;
    QTest::newRow("1234567 mixed") << qint64(1234567) << "1.234 567" << false;
    QTest::newRow("1234567 two kinds of space")
        << qint64(1234567) << QStringLiteral("1 234\u00A0567") << false;
    QTest::newRow("12345 comma") << qint64(12345) << "12,345" << false;
    QTest::newRow("12345 apostrophe") << qint64(12345) << "12'345" << false;
    QTest::newRow("12345 leading zero") << qint64(12345) << "012345" << false;
    QTest::newRow("12345 leading zero grouped") << qint64(12345) << "012.345" << false;
    QTest::newRow("12345 two spaces") << qint64(12345) << "12  345" << false;
    QTest::newRow("12345 tab") << qint64(12345) << "12\t345" << false;
    QTest::newRow("12345 empty") << qint64(12345) << "" << false;
}

void TestMistakes::isRightAnswer()
{
    QFETCH(qint64, number);
    QFETCH(QString, answer);
    QFETCH(bool, right);
    QCOMPARE(game::isRightAnswer(number, answer), right);
}

void TestMistakes::withThousandsPoint_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1.000";
    QTest::newRow("12345") << qint64(12345) << "12.345";
    QTest::newRow("123456") << qint64(123456) << "123.456";
    QTest::newRow("1000000") << qint64(1000000) << "1.000.000";
    QTest::newRow("9999999") << qint64(9999999) << "9.999.999";
}

void TestMistakes::withThousandsPoint()
{
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(game::withThousandsPoint(number), expected);
    // Each grouped form must also be accepted by isRightAnswer, so the two functions agree.
    QVERIFY(game::isRightAnswer(number, expected));
}

void TestMistakes::classifyAnswer_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Mistake>("kind");

    const auto row = [](const char *name, qint64 number, const QString &answer, Mistake kind) {
        QTest::newRow(name) << number << answer << kind;
    };
    row("right", 645, "645", Mistake::Right);
    row("right grouped", 12345, "12.345", Mistake::Right);
    row("right 0", 0, "0", Mistake::Right);

    // The right digits written wrongly, and which cause wins when there are more.
    row("leading zero 0645", 645, "0645", Mistake::LeadingZero);
    row("leading zeros 00645", 645, "00645", Mistake::LeadingZero);
    row("leading zero for 0", 0, "00", Mistake::LeadingZero);
    // "0 645" has both a leading zero and a space, and "012.345" has both a leading zero and a
    // point. In both cases LeadingZero is the kind reported.
    row("leading zero and space", 645, "0 645", Mistake::LeadingZero);
    row("leading zero and point", 12345, "012.345", Mistake::LeadingZero);
    row("space inside", 645, "6 45", Mistake::Spaces);
    row("space after", 645, "645 ", Mistake::Spaces);
    row("spaces between digits", 257, "2 5 7", Mistake::Spaces);
    row("space misplaced", 12345, "1 2345", Mistake::Spaces);
    row("two kinds of space", 1234567, QStringLiteral("1 234\u00A0567"), Mistake::Spaces);
    row("point under 1000", 645, "6.45", Mistake::MisplacedSeparator);
    row("point misplaced", 12345, "1.2345", Mistake::MisplacedSeparator);
    row("comma where the point goes", 12345, "12,345", Mistake::MisplacedSeparator);
    // A point mixed with a space is MisplacedSeparator, while two kinds of space alone are Spaces.
    row("point and space mixed", 1234567, "1.234 567", Mistake::MisplacedSeparator);
    row("point after a space", 12345, "1 23.45", Mistake::MisplacedSeparator);

    // Written as heard, before zeros: 3005 and 10040 are also the number with zeros put in.
    row("centoquaranta 10040", 140, "10040", Mistake::WrittenAsHeard);
    row("trecentocinque 3005", 305, "3005", Mistake::WrittenAsHeard);
    row("duecentocinquantasette 200507", 257, "200507", Mistake::WrittenAsHeard);
    row("duecentocinquantasette 210057", 257, "210057", Mistake::WrittenAsHeard);
    row("duecentocinquantasette 20057", 257, "20057", Mistake::WrittenAsHeard);
    row("duemilatrecento 2000300", 2300, "2000300", Mistake::WrittenAsHeard);
    row("milleuno 10001", 1001, "10001", Mistake::WrittenAsHeard);
    row("duemilioni 21000000", 2000000, "21000000", Mistake::WrittenAsHeard);
    row("written as heard with spaces", 257, "200 507", Mistake::WrittenAsHeard);
    // 2157 is longer than 257 and keeps its digits, yet the row expects Other, not WrittenAsHeard.
    row("never 2157 for 257", 257, "2157", Mistake::Other);

    row("zero lost 305 35", 305, "35", Mistake::Zeros);
    row("zero added 40 400", 40, "400", Mistake::Zeros);
    row("zero added 140 1040", 140, "1040", Mistake::Zeros);
    row("zeros lost 100 1", 100, "1", Mistake::Zeros);
    row("zero added to one digit", 7, "70", Mistake::Zeros);
    row("zero lost 2000000", 2000000, "200000", Mistake::Zeros);
    // Once a space and an extra digit are added to the zeros, the answer is neither Zeros nor
    // WrittenAsHeard.
    row("zeros and another digit added", 305, "3005 5", Mistake::Other);

    row("17 71", 17, "71", Mistake::DigitOrder);
    row("16 61", 16, "61", Mistake::DigitOrder);
    row("257 275", 257, "275", Mistake::DigitOrder);
    // DigitOrder covers the same digits in another order, even with two separate swaps.
    row("two swaps 1234567", 1234567, "2143567", Mistake::DigitOrder);

    row("257 247", 257, "247", Mistake::OneDigit);
    row("60 70", 60, "70", Mistake::OneDigit);
    row("one digit wrong, grouped", 12345, "12.355", Mistake::OneDigit);
    // A changed digit in a one-digit number is Other, not OneDigit, and two changed digits are
    // also Other.
    row("one digit of one", 7, "8", Mistake::Other);
    row("two digits wrong", 257, "248", Mistake::Other);

    // The rows below expect Other for answers with no usable ASCII digits, a minus sign, an
    // apostrophe or a tab. They also check 250-character input: 247 zeros followed by 257 is still
    // LeadingZero.
    row("empty", 257, "", Mistake::Other);
    row("only spaces", 257, "   ", Mistake::Other);
    row("only a point", 257, ".", Mistake::Other);
    row("letters", 257, "duecento", Mistake::Other);
    row("minus", 257, "-257", Mistake::Other);
    row("apostrophe", 12345, "12'345", Mistake::Other);
    row("tab", 645, "6\t45", Mistake::Other);
    row("arabic-indic digits", 257, QStringLiteral("\u0662\u0665\u0667"), Mistake::Other);
    row("fullwidth digits", 257, QStringLiteral("\uFF12\uFF15\uFF17"), Mistake::Other);
    row("250 digits", 9999999, QString(250, u'9'), Mistake::Other);
    row("250 spaces", 257, QString(250, u' '), Mistake::Other);
    row("250 zeros then the number", 257, QString(247, u'0') + QStringLiteral("257"),
        Mistake::LeadingZero);
    row("250 letters", 257, QString(250, u'x'), Mistake::Other);
}

void TestMistakes::classifyAnswer()
{
    QFETCH(qint64, number);
    QFETCH(QString, answer);
    QFETCH(Mistake, kind);
    QCOMPARE(game::classifyAnswer(number, answer), kind);
}

// Over the game's range and a sample above, the number's own digits (plain and grouped) are
// right, never written as heard.
void TestMistakes::ownDigitsAreNeverWrittenAsHeard()
{
    for (const qint64 n : sampleAmounts()) {
        QCOMPARE(game::classifyAnswer(n, QString::number(n)), Mistake::Right);
        QCOMPARE(game::classifyAnswer(n, game::withThousandsPoint(n)), Mistake::Right);
    }
}

// Every joining but the number's own digits is longer than the number, and is what the child
// wrote when it is the answer.
void TestMistakes::everyOtherJoiningIsLongerAndWrittenAsHeard()
{
    for (const qint64 n : sampleAmounts()) {
        const std::string own = std::to_string(n);
        // The joining equal to the number's own decimal digits is skipped. On failure, the
        // QVERIFY2 message names both the number and the joining.
        for (const std::string &joining : numbers::joinings(n)) {
            if (joining == own)
                continue;
            // Every other joining must be strictly longer than the number itself, so none of them
            // can match its own digits, which are Right.
            QVERIFY2(joining.size() > own.size(), (own + " joined as " + joining).c_str());
            QCOMPARE(game::classifyAnswer(n, QString::fromStdString(joining)),
                     Mistake::WrittenAsHeard);
        }
    }
}

QTEST_GUILESS_MAIN(TestMistakes)
#include "tst_mistakes.moc"
