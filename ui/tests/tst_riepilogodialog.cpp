// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a game's mistakes: what it shows, what it copies, and the keyboard alone.
#include "ui/riepilogodialog.h"
#include "ui/texts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using ui::Review;
using ui::RiepilogoDialog;

namespace {

// A short game: three mistakes, two of them later written right.
Review threeMistakes()
{
    // Row fields, in order: number, words, answer written, error type, and whether it was later
    // written right. The third row's empty answer checks the "(niente)" display. The six counts
    // add up to 3, equal to errate, and 5 + 3 = 8 totali.
    Review review;
    review.rows = {
        {"257", "duecentocinquantasette", "200507", "Scritto come si sente", true},
        {"17", "diciassette", "71", "Cifre in un altro ordine", false},
        {"12.345", "dodicimilatrecentoquarantacinque", "", "Altro errore", true},
    };
    review.counts = {{"Cifre giuste scritte male", 0}, {"Scritto come si sente", 1},
                     {"Uno zero in più o in meno", 0}, {"Cifre in un altro ordine", 1},
                     {"Una cifra diversa", 0},         {"Altro errore", 1}};
    review.esatte = 5;
    review.errate = 3;
    review.totali = 8;
    return review;
}

// Keeps the six labels with zero counts and adds no rows. errate is not set here; the expected
// score line shows 0 for it.
Review noMistakes()
{
    Review review;
    review.counts = threeMistakes().counts;
    for (ui::ReviewCount &count : review.counts)
        count.count = 0;
    review.esatte = 4;
    review.totali = 4;
    return review;
}

// A missing item reads as an empty string, so an absent cell shows up as a mismatch rather than a
// null dereference.
QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

// init() clears the clipboard before every test. The copy tests then see only their own text, and
// keyboardCloses can require an empty clipboard.
class TestRiepilogoDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void showsEveryMistakeOldestFirst();
    void aGamesMistakesNeedNoScrolling();
    void countsWithBarsForScreenReaders();
    void noMistakes();
    void plainText_data();
    void plainText();
    void copyPutsTheReviewOnTheClipboard_data();
    void copyPutsTheReviewOnTheClipboard();
    void keyboardCloses_data();
    void keyboardCloses();
    void accessKeysReachTheTables();
};

// The last column shows the later-right flag as "sì" or "no".
void TestRiepilogoDialog::showsEveryMistakeOldestFirst()
{
    RiepilogoDialog dialog(threeMistakes());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Riepilogo"));
    QTableWidget *table = dialog.mistakes();
    QVERIFY(table->isVisible());
    QVERIFY(!dialog.noMistakes()->isVisible());
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(rowTexts(table, 0), (QStringList{"257", "duecentocinquantasette", "200507",
                                              "Scritto come si sente", "sì"}));
    QCOMPARE(rowTexts(table, 1),
             (QStringList{"17", "diciassette", "71", "Cifre in un altro ordine", "no"}));
    // An empty answer is shown as such, not as a blank cell.
    QCOMPARE(rowTexts(table, 2), (QStringList{"12.345", "dodicimilatrecentoquarantacinque",
                                              "(niente)", "Altro errore", "sì"}));
    QCOMPARE(dialog.scores()->text(),
             QStringLiteral("Risposte esatte: 5    Risposte errate: 3    Risposte totali: 8"));
}

// A whole game's worth of mistakes shows without scrolling on the designed screen.
void TestRiepilogoDialog::aGamesMistakesNeedNoScrolling()
{
    // Appends nine copies cycling through the first three rows (i % 3 is 0, 1 or 2), for twelve
    // rows. A scroll-bar maximum of 0 means all twelve fit.
    Review review = threeMistakes();
    for (int i = 0; i < 9; ++i)
        review.rows << review.rows.at(i % 3);
    RiepilogoDialog dialog(review);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = dialog.mistakes();
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(table->verticalScrollBar()->maximum(), 0);
    QVERIFY(dialog.frameGeometry().height() <= dialog.screen()->availableGeometry().height());
}

