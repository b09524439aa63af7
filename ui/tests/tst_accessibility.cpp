// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the window: the number in words, the answer box, the verdict,
// the scores and the buttons, through Qt's accessibility interfaces, and that it follows what
// the game writes.
#include "tests/support/recordinghandlers.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <memory>

// A Qt Test fixture that gives every test function a fresh shown Tavola, since init and cleanup
// run around each one. It checks the window through the accessibility interfaces a screen reader
// would get, finding each control by its design name.
class TstAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row.
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void scoresAndVerdictFollowText_data();
    void scoresAndVerdictFollowText();
    void wordsBoxReadsTheNumber_data();
    void wordsBoxReadsTheNumber();
    void answerBoxReadsWhatIsTyped();
    void buttonsPressAndTellTheirKeys_data();
    void buttonsPressAndTellTheirKeys();

private:
    // Searches all of the window's descendants, not only its direct children, by objectName.
    // Returns null for an unknown name, so the caller's QVERIFY fails instead of crashing.
    QAccessibleInterface *accessible(const QString &objectName) const;

    // Tavola keeps a reference to this object. Because it is declared before m_window, it is
    // destroyed after the window, so the window never outlives its handlers.
    testsupport::RecordingHandlers m_handlers;
    std::unique_ptr<ui::Tavola> m_window;
};

void TstAccessibility::init()
{
    // Clears the calls recorded by the previous test in place. The new window binds to this same
    // object, so the count checked in buttonsPressAndTellTheirKeys starts at zero.
    m_handlers = {};
    m_window = std::make_unique<ui::Tavola>(m_handlers);
    m_window->show();
    // The window must really be on screen: controls() expects each control not to be invisible,
    // and the answer box must be able to take focus.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TstAccessibility::cleanup()
{
    // Destroys the window before the next init builds another, so no state carries over from one
    // row to the next.
    m_window.reset();
}

QAccessibleInterface *TstAccessibility::accessible(const QString &objectName) const
{
    auto *widget = m_window->findChild<QWidget *>(objectName);
    // Qt owns and caches the returned interface, so callers must not delete it.
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

void TstAccessibility::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // Before any number is written, the words box's description is "Testo". wordsBoxReadsTheNumber
    // shows that the description becomes the words once the game sets them.
    QTest::newRow("words box") << "Text2" << int(QAccessible::EditableText) << "Numero da scrivere"
                               << "Testo";
    QTest::newRow("answer box") << "Text3" << int(QAccessible::EditableText) << "Risposta in cifre"
                                << "Scrivi il numero in cifre e premi Invio";
    // The name must match exactly, including this short initial caption.
    QTest::newRow("verdict") << "lblMessage" << int(QAccessible::StaticText) << "io"
                             << "Esito della risposta";
    // The description comes from the tool tip and is compared character for character, including
    // the double space.
    QTest::newRow("right answers")
        << "lblScore" << int(QAccessible::StaticText) << "Risposte esatte: 0"
        << "Questo è il tuo punteggio. Forza con il  record"; // its tool tip
    // The name joins the heading to the bare count the label shows, for example "Risposte errate:
    // 0". QString() means no description is expected.
    QTest::newRow("wrong answers")
        << "lblScore1" << int(QAccessible::StaticText) << "Risposte errate: 0" << QString();
    QTest::newRow("all answers") << "lblScore2" << int(QAccessible::StaticText)
                                 << "Risposte totali: 0" << QString();
    QTest::newRow("right heading")
        << "Label6" << int(QAccessible::StaticText) << "Risposte esatte" << QString();
    QTest::newRow("next button") << "cmdNext" << int(QAccessible::Button) << "Nuovo calcolo"
                                 << "Passa al numero successivo";
    QTest::newRow("exit button") << "cmdExit" << int(QAccessible::Button) << "Esci (Exit)"
                                 << "Chiude il gioco";
    // Added to the design: the hint is read as a label, empty until a mistake has one.
    QTest::newRow("hint line") << "lblHint" << int(QAccessible::StaticText) << QString()
                               << "Suggerimento";
    QTest::newRow("options line") << "lblOptions" << int(QAccessible::StaticText) << QString()
                                  << "Impostazioni in uso";
    // The description includes the F5 shortcut that does the same thing as the button.
    QTest::newRow("say it again") << "cmdRipeti" << int(QAccessible::Button) << "Ripeti il numero"
                                  << "Ripeti il numero (F5)";
}

void TstAccessibility::controls()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QAccessibleInterface *iface = accessible(control);
    QVERIFY(iface);
    QVERIFY(iface->isValid());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // Every listed control must be visible, including the hint and options lines while they are
    // still empty.
    QVERIFY(!iface->state().invisible);
    // Reachable from the window, as a screen reader walks it.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    bool reachable = false;
    // Walks up the parents until it meets the window's interface. Qt caches one interface per
    // object, so comparing pointers identifies the window.
    for (QAccessibleInterface *up = iface->parent(); up && !reachable; up = up->parent())
        reachable = up == window;
    QVERIFY(reachable);
}

