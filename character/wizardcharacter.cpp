// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/wizardcharacter.h"

#include "character/silentvoice.h"
#include "character/stage.h"
#include "character/voice.h"

#include <QLineF>
#include <QLoggingCategory>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWizard, "contalesto.character")

namespace character {

namespace {
constexpr int frameIntervalMs = 16; // the display's rate, near enough
constexpr qreal flightSpeed = 420;  // pixels a second, at any distance
constexpr int settleMs = 160;
constexpr int lingerMs = 800; // the balloon stays after the voice ends
constexpr int blinkMs = 140;
constexpr int fidgetMinMs = 3500;
constexpr int fidgetMaxMs = 7500;
} // namespace

WizardCharacter::WizardCharacter(std::shared_ptr<const CharacterFile> file, QWidget *window,
                                 const VoiceFactory &voices, qreal timeScale, QObject *parent)
    : Character(parent), m_file(std::move(file)), m_puppet(m_file), m_player(m_puppet),
      m_balloon(*m_file), m_timeScale(timeScale > 0 ? timeScale : 1),
      m_height(int(m_file->size.height()))
{
    if (window)
        m_stage = new Stage(window, [this](QPainter &p) { paint(p); });
    m_puppet.setHeight(m_height, m_stage ? m_stage->devicePixelRatioF() : 1);

    m_voice = voices ? voices(this) : nullptr;
    if (!m_voice)
        m_voice = std::make_unique<SilentVoice>(this, m_timeScale);
    connect(m_voice.get(), &Voice::wordStarted, this, &WizardCharacter::voiceWord);
    connect(m_voice.get(), &Voice::level, this, &WizardCharacter::voiceLevel);
    connect(m_voice.get(), &Voice::finished, this, &WizardCharacter::voiceFinished);

    m_kick.setSingleShot(true);
    connect(&m_kick, &QTimer::timeout, this, &WizardCharacter::runNext);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(frameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &WizardCharacter::tick);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &WizardCharacter::fidget);
    m_lingerTimer.setSingleShot(true);
    connect(&m_lingerTimer, &QTimer::timeout, this, [this] {
        const QRect before = dirty();
        m_balloon.hide();
        repaint(before);
        complete();
    });
    m_blinkTimer.setSingleShot(true);
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinking = false;
        repaint(dirty());
    });
}

WizardCharacter::~WizardCharacter()
{
    // Silence first: the voice must not outlive the one it speaks for.
    m_voice->disconnect(this);
    m_voice->stop();
    m_voice.reset();
    delete m_stage;
}

Request WizardCharacter::Show()
{
    return enqueue(Kind::Show, {}, {});
}

Request WizardCharacter::MoveTo(int x, int y)
{
    return enqueue(Kind::MoveTo, QPoint(x, y), {});
}

Request WizardCharacter::Play(const QString &animation)
{
    return enqueue(Kind::Play, {}, animation);
}

Request WizardCharacter::Speak(const QString &text)
{
    return enqueue(Kind::Speak, {}, text);
}

void WizardCharacter::Stop(Request request)
{
    const auto waiting = std::find_if(m_queue.begin(), m_queue.end(),
                                      [&](const Pending &p) { return p.id == request.id; });
    if (waiting != m_queue.end()) {
        m_queue.erase(waiting);
        emit finished(request.id, false);
        return;
    }
    if (request.id != m_currentId || m_doing == Doing::Nothing || m_doing == Doing::Idling)
        return;
    // Cut short where he is: silent, no balloon, back at rest.
    const QRect before = dirty();
    m_voice->stop();
    m_lingerTimer.stop();
    m_balloon.hide();
    m_mouth = -1;
    m_frameTimer.stop();
    if (m_doing == Doing::Hiding)
        m_visible = false;
    m_player.settle(m_puppet.rest(), 1);
    m_player.advance(1);
    repaint(before);
    complete(false);
}

bool WizardCharacter::isPending(Request request) const
{
    if (request.id == m_currentId && m_doing != Doing::Nothing && m_doing != Doing::Idling)
        return true;
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [&](const Pending &p) { return p.id == request.id; });
}

void WizardCharacter::setKeepClear(const QList<QWidget *> &areas)
{
    m_keepClear.clear();
    for (QWidget *w : areas)
        m_keepClear << w;
}

void WizardCharacter::setHeight(int pixels)
{
    const QRect before = dirty();
    m_height = std::clamp(pixels, 16, 2048);
    m_puppet.setHeight(m_height, m_stage ? m_stage->devicePixelRatioF() : 1);
    repaint(before);
}

bool WizardCharacter::isIdle() const
{
    return m_queue.empty() && !m_kick.isActive() &&
           (m_doing == Doing::Nothing || m_doing == Doing::Idling);
}

int WizardCharacter::currentAnimation() const
{
    return m_player.running() ? m_player.animation() : -1;
}

