// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordinghandlers.h"
#include "ui/label.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <memory>

// The words box in the window as designed, with the words of the largest amounts the game
// dictates: whole, on one line or two, in letters a child reads from the back of the room.
class TstWordsBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void largeWordsWhole_data();
    void largeWordsWhole();
    void wordsAsBefore_data();
    void wordsAsBefore();
    void readerHearsTheWords();
    void sameWordsMarkedAgain();
    void sizesMadeAheadChangeNothing_data();
    void sizesMadeAheadChangeNothing();
    void clockBeneathLargeWordsPaintsNothing();

private:
    std::unique_ptr<testsupport::RecordingHandlers> m_handlers;
    std::unique_ptr<ui::Tavola> m_window;
};

namespace {

const QColor wordsColour(0x00, 0xFF, 0x00);

// Rows write the group mark as '|'.
QString marked(const char *words)
{
    return QString::fromUtf8(words).replace(u'|', QChar(0x200b));
}

QString plain(const char *words)
{
    return QString::fromUtf8(words).remove(u'|');
}

qreal pixels(const QWidget *w)
{
    return w->font().pointSizeF() * w->logicalDpiY() / 72.0;
}

// The rows of image that hold a pixel of colour.
QList<int> rowsWith(const QImage &image, const QColor &colour)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour.rgb()) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

int rightmostColumnWith(const QImage &image, const QColor &colour)
{
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() - 1; x > right; --x) {
            if (image.pixel(x, y) == colour.rgb())
                right = x;
        }
    }
    return right;
}

} // namespace

void TstWordsBox::init()
{
    m_handlers = std::make_unique<testsupport::RecordingHandlers>();
    m_window = std::make_unique<ui::Tavola>(*m_handlers);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The whole window on the screen, as the game opens it.
    // The window where the game opens it on a small screen; all of it, the words box too, shows.
    const QRect screen = m_window->screen()->availableGeometry();
    m_window->move(screen.topLeft());
    QTRY_COMPARE(m_window->frameGeometry().topLeft(), screen.topLeft());
    QVERIFY(screen.contains(m_window->frameGeometry()));
    ui::WordsBox *box = m_window->Text2;
    QVERIFY(screen.contains(QRect(box->mapToGlobal(QPoint(0, 0)), box->size())));
}

void TstWordsBox::cleanup()
{
    m_window.reset();
    m_handlers.reset();
}

void TstWordsBox::largeWordsWhole_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("7.777.777")
        << marked("settemilioni|settecentosettantasettemila|settecentosettantasette")
        << QStringList{"settemilionisettecentosettantasettemilasettecentosettantasette"};
    QTest::newRow("4.444.444")
        << marked("quattromilioni|quattrocentoquarantaquattromila|quattrocentoquarantaquattro")
        << QStringList{"quattromilioniquattrocentoquarantaquattromila",
                       "quattrocentoquarantaquattro"};
    QTest::newRow("7.474.474")
        << marked("settemilioni|quattrocentosettantaquattromila|quattrocentosettantaquattro")
        << QStringList{"settemilioniquattrocentosettantaquattromila",
                       "quattrocentosettantaquattro"};
    QTest::newRow("1.777.777")
        << marked("unmilione|settecentosettantasettemila|settecentosettantasette")
        << QStringList{"unmilionesettecentosettantasettemilasettecentosettantasette"};
    QTest::newRow("3.000.777") << marked("tremilioni|settecentosettantasette")
                               << QStringList{"tremilionisettecentosettantasette"};
    QTest::newRow("777.777") << marked("settecentosettantasettemila|settecentosettantasette")
                             << QStringList{"settecentosettantasettemilasettecentosettantasette"};
    QTest::newRow("2.000.000") << marked("duemilioni") << QStringList{"duemilioni"};
}

void TstWordsBox::largeWordsWhole()
{
    QFETCH(QString, words);
    QFETCH(QStringList, lines);

    ui::WordsBox *box = m_window->Text2;
    const QRect designed = box->geometry();
    box->setText(words);
    QCOMPARE(box->text(), QString(words).remove(QChar(0x200b)));
    QCOMPARE(box->lines(), lines);
    QCOMPARE(box->geometry(), designed); // its place kept
    // Letters a child reads: one line as long as they stay this large, and two lines no smaller.
    QVERIFY2(pixels(box) >= ui::WordsBox::SmallestOneLinePixels,
             qPrintable(box->font().toString()));
    QVERIFY(box->font().bold());
    if (lines.size() > 1) {
        // Two lines only where one would not do.
        QFont oneLine = box->font();
        oneLine.setPixelSize(ui::WordsBox::SmallestOneLinePixels);
        QVERIFY(QFontMetricsF(oneLine, box).horizontalAdvance(box->text()) > box->textRoom());
    }

    // Every line drawn whole inside the box, the second beneath the first.
    const QImage image = box->grab().toImage();
    const QList<int> rows = rowsWith(image, wordsColour);
    QVERIFY(!rows.isEmpty());
    QVERIFY(rows.first() > 0 && rows.last() < image.height() - 1);
    QVERIFY(rightmostColumnWith(image, wordsColour) < image.width() - 1);
    const QFontMetricsF metrics(box->font(), box);
    for (const QString &line : lines)
        QVERIFY(metrics.horizontalAdvance(line) <= box->textRoom());
    const int span = rows.last() - rows.first();
    if (lines.size() == 1)
        QVERIFY(span < metrics.height());
    else
        QVERIFY(span > metrics.height());
}

