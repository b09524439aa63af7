// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/animationplayer.h"
#include "character/placement.h"
#include "character/puppet.h"
#include "character/stage.h"
#include "character/voice.h"
#include "character/wizardagent.h"
#include "tests/support/fakevoice.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

using character::CharacterError;
using character::CharacterFile;
using character::WizardAgent;
using character::WizardCharacter;
using testsupport::FakeVoice;
using testsupport::VoiceLog;

namespace {
const QString merlinPath = QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs");
constexpr qreal quick = 0.02; // everything fifty times faster

// The non-transparent extent of what he draws.
QRect drawnBounds(WizardCharacter &c, QSize canvas)
{
    QImage img(canvas, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        c.paint(p);
    }
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 24) // his shadow counts
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

// The non-transparent extent of his figure alone, balloon left out, in window
// coordinates.
QRect figureBounds(const WizardCharacter &c)
{
    auto file = std::make_shared<CharacterFile>(c.file());
    character::Puppet puppet(file);
    puppet.setHeight(c.drawnSize().height(), 1); // as drawn: smaller where he had to be
    const QRect box = puppet.reach().translated(c.place()).toAlignedRect();
    QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        puppet.paint(p, c.place() - box.topLeft(), c.posture());
    }
    QRect r;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 24)
                r |= QRect(x, y, 1, 1);
    }
    return r.translated(box.topLeft());
}

// Whether anything drawn in img (placed with its top-left at origin, window
// coordinates) lies inside one of rects.
bool drawsOn(const QImage &img, QPoint origin, const QList<QRectF> &rects)
{
    for (const QRectF &rect : rects) {
        const QRect r = rect.toAlignedRect().translated(-origin) & img.rect();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                if (qAlpha(line[x]) > 24)
                    return true;
        }
    }
    return false;
}

// Plays animation on a puppet of his at place, frame by frame at the display's
// rate and back to rest; returns whether any frame draws on rects.
bool animationDrawsOn(const WizardCharacter &c, const QString &animation, QPointF place,
                      const QList<QRectF> &rects)
{
    auto file = std::make_shared<CharacterFile>(c.file());
    character::Puppet puppet(file);
    puppet.setHeight(c.drawnSize().height(), 1); // as drawn: smaller where he had to be
    character::AnimationPlayer player(puppet);
    const int a = file->animation(animation);
    if (a < 0)
        return true;
    const QSize size = puppet.size().toSize();
    const QPoint origin = place.toPoint() - QPoint(size.width(), size.height());
    QImage img(size * 3, QImage::Format_ARGB32_Premultiplied);
    const auto frameDrawsOn = [&] {
        img.fill(Qt::transparent);
        QPainter p(&img);
        puppet.paint(p, place - origin, player.posture());
        p.end();
        return drawsOn(img, origin, rects);
    };
    player.start(a, puppet.rest());
    bool running = true;
    for (int settled = 0; settled < 2; ++settled) {
        while (running) {
            if (frameDrawsOn())
                return true;
            running = player.advance(16);
        }
        player.settle(player.posture(), 160);
        running = true;
    }
    return false;
}

// The game's window as designed, in pixels: words, answer, verdict, the
// three headings and scores, the two buttons.
struct Area
{
    const char *name;
    QRect designed;
    QRect grown; // the verdict and scores widened by long texts
};
const Area gameAreas[] = {
    {"Text2", {8, 96, 905, 89}, {8, 96, 905, 89}},
    {"Text3", {8, 344, 665, 97}, {8, 344, 665, 97}},
    {"lblMessage", {392, 24, 47, 37}, {392, 24, 760, 37}},
    {"lblScore", {72, 272, 37, 59}, {72, 272, 80, 59}},
    {"lblScore1", {322, 272, 36, 59}, {322, 272, 80, 59}},
    {"lblScore2", {560, 272, 37, 59}, {560, 272, 80, 59}},
    {"Label6", {16, 224, 171, 33}, {16, 224, 171, 33}},
    {"Label1", {256, 224, 168, 33}, {256, 224, 168, 33}},
    {"Label3", {512, 240, 156, 33}, {512, 240, 156, 33}},
    {"cmdNext", {48, 448, 121, 73}, {48, 448, 121, 73}},
    {"cmdExit", {520, 448, 121, 73}, {520, 448, 121, 73}},
};
const QStringList gameAnimations = {"Announce", "Greet", "Congratulate", "Congratulate_2", "Wave"};

// Counts the restackings of the given widgets.
class RestackCounter : public QObject
{
public:
    explicit RestackCounter(const QList<const QObject *> &widgets) : m_widgets(widgets)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange && m_widgets.contains(watched))
            ++count;
        return false;
    }

private:
    QList<const QObject *> m_widgets;
};
} // namespace

class TestWizardCharacter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requestsRunLaterInIssueOrder();
    void laterHandlersQueueBehind();
    void everyAnimationPlays_data();
    void everyAnimationPlays();
    void unknownAnimationFailsAlone();
    void moveToFliesToTheMappedPoint_data();
    void moveToFliesToTheMappedPoint();
    void heightScalesHim_data();
    void heightScalesHim();
    void surfaceScaleDrawsHimAndTakesHisPointSmaller();
    void balloonMarksWordsAndMouthFollowsLoudness();
    void balloonKeepsClearOfTheWordsBox_data();
    void balloonKeepsClearOfTheWordsBox();
    void keepsClear_data();
    void keepsClear();
    void placedAgainWhenTheWindowChanges_data();
    void placedAgainWhenTheWindowChanges();
    void appearsWhereFirstSent();
    void stopDropsWaitingAndCutsRunning_data();
    void stopDropsWaitingAndCutsRunning();
    void clickIsHisDragMovesHim();
    void emptyTextCompletesWithoutBalloon();
    void destroyedWhileSpeaking();
    void tellsWhetherHeIsHeard();
    void restingRunsOnlyTheIdleSingleShot();
    void requestCuttingAFidgetShortEndsOnce_data();
    void requestCuttingAFidgetShortEndsOnce();
    void stageStaysOnTopAndLetsClicksThroughBesideHim();
    void requestsLeaveTheStackingAlone();
    void hisFaceChangesNoOutline_data();
    void hisFaceChangesNoOutline();
    void gripFollowsHisPixels();
    void collectionByName();
    void tenThousandRequests();

