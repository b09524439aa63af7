// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/groups.h"
#include "numbers/numlett.h"

#include <QTest>

#include <cstdint>

using numbers::amountOfWords;
using numbers::digitsWithPoints;
using numbers::groupedWords;
using numbers::GroupMark;

// The words of large amounts with their group boundaries marked, what the words box breaks
// and the voice reads by.
class TestGroups : public QObject
{
    Q_OBJECT

private slots:
    void largeAmounts_data();
    void largeAmounts();
    void nothingMarkedBelowThousand();
    void readBackEveryStep();
    void otherTextIsNoAmount_data();
    void otherTextIsNoAmount();
    void thousandsPoints_data();
    void thousandsPoints();
};

namespace {

// The rows write the mark as '|', so that they read as a child would see the groups.
std::string marked(const char *words)
{
    // Each '|' becomes GroupMark, so the rows stay readable whatever the mark is.
    std::string out;
    for (const char *c = words; *c != '\0'; ++c) {
        if (*c == '|')
            out += GroupMark;
        else
            out += *c;
    }
    return out;
}

// Drops each '|', giving the plain words the rows compare with numlett's output.
std::string unmarked(const char *words)
{
    std::string out;
    for (const char *c = words; *c != '\0'; ++c) {
        if (*c != '|')
            out += *c;
    }
    return out;
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Every amount read in these tests is positive, so -1 can only mean that amountOfWords found no
// amount.
constexpr qint64 noAmount = -1;

qint64 read(const std::string &words)
{
    return amountOfWords(words).value_or(noAmount);
}

// numlett changes the Amount it is given (tst_numlett checks what remains), so a named local is
// passed.
std::string numlettWords(std::int64_t whole)
{
    numbers::Amount amount = numbers::Amount::fromWhole(whole);
    return numlett(amount).str();
}

} // namespace

void TestGroups::largeAmounts_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QByteArray>("words");