QWidget *WizardCharacter::window() const
{
    return m_stage ? m_stage->parentWidget() : nullptr;
}

Request WizardCharacter::enqueue(Kind kind, QPoint point, QString text)
{
    const quint64 id = m_nextId++;
    m_queue.push_back({id, kind, point, std::move(text)});
    // Started from the event loop, never inside the caller: every call returns at once.
    if (m_doing == Doing::Nothing || m_doing == Doing::Idling)
        m_kick.start(0);
    return Request{id};
}

void WizardCharacter::runNext()
{
    if (m_doing != Doing::Nothing && m_doing != Doing::Idling)
        return;
    if (m_queue.empty()) {
        scheduleFidget();
        return;
    }
    // A request cuts an idle fidget short; the next move starts from the pose on screen.
    m_doing = Doing::Nothing;
    m_idleTimer.stop();
    const Pending p = std::move(m_queue.front());
    m_queue.pop_front();
    m_currentId = p.id;
    if (m_stage)
        m_stage->cover();

    switch (p.kind) {
    case Kind::Show:
        emit started(p.id, QStringLiteral("Show"));
        if (m_visible)
            return complete();
        m_visible = true;
        if (const int a = m_file->animation(QStringLiteral("Show")); a >= 0)
            return animate(a, Doing::Showing, false, m_puppet.keyPose(a, 0)); // from nothing
        repaint(dirty());
        return complete();

    case Kind::MoveTo: {
        emit started(p.id, QStringLiteral("MoveTo %1 %2").arg(p.point.x()).arg(p.point.y()));
        const QWidget *w = window();
        const QPointF target = w ? QPointF(w->mapFromGlobal(p.point)) : QPointF(p.point);
        const QPointF d = target - m_place;
        if (!m_visible || QLineF(m_place, target).length() < 1) {
            // Nothing to watch: he is simply there.
            const QRect before = dirty();
            m_place = target;
            repaint(before);
            return complete();
        }
        const QString name =
            std::abs(d.x()) >= std::abs(d.y())
                ? (d.x() < 0 ? QStringLiteral("MoveLeft") : QStringLiteral("MoveRight"))
                : (d.y() < 0 ? QStringLiteral("MoveUp") : QStringLiteral("MoveDown"));
        m_flightFrom = m_place;
        m_flightTo = target;
        m_flown = 0;
        const int a = m_file->animation(name);
        m_flying = a < 0 || !m_file->animations[a].loops();
        if (a < 0) {
            // A character without flying frames still travels, in his rest pose.
            m_player.settle(posture(), 1);
            m_doing = Doing::Moving;
            m_clock.start();
            m_frameTimer.start();
            return;
        }
        return animate(a, Doing::Moving, true);
    }

    case Kind::Play: {
        emit started(p.id, QStringLiteral("Play %1").arg(p.text));
        const int a = m_file->animation(p.text);
        if (a < 0) {
            qCWarning(lcWizard) << "no animation named" << p.text << "for" << name();
            return complete(false);
        }
        if (!m_visible)
            return complete();
        return animate(a, a == m_file->animation(QStringLiteral("Hide")) ? Doing::Hiding
                                                                         : Doing::Playing);
    }

    case Kind::Speak:
        emit started(p.id, QStringLiteral("Speak %1").arg(p.text));
        if (p.text.trimmed().isEmpty())
            return complete();
        {
            const QRect before = dirty();
            const QWidget *w = window();
            const QPointF mouth =
                m_place + m_puppet.anchor(m_file->mouths[CharacterFile::Closed], posture());
            QRect avoid;
            if (w) {
                // The words box: the balloon must never hide the words to write.
                if (const QWidget *words = w->findChild<QWidget *>(QStringLiteral("Text2")))
                    avoid = words->geometry();
            }
            m_balloon.say(p.text, mouth + QPointF(m_puppet.size().width() * 0.12, 0),
                          w ? w->size() : QSize(1280, 800), avoid);
            m_doing = Doing::Speaking;
            repaint(before);
        }
        scheduleFidget(); // he blinks while he talks
        m_voice->say(p.text);
        return;
    }
}

void WizardCharacter::complete(bool ok)
{
    m_doing = Doing::Nothing;
    emit finished(m_currentId, ok);
    m_kick.start(0);
}

void WizardCharacter::animate(int animation, Doing doing, bool untilStopped,
                              std::optional<Puppet::Posture> from)
{
    m_player.start(animation, from ? *from : posture(), untilStopped);
    m_doing = doing;
    m_clock.start();
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
    repaint(dirty());
}

