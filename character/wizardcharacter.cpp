// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/wizardcharacter.h"

#include "character/stage.h"
#include "character/tutorvoice.h"

#include <QLineF>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWizard, "contalesto.character")

namespace character {

namespace {
// Milliseconds, before timeScale: the ease back to rest after Play, the blink shown while
// speaking, and the range of the random delay between fidgets, from 3500 up to but not including
// 7500.
constexpr int settleMs = 160;
constexpr int lingerMs = 800; // the balloon stays after the voice ends
constexpr int blinkMs = 140;
constexpr int fidgetMinMs = 3500;
constexpr int fidgetMaxMs = 7500;
} // namespace

// A timeScale of zero or below falls back to 1, so every scaled delay stays positive.
WizardCharacter::WizardCharacter(const PreparedCharacter &prepared, QWidget *window,
                                 const VoiceFactory &voices, qreal timeScale, QObject *parent)
    : Character(parent), m_file(prepared.file), m_reachUnits(prepared.reachUnits),
      m_puppet(m_file, prepared.parts), m_player(m_puppet), m_balloon(*m_file),
      m_timeScale(timeScale > 0 ? timeScale : 1), m_surroundings(window), m_requests(*this),
      m_height(int(m_file->size.height()))
{
    // Without a window there is no stage and no grip; m_stage stays null and everything that draws
    // checks for it.
    if (window) {
        m_stage = new Stage(window, [this](QPainter &p) { paint(p); });
        m_grip = new Grip(window);
        connect(m_grip, &Grip::clicked, this, &Character::clicked);
        connect(m_grip, &Grip::dragged, this, &WizardCharacter::drag);
    }
    connect(&m_requests, &RequestMachine::started, this, &WizardCharacter::started);
    connect(&m_requests, &RequestMachine::finished, this, &WizardCharacter::finished);
    // The zero-delay single-shot timer folds several changes in one event-loop pass into a single
    // placeAgain().
    connect(&m_surroundings, &Surroundings::changed, this, [this] { m_placeTimer.start(0); });
    m_puppet.setHeight(m_height, m_stage ? m_stage->devicePixelRatioF() : 1);

    // bool(voices) tells the TutorVoice whether a voice was wanted: a factory that returns null is
    // reported as failed speech, no factory at all reads along silently without a report.
    m_voice = std::make_unique<TutorVoice>(voices ? voices(this) : nullptr, bool(voices),
                                           m_timeScale, this);
    // The TutorVoice forwards both the real voice's signals and its read-along ones, so these
    // handlers serve either.
    connect(m_voice.get(), &TutorVoice::audioChanged, this, &Character::audioChanged);
    connect(m_voice.get(), &Voice::wordStarted, this, &WizardCharacter::voiceWord);
    connect(m_voice.get(), &Voice::level, this, &WizardCharacter::voiceLevel);
    connect(m_voice.get(), &Voice::finished, this, &WizardCharacter::voiceFinished);

    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(frameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &WizardCharacter::tick);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &WizardCharacter::fidget);
    m_lingerTimer.setSingleShot(true);
    // dirty() is taken before the balloon hides so its old area is repainted; only then does the
    // Speak request complete.
    connect(&m_lingerTimer, &QTimer::timeout, this, [this] {
        const QRect before = dirty();
        m_balloon.hide();
        repaint(before);
        complete();
    });
    m_placeTimer.setSingleShot(true);
    connect(&m_placeTimer, &QTimer::timeout, this, &WizardCharacter::placeAgain);
    m_gripTimer.setSingleShot(true);
    connect(&m_gripTimer, &QTimer::timeout, this, &WizardCharacter::updateGrip);
    m_blinkTimer.setSingleShot(true);
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinking = false;
        repaintFigure();
    });
    m_drawn = m_puppet.rest();
}

// Disconnecting first means stop() and the voice's teardown can no longer call back into this
// half-destroyed object. The stage and grip are made with the window as parent, so they are
// deleted here explicitly; if the window already deleted them, the QPointers are null and delete
// does nothing.
WizardCharacter::~WizardCharacter()
{
    // Silence first: the voice must not outlive the one it speaks for.
    m_voice->disconnect(this);
    m_voice->stop();
    m_voice.reset();
    delete m_grip;
    delete m_stage;
}

Request WizardCharacter::Show()
{
    return m_requests.enqueue(Kind::Show);
}

