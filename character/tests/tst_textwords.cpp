// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/textwords.h"

#include <QTest>

using character::SpokenText;
using character::spokenText;
using character::TextWord;
using character::textWords;

// Checks that textWords finds the words and their positions in a text, and that spokenText maps
// each spoken character back to a position in the written text.
class TestTextWords : public QObject
{
    Q_OBJECT

private slots:
    void splitsIntoWords_data();
    void splitsIntoWords();
    void spokenText_data();
    void spokenText();
};

namespace {
// Rows write the group mark as '|'.
QString marked(const char *text)
{
    // Replaces every '|' with character::GroupMark.
    return QString::fromUtf8(text).replace(u'|', character::GroupMark);
}
} // namespace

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
    // Quotes around a word are dropped and a lone quote makes no word, while an apostrophe inside
    // a word, as in the elision row, is kept.
    QTest::newRow("quoted") << QStringLiteral("'tre' e '") << QStringList{"tre", "e"};
    QTest::newRow("digits") << QStringLiteral("scrivi 999 qui")
                            << QStringList{"scrivi", "999", "qui"};
    QTest::newRow("outside the basic plane")
        << QStringLiteral("\U0001F600 tre \U0001D400bc") // an emoji; a mathematical bold A
        << QStringList{"tre", QStringLiteral("\U0001D400bc")};
    QTest::newRow("group marks") << marked("duemila|tré e mille|uno")
                                 << QStringList{"duemila", "tré", "e", "mille", "uno"};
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
        // Searching from the end of the previous word finds the same occurrence the split gave. In
        // "'tre' e '" that is "tre" at 1 and "e" at 6.
        QCOMPARE(found[i].position, text.indexOf(words[i], from));
        from = found[i].position + found[i].length;
    }
}

// One expected stretch of spokenText's output and the written piece it stands for.
struct Segment
{
    QString spoken;
    QString reads;     // the piece of the written text it reads out; empty: nothing
    bool same = false; // reads itself, character by character
};
Q_DECLARE_METATYPE(QList<Segment>)

namespace {
Segment digits(const char *spoken, const char *piece)
{
    // A digit segment: every spoken character maps to the start of its written piece, or to -1
    // when the piece is empty.
    return {QString::fromUtf8(spoken), QString::fromUtf8(piece)};
}
Segment same(const QString &text)
{
    return {text, text, true};
}
} // namespace

void TestTextWords::spokenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Segment>>("segments");

    QTest::newRow("groups") << marked("settemilioni|settecentosettantasettemila|"
                                      "settecentosettantasette")
                            << QList<Segment>{digits("7.", "settemilioni"),
                                              digits("777.", "settecentosettantasettemila"),
                                              digits("777", "settecentosettantasette")};
    QTest::newRow("a group of zeros")
        << marked("unmilione|cinquecento")
        << QList<Segment>{digits("1.", "unmilione"), digits("000.", ""),
                          digits("500", "cinquecento")};
    QTest::newRow("round") << marked("duemilioni")
                           << QList<Segment>{digits("2.", "duemilioni"), digits("000.000", "")};
    QTest::newRow("unmarked") << QStringLiteral("duemilaventitré")
                              << QList<Segment>{digits("2.023", "duemilaventitré")};
    QTest::newRow("in a sentence")
        << marked("Scrivi mille|tré, poi cento.")
        << QList<Segment>{same(QStringLiteral("Scrivi ")), digits("1.", "mille"),
                          digits("003", "tré"), same(QStringLiteral(", poi cento."))};
    QTest::newRow("below a thousand")
        << QStringLiteral("novecentonovantanove")
        << QList<Segment>{same(QStringLiteral("novecentonovantanove"))};
    QTest::newRow("marked wrongly: words, a space")
        << marked("ventitre|mila")
        << QList<Segment>{same(QStringLiteral("ventitre")),
                          {QStringLiteral(" "), {}, true},
                          same(QStringLiteral("mila"))};
    QTest::newRow("capital") << QStringLiteral("Mille")
                             << QList<Segment>{same(QStringLiteral("Mille"))};
    QTest::newRow("empty") << QString() << QList<Segment>{};
}

void TestTextWords::spokenText()
{
    QFETCH(QString, text);
    QFETCH(QList<Segment>, segments);

    const SpokenText spoken = character::spokenText(text);
    // written holds one position per spoken character plus a final entry equal to the written
    // text's length.
    QCOMPARE(spoken.written.size(), spoken.text.size() + 1);
    QCOMPARE(spoken.written.last(), int(text.size()));
    qsizetype at = 0;        // in spoken
    qsizetype pieceFrom = 0; // in text, where the next piece is looked for
    for (const Segment &segment : segments) {
        QCOMPARE(spoken.text.mid(at, segment.spoken.size()), segment.spoken);
        const qsizetype piece =
            segment.reads.isEmpty() ? -1 : text.indexOf(segment.reads, pieceFrom);
        if (segment.same) {
            for (qsizetype i = 0; i < segment.spoken.size(); ++i)
                QCOMPARE(spoken.written[at + i], int(pieceFrom + i));
            pieceFrom += segment.spoken.size();
        } else {
            QVERIFY2(segment.reads.isEmpty() || piece >= 0, qPrintable(segment.reads));
            for (qsizetype i = 0; i < segment.spoken.size(); ++i)
                QCOMPARE(spoken.written[at + i], int(piece));
            if (piece >= 0) {
                pieceFrom = piece + segment.reads.size();
                // Steps over a group mark after the piece. In "Scrivi mille|tré" the piece "mille"
                // ends at the mark at 12, so the search for "tré" starts at 13.
                if (pieceFrom < text.size() && text.at(pieceFrom) == character::GroupMark)
                    ++pieceFrom;
            }
        }
        at += segment.spoken.size();
    }
    // The segments must cover the whole spoken text, with nothing left over.
    QCOMPARE(at, spoken.text.size());
}

QTEST_APPLESS_MAIN(TestTextWords)
#include "tst_textwords.moc"
