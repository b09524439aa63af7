// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's dialog driven by the keyboard alone, and what a screen reader
// finds in it.
#include "ui/impostazionidialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ui::ImpostazioniDialog;

namespace {

// "Left", "Tab", "Space", "Return", "Escape", "Alt+A" ... pressed in turn on
// whatever has the focus.
void press(const QStringList &keys)
{
    // Maps each key name a test row may use to the Qt key to send. The "Alt+" entries hold only
    // the letter; the Alt modifier is added below. "Backtab" is deliberately not in the table
    // because it is handled apart.
    static const QHash<QString, Qt::Key> names = {
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Alt+A"), Qt::Key_A},       {QStringLiteral("Alt+N"), Qt::Key_N},
        {QStringLiteral("Alt+T"), Qt::Key_T},       {QStringLiteral("Alt+E"), Qt::Key_E},
    };
    for (const QString &key : keys) {
        // The target is looked up again for every key, because the key before it (Tab, an arrow in
        // a group, an access key) may have moved the focus. With nothing focused the test fails,
        // naming the key.
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, qPrintable(key));
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so that pair is sent as is
        // rather than through the table.
        if (key == QLatin1String("Backtab")) {
            QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
            continue;
        }
        // An unknown name fails here, naming the key, rather than silently sending nothing.
        QVERIFY2(names.contains(key), qPrintable(key));
        // Only names beginning "Alt+" get the modifier: "Alt+N" sends Key_N with Alt, while "Tab"
        // sends Key_Tab with no modifier.
        const bool accessKey = key.startsWith(QLatin1String("Alt+"));
        QTest::keyClick(target, names.value(key), accessKey ? Qt::AltModifier : Qt::NoModifier);
        // An access key clicks a button after a short press animation.
        if (accessKey)
            QTest::qWait(250);
    }
}

} // namespace

// Each slot builds its own dialog on the stack, so no state passes from one test to the next. The
// keyboard tests send keys with press() and learn how the dialog closed through QDialog::finished.
class TestImpostazioniDialog : public QObject
{
    Q_OBJECT

private slots:
    void offersTheRanges_data();
    void offersTheRanges();
    void keyboardAlone_data();
    void keyboardAlone();
    void keypadByKeyboard_data();
    void keypadByKeyboard();
    void mistakesByKeyboard();
    void tabOrder();
    void namedForScreenReaders();
    void lockedShowsAndChangesNothing_data();
    void lockedShowsAndChangesNothing();
};

// Each row gives the starting massimo and the exact labels the range group must offer, in order. A
// value among the eight designed ranges (999, 20, 9999999) leaves the list unchanged. Any other
// value is added in numeric order: 50 goes between "20" and "100", and 1 goes first, giving nine
// choices.
void TestImpostazioniDialog::offersTheRanges_data()
{
    QTest::addColumn<int>("massimo");
    QTest::addColumn<QStringList>("offered");
    // Every year of primary school, with the Italian thousands point.
    const QStringList designed = {"10",    "20",     "100",     "999 (predefinito)",
                                  "9.999", "99.999", "999.999", "9.999.999"};
    QTest::newRow("999") << 999 << designed;
    QTest::newRow("20") << 20 << designed;
    QTest::newRow("largest") << 9999999 << designed;
    // A school's preset of its own stays on offer, in its place.
    QTest::newRow("preset 50") << 50
                               << QStringList{
                                      "10",    "20",     "50",      "100",      "999 (predefinito)",
                                      "9.999", "99.999", "999.999", "9.999.999"};
    QTest::newRow("preset 1") << 1
                              << QStringList{
                                     "1",     "10",     "20",      "100",      "999 (predefinito)",
                                     "9.999", "99.999", "999.999", "9.999.999"};
    QTest::newRow("preset 1.000.000")
        << 1000000 << QStringList{"10",     "20",      "100",       "999 (predefinito)", "9.999",
                                  "99.999", "999.999", "1.000.000", "9.999.999"};
}

