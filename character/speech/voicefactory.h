// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/voice.h"

#include <QString>

#include <memory>

namespace character {

// The tutor's voice: espeak's Italian voice when espeak and its data work, otherwise a silent
// voice that reads along at a reading pace (a single warning on standard error says why).
// With a parent, destroy the voice before the parent or release() it to the parent.
std::unique_ptr<Voice> makeVoice(QObject *parent = nullptr);
// The same, with espeak's data looked for in espeakDataPath: for tests.
std::unique_ptr<Voice> makeVoice(const QString &espeakDataPath, QObject *parent = nullptr);

} // namespace character