private:
    WizardCharacter &load();
    WizardCharacter &shown();
    QList<QWidget *> gameLayout(bool grown);
    FakeVoice *voice(WizardCharacter &c) { return static_cast<FakeVoice *>(c.voice()); }

    QWidget *m_window = nullptr;
    QWidget *m_words = nullptr;
    WizardAgent *m_agent = nullptr;
    VoiceLog m_voices;
    bool m_manualVoice = false;
};

void TestWizardCharacter::init()
{
    m_voices = {};
    m_manualVoice = false;
    m_window = new QWidget;
    m_window->resize(1400, 700);
    // Stands for the window's words box, which the balloon must never cover.
    m_words = new QWidget(m_window);
    m_words->setObjectName(QStringLiteral("Text2"));
    m_words->setGeometry(8, 96, 905, 89);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_agent = new WizardAgent(
        m_window,
        [this](QObject *parent) {
            return std::make_unique<FakeVoice>(m_voices, m_manualVoice, parent);
        },
        quick);
}

void TestWizardCharacter::cleanup()
{
    delete m_window; // takes the agent with it
}

WizardCharacter &TestWizardCharacter::load()
{
    m_agent->Characters().Load(QStringLiteral("Merlin"), merlinPath);
    return *m_agent->find(QStringLiteral("Merlin"));
}

QList<QWidget *> TestWizardCharacter::gameLayout(bool grown)
{
    delete m_words;
    m_words = nullptr;
    QList<QWidget *> areas;
    for (const Area &a : gameAreas) {
        auto *w = new QWidget(m_window);
        w->setObjectName(QString::fromLatin1(a.name));
        w->setGeometry(grown ? a.grown : a.designed);
        w->show();
        areas << w;
    }
    return areas;
}

WizardCharacter &TestWizardCharacter::shown()
{
    WizardCharacter &c = load();
    c.Show();
    c.MoveTo(m_window->mapToGlobal(QPoint(250, 175)).x(),
             m_window->mapToGlobal(QPoint(250, 175)).y());
    [&] {
        QTRY_VERIFY(c.isIdle() && !c.isAnimating());
    }();
    return c;
}

void TestWizardCharacter::requestsRunLaterInIssueOrder()
{
    WizardCharacter &c = load();
    QStringList order;
    connect(&c, &WizardCharacter::started, this,
            [&](quint64, const QString &what) { order << what; });

    const auto first = c.Show();
    c.MoveTo(250, 175);
    c.Play(QStringLiteral("Announce"));
    c.setHeight(205);
    c.Speak(QStringLiteral("uno"));
    c.Speak(QString());
    const auto last = c.Speak(QStringLiteral("due"));
    // Every call returned at once: nothing has begun, nothing is drawn.
    QVERIFY(order.isEmpty());
    QVERIFY(!c.isAnimating());
    QVERIFY(!c.isVisible());
    QVERIFY(!c.balloon().isVisible());
    QVERIFY(m_voices.said.isEmpty());
    QVERIFY(last.id > first.id);

    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle(), 20000);
    QCOMPARE(order, (QStringList{QStringLiteral("Show"), QStringLiteral("MoveTo 250 175"),
                                 QStringLiteral("Play Announce"), QStringLiteral("Speak uno"),
                                 QStringLiteral("Speak "), QStringLiteral("Speak due")}));
    QCOMPARE(m_voices.said, (QStringList{QStringLiteral("uno"), QStringLiteral("due")}));
}

void TestWizardCharacter::laterHandlersQueueBehind()
{
    WizardCharacter &c = load();
    QStringList order;
    connect(&c, &WizardCharacter::started, this,
            [&](quint64, const QString &what) { order << what; });
    c.Show();
    c.Play(QStringLiteral("Wave"));
    // Another handler, while the first requests are being carried out.
    connect(&c, &WizardCharacter::started, this, [&](quint64, const QString &what) {
        if (what == QStringLiteral("Show")) {
            c.Play(QStringLiteral("Greet"));
            c.Speak(QStringLiteral("ciao"));
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && order.size() == 4, 20000);
    QCOMPARE(order, (QStringList{QStringLiteral("Show"), QStringLiteral("Play Wave"),
                                 QStringLiteral("Play Greet"), QStringLiteral("Speak ciao")}));
}

void TestWizardCharacter::everyAnimationPlays_data()
{
    QTest::addColumn<QString>("name");
    // Every animation of the character we ship; tests/tst_animationnames checks that these are
    // the names in the window's List1.
    QStringList all;
    for (const CharacterFile::Animation &animation : CharacterFile::read(merlinPath).animations)
        all << animation.name;
    QCOMPARE(all.size(), 76);
    // Asked in the game's spelling, in capitals and in small letters.
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString asked = i % 3 == 0   ? all[i]
                              : i % 3 == 1 ? all[i].toUpper()
                                           : all[i].toLower();
        QTest::newRow(qPrintable(all[i])) << asked;
    }
}

void TestWizardCharacter::everyAnimationPlays()
{
    QFETCH(QString, name);
    WizardCharacter &c = shown();
    const int expected = c.file().animation(name);
    QVERIFY(expected >= 0);
    int seen = -2;
    bool ok = false;
    connect(
        &c, &WizardCharacter::started, this,
        [&](quint64, const QString &) { seen = c.currentAnimation(); }, Qt::QueuedConnection);
    connect(&c, &WizardCharacter::finished, this, [&](quint64, bool good) { ok = good; });
    c.Play(name);
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 10000);
    QVERIFY(ok);
    QCOMPARE(seen, expected);
    // And he is back at rest (or gone, for Hide).
    QCOMPARE(c.isVisible(), expected != c.file().animation(QStringLiteral("Hide")));
    const auto rest = c.posture();
    for (const auto &pose : rest.poses) {
        QCOMPARE(pose.rotate, 0.0);
        QCOMPARE(pose.move, QPointF());
    }
}

