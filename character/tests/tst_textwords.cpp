// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/textwords.h"

#include <QTest>

using character::TextWord;
using character::textWords;

class TestTextWords : public QObject
{
    Q_OBJECT

private slots:
    void splitsIntoWords_data();
    void splitsIntoWords();
};

void TestTextWords::splitsIntoWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("punctuation") << QStringLiteral("Allora attenzione, vi detto!")
                                 << QStringList{"Allora", "attenzione", "vi", "detto"};
    QTest::newRow("accents") << QStringLiteral("città ventitré perché")
                             << QStringList{"città", "ventitré", "perché"};
    QTest::newRow("decomposed accent")
        << QStringLiteral("tre\u0301 e") << QStringList{QStringLiteral("tre\u0301"), "e"};
    QTest::newRow("elision") << QStringLiteral("l'uno, dell\u2019altro")
                             << QStringList{"l'uno", QStringLiteral("dell\u2019altro")};
    QTest::newRow("quoted") << QStringLiteral("'tre' e '") << QStringList{"tre", "e"};
    QTest::newRow("digits") << QStringLiteral("scrivi 999 qui")
                            << QStringList{"scrivi", "999", "qui"};
    QTest::newRow("outside the basic plane")
        << QStringLiteral("\U0001F600 tre \U0001D400bc") // an emoji; a mathematical bold A
        << QStringList{"tre", QStringLiteral("\U0001D400bc")};
    QTest::newRow("spaces only") << QStringLiteral(" \t ") << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestTextWords::splitsIntoWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);

    const QList<TextWord> found = textWords(text);
    QStringList spelled;
    for (const TextWord &word : found)
        spelled << text.mid(word.position, word.length);
    QCOMPARE(spelled, words);
    // Positions are where each word first occurs after the previous one.
    qsizetype from = 0;
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].position, text.indexOf(words[i], from));
        from = found[i].position + found[i].length;
    }
}

QTEST_APPLESS_MAIN(TestTextWords)
#include "tst_textwords.moc"
