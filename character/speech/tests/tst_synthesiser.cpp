// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/speechengine.h"
#include "character/speech/synthesiser.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <mutex>

using character::SpeechEngine;
using character::Synthesiser;
using character::Utterance;

namespace {

double rms(const Utterance &utterance)
{
    const auto *samples = reinterpret_cast<const qint16 *>(utterance.pcm.constData());
    double sum = 0;
    for (qint64 i = 0; i < utterance.samples(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(utterance.samples())) / 32768.0;
}

std::shared_ptr<std::atomic_bool> live()
{
    return std::make_shared<std::atomic_bool>(false);
}

// Synthesises text on the shared engine and waits for its result.
Utterance synthesise(SpeechEngine &engine, const QString &text)
{
    QSignalSpy spy(engine.synthesiser(), &Synthesiser::synthesised);
    const quint64 id = engine.request(text, live());
    for (int tries = 0; tries < 30; ++tries) {
        for (const QList<QVariant> &result : std::as_const(spy)) {
            if (result.at(0).toULongLong() == id)
                return result.at(1).value<Utterance>();
        }
        spy.wait(1000);
    }
    return {};
}

} // namespace

class TestSynthesiser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void speaksText_data();
    void speaksText();
    void firstPartComesAheadOfTheWhole_data();
    void firstPartComesAheadOfTheWhole();
    void cancelledRequestLeavesNoTrace();
    void restartsAfterTheLastUserLeaves();

private:
    std::shared_ptr<SpeechEngine> m_engine;
};

void TestSynthesiser::initTestCase()
{
    m_engine = SpeechEngine::shared();
    QVERIFY2(m_engine->usable(), "espeak-ng with its Italian voice is needed (espeak-ng-data)");
}

void TestSynthesiser::speaksText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    // When the first word starts.
    QTest::addColumn<int>("firstFromMs");
    QTest::addColumn<int>("firstToMs");

    // Durations bracket a children's pace: espeak's default pace says the introduction in
    // under 4 s, and a slurred drawl would run past the upper bounds.
    QTest::newRow("introduction")
        << QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete qua sotto")
        << QStringList{"Allora", "attenzione", "vi", "detto",    "dei", "numeri",
                       "e",      "voi",        "li", "scrivete", "qua", "sotto"}
        << 4300 << 6500 << 0 << 300;
    QTest::newRow("longest number word")
        << QStringLiteral("novecentonovantanove") << QStringList{"novecentonovantanove"} << 1000
        << 2200 << 0 << 300;
    QTest::newRow("accented words first")
        << QStringLiteral("ventitré, perché più centotré")
        << QStringList{"ventitré", "perché", "più", "centotré"} << 1500 << 4000 << 0 << 300;
    QTest::newRow("elision and a digit")
        << QStringLiteral("l'uno e il 5") << QStringList{"l'uno", "e", "il", "5"} << 700 << 2500
        << 0 << 300;
    // espeak reads the emoji's name first: "tre" is marked when it is heard, not before.
    QTest::newRow("beyond the basic plane")
        << QStringLiteral("\U0001F600 tre e quattro") << QStringList{"tre", "e", "quattro"} << 1500
        << 4500 << 1000 << 2500;
}

void TestSynthesiser::speaksText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QFETCH(int, firstFromMs);
    QFETCH(int, firstToMs);

    const Utterance utterance = synthesise(*m_engine, text);
    QVERIFY(utterance.spoken);
    QCOMPARE(utterance.sampleRate, 22050);
    const qint64 ms = utterance.samples() * 1000 / utterance.sampleRate;
    QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(QString::number(ms) + " ms"));
    const double loudness = rms(utterance);
    QVERIFY2(loudness > 0.02 && loudness < 0.5, qPrintable(QString::number(loudness)));
    QVERIFY(utterance.peakRms > loudness);

    QCOMPARE(utterance.words.size(), words.size());
    qsizetype from = 0;
    qint64 previousSample = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Utterance::Word &word = utterance.words.at(i);
        QCOMPARE(text.mid(word.position, word.length), words.at(i));
        QCOMPARE(word.position, text.indexOf(words.at(i), from));
        from = word.position + word.length;
        // Each word takes a while to say (even "e" takes over 50 ms), so the next one
        // starts that much later.
        if (i > 0)
            QVERIFY2(word.sample - previousSample > utterance.sampleRate / 20,
                     qPrintable(words.at(i)));
        QVERIFY(word.sample < utterance.samples());
        previousSample = word.sample;
    }
    const qint64 firstMs = utterance.words.first().sample * 1000 / utterance.sampleRate;
    QVERIFY2(firstMs >= firstFromMs && firstMs <= firstToMs, qPrintable(QString::number(firstMs)));
}

