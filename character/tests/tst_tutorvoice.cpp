// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/tutorvoice.h"

#include "tests/support/fakevoice.h"
#include "tests/support/voicerecorder.h"
#include "tests/support/warninglog.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using character::TutorVoice;
using testsupport::FakeVoice;
using testsupport::VoiceLog;
using testsupport::VoiceRecorder;
using testsupport::WarningLog;

namespace {
constexpr qreal quick = 0.02; // reading along at a fiftieth of a child's pace
} // namespace

// The one place that decides the tutor is silent: what it reads along, what it reports, and
// what it says on standard error.
class TestTutorVoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutAVoice_data();
    void withoutAVoice();
    void failingThenWorking();
    void soundThatDoesNotComeOut();

private:
    // From the first test on: the test runner installs its own handler first.
    std::optional<WarningLog> m_warnings;
    VoiceLog m_said;
};

void TestTutorVoice::init()
{
    m_warnings.emplace();
    m_said = {};
}

void TestTutorVoice::cleanup()
{
    m_warnings.reset();
}

void TestTutorVoice::withoutAVoice_data()
{
    QTest::addColumn<bool>("made");         // a factory was asked for the voice
    QTest::addColumn<QVariantList>("told"); // what audioChanged() says, if anything

    QTest::newRow("meant to be silent") << false << QVariantList{};
    QTest::newRow("no voice could be made")
        << true << QVariantList{false, QStringLiteral("no voice could be made")};
}

void TestTutorVoice::withoutAVoice()
{
    QFETCH(bool, made);
    QFETCH(QVariantList, told);

    TutorVoice voice(nullptr, made, quick, nullptr);
    QSignalSpy audio(&voice, &TutorVoice::audioChanged);
    const QString text = QStringLiteral("cento venti");
    VoiceRecorder heard(&voice, text);
    for (int round = 0; round < 2; ++round) {
        heard.log.clear();
        voice.say(text);
        QTRY_COMPARE(heard.log, (QStringList{"word cento", "word venti", "finished"}));
    }
    QVERIFY(!voice.audible());
    // Told once, not once per text.
    QCOMPARE(audio.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QCOMPARE(audio.first(), told);
    QCOMPARE(m_warnings->messages.size(), told.isEmpty() ? 0 : 1);
}

void TestTutorVoice::failingThenWorking()
{
    auto made = std::make_unique<FakeVoice>(m_said, true, nullptr);
    FakeVoice *fake = made.get();
    TutorVoice voice(std::move(made), true, quick, nullptr);
    QSignalSpy audio(&voice, &TutorVoice::audioChanged);
    VoiceRecorder heard(&voice, QString());

    // The voice cannot say the number: it is read along, and the silence is told at once.
    const QString number = QStringLiteral("trecento dodici");
    heard.setText(number);
    voice.say(number);
    fake->fail(QStringLiteral("no voice module"));
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.first(), (QVariantList{false, QStringLiteral("no voice module")}));
    QTRY_COMPARE(heard.log, (QStringList{"word trecento", "word dodici", "finished"}));
    QVERIFY(!voice.audible());

    // It fails again: nothing new to tell, and the reason is not said twice.
    voice.say(number);
    fake->fail(QStringLiteral("no voice module"));
    QTRY_COMPARE(heard.finishes, 2);
    QCOMPARE(audio.size(), 1);

    // The next number sounds: heard again once its sound has played, not before.
    fake->sounds = true;
    const QString next = QStringLiteral("otto");
    heard.setText(next);
    heard.log.clear();
    voice.say(next);
    fake->word(0, 4);
    QCOMPARE(audio.size(), 1);
    QVERIFY(voice.audible());
    fake->end();
    QCOMPARE(heard.log, (QStringList{"word otto", "finished"}));
    QCOMPARE(audio.size(), 2);
    QCOMPARE(audio.at(1), (QVariantList{true, QString()}));
    QCOMPARE(m_said.said, (QStringList{number, number, next}));

    QCOMPARE(m_warnings->messages.size(), 1);
    QVERIFY2(m_warnings->messages.first().contains(QLatin1String("no Italian speech")) &&
                 m_warnings->messages.first().contains(QLatin1String("no voice module")),
             qPrintable(m_warnings->messages.first()));
}

void TestTutorVoice::soundThatDoesNotComeOut()
{
    auto made = std::make_unique<FakeVoice>(m_said, true, nullptr);
    FakeVoice *fake = made.get();
    TutorVoice voice(std::move(made), true, quick, nullptr);
    QSignalSpy audio(&voice, &TutorVoice::audioChanged);
    const QString text = QStringLiteral("due tre");
    VoiceRecorder heard(&voice, text);

    // Texts said with the voice's own timing, whether or not their sound comes out: silence is
    // told with the first word, sound once the text has played; the voice's own words go on
    // (no reading along on top of them).
    struct Text
    {
        bool soundsFirst; // at the first word
        bool soundsLast;  // at the end
        QVariantList told;
    };
    const QList<Text> texts = {
        {false, false, {false, QStringLiteral("no sound from the audio output")}}, // no device
        {false, true, {true, QString()}}, // the device comes back mid-text
        {true, false, {false, QStringLiteral("no sound from the audio output")}}, // and goes
        {true, true, {true, QString()}},
    };
    for (const Text &t : texts) {
        heard.log.clear();
        audio.clear();
        fake->sounds = t.soundsFirst;
        voice.say(text);
        fake->word(0, 3);
        fake->sounds = t.soundsLast;
        fake->word(4, 3);
        fake->end();
        QCOMPARE(heard.log, (QStringList{"word due", "word tre", "finished"}));
        QCOMPARE(audio.size(), 1);
        QCOMPARE(audio.first(), t.told);
    }
}

QTEST_GUILESS_MAIN(TestTutorVoice)
#include "tst_tutorvoice.moc"
