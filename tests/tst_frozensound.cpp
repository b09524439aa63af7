// SPDX-License-Identifier: GPL-3.0-or-later
// The sound server hangs in the middle of a sentence: the test's own PulseAudio server with a
// null sink is stopped (SIGSTOP) for 10 s while the tutor speaks. Keys must still be answered
// and exercises go on meanwhile; once the server goes on (SIGCONT) the tutor must carry on,
// aloud or silently, with nothing left stuck.
#include "character/speech/espeakvoice.h"
#include "character/voice.h"
#include "character/wizardagent.h"
#include "game/game.h"
#include "tests/support/fakes.h"
#include "tests/support/nullsinkserver.h"
#include "tests/support/scripteddialogs.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using testsupport::NullSinkServer;

namespace {

constexpr int frozenMs = 10'000;
constexpr int waitMs = 30'000; // generous: the machine may be busy

NullSinkServer *server = nullptr;

} // namespace

class TestFrozenSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysAndExercisesGoOnWhileTheServerIsFrozen();

private:
    // Types the right answer and Enter, then Enter on "Nuovo calcolo"; true when both the
    // verdict and the next exercise came.
    bool answerAndGoOn();

    testsupport::ScriptedDialogs *m_dialogs = nullptr;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw *m_draw = nullptr;
    game::Game *m_game = nullptr;
};

void TestFrozenSound::initTestCase()
{
    QVERIFY2(server->running(), qPrintable(server->error()));
    QCOMPARE(testsupport::defaultOutputDescription(), NullSinkServer::sinkDescription);
}

void TestFrozenSound::init()
{
    m_dialogs = new testsupport::ScriptedDialogs;
    m_draw = new testsupport::ScriptedDraw;
    for (int i = 0; i < 200; ++i)
        m_draw->next << 101 + (i * 37) % 899; // never 0: no box to answer
    m_game = new game::Game({*m_dialogs, m_clock, *m_draw,
                             [](QWidget *window) {
                                 return new character::WizardAgent(window, [](QObject *parent) {
                                     return std::make_unique<character::EspeakVoice>(parent);
                                 });
                             },
                             [](int) {
                             }});
}

void TestFrozenSound::cleanup()
{
    delete m_game;
    m_game = nullptr;
    delete m_draw;
    delete m_dialogs;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server->thaw();
}

bool TestFrozenSound::answerAndGoOn()
{
    ui::Tavola &w = *m_game->window();
    const int draws = m_draw->draws;
    w.Text3->setFocus();
    QTest::keyClicks(w.Text3, w.Text1->text());
    QTest::keyClick(w.Text3, Qt::Key_Return);
    if (w.lblMessage->text() != QStringLiteral("Esatto, è incredibile!!!"))
        return false;
    // The tutor's turn: let the event loop run as between two keys of a child.
    QTest::qWait(200);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (m_draw->draws != draws + 1 || !w.lblMessage->text().isEmpty())
        return false;
    QTest::qWait(200);
    return true;
}

void TestFrozenSound::keysAndExercisesGoOnWhileTheServerIsFrozen()
{
    QVERIFY(m_game->start());
    ui::Tavola *w = m_game->window();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(m_draw->draws, 1);
    auto *agent = dynamic_cast<character::WizardAgent *>(m_game->Agent1());
    QVERIFY(agent);
    character::WizardCharacter *merlin = agent->find(game::Game::CharacterName);
    QVERIFY(merlin);
    character::Voice *voice = merlin->voice();
    QVERIFY(voice->audible());

    // Mid-sentence: the introduction has begun to be heard.
    int words = 0;
    connect(voice, &character::Voice::wordStarted, this, [&words] { ++words; });
    QTRY_VERIFY_WITH_TIMEOUT(words >= 2, waitMs);

    server->freeze();
    std::atomic_bool frozen{true};
    std::thread thaw([&frozen] {
        std::this_thread::sleep_for(std::chrono::milliseconds(frozenMs));
        // The flag first: whatever the test sees done while it is set was done while frozen.
        frozen.store(false);
        server->thaw();
    });
    int whileFrozen = 0;
    bool allAnswered = true;
    while (frozen.load()) {
        const bool answered = answerAndGoOn();
        if (!frozen.load())
            break;
        allAnswered = allAnswered && answered;
        ++whileFrozen;
    }
    thaw.join();
    qInfo("%d exercises while the server was frozen", whileFrozen);
    QVERIFY(allAnswered);
    // A child answering twice a second gets far more; a window stuck on the server gets none.
    QVERIFY2(whileFrozen >= 3, qPrintable(QStringLiteral("%1 exercises").arg(whileFrozen)));

    // The server goes on: the tutor finishes what he was doing and dictates the next number,
    // aloud or silently, to the end.
    QTRY_VERIFY_WITH_TIMEOUT(merlin->isIdle() && !merlin->isAnimating(), waitMs);
    QString spoken;
    bool finished = false;
    quint64 speakId = 0;
    connect(merlin, &character::WizardCharacter::started, this,
            [&](quint64 id, const QString &what) {
                if (what.startsWith(QStringLiteral("Speak "))) {
                    speakId = id;
                    spoken = what.mid(6);
                }
            });
    connect(merlin, &character::WizardCharacter::finished, this,
            [&](quint64 id, bool ok) { finished = finished || (id == speakId && ok); });
    QVERIFY(answerAndGoOn());
    QTRY_VERIFY_WITH_TIMEOUT(finished, waitMs);
    QCOMPARE(spoken, w->Text2->text());
    QTRY_VERIFY_WITH_TIMEOUT(merlin->isIdle() && !merlin->isAnimating(), waitMs);
}

int main(int argc, char **argv)
{
    NullSinkServer nullSink;
    server = &nullSink;
    QApplication app(argc, argv);
    TestFrozenSound test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int status = QTest::qExec(&test, argc, argv);
    if (status != 0 && nullSink.error().isEmpty())
        qInfo().noquote() << "pulseaudio's log:\n" + nullSink.serverLog();
    return status;
}

#include "tst_frozensound.moc"
