// SPDX-License-Identifier: GPL-3.0-or-later
// What only a real window manager shows: maximising, activation, focus coming
// back from other windows and from our own boxes, minimising, and the titles and
// closing of the window and its boxes as the window manager has them.
#include "app/contalesto.h"
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "tests/support/fakes.h"
#include "tests/support/xclient.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace std::chrono_literals;

namespace {

// The names the X server holds for a window: the two the program sets (_NET_WM_NAME, which the
// window manager prefers, and the older WM_NAME) and the one openbox shows in the title bar.
struct XNames
{
    QString net;
    QString old;
    QString shown;
};

// The window's names once they read `expected`, or as they are after five seconds: Qt sets
// the two names on two connections, and the window manager follows the first.
XNames xNames(const testsupport::XClient &x, QWidget *window, const QString &expected)
{
    XNames names;
    for (int i = 0; i < 100; ++i) {
        if (i > 0)
            QTest::qWait(50);
        names = {x.textProperty(window->winId(), "_NET_WM_NAME"),
                 x.textProperty(window->winId(), "WM_NAME"),
                 x.textProperty(window->winId(), "_NET_WM_VISIBLE_NAME")};
        if (names.net == expected && names.old == expected && names.shown == expected)
            break;
    }
    return names;
}

} // namespace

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
    void captionAsTheWindowManagerHasIt();
    void boxTitlesAsTheWindowManagerHasThem_data();
    void boxTitlesAsTheWindowManagerHasThem();
    void confirmationClosesOnlyByYesOrNo_data();
    void confirmationClosesOnlyByYesOrNo();
    void otherBoxesCloseFromTheWindowManager();

private:
    ui::Tavola &w() { return *m_game->window(); }
    // Runs each step on the next box the game opens, in turn, once the window manager has
    // taken the box up; returns at once, the steps run while the boxes are open.
    void onBoxes(QList<std::function<void(QWidget *)>> steps);

    testsupport::XClient m_x;
    QTimer m_boxWatch;
    QPointer<QWidget> m_lastBox;
    QList<std::function<void(QWidget *)>> m_boxSteps;
    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    game::Game *m_game = nullptr;
};

void TestRealWindow::init()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !m_x.isConnected())
        QFAIL("needs an X display with a window manager (run through ./check)");
    m_draw = {};
    m_clock = {};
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
    m_boxWatch.stop();
    m_boxWatch.disconnect();
    m_boxSteps.clear();
    m_lastBox = nullptr;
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

void TestRealWindow::onBoxes(QList<std::function<void(QWidget *)>> steps)
{
    m_boxSteps = std::move(steps);
    m_boxWatch.disconnect();
    m_boxWatch.setInterval(50);
    connect(&m_boxWatch, &QTimer::timeout, this, [this] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box == m_lastBox || m_boxSteps.isEmpty())
            return;
        m_lastBox = box;
        m_boxWatch.stop(); // a step may wait, and the watch must not run inside it
        // On screen and in front, where the child meets it.
        if (!QTest::qWaitForWindowActive(box))
            qWarning("the box did not come in front");
        const auto step = m_boxSteps.takeFirst();
        step(box);
        if (!m_boxSteps.isEmpty())
            m_boxWatch.start();
    });
    m_boxWatch.start();
}

void TestRealWindow::captionAsTheWindowManagerHasIt()
{
    const QString designed = QStringLiteral("Contalesto");
    XNames names = xNames(m_x, &w(), designed);
    QCOMPARE(names.net, designed);
    QCOMPARE(names.old, designed);
    QCOMPARE(names.shown, designed);

    const QString minimised = QStringLiteral("Contalestone");
    w().showMinimized();
    names = xNames(m_x, &w(), minimised);
    QCOMPARE(names.net, minimised);
    QCOMPARE(names.old, minimised);
    QCOMPARE(names.shown, minimised);
    // The name a task bar shows for the minimised window.
    QCOMPARE(m_x.textProperty(w().winId(), "_NET_WM_VISIBLE_ICON_NAME"), minimised);

    w().showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    QTest::qWait(100);
    names = xNames(m_x, &w(), minimised);
    QCOMPARE(names.net, minimised);
    QCOMPARE(names.old, minimised);
    QCOMPARE(names.shown, minimised);
}

