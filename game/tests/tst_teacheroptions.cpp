// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's options in the game: the dialog answered through the boxes'
// seam, the options kept in their files (in temporary folders the XDG variables point
// at), the range of the draw, and listening dictation in the words box and in
// what a screen reader finds.
#include "game/dialogs.h"
#include "game/game.h"
#include "game/settingsstore.h"
#include "tests/support/accessibletexts.h"
#include "tests/support/fakes.h"
#include "tests/support/recordingagent.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/taps.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using game::Dialogs;
using game::FileSettingsStore;
using game::Game;
using game::TeacherSettings;

Q_DECLARE_METATYPE(std::optional<TeacherSettings>)

namespace {

// The boxes the game showed other than the teacher's dialog.
QStringList otherBoxes(const testsupport::ScriptedDialogs &dialogs)
{
    QStringList result;
    for (const auto &box : dialogs.shown)
        if (box.kind != QLatin1String("Impostazioni"))
            result << box.prompt;
    return result;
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
    void lockedPresetChangesNothing();
    void optionsLineFollowsTheOptions();
    // Before any test that makes a touch screen: Qt keeps it listed from then on.
    void linesReadableOnEveryTint();
    void keypadWhenShown_data();
    void keypadWhenShown();
    void keypadPlaysAGame_data();
    void keypadPlaysAGame();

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
    // Opens "Impostazioni" from the menu bar; the box answers with the options given (none:
    // Annulla) after running whileOpen under it.
    void inDialog(const std::optional<TeacherSettings> &answer,
                  const std::function<void()> &whileOpen = {});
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

void TestTeacherOptions::inDialog(const std::optional<TeacherSettings> &answer,
                                  const std::function<void()> &whileOpen)
{
    const TeacherSettings before = m_game->settings();
    const qsizetype shown = m_dialogs->shown.size();
    m_dialogs->settingsScript << answer;
    m_dialogs->whileOpen = whileOpen;
    w().Impostazioni->trigger();
    QVERIFY(m_dialogs->shown.size() > shown);
    QCOMPARE(m_dialogs->shown[shown].kind, QStringLiteral("Impostazioni"));
    // Opened on the options in force.
    QVERIFY(m_dialogs->shown[shown].settings == before);
    QVERIFY(m_dialogs->settingsScript.isEmpty());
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
    // Fino a 20 and listening.
    inDialog(TeacherSettings{20, true});
    QCOMPARE(m_game->settings(), (TeacherSettings{20, true}));
    // The number on screen stays, words and all.
    QCOMPARE(w().Text1->text(), QStringLiteral("345"));
    QCOMPARE(w().Text2->text(), QStringLiteral("trecentoquarantacinque"));
    QCOMPARE(m_draw->draws, 1);
    QCOMPARE(otherBoxes(*m_dialogs), QStringList());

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
    // Escape and the Annulla button both give none (tst_impostazionidialog presses them).
    QTest::addColumn<std::optional<TeacherSettings>>("answer");
    QTest::newRow("Annulla") << std::optional<TeacherSettings>();
    QTest::newRow("OK on the same choice") << std::optional<TeacherSettings>(TeacherSettings{});
}

void TestTeacherOptions::annullaChangesNothing()
{
    QFETCH(std::optional<TeacherSettings>, answer);
    start();
    inDialog(answer);
    QCOMPARE(m_game->settings(), TeacherSettings{});
    QVERIFY(!QFileInfo::exists(userFile())); // written only when something changed
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_draw->largest, (QList<int>{999, 999}));
    QCOMPARE(otherBoxes(*m_dialogs), QStringList());
}

void TestTeacherOptions::dialogIsOneOfTheBoxes()
{
    start();
    m_game->state().EndTime = QTime(9, 0);
    m_clock.time.setTime(QTime(10, 0));
    // The end-time clock waits while the dialog is open: no notice, no new
    // game pulling the window away from under it.
    inDialog(std::nullopt, [this] { m_game->ClockTick(); });
    QCOMPARE(otherBoxes(*m_dialogs), QStringList());
    QCOMPARE(m_dialogs->beeps, 0);
    m_dialogs->script << 1 << 7;
    m_game->ClockTick();
    QCOMPARE(m_dialogs->beeps, 1);
    QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("Fine"));
}

