// SPDX-License-Identifier: GPL-3.0-or-later
// The game's draw over the teacher's range: reseeded from the clock each time, and its
// distribution from a seeded generator.
#include "game/numberdraw.h"

#include <QTest>

#include <map>
#include <random>
#include <vector>

class TestNumberDraw : public QObject
{
    Q_OBJECT

private slots:
    void everyValueAndNothingElse_data();
    void everyValueAndNothingElse();
    void lengthShares_data();
    void lengthShares();
    void lengthsDrawnInTheirShares_data();
    void lengthsDrawnInTheirShares();
    void outOfRangeDrawsNothing();
};

void TestNumberDraw::everyValueAndNothingElse_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("smallest");
    QTest::addColumn<int>("draws");
    // Below the design's range 0 is no dictation; the design's own range keeps its 0.
    QTest::newRow("fino a 10") << 10 << 1 << 3000;
    QTest::newRow("fino a 20") << 20 << 1 << 10000;
    QTest::newRow("fino a 100") << 100 << 1 << 20000;
    QTest::newRow("fino a 1") << 1 << 1 << 1000;
    QTest::newRow("fino a 999") << 999 << 0 << 200000;
}

// Every value of smallest..largest comes up, about as often as any other, and none outside
// it. The bounds on each count are several standard deviations wide: a fair draw fails them
// less than once in a billion runs.
void TestNumberDraw::everyValueAndNothingElse()
{
    QFETCH(int, largest);
    QFETCH(int, smallest);
    QFETCH(int, draws);
    game::ClockSeededDraw draw;
    std::vector<int> seen(largest + 1);
    for (int i = 0; i < draws; ++i) {
        const int n = draw.draw(largest);
        QVERIFY2(n >= smallest && n <= largest, qPrintable(QString::number(n)));
        ++seen[n];
    }
    const double expected = double(draws) / (largest - smallest + 1);
    for (int n = smallest; n <= largest; ++n) {
        QVERIFY2(
            seen[n] > expected * 0.5 && seen[n] < expected * 1.5,
            qPrintable(QStringLiteral("%1 drawn %2 times of %3").arg(n).arg(seen[n]).arg(draws)));
    }
}

void TestNumberDraw::lengthShares_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<std::vector<double>>("shares"); // by digits, from one
    QTest::newRow("fino a 20") << 20 << std::vector<double>{9.0 / 20, 11.0 / 20, 0};
    QTest::newRow("fino a 999") << 999
                                << std::vector<double>{10.0 / 1000, 90.0 / 1000, 900.0 / 1000, 0};
    QTest::newRow("fino a 9.999") << 9999 << std::vector<double>{0.25, 0.25, 0.25, 0.25, 0};
    QTest::newRow("fino a 9.999.999")
        << 9999999 << std::vector<double>{0, 0, 0, 0.25, 0.25, 0.25, 0.25, 0};
    // Seven digits only for 1.000.000 itself: one of the nine million seven-digit numbers.
    const double part = 1.0 / 9000000;
    QTest::newRow("fino a 1.000.000")
        << 1000000
        << std::vector<double>{
               0, 0, 0, 1 / (3 + part), 1 / (3 + part), 1 / (3 + part), part / (3 + part), 0};
    // Five digits for 10.000..12.345: 2.346 of the 90.000.
    const double fifth = 2346.0 / 90000;
    QTest::newRow("fino a 12.345")
        << 12345
        << std::vector<double>{
               0, 1 / (3 + fifth), 1 / (3 + fifth), 1 / (3 + fifth), fifth / (3 + fifth), 0};
}

void TestNumberDraw::lengthShares()
{
    QFETCH(int, largest);
    QFETCH(std::vector<double>, shares);
    for (std::size_t d = 0; d < shares.size(); ++d)
        QVERIFY2(qAbs(game::lengthShare(largest, int(d + 1)) - shares[d]) < 1e-12,
                 qPrintable(QStringLiteral("%1 digits: %2 instead of %3")
                                .arg(d + 1)
                                .arg(game::lengthShare(largest, int(d + 1)))
                                .arg(shares[d])));
}

void TestNumberDraw::lengthsDrawnInTheirShares_data()
{
    QTest::addColumn<int>("largest");
    QTest::newRow("fino a 9.999") << 9999;
    QTest::newRow("fino a 12.345") << 12345;
    QTest::newRow("fino a 99.999") << 99999;
    QTest::newRow("fino a 999.999") << 999999;
    QTest::newRow("fino a 1.000.000") << 1000000;
    QTest::newRow("fino a 5.000.000") << 5000000;
    QTest::newRow("fino a 9.999.999") << 9999999;
}

// From a fixed seed, 10,000 draws stay in 1..largest and give each length about its share:
// within 0.05 of the draws, over ten standard deviations of the count for a quarter share.
void TestNumberDraw::lengthsDrawnInTheirShares()
{
    QFETCH(int, largest);
    std::mt19937 generator(20261213);
    constexpr int draws = 10000;
    std::map<int, int> byLength;
    for (int i = 0; i < draws; ++i) {
        const int n = game::drawNumber(largest, generator);
        QVERIFY2(n >= 1 && n <= largest, qPrintable(QString::number(n)));
        ++byLength[int(QString::number(n).size())];
    }
    for (int d = 1; d <= 8; ++d) {
        const double share = double(byLength[d]) / draws;
        QVERIFY2(qAbs(share - game::lengthShare(largest, d)) < 0.05,
                 qPrintable(QStringLiteral("%1 digits %2 of the draws, not %3")
                                .arg(d)
                                .arg(share)
                                .arg(game::lengthShare(largest, d))));
        if (game::lengthShare(largest, d) == 0)
            QCOMPARE(byLength[d], 0);
    }
}

void TestNumberDraw::outOfRangeDrawsNothing()
{
    std::mt19937 generator(1);
    QCOMPARE(game::drawNumber(0, generator), 0);
    QCOMPARE(game::drawNumber(-5, generator), 0);
    QCOMPARE(game::lengthShare(0, 1), 0.0);
    QCOMPARE(game::lengthShare(9999999, 0), 0.0);
    QCOMPARE(game::lengthShare(9999999, 40), 0.0);
}

QTEST_GUILESS_MAIN(TestNumberDraw)
#include "tst_numberdraw.moc"