void TestRiepilogoDialog::countsWithBarsForScreenReaders()
{
    RiepilogoDialog dialog(threeMistakes());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *counts = dialog.counts();
    QVERIFY(counts->isVisible());
    QCOMPARE(counts->rowCount(), 6);
    // Every row fits without scrolling.
    QVERIFY(!counts->verticalScrollBar()->isVisible());
    const Review review = threeMistakes();
    for (int r = 0; r < 6; ++r) {
        QCOMPARE(counts->item(r, 0)->text(), review.counts.at(r).label);
        QCOMPARE(counts->item(r, 1)->text(), QString::number(review.counts.at(r).count));
        // Column 2 holds a widget. Its accessible name is "label: count", e.g. "Scritto come si
        // sente: 1".
        QWidget *bar = counts->cellWidget(r, 2);
        QVERIFY(bar);
        QCOMPARE(
            accessibleName(bar),
            QStringLiteral("%1: %2").arg(review.counts.at(r).label).arg(review.counts.at(r).count));
    }
    // A count is drawn: its bar has pixels of the highlight colour, an empty count has none.
    const auto painted = [](QWidget *bar) {
        const QImage image = bar->grab().toImage();
        const QColor fill = bar->palette().color(QPalette::Highlight);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == fill)
                    return true;
        return false;
    };
    QVERIFY(painted(counts->cellWidget(1, 2)));
    QVERIFY(!painted(counts->cellWidget(0, 2)));
    QCOMPARE(accessibleName(counts), QStringLiteral("Tipi di errore"));
    QCOMPARE(accessibleName(dialog.mistakes()), QStringLiteral("Errori, dal primo all'ultimo"));
}

void TestRiepilogoDialog::noMistakes()
{
    RiepilogoDialog dialog(::noMistakes());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.noMistakes()->isVisible());
    QCOMPARE(dialog.noMistakes()->text(), QStringLiteral("Nessun errore in questa partita"));
    QVERIFY(!dialog.mistakes()->isVisible());
    QVERIFY(!dialog.counts()->isVisible());
    QCOMPARE(dialog.scores()->text(),
             QStringLiteral("Risposte esatte: 4    Risposte errate: 0    Risposte totali: 4"));
}

// Expected text: the title, the score line, a blank line, one "label TAB count" line per type, a
// blank line, the header, then one tab-separated line per mistake. With no mistakes it stops after
// the message.
void TestRiepilogoDialog::plainText_data()
{
    QTest::addColumn<Review>("review");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three mistakes") << threeMistakes()
                                    << QStringLiteral("Riepilogo\n"
                                                      "Risposte esatte: 5    Risposte errate: 3    "
                                                      "Risposte totali: 8\n"
                                                      "\n"
                                                      "Tipi di errore\n"
                                                      "Cifre giuste scritte male\t0\n"
                                                      "Scritto come si sente\t1\n"
                                                      "Uno zero in più o in meno\t0\n"
                                                      "Cifre in un altro ordine\t1\n"
                                                      "Una cifra diversa\t0\n"
                                                      "Altro errore\t1\n"
                                                      "\n"
                                                      "Numero\tIn parole\tScritto\tErrore\tPoi "
                                                      "scritto giusto\n"
                                                      "257\tduecentocinquantasette\t200507\t"
                                                      "Scritto come si sente\tsì\n"
                                                      "17\tdiciassette\t71\tCifre in un altro "
                                                      "ordine\tno\n"
                                                      "12.345\tdodicimilatrecentoquarantacinque\t"
                                                      "(niente)\tAltro errore\tsì\n");
    QTest::newRow("none") << ::noMistakes()
                          << QStringLiteral("Riepilogo\n"
                                            "Risposte esatte: 4    Risposte errate: 0    "
                                            "Risposte totali: 4\n"
                                            "\n"
                                            "Nessun errore in questa partita\n");
    // A tab or a line break pasted into the answer would split the copied row.
    Review pasted = threeMistakes();
    // Expected "30 5 ": each tab and line break in the answer becomes a space, keeping one line
    // with five fields.
    pasted.rows = {{"305", "trecentocinque", "30\t5\n", "Altro errore", false}};
    QTest::newRow("answer with a tab and a line break")
        << pasted
        << QStringLiteral("Riepilogo\n"
                          "Risposte esatte: 5    Risposte errate: 3    Risposte totali: 8\n"
                          "\n"
                          "Tipi di errore\n"
                          "Cifre giuste scritte male\t0\n"
                          "Scritto come si sente\t1\n"
                          "Uno zero in più o in meno\t0\n"
                          "Cifre in un altro ordine\t1\n"
                          "Una cifra diversa\t0\n"
                          "Altro errore\t1\n"
                          "\n"
                          "Numero\tIn parole\tScritto\tErrore\tPoi scritto giusto\n"
                          "305\ttrecentocinque\t30 5 \tAltro errore\tno\n");
}