void TestRealWindow::boxTitlesAsTheWindowManagerHasThem_data()
{
    QTest::addColumn<QString>("opens");     // what the child or the clock does
    QTest::addColumn<QStringList>("typed"); // into each box in turn, before Enter
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("new game") << "menu" << QStringList{""} << QStringList{"INIZIARE NUOVA GARA"};
    QTest::newRow("end time") << "surface" << QStringList{"14.22"}
                              << QStringList{"Il gioco termina alle ore"};
    QTest::newRow("end time not a time")
        << "surface" << QStringList{"abc", ""}
        << QStringList{"Il gioco termina alle ore", "Orario di esempio  14.22"};
    QTest::newRow("end of game") << "clock" << QStringList{"", ""}
                                 << QStringList{"Fine", "INIZIARE NUOVA GARA"};
    QTest::newRow("no title of its own") << "zero" << QStringList{""} << QStringList{"Contalesto"};
}

void TestRealWindow::boxTitlesAsTheWindowManagerHasThem()
{
    QFETCH(QString, opens);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, titles);

    QCOMPARE(typed.size(), titles.size());
    QList<XNames> seen;
    QList<std::function<void(QWidget *)>> steps;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        steps << [this, &seen, text = typed[i], title = titles[i]](QWidget *box) {
            seen << xNames(m_x, box, title);
            if (!text.isEmpty())
                QTest::keyClicks(box->findChild<QLineEdit *>(), text);
            QTest::keyClick(box, Qt::Key_Return);
        };
    }
    onBoxes(steps);
    if (opens == QStringLiteral("menu")) {
        w().Next->trigger();
    } else if (opens == QStringLiteral("surface")) {
        QTest::mouseClick(w().centralWidget(), Qt::LeftButton, {}, QPoint(700, 30));
    } else if (opens == QStringLiteral("clock")) {
        m_game->state().EndTime = QTime(9, 0);
        m_clock.time = m_clock.time.addSecs(1); // a second the clock label does not show yet
        m_game->ClockTick();
    } else {
        m_draw.next = {0};
        QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    }
    QTRY_COMPARE(seen.size(), titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QCOMPARE(seen[i].net, titles[i]);
        QCOMPARE(seen[i].old, titles[i]);
        QCOMPARE(seen[i].shown, titles[i]);
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestRealWindow::confirmationClosesOnlyByYesOrNo_data()
{
    QTest::addColumn<bool>("yes"); // the answer after the tries to close it otherwise
    QTest::newRow("then no") << false;
    QTest::newRow("then yes") << true;
}

void TestRealWindow::confirmationClosesOnlyByYesOrNo()
{
    QFETCH(bool, yes);
    QPointer<ui::Tavola> before = m_game->window();
    bool stayedAfterEscape = false;
    bool stayedAfterClose = false;
    onBoxes({[&](QWidget *box) {
        // Escape where the keys go: the focused button passes it on to the box.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        QTest::qWait(300);
        stayedAfterEscape = box->isVisible();
        // The close button of the title bar, through the window manager.
        m_x.requestClose(box->winId());
        QTest::qWait(500);
        stayedAfterClose = box->isVisible();
        auto *message = qobject_cast<QMessageBox *>(box);
        for (QAbstractButton *b : message->buttons())
            if (message->buttonRole(b) == (yes ? QMessageBox::YesRole : QMessageBox::NoRole))
                b->click();
    }});
    w().Next->trigger();
    QVERIFY(stayedAfterEscape);
    QVERIFY(stayedAfterClose);
    if (yes) {
        QVERIFY(m_game->window() != before.data());
        QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
        QTRY_COMPARE(m_draw.draws, 2);
    } else {
        QCOMPARE(m_game->window(), before.data());
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QCOMPARE(m_draw.draws, 1);
    }
}

// The close request above does reach our boxes: the others close by it as by their button.
void TestRealWindow::otherBoxesCloseFromTheWindowManager()
{
    QString shown;
    bool closed = false;
    onBoxes({[&](QWidget *box) {
                 QTest::keyClicks(box->findChild<QLineEdit *>(), QStringLiteral("abc"));
                 QTest::keyClick(box, Qt::Key_Return);
             },
             [&](QWidget *box) {
                 shown = xNames(m_x, box, QStringLiteral("Orario di esempio  14.22")).shown;
                 m_x.requestClose(box->winId());
                 const QPointer<QWidget> open = box;
                 for (int i = 0; i < 100 && open && open->isVisible(); ++i)
                     QTest::qWait(50);
                 closed = !open || !open->isVisible();
                 if (!closed)
                     QTest::keyClick(box, Qt::Key_Return); // so that the test goes on
             }});
    QTest::mouseClick(w().centralWidget(), Qt::LeftButton, {}, QPoint(700, 30));
    QCOMPARE(shown, QStringLiteral("Orario di esempio  14.22"));
    QVERIFY(closed);
    QCOMPARE(std::get<QString>(m_game->state().EndTime), QStringLiteral("abc"));
}

// The application set up as the shipped program sets it, so the titles are the program's own.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication();
    TestRealWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_realwindow.moc"
