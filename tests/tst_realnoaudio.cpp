// SPDX-License-Identifier: GPL-3.0-or-later
// Listening dictation with no sound server, in a real window with the program's own voice (the
// voice module loaded after the first paint, as the program loads it): the child is not left
// with an empty words box. The test runs with PULSE_SERVER pointing nowhere.
#include "app/contalesto.h"
#include "character/speech/modulevoice.h"
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "tests/support/fakes.h"
#include "ui/label.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Seconds, not milliseconds: at the program's pace he comes on, greets, and only then speaks.
constexpr int SpeechWait = 60000;

const QString AudioLine = QStringLiteral("Audio non disponibile: leggi le parole qui sopra.");

} // namespace

class TestRealNoAudio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wordsAndWhyWhenNothingCanBeHeard();
    void nextNumberShowsItsWordsAtOnce();

private:
    ui::Tavola &w() { return *m_game->window(); }
    character::WizardCharacter &merlin()
    {
        return *static_cast<character::WizardAgent *>(m_game->Agent1())
                    ->find(game::Game::CharacterName);
    }
    // Waits until the game knows the number cannot be heard.
    void waitForSilence();

    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    testsupport::MemoryStore m_store;
    game::Game *m_game = nullptr;
    QSignalSpy *m_audio = nullptr; // the tutor's audioChanged
};

void TestRealNoAudio::init()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QFAIL("needs an X display with a window manager (run through ./check)");
    QVERIFY2(qgetenv("PULSE_SERVER") == "unix:/nonexistent",
             "needs PULSE_SERVER=unix:/nonexistent (run through ctest)");
    m_draw = {};
    m_clock = {};
    m_store = {};
    m_store.settings.ascolto = true;
    m_draw.next = {454, 21};
    // The tutor the program makes: its voice module, at its own pace.
    m_game = new game::Game({m_dialogs, m_clock, m_draw,
                             [](QWidget *window) {
                                 return new character::WizardAgent(window, [](QObject *parent) {
                                     return std::make_unique<character::ModuleVoice>(parent);
                                 });
                             },
                             [](int) {}, &m_store});
    QVERIFY(m_game->start());
    m_audio = new QSignalSpy(&merlin(), &character::Character::audioChanged);
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    // As the program does, a moment after the first paint; later calls do nothing.
    QTimer::singleShot(300, [] { character::VoiceModuleLoader::program().start(); });
    QTRY_COMPARE(m_draw.draws, 1);
}

void TestRealNoAudio::cleanup()
{
    delete m_audio;
    m_audio = nullptr;
    delete m_game;
    m_game = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRealNoAudio::waitForSilence()
{
    QTRY_VERIFY2_WITH_TIMEOUT(!m_audio->isEmpty(), "the tutor never told whether he is heard",
                              SpeechWait);
    const QList<QVariant> first = m_audio->first();
    QVERIFY2(!first.at(0).toBool(), "the tutor says he is heard with no sound server");
    QVERIFY2(!first.at(1).toString().isEmpty(), "no reason for the silence");
}

// The words held back for listening come on screen, and the line under them says why.
void TestRealNoAudio::wordsAndWhyWhenNothingCanBeHeard()
{
    // Held back at first: the game cannot know yet that nothing will be heard.
    QCOMPARE(w().Text2->text(), QString());
    QVERIFY(!w().lblAudio->isVisible());

    waitForSilence();
    QTRY_VERIFY_WITH_TIMEOUT(w().lblAudio->isVisible(), SpeechWait);
    QCOMPARE(w().Text2->text(), QStringLiteral("quattrocentocinquantaquattro"));
    QCOMPARE(w().lblAudio->text(), AudioLine);
    // On the window, whole.
    const QRect line(w().lblAudio->mapTo(&w(), QPoint(0, 0)), w().lblAudio->size());
    QVERIFY(w().rect().contains(line));
    QVERIFY(w().lblAudio->fontMetrics().horizontalAdvance(AudioLine) <= line.width());
    // The child answers from the words as in the ordinary game.
    QVERIFY(w().Text3->hasFocus());
    QTest::keyClicks(w().Text3, QStringLiteral("454"));
    QTest::keyClick(w().Text3, Qt::Key_Return);
    QCOMPARE(m_game->state().CorrectCount, 1);
}

// Still nothing to hear: the next number's words are there from the start, with the line.
void TestRealNoAudio::nextNumberShowsItsWordsAtOnce()
{
    waitForSilence();
    QTRY_VERIFY_WITH_TIMEOUT(w().lblAudio->isVisible(), SpeechWait);
    QTest::keyClicks(w().Text3, QStringLiteral("1"));
    QTest::keyClick(w().Text3, Qt::Key_Return);
    QCOMPARE(m_game->state().WrongCount, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Nuovo calcolo"
    QCOMPARE(m_draw.draws, 2);
    QCOMPARE(w().Text2->text(), QStringLiteral("ventuno"));
    QVERIFY(w().lblAudio->isVisible());
    // He tries again with this number, and still cannot be heard.
    const qsizetype told = m_audio->size();
    QSignalSpy started(&merlin(), &character::WizardCharacter::started);
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(started.cbegin(), started.cend(),
                                         [](const QList<QVariant> &s) {
                                             return s.at(1).toString() ==
                                                    QStringLiteral("Speak ventuno");
                                         }),
                             SpeechWait);
    QTRY_VERIFY_WITH_TIMEOUT(merlin().isIdle() && !merlin().isAnimating(), SpeechWait);
    for (qsizetype i = told; i < m_audio->size(); ++i)
        QVERIFY(!m_audio->at(i).at(0).toBool());
    QCOMPARE(w().Text2->text(), QStringLiteral("ventuno"));
    QVERIFY(w().lblAudio->isVisible());
}

// The application set up as the shipped program sets it.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication();
    TestRealNoAudio test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realnoaudio.moc"
