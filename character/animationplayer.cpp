// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/animationplayer.h"

namespace character {

AnimationPlayer::AnimationPlayer(const Puppet &puppet) : m_puppet(puppet), m_posture(puppet.rest())
{}

// Maps t to eased progress. t is first clamped to 0..1, so a clock past the frame's end gives
// exactly 1. For t = 0.5: Linear gives 0.5, In 0.25, Out 0.75, and InOut (smoothstep) 0.5.
qreal AnimationPlayer::ease(CharacterFile::Easing easing, qreal t)
{
    t = std::clamp<qreal>(t, 0, 1);
    switch (easing) {
    case CharacterFile::Easing::Linear:
        return t;
    case CharacterFile::Easing::In:
        return t * t;
    case CharacterFile::Easing::Out:
        return 1 - (1 - t) * (1 - t);
    case CharacterFile::Easing::InOut:
        return t * t * (3 - 2 * t);
    }
    return t;
}

// Every frame of a new animation blends from the given pose, so one cutting in starts where the
// last one stood. The stop, exit and loop flags from any earlier run are reset here.
void AnimationPlayer::start(int animation, const Puppet::Posture &from, bool untilStopped)
{
    m_animation = animation;
    m_running = true;
    m_stopping = false;
    m_exited = false;
    m_untilStopped = untilStopped;
    m_from = from;
    enter(0);
}

// Animation -1 marks settling rather than playing. ms is raised to at least 1, so sample() never
// divides by zero.
void AnimationPlayer::settle(const Puppet::Posture &from, int ms)
{
    m_animation = -1;
    m_running = true;
    m_stopping = false;
    m_from = from;
    m_to = m_puppet.rest();
    m_settleMs = std::max(1, ms);
    m_t = 0;
    sample();
}

void AnimationPlayer::enter(int frame)
{
    m_frame = frame;
    m_t = 0;
    m_to = m_puppet.keyPose(m_animation, frame);
    sample();
}

// Valid only while m_animation is not -1. Settling never calls it.
const CharacterFile::Frame &AnimationPlayer::current() const
{
    return m_puppet.file().animations[m_animation].frames[m_frame];
}

bool AnimationPlayer::looping() const
{
    // A settle is never looping, and neither is a loop that has been asked to stop.
    if (!m_running || m_animation < 0)
        return false;
    const CharacterFile::Animation &a = m_puppet.file().animations[m_animation];
    return a.loops() && m_frame >= a.loopFrom && m_frame <= a.loopTo && !m_stopping;
}

void AnimationPlayer::sample()
{
    // Settling always eases InOut over m_settleMs, whatever the frames' own easings.
    if (m_animation < 0) {
        Puppet::blend(m_from, m_to, ease(CharacterFile::Easing::InOut, m_t / m_settleMs),
                      m_posture);
        return;
    }
    const CharacterFile::Frame &f = current();
    Puppet::blend(m_from, m_to, ease(f.easing, m_t / f.ms), m_posture);
}

// Time left over past a frame's end carries into the next. With 30 ms frames and m_t reaching 45,
// the next frame begins at 15. So a coarse clock skips poses but never slows the animation, and
// one call can pass several frames.
bool AnimationPlayer::advance(qreal ms)
{
    if (!m_running)
        return false;
    m_t += ms;
    if (m_animation < 0) {
        if (m_t >= m_settleMs) {
            m_posture = m_to;
            m_running = false;
        } else {
            sample();
        }
        return m_running;
    }
    const CharacterFile::Animation &a = m_puppet.file().animations[m_animation];
    while (m_running && m_t >= current().ms) {
        const qreal over = m_t - current().ms;
        m_from = m_to;
        int next = m_frame + 1;
        if (m_stopping && !m_exited && current().exit >= 0) {
            // One branch only: exits pointing back at each other must still end.
            next = current().exit;
            m_exited = true;
        } else if (a.loops() && m_frame == a.loopTo) {
            // Once round, unless the caller keeps it going.
            if (m_untilStopped && !m_stopping)
                next = a.loopFrom;
            else
                m_stopping = true;
        }
        // Running past the last frame ends the run, holding that frame's key pose exactly.
        if (next >= a.frames.size()) {
            m_posture = m_to;
            m_running = false;
            break;
        }
        enter(next);
        // Runs after enter(), which zeroed m_t.
        m_t = over;
    }
    if (m_running)
        sample();
    return m_running;
}

} // namespace character
