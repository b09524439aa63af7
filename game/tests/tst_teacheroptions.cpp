// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's options in the game: the dialog driven by its keys, the
// options kept in their files (in temporary folders the XDG variables point
// at), the range of the draw, and listening dictation in the words box and in
// what a screen reader finds.
#include "game/game.h"
#include "game/settingsstore.h"
#include "tests/support/fakes.h"
#include "tests/support/recordingagent.h"
#include "tests/support/scripteddialogs.h"
#include "ui/impostazionidialog.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using game::FileSettingsStore;
using game::Game;
using game::TeacherSettings;

namespace {

// Every text a screen reader can reach in the widget's accessible tree,
// skipping what is not on screen.
QStringList accessibleTexts(QAccessibleInterface *node)
{
    QStringList texts;
    if (!node || node->state().invisible)
        return texts;
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts << node->text(kind);
    if (QAccessibleTextInterface *text = node->textInterface())
        texts << text->text(0, text->characterCount());
    if (QAccessibleValueInterface *value = node->valueInterface())
        texts << value->currentValue().toString();
    for (int i = 0; i < node->childCount(); ++i)
        texts << accessibleTexts(node->child(i));
    return texts;
}

} // namespace

class TestTeacherOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noSettingsPlaysAsDesigned();
    void schoolPresetApplies();
    void choiceAppliesFromNextExerciseAndSurvivesRestart();
    void annullaChangesNothing_data();
    void annullaChangesNothing();
    void dialogIsOneOfTheBoxes();
    void unsavedChoiceIsToldAndStillApplies();
    void listeningHidesUntilJudged_data();
    void listeningHidesUntilJudged();
    void listeningAcrossExercises();
    void sayAgainQueuedOnce_data();
    void sayAgainQueuedOnce();
    void sayAgainFollowsTheExercise();

private:
    QString folder(const QString &name) const
    {
        return m_root.path() + QStringLiteral("/%1/").arg(m_test) + name;
    }
    QString userFile() const
    {
        return folder(QStringLiteral("user")) + QStringLiteral("/contalesto/contalesto.conf");
    }
    void preset(const QByteArray &content);
    void makeGame();
    void start();
    ui::Tavola &w() { return *m_game->window(); }
    void answer(const QString &text);
    // Opens "Impostazioni" from the menu bar and presses the keys in it.
    void inDialog(const QList<int> &keys, const std::function<void()> &whileOpen = {});
    QStringList spoken() const;
    testsupport::RecordingCharacter &merlin() const
    {
        auto *agent = static_cast<testsupport::RecordingAgent *>(m_game->Agent1());
        return *agent->find(Game::CharacterName);
    }
    // "F5" on the window, or "click" on the tutor.
    void sayAgain(const QString &how);

    QTemporaryDir m_root;
    int m_test = 0;
    QStringList m_log;
    std::unique_ptr<testsupport::ScriptedDialogs> m_dialogs;
    testsupport::FixedClock m_clock;
    std::unique_ptr<testsupport::ScriptedDraw> m_draw;
    std::unique_ptr<FileSettingsStore> m_store;
    Game *m_game = nullptr;
    bool m_dialogSeen = false;
};

void TestTeacherOptions::initTestCase()
{
    QVERIFY(m_root.isValid());
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
}