void TstAccessibility::scoresAndVerdictFollowText_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    // The game writes only the number, for example "3", and the screen reader hears "Risposte
    // esatte: 3".
    QTest::newRow("three right") << "lblScore"
                                 << "3"
                                 << "Risposte esatte: 3";
    QTest::newRow("twelve wrong") << "lblScore1"
                                  << "12"
                                  << "Risposte errate: 12";
    QTest::newRow("fifteen in all") << "lblScore2"
                                    << "15"
                                    << "Risposte totali: 15";
    // 32767 is the largest value a qint16 can hold; it must still be read in full.
    QTest::newRow("most right") << "lblScore"
                                << "32767"
                                << "Risposte esatte: 32767";
    // The verdict's name is its text as written, with no heading in front.
    QTest::newRow("right verdict") << "lblMessage"
                                   << "Esatto, è incredibile!!!"
                                   << "Esatto, è incredibile!!!";
    QTest::newRow("wrong verdict") << "lblMessage"
                                   << "Sbagliato!! trecentoquattro"
                                   << "Sbagliato!! trecentoquattro";
    QTest::newRow("hint") << "lblHint"
                          << "Controlla gli zeri: si scrive 40."
                          << "Controlla gli zeri: si scrive 40.";
    // An empty text gives an empty name, with no leftover heading or colon.
    QTest::newRow("hint cleared") << "lblHint"
                                  << ""
                                  << "";
    QTest::newRow("verdict cleared") << "lblMessage"
                                     << ""
                                     << "";
    // A score label emptied by the game also gives an empty name, not "Risposte totali: ".
    QTest::newRow("score cleared") << "lblScore2"
                                   << ""
                                   << "";
}

void TstAccessibility::scoresAndVerdictFollowText()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, name);

    auto *label = m_window->findChild<ui::Label *>(control);
    QVERIFY(label);
    label->setText(text);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The shown caption stays the bare text: the game reads the scores back from it.
    QCOMPARE(label->text(), text);
}

void TstAccessibility::wordsBoxReadsTheNumber_data()
{
    QTest::addColumn<QString>("words");

    QTest::newRow("0") << "zero";
    QTest::newRow("342") << "trecentoquarantadue";
    QTest::newRow("454 longest") << "quattrocentocinquantaquattro";
    QTest::newRow("999") << "novecentonovantanove";
}

// The name stays fixed while the description and the value both carry the current words, read from
// a box the child cannot edit.
void TstAccessibility::wordsBoxReadsTheNumber()
{
    QFETCH(QString, words);

    m_window->Text2->setText(words);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_window->Text2);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Numero da scrivere"));
    QCOMPARE(iface->text(QAccessible::Description), words);
    QCOMPARE(iface->text(QAccessible::Value), words);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    // Reading from offset 0 up to characterCount returns the whole text, so a long single word
    // must come back in one piece.
    QCOMPARE(text->text(0, text->characterCount()), words);
    QVERIFY(iface->state().readOnly);
}

void TstAccessibility::answerBoxReadsWhatIsTyped()
{
    m_window->Text3->clear();
    m_window->Text3->setFocus();
    // Typing through key events goes down the same path as the child's keystrokes, so the text
    // reaches the box the same way it would in play.
    QTest::keyClicks(m_window->Text3, QStringLiteral("342"));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_window->Text3);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("342"));
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("342"));
    // Both states are expected: the box holds focus from setFocus and stays editable.
    QVERIFY(iface->state().focused);
    QVERIFY(!iface->state().readOnly);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Risposta in cifre"));
}

void TstAccessibility::buttonsPressAndTellTheirKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");

    // Alt+N and Alt+X are the buttons' keyboard mnemonics, reported as the key bindings of the
    // press action.
    QTest::newRow("next") << "cmdNext"
                          << "Alt+N";
    QTest::newRow("exit") << "cmdExit"
                          << "Alt+X";
}

void TstAccessibility::buttonsPressAndTellTheirKeys()
{
    QFETCH(QString, control);
    QFETCH(QString, keys);

    auto *button = m_window->findChild<ui::PictureButton *>(control);
    QVERIFY(button);
    // Enables the button first, so the press is made on an enabled button whatever state the
    // window left it in.
    button->setEnabled(true);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();
    QVERIFY(actions->actionNames().contains(press));
    // Exactly one binding is expected for each button.
    QCOMPARE(actions->keyBindingsForAction(press), QStringList{keys});

    // A screen reader's "press" is a click the game hears.
    actions->doAction(press);
    // The recorded call name is the control name plus "_Click", for example "cmdNext_Click".
    // Because init cleared the record, the count must be exactly 1.
    QCOMPARE(m_handlers.calls.count(control + QStringLiteral("_Click")), 1);
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
