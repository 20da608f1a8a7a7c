// Flashing in a real window (SDL's offscreen driver): a long volley over a full board is drawn
// frame by frame at a fixed 1/60 s, and every region of the picture is watched for flashes. A
// flash is a pair of opposite changes of the region's mean relative luminance by 0.1 or more
// (the WCAG measure); at most three flashes may fall in any one second. With reduce motion the
// regions are small (48 px squares, about a brick at 540x960); without it they are the large
// areas the general flash rule is about (a 3 x 4 grid of the screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "play/GameControll.h"
#include "play/PlayFixture.h"
#include "store/AccessOptions.h"
#include "support/Harness.h"

namespace {

// Watches the regions of a grid frame by frame and keeps, for each, the times its luminance
// turned by at least kStep.
class FlashMeter {
public:
    static constexpr float kStep = 0.1f;
    FlashMeter(int cellsX, int cellsY) : nx_(cellsX), ny_(cellsY), regions_(size_t(cellsX * cellsY)) {
        for (int i = 0; i < 256; ++i) {
            const float c = float(i) / 255;
            linear_[size_t(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
    }
    void Add(const Pixmap& frame, float t) {
        std::vector<double> sum(regions_.size(), 0.0);
        std::vector<int> count(regions_.size(), 0);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const uint32_t p = frame.at(x, y);
                const float lum = 0.2126f * linear_[p >> 24] + 0.7152f * linear_[(p >> 16) & 0xFF] +
                                  0.0722f * linear_[(p >> 8) & 0xFF];
                const size_t r =
                    size_t(std::min(ny_ - 1, y * ny_ / frame.height) * nx_ + std::min(nx_ - 1, x * nx_ / frame.width));
                sum[r] += lum;
                ++count[r];
            }
        for (size_t r = 0; r < regions_.size(); ++r) regions_[r].Add(float(sum[r] / std::max(1, count[r])), t);
    }
    // The most flashes (pairs of opposite changes) any region shows in any one second, and where.
    int MostFlashesInASecond(int* where = nullptr) const {
        int most = 0;
        for (size_t r = 0; r < regions_.size(); ++r) {
            const std::vector<float>& turns = regions_[r].changes;
            for (size_t i = 0, j = 0; j < turns.size(); ++j) {
                while (turns[j] - turns[i] >= 1) ++i;
                const int flashes = int(j - i + 1) / 2;
                if (flashes > most) {
                    most = flashes;
                    if (where) *where = int(r);
                }
            }
        }
        return most;
    }

private:
    struct Region {
        bool started = false;
        int dir = 0;  // +1 rising, -1 falling since the last turn
        float low = 0, high = 0;
        std::vector<float> changes;  // when the luminance turned
        void Add(float v, float t) {
            if (!started) {
                started = true;
                low = high = v;
                return;
            }
            if (dir <= 0 && v >= low + kStep) {
                changes.push_back(t);
                dir = 1;
                high = v;
            } else if (dir >= 0 && v <= high - kStep) {
                changes.push_back(t);
                dir = -1;
                low = v;
            }
            if (dir >= 0) high = std::max(high, v);  // rising: the peak the next fall starts from
            if (dir <= 0) low = std::min(low, v);    // falling: the trough the next rise starts from
        }
    };
    int nx_, ny_;
    std::vector<Region> regions_;
    float linear_[256];
};

struct FlashWindow : ::testing::Test {
    App app;
    TestAssets assets;
    std::string dir;
    void Boot(std::vector<std::string> keysOn) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = MakeDataDirWith(keysOn);
        // A full board of strong bricks, the lowest rows weak so some break during the volley.
        Rows strong(6, "1,1,1,1,1,1,1,1,1");
        assets.Map(6, strong + Rows{"1,1,1,1,1,1,1,1,1", "1,0,1,0,1,0,1,0,1"},
                   Rows(6, "60,60,60,60,60,60,60,60,60") + Rows{"9,9,9,9,9,9,9,9,9", "3,0,3,0,3,0,3,0,3"});
        std::string err;
        if (!app.Boot(
                {"--data-dir", dir, "--assets", assets.dir(), "--level", "6", "--seed", "3", "--window", "540x960"},
                err))
            GTEST_SKIP() << "no offscreen window: " << err;
        for (int i = 0; i < 600 && !(gc() && gc()->endTurn); ++i) Engine::Frame(1.0f / 60);
        ASSERT_TRUE(gc() && gc()->endTurn);
    }
    void TearDown() override {
        if (auto* r = RenderSystem::Instance()) r->WatchFrames(nullptr);
        app.Shutdown();
        std::filesystem::remove_all(dir);
    }
    static GameControll* gc() { return GameControll::instane.get(); }
    // A volley of `balls` toward the upper right, watched for `seconds`.
    void Watch(FlashMeter& meter, int balls, float seconds) {
        GameControll::totalBall = balls;
        gc()->direction = Vector2(0.35f, 1).normalized();
        gc()->StartVolley();
        float t = 0;
        RenderSystem::Instance()->WatchFrames([&](const Pixmap& p) { meter.Add(p, t); });
        for (; t < seconds; t += 1.0f / 60) Engine::Frame(1.0f / 60);
        RenderSystem::Instance()->WatchFrames(nullptr);
    }
};

}  // namespace

TEST_F(FlashWindow, ReduceMotionFlashesNoRegionMoreThanThreeTimesASecond) {
    Boot({AccessOptions::reduceMotion});
    FlashMeter small(540 / 48, 960 / 48);
    Watch(small, 120, 4);
    int where = -1;
    EXPECT_LE(small.MostFlashesInASecond(&where), 3) << "region " << where << " of 11 x 20, row by row";
}

TEST_F(FlashWindow, WithoutItNoLargeAreaFlashesMoreThanThreeTimesASecond) {
    Boot({});
    FlashMeter large(3, 4);
    Watch(large, 120, 4);
    int where = -1;
    EXPECT_LE(large.MostFlashesInASecond(&where), 3) << "region " << where << " of 3 x 4, row by row";
}
