// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/silentvoice.h"

#include "tests/support/voicerecorder.h"

#include <QElapsedTimer>
#include <QTest>

using character::SilentVoice;
using character::TextWord;
using testsupport::VoiceRecorder;

// Checks that SilentVoice signals each word after its reading time and then finishes once, giving
// no levels and never becoming audible, and that stop() ends the text.
class TestSilentVoice : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryWordThenFinishes_data();
    void readsEveryWordThenFinishes();
    void stopEndsTheText();
    void longerWordsAndPunctuationTakeLonger_data();
    void longerWordsAndPunctuationTakeLonger();
};

void TestSilentVoice::readsEveryWordThenFinishes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("sentence") << QStringLiteral("Allora attenzione, vi detto qua")
                              << QStringList{"word Allora", "word attenzione", "word vi",
                                             "word detto",  "word qua",        "finished"};
    QTest::newRow("one word") << QStringLiteral("ventitré")
                              << QStringList{"word ventitré", "finished"};
    // Text with no words still ends with exactly one "finished".
    QTest::newRow("empty") << QString() << QStringList{"finished"};
    QTest::newRow("punctuation only") << QStringLiteral("?!") << QStringList{"finished"};
}

void TestSilentVoice::readsEveryWordThenFinishes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, log);

    SilentVoice voice;
    VoiceRecorder recorder(&voice, text);
    QElapsedTimer clock;
    clock.start();
    voice.say(text);
    QVERIFY(recorder.log.isEmpty()); // everything comes from the event loop
    // Waits up to 20 seconds for the single finish; every signal arrives through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.finishes, 1, 20000);
    QCOMPARE(recorder.log, log);
    QVERIFY(recorder.levels.isEmpty());
    QVERIFY(!voice.audible());

    // The end comes once every word has had its reading time.
    qint64 reading = 0;
    // The reading times of all the words add up to a lower bound on the time that passed before
    // the finish.
    for (const TextWord &word : character::textWords(text))
        reading += SilentVoice::readingMs(text, word);
    QVERIFY2(clock.elapsed() >= reading, qPrintable(QString::number(clock.elapsed())));
}

void TestSilentVoice::stopEndsTheText()
{
    const QString text = QStringLiteral("uno due tre quattro");
    SilentVoice voice;
    VoiceRecorder recorder(&voice, text);
    connect(&voice, &SilentVoice::wordStarted, &voice, [&voice](int position) {
        // The first word starts at position 0, so this stops the voice when "due" starts. Neither
        // later words nor "finished" may then be logged.
        if (position > 0)
            voice.stop(); // from inside the signal, as a listener may
    });
    voice.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.log.size(), 2, 20000);
    QTest::qWait(1500); // the rest would have come by now
    QCOMPARE(recorder.log, (QStringList{"word uno", "word due"}));
}

void TestSilentVoice::longerWordsAndPunctuationTakeLonger_data()
{
    QTest::addColumn<QString>("shorter");
    QTest::addColumn<QString>("longer");

    QTest::newRow("longer word") << QStringLiteral("tre") << QStringLiteral("novecentotré");
    // Both texts begin with the word "tre"; only what follows it differs. readingMs must therefore
    // look past the word into the text.
    QTest::newRow("comma") << QStringLiteral("tre e") << QStringLiteral("tre, e");
    QTest::newRow("full stop after a space")
        << QStringLiteral("tre e") << QStringLiteral("tre . e");
}

void TestSilentVoice::longerWordsAndPunctuationTakeLonger()
{
    QFETCH(QString, shorter);
    QFETCH(QString, longer);

    const int shorterMs = SilentVoice::readingMs(shorter, character::textWords(shorter).first());
    const int longerMs = SilentVoice::readingMs(longer, character::textWords(longer).first());
    // Slow enough to read along, and no word drags on.
    QVERIFY(shorterMs >= 200 && longerMs <= 2500);
    QVERIFY2(longerMs > shorterMs,
             qPrintable(QStringLiteral("%1 %2").arg(shorterMs).arg(longerMs)));
}

QTEST_GUILESS_MAIN(TestSilentVoice)
#include "tst_silentvoice.moc"
