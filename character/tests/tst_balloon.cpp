// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/balloon.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

using character::Balloon;
using character::CharacterFile;

// The balloon keeps its drawn shape between paints: whatever changed since (where it stands,
// the word marked, the text, the screen's scale), the next paint must look exactly as a balloon
// drawn afresh in that state.
class TestBalloon : public QObject
{
    Q_OBJECT

private slots:
    void redrawnAsNew_data();
    void redrawnAsNew();
    void wrapsBetweenPieces_data();
    void wrapsBetweenPieces();
    void marksShowNothing();
};

namespace {

CharacterFile file()
{
    CharacterFile f;
    f.balloonBackground = QColor(0xff, 0xfb, 0xe6);
    f.balloonText = QColor(0x1c, 0x2a, 0x4a);
    f.balloonMaxWidth = 360;
    f.balloonFontPointSize = 16;
    return f;
}

// What painter draws of b over a window-coloured canvas at the given scale.
QImage drawn(const Balloon &b, qreal dpr)
{
    QImage img(QSize(640, 420) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(0x20, 0xc0, 0x90));
    QPainter p(&img);
    b.paint(p);
    return img;
}

struct State
{
    QString text;
    QRectF body;
    QPointF tip;
    int markStart = -1;
    int markLength = 0;
};

void show(Balloon &b, const State &s)
{
    if (s.text != b.text() || !b.isVisible())
        b.say(s.text, s.body, s.tip);
    else
        b.place(s.body, s.tip);
    if (s.markStart >= 0)
        b.mark(s.markStart, s.markLength);
}

const QString number = QStringLiteral("trecentoquarantadue");
const QString praise = QStringLiteral("Bravo! Hai fatto proprio un bel lavoro, continua così");

} // namespace

Q_DECLARE_METATYPE(State)

void TestBalloon::redrawnAsNew_data()
{
    QTest::addColumn<State>("before");
    QTest::addColumn<bool>("hiddenBetween");
    QTest::addColumn<State>("after");
    QTest::addColumn<qreal>("dpr");

    const State left{number, {40, 30, 260, 90}, {360, 120}};
    const State right{number, {300.5, 60.25, 260, 90}, {250, 200}};
    for (const qreal dpr : {1.0, 2.0, 1.5}) {
        const QByteArray at = QByteArray::number(dpr);
        QTest::newRow("moved, scale " + at) << left << false << right << dpr;
        QTest::newRow("tail turned, scale " + at)
            << left << false << State{number, left.body, {120, 300}} << dpr;
        QTest::newRow("word marked, scale " + at)
            << State{praise, {40, 30, 330, 140}, {420, 250}} << false
            << State{praise, {40, 30, 330, 140}, {420, 250}, 7, 3} << dpr;
        QTest::newRow("said again after hiding, scale " + at)
            << left << true << State{praise, {60, 40, 330, 140}, {20, 300}} << dpr;
    }
}

void TestBalloon::redrawnAsNew()
{
    QFETCH(State, before);
    QFETCH(bool, hiddenBetween);
    QFETCH(State, after);
    QFETCH(qreal, dpr);

    Balloon kept(file());
    show(kept, before);
    const QImage first = drawn(kept, dpr);
    QCOMPARE(drawn(kept, dpr), first); // drawn again unchanged: the same
    if (hiddenBetween)
        kept.hide();
    show(kept, after);

    Balloon fresh(file());
    show(fresh, after);
    const QImage expected = drawn(fresh, dpr);
    QVERIFY(expected != first);
    QCOMPARE(drawn(kept, dpr), expected);
}

namespace {
// Rows write the group mark as '|'.
QString marked(const char *text)
{
    return QString::fromUtf8(text).replace(u'|', QChar(0x200b));
}
} // namespace

void TestBalloon::wrapsBetweenPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("piece"); // marked while it is heard
    QTest::addColumn<bool>("wraps");    // in the narrowest shape

    QTest::newRow("7.777.777") << marked("settemilioni|settecentosettantasettemila|"
                                         "settecentosettantasette")
                               << QStringLiteral("settecentosettantasettemila") << true;
    QTest::newRow("9.999.999") << marked("novemilioni|novecentonovantanovemila|"
                                         "novecentonovantanove")
                               << QStringLiteral("novecentonovantanove") << true;
    QTest::newRow("in a sentence")
        << marked("Hai scritto duemilioni|trecentoquarantaseimila|cinquecentotredici, bravo!")
        << QStringLiteral("trecentoquarantaseimila") << true;
    QTest::newRow("no marks: one word")
        << QStringLiteral("settemilionisettecentosettantasettemilasettecentosettantasette")
        << QStringLiteral("settemilionisettecentosettantasettemilasettecentosettantasette")
        << false;
}

void TestBalloon::wrapsBetweenPieces()
{
    QFETCH(QString, text);
    QFETCH(QString, piece);
    QFETCH(bool, wraps);

    Balloon b(file());
    const QList<QSizeF> shapes = b.shapes(text);
    QVERIFY(!shapes.isEmpty());
    for (const QSizeF &shape : shapes) {
        b.say(text, QRectF(QPointF(20, 20), shape), QPointF(10, 300));
        const int at = int(text.indexOf(piece));
        b.mark(at, int(piece.size()));
        QCOMPARE(b.markedWord(), piece);
        const QStringList lines = b.lines();
        QCOMPARE(lines.join(QString()), text);
        // Every line but the last ends where a line may end: after a space or a group mark.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            QVERIFY2(lines[i].endsWith(u' ') || lines[i].endsWith(QChar(0x200b)),
                     qPrintable(lines[i]));
        }
        if (shape == shapes.last()) {
            const bool atMark = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
                return line.endsWith(QChar(0x200b));
            });
            QCOMPARE(atMark, wraps);
            if (!wraps)
                QCOMPARE(lines.size(), 1); // never broken inside
        }
        // Marking a piece never reflows the text.
        b.mark(0, 1);
        QCOMPARE(b.lines(), lines);
    }
}

void TestBalloon::marksShowNothing()
{
    // The words of a large amount read as one word: the marks take no room.
    CharacterFile wide = file();
    wide.balloonMaxWidth = 2000;
    const Balloon b(wide);
    const QString words =
        marked("settemilioni|settecentosettantasettemila|settecentosettantasette");
    const QString plain = QString(words).remove(QChar(0x200b));
    QCOMPARE(b.shapes(words).first(), b.shapes(plain).first());
}

QTEST_MAIN(TestBalloon)
#include "tst_balloon.moc"
