/*
 * Routes the operator new and delete forms defined here through Allocate and Release, which update
 * a thread-local tally while counting is on. Begin must come before End on the same thread, and a
 * second Begin discards what was counted so far.
 */
#include "bench/AllocTally.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local AllocTally tTally;
constexpr long kChunkHeader = 8;  // glibc x86-64: the size word in front of every in-use chunk

void* Allocate(size_t n) {
    // malloc(0) may return null, which would pass for a failure, so an empty request takes one
    // byte. The tally still records the size asked for, 0.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (tCounting) {
        if (tTally.allocations < 8) tTally.lastSizes[tTally.allocations] = n;
        ++tTally.allocations;
        tTally.requested += static_cast<long>(n);
        // A block with 24 usable bytes adds 32 here and Release takes 32 off again. Freeing a
        // block that was allocated before Begin can therefore make heapNet negative.
        tTally.heapNet += static_cast<long>(malloc_usable_size(p)) + kChunkHeader;
    }
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    if (tCounting) {
        ++tTally.frees;
        // The size has to be read before the free, while the block is still valid.
        tTally.heapNet -= static_cast<long>(malloc_usable_size(p)) + kChunkHeader;
    }
    std::free(p);
}
}  // namespace

void AllocTally::Begin() {
    tTally = AllocTally{};
    tCounting = true;
}

AllocTally AllocTally::End() {
    tCounting = false;
    return tTally;
}

// The aligned forms are left to the library: they allocate and free on their own path.
void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
