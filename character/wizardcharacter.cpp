// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/wizardcharacter.h"

#include "character/placement.h"
#include "character/silentvoice.h"
#include "character/stage.h"
#include "character/voice.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QLineF>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWizard, "contalesto.character")

namespace character {

namespace {
constexpr int gripMs = 50;
// A fidget moves his arms a little and is over in a second or two: the mouse may trail them
// that much, and catches up when the fidget ends or a request cuts it short.
constexpr int idleGripMs = 150;
constexpr int settleMs = 160;
constexpr int lingerMs = 800; // the balloon stays after the voice ends
constexpr int blinkMs = 140;
constexpr int fidgetMinMs = 3500;
constexpr int fidgetMaxMs = 7500;
} // namespace

WizardCharacter::WizardCharacter(const PreparedCharacter &prepared, QWidget *window,
                                 const VoiceFactory &voices, qreal timeScale, QObject *parent)
    : Character(parent), m_file(prepared.file), m_reachUnits(prepared.reachUnits),
      m_puppet(m_file, prepared.parts), m_player(m_puppet), m_balloon(*m_file),
      m_timeScale(timeScale > 0 ? timeScale : 1), m_height(int(m_file->size.height()))
{
    if (window) {
        m_stage = new Stage(window, [this](QPainter &p) { paint(p); });
        m_grip = new Grip(window);
        connect(m_grip, &Grip::clicked, this, &Character::clicked);
        connect(m_grip, &Grip::dragged, this, &WizardCharacter::drag);
        window->installEventFilter(this);
    }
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

Request WizardCharacter::SpeakUnseen(const QString &text)
{
    const Request request = enqueue(Kind::Speak, {}, text);
    m_queue.back().unseen = true;
    return request;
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
    for (const QPointer<QWidget> &w : std::as_const(m_keepClear))
        if (w)
            w->removeEventFilter(this);
    m_keepClear.clear();
    for (QWidget *w : areas) {
        if (!w)
            continue;
        m_keepClear << w;
        w->installEventFilter(this); // it moves, grows, shows or hides: place him again
    }
    m_placeTimer.start(0);
}

bool WizardCharacter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == window() || std::any_of(m_keepClear.begin(), m_keepClear.end(),
                                               [&](const auto &w) { return w == watched; }))
            m_placeTimer.start(0);
        break;
    default:
        break;
    }
    return Character::eventFilter(watched, event);
}

QRectF WizardCharacter::reach() const
{
    const QRectF &units = m_reachUnits.get(); // at once, but at start-up
    const qreal scale = m_puppet.scale();
    return QRectF(units.topLeft() * scale, units.size() * scale);
}

QRect WizardCharacter::clientArea() const
{
    const QWidget *w = window();
    if (!w)
        return QRect(0, 0, 1280, 800);
    QRect area = w->rect();
    // A main window's menus and bars are no room of his.
    if (const auto *main = qobject_cast<const QMainWindow *>(w); main && main->centralWidget())
        area = main->centralWidget()->geometry();
    // Only what is on the screen.
    if (const QScreen *screen = w->screen()) {
        const QRect shown = screen->availableGeometry();
        area &= QRect(w->mapFromGlobal(shown.topLeft()), shown.size());
    }
    return area;
}

QList<QRectF> WizardCharacter::keepClearAreas() const
{
    QList<QRectF> rects;
    const QWidget *w = window();
    for (const QPointer<QWidget> &area : m_keepClear) {
        if (!area || !w || !area->isVisibleTo(w))
            continue;
        rects << QRectF(QRect(area->mapTo(w, QPoint(0, 0)), area->size()));
    }
    return rects;
}

QPointF WizardCharacter::standingPlace(QPoint screen) const
{
    const QWidget *w = window();
    const QPointF wanted = w ? QPointF(w->mapFromGlobal(screen)) : QPointF(screen);
    return placement::nearestClear(wanted, reach(), clientArea(), keepClearAreas());
}

void WizardCharacter::placeBalloon(const QString &text)
{
    const QPointF mouth =
        m_place + m_puppet.anchor(m_file->mouths[CharacterFile::Closed], posture());
    const QRectF figure = m_puppet.bounds(posture()).translated(m_place);
    // Room at the area's edges for the outline's antialiasing.
    const QRectF body =
        placement::besideFigure(m_balloon.shapes(text), mouth, figure,
                                QRectF(clientArea()).adjusted(3, 3, -3, -3), keepClearAreas());
    // The tail ends at the corner of his mouth that faces the balloon.
    QPointF tip = mouth;
    if (body.left() >= figure.right())
        tip.rx() += figure.width() * 0.12;
    else if (body.right() <= figure.left())
        tip.rx() -= figure.width() * 0.12;
    else
        tip.ry() +=
            body.top() >= figure.bottom() ? figure.height() * 0.04 : -figure.height() * 0.04;
    if (text == m_balloon.text() && m_balloon.isVisible())
        m_balloon.place(body, tip);
    else
        m_balloon.say(text, body, tip);
}