Request WizardCharacter::MoveTo(int x, int y)
{
    return m_requests.enqueue(Kind::MoveTo, QPoint(x, y));
}

Request WizardCharacter::Play(const QString &animation)
{
    return m_requests.enqueue(Kind::Play, {}, animation);
}

Request WizardCharacter::Speak(const QString &text)
{
    return m_requests.enqueue(Kind::Speak, {}, text);
}

// Same request kind as Speak; only the unseen flag differs, which swaps the balloon's text for
// UnseenSign.
Request WizardCharacter::SpeakUnseen(const QString &text)
{
    return m_requests.enqueue(Kind::Speak, {}, text, true);
}

void WizardCharacter::Stop(Request request)
{
    // A request removed from the queue, or one not being carried out, leaves nothing on screen to
    // undo.
    if (m_requests.drop(request) || !m_requests.isUnderWay(request))
        return;
    // Cut short where he is: silent, no balloon, back at rest.
    const QRect before = dirty();
    m_voice->stop();
    m_lingerTimer.stop();
    m_balloon.hide();
    m_mouth = -1;
    m_frameTimer.stop();
    // A Hide cut short still leaves him hidden, as its end would have.
    if (doing() == Doing::Hiding)
        m_visible = false;
    // Settling to rest over 1 ms and advancing by 1 ms puts the rest pose on screen at once.
    m_player.settle(m_puppet.rest(), 1);
    m_player.advance(1);
    repaint(before);
    // The cut-short request finishes as not ok.
    complete(false);
}

bool WizardCharacter::isPending(Request request) const
{
    return m_requests.isPending(request);
}

void WizardCharacter::setKeepClear(const QList<QWidget *> &areas)
{
    m_surroundings.setKeepClear(areas);
}

void WizardCharacter::setNeverCover(const QList<QWidget *> &areas)
{
    m_surroundings.setNeverCover(areas);
}

QRectF WizardCharacter::reach() const
{
    // Scaled by the puppet's current scale: units (-10, -20, 100×200) at scale 0.5 give (-5, -10,
    // 50×100).
    const QRectF &units = m_reachUnits.get(); // at once, but at start-up
    const qreal scale = m_puppet.scale();
    return QRectF(units.topLeft() * scale, units.size() * scale);
}

Voice *WizardCharacter::voice() const
{
    return m_voice->voice();
}

int WizardCharacter::currentAnimation() const
{
    return m_player.running() ? m_player.animation() : -1;
}

void WizardCharacter::interrupt()
{
    // A request cuts an idle fidget short; the next move starts from the pose on screen.
    m_idleTimer.stop();
    // Whatever the fidget left running moves on at the full rate.
    if (m_frameTimer.interval() != frameIntervalMs)
        m_frameTimer.setInterval(frameIntervalMs);
    // A grip update already due is rescheduled at the rate for requests rather than the slower
    // fidget rate.
    if (m_gripTimer.isActive())
        scheduleGrip();
    if (m_stage)
        m_stage->cover();
}

void WizardCharacter::perform(const Pending &request)
{
    switch (request.kind) {
    case Kind::Show:
        return show();
    case Kind::MoveTo:
        return moveTo(request.point);
    case Kind::Play:
        return play(request.text);
    case Kind::Speak:
        return speak(request);
    }
}

void WizardCharacter::show()
{
    // Already visible: the request succeeds with nothing to draw.
    if (m_visible)
        return complete();
    m_visible = true;
    const std::deque<Pending> &next = m_requests.waiting();
    if (!m_placed && !next.empty() && next.front().kind == Kind::MoveTo) {
        // Not yet sent anywhere: he appears where he is about to be sent,
        // and is placed again from there if the window changes meanwhile.
        m_target = next.front().point;
        const placement::Standing at = standingPlace(*m_target);
        m_place = at.place;
        shrink(at.scale);
        m_placed = true;
    }
    // The Show animation starts from its own first key pose, not the pose on screen; without one
    // he simply appears and the request completes at once.
    if (const int a = m_file->animation(QStringLiteral("Show")); a >= 0)
        return animate(a, Doing::Showing, false, m_puppet.keyPose(a, 0)); // from nothing
    repaint(dirty());
    complete();
}

