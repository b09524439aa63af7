// SPDX-License-Identifier: GPL-3.0-or-later
// A child at the keyboard for a long time: seeded random streams of keys,
// clicks, minimising and restoring against the real window and the real
// character, with every box answered at random. After every event the game
// must still hold together.
#include "character/wizardagent.h"
#include "game/game.h"
#include "tests/support/fakes.h"
#include "tests/support/scripteddialogs.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

using namespace std::chrono_literals;

class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void monkey_data();
    void monkey();
};

void TestMonkey::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
}

void TestMonkey::monkey_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    const QByteArray fromEnv = qgetenv("CONTALESTO_MONKEY_SEED");
    if (!fromEnv.isEmpty()) { // to replay a reported failure
        QTest::newRow("replay") << fromEnv.toUInt() << 20000;
        return;
    }
    QTest::newRow("seed 1") << 1u << 20000;
    QTest::newRow("seed 20261213") << 20261213u << 20000;
}

void TestMonkey::monkey()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);
    QRandomGenerator rng(seed);

    testsupport::ScriptedDialogs dialogs;
    dialogs.answerer = [&rng](const testsupport::ScriptedDialogs::Shown &box) -> QVariant {
        if (box.kind == QStringLiteral("InputBox")) {
            static const QStringList entries = {"",     "14.22", "abc",
                                                "7:05", "25.99", "\u00e8\U0001F600"};
            return entries[rng.bounded(int(entries.size()))];
        }
        if ((box.style & 7) == game::Dialogs::YesNo)
            return rng.bounded(4) == 0 ? game::Dialogs::Yes : game::Dialogs::No;
        return game::Dialogs::Ok;
    };
    testsupport::FixedClock clock;
    testsupport::ScriptedDraw draw; // the same number every time: right answers happen
    int exits = 0;
    game::Game game({dialogs, clock, draw,
                     [](QWidget *window) { return new character::WizardAgent(window, {}, 0.01); },
                     [&exits](int) {
                         ++exits;
                     }});
    QVERIFY(game.start());
    QVERIFY(QTest::qWaitForWindowActive(game.window()));
    QTRY_VERIFY(draw.draws >= 1);

    qint16 correct = game.state().CorrectCount;
    qint16 wrong = game.state().WrongCount;
    const auto where = [&](int i) {
        return QStringLiteral("seed %1, event %2 (replay: CONTALESTO_MONKEY_SEED=%1)")
            .arg(seed)
            .arg(i);
    };

    for (int i = 0; i < events; ++i) {
        ui::Tavola *w = game.window();
        QVERIFY2(w, qPrintable(where(i)));
        const int drawsBefore = draw.draws;
        QPointer<ui::Tavola> before = w;

        const int kind = int(rng.bounded(100));
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        // Exit is kept out of the stream, as Alt+X is: Enter on the focused Exit
        // button becomes Tab, and clicks on it go to the bare surface.
        const bool onExit = focus == w->cmdExit;
        if (kind < 40) {
            // Mostly the answer itself: sometimes the right digits.
            const QString text =
                rng.bounded(3) == 0 ? w->Text1->text() : QString::number(rng.bounded(1000));
            QTest::keyClicks(onExit ? w->Text3 : focus, text.left(1 + int(rng.bounded(3))));
        } else if (kind < 48) {
            QTest::keyClick(onExit ? w->Text3 : focus, char('a' + rng.bounded(26)));
        } else if (kind < 68) {
            QTest::keyClick(focus, onExit ? Qt::Key_Tab : Qt::Key_Return);
        } else if (kind < 74) {
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (kind < 80) {
            QTest::keyClick(focus, Qt::Key_Backspace);
        } else if (kind < 84) {
            QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
        } else if (kind < 96) {
            const QPoint p(int(rng.bounded(w->centralWidget()->width())),
                           int(rng.bounded(w->centralWidget()->height())));
            QWidget *target = w->centralWidget()->childAt(p);
            if (!target || target == w->cmdExit || target->parentWidget() == w->cmdExit)
                target = w->centralWidget();
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w->centralWidget(), p));
        } else if (kind < 98) {
            w->setWindowState(Qt::WindowMinimized);
        } else {
            w->setWindowState(Qt::WindowMaximized);
        }
        if (i % 50 == 0)
            QCoreApplication::processEvents();

        QVERIFY2(exits == 0, qPrintable(where(i)));
        ui::Tavola *now = game.window();
        QVERIFY2(now, qPrintable(where(i)));
        const game::GameState &s = game.state();
        if (now != before.data()) {
            // A new game: everything starts over.
            QTRY_VERIFY2(draw.draws > drawsBefore, qPrintable(where(i)));
            QVERIFY2(s.CorrectCount == 0 && s.WrongCount == 0, qPrintable(where(i)));
        } else {
            const int grew = (s.CorrectCount - correct) + (s.WrongCount - wrong);
            QVERIFY2(s.CorrectCount >= correct && s.WrongCount >= wrong && grew <= 1,
                     qPrintable(where(i)));
            if (grew == 1)
                QVERIFY2(draw.draws == drawsBefore,
                         qPrintable(where(i))); // only the answer check counts
        }
        const qint16 wrongBefore = wrong;
        correct = s.CorrectCount;
        wrong = s.WrongCount;
        // The wrong count is rewritten with every change. The right count (and
        // so the total) lags the right answers of the current exercise, and
        // catches up with a wrong answer or the next exercise.
        QVERIFY2(now->lblScore1->text() == QString::number(s.WrongCount), qPrintable(where(i)));
        const int shownCorrect = now->lblScore->text().toInt();
        const int shownTotal = now->lblScore2->text().toInt();
        QVERIFY2(shownCorrect <= s.CorrectCount, qPrintable(where(i)));
        QVERIFY2(shownTotal == std::min(32767, shownCorrect + s.WrongCount), qPrintable(where(i)));
        if (draw.draws > drawsBefore || s.WrongCount > wrongBefore)
            QVERIFY2(shownCorrect == s.CorrectCount, qPrintable(where(i)));
        QVERIFY2(now->Text3->text().size() <= 250, qPrintable(where(i)));
        if (draw.draws >= 1 && now == before.data())
            QVERIFY2(now->cmdNext->isEnabled(), qPrintable(where(i)));
    }
    qInfo("seed %u: %d events survived, %d exercises, %d boxes answered", seed, events, draw.draws,
          int(dialogs.shown.size()));
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
