// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Heap allocations made through operator new since the program started. Linking
// alloc_counter.cpp replaces the global operator new of the whole program.
std::uint64_t allocationCount();