void WizardCharacter::moveTo(QPoint point)
{
    // Clearing m_dragged lets tick() fly him again after a drag had dropped him elsewhere.
    m_target = point;
    m_dragged = false;
    m_placed = true;
    const placement::Standing at = standingPlace(point);
    const QPointF target = at.place;
    // Hidden, or less than one pixel away, he jumps: from (100, 100) to (100.5, 100.5) is about
    // 0.71 px, so no flight.
    if (!m_visible || QLineF(m_place, target).length() < 1) {
        // Nothing to watch: he is simply there.
        const QRect before = dirty();
        m_place = target;
        shrink(at.scale);
        repaint(before);
        return complete();
    }
    if (at.scale != m_shrink) {
        // He takes off at the size he lands at.
        const QRect before = dirty();
        shrink(at.scale);
        repaint(before);
    }
    m_flight.start(m_place, target);
    const int a = m_file->animation(Flight::animationName(m_place, target));
    // Without flying frames, or with frames that do not loop, he takes off at once; a looping
    // animation takes off in tick() once the player reports looping.
    if (a < 0 || !m_file->animations[a].loops())
        m_flight.takeOff();
    // The frame timer still runs so tick() can advance the flight, with the player holding the
    // current pose.
    if (a < 0) {
        // A character without flying frames still travels, in his rest pose.
        m_player.settle(posture(), 1);
        m_requests.enter(Doing::Moving);
        m_clock.start();
        m_frameTimer.start();
        return;
    }
    animate(a, Doing::Moving, true);
}

void WizardCharacter::play(const QString &animation)
{
    const int a = m_file->animation(animation);
    // An unknown animation name is a failed request, warned about; a hidden character plays
    // nothing yet succeeds.
    if (a < 0) {
        qCWarning(lcWizard) << "no animation named" << animation << "for" << name();
        return complete(false);
    }
    if (!m_visible)
        return complete();
    // Playing the file's Hide animation puts him in the Hiding state, so its end makes him
    // invisible.
    animate(a, a == m_file->animation(QStringLiteral("Hide")) ? Doing::Hiding : Doing::Playing);
}

void WizardCharacter::speak(const Pending &request)
{
    // Whitespace-only text completes at once without reaching the voice.
    if (request.text.trimmed().isEmpty())
        return complete();
    const QRect before = dirty();
    m_unseen = request.unseen;
    placeBalloon(m_unseen ? UnseenSign : request.text);
    // The state must be Speaking before say(), since the voice handlers below ignore everything
    // outside Speaking.
    m_requests.enter(Doing::Speaking);
    repaint(before);
    scheduleFidget(); // he blinks while he talks
    m_voice->say(request.text);
}

void WizardCharacter::animate(int animation, Doing doing, bool untilStopped,
                              std::optional<Puppet::Posture> from)
{
    m_player.start(animation, from ? *from : posture(), untilStopped);
    m_requests.enter(doing);
    m_clock.start();
    const int interval = doing == Doing::Idling ? idleFrameIntervalMs : frameIntervalMs;
    if (m_frameTimer.interval() != interval)
        m_frameTimer.setInterval(interval); // restarts it, if running
    // Started only when idle, so a running timer keeps its phase unless the interval changed.
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
    repaint(dirty());
}

void WizardCharacter::tick()
{
    // Elapsed milliseconds divided by timeScale: 10 ms of real time at scale 0.25 advance the
    // animation and the flight by 40 ms.
    const qreal dt = m_clock.restart() / m_timeScale;
    const QRect before = dirty();
    const QPointF placeBefore = m_place;
    // While dragged, the flight is not advanced, so the drop point holds.
    if (doing() == Doing::Moving && !m_dragged) {
        if (m_player.looping())
            m_flight.takeOff();
        if (m_flight.isAirborne()) {
            m_place = m_flight.advance(dt);
            if (m_flight.arrived())
                m_player.stop(); // land
        }
    }
    const bool running = m_player.advance(dt);
    // When he has not moved, only his figure is repainted; otherwise the area he left is repainted
    // too.
    if (m_place == placeBefore)
        repaintFigure();
    else
        repaint(before);
    if (!running)
        animationEnded();
}