void TstWordsBox::wordsAsBefore_data()
{
    QTest::addColumn<QString>("words");
    QTest::newRow("3") << QStringLiteral("tre");
    QTest::newRow("454, the longest below a thousand")
        << QStringLiteral("quattrocentocinquantaquattro");
    QTest::newRow("999") << QStringLiteral("novecentonovantanove");
    QTest::newRow("empty, as listening dictation hides them") << QString();
    QTest::newRow("12.345") << marked("dodicimila|trecentoquarantacinque");
}

void TstWordsBox::wordsAsBefore()
{
    QFETCH(QString, words);

    ui::WordsBox *box = m_window->Text2;
    box->setText(words);
    QCOMPARE(box->lines().size(), 1);
    // Exactly what the one-line box, as it was, shows: the same line edit with the same font.
    QLineEdit before(box->parentWidget());
    before.setGeometry(box->geometry());
    before.setPalette(box->palette());
    before.setFont(box->font());
    before.setFrame(false);
    before.setAlignment(box->alignment());
    before.setReadOnly(true);
    before.setAutoFillBackground(true);
    before.setText(box->text());
    before.show();
    QCOMPARE(box->grab().toImage(), before.grab().toImage());
}

void TstWordsBox::readerHearsTheWords()
{
    ui::WordsBox *box = m_window->Text2;
    const char *const words =
        "quattromilioni|quattrocentoquarantaquattromila|quattrocentoquarantaquattro";
    box->setText(marked(words));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Numero da scrivere"));
    QCOMPARE(iface->text(QAccessible::Value), plain(words));
    QCOMPARE(iface->text(QAccessible::Description), plain(words));
    QVERIFY(iface->state().readOnly);
}

void TstWordsBox::sameWordsMarkedAgain()
{
    ui::WordsBox *box = m_window->Text2;
    const char *const words =
        "quattromilioni|quattrocentoquarantaquattromila|quattrocentoquarantaquattro";
    box->setText(plain(words)); // no marks: one line, however small
    QCOMPARE(box->lines().size(), 1);
    QVERIFY(pixels(box) < ui::WordsBox::SmallestOneLinePixels);
    box->setText(marked(words));
    QCOMPARE(box->lines().size(), 2);
    QVERIFY(pixels(box) >= ui::WordsBox::SmallestOneLinePixels);
}

void TstWordsBox::sizesMadeAheadChangeNothing_data()
{
    QTest::addColumn<QString>("words");
    QTest::newRow("one line") << marked(
        "unmilione|settecentosettantasettemila|settecentosettantasette");
    QTest::newRow("two lines") << marked(
        "quattromilioni|quattrocentoquarantaquattromila|quattrocentoquarantaquattro");
    QTest::newRow("no marks, smaller than any size made ahead")
        << plain("settemilioni|settecentosettantasettemila|settecentosettantasettemila");
    QTest::newRow("below a thousand") << QStringLiteral("quattrocentocinquantaquattro");
}

void TstWordsBox::sizesMadeAheadChangeNothing()
{
    QFETCH(QString, words);

    ui::WordsBox *box = m_window->Text2;
    // The longest words below a thousand want a size just below the designed one: nothing is
    // made ahead for a game that never shows longer ones.
    box->setText(QStringLiteral("quattrocentocinquantaquattro"));
    QCoreApplication::processEvents();
    QVERIFY(!box->preparingSizes());
    QVERIFY(!box->sizesPrepared());
    // Long words: the sizes are made a few at a time, while the event loop is free.
    box->setText(marked("settemilioni|settecentosettantasettemila|settecentosettantasette"));
    QVERIFY(box->preparingSizes());
    QTRY_VERIFY(box->sizesPrepared());

    // The words look the same as in a box of a window of its own, where nothing was made ahead.
    box->setText(words);
    testsupport::RecordingHandlers handlers;
    ui::Tavola fresh(handlers);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.Text2->setText(words);
    QCOMPARE(box->font(), fresh.Text2->font());
    QCOMPARE(box->lines(), fresh.Text2->lines());
    QCOMPARE(box->grab().toImage(), fresh.Text2->grab().toImage());
}

namespace {
// Counts the paint events of a window's widgets while it is installed.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *window)
    {
        window->installEventFilter(this);
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    int painted = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};
} // namespace

void TstWordsBox::clockBeneathLargeWordsPaintsNothing()
{
    // No blinking cursor in the answer box while counting.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restore = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
    m_window->Text2->setText(
        marked("quattromilioni|quattrocentoquarantaquattromila|quattrocentoquarantaquattro"));
    QCOMPARE(m_window->Text2->lines().size(), 2);
    m_window->lblTime->setText(QStringLiteral("10:00:00"));
    {
        // A quiet spell first, not a fixed wait.
        PaintCount settling(m_window.get());
        for (int i = 0; i < 50; ++i) {
            settling.painted = 0;
            QTest::qWait(100);
            if (settling.painted == 0)
                break;
        }
    }
    PaintCount count(m_window.get());
    // The clock label changes every second beneath the words, where nobody sees it.
    for (const char *time : {"10:00:01", "10:00:02", "10:00:03"}) {
        m_window->lblTime->setText(QLatin1String(time));
        QTest::qWait(40);
    }
    QCOMPARE(count.painted, 0);
    // The count does see a change that shows.
    m_window->Text2->setText(marked("duemila|tre"));
    QTRY_VERIFY(count.painted > 0);
}

QTEST_MAIN(TstWordsBox)
#include "tst_wordsbox.moc"
