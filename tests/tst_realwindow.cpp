// SPDX-License-Identifier: GPL-3.0-or-later
// What only a real window manager shows: maximising, activation, focus coming
// back from other windows and from our own boxes, minimising.
#include "character/animationplayer.h"
#include "character/puppet.h"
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
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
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
    void tutorNeverCoversWhatTheChildReads();
    void clickOnHimOpensNothing();
    void dragMovesHim();
    void quickPressesSpeakOnlyTheNumberOnScreen();

private:
    ui::Tavola &w() { return *m_game->window(); }
    character::WizardCharacter &merlin()
    {
        return *static_cast<character::WizardAgent *>(m_game->Agent1())
                    ->find(QStringLiteral("Merlin"));
    }
    QList<QRect> readAreas();
    // A point on his robe, in window coordinates.
    QPoint robe();
    // The title of the next modal box, which it then closes.
    void closeNextBox(QString &title);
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

QList<QRect> TestRealWindow::readAreas()
{
    QList<QRect> areas;
    for (QWidget *a : std::initializer_list<QWidget *>{
             w().Text2, w().Text3, w().lblMessage, w().lblScore, w().lblScore1, w().lblScore2,
             w().Label6, w().Label1, w().Label3, w().cmdNext, w().cmdExit})
        areas << QRect(a->mapTo(&w(), QPoint(0, 0)), a->size());
    return areas;
}

QPoint TestRealWindow::robe()
{
    character::WizardCharacter &c = merlin();
    return (c.place() + QPointF(c.drawnSize().width() / 2, c.drawnSize().height() * 0.75))
        .toPoint();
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

// Every few milliseconds of a game, with the cheers of 2, 5 and 10 right
// answers and a long wrong-answer verdict: nothing he draws and no balloon
// ever lies on the words, the answer, the verdict, the scores and their
// headings, or the buttons.
void TestRealWindow::tutorNeverCoversWhatTheChildReads()
{
    character::WizardCharacter &c = merlin();
    auto file = std::make_shared<character::CharacterFile>(c.file());
    character::Puppet puppet(file);
    puppet.setHeight(c.Height(), 1);
    int looks = 0;
    QStringList covered;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!c.isVisible())
            return;
        ++looks;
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
            if (c.balloon().isVisible() && c.balloon().body().intersects(QRectF(area)))
                covered << QStringLiteral("balloon on %1,%2").arg(area.x()).arg(area.y());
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
    character::WizardCharacter &c = merlin();
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    QTRY_VERIFY(c.grip()->figure().contains(robe()));
    QSignalSpy clicked(&c, &character::Character::clicked);
    QString title;
    closeNextBox(title);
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

void TestRealWindow::dragMovesHim()
{
    character::WizardCharacter &c = merlin();
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    QTRY_VERIFY(c.grip()->figure().contains(robe()));
    QSignalSpy clicked(&c, &character::Character::clicked);
    QString title;
    closeNextBox(title);
    const QPointF from = c.place();
    const QPoint start = robe();
    QWindow *win = w().windowHandle();
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 20; ++step)
        QTest::mouseMove(win, start + QPoint(step * 10, -step * 4), 10);
    QTest::mouseRelease(win, Qt::LeftButton, {}, start + QPoint(200, -80), 10);
    QCOMPARE(c.place(), from + QPointF(200, -80));
    QTest::qWait(500); // he stays where he was dropped
    QCOMPARE(c.place(), from + QPointF(200, -80));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(title, QString());
    // Until the next exercise sends him back.
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(c.place(), from, 20000);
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

QTEST_MAIN(TestRealWindow)
#include "tst_realwindow.moc"