void TestWizardCharacter::unknownAnimationFailsAlone()
{
    WizardCharacter &c = shown();
    QList<QPair<QString, bool>> results;
    QString current;
    connect(&c, &WizardCharacter::started, this,
            [&](quint64, const QString &what) { current = what; });
    connect(&c, &WizardCharacter::finished, this, [&](quint64, bool ok) {
        results.append({current, ok});
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Abracadabra")));
    c.Play(QStringLiteral("Blink"));
    c.Play(QStringLiteral("Abracadabra"));
    c.Play(QStringLiteral("Wave"));
    c.Speak(QStringLiteral("avanti"));
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && results.size() == 4, 10000);
    QCOMPARE(results, (QList<QPair<QString, bool>>{{QStringLiteral("Play Blink"), true},
                                                   {QStringLiteral("Play Abracadabra"), false},
                                                   {QStringLiteral("Play Wave"), true},
                                                   {QStringLiteral("Speak avanti"), true}}));
}

void TestWizardCharacter::moveToFliesToTheMappedPoint_data()
{
    QTest::addColumn<QPoint>("to"); // window coordinates, given to MoveTo as screen ones
    QTest::addColumn<QString>("flight");
    QTest::newRow("right") << QPoint(700, 190) << QStringLiteral("MoveRight");
    QTest::newRow("left") << QPoint(20, 160) << QStringLiteral("MoveLeft");
    QTest::newRow("up") << QPoint(260, 10) << QStringLiteral("MoveUp");
    QTest::newRow("down") << QPoint(240, 460) << QStringLiteral("MoveDown");
}

void TestWizardCharacter::moveToFliesToTheMappedPoint()
{
    QFETCH(QPoint, to);
    QFETCH(QString, flight);
    // Slow enough to see him on his way.
    delete m_agent;
    m_agent = new WizardAgent(m_window, {}, 0.25);
    WizardCharacter &c = shown();
    const QPoint screen = m_window->mapToGlobal(to);
    QList<QPointF> path;
    QList<int> animations;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        path << c.place();
        animations << c.currentAnimation();
    });
    watch.start(5);
    c.MoveTo(screen.x(), screen.y());
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 10000);
    watch.stop();
    QCOMPARE(c.place(), QPointF(m_window->mapFromGlobal(screen)));
    QVERIFY(animations.contains(c.file().animation(flight)));
    // He travelled there: seen on the way, between where he was and where he went.
    const QPointF from(m_window->mapFromGlobal(m_window->mapToGlobal(QPoint(250, 175))));
    const QLineF whole(from, c.place());
    const bool between = std::any_of(path.begin(), path.end(), [&](QPointF p) {
        return QLineF(from, p).length() > 5 && QLineF(p, c.place()).length() > 5 &&
               QLineF(from, p).length() < whole.length();
    });
    QVERIFY(between);
}

void TestWizardCharacter::heightScalesHim_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("the game's 205") << 205;
    QTest::newRow("small") << 100;
    QTest::newRow("double") << 410;
}

void TestWizardCharacter::heightScalesHim()
{
    QFETCH(int, height);
    WizardCharacter &c = shown();
    const QSize canvas(1400, 1000);
    const QSizeF natural = c.file().size;
    c.setHeight(height);
    QCOMPARE(c.Height(), height);
    QCOMPARE(c.drawnSize().height(), qreal(height));
    QCOMPARE(qRound(c.drawnSize().width()), qRound(natural.width() * height / natural.height()));
    // What is drawn at rest spans that height, from his hat's star to his shadow.
    const QRect drawn = drawnBounds(c, canvas);
    const int slack = std::max(3, height / 50);
    QVERIFY2(std::abs(drawn.height() - height) <= slack,
             qPrintable(QStringLiteral("drawn %1 high").arg(drawn.height())));
    QVERIFY(std::abs(drawn.top() - qRound(c.place().y())) <= slack);
    // The width follows: the same figure as at 205, in proportion.
    c.setHeight(205);
    const QRect at205 = drawnBounds(c, canvas);
    QVERIFY2(
        std::abs(drawn.width() - at205.width() * height / 205) <= slack,
        qPrintable(QStringLiteral("%1 wide, %2 at 205").arg(drawn.width()).arg(at205.width())));
}

// A window drawn smaller than designed draws him smaller by the same factor, and the point the
// game sends him to as far from the window's corner as its controls are from theirs; the height
// the game set stays what he reports.
void TestWizardCharacter::surfaceScaleDrawsHimAndTakesHisPointSmaller()
{
    WizardCharacter &c = shown();
    c.setHeight(205);
    QTRY_COMPARE(c.place(), QPointF(250, 175));
    c.setSurfaceScale(0.8);
    QTRY_COMPARE(c.place(), QPointF(200, 140));
    QCOMPARE(c.drawnSize().height(), 205 * 0.8);
    QCOMPARE(c.Height(), 205);
    c.setSurfaceScale(1);
    QTRY_COMPARE(c.place(), QPointF(250, 175));
    QCOMPARE(c.drawnSize().height(), 205.0);
}

void TestWizardCharacter::balloonMarksWordsAndMouthFollowsLoudness()
{
    m_manualVoice = true;
    WizardCharacter &c = shown();
    const CharacterFile &f = c.file();
    QSignalSpy finished(&c, &WizardCharacter::finished);
    const QString text = QStringLiteral("Allora attenzione: ventitré");
    c.Speak(text);
    QTRY_COMPARE(m_voices.said, QStringList{text});
    QVERIFY(c.balloon().isVisible());
    QCOMPARE(c.balloon().text(), text);
    QCOMPARE(c.balloon().markedWord(), QString());

    FakeVoice *v = voice(c);
    const QList<std::tuple<int, int, QString>> words = {{0, 6, QStringLiteral("Allora")},
                                                        {7, 11, QStringLiteral("attenzione:")},
                                                        {19, 8, QStringLiteral("ventitré")}};
    for (const auto &[position, length, word] : words) {
        v->word(position, length);
        QCOMPARE(c.balloon().markedWord(), word);
    }
    const struct
    {
        float level;
        int mouth;
    } flaps[] = {{0.9f, CharacterFile::Wide},
                 {0.0f, CharacterFile::Closed},
                 {0.2f, CharacterFile::Small},
                 {0.45f, CharacterFile::Round}};
    for (const auto &flap : flaps) {
        v->loudness(flap.level);
        const auto p = c.posture();
        for (int m = 0; m < CharacterFile::MouthCount; ++m)
            QCOMPARE(p.visible[f.mouths[m]], m == flap.mouth);
    }
    const qsizetype before = finished.count();
    v->end();
    // The balloon stays a moment after the voice, then goes; only then is the request done.
    QVERIFY(c.balloon().isVisible());
    QCOMPARE(finished.count(), before);
    QTRY_VERIFY(!c.balloon().isVisible());
    QTRY_COMPARE(finished.count(), before + 1);
    QVERIFY(c.posture().visible[f.mouths[CharacterFile::Closed]]);
}