void WizardCharacter::tick()
{
    const qreal dt = m_clock.restart() / m_timeScale;
    const QRect before = dirty();
    if (m_doing == Doing::Moving) {
        m_flying = m_flying || m_player.looping();
        if (m_flying) {
            const qreal distance = QLineF(m_flightFrom, m_flightTo).length();
            m_flown += flightSpeed * dt / 1000;
            const qreal t = std::min<qreal>(1, m_flown / distance);
            m_place = m_flightFrom + (m_flightTo - m_flightFrom) * t;
            if (t >= 1)
                m_player.stop(); // land
        }
    }
    const bool running = m_player.advance(dt);
    repaint(before);
    if (!running)
        animationEnded();
}

void WizardCharacter::animationEnded()
{
    switch (m_doing) {
    case Doing::Moving:
        if (m_place != m_flightTo) {
            // Frames ran out before he got there: keep going in the pose he ended in.
            m_player.settle(posture(), 1);
            m_flying = true;
            return;
        }
        break;
    case Doing::Playing:
        // Back to rest, however the animation ended.
        m_player.settle(m_player.posture(), settleMs);
        m_doing = Doing::Settling;
        return;
    case Doing::Hiding:
        m_visible = false;
        m_player.settle(m_puppet.rest(), 1);
        m_player.advance(1);
        break;
    default:
        break;
    }
    m_frameTimer.stop();
    repaint(dirty());
    if (m_doing == Doing::Idling) {
        m_doing = Doing::Nothing;
        runNext();
    } else {
        complete();
    }
}

void WizardCharacter::scheduleFidget()
{
    if (!m_visible)
        return;
    const int ms = QRandomGenerator::global()->bounded(fidgetMinMs, fidgetMaxMs);
    m_idleTimer.start(std::max(1, int(ms * m_timeScale)));
}

void WizardCharacter::fidget()
{
    if (!m_visible)
        return;
    if (m_doing == Doing::Speaking || m_doing == Doing::Lingering) {
        m_blinking = true;
        repaint(dirty());
        m_blinkTimer.start(std::max(1, int(blinkMs * m_timeScale)));
        scheduleFidget();
        return;
    }
    if (m_doing != Doing::Nothing || !m_queue.empty())
        return;
    // Mostly a blink; now and then a stretch, a look around, a yawn.
    QList<int> fidgets;
    for (qsizetype i = 0; i < m_file->animations.size(); ++i)
        if (m_file->animations[i].name.startsWith(u"Idle", Qt::CaseInsensitive))
            fidgets << int(i);
    const int blink = m_file->animation(QStringLiteral("Blink"));
    auto *random = QRandomGenerator::global();
    const int a = (blink >= 0 && (fidgets.isEmpty() || random->bounded(2) == 0))
                      ? blink
                      : (fidgets.isEmpty() ? -1 : fidgets[random->bounded(int(fidgets.size()))]);
    if (a < 0)
        return;
    animate(a, Doing::Idling);
}

void WizardCharacter::voiceWord(int position, int length)
{
    if (m_doing != Doing::Speaking)
        return;
    m_balloon.mark(position, length);
    if (m_stage)
        m_stage->update(m_balloon.geometry());
}

void WizardCharacter::voiceLevel(float loudness)
{
    if (m_doing != Doing::Speaking)
        return;
    // Quiet closed, then small, round and wide as the sound grows.
    const int mouth = loudness < 0.08f  ? CharacterFile::Closed
                      : loudness < 0.3f ? CharacterFile::Small
                      : loudness < 0.6f ? CharacterFile::Round
                                        : CharacterFile::Wide;
    if (mouth == m_mouth)
        return;
    m_mouth = mouth;
    repaint(dirty());
}

void WizardCharacter::voiceFinished()
{
    if (m_doing != Doing::Speaking)
        return;
    m_doing = Doing::Lingering;
    m_mouth = -1;
    repaint(dirty());
    m_lingerTimer.start(std::max(1, int(lingerMs * m_timeScale)));
}

Puppet::Posture WizardCharacter::posture() const
{
    Puppet::Posture p = m_player.posture();
    if (m_mouth >= 0) {
        for (int m : m_file->mouths)
            p.visible[m] = false;
        p.visible[m_file->mouths[m_mouth]] = true;
    }
    if (m_blinking) {
        for (int part : m_file->blinkHide)
            p.visible[part] = false;
        for (int part : m_file->blinkShow)
            p.visible[part] = true;
    }
    return p;
}

void WizardCharacter::paint(QPainter &painter)
{
    if (m_visible) {
        m_puppet.setHeight(m_height, painter.device()->devicePixelRatioF());
        m_puppet.paint(painter, m_place, posture());
    }
    m_balloon.paint(painter);
}

QRect WizardCharacter::dirty() const
{
    QRect r = m_balloon.geometry();
    if (m_visible)
        r |= m_puppet.reach().translated(m_place).toAlignedRect();
    return r;
}

void WizardCharacter::repaint(const QRect &before)
{
    if (m_stage)
        m_stage->update(before | dirty());
}

} // namespace character
