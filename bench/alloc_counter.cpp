// SPDX-License-Identifier: GPL-3.0-or-later
// Kept in its own file: defined beside its callers, the replaced operators get
// inlined and GCC then mistakes the matching malloc/free pair for a mismatch.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

std::uint64_t allocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void *operator new(std::size_t size)
{
    // Not a locked increment: the benchmarks count on one thread, and a bus lock
    // would cost as much as the allocation being counted.
    g_allocations.store(g_allocations.load(std::memory_order_relaxed) + 1,
                        std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
