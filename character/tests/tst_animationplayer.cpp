// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/animationplayer.h"
#include "character/characterfile.h"

#include <QTest>

#include <bit>

using character::AnimationPlayer;
using character::CharacterFile;
using character::Puppet;

// Tests for AnimationPlayer against one Puppet built from the "merlin" character file.
// initTestCase reads the file and builds the puppet once, and every test function shares them, so
// no test may change them. The bounds test builds its own Puppet because it changes the height.
class TestAnimationPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void easingRunsFromStartToEnd_data();
    void easingRunsFromStartToEnd();
    void playsEachFrameForItsTime_data();
    void playsEachFrameForItsTime();
    void loopsUntilStoppedThenLeavesByItsExit();
    void framesStartFromThePoseOnScreen();
    void boundsAlongARunAreTheSameToTheLastBit_data();
    void boundsAlongARunAreTheSameToTheLastBit();

private:
    // Passed as a shared_ptr to each Puppet made here: the shared one and the one in the bounds
    // test.
    std::shared_ptr<CharacterFile> m_file;
    std::unique_ptr<Puppet> m_puppet;
};

// Runs once before the first test, so every later test uses m_file and m_puppet without reloading.
void TestAnimationPlayer::initTestCase()
{
    m_file = std::make_shared<CharacterFile>(CharacterFile::read(QStringLiteral("merlin")));
    m_puppet = std::make_unique<Puppet>(m_file);
}

void TestAnimationPlayer::easingRunsFromStartToEnd_data()
{
    QTest::addColumn<CharacterFile::Easing>("easing");
    QTest::newRow("linear") << CharacterFile::Easing::Linear;
    QTest::newRow("in") << CharacterFile::Easing::In;
    QTest::newRow("out") << CharacterFile::Easing::Out;
    QTest::newRow("inOut") << CharacterFile::Easing::InOut;
}

// Inputs outside [0,1] are clamped: -1 must give exactly 0 and 2 must give exactly 1. The loop
// samples twenty steps of 0.05 and requires that no value ever falls below the one before.
void TestAnimationPlayer::easingRunsFromStartToEnd()
{
    QFETCH(CharacterFile::Easing, easing);
    QCOMPARE(AnimationPlayer::ease(easing, 0), 0.0);
    QCOMPARE(AnimationPlayer::ease(easing, 1), 1.0);
    QCOMPARE(AnimationPlayer::ease(easing, -1), 0.0);
    QCOMPARE(AnimationPlayer::ease(easing, 2), 1.0);
    qreal last = 0;
    for (int i = 1; i <= 20; ++i) {
        const qreal v = AnimationPlayer::ease(easing, i / 20.0);
        QVERIFY(v >= last);
        last = v;
    }
    // In starts slow, out starts fast, in-out is slow at both ends.
    const qreal early = AnimationPlayer::ease(easing, 0.1);
    switch (easing) {
    case CharacterFile::Easing::Linear:
        QCOMPARE(early, 0.1);
        break;
    case CharacterFile::Easing::In:
    case CharacterFile::Easing::InOut:
        QVERIFY(early < 0.1);
        break;
    case CharacterFile::Easing::Out:
        QVERIFY(early > 0.1);
        break;
    }
}

void TestAnimationPlayer::playsEachFrameForItsTime_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"Announce", "Greet", "Congratulate", "Congratulate_2", "Wave", "Blink"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each frame is played in two steps: half its time, then the rest. With a 150 ms frame,
// advance(75) must leave frame() at i, and the next advance(75) must move it to i+1. After the
// last frame, running() must be false.
void TestAnimationPlayer::playsEachFrameForItsTime()
{
    QFETCH(QString, name);
    const int a = m_file->animation(name);
    QVERIFY(a >= 0);
    const auto &frames = m_file->animations[a].frames;
    AnimationPlayer player(*m_puppet);
    player.start(a, m_puppet->rest());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QVERIFY(player.running());
        QCOMPARE(player.frame(), int(i));
        // Half way through a frame it is still on it; at its end the next begins.
        player.advance(frames[i].ms / 2.0);
        QCOMPARE(player.frame(), int(i));
        // The two advances add up to the frame's whole ms, so each pass of the loop ends exactly
        // where the next frame begins.
        player.advance(frames[i].ms - frames[i].ms / 2.0);
    }
    QVERIFY(!player.running());
    // It ends on the last key pose exactly.
    const Puppet::Posture last = m_puppet->keyPose(a, int(frames.size()) - 1);
    for (size_t p = 0; p < last.poses.size(); ++p) {
        QCOMPARE(player.posture().poses[p].rotate, last.poses[p].rotate);
        QCOMPARE(player.posture().visible[p], last.visible[p]);
    }
}

