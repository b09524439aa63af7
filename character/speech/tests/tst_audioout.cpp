// SPDX-License-Identifier: GPL-3.0-or-later
// AudioOut without a device: the clock that stands in for it keeps a sound's timing, also for a
// sound given in parts.
#include "character/speech/audioout.h"

#include <QElapsedTimer>
#include <QTest>

using character::AudioOut;

namespace {

constexpr int waitMs = 30000;
constexpr int rate = 22050;

// ms of sound; the clock does not listen to it.
QByteArray sound(int ms)
{
    return QByteArray(qsizetype(rate) * ms / 1000 * qsizetype(sizeof(qint16)), '\0');
}

} // namespace

class TestAudioOut : public QObject
{
    Q_OBJECT

private slots:
    void clockKeepsTheTimingOfASoundInParts_data();
    void clockKeepsTheTimingOfASoundInParts();
};

void TestAudioOut::clockKeepsTheTimingOfASoundInParts_data()
{
    QTest::addColumn<int>("lateMs"); // the first part has run out this long when the second comes
    QTest::addColumn<bool>("stopBetween");

    QTest::newRow("second at once") << -1 << false;
    QTest::newRow("second late") << 300 << false;
    // Later than a sound is ever let run past its end: the rest still plays, whole.
    QTest::newRow("second later than the bound") << 3500 << false;
    QTest::newRow("stopped between") << 0 << true;
}

void TestAudioOut::clockKeepsTheTimingOfASoundInParts()
{
    QFETCH(int, lateMs);
    QFETCH(bool, stopBetween);

    const qint64 part = rate / 5; // 200 ms
    AudioOut out(AudioOut::Device::None);
    QVERIFY(!out.firstPartInlet());
    // Where the sound stood, and since when: it may not be further on than the time since.
    qint64 stood = 0;
    QElapsedTimer since;
    since.start();
    out.start(sound(200), rate);
    QVERIFY(!out.audible());
    if (lateMs >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(out.position(), part, waitMs);
        QTest::qWait(lateMs);
        QCOMPARE(out.position(), part); // it waits for the rest
        QVERIFY(!out.done());
        stood = part;
        since.start();
    }
    if (stopBetween)
        out.stop();
    out.append(sound(200));
    out.complete();
    if (stopBetween) {
        QVERIFY(out.done());
        QCOMPARE(out.position(), 0);
        return;
    }

    qint64 previous = stood;
    for (;;) {
        const bool done = out.done();
        const qint64 at = out.position();
        const qint64 bound = stood + (since.elapsed() + 1) * rate / 1000;
        QVERIFY2(
            at >= previous && at <= bound,
            qPrintable(QStringLiteral("%1 after %2, at most %3").arg(at).arg(previous).arg(bound)));
        previous = at;
        if (done)
            break;
        QVERIFY(since.elapsed() < waitMs);
        QTest::qWait(10);
    }
    QCOMPARE(previous, 2 * part);
}

QTEST_GUILESS_MAIN(TestAudioOut)
#include "tst_audioout.moc"