void TestWizardCharacter::balloonKeepsClearOfTheWordsBox_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("roomBesideHim");
    QTest::newRow("wide") << QSize(1400, 700) << true;
    QTest::newRow("designed size") << QSize(935, 600) << true;
    // Its longest word makes it wider than the room at either side: it
    // covers the least, a little of his shadow, never the words.
    QTest::newRow("narrow") << QSize(700, 560) << false;
}

void TestWizardCharacter::balloonKeepsClearOfTheWordsBox()
{
    QFETCH(QSize, window);
    QFETCH(bool, roomBesideHim);
    m_manualVoice = true;
    m_window->resize(window);
    WizardCharacter &c = load();
    c.setKeepClear({m_words});
    c.Show();
    c.MoveTo(m_window->mapToGlobal(QPoint(250, 175)).x(),
             m_window->mapToGlobal(QPoint(250, 175)).y());
    c.Speak(
        QStringLiteral("Ora scrivi il numero che senti, poi premi Invio: novecentonovantanove"));
    QTRY_VERIFY(c.balloon().isVisible());
    const QRect b = c.balloon().body().toAlignedRect();
    QVERIFY2(
        !b.intersects(m_words->geometry()),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
    QVERIFY2(m_window->rect().contains(c.balloon().geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(c.balloon().geometry().x())
                            .arg(c.balloon().geometry().y())
                            .arg(c.balloon().geometry().width())
                            .arg(c.balloon().geometry().height())
                            .arg(m_window->width())
                            .arg(m_window->height())));
    if (!roomBesideHim)
        return;
    // Beside him, not over him, its tail reaching his mouth.
    const QRect him = figureBounds(c);
    QVERIFY2(!b.intersects(him), qPrintable(QStringLiteral("balloon %1,%2 %3x%4, he %5,%6 %7x%8")
                                                .arg(b.x())
                                                .arg(b.y())
                                                .arg(b.width())
                                                .arg(b.height())
                                                .arg(him.x())
                                                .arg(him.y())
                                                .arg(him.width())
                                                .arg(him.height())));
    const QPointF tip = c.balloon().tip();
    QVERIFY(him.contains(tip.toPoint()));
    const qreal dx = std::max({b.left() - tip.x(), 0.0, tip.x() - b.right()});
    const qreal dy = std::max({b.top() - tip.y(), 0.0, tip.y() - b.bottom()});
    QVERIFY2(std::hypot(dx, dy) < 110,
             qPrintable(QStringLiteral("%1 away").arg(std::hypot(dx, dy))));
}

void TestWizardCharacter::keepsClear_data()
{
    QTest::addColumn<QSize>("window");
    // designed, grown (long verdict, wide scores), full, strip (only a band 180 high is clear)
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("room");
    for (const QSize size : {QSize(1920, 1000), QSize(1280, 950), QSize(1024, 700)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(tag + QStringLiteral(" designed"))) << size << "designed" << true;
        QTest::newRow(qPrintable(tag + QStringLiteral(" grown"))) << size << "grown" << true;
    }
    // Too small for him anywhere clear: he stands at the point itself.
    QTest::newRow("800x540 designed") << QSize(800, 540) << "designed" << false;
    QTest::newRow("1280x950 full") << QSize(1280, 950) << "full" << false;
    // Room for him only when drawn smaller.
    QTest::newRow("800x600 strip") << QSize(800, 600) << "strip" << true;
}

// He stands clear of every area in every frame of the game's animations, his
// balloon beside him clear of them and of him; with no room, at the point. Where
// only a strip is clear he is drawn smaller, the height the game set staying what
// he reports, and grows back once the room is there again.
void TestWizardCharacter::keepsClear()
{
    QFETCH(QSize, window);
    QFETCH(QString, layout);
    QFETCH(bool, room);
    m_manualVoice = true;
    m_window->resize(window);
    QList<QWidget *> areas = gameLayout(layout == QStringLiteral("grown"));
    if (layout == QStringLiteral("strip")) {
        qDeleteAll(areas);
        areas.clear();
        for (const QRect band : {QRect(0, 0, 800, 190), QRect(0, 370, 800, 230)}) {
            auto *w = new QWidget(m_window);
            w->setGeometry(band);
            w->show();
            areas << w;
        }
    }
    if (layout == QStringLiteral("full")) {
        auto *all = new QWidget(m_window);
        all->setGeometry(0, 60, window.width(), window.height() - 120);
        all->show();
        areas << all;
    }
    WizardCharacter &c = load();
    c.setKeepClear(areas);
    QList<QRectF> rects;
    for (QWidget *a : std::as_const(areas))
        rects << QRectF(a->geometry());
    const QPoint point(250, 175);
    c.Show();
    c.MoveTo(m_window->mapToGlobal(point).x(), m_window->mapToGlobal(point).y());
    QTRY_VERIFY(c.isIdle() && !c.isAnimating());
    if (!room) {
        QCOMPARE(c.place(), QPointF(point));
        return;
    }
    QVERIFY(c.place() != QPointF(point));
    QVERIFY(QRectF(m_window->rect()).contains(c.reach().translated(c.place())));
    for (const QString &animation : gameAnimations)
        QVERIFY2(!animationDrawsOn(c, animation, c.place(), rects), qPrintable(animation));
    c.Speak(QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete qua sotto"));
    QTRY_VERIFY(c.balloon().isVisible());
    const QRectF body = c.balloon().body();
    QVERIFY(QRectF(m_window->rect()).contains(body));
    QCOMPARE(character::placement::coverage(body, rects), 0.0);
    QVERIFY(!body.intersects(figureBounds(c)));

    const int height = c.Height();
    if (layout != QStringLiteral("strip")) {
        QCOMPARE(c.drawnSize().height(), qreal(height));
        return;
    }
    QVERIFY2(c.drawnSize().height() < height && c.drawnSize().height() >= height / 2.0 - 0.5,
             qPrintable(QString::number(c.drawnSize().height())));
    areas[1]->hide();
    QTRY_COMPARE(c.drawnSize().height(), qreal(height));
    QCOMPARE(c.Height(), height);
}

void TestWizardCharacter::placedAgainWhenTheWindowChanges_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("smaller") << QSize(1280, 950) << QSize(1024, 700);
    QTest::newRow("larger") << QSize(1024, 700) << QSize(1920, 1000);
    QTest::newRow("too small") << QSize(1024, 700) << QSize(800, 540);
}

void TestWizardCharacter::placedAgainWhenTheWindowChanges()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    m_window->resize(from);
    const QList<QWidget *> areas = gameLayout(false);
    WizardCharacter &c = load();
    c.setKeepClear(areas);
    const QPoint point = m_window->mapToGlobal(QPoint(250, 175));
    c.Show();
    c.MoveTo(point.x(), point.y());
    QTRY_VERIFY(c.isIdle() && !c.isAnimating());
    QList<QRectF> rects;
    for (QWidget *a : areas)
        rects << QRectF(a->geometry());

    m_window->resize(to);
    // The same placement as a MoveTo in a window of the new size.
    const QPointF expected = character::placement::nearestClear(
        QPointF(m_window->mapFromGlobal(point)), c.reach(), QRectF(m_window->rect()), rects);
    QTRY_COMPARE(c.place(), expected);
    QVERIFY(c.isIdle());

    // An area that grows pushes him away as well.
    areas[0]->resize(areas[0]->width(), areas[0]->height() + 150);
    rects[0] = QRectF(areas[0]->geometry());
    QTRY_COMPARE(c.place(),
                 character::placement::nearestClear(QPointF(m_window->mapFromGlobal(point)),
                                                    c.reach(), QRectF(m_window->rect()), rects));

    // And so does a new height.
    const QRectF reachBefore = c.reach();
    c.setHeight(260);
    QVERIFY(c.reach().height() > reachBefore.height());
    QTRY_COMPARE(c.place(),
                 character::placement::nearestClear(QPointF(m_window->mapFromGlobal(point)),
                                                    c.reach(), QRectF(m_window->rect()), rects));
}