void TestSynthesiser::firstPartComesAheadOfTheWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("longest number")
        << QStringLiteral("novemilioninovecentonovantanovemilanovecentonovantanove");
    QTest::newRow("sentence") << QStringLiteral("Allora attenzione, vi detto dei numeri");
    QTest::newRow("short word") << QStringLiteral("tre");
}

// The first part is handed over once, to the function given with the request and then as a
// signal, before the whole, and is the start of the whole.
void TestSynthesiser::firstPartComesAheadOfTheWhole()
{
    QFETCH(QString, text);

    std::mutex mutex;
    QStringList log;
    QByteArray handed;
    QByteArray signalled;
    int handedRate = 0;
    QThread *handedOn = nullptr;
    Utterance whole;
    quint64 id = 0;
    std::atomic<quint64> wanted{0}; // set before the request can be served
    Synthesiser *synthesiser = m_engine->synthesiser();
    QObject context;
    connect(
        synthesiser, &Synthesiser::partSynthesised, &context,
        [&](quint64 of, const QByteArray &pcm) {
            const std::lock_guard lock(mutex);
            if (of == wanted.load()) {
                log << QStringLiteral("part");
                signalled = pcm;
            }
        },
        Qt::DirectConnection);
    connect(
        synthesiser, &Synthesiser::synthesised, &context,
        [&](quint64 of, const Utterance &utterance) {
            const std::lock_guard lock(mutex);
            if (of == wanted.load()) {
                log << QStringLiteral("whole");
                whole = utterance;
            }
        },
        Qt::DirectConnection);
    // Held while the request is made, so that nothing of it is served before its id is known.
    {
        const std::lock_guard lock(mutex);
        id = m_engine->request(text, live(), [&](const QByteArray &pcm, int sampleRate) {
            const std::lock_guard held(mutex);
            log << QStringLiteral("handed");
            handed = pcm;
            handedRate = sampleRate;
            handedOn = QThread::currentThread();
        });
        wanted.store(id);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const std::lock_guard held(mutex);
            return log.contains(QStringLiteral("whole"));
        }(),
        30000);
    const std::lock_guard lock(mutex);
    QVERIFY(whole.spoken);
    QCOMPARE(log, (QStringList{"handed", "part", "whole"}));
    QCOMPARE(handed, signalled);
    QCOMPARE(handedRate, whole.sampleRate);
    QVERIFY(handedOn != QThread::currentThread()); // on the synthesis thread
    const qsizetype firstPart = qsizetype(whole.sampleRate) * Synthesiser::firstPartMs / 1000;
    QVERIFY2(handed.size() / 2 >= firstPart, qPrintable(QString::number(handed.size() / 2)));
    QVERIFY(whole.pcm.startsWith(handed));
}

void TestSynthesiser::cancelledRequestLeavesNoTrace()
{
    QSignalSpy spy(m_engine->synthesiser(), &Synthesiser::synthesised);
    auto cancelled = live();
    cancelled->store(true);
    const quint64 dropped = m_engine->request(QStringLiteral("novecentonovantanove"), cancelled);
    const Utterance after = synthesise(*m_engine, QStringLiteral("tre"));
    QVERIFY(after.spoken);
    // Requests are served in order, so the cancelled one would have been answered first.
    for (const QList<QVariant> &result : std::as_const(spy))
        QVERIFY(result.at(0).toULongLong() != dropped);
}

void TestSynthesiser::restartsAfterTheLastUserLeaves()
{
    // Leaving in the middle of a long synthesis: close() cuts it short, the thread joins.
    auto leaving = SpeechEngine::shared();
    leaving->request(QStringLiteral("novecento ").repeated(100), live());
    m_engine.reset();
    leaving.reset();

    m_engine = SpeechEngine::shared();
    QVERIFY(m_engine->usable());
    const Utterance again = synthesise(*m_engine, QStringLiteral("sette"));
    QVERIFY(again.spoken);
    QCOMPARE(again.words.size(), 1);
}

QTEST_GUILESS_MAIN(TestSynthesiser)
#include "tst_synthesiser.moc"