void WizardCharacter::placeAgain()
{
    if (!window())
        return;
    const QRect before = dirty();
    if (m_dragged) {
        // Where he was dropped, but still on the window.
        const QRectF area = clientArea();
        const QRectF figure = m_puppet.bounds(m_puppet.rest());
        m_place.setX(
            std::clamp(m_place.x(), area.left() - figure.left(),
                       std::max(area.left() - figure.left(), area.right() - figure.right())));
        m_place.setY(
            std::clamp(m_place.y(), area.top() - figure.top(),
                       std::max(area.top() - figure.top(), area.bottom() - figure.bottom())));
    } else if (m_target) {
        const QPointF to = standingPlace(*m_target);
        if (m_doing == Doing::Moving)
            m_flight.redirect(to);
        else
            m_place = to;
    }
    if (m_balloon.isVisible())
        placeBalloon(m_balloon.text());
    // The mouse follows with the grip's next update: at start-up that is after the window is
    // on screen rather than before.
    repaint(before);
}

void WizardCharacter::drag(QPoint by)
{
    const QRect before = dirty();
    if (m_doing == Doing::Moving) {
        // Caught on the way: he lands where he is taken.
        m_flight.land(m_place);
        m_player.stop();
    }
    m_place += by;
    m_dragged = true;
    if (m_balloon.isVisible())
        placeBalloon(m_balloon.text());
    repaint(before);
}

namespace {
bool samePosture(const Puppet::Posture &a, const Puppet::Posture &b)
{
    if (a.visible != b.visible || a.poses.size() != b.poses.size())
        return false;
    for (size_t i = 0; i < a.poses.size(); ++i) {
        const CharacterFile::Pose &p = a.poses[i];
        const CharacterFile::Pose &q = b.poses[i];
        if (p.move.x() != q.move.x() || p.move.y() != q.move.y() || p.rotate != q.rotate ||
            p.scale.x() != q.scale.x() || p.scale.y() != q.scale.y())
            return false;
    }
    return true;
}
} // namespace

Puppet::Posture WizardCharacter::outlinePosture() const
{
    // His eyes and mouths lie inside his face: a blink, a glance or a word changes no outline.
    // Not so for one that carries a part of another kind.
    QList<int> face(std::begin(m_file->mouths), std::end(m_file->mouths));
    face << m_file->blinkShow << m_file->blinkHide;
    for (qsizetype i = 0; i < m_file->parts.size(); ++i)
        if (!face.contains(int(i)))
            face.removeAll(m_file->parts[i].parent);
    Puppet::Posture p = posture();
    for (int part : std::as_const(face)) {
        if (part < 0 || size_t(part) >= p.poses.size())
            continue;
        p.poses[size_t(part)] = {};
        p.visible[size_t(part)] = false;
    }
    return p;
}

void WizardCharacter::updateGrip()
{
    if (!m_grip)
        return;
    const bool shown = m_visible && m_stage;
    const qreal dpr = shown ? m_stage->devicePixelRatioF() : 1;
    Puppet::Posture outline = shown ? outlinePosture() : Puppet::Posture{};
    // Worked out again only when his outline may have moved: at rest most fidgets are blinks
    // and glances.
    if (!m_gripFresh || shown != m_gripShown || m_place.x() != m_gripPlace.x() ||
        m_place.y() != m_gripPlace.y() || m_puppet.scale() != m_gripScale || dpr != m_gripDpr ||
        !samePosture(outline, m_gripOutline)) {
        QRegion figure;
        if (shown) {
            // His pixels as drawn now: the pose's bounds, painted, kept where opaque.
            const QRect box = m_puppet.bounds(posture()).translated(m_place).toAlignedRect();
            QImage img(box.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                m_puppet.paint(p, m_place - box.topLeft(), posture());
            }
            QRegion pixels(QBitmap::fromImage(img.createAlphaMask(Qt::ThresholdAlphaDither)));
            if (!qFuzzyCompare(dpr, 1))
                pixels = QTransform::fromScale(1 / dpr, 1 / dpr).map(pixels);
            figure = pixels.translated(box.topLeft());
        }
        m_gripFigure = figure;
        m_gripFresh = true;
        m_gripShown = shown;
        m_gripPlace = m_place;
        m_gripScale = m_puppet.scale();
        m_gripDpr = dpr;
        m_gripOutline = std::move(outline);
    }
    m_grip->setAreas(m_gripFigure, m_balloon.geometry());
}