void TestWizardCharacter::appearsWhereFirstSent()
{
    m_window->resize(1280, 950);
    const QList<QWidget *> areas = gameLayout(false);
    WizardCharacter &c = load();
    c.setKeepClear(areas);
    QList<QPointF> seenAt;
    connect(&c, &WizardCharacter::started, this, [&](quint64, const QString &) {
        if (c.isVisible())
            seenAt << c.place();
    });
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (c.isVisible())
            seenAt << c.place();
    });
    watch.start(5);
    c.Show();
    c.MoveTo(m_window->mapToGlobal(QPoint(250, 175)).x(),
             m_window->mapToGlobal(QPoint(250, 175)).y());
    QTRY_VERIFY(c.isIdle() && !c.isAnimating());
    watch.stop();
    // No flight across the window from a corner: he is there from the start.
    QVERIFY(!seenAt.isEmpty());
    for (const QPointF &p : std::as_const(seenAt))
        QCOMPARE(p, c.place());
}

void TestWizardCharacter::stopDropsWaitingAndCutsRunning_data()
{
    QTest::addColumn<QString>("running"); // what is under way when Stop comes
    QTest::newRow("speaking") << "Speak";
    QTest::newRow("playing") << "Play";
    QTest::newRow("flying") << "MoveTo";
}

void TestWizardCharacter::stopDropsWaitingAndCutsRunning()
{
    QFETCH(QString, running);
    m_manualVoice = true;
    WizardCharacter &c = shown();
    QStringList started;
    QList<std::pair<quint64, bool>> finished;
    connect(&c, &WizardCharacter::started, this,
            [&](quint64, const QString &what) { started << what; });
    connect(&c, &WizardCharacter::finished, this, [&](quint64 id, bool ok) {
        finished << std::pair{id, ok};
    });

    character::Request first;
    if (running == QStringLiteral("Speak"))
        first = c.Speak(QStringLiteral("trecentoventuno"));
    else if (running == QStringLiteral("Play"))
        first = c.Play(QStringLiteral("Congratulate"));
    else
        first = c.MoveTo(m_window->mapToGlobal(QPoint(900, 400)).x(),
                         m_window->mapToGlobal(QPoint(900, 400)).y());
    const auto waiting1 = c.Play(QStringLiteral("Greet"));
    const auto waiting2 = c.Speak(QStringLiteral("quattro"));
    QTRY_COMPARE(started.size(), 1);
    QVERIFY(c.isPending(first));
    QVERIFY(c.isPending(waiting1));

    const QPointF at = c.place();
    c.Stop(waiting2);
    c.Stop(waiting1);
    c.Stop(first);
    // At once: no balloon, no voice, at rest where he was.
    QVERIFY(!c.isPending(first));
    QVERIFY(!c.isPending(waiting1));
    QVERIFY(!c.isPending(waiting2));
    QVERIFY(!c.balloon().isVisible());
    QVERIFY(!c.isAnimating());
    QCOMPARE(c.place(), at);
    if (running == QStringLiteral("Speak"))
        QCOMPARE(m_voices.stops, 1);
    const auto rest = c.posture();
    for (const auto &pose : rest.poses)
        QCOMPARE(pose.rotate, 0.0);
    QCOMPARE(finished, (QList<std::pair<quint64, bool>>{
                           {waiting2.id, false}, {waiting1.id, false}, {first.id, false}}));

    // What comes after runs as usual; the dropped never start.
    c.Speak(QStringLiteral("cinque"));
    QTRY_COMPARE(started.size(), 2);
    QCOMPARE(started.last(), QStringLiteral("Speak cinque"));
    QCOMPARE(m_voices.said.last(), QStringLiteral("cinque"));
    QVERIFY(!m_voices.said.contains(QStringLiteral("quattro")));
    // A Stop of something done does nothing.
    c.Stop(first);
    QVERIFY(c.balloon().isVisible());
}

