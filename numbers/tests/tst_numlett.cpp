// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/numlett.h"

#include <QSet>
#include <QTest>

#include <cstdint>
#include <limits>

using numbers::Amount;
using numbers::numlett;

class TestNumlett : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void outOfTable_data();
    void outOfTable();
    void everyGameNumber();
    void groupsJoinWithoutSeparator();
    void fromWholeRejectsOverflow();
};

void TestNumlett::words_data()
{
    // Amounts are given in ten-thousandths, as fromScaled takes them. leftScaled is what numlett
    // leaves in the Amount after writing.
    QTest::addColumn<qint64>("scaled");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qint64>("leftScaled");

    const auto whole = [](const char *name, qint64 amount, const char *text) {
        // A whole amount is scaled by 10000 and leaves nothing behind.
        QTest::newRow(name) << amount * 10000 << QString::fromUtf8(text) << qint64(0);
    };
    // Zero writes no words at all.
    whole("0", 0, "");
    whole("1", 1, "uno");
    whole("3", 3, "tre");
    whole("8", 8, "otto");
    whole("10", 10, "dieci");
    whole("13", 13, "tredici");
    whole("17", 17, "diciassette");
    whole("18", 18, "diciotto");
    whole("20", 20, "venti");
    // The tens lose their final vowel before uno and otto: ventuno, ventotto, trentuno.
    whole("21", 21, "ventuno");
    // A final compound tre is accented, while tre on its own is not.
    whole("23", 23, "ventitré");
    whole("28", 28, "ventotto");
    whole("30", 30, "trenta");
    whole("31", 31, "trentuno");
    whole("33", 33, "trentatré");
    whole("38", 38, "trentotto");
    whole("99", 99, "novantanove");
    whole("100", 100, "cento");
    // Cento keeps its o before uno and otto: centouno, centootto, centoottanta.
    whole("101", 101, "centouno");
    whole("103", 103, "centotré");
    whole("108", 108, "centootto");
    whole("111", 111, "centoundici");
    whole("117", 117, "centodiciassette");
    whole("118", 118, "centodiciotto");
    whole("120", 120, "centoventi");
    whole("121", 121, "centoventuno");
    whole("128", 128, "centoventotto");
    whole("180", 180, "centoottanta");
    whole("188", 188, "centoottantotto");
    whole("200", 200, "duecento");
    whole("201", 201, "duecentouno");
    whole("888", 888, "ottocentoottantotto");
    whole("993", 993, "novecentonovantatré");
    whole("999", 999, "novecentonovantanove");
    whole("1000", 1000, "mille");
    whole("1001", 1001, "milleuno");
    whole("1003", 1003, "milletré");
    whole("1021", 1021, "milleventuno");
    whole("1999", 1999, "millenovecentonovantanove");
    whole("2000", 2000, "duemila");
    whole("2001", 2001, "duemilauno");
    whole("3000", 3000, "tremila");
    whole("17000", 17000, "diciassettemila");
    // ventuno keeps its shortened tens inside a group, and 23000's tre stays unaccented because
    // mila follows it.
    whole("21000", 21000, "ventunomila");
    whole("23000", 23000, "ventitremila");
    whole("81000", 81000, "ottantunomila");
    whole("100000", 100000, "centomila");
    whole("101000", 101000, "centounomila");
    whole("999999", 999999, "novecentonovantanovemilanovecentonovantanove");
    whole("1000000", 1000000, "unmilione");
    whole("1000001", 1000001, "unmilioneuno");
    whole("1001000", 1001000, "unmilionemille");
    whole("1021000", 1021000, "unmilioneventunomila");
    whole("2000000", 2000000, "duemilioni");
    whole("21000000", 21000000, "ventunomilioni");
    whole("1000000000", 1000000000, "unmiliardo");
    whole("1000000001", 1000000001, "unmiliardouno");
    whole("1000001000", 1000001000, "unmiliardomille");
    whole("1001000000", 1001000000, "unmiliardounmilione");
    whole("2000000000", 2000000000, "duemiliardi");
    whole("21000000000", 21000000000, "ventunomiliardi");
    whole("999999999999", 999999999999,
          "novecentonovantanovemiliardinovecentonovantanovemilioni"
          "novecentonovantanovemilanovecentonovantanove");
    // Words are still produced past 999,999,999,999, up to 2,799,999,999,999. outOfTable covers
    // the amounts where they stop.
    whole("1000000000000", 1000000000000, "diecicentomiliardi");
    whole("2799000000000", 2799000000000, "novantacentonovantanovemiliardi");

    // Amounts that write nothing are left exactly as they were.
    QTest::newRow("-5") << qint64(-50000) << QString() << qint64(-50000);
    QTest::newRow("0.5") << qint64(5000) << QString() << qint64(5000);
    QTest::newRow("0.0001") << qint64(1) << QString() << qint64(1);
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << QString()
                               << std::numeric_limits<qint64>::min();
    // Decimals are dropped; the fraction is what stays behind.
    QTest::newRow("1.5") << qint64(15000) << QStringLiteral("uno") << qint64(5000);
    QTest::newRow("999.9999") << qint64(9999999) << QStringLiteral("novecentonovantanove")
                              << qint64(9999);
    // Large amounts keep their fraction out of the words too, however many
    // digits they carry.
    QTest::newRow("999999999999.9999")
        << qint64(9999999999999999)
        << QStringLiteral("novecentonovantanovemiliardinovecentonovantanovemilioni"
                          "novecentonovantanovemilanovecentonovantanove")
        << qint64(9999);
    QTest::newRow("2799999999999.9999")
        << qint64(27999999999999999)
        << QStringLiteral("novantacentonovantanovemiliardinovecentonovantanovemilioni"
                          "novecentonovantanovemilanovecentonovantanove")
        << qint64(9999);
    // 12345000 is 1234.5, so 1234 is written and 5000 remains.
    QTest::newRow("1234.5") << qint64(12345000) << QStringLiteral("milleduecentotrentaquattro")
                            << qint64(5000);
}

