// SPDX-License-Identifier: GPL-3.0-or-later
// probe_game's modes for the teacher's options, each run with the school's preset that turns
// its option on (bench/run writes them). Each prints "name value" lines.
//   keypad   a tap on a digit of the keypad on the screen to the digit painted in the answer
//            box, p99 of 200 digits ([dettato] tastierino=true)
//   review   a game played until 100 wrong answers are recorded, then "Riepilogo" opened a few
//            times: the command to the first paint of its table of mistakes ([dettato]
//            errori=true)
//   words    Enter on "Nuovo calcolo" to the new number's words painted, median of 100
//            exercises, the tutor silent at a fast pace (run at each [dettato] massimo)
//   voice    Speak to the first sound handed to the sound server, median of 9 numbers with the
//            real voice (run at each [dettato] massimo)
#pragma once

#include "app/contalesto.h"

#include <QString>

namespace game {
class Game;
}

namespace probe {

// Whether the mode is one of these.
bool isOptionMode(const QString &mode);
// How the tutor of the mode's window dictates.
app::Hooks::Tutor optionModeTutor(const QString &mode);
// Starts measuring once the first exercise's words are on screen; quits when done.
void startOptionMode(game::Game &game, const QString &mode);

} // namespace probe