void TestWizardCharacter::clickIsHisDragMovesHim()
{
    m_manualVoice = true;
    WizardCharacter &c = shown();
    QSignalSpy clicked(&c, &character::Character::clicked);
    auto *under = new QPushButton(QStringLiteral("sotto"), m_window);
    under->setGeometry(QRectF(c.place(), c.drawnSize()).toRect());
    under->show();
    QSignalSpy underClicked(under, &QPushButton::clicked);
    QTRY_VERIFY(c.grip() && c.grip()->isVisible());
    QTRY_VERIFY(c.grip()->figure().contains(
        (c.place() + QPointF(c.drawnSize().width() / 2, c.drawnSize().height() * 0.75)).toPoint()));
    QWindow *win = m_window->windowHandle();
    const QPoint robe =
        (c.place() + QPointF(c.drawnSize().width() / 2, c.drawnSize().height() * 0.75)).toPoint();

    QTest::mouseClick(win, Qt::LeftButton, {}, robe);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(underClicked.count(), 0);
    QCOMPARE(c.grip()->cursor().shape(), Qt::OpenHandCursor);

    // Press, drag, drop: he follows and stays; no click.
    const QPointF before = c.place();
    QTest::mousePress(win, Qt::LeftButton, {}, robe);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(win, robe + QPoint(step * 12, step * 5));
    QCOMPARE(c.grip()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(win, Qt::LeftButton, {}, robe + QPoint(120, 50));
    QCOMPARE(c.place(), before + QPointF(120, 50));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(underClicked.count(), 0);
    QTest::qWait(200);
    QCOMPARE(c.place(), before + QPointF(120, 50));
    // Until the next MoveTo.
    c.MoveTo(m_window->mapToGlobal(before.toPoint()).x(),
             m_window->mapToGlobal(before.toPoint()).y());
    QTRY_COMPARE(c.place(), before);

    // His balloon takes a click too, as one on him ("say it again"), not the window's; a
    // press there and a release off it is none, and the balloon does not move.
    c.Speak(QStringLiteral("una frase da leggere con calma"));
    QTRY_VERIFY(c.balloon().isVisible());
    const QPoint onBalloon = c.balloon().body().center().toPoint();
    under->setGeometry(c.balloon().body().toRect());
    QTRY_VERIFY(c.grip()->geometry().contains(onBalloon));
    QTest::mouseMove(win, onBalloon);
    QCOMPARE(c.grip()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(win, Qt::LeftButton, {}, onBalloon);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(underClicked.count(), 0);
    const QRectF balloonAt = c.balloon().body();
    const QPoint off = c.balloon().body().toRect().bottomRight() + QPoint(40, 40);
    QVERIFY(!c.grip()->figure().contains(off));
    QTest::mousePress(win, Qt::LeftButton, {}, onBalloon);
    QTest::mouseMove(win, off);
    QTest::mouseRelease(win, Qt::LeftButton, {}, off);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(c.balloon().body(), balloonAt);
    QCOMPARE(c.place(), before);
}

void TestWizardCharacter::emptyTextCompletesWithoutBalloon()
{
    WizardCharacter &c = shown();
    QSignalSpy finished(&c, &WizardCharacter::finished);
    bool shownBalloon = false;
    connect(&c, &WizardCharacter::finished, this,
            [&](quint64, bool) { shownBalloon = shownBalloon || c.balloon().isVisible(); });
    c.Speak(QString());
    c.Speak(QStringLiteral("  "));
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(!shownBalloon);
    QVERIFY(m_voices.said.isEmpty());
}

void TestWizardCharacter::destroyedWhileSpeaking()
{
    m_manualVoice = true;
    WizardCharacter &c = shown();
    c.Speak(QStringLiteral("una frase lunga da leggere piano piano"));
    QTRY_VERIFY(c.balloon().isVisible());
    QPointer<character::Stage> stage = c.stage();
    QPointer<character::Voice> voice = c.voice();
    const int stopsBefore = m_voices.stops;
    delete m_agent;
    QCOMPARE(m_voices.stops, stopsBefore + 1); // the speech stops with its speaker
    QVERIFY(stage.isNull());
    QVERIFY(voice.isNull());
    QTest::qWait(50); // and nothing fires afterwards
    m_window->repaint();
}

void TestWizardCharacter::tellsWhetherHeIsHeard()
{
    m_manualVoice = true;
    WizardCharacter &c = shown();
    QSignalSpy audio(&c, &character::Character::audioChanged);
    QSignalSpy finished(&c, &WizardCharacter::finished);

    // His voice cannot say the number: the game hears of it, and he still reads it along.
    const QString number = QStringLiteral("seicento sette");
    const quint64 first = c.Speak(number).id;
    QTRY_COMPARE(m_voices.said, QStringList{number});
    voice(c)->fail(QStringLiteral("no voice module"));
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.first(), (QVariantList{false, QStringLiteral("no voice module")}));
    QTRY_COMPARE(c.balloon().markedWord(), QStringLiteral("sette"));
    QTRY_VERIFY(!finished.isEmpty());
    QCOMPARE(finished.first(), (QVariantList{first, true}));

    // The next number is heard: the game hears that too, once it has played.
    voice(c)->sounds = true;
    const QString next = QStringLiteral("otto");
    c.Speak(next);
    QTRY_COMPARE(m_voices.said.size(), 2);
    voice(c)->word(0, 4);
    QCOMPARE(audio.size(), 1);
    voice(c)->end();
    QCOMPARE(audio.size(), 2);
    QCOMPARE(audio.last(), (QVariantList{true, QString()}));
}

void TestWizardCharacter::restingRunsOnlyTheIdleSingleShot()
{
    WizardCharacter &c = shown();
    QVERIFY(!c.isAnimating());
    QVERIFY(c.idleTimer().isActive());
    QVERIFY(c.idleTimer().isSingleShot());
    QTRY_VERIFY(c.grip()->isVisible());
    const QRegion atRest = c.grip()->figure();
    // Now and then he fidgets, and stops drawing once it is over; the grip, which may trail a
    // fidget, has his outline at rest again after it.
    QTRY_VERIFY_WITH_TIMEOUT(c.isAnimating(), 5000);
    QVERIFY(c.isIdle());
    QTRY_VERIFY_WITH_TIMEOUT(!c.isAnimating(), 5000);
    QTRY_COMPARE(c.grip()->figure(), atRest);
    QVERIFY(c.idleTimer().isActive() && c.idleTimer().isSingleShot());
    // A request cuts a fidget short rather than waiting for it.
    QTRY_VERIFY_WITH_TIMEOUT(c.isAnimating(), 5000);
    QSignalSpy started(&c, &WizardCharacter::started);
    c.Play(QStringLiteral("Wave"));
    QTRY_COMPARE(started.count(), 1);
    QCOMPARE(c.currentAnimation(), c.file().animation(QStringLiteral("Wave")));
}

void TestWizardCharacter::requestCuttingAFidgetShortEndsOnce_data()
{
    QTest::addColumn<QString>("text");    // what he is asked to say; empty: Show, while shown
    QTest::addColumn<bool>("voiceFirst"); // the voice ends while the fidget's frames still run

    QTest::newRow("words outlast the frames") << QStringLiteral("novecentonovantanove") << false;
    QTest::newRow("words end under the frames") << QStringLiteral("novecentonovantanove") << true;
    QTest::newRow("show, done at once") << QString() << false;
}

// A request cuts a fidget short, but the fidget's frames run on to their end: that end is not
// the request's. Words end with the voice and then the balloon, and every request finishes
// once.
void TestWizardCharacter::requestCuttingAFidgetShortEndsOnce()
{
    QFETCH(QString, text);
    QFETCH(bool, voiceFirst);

    m_manualVoice = true;
    WizardCharacter &c = shown();
    QList<quint64> finished;
    connect(&c, &WizardCharacter::finished, this, [&](quint64 id, bool) { finished << id; });
    // His fidgets come at random, some over before a request can begin under them.
    quint64 request = 0;
    bool underFrames = false;
    for (int attempt = 0; attempt < 20 && !underFrames; ++attempt) {
        QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && c.isAnimating(), 5000);
        finished.clear();
        request = text.isEmpty() ? c.Show().id : c.Speak(text).id;
        if (text.isEmpty()) {
            QTRY_COMPARE(finished, QList<quint64>{request});
        } else {
            QTRY_COMPARE(m_voices.said.size(), attempt + 1);
        }
        underFrames = c.isAnimating();
        if (!underFrames && !text.isEmpty()) {
            voice(c)->end();
            QTRY_VERIFY(c.isIdle() && !c.balloon().isVisible());
        }
    }
    QVERIFY2(underFrames, "no request began under a fidget's frames");
    if (!text.isEmpty()) {
        if (voiceFirst)
            voice(c)->end();
        QTRY_VERIFY_WITH_TIMEOUT(!c.isAnimating(), 5000);
        if (!voiceFirst) {
            QVERIFY(finished.isEmpty());
            QVERIFY(c.balloon().isVisible());
            voice(c)->end();
        }
        QTRY_VERIFY(!c.balloon().isVisible());
        QTRY_COMPARE(finished, QList<quint64>{request});
    }
    QTRY_VERIFY_WITH_TIMEOUT(!c.isAnimating(), 5000);
    QTest::qWait(100); // for a second end, which must not come
    QCOMPARE(finished, QList<quint64>{request});
    QVERIFY(c.isIdle());
}

