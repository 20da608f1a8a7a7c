// Steady play allocates nothing: balls bouncing between walls and bricks, flashes shown and
// returned, numbers refreshed, once the pools have grown to what the volley needs.
#include <atomic>
#include <cstdlib>
#include <new>

#include "BoardFixture.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (std::stable_sort's buffer): its delete is the one below.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using SteadyPlayTest = BoardTest;

TEST_F(SteadyPlayTest, AVolleyInFullFlightAllocatesNothingPerFrame) {
    ControlSound::onPlay = nullptr;
    BuildFrame(/*floorIsBottom=*/false);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; c += 2)
            PlaceBrick((r + c) % 4 ? pools->squarePooler : pools->triagleTopRightPooler, r * 9 + c, 1, 1000000,
                       {3.0f - 0.75f * float(c), -2.41f + 0.75f * float(r)});
    gc->shotBall = true;
    for (int i = 0; i < 12; ++i) {
        float a = 0.3f + 0.2f * float(i);
        Fire({-2.8f + 0.5f * float(i), -5.3f}, {std::cos(a), std::sin(a)});
    }
    Seconds(2);
    auto pooled = [this] {
        int n = 0;
        for (const auto& slot : ObjectPoolerManager::Slots()) n += (pools->*slot.pool)->Count();
        return n;
    };
    auto hits = [this] {
        int n = 0;
        for (int i = 0; i < pools->squarePooler->Count(); ++i) n += 1000000 - pools->squarePooler->At(i)->GetComponent<Item>()->value;
        return n;
    };
    // A pool that runs dry grows by one object, which is allowed; every other frame must
    // allocate nothing.
    const int hitsBefore = hits();
    long steadyAllocations = 0;
    int steadyFrames = 0;
    for (int frame = 0; frame < 180; ++frame) {
        int objects = pooled();
        long before = allocations.load();
        Frames(1);
        long made = allocations.load() - before;
        if (pooled() == objects) {
            steadyAllocations += made;
            ++steadyFrames;
        }
    }
    ASSERT_GT(hits() - hitsBefore, 30);  // the bricks were being hit throughout
    ASSERT_GT(steadyFrames, 150);
    EXPECT_EQ(steadyAllocations, 0);
}
