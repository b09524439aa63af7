// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/animationplayer.h"
#include "character/balloon.h"
#include "character/character.h"
#include "character/flight.h"
#include "character/grip.h"
#include "character/placement.h"
#include "character/preparedcharacter.h"
#include "character/puppet.h"
#include "character/requestmachine.h"
#include "character/stage.h"
#include "character/surroundings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace character {

class TutorVoice;
class Voice;

// The tutor on the window: an animated puppet on a stage above the window's
// controls, who carries out his requests one after another on the event loop
// (a RequestMachine, whose states name what he is doing). He is redrawn only
// while something on him changes; standing still he costs nothing but a
// single-shot timer that now and then makes him blink or look around. He
// stands where the keep-clear areas of his Surroundings leave room, nearest
// the point a MoveTo names, and is placed again whenever the window or an
// area changes; his balloon stands beside him. A Grip takes the mouse on his
// pixels.
class WizardCharacter : public Character, private RequestMachine::Performer
{
    Q_OBJECT

public:
    using VoiceFactory = std::function<std::unique_ptr<Voice>(QObject *parent)>;

    // What the balloon shows while he says words the child is to hear only:
    // notes, whatever the words, so not even their length shows.
    static inline const QString UnseenSign = QStringLiteral("\u266A \u266A \u266A");

    // timeScale below 1 runs every animation, flight and pause faster (tests).
    // Without a voice factory he speaks silently at a reading pace, and reports nothing of
    // it; a factory that makes no voice is reported as failed speech (audioChanged).
    WizardCharacter(const PreparedCharacter &prepared, QWidget *window, const VoiceFactory &voices,
                    qreal timeScale, QObject *parent);
    ~WizardCharacter() override;

    Request Show() override;
    Request MoveTo(int x, int y) override;
    Request Play(const QString &animation) override;
    Request Speak(const QString &text) override;
    Request SpeakUnseen(const QString &text) override;
    void Stop(Request request) override;
    bool isPending(Request request) const override;
    void setKeepClear(const QList<QWidget *> &areas) override;
    void setNeverCover(const QList<QWidget *> &areas) override;
    int Height() const override { return m_height; }
    void setHeight(int pixels) override;
    void setSurfaceScale(qreal scale) override;

    QString name() const { return m_file->name; }
    // The top-left corner of his frame, in window coordinates.
    QPointF place() const { return m_place; }
    // All that any frame of his animations covers, relative to place().
    QRectF reach() const;
    // The part of the window he and his balloon stand in.
    QRect clientArea() const { return m_surroundings.clientArea(); }
    // The keep-clear areas now, in window coordinates.
    QList<QRectF> keepClearAreas() const { return m_surroundings.keepClearAreas(); }
    QList<QRectF> neverCoverAreas() const { return m_surroundings.neverCoverAreas(); }
    const Grip *grip() const { return m_grip; }
    // His size as drawn: smaller than Height() says on a window drawn smaller than designed, or
    // where no place is clear for all of him.
    QSizeF drawnSize() const { return m_puppet.size(); }
    bool isVisible() const { return m_visible; }
    // Nothing queued and nothing being carried out (idle fidgets aside).
    bool isIdle() const { return m_requests.isIdle(); }
    bool isAnimating() const { return m_frameTimer.isActive(); }
    const QTimer &idleTimer() const { return m_idleTimer; }
    const Balloon &balloon() const { return m_balloon; }
    Stage *stage() const { return m_stage; }
    // The voice he was given, or the one that reads along when none was.
    Voice *voice() const;
    // The animation on screen now (-1: at rest).
    int currentAnimation() const;

    // His pose on screen now, speaking mouth and blink included.
    Puppet::Posture posture() const;
    const CharacterFile &file() const { return *m_file; }
    // Draws him and his balloon as they are now; the stage calls it.
    void paint(QPainter &painter);

signals:
    void started(quint64 id, const QString &what);
    void finished(quint64 id, bool ok);

private:
    using Doing = RequestMachine::State;
    using Kind = RequestMachine::Kind;
    using Pending = RequestMachine::Pending;

    // RequestMachine::Performer
    void interrupt() override;
    void perform(const Pending &request) override;
    void rest() override { scheduleFidget(); }
    void show();
    void moveTo(QPoint point);
    void play(const QString &animation);
    void speak(const Pending &request);

    Doing doing() const { return m_requests.state(); }
    void complete(bool ok = true) { m_requests.complete(ok); }
    void animate(int animation, Doing doing, bool untilStopped = false,
                 std::optional<Puppet::Posture> from = std::nullopt);
    void tick();
    void animationEnded();
    void fidget();
    void scheduleFidget();
    void voiceLevel(float loudness);
    void voiceWord(int position, int length);
    void voiceFinished();
    // Where and at what fraction of his height he stands when sent to screen.
    placement::Standing standingPlace(QPoint screen) const;
    // Draws him at that fraction of the height the game set.
    void shrink(qreal scale);
    qreal drawnHeight() const;
    void placeBalloon(const QString &text);
    void placeAgain();
    void updateGrip();
    void drag(QPoint by);
    QRect dirty() const;
    void repaint(const QRect &before);
    // Repaints only what changed of his figure, he standing where he was: a blink, his eyes.
    void repaintFigure();
    // The grip follows his pixels a few times a second, less often while he only fidgets.
    void scheduleGrip();
    QWidget *window() const { return m_surroundings.window(); }

    std::shared_ptr<const CharacterFile> m_file;
    std::shared_future<QRectF> m_reachUnits; // reach() in drawing units
    Puppet m_puppet;
    AnimationPlayer m_player;
    Balloon m_balloon;
    QPointer<Stage> m_stage;
    QPointer<Grip> m_grip;
    std::unique_ptr<TutorVoice> m_voice;
    qreal m_timeScale;

    Surroundings m_surroundings;
    RequestMachine m_requests;
    QTimer m_frameTimer;
    QTimer m_idleTimer;
    QTimer m_lingerTimer;
    QTimer m_blinkTimer;
    QTimer m_placeTimer; // places him again once the window has settled
    QTimer m_gripTimer;  // follows his pixels with the grip, a few times a second
    QElapsedTimer m_clock;

    int m_height;
    qreal m_shrink = 1; // drawn at this fraction of m_height where no place is clear for all of it
    qreal m_surfaceScale = 1; // the window's, below its designed size
    bool m_visible = false;
    QPointF m_place{16, 16};
    bool m_placed = false;          // sent somewhere by a MoveTo yet
    std::optional<QPoint> m_target; // the last MoveTo's point, in screen pixels
    bool m_dragged = false;         // dropped by a drag since that MoveTo
    Flight m_flight;
    Puppet::Posture m_drawn; // his posture as the stage draws it
    int m_mouth = -1;        // the speaking mouth shown, or -1 for the pose's own
    bool m_unseen = false;   // the words being said are not in the balloon
    bool m_blinking = false;
};

} // namespace character
