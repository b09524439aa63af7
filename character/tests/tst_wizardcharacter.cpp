// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/stage.h"
#include "character/voice.h"
#include "character/wizardagent.h"
#include "tests/support/fakevoice.h"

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
    void balloonMarksWordsAndMouthFollowsLoudness();
    void balloonKeepsClearOfTheWordsBox_data();
    void balloonKeepsClearOfTheWordsBox();
    void emptyTextCompletesWithoutBalloon();
    void destroyedWhileSpeaking();
    void restingRunsOnlyTheIdleSingleShot();
    void stageStaysOnTopAndLetsClicksThrough();
    void collectionByName();
    void tenThousandRequests();

private:
    WizardCharacter &load();
    WizardCharacter &shown();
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
    QTest::addColumn<bool>("besideControls");
    QTest::newRow("wide") << QSize(1400, 700) << true;
    QTest::newRow("designed size") << QSize(935, 600) << false;
    QTest::newRow("narrow") << QSize(700, 560) << false;
}

void TestWizardCharacter::balloonKeepsClearOfTheWordsBox()
{
    QFETCH(QSize, window);
    QFETCH(bool, besideControls);
    m_manualVoice = true;
    m_window->resize(window);
    WizardCharacter &c = shown();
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
    QCOMPARE(b.left() >= character::Balloon::FreeFromX, besideControls);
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

void TestWizardCharacter::restingRunsOnlyTheIdleSingleShot()
{
    WizardCharacter &c = shown();
    QVERIFY(!c.isAnimating());
    QVERIFY(c.idleTimer().isActive());
    QVERIFY(c.idleTimer().isSingleShot());
    // Now and then he fidgets, and stops drawing once it is over.
    QTRY_VERIFY_WITH_TIMEOUT(c.isAnimating(), 5000);
    QVERIFY(c.isIdle());
    QTRY_VERIFY_WITH_TIMEOUT(!c.isAnimating(), 5000);
    QVERIFY(c.idleTimer().isActive() && c.idleTimer().isSingleShot());
    // A request cuts a fidget short rather than waiting for it.
    QTRY_VERIFY_WITH_TIMEOUT(c.isAnimating(), 5000);
    QSignalSpy started(&c, &WizardCharacter::started);
    c.Play(QStringLiteral("Wave"));
    QTRY_COMPARE(started.count(), 1);
    QCOMPARE(c.currentAnimation(), c.file().animation(QStringLiteral("Wave")));
}

void TestWizardCharacter::stageStaysOnTopAndLetsClicksThrough()
{
    WizardCharacter &c = shown();
    // A control added after him still lies under him.
    auto *button = new QPushButton(QStringLiteral("Nuovo calcolo"), m_window);
    button->setGeometry(QRectF(c.place(), c.drawnSize()).toRect());
    button->show();
    QCOMPARE(m_window->children().last(), c.stage());
    QCOMPARE(c.stage()->geometry(), m_window->rect());
    // A click where he stands reaches what is under him.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(m_window->window()->windowHandle(), Qt::LeftButton, {},
                      button->geometry().center());
    QCOMPARE(clicked.count(), 1);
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
