// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/puppet.h"

namespace character {

// How often a character's animation moves on: the display's rate, near enough.
inline constexpr int frameIntervalMs = 16;
// At rest his fidgets are slow stretches, glances and blinks: 25 frames a second draw them
// smoothly enough for a fraction of the work, which a laptop on battery pays all day.
inline constexpr int idleFrameIntervalMs = 40;

// Runs one animation of a puppet on a clock it is given: each frame moves from
// the pose on screen when the frame began to the frame's key pose, eased. So a
// jump (a loop going round, an exit branch, a new animation cutting in) never
// snaps.
class AnimationPlayer
{
public:
    explicit AnimationPlayer(const Puppet &puppet);

    // Starts animation from the pose on screen. A looping animation goes
    // round once, or until stop() when untilStopped.
    void start(int animation, const Puppet::Posture &from, bool untilStopped = false);
    // Eases from the pose on screen back to rest over ms.
    void settle(const Puppet::Posture &from, int ms);
    // Leaves a loop at the next exit branch or at the loop's end.
    void stop() { m_stopping = true; }

    // Moves the clock on by ms; returns whether the animation still runs.
    bool advance(qreal ms);

    bool running() const { return m_running; }
    int animation() const { return m_animation; }
    int frame() const { return m_frame; }
    // Whether the animation has gone past its lead-in into its loop.
    bool looping() const;
    const Puppet::Posture &posture() const { return m_posture; }

    static qreal ease(CharacterFile::Easing easing, qreal t);

private:
    void enter(int frame);
    const CharacterFile::Frame &current() const;
    void sample();

    const Puppet &m_puppet;
    int m_animation = -1; // -1 with m_running: settling back to rest
    int m_frame = 0;
    qreal m_t = 0;
    int m_settleMs = 0;
    bool m_running = false;
    bool m_stopping = false;
    bool m_exited = false;
    bool m_untilStopped = false;
    Puppet::Posture m_from;
    Puppet::Posture m_to;
    Puppet::Posture m_posture;
};

} // namespace character
