// SPDX-License-Identifier: GPL-3.0-or-later
// What only a real window manager shows: maximising, activation, focus coming
// back from other windows and from our own boxes, minimising.
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "tests/support/fakes.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class TestRealWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensMaximisedAndStartsOnce();
    void keyboardOnlyRound();
    void focusBackFromAnotherWindowStartsNothing();
    void realConfirmationBoxDefaultsToNo();
    void minimisedCaption();

private:
    ui::Tavola &w() { return *m_game->window(); }
    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    game::Game *m_game = nullptr;
};

void TestRealWindow::init()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QFAIL("needs an X display with a window manager (run through ./check)");
    m_draw = {};
    m_game = new game::Game({m_dialogs, m_clock, m_draw,
                             [](QWidget *window) {
                                 // Everything forty times faster, silent.
                                 return new character::WizardAgent(window, {}, 0.025);
                             },
                             [](int) {
                             }});
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw.draws, 1);
}

void TestRealWindow::cleanup()
{
    delete m_game;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRealWindow::opensMaximisedAndStartsOnce()
{
    QVERIFY(w().windowState() & Qt::WindowMaximized);
    const QRect available = w().screen()->availableGeometry();
    QTRY_VERIFY(w().frameGeometry().width() >= available.width() - 2);
    // Controls keep their designed place whatever the window's size.
    QCOMPARE(w().Text3->geometry(), QRect(8, 344, 665, 97));
    QVERIFY(w().Text3->hasFocus());
    QTest::qWait(200);
    QCOMPARE(m_draw.draws, 1);
}

void TestRealWindow::keyboardOnlyRound()
{
    m_draw.next = {7};
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QTRY_VERIFY(w().Text3->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_game->state().CorrectCount, 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w().cmdNext));
    QCOMPARE(m_draw.draws, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_draw.draws, 3);
    QTRY_VERIFY(w().Text3->hasFocus());
    // Tab walks the visible controls in their designed order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w().cmdNext));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w().cmdExit));
}

void TestRealWindow::focusBackFromAnotherWindowStartsNothing()
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("other program"));
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    QTest::qWait(100);
    QCOMPARE(m_draw.draws, 1);
    QCOMPARE(m_game->state().WrongCount, 0);
}

void TestRealWindow::realConfirmationBoxDefaultsToNo()
{
    QTimer::singleShot(300, this, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    QPointer<ui::Tavola> before = m_game->window();
    w().Next->trigger();
    QCOMPARE(m_game->window(), before.data()); // Enter chose No
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    QTest::qWait(100);
    QCOMPARE(m_draw.draws, 1); // focus back from our box is no activation

    QTimer::singleShot(300, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::YesRole)
                    b->click();
    });
    w().Next->trigger();
    QVERIFY(m_game->window() != before.data());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw.draws, 2); // the new window's activation starts the new game
}

void TestRealWindow::minimisedCaption()
{
    w().showMinimized();
    QTRY_COMPARE(w().windowTitle(), QStringLiteral("Contalestone"));
    w().showMaximized();
    QTest::qWait(100);
    QCOMPARE(w().windowTitle(), QStringLiteral("Contalestone"));
}

QTEST_MAIN(TestRealWindow)
#include "tst_realwindow.moc"
