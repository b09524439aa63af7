// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken pieces of an amount and the ways of writing it as heard.
#include "numbers/numlett.h"
#include "numbers/spokenparts.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::vector<std::string>)

class TestSpokenParts : public QObject
{
    Q_OBJECT

private slots:
    void piecesSayWhatNumlettWrites();
    void joinings_data();
    void joinings();
    void everyJoiningButTheNumberIsLonger();
    void isJoiningAgreesWithTheList();
    void outsideTheWordsNothing();
};

namespace {

// The amounts the properties run over: every one up to 9999, then a spread to ten million and
// a few far above.
std::vector<std::int64_t> sampleAmounts()
{
    std::vector<std::int64_t> amounts;
    for (std::int64_t n = 1; n <= 9999; ++n)
        amounts.push_back(n);
    for (std::int64_t n = 10000; n < 10000000; n += 7919)
        amounts.push_back(n);
    for (std::int64_t n : {1000000LL, 1001000LL, 2000000LL, 7777777LL, 9999999LL, 1000000000LL,
                           2300000000LL, 987654321012LL, 999999999999LL})
        amounts.push_back(n);
    return amounts;
}

std::string digitsOf(std::int64_t n)
{
    return std::to_string(n);
}

} // namespace

// Put back together the way numlett writes them (the tens lose their vowel before uno and
// otto, a final compound tre takes the accent), the pieces give numlett's own words.
void TestSpokenParts::piecesSayWhatNumlettWrites()
{
    for (const std::int64_t n : sampleAmounts()) {
        const numbers::SpokenPieces pieces = numbers::spokenPieces(n);
        std::string said;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::string_view word = pieces[i].word;
            if (pieces[i].kind == numbers::PieceKind::Ten && i + 1 < pieces.size() &&
                pieces[i + 1].kind == numbers::PieceKind::Unit &&
                (pieces[i + 1].value == 1 || pieces[i + 1].value == 8))
                word.remove_suffix(1);
            said += word;
        }
        if (said.size() > 3 && said.ends_with("tre"))
            said.replace(said.size() - 1, 1, "\xc3\xa9");
        numbers::Amount amount = numbers::Amount::fromWhole(n);
        QCOMPARE(said, numbers::numlett(amount).str());
    }
}

void TestSpokenParts::joinings_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<std::vector<std::string>>("expected");
    // Worked out by hand from the pieces; 2157 is not among 257's (no part starts with cento).
    QTest::newRow("17 diciassette") << qint64(17) << std::vector<std::string>{"17"};
    QTest::newRow("140 cento|quaranta") << qint64(140) << std::vector<std::string>{"10040"};
    QTest::newRow("305 tre|cento|cinque")
        << qint64(305) << std::vector<std::string>{"305", "3005", "31005"};
    QTest::newRow("257 due|cento|cinquanta|sette")
        << qint64(257)
        << std::vector<std::string>{"257", "2507", "20057", "200507", "210057", "2100507"};
    QTest::newRow("1001 mille|uno") << qint64(1001) << std::vector<std::string>{"1001", "10001"};
    QTest::newRow("2300 due|mila|tre|cento")
        << qint64(2300) << std::vector<std::string>{"2300",     "2003100",  "2000300",
                                                    "20003100", "21000300", "210003100"};
    QTest::newRow("1000000 unmilione") << qint64(1000000) << std::vector<std::string>{"1000000"};
    QTest::newRow("2000000 due|milioni")
        << qint64(2000000) << std::vector<std::string>{"2000000", "21000000"};
}

void TestSpokenParts::joinings()
{
    QFETCH(qint64, number);
    QFETCH(std::vector<std::string>, expected);
    std::vector<std::string> got = numbers::joinings(number);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got, expected);
}

void TestSpokenParts::everyJoiningButTheNumberIsLonger()
{
    for (const std::int64_t n : sampleAmounts()) {
        if (n > 100000000000)
            continue; // listing every cut of twelve-digit amounts takes a while
        const std::string own = digitsOf(n);
        for (const std::string &joining : numbers::joinings(n))
            QVERIFY2(joining == own || joining.size() > own.size(),
                     (own + " joined as " + joining).c_str());
    }
}

// The walk that tests one answer finds exactly the listed joinings: every one of them, and not
// the same texts with a digit more, less or changed.
void TestSpokenParts::isJoiningAgreesWithTheList()
{
    for (const std::int64_t n : sampleAmounts()) {
        if (n > 100000000000)
            continue;
        const std::vector<std::string> list = numbers::joinings(n);
        const auto listed = [&](const std::string &s) {
            return std::find(list.begin(), list.end(), s) != list.end();
        };
        for (const std::string &joining : list) {
            QVERIFY2(numbers::isJoining(n, joining), joining.c_str());
            for (const std::string &other : {joining + "0", joining.substr(1), "1" + joining,
                                             joining.substr(0, joining.size() - 1) +
                                                 char('0' + (joining.back() - '0' + 1) % 10)})
                QCOMPARE(numbers::isJoining(n, other), listed(other));
        }
        QCOMPARE(numbers::isJoining(n, digitsOf(n)), listed(digitsOf(n)));
    }
    QVERIFY(!numbers::isJoining(257, "2157"));
    QVERIFY(!numbers::isJoining(257, ""));
    QVERIFY(!numbers::isJoining(257, std::string(250, '2')));
}

void TestSpokenParts::outsideTheWordsNothing()
{
    for (const std::int64_t n : {std::int64_t(0), std::int64_t(-257), std::int64_t(1000000000000),
                                 std::numeric_limits<std::int64_t>::max()}) {
        QCOMPARE(numbers::spokenPieces(n).size(), std::size_t(0));
        QVERIFY(numbers::spokenParts(n).empty());
        QVERIFY(numbers::joinings(n).empty());
        QVERIFY(!numbers::isJoining(n, "0"));
    }
}

QTEST_APPLESS_MAIN(TestSpokenParts)
#include "tst_spokenparts.moc"
