// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers up to 9.999.999 in the real window under a window manager, on the screen the test
// runs on (its ctest entries give 1280×1024 and 1024×768): the words of the longest amount whole
// in the words box as the screen shows it, the balloon broken only between the groups, the tutor
// and his balloon clear of what the child reads, and a game of four- to seven-digit numbers
// played by keys alone.
#include "app/contalesto.h"
#include "character/puppet.h"
#include "character/wizardagent.h"
#include "game/dialogs.h"
#include "game/game.h"
#include "tests/support/fakes.h"
#include "tests/support/readareas.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

constexpr QChar groupMark(0x200b);

// 7.777.777, among the longest words below ten million, marked by group as the voice gets them.
const QString SevenMillion =
    QStringLiteral("settemilioni\u200Bsettecentosettantasettemila\u200Bsettecentosettantasette");

QString withoutMarks(const QString &words)
{
    return QString(words).remove(groupMark);
}

// Why `lines` are not `text` broken only where one group of its words passes to the next; empty
// when they are.
QString breakOutsideGroups(const QString &text, const QStringList &lines)
{
    if (lines.join(QString()) != text)
        return QStringLiteral("the lines [%1] are not the text").arg(lines.join(u'|'));
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        at += lines[i].size();
        if (text[at - 1] != groupMark && text[at] != groupMark)
            return QStringLiteral("a line ends inside a group: [%1]")
                .arg(withoutMarks(lines.join(u'|')));
    }
    return {};
}

// The screen size a ctest entry names in CONTALESTO_SCREEN ("1024x768"); invalid when unset.
QSize namedScreen()
{
    const QStringList parts = qEnvironmentVariable("CONTALESTO_SCREEN").split(u'x');
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
}

// How the child sees a window: the screen's own pixels.
QImage onScreen(QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestRealBigNumbers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onTheScreenNamed();
    void longestWordsWhole();
    void gameByKeys();

private:
    ui::Tavola &w() { return *m_game->window(); }
    character::WizardCharacter &merlin()
    {
        return *static_cast<character::WizardAgent *>(m_game->Agent1())
                    ->find(QStringLiteral("Merlin"));
    }
    // What the child reads, in window coordinates.
    QList<QRect> readAreas() { return testsupport::readAreas(w()); }
    // From now on, every few milliseconds: whether he or his balloon lies on what the child
    // reads, and the lines of each balloon that shows a number's words.
    void watchTutor();
    // He has done all he was asked and stands still (idle fidgets aside).
    bool settled();
    // The words box, on the screen, shows `words` whole.
    void wordsBoxShowsWhole(const QString &words);

    game::QtDialogs m_dialogs;
    testsupport::FixedClock m_clock;
    testsupport::ScriptedDraw m_draw;
    testsupport::MemoryStore m_store;
    game::Game *m_game = nullptr;

    QTimer m_watch;
    std::unique_ptr<character::Puppet> m_puppet;
    int m_looks = 0;
    QStringList m_covered;
    // Each balloon seen, as text and lines, while he said a number's words.
    QList<std::pair<QString, QStringList>> m_balloons;
    QStringList m_balloonsOutside; // balloons not whole in the window
};

void TestRealBigNumbers::init()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QFAIL("needs an X display with a window manager (run through ./check)");
    m_draw = {};
    m_clock = {};
    m_store.settings = {};
    m_store.settings.massimo = 9'999'999;
    m_looks = 0;
    m_covered.clear();
    m_balloons.clear();
    m_balloonsOutside.clear();
    m_game = new game::Game({m_dialogs, m_clock, m_draw,
                             [](QWidget *window) {
                                 // Ten times faster, silent.
                                 return new character::WizardAgent(window, {}, 0.1);
                             },
                             [](int) {}, &m_store});
}

