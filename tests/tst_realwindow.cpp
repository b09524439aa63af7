// SPDX-License-Identifier: GPL-3.0-or-later
// What only a real window manager shows: maximising, activation, focus coming
// back from other windows and from our own boxes, minimising, and the titles and
// closing of the window and its boxes as the window manager has them, and the
// tutor among the controls under real mouse events.
#include "app/contalesto.h"
#include "character/animationplayer.h"
#include "character/puppet.h"
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/settingsstore.h"
#include "tests/support/fakes.h"
#include "tests/support/readareas.h"
#include "tests/support/taps.h"
#include "tests/support/xclient.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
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

// The text of a box at each of its paints.
class PaintedTexts : public QObject
{
public:
    explicit PaintedTexts(QLineEdit *box) : QObject(box) { box->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            texts << static_cast<QLineEdit *>(watched)->text();
        return false;
    }
};

} // namespace

class TestRealWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensMaximisedAndStartsOnce();
    void firstFrameShowsTheFirstNumber();
    void readsOnlyTheImageFormatsItUses();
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
    void tutorNeverCoversWhatTheChildReads_data();
    void tutorNeverCoversWhatTheChildReads();
    void clickOnHimOpensNothing();
    void dragMovesHim();
    void quickPressesSpeakOnlyTheNumberOnScreen();
    // Last: from the first finger on, Qt lists a touch screen, and the keypad shows.
    void fingerDragMovesHim();
    void tapOnHimRepeats();

private:
    ui::Tavola &w() { return *m_game->window(); }
    game::Game *newGame();
    // Runs each step on the next box the game opens, in turn, once the window manager has
    // taken the box up; returns at once, the steps run while the boxes are open.
    void onBoxes(QList<std::function<void(QWidget *)>> steps);

    testsupport::XClient m_x;
    QTimer m_boxWatch;
    QPointer<QWidget> m_lastBox;
    QList<std::function<void(QWidget *)>> m_boxSteps;
    character::WizardCharacter &merlin()
    {
        return *static_cast<character::WizardAgent *>(m_game->Agent1())
                    ->find(QStringLiteral("Merlin"));
    }
    QList<QRect> readAreas() { return testsupport::readAreas(w()); }
    void dragHim(const std::function<void(int step, QPoint at)> &step, QPointF &from);
    // A point on his robe, in window coordinates.
    QPoint robe();
    // Waits until Merlin has done all he was asked and the mouse takes his robe; the title of
    // the next modal box goes to nextBoxTitle (closeNextBox()).
    bool merlinAtRest(QString &nextBoxTitle);
    // The title of the next modal box, which it then closes.
    void closeNextBox(QString &title);

    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    testsupport::MemoryStore m_store; // every option at its default, but where a row says
    game::Game *m_game = nullptr;
};

void TestRealWindow::init()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !m_x.isConnected())
        QFAIL("needs an X display with a window manager (run through ./check)");
    m_draw = {};
    m_clock = {};
    m_store.settings = {};
    if (QTest::currentDataTag() && QByteArray(QTest::currentDataTag()) == "keypad")
        m_store.settings.tastierino = game::Tastierino::Sempre;
    m_game = newGame();
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw.draws, 1);
}

game::Game *TestRealWindow::newGame()
{
    return new game::Game({m_dialogs, m_clock, m_draw,
                           [](QWidget *window) {
                               // Everything forty times faster, silent.
                               return new character::WizardAgent(window, {}, 0.025);
                           },
                           [](int) {}, &m_store});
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

// openbox focuses a window as it maps it, so the activation can wait in the queue right behind
// the first expose (here the test holds the event loop until the X server has given the window
// its focus). The first frame then already shows the first number, not the designed texts
// painted over at once.
void TestRealWindow::firstFrameShowsTheFirstNumber()
{
    delete m_game;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_draw = {};
    m_draw.next = {7};
    m_game = newGame();
    QVERIFY(m_game->start());
    const QString designed = w().Text2->text();
    const auto *painted = new PaintedTexts(w().Text2);
    const WId window = w().winId();
    for (int i = 0; i < 500 && m_x.inputFocus() != window; ++i)
        QThread::msleep(10);
    QCOMPARE(m_x.inputFocus(), window);
    QThread::msleep(100); // for Qt's reader thread to take the focus event off the connection
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_VERIFY(painted->texts.contains(QStringLiteral("sette")));
    QCOMPARE(painted->texts.first(), QStringLiteral("sette"));
    QVERIFY(!painted->texts.contains(designed));
    QCOMPARE(m_draw.draws, 1);
}

// Its pictures are ICO files and PNGs: Qt reads the PNGs itself and the ICOs with one plugin.
// A picture read by guessing its format loads every other image plugin (SVG, GIF, JPEG) into
// the program for nothing.
void TestRealWindow::readsOnlyTheImageFormatsItUses()
{
    QTRY_VERIFY(!w().Text2->text().isEmpty()); // the window built, shown and speaking
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    QVERIFY(mapped.contains(QStringLiteral("imageformats/libqico")));
    for (const char *other :
         {"imageformats/libqsvg", "imageformats/libqgif", "imageformats/libqjpeg"})
        QVERIFY2(!mapped.contains(QLatin1String(other)), other);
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

QPoint TestRealWindow::robe()
{
    character::WizardCharacter &c = merlin();
    return (c.place() + QPointF(c.drawnSize().width() / 2, c.drawnSize().height() * 0.75))
        .toPoint();
}

bool TestRealWindow::merlinAtRest(QString &nextBoxTitle)
{
    closeNextBox(nextBoxTitle);
    character::WizardCharacter &c = merlin();
    return QTest::qWaitFor([&] { return c.isIdle() && !c.isAnimating(); }, 20000) &&
           QTest::qWaitFor([&] { return c.grip()->figure().contains(robe()); }, 5000);
}

void TestRealWindow::closeNextBox(QString &title)
{
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, &title] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
            poll->deleteLater();
        }
    });
    poll->start(20);
}

