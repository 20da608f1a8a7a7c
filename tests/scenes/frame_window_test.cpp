// A play frame in a real window (SDL's offscreen driver) with a volley in flight: drawn with
// the draws batched and drawn quad by quad, the two pictures are the same pixel for pixel, and
// the batched one takes a handful of draw calls where the other takes one per quad. The balls'
// glows, drawn in a low-resolution layer, look as they do drawn at full resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/App.h"
#include "pieces/BallControll.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Time.h"
#include "platform/render/Render.h"
#include "platform/render/WindowBackendSdl.h"
#include "play/GameControll.h"
#include "play/PlayFixture.h"
#include "support/Harness.h"

namespace {
GameControll* gc() { return GameControll::instane.get(); }

int BallsInFlight() {
    ObjectPooler* pool = ObjectPoolerManager::Instance()->ballPooler;
    int n = 0;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) ++n;
    return n;
}

struct Drawn {
    Pixmap pixels;
    uint64_t quads = 0, calls = 0;
    double screens = 0;  // pixels drawn, in screens
};

Drawn DrawOnce(bool batched, bool layer = true) {
    Drawn d;
    RenderSystem* rs = RenderSystem::Instance();
    SetSdlBatching(rs->backend(), batched);
    SetSdlLowResLayer(rs->backend(), layer);
    const Draw::Stats before = Draw::GetStats();
    rs->DrawFrame();
    std::string err;
    EXPECT_TRUE(rs->backend().ReadPixels(d.pixels, err)) << err;
    d.quads = Draw::GetStats().quads - before.quads;
    d.calls = Draw::GetStats().drawCalls - before.drawCalls;
    d.screens = (Draw::GetStats().pixels - before.pixels) / double(d.pixels.width * d.pixels.height);
    rs->backend().Present();
    SetSdlLowResLayer(rs->backend(), true);
    return d;
}

// The largest difference of a channel between two pixels, in levels.
int Levels(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {8, 16, 24}) d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return d;
}
}  // namespace

TEST(FrameWindow, BatchedDrawsGiveTheSamePixelsInAFewCalls) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = MakeTempDir();
    // Every kind of piece the balls meet: bricks of each shape, a laser, a pickup, a rotator.
    TestAssets assets;
    assets.Map(7, Rows(3, "1,2,3,4,5,6,7,8,9") + Rows{"18,0,19,0,21,0,24,0,20", "0,0,0,0,0,0,0,0,0"},
               Rows(3, "500,500,500,500,500,500,500,500,500") + Rows{"0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0"});
    App app;
    std::string err;
    if (!app.Boot({"--data-dir", dir, "--assets", assets.dir(), "--level", "7", "--seed", "5", "--window", "540x1170"},
                  err))
        GTEST_SKIP() << "no offscreen window: " << err;
    auto runUntil = [&](const std::function<bool()>& done, float seconds) {
        const float end = Time::unscaledTime + seconds;
        while (Time::unscaledTime < end && !done()) app.Frame();
        return done();
    };
    ASSERT_TRUE(runUntil([] { return gc() && gc()->endTurn; }, 10));
    GameObject::FindIncludingInactive("Floor")->tag = "Untagged";  // no ball lands: all stay in flight
    GameControll::totalBall = 300;
    gc()->direction = Vector2(0.35f, 1).normalized();
    gc()->StartVolley();
    Time::timeScale = 8;
    ASSERT_TRUE(runUntil([] { return BallsInFlight() >= 200; }, 30));
    Time::timeScale = 1;
    app.Frame();

    const Drawn one = DrawOnce(false), batched = DrawOnce(true), full = DrawOnce(true, false);
    SetSdlBatching(RenderSystem::Instance()->backend(), true);
    app.Shutdown();
    std::filesystem::remove_all(dir);

    ASSERT_EQ(one.pixels.width, batched.pixels.width);
    ASSERT_EQ(one.pixels.height, batched.pixels.height);
    int differ = 0;
    for (size_t i = 0; i < one.pixels.pixels.size(); ++i) differ += one.pixels.pixels[i] != batched.pixels.pixels[i];
    EXPECT_EQ(differ, 0) << "pixels that differ, of " << one.pixels.pixels.size();
    EXPECT_EQ(one.quads, batched.quads);
    EXPECT_GE(one.calls, 400u);  // every ball's glow and core
    // The glows, the cores and the board's runs of one picture each go as one call; a turned
    // quad (a thrown ball's streak, a rotator) goes by itself and splits the run it falls in.
    EXPECT_LT(batched.calls * 2, one.calls);

    // The glows drawn at a quarter of the resolution and scaled up: soft, they look the same
    // (a level or two here and there), and their pixels cost a fraction.
    ASSERT_EQ(full.pixels.pixels.size(), batched.pixels.pixels.size());
    double sum = 0;
    int off = 0, most = 0;
    for (size_t i = 0; i < full.pixels.pixels.size(); ++i) {
        const int d = Levels(full.pixels.pixels[i], batched.pixels.pixels[i]);
        sum += d;
        off += d > 8;
        most = std::max(most, d);
    }
    const double n = double(full.pixels.pixels.size());
    EXPECT_LT(sum / n, 1.0) << "mean difference in levels";
    EXPECT_LT(off / n, 0.001) << "share of pixels more than 8 levels off";
    EXPECT_LE(most, 16);
    EXPECT_LT(batched.screens, full.screens) << "screens of pixels drawn";
}