void TestRealBigNumbers::cleanup()
{
    m_watch.stop();
    m_watch.disconnect();
    m_puppet.reset();
    delete m_game;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestRealBigNumbers::watchTutor()
{
    character::WizardCharacter &c = merlin();
    m_puppet =
        std::make_unique<character::Puppet>(std::make_shared<character::CharacterFile>(c.file()));
    m_watch.disconnect();
    connect(&m_watch, &QTimer::timeout, this, [this, &c] {
        if (!c.isVisible())
            return;
        ++m_looks;
        // He may be drawn smaller where his full height finds no clear place.
        m_puppet->setHeight(c.Height(), 1);
        const QRect box = m_puppet->reach().translated(c.place()).toAlignedRect();
        QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            m_puppet->paint(p, c.place() - box.topLeft(), c.posture());
        }
        const character::Balloon &balloon = c.balloon();
        for (const QRect &area : readAreas()) {
            const QRect r = area.translated(-box.topLeft()) & img.rect();
            bool him = false;
            for (int y = r.top(); y <= r.bottom() && !him; ++y)
                for (int x = r.left(); x <= r.right() && !him; ++x)
                    him = qAlpha(img.pixel(x, y)) > 24;
            if (him)
                m_covered << QStringLiteral("him on %1,%2 standing at %3,%4")
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(c.place().x())
                                 .arg(c.place().y());
            if (balloon.isVisible() && balloon.body().intersects(QRectF(area)))
                m_covered << QStringLiteral("balloon on %1,%2").arg(area.x()).arg(area.y());
        }
        if (balloon.isVisible() && balloon.text().contains(groupMark)) {
            const std::pair<QString, QStringList> seen{balloon.text(), balloon.lines()};
            if (!m_balloons.contains(seen))
                m_balloons << seen;
            if (!c.clientArea().contains(balloon.body().toAlignedRect()))
                m_balloonsOutside << QStringLiteral("%1 in %2,%3 %4×%5")
                                         .arg(withoutMarks(balloon.text()))
                                         .arg(balloon.body().x())
                                         .arg(balloon.body().y())
                                         .arg(balloon.body().width())
                                         .arg(balloon.body().height());
        }
    });
    m_watch.start(15);
}

bool TestRealBigNumbers::settled()
{
    character::WizardCharacter &c = merlin();
    return QTest::qWaitFor([&c] { return c.isIdle() && !c.isAnimating(); }, 30000);
}

void TestRealBigNumbers::wordsBoxShowsWhole(const QString &words)
{
    ui::WordsBox *box = w().Text2;
    QCOMPARE(box->text(), words);
    const QStringList lines = box->lines();
    QCOMPARE(lines.join(QString()), words);
    // All of the box inside the window, and the window on the screen.
    QVERIFY(box->isVisible());
    QVERIFY(w().rect().contains(QRect(box->mapTo(&w(), QPoint(0, 0)), box->size())));
    QVERIFY(w().screen()->geometry().contains(w().frameGeometry()));
    // Letters a child reads from the back of the room, and every line within the box's room.
    const QFontMetricsF metrics(box->font(), box);
    QVERIFY2(box->font().pointSizeF() * box->logicalDpiY() / 72.0 >=
                 ui::WordsBox::SmallestOneLinePixels,
             qPrintable(box->font().toString()));
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= box->textRoom(), qPrintable(line));
    if (lines.size() > 1)
        QVERIFY(lines.size() * metrics.height() <= box->height());

    // The screen shows the box as it paints itself: nothing lies on it, and its letters keep
    // off its edges, so none is cut.
    const QImage painted = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage shown;
    for (int i = 0; i < 100; ++i) {
        if (i > 0)
            QTest::qWait(50);
        shown = onScreen(box);
        if (shown == painted)
            break;
    }
    if (shown != painted) {
        int differ = 0;
        QRect where;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != painted.pixel(x, y)) {
                    ++differ;
                    where |= QRect(x, y, 1, 1);
                }
        QFAIL(qPrintable(QStringLiteral("%1 pixels of the words box differ on the screen, in "
                                        "%2,%3 %4×%5")
                             .arg(differ)
                             .arg(where.x())
                             .arg(where.y())
                             .arg(where.width())
                             .arg(where.height())));
    }
    const QRgb letters = box->palette().color(QPalette::Text).rgb();
    QRect inked;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == letters)
                inked |= QRect(x, y, 1, 1);
    QVERIFY(!inked.isEmpty());
    QVERIFY2(inked.left() > 0 && inked.top() > 0 && inked.right() < shown.width() - 1 &&
                 inked.bottom() < shown.height() - 1,
             qPrintable(QStringLiteral("letters in %1,%2 %3×%4 of %5×%6")
                            .arg(inked.x())
                            .arg(inked.y())
                            .arg(inked.width())
                            .arg(inked.height())
                            .arg(shown.width())
                            .arg(shown.height())));
    // As many lines of letters as the box says it shows.
    if (lines.size() == 1)
        QVERIFY(inked.height() < metrics.height());
    else
        QVERIFY(inked.height() > metrics.height());
}

void TestRealBigNumbers::onTheScreenNamed()
{
    const QSize named = namedScreen();
    if (!named.isValid())
        QFAIL("CONTALESTO_SCREEN names no screen size (run through ctest)");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), named);
}

