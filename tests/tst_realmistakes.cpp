// SPDX-License-Identifier: GPL-3.0-or-later
// Mistakes that teach in the real window under a window manager, keys only, with the real
// tutor and the real review box: the hint of a wrong answer on its line, in the accessibility
// tree and in the tutor's mouth and balloon; the missed number back on the fourth exercise;
// the review listing it with its kind.
#include "app/contalesto.h"
#include "character/grip.h"
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "game/settingsstore.h"
#include "tests/support/fakes.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/riepilogodialog.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// The node of the accessibility tree under `node` that a screen reader reads as `text`, by
// name or by value; null when there is none.
QAccessibleInterface *findReadAs(QAccessibleInterface *node, const QString &text, int depth = 0)
{
    if (!node || depth > 20)
        return nullptr;
    if (node->text(QAccessible::Name) == text || node->text(QAccessible::Value) == text)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface *found = findReadAs(node->child(i), text, depth + 1))
            return found;
    return nullptr;
}

// What the tutor said, and what his balloon showed as he began to say it.
struct Speech
{
    QString said;
    QString balloon;
    QRectF body;
    QRegion figure; // his drawn pixels then
};

} // namespace

class TestRealMistakes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hintIsShownReadAndSaid_data();
    void hintIsShownReadAndSaid();
    void missedNumberComesBackAndIsReviewed();

private:
    ui::Tavola &w() { return *m_game->window(); }
    character::WizardCharacter &merlin()
    {
        return *static_cast<character::WizardAgent *>(m_game->Agent1())
                    ->find(QStringLiteral("Merlin"));
    }
    // Types the answer where the keys go, then Enter.
    void answer(const QString &text);
    // Enter on "Nuovo calcolo", focused after each verdict.
    void next();
    // Runs step on the next modal box, once it is in front; returns at once.
    void onNextBox(std::function<void(QWidget *)> step);
    QRect inWindow(const QWidget *widget)
    {
        return {widget->mapTo(&w(), QPoint(0, 0)), widget->size()};
    }

    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    testsupport::MemoryStore m_store; // mistakes that teach on, the rest at the defaults
    game::Game *m_game = nullptr;
    QList<Speech> m_speeches;
    QTimer m_boxWatch;
};

void TestRealMistakes::init()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QFAIL("needs an X display with a window manager (run through ./check)");
    m_draw = {};
    m_clock = {};
    m_store.settings = {};
    m_store.settings.errori = true;
    m_speeches.clear();
    m_game = new game::Game({m_dialogs, m_clock, m_draw,
                             [](QWidget *window) {
                                 // Everything forty times faster, silent.
                                 return new character::WizardAgent(window, {}, 0.025);
                             },
                             [](int) {}, &m_store});
    QVERIFY(m_game->start());
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw.draws, 1);
    character::WizardCharacter &c = merlin();
    connect(&c, &character::WizardCharacter::started, this,
            [this, &c](quint64, const QString &what) {
                if (!what.startsWith(QStringLiteral("Speak ")))
                    return;
                m_speeches.append({what.mid(6), {}, {}, {}});
                const qsizetype at = m_speeches.size() - 1;
                // The balloon takes the words just after the start is told: read it before anything
                // else of his runs.
                QMetaObject::invokeMethod(
                    this,
                    [this, &c, at] {
                        if (at < m_speeches.size() && c.balloon().isVisible()) {
                            m_speeches[at].balloon = c.balloon().text();
                            m_speeches[at].body = c.balloon().body();
                            m_speeches[at].figure = c.grip()->figure();
                        }
                    },
                    Qt::QueuedConnection);
            });
}

void TestRealMistakes::cleanup()
{
    m_boxWatch.stop();
    m_boxWatch.disconnect();
    delete m_game;
    m_game = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRealMistakes::answer(const QString &text)
{
    QTRY_VERIFY(w().Text3->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void TestRealMistakes::next()
{
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w().cmdNext));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void TestRealMistakes::onNextBox(std::function<void(QWidget *)> step)
{
    m_boxWatch.disconnect();
    m_boxWatch.setInterval(50);
    connect(&m_boxWatch, &QTimer::timeout, this, [this, step] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        m_boxWatch.stop();
        if (!QTest::qWaitForWindowActive(box))
            qWarning("the box did not come in front");
        step(box);
    });
    m_boxWatch.start();
}

void TestRealMistakes::hintIsShownReadAndSaid_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("line");   // on the window, the number in digits
    QTest::addColumn<QString>("spoken"); // in his mouth and balloon, the number in words
    QTest::newRow("written as heard") << 140 << "10040"
                                      << "Bastano tre cifre: si scrive 140."
                                      << "Bastano tre cifre: si scrive centoquaranta.";
    QTest::newRow("digits in another order")
        << 17 << "71"
        << "Le cifre sono giuste, ma in un altro ordine: si scrive 17."
        << "Le cifre sono giuste, ma in un altro ordine: si scrive diciassette.";
}

