// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/espeakvoice.h"

#include "tests/support/voicerecorder.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using character::AudioOut;
using character::EspeakVoice;
using testsupport::VoiceRecorder;

namespace {

// Upper bound for every QTRY wait in this file; a QTRY macro returns as soon as its condition
// holds, so the large value only lengthens a run that fails.
constexpr int waitMs = 30000; // generous: synthesis shares two cores with other builds

// Every voice here is told to use no device, so the tests neither need nor make sound.
std::unique_ptr<EspeakVoice> silentVoice()
{
    // Each call makes a separate voice owned by the returned pointer, so a test can hold several
    // at once or destroy one mid-speech with reset().
    return std::make_unique<EspeakVoice>(AudioOut::Device::None, QString());
}

// Builds the log entries a recorder is compared with: {"uno", "due"} becomes {"word uno", "word
// due"}, and callers append "finished" themselves.
QStringList wordLog(const QStringList &words)
{
    QStringList log;
    for (const QString &word : words)
        log << QStringLiteral("word ") + word;
    return log;
}

} // namespace

// QtTest runs the slots in declaration order, each _data slot supplying rows to the slot of the
// same name without the suffix.
class TestEspeakVoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void saysEveryWordThenFinishes_data();
    void saysEveryWordThenFinishes();
    void emptyTextFinishesWithoutWords_data();
    void emptyTextFinishesWithoutWords();
    void stopSilencesTheText_data();
    void stopSilencesTheText();
    void newTextReplacesTheOldOne();
    void saysAgainFromFinished();
    void voicesShareTheEngine();
    void destroyedMidSpeech_data();
    void destroyedMidSpeech();
};

void TestEspeakVoice::initTestCase()
{
    // A failure here makes QtTest skip every later slot, so a missing engine or Italian voice
    // shows up once with this message.
    QVERIFY2(silentVoice()->usable(), "espeak-ng with its Italian voice is needed");
}

void TestEspeakVoice::saysEveryWordThenFinishes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("atLeastMs");

    // atLeastMs is a lower bound on the time from say() to finished, so each figure must stay
    // below how long the row's text really takes to speak.
    QTest::newRow("introduction")
        << QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete qua sotto")
        << QStringList{"Allora", "attenzione", "vi", "detto",    "dei", "numeri",
                       "e",      "voi",        "li", "scrivete", "qua", "sotto"}
        << 4000;
    QTest::newRow("number") << QStringLiteral("novecentonovantanove")
                            << QStringList{"novecentonovantanove"} << 1000;
    QTest::newRow("accents") << QStringLiteral("ventitré, perché")
                             << QStringList{"ventitré", "perché"} << 700;
}

void TestEspeakVoice::saysEveryWordThenFinishes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(int, atLeastMs);

    auto voice = silentVoice();
    VoiceRecorder recorder(voice.get(), text);
    // With no device, audible() is false before speaking and must still be false after it.
    QVERIFY(!voice->audible());
    QElapsedTimer clock;
    clock.start();
    voice->say(text);
    // QTRY spins the event loop, so the word, level and finished signals reach the recorder during
    // this wait.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, waitMs);

    // The whole log is compared, so a missing, repeated or reordered word, or a word after
    // "finished", fails the row.
    QCOMPARE(recorder.log, wordLog(words) << QStringLiteral("finished"));
    QVERIFY(!voice->audible());
    // Without a device the speech keeps its timing: the balloon reads along with no sound.
    QVERIFY2(clock.elapsed() >= atLeastMs, qPrintable(QString::number(clock.elapsed())));
    // The mouth follows the sound: it opens wide at times and is shut at the end.
    QVERIFY(!recorder.levels.isEmpty());
    // Levels must stay within 0 to 1, go above 0.5 at least once and end at exactly 0.
    for (float level : std::as_const(recorder.levels))
        QVERIFY(level >= 0 && level <= 1);
    QVERIFY(*std::max_element(recorder.levels.cbegin(), recorder.levels.cend()) > 0.5f);
    QCOMPARE(recorder.levels.last(), 0.0f);
}

void TestEspeakVoice::emptyTextFinishesWithoutWords_data()
{
    QTest::addColumn<QString>("text");
    // Both an empty and a whitespace-only text must give just one "finished" entry and no word
    // entries.
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" \n ");
}

void TestEspeakVoice::emptyTextFinishesWithoutWords()
{
    QFETCH(QString, text);

    auto voice = silentVoice();
    VoiceRecorder recorder(voice.get(), text);
    voice->say(text);
    QCOMPARE(recorder.finishes, 0); // from the event loop, not inside say()
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, waitMs);
    QCOMPARE(recorder.log, QStringList{QStringLiteral("finished")});
}

void TestEspeakVoice::stopSilencesTheText_data()
{
    QTest::addColumn<bool>("afterFirstWord");
    // false stops right after say(), before any word is heard; true waits for the first word and
    // stops while speaking.
    QTest::newRow("while synthesising") << false;
    QTest::newRow("while speaking") << true;
}