// 7.777.777 as the first exercise: its words whole in the words box as the screen shows them,
// the balloon that says them broken only between groups and whole in the window, and he and his
// balloon on nothing the child reads.
void TestRealBigNumbers::longestWordsWhole()
{
    m_draw.next = {7'777'777};
    QVERIFY(m_game->start());
    watchTutor();
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));
    QTRY_COMPARE(m_draw.draws, 1);
    QCOMPARE(m_draw.largest, QList<int>{9'999'999});
    QVERIFY(settled());
    wordsBoxShowsWhole(withoutMarks(SevenMillion));
    if (QTest::currentTestFailed())
        return;
    m_watch.stop();

    QVERIFY(m_looks > 20);
    QVERIFY2(m_covered.isEmpty(), qPrintable(m_covered.mid(0, 5).join(QStringLiteral("; "))));
    QVERIFY2(m_balloonsOutside.isEmpty(), qPrintable(m_balloonsOutside.join(QStringLiteral("; "))));
    QVERIFY(!m_balloons.isEmpty());
    for (const auto &[text, lines] : std::as_const(m_balloons)) {
        QCOMPARE(text, SevenMillion);
        const QString why = breakOutsideGroups(text, lines);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        qInfo("balloon lines: %s", qPrintable(withoutMarks(lines.join(QStringLiteral(" | ")))));
    }
}

// A short game of four- to seven-digit numbers by keys alone: the words of each, the answers with
// the thousands point, with spaces and with the digits alone, a wrong one named with its groups,
// and the tutor on nothing the child reads throughout.
void TestRealBigNumbers::gameByKeys()
{
    struct Exercise
    {
        int number;
        QString words;
        QString typed;
        QString verdict;
    };
    const QString right = QStringLiteral("Esatto, è incredibile!!!");
    const QList<Exercise> exercises{
        {1234, QStringLiteral("milleduecentotrentaquattro"), QStringLiteral("1234"), right},
        {56789, QStringLiteral("cinquantaseimilasettecentoottantanove"), QStringLiteral("56.798"),
         QStringLiteral("Sbagliato!! 56.789")},
        {654321, QStringLiteral("seicentocinquantaquattromilatrecentoventuno"),
         QStringLiteral("654 321"), right},
        {7'777'777, withoutMarks(SevenMillion), QStringLiteral("7.777.777"), right},
    };
    for (const Exercise &e : exercises)
        m_draw.next << e.number;
    QStringList spoken;
    QVERIFY(m_game->start());
    connect(&merlin(), &character::WizardCharacter::started, this,
            [&spoken](quint64, const QString &what) {
                if (what.startsWith(QStringLiteral("Speak ")))
                    spoken << what.mid(6);
            });
    watchTutor();
    QVERIFY(QTest::qWaitForWindowActive(m_game->window()));

    for (qsizetype i = 0; i < exercises.size(); ++i) {
        const Exercise &e = exercises[i];
        if (i > 0) {
            // Enter on the focused "Nuovo calcolo" is the next exercise.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w().cmdNext));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_COMPARE(m_draw.draws, int(i + 1));
        QVERIFY(settled());
        QCOMPARE(w().Text2->text(), e.words);
        // Said with the marks where the voice stresses each group.
        QVERIFY(std::any_of(spoken.begin(), spoken.end(), [&](const QString &s) {
            return s.contains(groupMark) && withoutMarks(s) == e.words;
        }));
        QTRY_VERIFY(w().Text3->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), e.typed);
        // The answer shows whole in its box.
        QCOMPARE(w().Text3->text(), e.typed);
        QVERIFY(QFontMetrics(w().Text3->font()).horizontalAdvance(e.typed) < w().Text3->width());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w().lblMessage->text(), e.verdict);
        // The verdict whole in its label, and the label in the window.
        QVERIFY(QFontMetrics(w().lblMessage->font()).horizontalAdvance(e.verdict) <=
                w().lblMessage->width());
        QVERIFY(w().rect().contains(
            QRect(w().lblMessage->mapTo(&w(), QPoint(0, 0)), w().lblMessage->size())));
        QVERIFY(settled());
    }
    wordsBoxShowsWhole(withoutMarks(SevenMillion));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(spoken.contains(SevenMillion));
    m_watch.stop();

    QCOMPARE(m_game->state().CorrectCount, 3);
    QCOMPARE(m_game->state().WrongCount, 1);
    QCOMPARE(w().lblScore1->text(), QStringLiteral("1"));
    QCOMPARE(m_draw.largest, QList<int>(exercises.size(), 9'999'999));
    QVERIFY(m_looks > 50);
    QVERIFY2(m_covered.isEmpty(), qPrintable(m_covered.mid(0, 5).join(QStringLiteral("; "))));
    QVERIFY2(m_balloonsOutside.isEmpty(), qPrintable(m_balloonsOutside.join(QStringLiteral("; "))));
    for (const auto &[text, lines] : std::as_const(m_balloons)) {
        const QString why = breakOutsideGroups(text, lines);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

// The application set up as the shipped program sets it.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication();
    TestRealBigNumbers test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realbignumbers.moc"