void TestTeacherOptions::init()
{
    ++m_test;
    qputenv("HOME", QFile::encodeName(folder(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder(QStringLiteral("user"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder(QStringLiteral("school"))));
    m_log.clear();
    makeGame();
}

void TestTeacherOptions::makeGame()
{
    m_dialogs = std::make_unique<testsupport::ScriptedDialogs>();
    m_draw = std::make_unique<testsupport::ScriptedDraw>();
    m_store = std::make_unique<FileSettingsStore>();
    m_game = new Game(
        {*m_dialogs, m_clock, *m_draw,
         [this](QWidget *window) { return new testsupport::RecordingAgent(m_log, window); },
         [](int) {}, m_store.get()});
}

void TestTeacherOptions::cleanup()
{
    delete m_game;
    m_game = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTeacherOptions::preset(const QByteArray &content)
{
    const QString path = folder(QStringLiteral("school")) + QStringLiteral("/contalesto");
    QVERIFY(QDir().mkpath(path));
    QFile file(path + QStringLiteral("/contalesto.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestTeacherOptions::start()
{
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw->draws, 1);
}

void TestTeacherOptions::answer(const QString &text)
{
    w().Text3->setFocus();
    w().Text3->setText(QString());
    QTest::keyClicks(w().Text3, text);
    QTest::keyClick(w().Text3, Qt::Key_Return);
}

void TestTeacherOptions::inDialog(const QList<int> &keys, const std::function<void()> &whileOpen)
{
    m_dialogSeen = false;
    // Looks for the dialog until it is up and active, then works it.
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, keys, whileOpen] {
        auto *dialog = qobject_cast<ui::ImpostazioniDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        poll->deleteLater();
        poll->stop();
        m_dialogSeen = true;
        if (whileOpen)
            whileOpen();
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    poll->start();
    w().Impostazioni->trigger();
    QVERIFY(m_dialogSeen);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestTeacherOptions::sayAgain(const QString &how)
{
    if (how == QLatin1String("F5"))
        QTest::keyClick(w().windowHandle(), Qt::Key_F5);
    else
        emit merlin().clicked();
}

QStringList TestTeacherOptions::spoken() const
{
    QStringList result;
    for (const QString &entry : m_log)
        if (entry.startsWith(QStringLiteral("Speak")))
            result << entry;
    return result;
}

void TestTeacherOptions::noSettingsPlaysAsDesigned()
{
    m_draw->next = {42};
    start();
    QCOMPARE(m_game->settings(), TeacherSettings{});
    QCOMPARE(m_draw->largest, QList<int>{999});
    QCOMPARE(w().Text2->text(), QStringLiteral("quarantadue"));
    QCOMPARE(m_log.mid(6),
             (QStringList{"Show", "MoveTo 250 175", "Play Greet", "Speak quarantadue"}));
    QVERIFY(!QFileInfo::exists(userFile()));
}

void TestTeacherOptions::schoolPresetApplies()
{
    preset("[dettato]\nmassimo=20\nascolto=true\n");
    m_draw->next = {17};
    start();
    QCOMPARE(m_game->settings(), (TeacherSettings{20, true}));
    QCOMPARE(m_draw->largest, QList<int>{20});
    QCOMPARE(w().Text2->text(), QString());
    QCOMPARE(spoken().last(), QStringLiteral("SpeakUnseen diciassette"));
}

void TestTeacherOptions::choiceAppliesFromNextExerciseAndSurvivesRestart()
{
    m_draw->next = {345, 17, 8};
    start();
    // Fino a 20 and listening, by the keyboard: two ranges down, Tab to the
    // box, Space to tick it, Enter for OK.
    inDialog({Qt::Key_Left, Qt::Key_Left, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return});
    QCOMPARE(m_game->settings(), (TeacherSettings{20, true}));
    // The number on screen stays, words and all.
    QCOMPARE(w().Text1->text(), QStringLiteral("345"));
    QCOMPARE(w().Text2->text(), QStringLiteral("trecentoquarantacinque"));
    QCOMPARE(m_draw->draws, 1);
    QVERIFY(m_dialogs->shown.isEmpty());

    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_draw->largest, (QList<int>{999, 20}));
    QCOMPARE(w().Text1->text(), QStringLiteral("17"));
    QCOMPARE(w().Text2->text(), QString());
    QCOMPARE(spoken().last(), QStringLiteral("SpeakUnseen diciassette"));

    // A later run finds the choice.
    cleanup();
    makeGame();
    start();
    QCOMPARE(m_game->settings(), (TeacherSettings{20, true}));
    QCOMPARE(m_draw->largest, QList<int>{20});
    QFile file(userFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[dettato]\nascolto=true\nmassimo=20\n"));
}

void TestTeacherOptions::annullaChangesNothing_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("Escape") << QList<int>{Qt::Key_Left, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Escape};
    QTest::newRow("Annulla") << QList<int>{Qt::Key_Left, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab,
                                           Qt::Key_Return};
    QTest::newRow("OK on the same choice")
        << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Return};
}

void TestTeacherOptions::annullaChangesNothing()
{
    QFETCH(QList<int>, keys);
    start();
    inDialog(keys);
    QCOMPARE(m_game->settings(), TeacherSettings{});
    QVERIFY(!QFileInfo::exists(userFile())); // written only when something changed
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_draw->largest, (QList<int>{999, 999}));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTeacherOptions::dialogIsOneOfTheBoxes()
{
    start();
    m_game->state().EndTime = QTime(9, 0);
    m_clock.time.setTime(QTime(10, 0));
    // The end-time clock waits while the dialog is open: no notice, no new
    // game pulling the window away from under it.
    inDialog({Qt::Key_Escape}, [this] { m_game->ClockTick(); });
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_dialogs->beeps, 0);
    m_dialogs->script << 1 << 7;
    m_game->ClockTick();
    QCOMPARE(m_dialogs->beeps, 1);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Fine"));
}

void TestTeacherOptions::unsavedChoiceIsToldAndStillApplies()
{
    QVERIFY(QDir().mkpath(userFile())); // a folder where the file should be
    start();
    inDialog({Qt::Key_Left, Qt::Key_Return});
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].title, QStringLiteral("Impostazioni"));
    QVERIFY(m_dialogs->shown[0].prompt.startsWith(
        QStringLiteral("Non è stato possibile salvare le impostazioni")));
    QCOMPARE(m_dialogs->shown[0].style, 48);
    QCOMPARE(m_game->settings(), (TeacherSettings{100, false}));
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_draw->largest.last(), 100);
}

void TestTeacherOptions::listeningHidesUntilJudged_data()
{
    QTest::addColumn<bool>("ascolto");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("as designed, right") << false << "42"
                                        << "Esatto, è incredibile!!!";
    QTest::newRow("listening, right") << true << "42"
                                      << "Esatto, è incredibile!!!";
    QTest::newRow("listening, wrong") << true << "24"
                                      << "Sbagliato!! 42";
    QTest::newRow("listening, empty answer") << true << ""
                                             << "Sbagliato!! 42";
}

void TestTeacherOptions::listeningHidesUntilJudged()
{
    QFETCH(bool, ascolto);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    const QString words = QStringLiteral("quarantadue");
    if (ascolto)
        preset("[dettato]\nascolto=true\n");
    m_draw->next = {42};
    start();

    // He says the number either way; with the words held back his balloon
    // shows a sign instead of them.
    QCOMPARE(spoken().last(),
             (ascolto ? QStringLiteral("SpeakUnseen ") : QStringLiteral("Speak ")) + words);
    const auto shown = [&] {
        const QStringList texts =
            accessibleTexts(QAccessible::queryAccessibleInterface(m_game->window()));
        // Some text holds the words: no text of any widget may while they are kept back.
        return texts.filter(words).size() > 0;
    };
    QCOMPARE(w().Text2->text(), ascolto ? QString() : words);
    QCOMPARE(w().Text2->displayText(), ascolto ? QString() : words);
    QCOMPARE(shown(), !ascolto);
    auto *box = QAccessible::queryAccessibleInterface(w().Text2);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Numero da scrivere"));
    QCOMPARE(box->text(QAccessible::Description), ascolto ? QString() : words);

    // Typing reveals nothing; the verdict does.
    w().Text3->setFocus();
    QTest::keyClicks(w().Text3, typed);
    QCOMPARE(shown(), !ascolto);
    QTest::keyClick(w().Text3, Qt::Key_Return);
    QCOMPARE(w().lblMessage->text(), verdict);
    QCOMPARE(w().Text2->text(), words);
    QCOMPARE(box->text(QAccessible::Description), words);
    QVERIFY(shown());
    QCOMPARE(m_game->state().CorrectCount + m_game->state().WrongCount, 1);
    // A second Enter judges again and leaves the words shown.
    answer(QStringLiteral("42"));
    QCOMPARE(w().Text2->text(), words);
}

void TestTeacherOptions::listeningAcrossExercises()
{
    preset("[dettato]\nascolto=true\n");
    m_draw->next = {5, 6, 7};
    start();
    QCOMPARE(w().Text2->text(), QString());
    // Moving on unanswered never shows the words of the number left behind,
    // and the next number's are kept back too.
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(w().Text2->text(), QString());
    QCOMPARE(w().lblMessage->text(), QString());
    QCOMPARE(m_game->state().WrongCount, 0);
    answer(QStringLiteral("6"));
    QCOMPARE(w().Text2->text(), QStringLiteral("sei"));
    // Turned off mid-exercise: the next exercise shows its words again.
    inDialog({Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return});
    QCOMPARE(m_game->settings(), TeacherSettings{});
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(w().Text2->text(), QStringLiteral("sette"));
    QCOMPARE(spoken(), (QStringList{QStringLiteral("Speak ") + Game::Introduction,
                                    "SpeakUnseen cinque", "SpeakUnseen sei", "Speak sette"}));
}

void TestTeacherOptions::sayAgainQueuedOnce_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::newRow("F5 once") << QStringList{"F5"};
    QTest::newRow("F5 five times") << QStringList{"F5", "F5", "F5", "F5", "F5"};
    QTest::newRow("clicks on him") << QStringList{"click", "click", "click"};
    QTest::newRow("both") << QStringList{"click", "F5", "click", "F5"};
}