void TestRealWindow::tutorNeverCoversWhatTheChildReads_data()
{
    QTest::addColumn<bool>("keypad");
    QTest::newRow("defaults") << false;
    // The keypad ("tastierino=true") takes the column right of the scores: on an 800×600
    // screen no place is clear of everything, even for half of him.
    QTest::newRow("keypad") << true;
}

// Every few milliseconds of a game, with the cheers of 2, 5 and 10 right
// answers and a long wrong-answer verdict: nothing he draws and no balloon
// ever lies on the words, the answer, the verdict, the scores and their
// headings, or the buttons. Also on a small screen of its own (tst_realwindow_800).
void TestRealWindow::tutorNeverCoversWhatTheChildReads()
{
    QFETCH(bool, keypad);
    QCOMPARE(w().keypad->isVisible(), keypad);
    // Run on a screen of its own, the one ctest names; there the window is drawn smaller.
    if (const QString named = qEnvironmentVariable("CONTALESTO_SCREEN"); !named.isEmpty()) {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), named);
        QVERIFY(w().scale() < 1);
    }
    character::WizardCharacter &c = merlin();
    auto file = std::make_shared<character::CharacterFile>(c.file());
    character::Puppet puppet(file);
    int looks = 0;
    QStringList covered;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!c.isVisible())
            return;
        ++looks;
        // As drawn: smaller on a small screen, or where no place is clear for all of him.
        if (puppet.size().height() != c.drawnSize().height())
            puppet.setHeight(c.drawnSize().height(), 1);
        const QList<QRect> areas = readAreas();
        const QRect box = puppet.reach().translated(c.place()).toAlignedRect();
        QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            puppet.paint(p, c.place() - box.topLeft(), c.posture());
        }
        for (const QRect &area : areas) {
            const QRect r = area.translated(-box.topLeft()) & img.rect();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qAlpha(img.pixel(x, y)) > 24)
                        covered << QStringLiteral("him at %1,%2 (%3 standing at %4,%5)")
                                       .arg(x + box.left())
                                       .arg(y + box.top())
                                       .arg(c.file().animations.value(c.currentAnimation()).name)
                                       .arg(c.place().x())
                                       .arg(c.place().y());
            if (!c.balloon().isVisible())
                continue;
            const QRectF body = c.balloon().body();
            if (body.intersects(QRectF(area)))
                covered << QStringLiteral("balloon on %1,%2").arg(area.x()).arg(area.y());
            // Nor its tail, from the body's edge to his mouth.
            const QPointF tip = c.balloon().tip();
            const QPointF from(std::clamp(tip.x(), body.left(), body.right()),
                               std::clamp(tip.y(), body.top(), body.bottom()));
            for (int i = 0; i <= 20; ++i)
                if (QRectF(area).contains(from + (tip - from) * (i / 20.0))) {
                    covered << QStringLiteral("tail on %1,%2").arg(area.x()).arg(area.y());
                    break;
                }
        }
    });
    watch.start(15);
    m_draw.next = {1, 454, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto exercise = [&] {
        QTest::mouseClick(w().cmdNext, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    };
    exercise();
    // A wrong answer: the verdict grows long with the words.
    QTest::keyClicks(w().Text3, QStringLiteral("9"));
    QTest::keyClick(w().Text3, Qt::Key_Return);
    QTest::qWait(300);
    for (const qint16 correct : {2, 5, 10}) {
        m_game->state().CorrectCount = correct;
        exercise();
    }
    watch.stop();
    QVERIFY(looks > 50);
    QVERIFY2(covered.isEmpty(), qPrintable(covered.mid(0, 5).join(QStringLiteral("; "))));
}

void TestRealWindow::clickOnHimOpensNothing()
{
    QString title;
    QVERIFY2(merlinAtRest(title), "he does not come to rest with the mouse on his robe");
    character::WizardCharacter &c = merlin();
    QSignalSpy clicked(&c, &character::Character::clicked);
    QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {}, robe());
    QTest::qWait(300);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(title, QString()); // no box

    // Bare surface just beside him is the window's: the end-time box.
    QPoint beside = robe();
    while (c.grip()->figure().contains(beside) || c.grip()->geometry().contains(beside))
        beside.rx() -= 10;
    beside.rx() -= 10;
    QCOMPARE(w().childAt(beside), w().centralWidget());
    QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {}, beside);
    QTRY_COMPARE(title, QStringLiteral("Il gioco termina alle ore"));
    QCOMPARE(clicked.count(), 1);
}

