// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/gamestate.h"
#include "game/timetext.h"

#include <QTest>

using namespace game;

// Lets the EndTimeValue variant serve as a test-data column and be fetched with QFETCH in the
// reached rows.
Q_DECLARE_METATYPE(game::EndTimeValue)

class TestTimeText : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void offeredBack();
    void reached_data();
    void reached();
};

void TestTimeText::read_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QTime>("time"); // invalid: not read as a time of day
    // Whether read gives any value; a true row with an invalid time expects a date-time instead.
    QTest::addColumn<bool>("readable");

    const QTime t1422(14, 22);
    QTest::newRow("it dot") << "it_IT"
                            << "14.22" << t1422 << true;
    QTest::newRow("it colon") << "it_IT"
                              << "14:22" << t1422 << true;
    QTest::newRow("it seconds") << "it_IT"
                                << "14:22:30" << QTime(14, 22, 30) << true;
    QTest::newRow("it dot seconds") << "it_IT"
                                    << "9.05.07" << QTime(9, 5, 7) << true;
    // read trims the entry before parsing, so surrounding blanks do not block a match.
    QTest::newRow("it blanks") << "it_IT"
                               << "  8.30 " << QTime(8, 30) << true;
    QTest::newRow("en pm") << "en_US"
                           << "2:22 PM" << t1422 << true;
    QTest::newRow("en colon") << "en_US"
                              << "14:22" << t1422 << true;
    // The C locale's own formats fail on a dot, so this row reaches the fixed "H.mm" form that
    // read tries after the locale forms.
    QTest::newRow("C dot") << "C"
                           << "14.22" << t1422 << true;
    // Fails every time form and is taken by one of the locale's date-time or date forms, so read
    // returns a QDateTime rather than a QTime.
    QTest::newRow("it date") << "it_IT"
                             << "13/12/26" << QTime() << true;
    QTest::newRow("letters") << "it_IT"
                             << "abc" << QTime() << false;
    QTest::newRow("hour 25") << "it_IT"
                             << "25.10" << QTime() << false;
    QTest::newRow("minute 61") << "it_IT"
                               << "14.61" << QTime() << false;
    // An entry that is empty after trimming is refused before any format is tried.
    QTest::newRow("empty") << "it_IT"
                           << "" << QTime() << false;
    QTest::newRow("emoji") << "it_IT"
                           << "14.22 \U0001F600" << QTime() << false;
    QTest::newRow("control chars") << "it_IT"
                                   << "14\t\x01.22" << QTime() << false;
    // 10000 characters exceeds the 64-character limit in read, so it is refused without parsing.
    QTest::newRow("very long") << "it_IT" << QString(10000, u'1') << QTime() << false;
    QTest::newRow("other script") << "it_IT"
                                  << "١٤:٢٢ ساعة" << QTime() << false;
}

void TestTimeText::read()
{
    QFETCH(QString, locale);
    QFETCH(QString, entry);
    QFETCH(QTime, time);
    QFETCH(bool, readable);
    const auto value = timetext::read(entry, QLocale(locale));
    // QCOMPARE returns from the test on failure, so the dereferences below run only when the
    // presence of a value matched.
    QCOMPARE(value.has_value(), readable);
    if (time.isValid())
        QCOMPARE(std::get<QTime>(*value), time);
    else if (readable)
        QVERIFY(std::holds_alternative<QDateTime>(*value));
}

// What the input box offers back reads again as the same value.
void TestTimeText::offeredBack()
{
    for (const char *name : {"it_IT", "en_US", "C"}) {
        const QLocale locale{QString::fromLatin1(name)};
        const EndTimeValue v = QTime(14, 22);
        // toText turns a QTime into timeOfDay's form, which read tries first as the locale's long
        // format, so the round trip must give 14:22 again.
        const QString text = timetext::toText(v, locale);
        QVERIFY2(text.contains(QStringLiteral("22")), qPrintable(text));
        const auto again = timetext::read(text, locale);
        QVERIFY2(again && std::get<QTime>(*again) == QTime(14, 22), qPrintable(text));
        // A text end time is handed back exactly as stored.
        QCOMPARE(timetext::toText(EndTimeValue(QStringLiteral("abc")), locale),
                 QStringLiteral("abc"));
    }
    QCOMPARE(timetext::timeOfDay(QTime(9, 5, 7), QLocale(QStringLiteral("it_IT"))),
             QStringLiteral("09:05:07"));
}

void TestTimeText::reached_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<EndTimeValue>("end");
    QTest::addColumn<bool>("expected");
    // One second early is not reached; reached compares with >=, so the next row at 14:22 counts.
    QTest::newRow("before") << QTime(14, 21, 59) << EndTimeValue(QTime(14, 22)) << false;
    QTest::newRow("at") << QTime(14, 22) << EndTimeValue(QTime(14, 22)) << true;
    QTest::newRow("after") << QTime(18, 0) << EndTimeValue(QTime(14, 22)) << true;
    // reached returns true only for a QTime end, so a text, empty or not, and a QDateTime all give
    // false whatever the hour.
    QTest::newRow("empty text") << QTime(23, 59) << EndTimeValue(QString()) << false;
    QTest::newRow("rejected text") << QTime(23, 59) << EndTimeValue(QStringLiteral("abc")) << false;
    QTest::newRow("a date") << QTime(23, 59)
                            << EndTimeValue(QDateTime(QDate(2026, 12, 13), QTime(8, 0))) << false;
}

void TestTimeText::reached()
{
    QFETCH(QTime, now);
    QFETCH(EndTimeValue, end);
    QFETCH(bool, expected);
    QCOMPARE(timetext::reached(now, end), expected);
}

// The tests use no widgets or event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestTimeText)
#include "tst_timetext.moc"
