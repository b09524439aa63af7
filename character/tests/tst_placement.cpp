// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/placement.h"

#include <QTest>

using namespace character;

// Where he and his balloon stand, as pure geometry: every case worked out by
// hand on a 1000 x 600 area with a figure reaching 100 x 200 from its corner.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void nearestClear_data();
    void nearestClear();
    void balloon_data();
    void balloon();
};

namespace {
const QRectF area(0, 0, 1000, 600);
const QRectF reach(-10, -20, 100, 200); // arms and hat beyond the corner
constexpr qreal g = placement::Gap;
} // namespace

void TestPlacement::nearestClear_data()
{
    QTest::addColumn<QPointF>("wanted");
    QTest::addColumn<QList<QRectF>>("keepClear");
    QTest::addColumn<QPointF>("expected");

    QTest::newRow("nothing to keep clear")
        << QPointF(250, 175) << QList<QRectF>{} << QPointF(250, 175);
    QTest::newRow("clear where sent")
        << QPointF(250, 175) << QList<QRectF>{{600, 0, 100, 100}} << QPointF(250, 175);
    // A box right of the point: he steps left until his reach clears it.
    QTest::newRow("box to the right")
        << QPointF(250, 175) << QList<QRectF>{{320, 100, 200, 300}} << QPointF(320 - g - 90, 175);
    // A wide band over his middle: under it (126 down) is nearer than over it (136 up).
    QTest::newRow("band across") << QPointF(250, 200) << QList<QRectF>{{0, 250, 1000, 50}}
                                 << QPointF(250, 300 + g + 20);
    // Bands above and below leave only a gap in between, tall enough.
    QTest::newRow("between two bands")
        << QPointF(250, 40) << QList<QRectF>{{0, 0, 1000, 50}, {0, 270, 1000, 330}}
        << QPointF(250, 50 + g + 20);
    // The nearest clear place would leave the area: he stays inside it.
    QTest::newRow("kept inside the area")
        << QPointF(5, 100) << QList<QRectF>{{0, 0, 1000, 80}, {120, 80, 880, 520}}
        << QPointF(10, 80 + g + 20);
    // Nowhere in the area is clear: he stands at the point itself.
    QTest::newRow("no room") << QPointF(250, 175)
                             << QList<QRectF>{{0, 0, 1000, 250}, {0, 350, 1000, 250}}
                             << QPointF(250, 175);
    QTest::newRow("area smaller than he")
        << QPointF(250, 175) << QList<QRectF>{{200, 150, 50, 50}} << QPointF(250, 175);
}

void TestPlacement::nearestClear()
{
    QFETCH(QPointF, wanted);
    QFETCH(QList<QRectF>, keepClear);
    QFETCH(QPointF, expected);
    const QRectF in = QTest::currentDataTag() == QByteArray("area smaller than he")
                          ? QRectF(0, 0, 80, 150)
                          : area;
    const QPointF at = placement::nearestClear(wanted, reach, in, keepClear);
    QCOMPARE(at, expected);
    if (at != wanted) {
        const QRectF figure = reach.translated(at);
        QVERIFY(in.contains(figure));
        for (const QRectF &k : keepClear)
            QVERIFY(!figure.intersects(k.adjusted(-g + 0.5, -g + 0.5, g - 0.5, g - 0.5)));
    }
}

void TestPlacement::balloon_data()
{
    QTest::addColumn<QRectF>("figure");
    QTest::addColumn<QList<QRectF>>("keepClear");
    QTest::addColumn<QString>("side"); // where the body stands: right, left, below, above
    QTest::addColumn<bool>("clear");

    const QRectF figure(400, 200, 100, 200);
    QTest::newRow("room on his right") << figure << QList<QRectF>{} << "right" << true;
    QTest::newRow("right taken") << figure << QList<QRectF>{{500, 0, 500, 600}} << "left" << true;
    // Too little room at either side for the narrowest shape: over him is
    // nearer his mouth than under him.
    QTest::newRow("both sides taken")
        << figure << QList<QRectF>{{0, 0, 250, 600}, {650, 0, 350, 600}} << "above" << true;
    QTest::newRow("only under him")
        << figure << QList<QRectF>{{0, 0, 250, 600}, {650, 0, 350, 600}, {250, 0, 400, 200}}
        << "below" << true;
    QTest::newRow("at the window's right edge")
        << QRectF(880, 200, 100, 200) << QList<QRectF>{} << "left" << true;
    QTest::newRow("nowhere clear") << figure
                                   << QList<QRectF>{{0, 0, 1000, 190},
                                                    {0, 410, 1000, 190},
                                                    {0, 0, 390, 600},
                                                    {510, 0, 490, 600}}
                                   << "" << false;
}

void TestPlacement::balloon()
{
    QFETCH(QRectF, figure);
    QFETCH(QList<QRectF>, keepClear);
    QFETCH(QString, side);
    QFETCH(bool, clear);
    const QList<QSizeF> sizes{{300, 90}, {220, 120}};
    const QPointF mouth(figure.center().x(), figure.top() + 70);
    const QRectF body = placement::besideFigure(sizes, mouth, figure, area, keepClear);
    QVERIFY(sizes.contains(body.size()));
    QVERIFY(area.contains(body));
    const QList<QRectF> all = keepClear + QList<QRectF>{figure};
    QCOMPARE(placement::coverage(body, all) == 0, clear);
    if (!clear) {
        // The least covering of all the places tried: no worse than any
        // shape at any spot on a coarse grid.
        const qreal least = placement::coverage(body, all);
        for (const QSizeF &s : sizes)
            for (qreal x = 0; x + s.width() <= 1000; x += 10)
                for (qreal y = 0; y + s.height() <= 600; y += 10)
                    QVERIFY(least <= placement::coverage(QRectF(QPointF(x, y), s), all) + 1);
        return;
    }
    if (side == QStringLiteral("right"))
        QVERIFY(body.left() >= figure.right() && body.left() - figure.right() < 20);
    else if (side == QStringLiteral("left"))
        QVERIFY(body.right() <= figure.left() && figure.left() - body.right() < 20);
    else if (side == QStringLiteral("below"))
        QVERIFY(body.top() >= figure.bottom() && body.top() - figure.bottom() < 20);
    else
        QVERIFY(body.bottom() <= figure.top() && figure.top() - body.bottom() < 20);
    // Level with his mouth wherever the side allows it.
    if (side == QStringLiteral("right") || side == QStringLiteral("left"))
        QVERIFY(body.top() <= mouth.y() && mouth.y() <= body.bottom());
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
