// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/balloon.h"
#include "character/balloonagent.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;
using character::BalloonAgent;
using character::BalloonCharacter;
using character::CharacterError;

namespace {
// A Windows-style path. The character file tests show that resolve maps it to the bundled Merlin
// file.
const QString merlinPath = QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs");
// Short timings, so the queued requests play out well within the QTRY macros' default wait.
const BalloonCharacter::Timing quick{1ms, 20ms, 0ms, 1ms};
} // namespace

// init gives each test a freshly shown window and a new BalloonAgent. cleanup deletes only the
// window and relies on the agent going with it as its child.
class TestBalloonCharacter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requestsRunLaterInIssueOrder();
    void balloonShowsEachTextWhileSpoken();
    void emptyTextCompletesWithoutBalloon();
    void collectionByName();
    void destroyedWhileSpeaking();

private:
    BalloonCharacter &load();
    QWidget *m_window = nullptr;
    BalloonAgent *m_agent = nullptr;
};

void TestBalloonCharacter::init()
{
    m_window = new QWidget;
    m_window->resize(900, 600);
    m_window->show();
    // Parenting the agent to m_window is what lets cleanup delete only the window.
    m_agent = new BalloonAgent(m_window, quick);
}

void TestBalloonCharacter::cleanup()
{
    delete m_window; // takes the agent with it
}

// Loads Merlin into the agent's collection and returns it. A second Load of the same name throws
// CharacterError, as collectionByName checks, so each test calls this once.
BalloonCharacter &TestBalloonCharacter::load()
{
    m_agent->Characters().Load(QStringLiteral("Merlin"), merlinPath);
    return *m_agent->find(QStringLiteral("Merlin"));
}

// Six calls issued back to back must all return before anything starts. The started signal then
// reports them in the order they were issued, with the empty Speak shown as "Speak ". The returned
// ids must also rise in that order.
void TestBalloonCharacter::requestsRunLaterInIssueOrder()
{
    BalloonCharacter &c = load();
    QSignalSpy started(&c, &BalloonCharacter::started);
    QStringList order;
    connect(&c, &BalloonCharacter::started, this,
            [&](quint64, const QString &what) { order << what; });

    const auto first = c.Show();
    c.MoveTo(250, 175);
    c.Play(QStringLiteral("Announce"));
    c.Speak(QStringLiteral("uno"));
    c.Speak(QString());
    const auto last = c.Speak(QStringLiteral("due"));
    // Nothing has happened yet: every call returned at once.
    QCOMPARE(started.count(), 0);
    QVERIFY(last.id > first.id);

    // A later handler's requests queue behind the earlier ones.
    QTest::qWait(5);
    // Issued after the first batch has had 5 ms to run, it must still wait behind the whole batch.
    c.Play(QStringLiteral("Greet"));
    QTRY_VERIFY(c.isIdle());
    QCOMPARE(order, (QStringList{QStringLiteral("Show"), QStringLiteral("MoveTo 250 175"),
                                 QStringLiteral("Play Announce"), QStringLiteral("Speak uno"),
                                 QStringLiteral("Speak "), QStringLiteral("Speak due"),
                                 QStringLiteral("Play Greet")}));
    // MoveTo takes screen coordinates, and place() reports the same point mapped into the window.
    QCOMPARE(c.place(), m_window->mapFromGlobal(QPoint(250, 175)));
}

void TestBalloonCharacter::balloonShowsEachTextWhileSpoken()
{
    m_window->resize(1400, 700);
    BalloonCharacter &c = load();
    c.MoveTo(250, 175);
    QStringList seen;
    // Records what the balloon shows as each Speak starts, so each text must already be on screen
    // when its speech begins.
    connect(&c, &BalloonCharacter::started, this, [&](quint64, const QString &what) {
        if (what.startsWith(QStringLiteral("Speak")))
            seen << (c.balloon()->isVisible() ? c.balloon()->text() : QStringLiteral("<hidden>"));
    });
    c.Speak(QStringLiteral("Allora attenzione"));
    c.Speak(QStringLiteral("novecentonovantanove"));
    QTRY_VERIFY(c.isIdle());
    QCOMPARE(seen, (QStringList{QStringLiteral("Allora attenzione"),
                                QStringLiteral("novecentonovantanove")}));
    QVERIFY(!c.balloon()->isVisible()); // gone once the speech is over
    // The balloon stays inside the window and never takes the mouse.
    QVERIFY(m_window->rect().contains(c.balloon()->geometry()));
    // With room beside the window's controls it stays clear of the words box.
    QVERIFY(c.balloon()->geometry().left() >= character::Balloon::FreeFromX);
    QVERIFY(c.balloon()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// An empty Speak must still finish, with finished firing once, without the balloon ever being
// visible when it starts.
void TestBalloonCharacter::emptyTextCompletesWithoutBalloon()
{
    BalloonCharacter &c = load();
    QSignalSpy finished(&c, &BalloonCharacter::finished);
    bool shown = false;
    connect(&c, &BalloonCharacter::started, this,
            [&](quint64, const QString &) { shown = shown || c.balloon()->isVisible(); });
    c.Speak(QString());
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!shown);
}

// Item matches names in any letter case. An unknown name, reloading a loaded name, and a path that
// resolves to no character all throw.
void TestBalloonCharacter::collectionByName()
{
    load();
    QCOMPARE(&m_agent->Characters().Item(QStringLiteral("MERLIN")),
             static_cast<character::Character *>(m_agent->find(QStringLiteral("Merlin"))));
    QVERIFY_THROWS_EXCEPTION(CharacterError, m_agent->Characters().Item(QStringLiteral("Genie")));
    QVERIFY_THROWS_EXCEPTION(CharacterError,
                             m_agent->Characters().Load(QStringLiteral("Merlin"), merlinPath));
    QVERIFY_THROWS_EXCEPTION(
        CharacterError, m_agent->Characters().Load(QStringLiteral("Genie"),
                                                   QStringLiteral("C:\\chars\\Genie.acs")));
    QVERIFY(!m_agent->find(QStringLiteral("Genie"))); // a failed load leaves nothing behind
}

// Deleting the agent in the middle of a speech must also delete the balloon, which leaves the
// QPointer null. The 30 ms wait gives any pending timer the chance to fire after its owner is
// gone.
void TestBalloonCharacter::destroyedWhileSpeaking()
{
    BalloonCharacter &c = load();
    c.Speak(QStringLiteral("una frase lunga da leggere piano piano"));
    QTRY_VERIFY(c.balloon()->isVisible());
    QPointer<character::Balloon> balloon = c.balloon();
    delete m_agent;
    QVERIFY(balloon.isNull()); // the speech stops with its speaker
    QTest::qWait(30);           // and nothing fires afterwards
}

QTEST_MAIN(TestBalloonCharacter)
#include "tst_ballooncharacter.moc"