void TestNumlett::words()
{
    QFETCH(qint64, scaled);
    QFETCH(QString, expected);
    QFETCH(qint64, leftScaled);

    // Not const, because numlett reduces the Amount to its fraction.
    Amount numer = Amount::fromScaled(scaled);
    const std::string text = numlett(numer).str();
    QCOMPARE(QString::fromStdString(text), expected);
    QCOMPARE(numer.scaled(), leftScaled);
}

void TestNumlett::outOfTable_data()
{
    QTest::addColumn<qint64>("scaled");
    // 2.8e16 ten-thousandths is well inside the int64 range. The whole amount is what lies out of
    // the table.
    QTest::newRow("2800000000000") << qint64(2800000000000) * 10000;
    QTest::newRow("2800000000000.0001") << qint64(2800000000000) * 10000 + 1;
    QTest::newRow("2800000000000.5") << qint64(2800000000000) * 10000 + 5000;
    QTest::newRow("5000000000001") << qint64(5000000000001) * 10000;
    // The int64 maximum read as ten-thousandths, about 922 thousand billions.
    QTest::newRow("int64 max") << std::numeric_limits<qint64>::max();
}

void TestNumlett::outOfTable()
{
    QFETCH(qint64, scaled);
    Amount numer = Amount::fromScaled(scaled);
    try {
        (void)numlett(numer);
        QFAIL("expected the subscript-out-of-range error");
    } catch (const numbers::SubscriptOutOfRange &e) {
        QVERIFY(e.index() > 28);
        // This binding compiles only if SubscriptOutOfRange derives publicly from
        // std::out_of_range.
        const std::out_of_range &asStd = e; // callers may catch the standard type
        QVERIFY(asStd.what()[0] != '\0');
    }
    // A throw leaves the amount exactly as it was.
    QCOMPARE(numer.scaled(), scaled);
}

// The game draws 0..999: every non-zero number must read as one distinct word
// of lower-case Italian letters.
void TestNumlett::everyGameNumber()
{
    // The words met so far, so two numbers that share words fail the test.
    QSet<QString> seen;
    for (qint64 n = 1; n <= 999; ++n) {
        Amount numer = Amount::fromWhole(n);
        const QString text = QString::fromStdString(numlett(numer).str());
        QVERIFY2(!text.isEmpty(), qPrintable(QString::number(n)));
        for (const QChar c : text)
            QVERIFY2((c >= u'a' && c <= u'z') || c == u'é',
                     qPrintable(QStringLiteral("%1: %2").arg(n).arg(text)));
        QVERIFY2(!seen.contains(text), qPrintable(text));
        seen.insert(text);
        // Whole numbers leave no fraction behind.
        QCOMPARE(numer.scaled(), 0);
    }
}

// A group's words are the same wherever the group stands; only a lone "tre"
// group stays unaccented when something follows it.
void TestNumlett::groupsJoinWithoutSeparator()
{
    for (qint64 n = 1; n <= 999; ++n) {
        Amount unitsOnly = Amount::fromWhole(n);
        const std::string units = numlett(unitsOnly).str();
        // Only 3 changes: alone it is tre, but after a group word it is tré.
        const std::string unitsAsGroup = n == 3 ? std::string("tré") : units;

        Amount thousands = Amount::fromWhole(n * 1000);
        Amount withThousands = Amount::fromWhole(2000 + n);
        Amount withMillions = Amount::fromWhole(1000000 + n);
        QCOMPARE(QString::fromStdString(numlett(withThousands).str()),
                 QString::fromStdString("duemila" + unitsAsGroup));
        QCOMPARE(QString::fromStdString(numlett(withMillions).str()),
                 QString::fromStdString("unmilione" + unitsAsGroup));
        const std::string thousandsText = numlett(thousands).str();
        // n*1000 ends in mille for 1 and in mila for any other n.
        QVERIFY(thousandsText.ends_with(n == 1 ? "mille" : "mila"));
    }
}

void TestNumlett::fromWholeRejectsOverflow()
{
    // The largest whole that can be scaled by 10000 inside int64 is 922,337,203,685,477. One more
    // throws.
    const qint64 limit = std::numeric_limits<qint64>::max() / 10000;
    QCOMPARE(Amount::fromWhole(limit).scaled(), limit * 10000);
    QCOMPARE(Amount::fromWhole(-limit).scaled(), -limit * 10000);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Amount::fromWhole(limit + 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Amount::fromWhole(-limit - 1));
}

QTEST_APPLESS_MAIN(TestNumlett)
#include "tst_numlett.moc"
