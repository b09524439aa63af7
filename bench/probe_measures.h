// SPDX-License-Identifier: GPL-3.0-or-later
// What probe_game measures of its own process: clocks, memory, open files, live objects and
// their timers, and the moments sound reaches the sound server.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace probe {

std::int64_t monotonicNs();
std::int64_t cpuNs();

// Set by the probe when a Speak reaches the head of the queue; the first write of sound to
// PulseAudio after it is the moment the child can start hearing him.
extern std::atomic<std::int64_t> speakStartedNs;
extern std::atomic<std::int64_t> firstWriteNs;
// The longest wait of the UI thread for the sound server.
extern std::atomic<std::int64_t> longestPulseWaitNs;

// Starts counting every live QObject, through Qt's hooks for introspection tools.
void watchObjects();
// Live objects and the timers running for those of the UI thread.
// On standard error, which objects the timers run for.
std::pair<size_t, size_t> objectsAndTimers();
// Qt's pixmap cache has its housekeeping timer running.
bool pixmapCacheBusy();

size_t openFiles();
long residentKiB();
double percentile(std::vector<double> values, int p);

} // namespace probe
