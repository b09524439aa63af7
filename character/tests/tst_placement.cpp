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
    void smallerWhereNothingIsClear_data();
    void smallerWhereNothingIsClear();
    void offWhatMustBeRead_data();
    void offWhatMustBeRead();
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

// Small screens: where no place is clear for all of him he is drawn smaller, in fixed steps
// down to half, and only at a size that leaves his balloon clear too.
void TestPlacement::smallerWhereNothingIsClear_data()
{
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QPointF>("wanted");
    QTest::addColumn<QList<QRectF>>("keepClear");
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<qreal>("scale");

    const QRectF wide(0, 0, 1024, 600);
    const QRectF narrow(0, 0, 800, 600);
    QTest::newRow("1024x600, room at his size")
        << wide << QPointF(250, 175) << QList<QRectF>{{0, 0, 1024, 100}} << QPointF(250, 175)
        << 1.0;
    // A strip 170 high: 158 inside the gaps, too little for 200 or 175, enough for 150.
    QTest::newRow("800x600, three quarters")
        << narrow << QPointF(250, 175) << QList<QRectF>{{0, 0, 800, 200}, {0, 370, 800, 230}}
        << QPointF(250, 200 + g + 15) << 0.75;
    // A strip 120 high: 108 inside, only half of him (100) fits.
    QTest::newRow("1024x600, half")
        << wide << QPointF(250, 175) << QList<QRectF>{{0, 0, 1024, 240}, {0, 360, 1024, 240}}
        << QPointF(250, 240 + g + 10) << 0.5;
    // A pocket 290 wide: he fits at three quarters (75 wide), but the narrowest balloon (220)
    // and three gaps beside him leave room for 52 at most: half of him (50).
    QTest::newRow("800x600, half for the balloon") << narrow << QPointF(100, 175)
                                                   << QList<QRectF>{{0, 0, 300, 600},
                                                                    {590, 0, 210, 600},
                                                                    {300, 0, 290, 200},
                                                                    {300, 370, 290, 230}}
                                                   << QPointF(300 + g + 5, 200 + g + 10) << 0.5;
    // A strip 100 high: 88 inside, too little even for half of him: at the point, at his size.
    QTest::newRow("800x600, nowhere even at half")
        << narrow << QPointF(250, 175) << QList<QRectF>{{0, 0, 800, 250}, {0, 350, 800, 250}}
        << QPointF(250, 175) << 1.0;
}

void TestPlacement::smallerWhereNothingIsClear()
{
    QFETCH(QRectF, screen);
    QFETCH(QPointF, wanted);
    QFETCH(QList<QRectF>, keepClear);
    QFETCH(QPointF, expected);
    QFETCH(qreal, scale);
    const QList<QSizeF> sizes{{300, 90}, {220, 120}};
    const placement::Standing at =
        placement::standing(wanted, reach, screen, keepClear, [&sizes] { return sizes; });
    QCOMPARE(at.place, expected);
    QCOMPARE(at.scale, scale);
    if (at.place == wanted && at.scale == 1)
        return;
    const QRectF figure(at.place + reach.topLeft() * at.scale, reach.size() * at.scale);
    QVERIFY(screen.contains(figure));
    for (const QRectF &k : keepClear)
        QVERIFY(!figure.intersects(k.adjusted(-g + 0.5, -g + 0.5, g - 0.5, g - 0.5)));
    // And a clear place for the balloon beside him.
    const QRectF body = placement::besideFigure(
        sizes, QPointF(figure.center().x(), figure.top() + 30), figure, screen, keepClear);
    QCOMPARE(placement::coverage(body, keepClear + QList<QRectF>{figure}), 0.0);
}

