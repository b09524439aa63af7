// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace game {
class Game;
}

namespace app {

// What a benchmark probe may observe of a run; the shipped program passes none.
struct Hooks
{
    // Called once the first window is shown, before the event loop starts.
    std::function<void(game::Game &)> started;

    // How the tutor of each new window dictates: a probe may run a long day quickly, in silence.
    struct Tutor
    {
        double timeScale = 1; // below 1: every animation and pause runs faster
        bool silent = false;  // the reading-pace silent voice instead of espeak
    };
    // Asked at every load of the window; empty: the real voice at its own pace.
    std::function<Tutor()> tutor;
};

// The whole program: the application, the real services and the game.
int runContalesto(int argc, char *argv[], const Hooks &hooks = {});

// The application's name and icon as the program sets them, once the QApplication exists; the
// tests that read the titles through the window manager set them up the same way.
void setUpApplication();

} // namespace app
