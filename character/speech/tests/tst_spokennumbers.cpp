// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/synthesiser.h"
#include "character/textwords.h"
#include "numbers/groups.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <espeak-ng/speak_lib.h>

using character::Synthesiser;
using character::Utterance;

// The words of large amounts as the voice says them: they must sound as espeak's own reading
// of the digits, a stress on each group, and the balloon must mark each group's words while
// that group is heard. One synthesiser, used on this thread only, owns espeak here.
class TestSpokenNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void soundsAsTheDigits_data();
    void soundsAsTheDigits();
    void soundsAsTheDigitsAcrossTheRange();
    void marksEachGroupInTurn_data();
    void marksEachGroupInTurn();
    void marksEachGroupAcrossTheRange();

private:
    std::unique_ptr<Synthesiser> m_synthesiser;
};

namespace {

// espeak's phonemes for text, as `espeak-ng -v it -x` prints them.
QString phonemes(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const void *at = utf8.constData();
    QStringList clauses;
    while (at != nullptr) {
        const char *clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
        if (clause == nullptr)
            break;
        clauses << QString::fromUtf8(clause);
    }
    return clauses.join(u'\n');
}

// Whether the 30 ms of sound before sample are silent.
bool silentBefore(const Utterance &said, qint64 sample)
{
    const auto *pcm = reinterpret_cast<const qint16 *>(said.pcm.constData());
    const qint64 from = sample - said.sampleRate * 30 / 1000;
    if (from < 0 || sample > said.samples())
        return false;
    double sum = 0;
    for (qint64 i = from; i < sample; ++i)
        sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(sample - from)) / 32768.0 < 0.01 * said.peakRms;
}

QString words(qint64 amount)
{
    return QString::fromStdString(numbers::groupedWords(amount));
}

QString spoken(qint64 amount)
{
    return character::spokenText(words(amount)).text;
}

} // namespace

void TestSpokenNumbers::initTestCase()
{
    m_synthesiser = std::make_unique<Synthesiser>(QString());
    QVERIFY2(m_synthesiser->initialise(), "espeak-ng with its Italian voice is needed");
}

void TestSpokenNumbers::soundsAsTheDigits_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("digits");
    // The digits as the game writes them, with the thousands point. From five digits up espeak
    // reads them exactly as the bare digits; four bare digits it reads without the short pause
    // it makes between groups everywhere else ("mille due" for 1002, not "mille, due").
    const auto row = [](qint64 amount, const char *digits) {
        QTest::newRow(digits) << amount << QString::fromLatin1(digits);
    };
    row(1'000, "1.000");
    row(1'001, "1.001");
    row(1'003, "1.003");
    row(2'000, "2.000");
    row(2'023, "2.023");
    row(10'000, "10.000");
    row(11'000, "11.000");
    row(12'345, "12.345");
    row(17'000, "17.000");
    row(21'000, "21.000");
    row(28'000, "28.000");
    row(100'000, "100.000");
    row(101'000, "101.000");
    row(999'999, "999.999");
    row(1'000'000, "1.000.000");
    row(1'000'500, "1.000.500");
    row(2'000'000, "2.000.000");
    row(2'000'001, "2.000.001");
    row(7'777'777, "7.777.777");
    row(9'999'999, "9.999.999");
}

void TestSpokenNumbers::soundsAsTheDigits()
{
    QFETCH(qint64, amount);
    QFETCH(QString, digits);

    const QString said = phonemes(spoken(amount));
    QCOMPARE(said, phonemes(digits));
    if (amount >= 10'000)
        QCOMPARE(said, phonemes(QString::number(amount)));
    // The one long word would not do: a single stress at its very end. Only "mille" and
    // "unmilione", a word each, read the same either way.
    const QString asOneWord = phonemes(character::withoutGroupMarks(words(amount)));
    QCOMPARE(asOneWord == said, amount == 1'000 || amount == 1'000'000);
}

void TestSpokenNumbers::soundsAsTheDigitsAcrossTheRange()
{
    for (qint64 n = 1000; n < 10'000'000; n += 7919) {
        const QString digits = QString::fromStdString(numbers::digitsWithPoints(n));
        QCOMPARE(phonemes(spoken(n)), phonemes(digits));
    }
    // Below a thousand the words are said as written, as ever.
    for (qint64 n = 1; n < 1000; ++n)
        QCOMPARE(spoken(n), words(n));
}

void TestSpokenNumbers::marksEachGroupInTurn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked");

    const auto amount = [](qint64 n, QStringList pieces) {
        QTest::newRow(numbers::digitsWithPoints(n).c_str()) << words(n) << pieces;
    };
    amount(2'000, {"duemila"});
    amount(1'001, {"mille", "uno"});
    amount(21'300, {"ventunomila", "trecento"});
    amount(999'999, {"novecentonovantanovemila", "novecentonovantanove"});
    amount(1'000'500, {"unmilione", "cinquecento"});
    amount(2'000'001, {"duemilioni", "uno"});
    amount(4'040'404, {"quattromilioni", "quarantamila", "quattrocentoquattro"});
    amount(7'777'777, {"settemilioni", "settecentosettantasettemila", "settecentosettantasette"});
    QTest::newRow("in a sentence")
        << QStringLiteral("Scrivi ") + words(1'234'567) + QStringLiteral(", per favore")
        << QStringList{
               "Scrivi", "unmilione", "duecentotrentaquattromila", "cinquecentosessantasette",
               "per",    "favore"};
}

void TestSpokenNumbers::marksEachGroupInTurn()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marked);

    QSignalSpy spy(m_synthesiser.get(), &Synthesiser::synthesised);
    m_synthesiser->synthesise(1, text, std::make_shared<std::atomic_bool>(false));
    QCOMPARE(spy.size(), 1);
    const Utterance said = spy.at(0).at(1).value<Utterance>();
    QVERIFY(said.spoken);

    QStringList pieces;
    qint64 last = -1;
    for (const Utterance::Word &w : said.words) {
        pieces << text.mid(w.position, w.length);
        QVERIFY2(w.sample > last, "each piece later than the one before");
        last = w.sample;
    }
    QCOMPARE(pieces, marked);
    if (!text.contains(u' ')) {
        // The words of an amount alone: each group after the first is marked where it starts
        // in the sound, after the short pause espeak makes between groups, not inside a group.
        for (qsizetype i = 1; i < said.words.size(); ++i)
            QVERIFY2(silentBefore(said, said.words[i].sample), qPrintable(pieces[i]));
    }
}

void TestSpokenNumbers::marksEachGroupAcrossTheRange()
{
    for (qint64 n = 1000; n < 10'000'000; n += 99'991) {
        const QString text = words(n);
        QSignalSpy spy(m_synthesiser.get(), &Synthesiser::synthesised);
        m_synthesiser->synthesise(quint64(n), text, std::make_shared<std::atomic_bool>(false));
        QCOMPARE(spy.size(), 1);
        const Utterance said = spy.at(0).at(1).value<Utterance>();
        QStringList pieces;
        for (const Utterance::Word &w : said.words) {
            pieces << text.mid(w.position, w.length);
            if (w.position > 0)
                QVERIFY2(silentBefore(said, w.sample), qPrintable(text));
        }
        QCOMPARE(pieces, text.split(character::GroupMark));
    }
}

QTEST_GUILESS_MAIN(TestSpokenNumbers)
#include "tst_spokennumbers.moc"