void TestImpostazioniDialog::offersTheRanges()
{
    QFETCH(int, massimo);
    QFETCH(QStringList, offered);
    ImpostazioniDialog dialog(massimo, false);
    QStringList shown;
    // Comparing whole lists checks the labels and their order as found among the group's children.
    // A missing, extra or misplaced choice fails.
    for (const QRadioButton *choice : dialog.range()->findChildren<QRadioButton *>())
        shown << choice->text();
    QCOMPARE(shown, offered);
    QCOMPARE(dialog.massimo(), massimo);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Impostazioni"));
    // The "&" marks the access key: "&Numeri" gives Alt+N, "&ascolto" Alt+A and "&Tastierino"
    // Alt+T. These are the letters press() sends in the keyboard tests below.
    QCOMPARE(dialog.range()->title(), QStringLiteral("&Numeri fino a"));
    QCOMPARE(dialog.listening()->text(),
             QStringLiteral("Dettato ad &ascolto (le parole compaiono dopo la risposta)"));
    QCOMPARE(dialog.buttons()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.buttons()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    // Where to find "say it again": the tool tips stay as designed.
    const auto *hint = dialog.findChild<QLabel *>(QStringLiteral("suggerimento"));
    QVERIFY(hint);
    QVERIFY(hint->text().contains(QStringLiteral("F5")));
    QVERIFY(hint->text().contains(QStringLiteral("Ripeti")));
    QVERIFY(hint->text().contains(QStringLiteral("Le modifiche valgono dal prossimo esercizio.")));
    // Not locked: no notice, and OK is there.
    QVERIFY(!dialog.locked());
    QVERIFY(dialog.lockNotice()->isHidden());
    QVERIFY(!dialog.buttons()->button(QDialogButtonBox::Ok)->isHidden());
    QCOMPARE(dialog.keypad()->title(), QStringLiteral("&Tastierino numerico sullo schermo"));
}

// Each row gives the starting range and listening choice, the keys pressed from the focused range,
// whether the dialog closes accepted, and what the getters report afterwards. For "fino a 20 and
// listening", the focus starts on fino999; Left, Left steps through 100 to 20; Tab moves to the
// listening box, Space checks it, and Return accepts.
void TestImpostazioniDialog::keyboardAlone_data()
{
    QTest::addColumn<int>("massimo");
    QTest::addColumn<bool>("ascolto");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("massimoAfter");
    QTest::addColumn<bool>("ascoltoAfter");

    // Steps between ranges, from the rows below: 10, 20, 100, 999, 9999, 99999, 999999, 9999999.
    // "arrows on to the thousands" goes 100 to 999 to 9999. The two "stop" rows check that the
    // arrows do not wrap past either end.
    QTest::newRow("fino a 20 and listening")
        << 999 << false << QStringList{"Left", "Left", "Tab", "Space", "Return"} << true << 20
        << true;
    QTest::newRow("Enter alone changes nothing")
        << 100 << true << QStringList{"Return"} << true << 100 << true;
    QTest::newRow("arrows stop at the smallest")
        << 10 << false << QStringList{"Left", "Return"} << true << 10 << false;
    QTest::newRow("arrows on to the thousands")
        << 100 << false << QStringList{"Right", "Right", "Return"} << true << 9999 << false;
    QTest::newRow("arrows stop at the largest")
        << 999999 << false << QStringList{"Right", "Right", "Return"} << true << 9999999 << false;
    QTest::newRow("access key for listening")
        << 999 << true << QStringList{"Alt+A", "Return"} << true << 999 << false;
    // Two Tabs leave the range group. Alt+N brings the focus back to it, on 999, so Left then
    // selects 100.
    QTest::newRow("access key back to the range")
        << 999 << false << QStringList{"Tab", "Tab", "Alt+N", "Left", "Return"} << true << 100
        << false;
    // Rejected dialogs still report what the controls show: after Left and Space, massimo() is 100
    // and ascolto() is true, even though Escape closed it.
    QTest::newRow("Escape is Annulla")
        << 999 << false << QStringList{"Left", "Tab", "Space", "Escape"} << false << 100 << true;
    // Five Tabs from the range go through listening, the keypad, mistakes and OK to Annulla, the
    // order tabOrder checks. Return then presses Annulla.
    QTest::newRow("Enter on Annulla")
        << 999 << false << QStringList{"Left", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"} << false
        << 100 << false;
    // From 20, Right selects 100, and four Tabs reach OK. Space presses OK, so the result is
    // accepted with 100.
    QTest::newRow("Space on OK") << 20 << false
                                 << QStringList{"Right", "Tab", "Tab", "Tab", "Tab", "Space"}
                                 << true << 100 << false;
}

void TestImpostazioniDialog::keyboardAlone()
{
    QFETCH(int, massimo);
    QFETCH(bool, ascolto);
    QFETCH(QStringList, keys);
    QFETCH(bool, accepted);
    QFETCH(int, massimoAfter);
    QFETCH(bool, ascoltoAfter);

    ImpostazioniDialog dialog(massimo, ascolto);
    int result = -1;
    // result stays -1 unless the dialog closes. A key sequence that never closes it therefore
    // fails the comparison below.
    connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The keyboard starts on the range chosen now.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("fino%1").arg(massimo));
    press(keys);
    QCOMPARE(result, accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.massimo(), massimoAfter);
    QCOMPARE(dialog.ascolto(), ascoltoAfter);
}

// Keypad values travel through the rows as int. Left and Right step Automatico, Sempre, Mai. Two
// Tabs take the focus from the range, through the listening box, into the keypad group.
void TestImpostazioniDialog::keypadByKeyboard_data()
{
    using Keypad = ImpostazioniDialog::Keypad;
    QTest::addColumn<int>("before");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("after");
    QTest::newRow("untouched") << int(Keypad::Automatico) << QStringList{"Return"}
                               << int(Keypad::Automatico);
    QTest::newRow("always") << int(Keypad::Automatico)
                            << QStringList{"Tab", "Tab", "Right", "Return"} << int(Keypad::Sempre);
    QTest::newRow("never") << int(Keypad::Automatico)
                           << QStringList{"Tab", "Tab", "Right", "Right", "Return"}
                           << int(Keypad::Mai);
    QTest::newRow("back to automatic")
        << int(Keypad::Mai) << QStringList{"Tab", "Tab", "Left", "Left", "Return"}
        << int(Keypad::Automatico);
    QTest::newRow("access key") << int(Keypad::Automatico)
                                << QStringList{"Alt+T", "Right", "Return"} << int(Keypad::Sempre);
}

void TestImpostazioniDialog::keypadByKeyboard()
{
    QFETCH(int, before);
    QFETCH(QStringList, keys);
    QFETCH(int, after);
    // Only massimo, ascolto and tastierino are given. The checks after closing expect errori false
    // and the other two unchanged, so the keys change only the keypad mode.
    ImpostazioniDialog dialog({100, true, ImpostazioniDialog::Keypad(before)}, false);
    int result = -1;
    connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    press(keys);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(int(dialog.tastierino()), after);
    // The other choices stay.
    QCOMPARE(dialog.massimo(), 100);
    QCOMPARE(dialog.ascolto(), true);
    QCOMPARE(dialog.errori(), false);
}

// The mistakes choice starts unchecked. Alt+E alone must check it, since Return follows straight
// away, and no other field may move.
void TestImpostazioniDialog::mistakesByKeyboard()
{
    ImpostazioniDialog dialog({100, false, ImpostazioniDialog::Keypad::Sempre, false}, false);
    int result = -1;
    connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    press({QStringLiteral("Alt+E"), QStringLiteral("Return")});
    QCOMPARE(result, int(QDialog::Accepted));
    // choices() returns all four fields at once, matching the separate getters used in the other
    // tests.
    const ImpostazioniDialog::Choices chosen = dialog.choices();
    QVERIFY(chosen.errori);
    QCOMPARE(chosen.massimo, 100);
    QCOMPARE(chosen.ascolto, false);
    QCOMPARE(chosen.tastierino, ImpostazioniDialog::Keypad::Sempre);
}

// Focus starts on fino20, the chosen range. Six Tabs visit five widgets and wrap back to fino20.
// Backtab from there goes to Annulla, and neither key closes the dialog.
void TestImpostazioniDialog::tabOrder()
{
    ImpostazioniDialog dialog(20, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QList<QWidget *> order = {
        dialog.listening(),
        dialog.findChild<QWidget *>(QStringLiteral("tastierinoAutomatico")),
        dialog.mistakes(),
        dialog.buttons()->button(QDialogButtonBox::Ok),
        dialog.buttons()->button(QDialogButtonBox::Cancel),
        dialog.findChild<QWidget *>(QStringLiteral("fino20"))};
    for (QWidget *next : order) {
        press({QStringLiteral("Tab")});
        QCOMPARE(QApplication::focusWidget(), next);
    }
    press({QStringLiteral("Backtab")});
    QCOMPARE(QApplication::focusWidget(), dialog.buttons()->button(QDialogButtonBox::Cancel));
    QVERIFY(dialog.isVisible());
}

void TestImpostazioniDialog::namedForScreenReaders()
{
    ImpostazioniDialog dialog(999, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Reads the name a screen reader is given, from the widget's accessibility interface.
    const auto name = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QCOMPARE(name(&dialog), QStringLiteral("Impostazioni"));
    const QStringList ranges = {"10",    "20",     "100",     "999 (predefinito)",
                                "9.999", "99.999", "999.999", "9.999.999"};
    // Ranges must hold as many values as there are labels, so that each value is paired with one
    // label below.
    QCOMPARE(std::size(ImpostazioniDialog::Ranges), size_t(ranges.size()));
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const int n = ImpostazioniDialog::Ranges[i];
        // Object names use the plain number and accessible names use the label. The range labelled
        // "9.999" is found as fino9999 and named "Numeri fino a 9.999".
        auto *choice = dialog.findChild<QRadioButton *>(QStringLiteral("fino%1").arg(n));
        QVERIFY(choice);
        QCOMPARE(name(choice), QStringLiteral("Numeri fino a ") + ranges[i]);
        QCOMPARE(QAccessible::queryAccessibleInterface(choice)->role(), QAccessible::RadioButton);
    }
    // Keypad choices are named "tastierino" plus the mode, e.g. tastierinoSempre. Their accessible
    // names put the mode after the group's title, with no "&".
    for (const char *mode : {"Automatico", "Sempre", "Mai"}) {
        auto *choice =
            dialog.findChild<QRadioButton *>(QStringLiteral("tastierino") + QLatin1String(mode));
        QVERIFY(choice);
        QCOMPARE(name(choice),
                 QStringLiteral("Tastierino numerico sullo schermo: ") + QLatin1String(mode));
    }
    QCOMPARE(name(dialog.keypad()), QStringLiteral("Tastierino numerico sullo schermo"));
    QCOMPARE(name(dialog.listening()),
             QStringLiteral("Dettato ad ascolto (le parole compaiono dopo la risposta)"));
    QCOMPARE(name(dialog.buttons()->button(QDialogButtonBox::Ok)), QStringLiteral("OK"));
    QCOMPARE(name(dialog.buttons()->button(QDialogButtonBox::Cancel)), QStringLiteral("Annulla"));
    QCOMPARE(name(dialog.range()), QStringLiteral("Numeri fino a"));
}

void TestImpostazioniDialog::lockedShowsAndChangesNothing_data()
{
    // Every key before the last must leave the dialog open; the loop below checks this before each
    // press.
    QTest::addColumn<QStringList>("keys"); // the last one closes it
    QTest::newRow("Enter closes") << QStringList{"Return"};
    QTest::newRow("Escape closes") << QStringList{"Escape"};
    QTest::newRow("access keys and arrows change nothing")
        << QStringList{"Alt+N", "Left", "Alt+A", "Alt+T", "Right", "Return"};
}

void TestImpostazioniDialog::lockedShowsAndChangesNothing()
{
    QFETCH(QStringList, keys);
    // The preset differs from the defaults (20, listening on, keypad Sempre), so a change made by
    // any key or click shows in the final comparisons.
    const ImpostazioniDialog::Choices preset{20, true, ImpostazioniDialog::Keypad::Sempre};
    ImpostazioniDialog dialog(preset, true);
    int result = -1;
    connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // What is in force shows, every choice disabled, and why.
    QVERIFY(dialog.locked());
    QVERIFY(dialog.lockNotice()->isVisible());
    QCOMPARE(dialog.lockNotice()->text(),
             QStringLiteral("Impostazioni bloccate dalla scuola: non si possono cambiare."));
    // Nothing promises a change that cannot be made; how to hear the number again stays.
    const auto *hint = dialog.findChild<QLabel *>(QStringLiteral("suggerimento"));
    QVERIFY(hint->text().contains(QStringLiteral("F5")));
    QVERIFY(!hint->text().contains(QStringLiteral("modifiche")));
    // Skips the button box's own buttons; every other button in the dialog must be disabled. A
    // failure prints the object name of the enabled one.
    for (QAbstractButton *choice : dialog.findChildren<QAbstractButton *>()) {
        if (choice->parent() == dialog.buttons())
            continue;
        QVERIFY2(!choice->isEnabled(), qPrintable(choice->objectName()));
    }
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("fino20"))->isChecked());
    QVERIFY(dialog.listening()->isChecked());
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("tastierinoSempre"))->isChecked());
    // Only a way out.
    QVERIFY(!dialog.buttons()->button(QDialogButtonBox::Ok)->isVisible());
    QCOMPARE(QApplication::focusWidget(), dialog.buttons()->button(QDialogButtonBox::Cancel));
    QCOMPARE(dialog.buttons()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Chiudi"));

    // Clicks on the choices do nothing either.
    QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("fino100")), Qt::LeftButton);
    QTest::mouseClick(dialog.listening(), Qt::LeftButton);
    for (const QString &key : keys) {
        QCOMPARE(result, -1);
        press({key});
    }
    // Return and Escape both end as Rejected, because the only button left is Annulla relabelled
    // "Chiudi".
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(dialog.massimo(), preset.massimo);
    QCOMPARE(dialog.ascolto(), preset.ascolto);
    QCOMPARE(dialog.tastierino(), preset.tastierino);
}

QTEST_MAIN(TestImpostazioniDialog)
#include "tst_impostazionidialog.moc"