void TestRiepilogoDialog::plainText()
{
    QFETCH(Review, review);
    QFETCH(QString, expected);
    // Checks the free function directly. The copy test compares the clipboard against this same
    // function's output.
    QCOMPARE(ui::reviewText(review), expected);
}

void TestRiepilogoDialog::copyPutsTheReviewOnTheClipboard_data()
{
    QTest::addColumn<bool>("accessKey");
    QTest::newRow("Alt+C") << true;
    QTest::newRow("Tab to Copia, Space") << false;
}

void TestRiepilogoDialog::copyPutsTheReviewOnTheClipboard()
{
    QFETCH(bool, accessKey);
    const Review review = threeMistakes();
    RiepilogoDialog dialog(review);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Alt+C works from whatever has focus. The other path starts on the mistakes table, which the
    // test expects to hold the first focus.
    if (accessKey) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    } else {
        // From the mistakes, the first thing focused: Tab reaches Copia.
        QCOMPARE(QApplication::focusWidget(), dialog.mistakes());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.copyButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    // Polls until the clipboard holds the text. The dialog must stay open and show the
    // ReviewCopied message.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), ui::reviewText(review));
    QVERIFY(dialog.isVisible());
    const auto *copied = dialog.findChild<QLabel *>(QStringLiteral("copiato"));
    QVERIFY(copied);
    QCOMPARE(copied->text(), ui::texts::ReviewCopied);
}

// Keys are QKeySequence strings ("Esc", "Alt+H"), not the names press() uses in the settings
// dialog test.
void TestRiepilogoDialog::keyboardCloses_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Escape") << false << QStringList{"Esc"};
    QTest::newRow("Enter on the table") << false << QStringList{"Return"};
    QTest::newRow("Alt+H") << false << QStringList{"Alt+H"};
    // From the table, Tab reaches Copia, as the copy test shows, and a second Tab reaches Chiudi.
    QTest::newRow("Tab Tab to Chiudi, Space") << false << QStringList{"Tab", "Tab", "Space"};
    QTest::newRow("no mistakes, Enter") << true << QStringList{"Return"};
    QTest::newRow("no mistakes, Escape") << true << QStringList{"Esc"};
}

void TestRiepilogoDialog::keyboardCloses()
{
    QFETCH(bool, empty);
    QFETCH(QStringList, keys);
    RiepilogoDialog dialog(empty ? ::noMistakes() : threeMistakes());
    int result = -1;
    connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (const QString &key : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, qPrintable(key));
        // Takes the first combination of the sequence and splits it: "Alt+H" sends Key_H with the
        // Alt modifier.
        const QKeyCombination pressed = QKeySequence(key)[0];
        QTest::keyClick(target, pressed.key(), pressed.keyboardModifiers());
    }
    // Every row ends Rejected, Return on the table included. The empty clipboard shows that
    // closing did not copy.
    QTRY_COMPARE(result, int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void TestRiepilogoDialog::accessKeysReachTheTables()
{
    RiepilogoDialog dialog(threeMistakes());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Alt+T and Alt+E move the focus between the two tables. Down moves the current row from 0 to
    // 1, so the arrow stays in the table, and Tab leaves it for Copia.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.counts());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.mistakes());
    // The arrows move inside the table and Tab leaves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(dialog.mistakes()->currentRow(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.copyButton());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestRiepilogoDialog)
#include "tst_riepilogodialog.moc"
