// SPDX-License-Identifier: GPL-3.0-or-later
// The game's draw, reseeded from the clock each time, over the teacher's range.
#include "game/numberdraw.h"

#include <QTest>

#include <vector>

class TestNumberDraw : public QObject
{
    Q_OBJECT

private slots:
    void everyValueAndNothingAbove_data();
    void everyValueAndNothingAbove();
};

void TestNumberDraw::everyValueAndNothingAbove_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("draws");
    QTest::newRow("fino a 10") << 10 << 3000;
    QTest::newRow("fino a 20") << 20 << 5000;
    QTest::newRow("fino a 100") << 100 << 20000;
    QTest::newRow("fino a 1") << 1 << 1000;
}

// Every value of 0..largest comes up, about as often as any other, and none
// outside it. The bounds on each count are several standard deviations wide:
// a fair draw fails them less than once in a billion runs.
void TestNumberDraw::everyValueAndNothingAbove()
{
    QFETCH(int, largest);
    QFETCH(int, draws);
    game::ClockSeededDraw draw;
    std::vector<int> seen(largest + 1);
    for (int i = 0; i < draws; ++i) {
        const int n = draw.draw(largest);
        QVERIFY2(n >= 0 && n <= largest, qPrintable(QString::number(n)));
        ++seen[n];
    }
    const double expected = double(draws) / (largest + 1);
    for (int n = 0; n <= largest; ++n) {
        QVERIFY2(
            seen[n] > expected * 0.5 && seen[n] < expected * 1.5,
            qPrintable(QStringLiteral("%1 drawn %2 times of %3").arg(n).arg(seen[n]).arg(draws)));
    }
}

QTEST_GUILESS_MAIN(TestNumberDraw)
#include "tst_numberdraw.moc"