namespace {
// The game's window as designed (927 × 554), drawn at `scale`: what must be read (the words, the
// verdict, the three headings and counts, the answer, the two buttons), then the rest of what he
// keeps clear of with the keypad shown ("Ripeti", the keypad, the options line that says it is
// on, and the audio line if asked).
QList<QRectF> scaled(QList<QRectF> rects, qreal scale)
{
    for (QRectF &r : rects)
        r = QRectF(r.topLeft() * scale, r.size() * scale);
    return rects;
}
QList<QRectF> mustBeRead(qreal scale)
{
    return scaled({{8, 96, 905, 89},
                   {392, 24, 47, 37},
                   {16, 224, 171, 33},
                   {256, 224, 168, 33},
                   {512, 240, 156, 33},
                   {72, 272, 37, 59},
                   {322, 272, 36, 59},
                   {560, 272, 37, 59},
                   {8, 344, 665, 97},
                   {48, 448, 121, 73},
                   {520, 448, 121, 73}},
                  scale);
}
QList<QRectF> alsoKeptClear(qreal scale, bool audio)
{
    QList<QRectF> rects{{300, 452, 64, 64}, {720, 192, 204, 274}, {8, 528, 905, 22}};
    if (audio)
        rects << QRectF(8, 188, 690, 26);
    return scaled(rects, scale);
}
// The wizard at 205 px: every frame of his reaches this far from his corner.
const QRectF wizard(-16.6, -56.2, 226.6, 264.2);
} // namespace

// A small screen with the keypad: where no place is clear of everything even at half his size,
// he stands at half his size on none of what must be read, and his balloon too.
void TestPlacement::offWhatMustBeRead_data()
{
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<qreal>("scale"); // the window's; he is drawn as smaller
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("clear"); // a place clear of everything at his size

    // The window drawn at 800/927 under a title bar and a menu; 84 px spare below it, too
    // little even for half of him (114 with his arms and hat).
    QTest::newRow("800x600 keypad") << QRectF(0, 0, 800, 562) << 800 / 927.0 << false << false;
    QTest::newRow("800x600 keypad, audio line")
        << QRectF(0, 0, 800, 562) << 800 / 927.0 << true << false;
    // As designed, the keypad leaves no place 113 wide and 132 high clear, for half of him.
    QTest::newRow("927x554 keypad") << QRectF(0, 0, 927, 554) << 1.0 << true << false;
    // A large screen: at his size, where he always stood.
    QTest::newRow("1280x1024 keypad") << QRectF(0, 0, 1280, 982) << 1.0 << true << true;
}

void TestPlacement::offWhatMustBeRead()
{
    QFETCH(QRectF, screen);
    QFETCH(qreal, scale);
    QFETCH(bool, audio);
    QFETCH(bool, clear);
    const QList<QRectF> never = mustBeRead(scale);
    const QList<QRectF> keepClear = never + alsoKeptClear(scale, audio);
    const QRectF his(wizard.topLeft() * scale, wizard.size() * scale);
    const QList<QSizeF> sizes{{300 * scale, 90 * scale}, {220 * scale, 120 * scale}};
    const QPointF wanted(250 * scale, 175 * scale);
    const placement::Standing at = placement::standing(
        wanted, his, screen, keepClear, [&sizes] { return sizes; }, never);
    if (clear) {
        QCOMPARE(at.scale, 1.0);
        QCOMPARE(at.place, placement::nearestClear(wanted, his, screen, keepClear));
        return;
    }
    QCOMPARE(at.scale, 0.5);
    const QRectF figure(at.place + his.topLeft() * at.scale, his.size() * at.scale);
    QVERIFY(screen.contains(figure));
    const auto onAny = [](const QRectF &r, const QList<QRectF> &rects) {
        return std::any_of(rects.begin(), rects.end(), [&r](const QRectF &k) {
            return r.intersects(k.adjusted(-g + 0.5, -g + 0.5, g - 0.5, g - 0.5));
        });
    };
    QVERIFY(!onAny(figure, never));
    // And a place for his balloon, on none of them and not on him.
    const QPointF mouth(figure.center().x(), figure.top() + figure.height() * 0.3);
    const QRectF body = placement::besideFigure(sizes, mouth, figure, screen, keepClear, never);
    QVERIFY(screen.contains(body));
    QVERIFY(!onAny(body, never));
    QVERIFY(!body.intersects(figure));
    // Its tail, from the body's edge to his mouth, crosses none of them either.
    const QPointF from(std::clamp(mouth.x(), body.left(), body.right()),
                       std::clamp(mouth.y(), body.top(), body.bottom()));
    for (int i = 0; i <= 20; ++i)
        QVERIFY(!onAny(QRectF(from + (mouth - from) * (i / 20.0), QSizeF(0.1, 0.1)), never));
    // Without what must be read he would stand at the point, over the scores.
    const placement::Standing before =
        placement::standing(wanted, his, screen, keepClear, [&sizes] { return sizes; });
    QCOMPARE(before.place, wanted);
    QVERIFY(onAny(QRectF(wanted + his.topLeft(), his.size()), never));
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