void TestWizardCharacter::stageStaysOnTopAndLetsClicksThroughBesideHim()
{
    WizardCharacter &c = shown();
    // A control added after him still lies under him.
    auto *button = new QPushButton(QStringLiteral("Nuovo calcolo"), m_window);
    button->setGeometry(QRectF(c.place(), c.drawnSize()).toRect());
    button->show();
    const QObjectList stack = m_window->children();
    QVERIFY(stack.indexOf(c.stage()) > stack.indexOf(button));
    QVERIFY(stack.indexOf(c.grip()) > stack.indexOf(button));
    QCOMPARE(c.stage()->geometry(), m_window->rect());
    // A click where he draws nothing, inside his frame, reaches what is under him.
    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint bare = button->geometry().topLeft() + QPoint(3, 3);
    QTRY_VERIFY(c.grip()->isVisible());
    QVERIFY(!c.grip()->figure().contains(bare));
    QTest::mouseClick(m_window->window()->windowHandle(), Qt::LeftButton, {}, bare);
    QCOMPARE(clicked.count(), 1);
}

// Raising the stage repaints the whole window, raising the grip all that lies under it. Once he
// stands on top, neither his requests nor his moving figure restack them: the stage stays above
// everything, the grip above the controls.
void TestWizardCharacter::requestsLeaveTheStackingAlone()
{
    WizardCharacter &c = shown();
    auto *button = new QPushButton(QStringLiteral("Nuovo calcolo"), m_window);
    button->show();
    QTRY_VERIFY(c.grip()->isVisible());
    const QRegion before = c.grip()->figure();
    RestackCounter restacks({c.stage(), c.grip()});
    c.Play(QStringLiteral("Wave"));
    c.Speak(QStringLiteral("uno due tre"));
    c.MoveTo(m_window->mapToGlobal(QPoint(400, 175)).x(),
             m_window->mapToGlobal(QPoint(400, 175)).y());
    c.Play(QStringLiteral("Greet"));
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 10000);
    QTRY_VERIFY(c.grip()->figure() != before); // the grip followed him
    QCOMPARE(restacks.count, 0);
    const QObjectList stack = m_window->children();
    for (QObject *o : stack) {
        if (o->isWidgetType() && o != c.stage())
            QVERIFY(stack.indexOf(c.stage()) > stack.indexOf(o));
    }
    QVERIFY(stack.indexOf(c.grip()) > stack.indexOf(button));
}

void TestWizardCharacter::hisFaceChangesNoOutline_data()
{
    QTest::addColumn<qreal>("height");
    QTest::newRow("drawn size") << 0.0;
    QTest::newRow("small") << 120.0;
}