void TestTeacherOptions::unsavedChoiceIsToldAndStillApplies()
{
    QVERIFY(QDir().mkpath(userFile())); // a folder where the file should be
    start();
    inDialog(TeacherSettings{100, false});
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[1].kind, QStringLiteral("MsgBox"));
    QCOMPARE(m_dialogs->shown[1].title, QStringLiteral("Impostazioni"));
    QVERIFY(m_dialogs->shown[1].prompt.startsWith(
        QStringLiteral("Non è stato possibile salvare le impostazioni")));
    QCOMPARE(m_dialogs->shown[1].style, 48);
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
            testsupport::accessibleTexts(QAccessible::queryAccessibleInterface(m_game->window()));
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
    inDialog(TeacherSettings{999, false});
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

// A child saved a range earlier; then the school locked its preset: the preset is in force,
// the dialog shows it and changes nothing, and nothing is written.
void TestTeacherOptions::lockedPresetChangesNothing()
{
    preset("[dettato]\nbloccato=true\nmassimo=20\n");
    const QString path = userFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[dettato]\nmassimo=100\nascolto=true\n");
    }
    m_draw->next = {17, 3};
    start();
    TeacherSettings expected{20, false};
    expected.bloccato = true;
    QVERIFY(m_game->settings() == expected);
    QCOMPARE(m_draw->largest, QList<int>{20});
    QCOMPARE(w().Text2->text(), QStringLiteral("diciassette"));
    const QString line = QStringLiteral("Numeri fino a 20 · impostazioni bloccate dalla scuola");
    QCOMPARE(w().lblOptions->text(), line);
    QCOMPARE(w().Impostazioni->toolTip(), line);

    // Whatever the box were answered, nothing changes.
    inDialog(TeacherSettings{10, true});
    QVERIFY(m_dialogs->shown.last().settings.bloccato);
    QVERIFY(m_game->settings() == expected);
    QCOMPARE(otherBoxes(*m_dialogs), QStringList()); // no "could not save" either
    QTest::mouseClick(w().cmdNext, Qt::LeftButton);
    QCOMPARE(m_draw->largest, (QList<int>{20, 20}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[dettato]\nmassimo=100\nascolto=true\n"));
}

// The window shows the options in force whenever they are not the defaults, at once.
void TestTeacherOptions::optionsLineFollowsTheOptions()
{
    start();
    const QString designedTip = w().Impostazioni->toolTip();
    QCOMPARE(w().lblOptions->text(), QString());
    inDialog(TeacherSettings{100, true});
    const QString line = QStringLiteral("Numeri fino a 100 · dettato ad ascolto");
    QCOMPARE(w().lblOptions->text(), line);
    QCOMPARE(w().Impostazioni->toolTip(), line);
    // A new game's window shows them too.
    m_dialogs->script << Dialogs::Yes;
    w().Next->trigger();
    QCOMPARE(w().lblOptions->text(), line);
    inDialog(TeacherSettings{});
    QCOMPARE(w().lblOptions->text(), QString());
    QCOMPARE(w().Impostazioni->toolTip(), designedTip);
}

namespace {

// Contrast of two colours as screen-reading guidance measures it: 1 (none) to 21.
qreal contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](qreal v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The added lines have no fill of their own: they must read on whatever tint the game has
// given the window, from the first exercise to a long game's (3:1 and more, as for large text).
void TestTeacherOptions::linesReadableOnEveryTint()
{
    start();
    for (const qint16 correct : {0, 5, 60, 130, 32767}) {
        for (const qint16 wrong : {0, 1, 4, 5, 100, 235, 32767}) {
            const QColor tint = QColor::fromRgb(game::tint(correct, wrong));
            for (ui::Label *line : {w().lblHint, w().lblOptions, w().lblAudio}) {
                QVERIFY2(contrast(line->foreColor(), tint) >= 3.0,
                         qPrintable(QStringLiteral("%1 on %2 after %3 right, %4 wrong")
                                        .arg(line->objectName(), tint.name())
                                        .arg(correct)
                                        .arg(wrong)));
            }
        }
    }
}

void TestTeacherOptions::keypadWhenShown_data()
{
    QTest::addColumn<QByteArray>("preset");
    QTest::addColumn<bool>("touchScreen");
    QTest::addColumn<bool>("shown");
    // Rows without a touch screen first.
    QTest::newRow("automatic, no touch screen") << QByteArray() << false << false;
    QTest::newRow("always, no touch screen") << QByteArray("tastierino=true") << false << true;
    QTest::newRow("never") << QByteArray("tastierino=false") << false << false;
    QTest::newRow("automatic, touch screen") << QByteArray() << true << true;
    QTest::newRow("automatic written out, touch screen")
        << QByteArray("tastierino=auto") << true << true;
    QTest::newRow("never (0), touch screen") << QByteArray("tastierino=0") << true << false;
    QTest::newRow("always (1), touch screen") << QByteArray("tastierino=1") << true << true;
}

void TestTeacherOptions::keypadWhenShown()
{
    QFETCH(QByteArray, preset);
    QFETCH(bool, touchScreen);
    QFETCH(bool, shown);
    if (touchScreen)
        testsupport::touchScreen();
    QCOMPARE(game::hasTouchScreen(), touchScreen);
    if (!preset.isEmpty())
        this->preset("[dettato]\n" + preset + "\n");
    start();
    QCOMPARE(w().keypad->isVisible(), shown);
    // The teacher changes it at once, without a new game.
    TeacherSettings changed = m_game->settings();
    changed.tastierino = shown ? game::Tastierino::Mai : game::Tastierino::Sempre;
    inDialog(changed);
    QCOMPARE(w().keypad->isVisible(), !shown);
}

void TestTeacherOptions::keypadPlaysAGame_data()
{
    QTest::addColumn<bool>("tap");
    QTest::newRow("clicks") << false;
    QTest::newRow("taps") << true;
}

// A whole round with the keypad alone: digits, a slip put right with Cancella, Invio judges,
// Invio goes on; the answer box keeps the focus while the child types.
void TestTeacherOptions::keypadPlaysAGame()
{
    QFETCH(bool, tap);
    preset("[dettato]\ntastierino=true\n");
    m_draw->next = {42, 7, 9};
    start();
    QTRY_VERIFY(w().Text3->hasFocus());
    const auto key = [this, tap](const char *name) {
        testsupport::press(w().keypad->key(QStringLiteral("tasto") + QLatin1String(name)), tap);
    };
    // The test screen is 800 px wide, less than the designed surface: the window is drawn
    // smaller, and every key is where a finger finds it.
    QVERIFY(w().scale() < 1.0);
    for (QWidget *k : w().keypad->findChildren<QPushButton *>())
        QVERIFY(w().rect().contains(k->mapTo(&w(), k->rect().bottomRight())));
    for (const char *name : {"4", "2", "5", "Cancella"}) {
        key(name);
        QVERIFY(w().Text3->hasFocus());
    }
    QCOMPARE(w().Text3->text(), QStringLiteral("42"));
    key("Invio");
    QCOMPARE(w().lblMessage->text(), QStringLiteral("Esatto, è incredibile!!!"));
    QCOMPARE(m_game->state().CorrectCount, 1);
    QVERIFY(w().cmdNext->hasFocus());
    // The answer is judged: a digit now types nothing, as on a keyboard.
    key("3");
    QCOMPARE(w().Text3->text(), QStringLiteral("42"));
    QCOMPARE(m_draw->draws, 1);
    key("Invio");
    QCOMPARE(m_draw->draws, 2);
    QCOMPARE(w().Text2->text(), QStringLiteral("sette"));
    QVERIFY(w().Text3->hasFocus());

    key("1");
    key("Invio");
    QCOMPARE(w().lblMessage->text(), QStringLiteral("Sbagliato!! 7"));
    QCOMPARE(m_game->state().WrongCount, 1);
    key("Invio");
    QCOMPARE(m_draw->draws, 3);
    QCOMPARE(w().Text3->text(), QString());
    QVERIFY(w().Text3->hasFocus());
}

QTEST_MAIN(TestTeacherOptions)
#include "tst_teacheroptions.moc"