void TestRealMistakes::hintIsShownReadAndSaid()
{
    QFETCH(int, number);
    QFETCH(QString, written);
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    m_draw.next = {number};
    answer(QStringLiteral("42")); // the activation's exercise, right
    next();
    QCOMPARE(w().Text1->text(), QString::number(number));
    answer(written);

    QCOMPARE(w().lblMessage->text(), QStringLiteral("Sbagliato!! %1").arg(number));
    QCOMPARE(w().lblHint->text(), line);
    QVERIFY(w().lblHint->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w().cmdNext));

    // A screen reader finds the line in the window's tree, as shown text.
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(&w());
    QVERIFY(tree);
    QAccessibleInterface *read = findReadAs(tree, line);
    QVERIFY2(read, qPrintable(line));
    QCOMPARE(read->role(), QAccessible::StaticText);
    QVERIFY(!read->state().invisible);
    QCOMPARE(read->rect(), QRect(w().lblHint->mapToGlobal(QPoint(0, 0)), w().lblHint->size()));

    // He says it, the number in words, and his balloon shows it; neither he nor the balloon
    // lies on the hint or the verdict.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(m_speeches.cbegin(), m_speeches.cend(),
                    [&](const Speech &s) { return s.said == spoken && !s.balloon.isEmpty(); }),
        20000);
    const Speech said = *std::find_if(m_speeches.cbegin(), m_speeches.cend(),
                                      [&](const Speech &s) { return s.said == spoken; });
    QCOMPARE(said.balloon, spoken);
    QVERIFY(!said.figure.isEmpty());
    for (const QWidget *area : {static_cast<const QWidget *>(w().lblHint),
                                static_cast<const QWidget *>(w().lblMessage)}) {
        QVERIFY2(!said.body.intersects(QRectF(inWindow(area))),
                 qPrintable(QStringLiteral("balloon on %1").arg(area->objectName())));
        QVERIFY2(!said.figure.intersects(inWindow(area)),
                 qPrintable(QStringLiteral("him on %1").arg(area->objectName())));
    }
    // Said once, after the number itself.
    QStringList order;
    for (const Speech &s : std::as_const(m_speeches))
        order << s.said;
    QCOMPARE(order.count(spoken), 1);
    QVERIFY(order.indexOf(w().Text2->text()) >= 0);
    QVERIFY(order.indexOf(w().Text2->text()) < order.indexOf(spoken));
}

void TestRealMistakes::missedNumberComesBackAndIsReviewed()
{
    // The activation's exercise (42) right; then 140 and 17 missed, two right.
    m_draw.next = {140, 17, 11, 12, 13, 14, 15};
    answer(QStringLiteral("42"));
    next();
    answer(QStringLiteral("10040"));
    QCOMPARE(w().lblHint->text(), QStringLiteral("Bastano tre cifre: si scrive 140."));
    QStringList shown;
    QStringList words;
    next();
    shown << w().Text1->text();
    answer(QStringLiteral("71"));
    QCOMPARE(w().lblHint->text(),
             QStringLiteral("Le cifre sono giuste, ma in un altro ordine: si scrive 17."));
    for (int i = 0; i < 3; ++i) {
        next();
        QVERIFY(!w().lblHint->isVisible()); // the last exercise's hint goes with it
        shown << w().Text1->text();
        words << w().Text2->text();
        answer(w().Text1->text()); // right at the first attempt
        QVERIFY(!w().lblHint->isVisible());
    }
    // Exercises 2, 3 and 4 after the miss are new numbers; the fourth brings 140 back, in words
    // too, without a draw of its own.
    QCOMPARE(shown, QStringList({"17", "11", "12", "140"}));
    QCOMPARE(words.last(), QStringLiteral("centoquaranta"));
    QCOMPARE(m_draw.draws, 5);
    QCOMPARE(m_game->state().CorrectCount, 4);
    QCOMPARE(m_game->state().WrongCount, 2);

    // Alt+R opens the review over the game; Escape closes it.
    QList<QStringList> rows;
    QString title;
    bool closed = false;
    onNextBox([&](QWidget *box) {
        title = box->windowTitle();
        auto *review = qobject_cast<ui::RiepilogoDialog *>(box);
        if (!review) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        QTableWidget *table = review->mistakes();
        QStringList header;
        for (int c = 0; c < table->columnCount(); ++c)
            header << table->horizontalHeaderItem(c)->text();
        rows << header;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
            rows << cells;
        }
        const QPointer<QWidget> open = box;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        closed = !open || !open->isVisible();
        if (!closed)
            review->reject(); // so that the test goes on
    });
    QTRY_VERIFY(w().isActiveWindow());
    QTest::keyClick(&w(), Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(!rows.isEmpty());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(title, QStringLiteral("Riepilogo"));
    QVERIFY(closed);
    QCOMPARE(rows.value(0),
             QStringList({"Numero", "In parole", "Scritto", "Errore", "Poi scritto giusto"}));
    QCOMPARE(rows.mid(1), (QList<QStringList>{
                              {"140", "centoquaranta", "10040", "Scritto come si sente", "sì"},
                              {"17", "diciassette", "71", "Cifre in un altro ordine", "no"},
                          }));
    // Back in the game, where it was.
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    QCOMPARE(w().Text1->text(), QStringLiteral("140"));
    QCOMPARE(m_draw.draws, 5);
}

// The application set up as the shipped program sets it, so the titles are the program's own.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication();
    TestRealMistakes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realmistakes.moc"