// Processing must declare a loop. loopMs is one full round: the sum of frames loopFrom through
// loopTo, inclusive. Passing true as the third argument to start keeps the player going round
// until stop() is called.
void TestAnimationPlayer::loopsUntilStoppedThenLeavesByItsExit()
{
    const int a = m_file->animation(QStringLiteral("Processing"));
    const CharacterFile::Animation &anim = m_file->animations[a];
    QVERIFY(anim.loops());
    int loopMs = 0;
    for (int i = anim.loopFrom; i <= anim.loopTo; ++i)
        loopMs += anim.frames[i].ms;

    AnimationPlayer player(*m_puppet);
    player.start(a, m_puppet->rest(), true);
    // Passing frame 0's time must land on loopFrom, so the rounds below assume the loop begins
    // right after frame 0.
    player.advance(anim.frames[0].ms);
    for (int round = 0; round < 5; ++round) {
        QVERIFY(player.looping());
        // Each advance covers exactly one pass of the loop, so after any number of rounds the
        // player is back at loopFrom.
        player.advance(loopMs);
    }
    QCOMPARE(player.frame(), anim.loopFrom);
    // stop() does not cut the current frame short. The player finishes loopFrom's time and then
    // jumps to that frame's exit, which must lie past loopTo, instead of going on to loopFrom+1.
    const int exit = anim.frames[anim.loopFrom].exit;
    QVERIFY(exit > anim.loopTo);
    player.stop();
    player.advance(anim.frames[anim.loopFrom].ms);
    QCOMPARE(player.frame(), exit);
    QVERIFY(!player.looping());
    // Playing out every frame from exit to the end must finish the run.
    for (int i = exit; i < anim.frames.size(); ++i)
        player.advance(anim.frames[i].ms);
    QVERIFY(!player.running());

    // Played once (not until stopped) it goes round a single time and ends.
    player.start(a, m_puppet->rest());
    int total = 0;
    for (const auto &f : anim.frames)
        total += f.ms;
    player.advance(total - 1);
    QVERIFY(player.running());
    player.advance(1);
    QVERIFY(!player.running());
}

// The first frame blends from the posture passed to start, not from rest. With armL set to -40,
// armL is still -40 at the start and lies strictly between -40 and key pose 0's value halfway
// through. This assumes that target is above -40.
void TestAnimationPlayer::framesStartFromThePoseOnScreen()
{
    const int wave = m_file->animation(QStringLiteral("Wave"));
    const int armL = m_file->part(QStringLiteral("armL"));
    Puppet::Posture from = m_puppet->rest();
    from.poses[armL].rotate = -40;
    AnimationPlayer player(*m_puppet);
    player.start(wave, from);
    QCOMPARE(player.posture().poses[armL].rotate, -40.0);
    const qreal target = m_puppet->keyPose(wave, 0).poses[armL].rotate;
    player.advance(m_file->animations[wave].frames[0].ms / 2.0);
    const qreal mid = player.posture().poses[armL].rotate;
    QVERIFY(mid > -40 && mid < target);

    // Settling eases whatever is on screen back to rest.
    player.settle(player.posture(), 100);
    player.advance(100);
    QVERIFY(!player.running());
    QCOMPARE(player.posture().poses[armL].rotate, 0.0);
}

void TestAnimationPlayer::boundsAlongARunAreTheSameToTheLastBit_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("stepMs");
    // The first row uses the height stored in the character file itself.
    QTest::newRow("drawn size, display rate") << m_file->size.height() << 16.0;
    QTest::newRow("small, odd steps") << 97.0 << 7.3;
    QTest::newRow("large, long steps") << 613.0 << 41.0;
}

// Bounds found with a shared BoundsMemo must equal bounds found without it, bit for bit. bit_cast
// turns each coordinate into its raw 64-bit pattern, so even a last-bit rounding difference fails,
// which a plain QCOMPARE on qreal, being fuzzy, would let pass.
void TestAnimationPlayer::boundsAlongARunAreTheSameToTheLastBit()
{
    QFETCH(qreal, height);
    QFETCH(qreal, stepMs);
    Puppet puppet(m_file);
    puppet.setHeight(height, 1);
    const auto bits = [](const QRectF &r) {
        return QList<quint64>{std::bit_cast<quint64>(r.x()), std::bit_cast<quint64>(r.y()),
                              std::bit_cast<quint64>(r.width()),
                              std::bit_cast<quint64>(r.height())};
    };
    // One memo through every animation, each started from where the last one ended, and
    // through rest between them: placement depends on these rectangles' exact edges.
    Puppet::BoundsMemo memo;
    AnimationPlayer player(puppet);
    int samples = 0;
    for (int a = 0; a < int(m_file->animations.size()); ++a) {
        // Before each animation, rest is measured again through the same memo, after it has seen
        // other postures.
        QCOMPARE(bits(puppet.bounds(puppet.rest(), memo)), bits(puppet.bounds(puppet.rest())));
        // Each run starts from player.posture(), the posture the previous run ended on.
        player.start(a, player.posture());
        do {
            const Puppet::Posture &now = player.posture();
            QCOMPARE(bits(puppet.bounds(now, memo)), bits(puppet.bounds(now)));
            ++samples;
        } while (player.advance(stepMs) && samples < 100000);
    }
    // There must be more samples than animations, so at least one run was sampled after its first
    // posture.
    QVERIFY(samples > m_file->animations.size());
}

QTEST_MAIN(TestAnimationPlayer)
#include "tst_animationplayer.moc"
