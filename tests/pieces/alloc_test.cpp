// Steady play allocates nothing: balls bouncing between walls and bricks, flashes shown and
// returned, numbers refreshed, once the pools have grown to what the volley needs.
#include <atomic>
#include <cstdlib>
#include <new>

#include "BoardFixture.h"
#include "pieces/ItemLaser.h"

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
// These deletes free what the news above took from malloc; g++ sees only a free of memory
// from a new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// Balls in flight, and seconds of play before counting (the pools grow meanwhile); with
// lasers among the bricks, their beams come and go all through the volley.
struct Volley {
    int balls;
    float warmSeconds;
    bool lasers = false;
};

class SteadyPlayTest : public BoardTest, public ::testing::WithParamInterface<Volley> {};

TEST_P(SteadyPlayTest, AVolleyInFullFlightAllocatesNothingPerFrame) {
    const Volley volley = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // Beams switch off by routines, and this build gives every routine frame a fresh block
    // (so a frame used after its end is caught).
    if (volley.lasers) GTEST_SKIP() << "the sanitizer build allocates every routine frame";
#endif
    ControlSound::onPlay = nullptr;
    BuildFrame(/*floorIsBottom=*/false);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; c += 2)
            PlaceBrick((r + c) % 4 ? pools->squarePooler : pools->triagleTopRightPooler, r * 9 + c, 1, 1000000,
                       {3.0f - 0.75f * float(c), -2.41f + 0.75f * float(r)});
    if (volley.lasers) {
        // As on the board, balls pass through beams and blasts (the walls here are on the
        // default layer, so the rest of the board's matrix is left out).
        Physics2D::IgnoreLayerCollision(Layers::Ball, Layers::LaserBeam, true);
        Physics2D::IgnoreLayerCollision(Layers::Ball, Layers::Blast, true);
        ObjectPooler* kinds[] = {pools->laserHorizontalPooler, pools->laserVerticalPooler, pools->laserCrossPooler};
        for (int r = 1; r < 9; r += 3)
            for (int c = 1; c < 9; c += 4) {
                const int kind = (r + c) % 3, cell = r * 9 + c;
                GameControll::keysDim[size_t(cell)] = 18 + kind;
                GameObject* go = kinds[kind]->GetPooledObject();
                go->transform->SetPosition({3.0f - 0.75f * float(c), -2.41f + 0.75f * float(r), 0});
                go->GetComponent<ItemLaser>()->stt = cell;
                go->SetActive(true);
            }
    }
    gc->shotBall = true;
    // Spread over the space below the bricks, each on its own path up (balls pass balls).
    for (int i = 0; i < volley.balls; ++i) {
        float f = (float(i) + 0.5f) / float(volley.balls);
        float a = 0.3f + 2.5f * std::fmod(float(i) * 0.618f, 1.0f);
        Fire({-2.8f + 5.6f * f, -5.3f + 2.0f * std::fmod(float(i) * 0.382f, 1.0f)}, {std::cos(a), std::sin(a)});
    }
    Seconds(volley.warmSeconds);
    auto pooled = [this] {
        int n = 0;
        for (const auto& slot : ObjectPoolerManager::Slots())
            n += (pools->*slot.pool)->Count() + (pools->*slot.pool)->Used();
        return n;
    };
    auto hits = [this] {
        int n = 0;
        for (int i = 0; i < pools->squarePooler->Count(); ++i)
            n += 1000000 - pools->squarePooler->At(i)->GetComponent<Item>()->value;
        return n;
    };
    // A pool that runs dry grows by one object, and an object handed out for the first time
    // builds its physics shapes at the next step: such frames and the ones after them may
    // allocate; every other frame must allocate nothing.
    const int hitsBefore = hits();
    long steadyAllocations = 0;
    int steadyFrames = 0;
    bool grewBefore = false;
    for (int frame = 0; frame < 180; ++frame) {
        int objects = pooled();
        long before = allocations.load();
        Frames(1);
        long made = allocations.load() - before;
        const bool grew = pooled() != objects;
        if (!grew && !grewBefore) {
            steadyAllocations += made;
            ++steadyFrames;
        }
        grewBefore = grew;
    }
    ASSERT_GT(hits() - hitsBefore, 30);  // the bricks were being hit throughout
    ASSERT_GT(steadyFrames, 120);
    EXPECT_EQ(steadyAllocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Balls, SteadyPlayTest,
                         ::testing::Values(Volley{12, 2}, Volley{2000, 6}, Volley{2000, 6, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.balls) + (info.param.lasers ? "WithLasers" : "");
                         });