// The grip works his pixels out again only when his outline may have moved: his eyes, blinks
// and mouths, shown, hidden or moved, must leave it as it is in every frame of every animation.
void TestWizardCharacter::hisFaceChangesNoOutline()
{
    QFETCH(qreal, height);
    auto file = std::make_shared<CharacterFile>(CharacterFile::read(QStringLiteral("merlin")));
    character::Puppet puppet(file);
    puppet.setHeight(height > 0 ? height : file->size.height(), 1);
    const QRect box = puppet.reach().toAlignedRect();
    const auto outline = [&](const character::Puppet::Posture &posture) {
        QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            puppet.paint(p, QPointF(-box.topLeft()), posture);
        }
        return img.createAlphaMask(Qt::ThresholdAlphaDither);
    };
    QList<int> face(std::begin(file->mouths), std::end(file->mouths));
    face << file->blinkShow << file->blinkHide;
    for (int a = 0; a < int(file->animations.size()); ++a) {
        for (int f = 0; f < int(file->animations[a].frames.size()); ++f) {
            const character::Puppet::Posture base = puppet.keyPose(a, f);
            const QImage expected = outline(base);
            QList<std::pair<QString, character::Puppet::Posture>> variants;
            auto blink = base;
            for (int part : file->blinkHide)
                blink.visible[part] = false;
            for (int part : file->blinkShow)
                blink.visible[part] = true;
            variants.append({QStringLiteral("blink"), blink});
            for (int m = 0; m < CharacterFile::MouthCount; ++m) {
                auto mouth = base;
                for (int part : file->mouths)
                    mouth.visible[part] = false;
                mouth.visible[file->mouths[m]] = true;
                variants.append({QStringLiteral("mouth %1").arg(m), mouth});
            }
            auto still = base;
            for (int part : face)
                still.poses[part] = {};
            variants.append({QStringLiteral("face at rest"), still});
            for (const auto &[name, posture] : variants)
                QVERIFY2(outline(posture) == expected, qPrintable(QStringLiteral("%1 frame %2: %3")
                                                                      .arg(file->animations[a].name)
                                                                      .arg(f)
                                                                      .arg(name)));
        }
    }
}

// While he holds a pose, the grip takes his pixels as drawn, not those of the pose he left.
void TestWizardCharacter::gripFollowsHisPixels()
{
    // At his own pace: the arms stay raised for 700 ms while only his eyes move.
    auto *agent = new WizardAgent(
        m_window,
        [this](QObject *parent) { return std::make_unique<FakeVoice>(m_voices, false, parent); },
        1);
    agent->Characters().Load(QStringLiteral("Merlin"), merlinPath);
    WizardCharacter &c = *agent->find(QStringLiteral("Merlin"));
    c.Show();
    QTRY_VERIFY_WITH_TIMEOUT(c.isIdle() && !c.isAnimating(), 5000);
    const auto pixels = [&c] {
        auto file = std::make_shared<CharacterFile>(c.file());
        character::Puppet puppet(file);
        puppet.setHeight(c.drawnSize().height(), 1); // as drawn: smaller where he had to be
        const QRect box = puppet.bounds(c.posture()).translated(c.place()).toAlignedRect();
        QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            puppet.paint(p, c.place() - box.topLeft(), c.posture());
        }
        return QRegion(QBitmap::fromImage(img.createAlphaMask(Qt::ThresholdAlphaDither)))
            .translated(box.topLeft());
    };
    QTRY_VERIFY(c.grip() && c.grip()->figure() == pixels());
    const QRegion atRest = c.grip()->figure();
    c.Play(QStringLiteral("Idle3_2"));
    QTRY_VERIFY(c.isAnimating());
    QTest::qWait(250); // past the raising of the arms
    QTRY_VERIFY_WITH_TIMEOUT(c.isAnimating() && c.grip()->figure() == pixels(), 500);
    QVERIFY(c.grip()->figure() != atRest);
    // And back at rest.
    QTRY_VERIFY_WITH_TIMEOUT(!c.isAnimating() && c.grip()->figure() == atRest, 3000);
}

void TestWizardCharacter::collectionByName()
{
    load();
    QCOMPARE(&m_agent->Characters().Item(QStringLiteral("MERLIN")),
             static_cast<character::Character *>(m_agent->find(QStringLiteral("Merlin"))));
    QVERIFY_THROWS_EXCEPTION(CharacterError, m_agent->Characters().Item(QStringLiteral("Genie")));
    QVERIFY_THROWS_EXCEPTION(CharacterError,
                             m_agent->Characters().Load(QStringLiteral("Merlin"), merlinPath));
    QVERIFY_THROWS_EXCEPTION(CharacterError,
                             m_agent->Characters().Load(QStringLiteral("Genie"),
                                                        QStringLiteral("C:\\chars\\Genie.acs")));
    QVERIFY(!m_agent->find(QStringLiteral("Genie"))); // a failed load leaves nothing behind
}

// A flood of requests, as after a child holds a key down for a long time: each
// is carried out, in order, and queueing costs little memory.
void TestWizardCharacter::tenThousandRequests()
{
    delete m_agent;
    m_agent = new WizardAgent(
        m_window,
        [this](QObject *parent) { return std::make_unique<FakeVoice>(m_voices, false, parent); },
        0.0005);
    WizardCharacter &c = load();
    QList<quint64> issued;
    QList<quint64> done;
    connect(&c, &WizardCharacter::finished, this, [&](quint64 id, bool) { done << id; });

    const auto residentKiB = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return qint64(-1);
        return statm.readAll().split(' ').value(1).toLongLong() * 4;
    };
    const qint64 before = residentKiB();
    constexpr int count = 10000;
    issued.reserve(count);
    done.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            issued << c.Speak(QStringLiteral("numero %1").arg(i)).id;
            break;
        case 1:
            issued << c.Play(QStringLiteral("Blink")).id;
            break;
        case 2:
            issued << c.Speak(QString()).id;
            break;
        default:
            issued << c.Play(QStringLiteral("NoSuchAnimation")).id;
            break;
        }
    }
    const qint64 after = residentKiB();
    if (before > 0 && after > 0)
        QVERIFY2(
            (after - before) * 1024 / count < 4096,
            qPrintable(QStringLiteral("%1 KiB for %2 requests").arg(after - before).arg(count)));

    QTRY_VERIFY_WITH_TIMEOUT(done.size() == count, 240000);
    QCOMPARE(done, issued);
    QCOMPARE(m_voices.said.size(), count / 4);
    QCOMPARE(m_voices.said.last(), QStringLiteral("numero %1").arg(count - 4));
}

QTEST_MAIN(TestWizardCharacter)
#include "tst_wizardcharacter.moc"