void TestEspeakVoice::stopSilencesTheText()
{
    QFETCH(bool, afterFirstWord);

    const QString text = QStringLiteral("sette otto nove");
    auto voice = silentVoice();
    VoiceRecorder recorder(voice.get(), text);
    voice->say(text);
    if (afterFirstWord)
        QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, waitMs);
    voice->stop();
    // Snapshots taken right after stop(); any later signal from the stopped text would make the
    // log or the level count differ from them.
    const QStringList before = recorder.log;
    const qsizetype levels = recorder.levels.size();
    // Longer than the rest of the text would have taken.
    QTest::qWait(2500);
    QCOMPARE(recorder.log, before);
    QCOMPARE(recorder.levels.size(), levels);

    // And the voice still works.
    recorder.setText(QStringLiteral("tre"));
    voice->say(QStringLiteral("tre"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, waitMs);
    // before holds what was logged up to the stop, empty or "word sette", with no "finished",
    // because the finish count above reaches only 1 with "tre".
    const QStringList expected = before + wordLog({QStringLiteral("tre")}) << "finished";
    QCOMPARE(recorder.log, expected);
}

void TestEspeakVoice::newTextReplacesTheOldOne()
{
    const QString first = QStringLiteral("sette otto nove dieci");
    auto voice = silentVoice();
    VoiceRecorder recorder(voice.get(), first);
    voice->say(first);
    // Waits for "sette" so the second say() replaces a text already being spoken; the expected log
    // has none of the first text's later words and no finish of it.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 1, waitMs);
    recorder.setText(QStringLiteral("tre"));
    voice->say(QStringLiteral("tre"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, waitMs);
    QTest::qWait(500); // nothing of the first text comes late
    QCOMPARE(recorder.log, (QStringList{"word sette", "word tre", "finished"}));
}

void TestEspeakVoice::saysAgainFromFinished()
{
    auto voice = silentVoice();
    VoiceRecorder recorder(voice.get(), QStringLiteral("uno due"));
    // As the game does: the next text is said from the slot that hears the end of the last.
    connect(voice.get(), &EspeakVoice::finished, this, [&] {
        if (recorder.finishes == 1) {
            recorder.setText(QStringLiteral("tre"));
            voice->say(QStringLiteral("tre"));
        }
    });
    voice->say(QStringLiteral("uno due"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 2, waitMs);
    // Gives a late duplicate word or finish time to arrive before the exact log is checked.
    QTest::qWait(200);
    QCOMPARE(recorder.log,
             (QStringList{"word uno", "word due", "finished", "word tre", "finished"}));
}

void TestEspeakVoice::voicesShareTheEngine()
{
    auto first = silentVoice();
    auto second = silentVoice();
    VoiceRecorder firstRecorder(first.get(), QStringLiteral("uno due"));
    VoiceRecorder secondRecorder(second.get(), QStringLiteral("tre quattro cinque"));
    first->say(QStringLiteral("uno due"));
    second->say(QStringLiteral("tre quattro cinque"));
    // Both voices speak at once; each log must hold only its own words, in order, with one finish
    // each.
    QTRY_COMPARE_WITH_TIMEOUT(firstRecorder.finishes + secondRecorder.finishes, 2, waitMs);
    QCOMPARE(firstRecorder.log, (QStringList{"word uno", "word due", "finished"}));
    QCOMPARE(secondRecorder.log,
             (QStringList{"word tre", "word quattro", "word cinque", "finished"}));
}

void TestEspeakVoice::destroyedMidSpeech_data()
{
    QTest::addColumn<bool>("afterFirstWord");
    QTest::addColumn<bool>("anotherVoice");
    QTest::newRow("while synthesising, last voice") << false << false;
    QTest::newRow("while speaking, last voice") << true << false;
    QTest::newRow("while synthesising, beside another") << false << true;
    QTest::newRow("while speaking, beside another") << true << true;
}

void TestEspeakVoice::destroyedMidSpeech()
{
    QFETCH(bool, afterFirstWord);
    QFETCH(bool, anotherVoice);

    // Declared in this order so that otherRecorder is destroyed before the voice it watches.
    std::unique_ptr<EspeakVoice> other;
    std::unique_ptr<VoiceRecorder> otherRecorder;
    if (anotherVoice) {
        other = silentVoice();
        otherRecorder = std::make_unique<VoiceRecorder>(other.get(), QStringLiteral("sei sette"));
        other->say(QStringLiteral("sei sette"));
    }
    // Long enough that synthesis is still going on when the voice goes.
    const QString text = QStringLiteral("novecentonovantanove ").repeated(40);
    auto voice = silentVoice();
    int words = 0;
    // A plain counter rather than a recorder, since this voice is destroyed before its text ends.
    connect(voice.get(), &EspeakVoice::wordStarted, this, [&words] { ++words; });
    voice->say(text);
    if (afterFirstWord)
        QTRY_COMPARE_WITH_TIMEOUT(words, 1, waitMs);
    voice.reset();
    // Lets queued events run after the destruction; the count must not change: 1 when the first
    // word was waited for, otherwise 0.
    QTest::qWait(100);
    QCOMPARE(words, afterFirstWord ? 1 : 0);

    if (anotherVoice) {
        // The other voice, speaking while its neighbour was destroyed, must still say every word
        // and finish.
        QTRY_COMPARE_WITH_TIMEOUT(otherRecorder->finishes, 1, waitMs);
        QCOMPARE(otherRecorder->log, (QStringList{"word sei", "word sette", "finished"}));
    }
    // A voice made afterwards (on a restarted engine when the last one went) speaks.
    auto next = silentVoice();
    VoiceRecorder nextRecorder(next.get(), QStringLiteral("otto"));
    next->say(QStringLiteral("otto"));
    QTRY_COMPARE_WITH_TIMEOUT(nextRecorder.finishes, 1, waitMs);
    // Whatever happened to the engine above, a new voice must log its word and finish.
    QCOMPARE(nextRecorder.log, (QStringList{"word otto", "finished"}));
}

QTEST_GUILESS_MAIN(TestEspeakVoice)
#include "tst_espeakvoice.moc"