void WizardCharacter::setHeight(int pixels)
{
    const QRect before = dirty();
    m_height = std::clamp(pixels, 16, 2048);
    m_puppet.setHeight(m_height, m_stage ? m_stage->devicePixelRatioF() : 1);
    repaint(before);
    m_placeTimer.start(0); // taller or shorter, he may no longer fit where he stands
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
    // Whatever the fidget left running moves on at the full rate.
    if (m_frameTimer.interval() != frameIntervalMs)
        m_frameTimer.setInterval(frameIntervalMs);
    if (m_gripTimer.isActive())
        scheduleGrip();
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
        if (!m_placed && !m_queue.empty() && m_queue.front().kind == Kind::MoveTo) {
            // Not yet sent anywhere: he appears where he is about to be sent,
            // and is placed again from there if the window changes meanwhile.
            m_target = m_queue.front().point;
            m_place = standingPlace(*m_target);
            m_placed = true;
        }
        if (const int a = m_file->animation(QStringLiteral("Show")); a >= 0)
            return animate(a, Doing::Showing, false, m_puppet.keyPose(a, 0)); // from nothing
        repaint(dirty());
        return complete();

    case Kind::MoveTo: {
        emit started(p.id, QStringLiteral("MoveTo %1 %2").arg(p.point.x()).arg(p.point.y()));
        m_target = p.point;
        m_dragged = false;
        m_placed = true;
        const QPointF target = standingPlace(p.point);
        if (!m_visible || QLineF(m_place, target).length() < 1) {
            // Nothing to watch: he is simply there.
            const QRect before = dirty();
            m_place = target;
            repaint(before);
            return complete();
        }
        m_flight.start(m_place, target);
        const int a = m_file->animation(Flight::animationName(m_place, target));
        if (a < 0 || !m_file->animations[a].loops())
            m_flight.takeOff();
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
            m_unseen = p.unseen;
            placeBalloon(m_unseen ? UnseenSign : p.text);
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
    const int interval = doing == Doing::Idling ? idleFrameIntervalMs : frameIntervalMs;
    if (m_frameTimer.interval() != interval)
        m_frameTimer.setInterval(interval); // restarts it, if running
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
    repaint(dirty());
}

void WizardCharacter::tick()
{
    const qreal dt = m_clock.restart() / m_timeScale;
    const QRect before = dirty();
    const QPointF placeBefore = m_place;
    if (m_doing == Doing::Moving && !m_dragged) {
        if (m_player.looping())
            m_flight.takeOff();
        if (m_flight.isAirborne()) {
            m_place = m_flight.advance(dt);
            if (m_flight.arrived())
                m_player.stop(); // land
        }
    }
    const bool running = m_player.advance(dt);
    if (m_place == placeBefore)
        repaintFigure();
    else
        repaint(before);
    if (!running)
        animationEnded();
}

void WizardCharacter::animationEnded()
{
    switch (m_doing) {
    case Doing::Moving:
        if (!m_flight.arrived()) {
            // Frames ran out before he got there: keep going in the pose he ended in.
            m_player.settle(posture(), 1);
            m_flight.takeOff();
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
        scheduleGrip();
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
        repaintFigure();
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
    // The positions are the words', which the balloon does not show.
    if (m_doing != Doing::Speaking || m_unseen)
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
    repaintFigure();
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
    // A repaint beside him (the text cursor blinking, a label changing) draws nothing of his.
    const auto inClip = [&painter](const QRectF &r) {
        return !painter.hasClipping() || painter.clipBoundingRect().intersects(r);
    };
    if (m_visible && inClip(m_puppet.reach().translated(m_place))) {
        m_puppet.setHeight(m_height, painter.device()->devicePixelRatioF());
        m_puppet.paint(painter, m_place, m_drawn);
    }
    if (m_balloon.isVisible() && inClip(m_balloon.geometry()))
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
    m_drawn = posture();
    if (m_stage)
        m_stage->update(before | dirty());
    scheduleGrip();
}

void WizardCharacter::repaintFigure()
{
    if (!m_visible)
        return repaint(dirty());
    const QRectF changed = m_puppet.catchUp(m_drawn, posture());
    if (changed.isEmpty())
        return;
    if (m_stage)
        m_stage->update(changed.translated(m_place).toAlignedRect());
    scheduleGrip();
}

void WizardCharacter::scheduleGrip()
{
    const int ms = m_doing == Doing::Idling ? idleGripMs : gripMs;
    if (!m_gripTimer.isActive() || m_gripTimer.remainingTime() > ms)
        m_gripTimer.start(ms);
}

} // namespace character
