// Ads in a real window (SDL's offscreen driver): a full-screen ad covers the game and is drawn
// over it, pays its reward at its end, and pays nothing when its close button is pressed
// early; banner and MREC boxes and the mediation debugger are drawn where they belong.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Draw.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Social.h"
#include "support/Harness.h"
#include "support/WindowedApp.h"

using Vorn::Ad::ApplovinMaxController;

namespace {
// The app in a window on level 1, with quick ads. BV_AD_SHOTS=DIR keeps the pictures there.
struct Window : WindowedApp {
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        std::ofstream(dir + "/ads.json")
            << R"({"init_seconds": 0.1, "latency_seconds": 0.1, "rewarded": {"seconds": 1.5}})";
        std::string err;
        if (!BootWindow({"--data-dir", dir, "--level", "1"}, err)) GTEST_SKIP() << "no offscreen window: " << err;
        ASSERT_TRUE(RunUntil([&] { return AdNetwork::IsRewardedAdReady(max()->rewardAdUnitId); }, 10));
    }
    void TearDown() override {
        app.Shutdown();
        std::filesystem::remove_all(dir);
    }
    ApplovinMaxController* max() { return ApplovinMaxController::Instance(); }
    // The next frame as a picture; the pixel colour at `p` (0xRRGGBB).
    uint32_t PixelAt(const std::string& name, Vector2 p) {
        std::string path = Shot(name, "BV_AD_SHOTS", dir);
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) return 0;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
        uint32_t px = static_cast<uint32_t*>(rgb->pixels)[int(p.y) * (rgb->pitch / 4) + int(p.x)] & 0xFFFFFF;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(s);
        return px;
    }
};
}  // namespace

TEST_F(Window, ARewardedVideoCoversTheGameAndPaysAtItsEnd) {
    int earned = 0, notEarned = 0;
    max()->ShowRewardedAd([&] { ++earned; }, [&] { ++notEarned; });
    ASSERT_TRUE(RunUntil([] { return AdNetwork::Covering(); }, 2));
    app.Frame();
    float gameTime = Time::time;
    EXPECT_FALSE(Application::isFocused());
    // The ad's own dark screen lies over the board's middle.
    EXPECT_EQ(PixelAt("rewarded", {8, 300}), 0x101522u);
    EXPECT_EQ(Time::time, gameTime) << "the scene does not tick under the ad";
    ASSERT_TRUE(RunUntil([] { return !AdNetwork::Covering(); }, 15));
    app.Frame();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(notEarned, 0);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_GT(Time::time, gameTime) << "the game goes on";
}

TEST_F(Window, ClosingEarlyPaysNothing) {
    int earned = 0, notEarned = 0;
    max()->ShowRewardedAd([&] { ++earned; }, [&] { ++notEarned; });
    ASSERT_TRUE(RunUntil([] { return AdNetwork::Covering(); }, 2));
    RunUntil([] { return false; }, 0.3f);
    Vector2 close = AdNetwork::CloseButtonRect().center();
    Input::InjectPointerDown(close);
    app.Frame();
    Input::InjectPointerUp(close);
    app.Frame();
    EXPECT_FALSE(AdNetwork::Covering());
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(notEarned, 1);
}

TEST_F(Window, BannerAndMrecAreDrawnAtTheirAnchorsAndTheDebuggerListsTheUnits) {
    max()->ShowBanner();
    max()->ShowMREC();
    ASSERT_TRUE(RunUntil([&] { return AdNetwork::Unit(max()->mrecAdUnitId).state == AdNetwork::State::Ready; }, 3));
    ScreenRect banner = AdNetwork::ViewRect(max()->bannerAdUnitId);
    ScreenRect mrec = AdNetwork::ViewRect(max()->mrecAdUnitId);
    Vector2 out = Draw::OutputSize();
    EXPECT_FLOAT_EQ(banner.y + banner.h, out.y) << "bottom";
    EXPECT_NEAR(mrec.center().x, out.x / 2, 1) << "centred";
    // White creatives: a point inside each box, away from its texts.
    EXPECT_EQ(PixelAt("views", {banner.x + banner.w * 0.6f, banner.y + 3}), 0xFFFFFFu);
    EXPECT_EQ(PixelAt("views", {mrec.x + mrec.w / 2, mrec.y + 2.5f}), 0xFFFFFFu);
    // The banner's install button where the page's tests look for it: green, left of its label.
    ScreenRect install = AdNetwork::BannerInstallRect();
    EXPECT_TRUE(install.w > 0 && banner.Contains({install.x, install.y}) &&
                banner.Contains({install.x + install.w, install.y + install.h}));
    EXPECT_EQ(PixelAt("views", {install.x + install.w * 0.1f, install.y + install.h / 2}), 0x1FA855u);
    // A tap on each box reports its click.
    for (Vector2 p : {Vector2{banner.x + banner.w * 0.6f, banner.y + 3}, mrec.center()}) {
        Input::InjectPointerDown(p);
        app.Frame();
        Input::InjectPointerUp(p);
        app.Frame();
    }
    std::ifstream in(dir + "/analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"(["ad_type","BANNER"],["user_action","CLICK"])"), std::string::npos);
    EXPECT_NE(all.find(R"(["ad_type","NATIVE"],["user_action","CLICK"])"), std::string::npos);
    AdNetwork::ShowMediationDebugger();
    app.Frame();
    EXPECT_TRUE(AdNetwork::Covering());
    EXPECT_EQ(PixelAt("debugger", {4, 20}), 0x1C6FD1u) << "its title bar";
    Input::InjectPointerDown({270, 500});
    app.Frame();
    Input::InjectPointerUp({270, 500});
    app.Frame();
    EXPECT_FALSE(AdNetwork::DebuggerShown()) << "a tap closes it";
}

TEST_F(Window, TheRatingPromptCoversTheGameUntilItIsAnswered) {
    InAppReviewController::Instance()->ReviewRequest();
    ASSERT_TRUE(RunUntil([] { return StoreReview::Covering(); }, 3));
    Vector2 out = Draw::OutputSize();
    float dp = out.x / 360;
    // A white box of 300 x 190 points in the middle, a dimmed game around it.
    EXPECT_EQ(PixelAt("review", {out.x / 2 - 140 * dp, out.y / 2}), 0xFFFFFFu);
    Vector2 notNow{out.x / 2 - 150 * dp + 80 * dp, out.y / 2 - 95 * dp + 158 * dp};
    Input::InjectPointerDown(notNow);
    app.Frame();
    Input::InjectPointerUp(notNow);
    app.Frame();
    EXPECT_FALSE(StoreReview::Covering()) << "Not now closes it";
}
