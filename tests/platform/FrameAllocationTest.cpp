// Steady-state frames of a full mart allocate nothing: global operator new is replaced in this file and
// counts only while a test switches counting on, so the other tests in this program are not disturbed.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/FullMart.h"

// The replacements below pair malloc with free on purpose; the compiler cannot see that through new/delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define PLUMBURY_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLUMBURY_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef PLUMBURY_COUNTS_ALLOCATIONS
#define PLUMBURY_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
volatile int allocationSink = 0;  // keeps the probe allocation from being optimised away
}  // namespace

#if PLUMBURY_COUNTS_ALLOCATIONS
// The address sanitizer brings its own allocator and operators; replacing them there would hide its
// checks, so the count runs in the normal build only.
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {

// Counts the allocations made inside `f`.
template <class F>
int64_t CountAllocations(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}

TEST(FrameAllocationTest, SixHundredFullMartFramesAllocateNothing) {
    // Guards against per-frame heap allocations (copied lists, scratch vectors, handle arrays) creeping back
    // into the engine's frame.
    if (!PLUMBURY_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the address sanitizer owns operator new in this build";
    fullmart::Mart mart(fullmart::Size{});
    mart.WarmUp(300);
    int64_t before = fullmart::MartWalker::trips;
    int64_t count = CountAllocations([&] {
        for (int i = 0; i < 600; ++i) mart.engine.Step();
    });
    EXPECT_EQ(count, 0);
    // The scene really was busy while counted.
    EXPECT_GT(fullmart::MartWalker::trips, before);
    EXPECT_GT(fullmart::GoodsLook::changes, 0);
    EXPECT_GT(fullmart::StationTimer::ticks, 0);
}

TEST(FrameAllocationTest, TheCounterSeesAnAllocation) {
    // Guards against a counter that is not in effect, which would let the test above pass on anything.
    if (!PLUMBURY_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the address sanitizer owns operator new in this build";
    int64_t count = CountAllocations([] {
        void* p = ::operator new(16);
        allocationSink = p != nullptr;
        ::operator delete(p);
    });
    EXPECT_EQ(count, 1);
}

}  // namespace