// Drags him by his robe 200 px right and 80 px up in 20 steps with `step` (the first step
// presses, the last lifts), and checks that he stays where he was left, that it was no click on
// him and that nothing beneath him took it. `from` is where he stood before.
void TestRealWindow::dragHim(const std::function<void(int step, QPoint at)> &step, QPointF &from)
{
    QString title;
    QVERIFY2(merlinAtRest(title), "he does not come to rest with the mouse on his robe");
    character::WizardCharacter &c = merlin();
    QSignalSpy clicked(&c, &character::Character::clicked);
    from = c.place();
    const QPoint start = robe();
    for (int i = 0; i <= 21; ++i)
        step(i, start + QPoint(std::min(i, 20) * 10, -std::min(i, 20) * 4));
    QCOMPARE(c.place(), from + QPointF(200, -80));
    QTest::qWait(500); // he stays where he was left
    QCOMPARE(c.place(), from + QPointF(200, -80));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(title, QString());
}

void TestRealWindow::dragMovesHim()
{
    QWindow *win = w().windowHandle();
    QPointF from;
    dragHim(
        [win](int i, QPoint at) {
            if (i == 0)
                QTest::mousePress(win, Qt::LeftButton, {}, at);
            else if (i <= 20)
                QTest::mouseMove(win, at, 10);
            else
                QTest::mouseRelease(win, Qt::LeftButton, {}, at, 10);
        },
        from);
    if (QTest::currentTestFailed())
        return;
    // Until the next exercise sends him back.
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(merlin().place(), from, 20000);
}

// On a whiteboard: a finger drags him as the mouse does (he takes no touch events: Qt makes
// them a mouse's), and leaves him where it is lifted.
void TestRealWindow::fingerDragMovesHim()
{
    QWindow *win = w().windowHandle();
    QPointingDevice *screen = testsupport::touchScreen();
    const int finger = 1;
    QPointF from;
    dragHim(
        [win, screen](int i, QPoint at) {
            if (i > 0)
                QTest::qWait(10);
            if (i == 0)
                QTest::touchEvent(win, screen).press(finger, at, win);
            else if (i <= 20)
                QTest::touchEvent(win, screen).move(finger, at, win);
            else
                QTest::touchEvent(win, screen).release(finger, at, win);
        },
        from);
}

// A tap on him is a click: he says the number on screen again, once, and no box opens.
void TestRealWindow::tapOnHimRepeats()
{
    QString title;
    QVERIFY2(merlinAtRest(title), "he does not come to rest with the mouse on his robe");
    character::WizardCharacter &c = merlin();
    QSignalSpy clicked(&c, &character::Character::clicked);
    QStringList spoken;
    connect(&c, &character::WizardCharacter::started, this, [&](quint64, const QString &what) {
        if (what.startsWith(QStringLiteral("Speak ")))
            spoken << what.mid(6);
    });
    QWindow *win = w().windowHandle();
    const QPoint at = robe();
    QTest::touchEvent(win, testsupport::touchScreen()).press(2, at, win);
    QTest::touchEvent(win, testsupport::touchScreen()).release(2, at, win);
    QTRY_COMPARE_WITH_TIMEOUT(spoken.size(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    QTest::qWait(300);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(spoken, QStringList{w().Text2->text()});
    QVERIFY(!w().Text2->text().isEmpty());
    QCOMPARE(title, QString());
}

// The child presses "Nuovo calcolo" each time he has just begun to say the
// number: each number is cut short by the next exercise, none is said after
// it has left the screen, and the last is said to its end.
void TestRealWindow::quickPressesSpeakOnlyTheNumberOnScreen()
{
    character::WizardCharacter &c = merlin();
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    QStringList spoken;
    QList<quint64> speeches;
    QList<bool> ends;
    connect(&c, &character::WizardCharacter::started, this, [&](quint64 id, const QString &what) {
        if (!what.startsWith(QStringLiteral("Speak ")))
            return;
        spoken << what.mid(6);
        QCOMPARE(what.mid(6), w().Text2->text()); // the number on screen
        speeches << id;
        if (spoken.size() < 5)
            QTimer::singleShot(0, this, [this] { QTest::mouseClick(w().cmdNext, Qt::LeftButton); });
    });
    connect(&c, &character::WizardCharacter::finished, this, [&](quint64 id, bool ok) {
        if (speeches.contains(id))
            ends << ok;
    });
    m_draw.next = {101, 202, 303, 404, 505};
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(spoken.size() == 5 && c.isIdle() && !c.isAnimating(), 20000);
    QTest::qWait(100);
    QCOMPARE(spoken, (QStringList{"centouno", "duecentodue", "trecentotré", "quattrocentoquattro",
                                  "cinquecentocinque"}));
    QCOMPARE(ends, (QList<bool>{false, false, false, false, true}));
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