// Behind what he is doing now, one repeat at most waits, however often the
// child asks; once he has said it, the child may ask again.
void TestTeacherOptions::sayAgainQueuedOnce()
{
    QFETCH(QStringList, presses);
    m_draw->next = {42, 7};
    start();
    merlin().hold(true); // still busy with the exercise when the child asks
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    const QStringList dictation = {"Show", "MoveTo 250 175", "Play Greet", "Speak sette"};
    m_log.clear();
    for (const QString &how : presses)
        sayAgain(how);
    QCOMPARE(m_log, QStringList{QStringLiteral("Speak sette")});
    merlin().catchUp();
    QCOMPARE(merlin().done().mid(merlin().done().size() - 5),
             dictation + QStringList{QStringLiteral("Speak sette")});

    for (const QString &how : presses)
        sayAgain(how);
    QCOMPARE(m_log, (QStringList{"Speak sette", "Speak sette"}));
    QVERIFY(w().Text3->hasFocus()); // the child goes on typing
}

void TestTeacherOptions::sayAgainFollowsTheExercise()
{
    preset("[dettato]\nascolto=true\n");
    m_draw->next = {42, 0, 9};
    start();
    merlin().hold(true);
    // Words held back: the repeat keeps them out of the balloon too.
    m_log.clear();
    sayAgain(QStringLiteral("F5"));
    QCOMPARE(m_log, QStringList{QStringLiteral("SpeakUnseen quarantadue")});
    // A new exercise drops the repeat still waiting with the rest of the old number...
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QVERIFY(m_log.contains(QStringLiteral("Stop SpeakUnseen quarantadue")));
    // ... and a drawn 0 has no words to say again.
    m_log.clear();
    sayAgain(QStringLiteral("F5"));
    sayAgain(QStringLiteral("click"));
    QCOMPARE(m_log, QStringList());

    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    m_log.clear();
    sayAgain(QStringLiteral("click"));
    QCOMPARE(m_log, QStringList{QStringLiteral("SpeakUnseen nove")});
    merlin().catchUp();
    // Once judged, the words are on screen and in the balloon again.
    answer(QStringLiteral("9"));
    sayAgain(QStringLiteral("F5"));
    QCOMPARE(m_log.last(), QStringLiteral("Speak nove"));
}

QTEST_MAIN(TestTeacherOptions)
#include "tst_teacheroptions.moc"