void WizardCharacter::animationEnded()
{
    switch (doing()) {
    case Doing::Moving:
        if (!m_flight.arrived()) {
            // Frames ran out before he got there: keep going in the pose he ended in.
            m_player.settle(posture(), 1);
            m_flight.takeOff();
            return;
        }
        break;
    // The Settling state is entered here; when that settle ends, tick() calls back and the default
    // case stops the frames and completes the Play.
    case Doing::Playing:
        // Back to rest, however the animation ended.
        m_player.settle(m_player.posture(), settleMs);
        m_requests.enter(Doing::Settling);
        return;
    case Doing::Hiding:
        m_visible = false;
        m_player.settle(m_puppet.rest(), 1);
        m_player.advance(1);
        break;
    case Doing::Nothing:
    case Doing::Speaking:
    case Doing::Lingering:
        // The frames of a fidget that a request cut short, run on to their end: they end no
        // request (words end with the voice and the balloon; a request done at once is done).
        m_frameTimer.stop();
        repaint(dirty());
        return;
    default:
        break;
    }
    m_frameTimer.stop();
    repaint(dirty());
    // An idle fidget ends no request: the machine returns to Nothing and runs whatever was queued
    // meanwhile.
    if (doing() == Doing::Idling) {
        m_requests.enter(Doing::Nothing);
        scheduleGrip();
        m_requests.runNext();
    } else {
        complete();
    }
}

void WizardCharacter::scheduleFidget()
{
    if (!m_visible)
        return;
    const int ms = QRandomGenerator::global()->bounded(fidgetMinMs, fidgetMaxMs);
    // A 5000 ms draw at timeScale 0.01 waits 50 ms; the floor of 1 ms keeps tiny scales from
    // passing zero.
    m_idleTimer.start(std::max(1, int(ms * m_timeScale)));
}

void WizardCharacter::fidget()
{
    if (!m_visible)
        return;
    // While talking he only blinks, by the m_blinking flag, never by an animation, and the next
    // blink is scheduled.
    if (doing() == Doing::Speaking || doing() == Doing::Lingering) {
        m_blinking = true;
        repaintFigure();
        m_blinkTimer.start(std::max(1, int(blinkMs * m_timeScale)));
        scheduleFidget();
        return;
    }
    // Outside Nothing, or with requests waiting, no fidget runs and no next one is scheduled here.
    if (doing() != Doing::Nothing || !m_requests.waiting().empty())
        return;
    // Mostly a blink; now and then a stretch, a look around, a yawn.
    QList<int> fidgets;
    for (qsizetype i = 0; i < m_file->animations.size(); ++i)
        if (m_file->animations[i].name.startsWith(u"Idle", Qt::CaseInsensitive))
            fidgets << int(i);
    const int blink = m_file->animation(QStringLiteral("Blink"));
    auto *random = QRandomGenerator::global();
    // With both Blink and Idle animations, a blink half the time; with only one kind, that kind;
    // with neither, nothing and no next fidget.
    const int a = (blink >= 0 && (fidgets.isEmpty() || random->bounded(2) == 0))
                      ? blink
                      : (fidgets.isEmpty() ? -1 : fidgets[random->bounded(int(fidgets.size()))]);
    if (a < 0)
        return;
    animate(a, Doing::Idling);
}

void WizardCharacter::voiceWord(int position, int length)
{
    // The positions are the words', which the balloon does not show.
    if (doing() != Doing::Speaking || m_unseen)
        return;
    // Only the balloon's area is updated, since the figure does not change.
    m_balloon.mark(position, length);
    if (m_stage)
        m_stage->update(m_balloon.geometry());
}

void WizardCharacter::voiceLevel(float loudness)
{
    if (doing() != Doing::Speaking)
        return;
    // Quiet closed, then small, round and wide as the sound grows.
    const int mouth = loudness < 0.08f  ? CharacterFile::Closed
                      : loudness < 0.3f ? CharacterFile::Small
                      : loudness < 0.6f ? CharacterFile::Round
                                        : CharacterFile::Wide;
    // Repaints only when the mouth shape changes, not on every level signal.
    if (mouth == m_mouth)
        return;
    m_mouth = mouth;
    repaintFigure();
}

void WizardCharacter::voiceFinished()
{
    if (doing() != Doing::Speaking)
        return;
    // Back to the pose's own mouth; the balloon stays for lingerMs scaled, then the timer set up
    // in the constructor hides it and completes.
    m_requests.enter(Doing::Lingering);
    m_mouth = -1;
    repaint(dirty());
    m_lingerTimer.start(std::max(1, int(lingerMs * m_timeScale)));
}

} // namespace character