    const auto row = [](const char *name, qint64 amount, const char *words) {
        QTest::newRow(name) << amount << QByteArray(words);
    };
    row("1.000", 1'000, "mille");
    row("1.001", 1'001, "mille|uno");
    // A final tre group takes the accent.
    row("1.003", 1'003, "mille|tré");
    row("1.100", 1'100, "mille|cento");
    row("2.000", 2'000, "duemila");
    row("2.023", 2'023, "duemila|ventitré");
    row("10.000", 10'000, "diecimila");
    row("11.000", 11'000, "undicimila");
    row("12.345", 12'345, "dodicimila|trecentoquarantacinque");
    row("17.000", 17'000, "diciassettemila");
    row("21.000", 21'000, "ventunomila");
    // An inner tre, followed by mila, stays unaccented.
    row("23.000", 23'000, "ventitremila");
    row("28.000", 28'000, "ventottomila");
    row("100.000", 100'000, "centomila");
    // A thousands group of 101 keeps its uno before mila, unlike a thousands group of 1.
    row("101.000", 101'000, "centounomila");
    row("108.008", 108'008, "centoottomila|otto");
    row("999.999", 999'999, "novecentonovantanovemila|novecentonovantanove");
    row("1.000.000", 1'000'000, "unmilione");
    row("1.000.001", 1'000'001, "unmilione|uno");
    // A thousands group of 1 after a million is mille, in its own marked group.
    row("1.001.000", 1'001'000, "unmilione|mille");
    row("1.100.008", 1'100'008, "unmilione|centomila|otto");
    row("2.000.000", 2'000'000, "duemilioni");
    row("3.023.003", 3'023'003, "tremilioni|ventitremila|tré");
    row("7.777.777", 7'777'777, "settemilioni|settecentosettantasettemila|settecentosettantasette");
    row("9.999.999", 9'999'999, "novemilioni|novecentonovantanovemila|novecentonovantanove");
    row("1.000.000.000", 1'000'000'000, "unmiliardo");
    // The empty thousands group leaves no mark of its own, so there is one mark between unmilione
    // and ventuno.
    row("2.001.000.021", 2'001'000'021, "duemiliardi|unmilione|ventuno");
}

void TestGroups::largeAmounts()
{
    QFETCH(qint64, amount);
    QFETCH(QByteArray, words);

    // The marks fall only between groups, and no group is broken by one.
    QCOMPARE(text(groupedWords(amount)), text(marked(words.constData())));
    // Without the marks they are the game's words as ever.
    QCOMPARE(text(numlettWords(amount)), text(unmarked(words.constData())));
    // And they read back, marked or not.
    QCOMPARE(read(marked(words.constData())), amount);
    // amountOfWords takes the words with or without the marks.
    QCOMPARE(read(unmarked(words.constData())), amount);
}

void TestGroups::nothingMarkedBelowThousand()
{
    // Zero and negative amounts have no words, so there is nothing to mark.
    QCOMPARE(text(groupedWords(0)), QString());
    QCOMPARE(text(groupedWords(-5)), QString());
    // Below a thousand there is one group, so there is no mark and the words are numlett's
    // exactly.
    for (qint64 n = 1; n < 1000; ++n) {
        QCOMPARE(text(groupedWords(n)), text(numlettWords(n)));
        QCOMPARE(read(groupedWords(n)), n);
    }
}

void TestGroups::readBackEveryStep()
{
    // Amounts across the game's largest range, every group and every kind of group touched.
    for (qint64 n = 1000; n < 10'000'000; n += 997) {
        const std::string words = groupedWords(n);
        QCOMPARE(read(words), n);
        // A mark never starts or ends the words, and two never meet.
        QVERIFY(!words.starts_with(GroupMark) && !words.ends_with(GroupMark));
        // Two marks in a row would stand for an empty group between them.
        QVERIFY(words.find(std::string(GroupMark) + std::string(GroupMark)) == std::string::npos);
    }
}

void TestGroups::otherTextIsNoAmount_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a mark alone") << QByteArray(marked("|").c_str());
    QTest::newRow("a word") << QByteArray("bravo");
    QTest::newRow("capital") << QByteArray("Duemila");
    // A thousand is written mille, never as a group of uno.
    QTest::newRow("one thousand as a group") << QByteArray("unomila");
    // These two rows test the accent from both sides: the final tre must be tré, and an inner tre
    // must be tre.
    QTest::newRow("unaccented final three") << QByteArray("duemilaventitre");
    QTest::newRow("accented inner three") << QByteArray("ventitrémila");
    QTest::newRow("group word alone") << QByteArray("mila");
    // Groups must come from largest to smallest.
    QTest::newRow("groups out of order") << QByteArray("duemiladuemilioni");
    QTest::newRow("space inside") << QByteArray("duemila tre");
    QTest::newRow("words after") << QByteArray("duemila!");
}

void TestGroups::otherTextIsNoAmount()
{
    QFETCH(QByteArray, written);
    QCOMPARE(read(written.toStdString()), noAmount);
}

void TestGroups::thousandsPoints_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QByteArray>("digits");
    // A point goes every three digits from the right, and a minus sign stays in front of them.
    QTest::newRow("0") << qint64(0) << QByteArray("0");
    QTest::newRow("999") << qint64(999) << QByteArray("999");
    QTest::newRow("1000") << qint64(1000) << QByteArray("1.000");
    QTest::newRow("12345") << qint64(12345) << QByteArray("12.345");
    QTest::newRow("100000") << qint64(100000) << QByteArray("100.000");
    QTest::newRow("7777777") << qint64(7777777) << QByteArray("7.777.777");
    QTest::newRow("-100") << qint64(-100) << QByteArray("-100");
    QTest::newRow("-1000") << qint64(-1000) << QByteArray("-1.000");
}

void TestGroups::thousandsPoints()
{
    QFETCH(qint64, amount);
    QFETCH(QByteArray, digits);
    QCOMPARE(text(digitsWithPoints(amount)), QString::fromLatin1(digits));
}

QTEST_APPLESS_MAIN(TestGroups)
#include "tst_groups.moc"
