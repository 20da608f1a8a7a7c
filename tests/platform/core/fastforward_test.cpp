// Running the scene ahead: fixed frames with no input read and nothing drawn, until done; in a
// window cut into slices with one frame that ticks nothing drawn between two of them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace {
// Counts the calls the engine makes into a registered system. The tests take the counters before a
// run and compare them after it, so a difference of zero proves that no input was read or nothing
// was drawn.
struct CountingSystem : EngineSystem {
    int inputs = 0, renders = 0, steps = 0;
    void Input() override { ++inputs; }
    void Render() override { ++renders; }
    void PhysicsStep() override { ++steps; }
};

struct Ticker : Component {
    // Static, so the stop conditions can read it without capturing a component. It outlives each
    // scene, which is why SetUp must zero it before a test counts from it.
    static inline int updates = 0;
    static inline bool silentSeen = false;
    int sleepMs = 0;
    void Update() override {
        ++updates;
        // Latched: one silent frame is enough to keep it true, though ordinary frames follow.
        silentSeen = silentSeen || Engine::InSilentFrame();
        if (sleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
};

struct FastForwardTest : ::testing::Test {
    CountingSystem sys;
    void SetUp() override {
        Engine::Boot();
        Engine::AddSystem(&sys);
        Ticker::updates = 0;
        Ticker::silentSeen = false;
    }
    void TearDown() override {
        Engine::RemoveSystem(&sys);
        Engine::Shutdown();
    }
};
}  // namespace

TEST_F(FastForwardTest, HeadlessRunsEveryFrameAtOnceWithoutInputOrDrawing) {
    GameObject::Create("t")->AddComponent<Ticker>();
    Engine::Frame(Engine::kHeadlessFrame);  // Start and one ordinary frame
    int ticks = Ticker::updates, inputs = sys.inputs, renders = sys.renders;
    int reached = -1;
    float t0 = Time::time;
    // The fields are the stop condition, the progress callback, the end callback with its result,
    // the cap in frames and the slice length in seconds. A slice of 0 runs everything within one
    // Frame call.
    ASSERT_TRUE(Engine::StartFastForward(
        {[] { return Ticker::updates >= 301; }, nullptr, [&](bool r) { reached = r; }, 1000, 0}));
    EXPECT_FALSE(Engine::StartFastForward({})) << "one at a time";
    Engine::Frame(Engine::kHeadlessFrame);  // asked between frames: this frame is the run ahead
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(Engine::FastForwarding());
    EXPECT_EQ(Ticker::updates, 301);
    EXPECT_TRUE(Ticker::silentSeen);
    EXPECT_EQ(sys.inputs, inputs) << "no input read";
    EXPECT_EQ(sys.renders, renders) << "nothing drawn";
    EXPECT_NEAR(Time::time - t0, float(Ticker::updates - ticks) * Engine::kHeadlessFrame, 1e-3f)
        << "game time moves by fixed frames";
    // The system was added before the first frame, so its count covers the same steps as the
    // engine's own, silent ones included.
    EXPECT_EQ(sys.steps, int(Time::fixedStepCount));
    EXPECT_FALSE(Engine::InSilentFrame());
}

TEST_F(FastForwardTest, StopsAtItsCap) {
    GameObject::Create("t")->AddComponent<Ticker>();
    Engine::Frame(Engine::kHeadlessFrame);
    int reached = -1;
    Engine::StartFastForward({[] { return false; }, nullptr, [&](bool r) { reached = r; }, 50, 0});
    Engine::Frame(Engine::kHeadlessFrame);
    EXPECT_EQ(reached, 0);
    // One update from the ordinary frame, then exactly the cap of 50.
    EXPECT_EQ(Ticker::updates, 1 + 50);
}

TEST_F(FastForwardTest, InAWindowSlicesShowProgressOnFramesThatTickNothing) {
    // Each tick sleeps at least 2 ms, so a 20 ms slice holds about ten and the run must span
    // several slices.
    GameObject::Create("t")->AddComponent<Ticker>()->sleepMs = 2;
    Engine::Frame(Engine::kHeadlessFrame);
    int progress = 0, reached = -1;
    Engine::StartFastForward({[] { return Ticker::updates >= 200; }, [&](float) { ++progress; },
                              [&](bool r) { reached = r; }, 10000, 0.02f});
    int frames = 0;
    // The bound of 1000 makes a run that never ends fail below instead of hanging.
    while (Engine::FastForwarding() && frames < 1000) {
        int renders = sys.renders, ticks = Ticker::updates;
        Engine::Frame(0.1f);
        ++frames;
        // FastForwarding is read after the frame: the frame that finishes the run draws nothing,
        // so it expects no extra render.
        EXPECT_EQ(sys.renders, renders + (Engine::FastForwarding() ? 1 : 0)) << "drawn between slices only";
        EXPECT_GT(Ticker::updates, ticks) << "a slice ran";
    }
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(Ticker::updates, 200) << "the drawn frames between slices tick nothing";
    EXPECT_GE(progress, 3) << "200 frames of 2 ms in slices of 20 ms";
    // Each frame but the finishing one reports progress once.
    EXPECT_EQ(progress, frames - 1);
    Engine::Frame(Engine::kHeadlessFrame);
    EXPECT_EQ(Ticker::updates, 201) << "ordinary frames again";
}
