// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's dialog under a real window manager, by the keyboard alone:
// Alt+I from the game, the title as the window manager reads it, the choice
// made with arrows, Tab, Space and Enter, and the focus back in the game; and
// the number said again on a real click on the tutor and on F5; a school's
// locked preset with the keypad, and a game played by clicks on it alone.
// The options' files live in a temporary folder the XDG variables point at.
#include "character/grip.h"
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/settingsstore.h"
#include "tests/support/fakes.h"
#include "ui/impostazionidialog.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

namespace {

// A text property of an X window as another client (the window manager, a
// task bar) reads it; null when the window has none.
QString windowProperty(WId window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return {};
    // _NET_WM_NAME(UTF8_STRING) = "Impostazioni"
    static const QRegularExpression value(QStringLiteral("= \"(.*)\"\\s*$"));
    const auto m = value.match(QString::fromUtf8(xprop.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Runs an action on the first window of type T that becomes active, once its activation has
// been handled: for a modal box that runs its own event loop, without looking for it on a timer.
template <typename T> class WhenActive : public QObject
{
public:
    explicit WhenActive(std::function<void(T *)> action) : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<T *>(watched);
        if (window && m_action && event->type() == QEvent::WindowActivate) {
            QMetaObject::invokeMethod(
                this,
                [this, target = QPointer<T>(window)] {
                    if (target && m_action)
                        std::exchange(m_action, nullptr)(target);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(T *)> m_action;
};

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void byKeyboardUnderTheWindowManager();
    void clickOnHimOrF5SaysItAgain();
    void lockedPresetPlayedByKeypadClicks();

private:
    void startGame();
    ui::Tavola &w() { return *m_game->window(); }
    character::WizardCharacter &merlin()
    {
        return *static_cast<character::WizardAgent *>(m_game->Agent1())
                    ->find(QStringLiteral("Merlin"));
    }

    QTemporaryDir m_root;
    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    std::unique_ptr<game::FileSettingsStore> m_store;
    game::Game *m_game = nullptr;
};

void TestSettingsDialog::initTestCase()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QFAIL("needs an X display with a window manager (run through ./check)");
    QVERIFY(m_root.isValid());
    qputenv("HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("user"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("school"))));
}

void TestSettingsDialog::init()
{
    m_draw = {};
    startGame();
}

void TestSettingsDialog::startGame()
{
    m_store = std::make_unique<game::FileSettingsStore>();
    m_game = new game::Game({m_dialogs, m_clock, m_draw,
                             [](QWidget *window) {
                                 // Everything forty times faster, silent.
                                 return new character::WizardAgent(window, {}, 0.025);
                             },
                             [](int) {}, m_store.get()});
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw.draws, 1);
}

void TestSettingsDialog::cleanup()
{
    delete m_game;
    m_game = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSettingsDialog::byKeyboardUnderTheWindowManager()
{
    QTRY_VERIFY(w().Text3->hasFocus());
    QString title;
    QString visibleTitle;
    bool worked = false;
    // Works the dialog once the window manager has made it the active window: keys go to it
    // from then on. (Run after the activation is handled, not inside it.)
    WhenActive<ui::ImpostazioniDialog> watch([&](ui::ImpostazioniDialog *dialog) {
        title = windowProperty(dialog->winId(), "_NET_WM_NAME");
        visibleTitle = windowProperty(dialog->winId(), "_NET_WM_VISIBLE_NAME");
        // Two ranges down to 20, Tab to listening, Space ticks it, Enter is OK.
        for (const Qt::Key key :
             {Qt::Key_Left, Qt::Key_Left, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), key);
        worked = true;
    });
    // Alt+I, the access key of "Impostazioni" on the menu bar.
    QTest::keyClick(w().windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(worked, 10000);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(title, QStringLiteral("Impostazioni"));
    QVERIFY2(visibleTitle.isNull() || visibleTitle == title, qPrintable(visibleTitle));
    QCOMPARE(m_game->settings(), (game::TeacherSettings{20, true}));
    // Back in the game where the child left it, with no new exercise.
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    QTRY_VERIFY(w().Text3->hasFocus());
    QTest::qWait(100);
    QCOMPARE(m_draw.draws, 1);
    // The next exercise draws fino a 20 and keeps its words back.
    QTest::keyClick(w().Text3, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_draw.draws, 2);
    QCOMPARE(m_draw.largest.last(), 20);
    QCOMPARE(w().Text2->text(), QString());
    // Kept for the next run.
    QCOMPARE(game::FileSettingsStore().load(), (game::TeacherSettings{20, true}));
}

void TestSettingsDialog::clickOnHimOrF5SaysItAgain()
{
    character::WizardCharacter &c = merlin();
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    const QPoint robe =
        (c.place() + QPointF(c.drawnSize().width() / 2, c.drawnSize().height() * 0.75)).toPoint();
    QTRY_VERIFY(c.grip()->figure().contains(robe));
    QSignalSpy started(&c, &character::WizardCharacter::started);
    const auto said = [&started] {
        QStringList speeches;
        for (const QList<QVariant> &s : std::as_const(started))
            if (s.at(1).toString().startsWith(QStringLiteral("Speak")))
                speeches << s.at(1).toString();
        return speeches;
    };

    // Three quick clicks where the child sees him: one repeat.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {}, robe);
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    QTest::qWait(200);
    QCOMPARE(said(), QStringList{QStringLiteral("Speak quarantadue")});
    QVERIFY(!QApplication::activeModalWidget()); // and no end-time box

    // F5 a few times, wherever the focus is: once more.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(w().windowHandle(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 20000);
    QTest::qWait(200);
    QCOMPARE(said(), (QStringList{"Speak quarantadue", "Speak quarantadue"}));
    QCOMPARE(m_draw.draws, 1);
}

void TestSettingsDialog::lockedPresetPlayedByKeypadClicks()
{
    // The school locks its preset, keypad always on; whatever the teacher's own file says
    // (an earlier test wrote one) counts for nothing.
    const QString preset = m_root.filePath(QStringLiteral("school/contalesto/contalesto.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(preset).path()));
    const auto removePreset = qScopeGuard([&preset] { QFile::remove(preset); });
    {
        QFile file(preset);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[dettato]\nbloccato=true\ntastierino=true\n");
    }
    cleanup();
    m_draw = {};
    m_draw.next = {305, 17, 8};
    startGame();
    QVERIFY(m_game->settings().bloccato);
    QVERIFY(!m_game->settings().ascolto);
    QVERIFY(w().keypad->isVisible());
    QTRY_VERIFY(w().Text3->hasFocus());

    // Clicks through the window system, where the keys are on the screen.
    const auto click = [this](const char *name) {
        QWidget *key = w().keypad->key(QStringLiteral("tasto") + QLatin1String(name));
        QVERIFY(key && key->isVisible());
        QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {},
                          key->mapTo(&w(), key->rect().center()));
    };
    for (const char *name : {"3", "0", "5", "Invio"})
        click(name);
    QCOMPARE(w().lblMessage->text(), QStringLiteral("Esatto, è incredibile!!!"));
    QVERIFY(w().cmdNext->hasFocus());
    click("Invio");
    QCOMPARE(m_draw.draws, 2);
    QVERIFY(w().Text3->hasFocus());
    for (const char *name : {"1", "6", "Cancella", "7", "Invio"})
        click(name);
    QCOMPARE(m_game->state().CorrectCount, 2);
    click("Invio");
    QCOMPARE(m_draw.draws, 3);
    for (const char *name : {"9", "Invio"})
        click(name);
    QCOMPARE(w().lblMessage->text(), QStringLiteral("Sbagliato!! 8"));
    QCOMPARE(m_game->state().WrongCount, 1);
    QVERIFY(w().cmdNext->hasFocus());
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
