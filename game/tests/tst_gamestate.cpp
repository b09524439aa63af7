// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the game record: counters that stop at 32767, and the window's tint.
#include "game/gamestate.h"

#include <QTest>

using namespace game;

class TestGameState : public QObject
{
    Q_OBJECT

private slots:
    void counters_data();
    void counters();
    void tint_data();
    void tint();
};

void TestGameState::counters_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");
    QTest::newRow("small") << 3 << 4 << 7;
    // 20000 + 12767 is exactly 32767, the qint16 maximum. The next row's 40000 does not fit in 16
    // bits and is held at 32767.
    QTest::newRow("largest defined") << 20000 << 12767 << 32767;
    QTest::newRow("saturates") << 20000 << 20000 << 32767;
    QTest::newRow("both full") << 32767 << 32767 << 32767;
}

void TestGameState::counters()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    QCOMPARE(int(saturatingAdd(qint16(a), qint16(b))), sum);
    QCOMPARE(int(saturatingIncrement(qint16(32766))), 32767);
    QCOMPARE(int(saturatingIncrement(qint16(32767))), 32767);
}

void TestGameState::tint_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QColor>("colour");
    // Every row fits red = 20 + wrong, green = 125 + correct and blue = 25 + 50 × wrong, each held
    // at 255. For example, 3 right and 1 wrong give (21, 128, 75).
    QTest::newRow("start") << 0 << 0 << QColor(20, 125, 25);
    QTest::newRow("3 1") << 3 << 1 << QColor(21, 128, 75);
    QTest::newRow("4 2") << 4 << 2 << QColor(22, 129, 125);
    QTest::newRow("2 3") << 2 << 3 << QColor(23, 127, 175);
    QTest::newRow("10 5") << 10 << 5 << QColor(25, 135, 255);
    QTest::newRow("130 0") << 130 << 0 << QColor(20, 255, 25);
    QTest::newRow("0 654") << 0 << 654 << QColor(255, 125, 255);
    // With 655 wrong, 25 + 50 × 655 is 32775, past the qint16 maximum. The row expects blue to
    // stay at 255 and not wrap around.
    QTest::newRow("0 655 past 16 bits") << 0 << 655 << QColor(255, 125, 255);
    QTest::newRow("full") << 32767 << 32767 << QColor(255, 255, 255);
}

void TestGameState::tint()
{
    QFETCH(int, correct);
    QFETCH(int, wrong);
    QFETCH(QColor, colour);
    QCOMPARE(QColor(game::tint(qint16(correct), qint16(wrong))), colour);
}

QTEST_APPLESS_MAIN(TestGameState)
#include "tst_gamestate.moc"
