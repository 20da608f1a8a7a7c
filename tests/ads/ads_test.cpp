// The ad controller and the remote values over the stand-in services, in a booted app.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Social.h"
#include "platform/services/Worker.h"
#include "platform/ui/UI.h"
#include "play/CheckAdsFull.h"
#include "play/GameControll.h"
#include "screens/ControlContinue.h"
#include "screens/ControlEndgame.h"
#include "screens/NoVideoNotice.h"
#include "store/GameConfig.h"
#include "support/Harness.h"

using Vorn::Ad::ApplovinMaxController;

namespace {
using Files = std::vector<std::pair<std::string, std::string>>;
// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// next step reads it. An existing file is replaced, not added to.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The app on level 1 with these service files in its data directory.
struct Booted {
    GameHarness h;
    // The harness has to exist before its data directory is known, so the app is booted once, the
    // files are written and the app is reopened with the same arguments to start with them in
    // place. With no files the first boot is kept. The log is cleared last, so Logged and
    // RetryGaps see nothing from the boot itself.
    explicit Booted(Files files = {}, std::vector<std::string> args = {"--level", "1"}) : h(args) {
        if (!files.empty()) {
            for (auto& [name, text] : files) WriteFile(h.dataDir() + "/" + name, text);
            h.Reopen(args);
        }
        Log::ClearRecent();
    }
    ApplovinMaxController* max() { return ApplovinMaxController::Instance(); }
    bool RewardedReady() { return AdNetwork::IsRewardedAdReady(max()->rewardAdUnitId); }
    bool InterReady() { return AdNetwork::IsInterstitialReady(max()->interstitialAdUnitId); }
    // Counts the analytics lines that hold `part` anywhere; a line that holds it twice still
    // counts once.
    int Lines(const std::string& part) {
        int n = 0;
        for (auto& l : h.AnalyticsLines()) n += l.find(part) != std::string::npos;
        return n;
    }
    // Compares the whole line, unlike Lines, so a longer message that merely contains the text
    // does not count.
    static bool Logged(const std::string& line) {
        for (auto& l : Log::Recent())
            if (l == line) return true;
        return false;
    }
};
}  // namespace

// --- showing with nothing ready ---------------------------------------------------------------
TEST(AdShow, NothingReady) {
    Booted app(Files{{"ads.json", R"({"fill": 0})"}});
    app.h.Seconds(3);
    int inter = 0, earned = 0, notEarned = 0;
    // Checked before another frame runs, so the action has to be called from inside
    // ShowInterstitial itself.
    app.max()->ShowInterstitial([&] { ++inter; });
    EXPECT_EQ(inter, 1) << "the interstitial's action runs at once";
    app.max()->ShowInterstitial({});  // an empty action: nothing at all
    app.max()->ShowRewardedAd([&] { ++earned; }, [&] { ++notEarned; });
    app.h.Seconds(1);
    EXPECT_EQ(earned + notEarned, 0) << "a rewarded video with nothing ready runs neither action";
    EXPECT_FALSE(AdNetwork::Covering());
    // With no ad shown there is no return from one to excuse, so the flag must not be left set; it
    // would swallow the next focus ad.
    EXPECT_FALSE(app.max()->exceptFocusAd);
}

// --- rewarded video ---------------------------------------------------------------------------
struct RewardCase {
    const char* name;
    const char* ads;  // DATA/ads.json
    bool earned;
    // The status expected in the analytics line written when the video closes.
    const char* status;
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the bytes of the struct.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class Rewarded : public ::testing::TestWithParam<RewardCase> {};

// Runs one rewarded video from load to close for each case. Exactly one of the two actions must
// run, and the flag, the analytics and the log must agree with it.
TEST_P(Rewarded, ActionsAndCloseStatus) {
    Booted app(Files{{"ads.json", GetParam().ads}});
    ASSERT_TRUE(app.h.RunUntil([&] { return app.RewardedReady(); }, 5));
    int earned = 0, notEarned = 0;
    // Sampled inside the reward action because the flag is reset at the close; read afterwards it
    // would be false in both cases.
    bool completedAtReward = false;
    app.max()->ShowRewardedAd(
        [&] {
            ++earned;
            completedAtReward = app.max()->isRewardAdCompleted;
        },
        [&] { ++notEarned; });
    // Already set when ShowRewardedAd returns, before a frame has passed, so the focus change the
    // ad causes finds it in place.
    EXPECT_TRUE(app.max()->exceptFocusAd);
    float gameTime = Time::time;
    app.h.Frames(5);
    EXPECT_TRUE(AdNetwork::Covering());
    EXPECT_FALSE(Application::isFocused()) << "the ad's screen is in front";
    // Exact equality is right for these floats: the clock must not have been advanced at all
    // during the five frames.
    EXPECT_EQ(Time::time, gameTime) << "the scene does not tick under a full-screen ad";
    ASSERT_TRUE(app.h.RunUntil([] { return !AdNetwork::Covering(); }, 30));
    app.h.Frames(1);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(earned, GetParam().earned ? 1 : 0);
    EXPECT_EQ(notEarned, GetParam().earned ? 0 : 1);
    EXPECT_EQ(completedAtReward, GetParam().earned);
    EXPECT_FALSE(app.max()->isRewardAdCompleted) << "reset when the video closes";
    // The pieces join into one fragment that ends in ["status","COMPLETED"]] or
    // ["status","UNCOMPLETED"]]. The opening quote before the status keeps the first from matching
    // the second.
    EXPECT_EQ(
        app.Lines(
            std::string(
                R"("event":"user_ad_activity","params":[["ad_type","REWARD"],["user_action","CLOSE"],["status",")") +
            GetParam().status + "\"]]"),
        1);
    // Revenue is reported with the reward only.
    EXPECT_EQ(app.Lines(R"(["ad_type","REWARD"],["country_code","US"],["revenue",)"), GetParam().earned ? 1 : 0);
    EXPECT_TRUE(Booted::Logged("Rewarded ad dismissed"));
    // Checks both ways: the line must be there when the reward was earned and absent when the
    // viewer closed early.
    EXPECT_EQ(Booted::Logged("Rewarded ad received reward"), GetParam().earned);
    // The next video starts afresh.
    ASSERT_TRUE(app.h.RunUntil([&] { return app.RewardedReady(); }, 5)) << "a new video loads after the close";
    EXPECT_FALSE(app.max()->isRewardAdCompleted);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Viewer, Rewarded,
                         ::testing::Values(RewardCase{"WatchedToTheEnd", "{}", true, "COMPLETED"},
                                           RewardCase{"ClosedEarly", R"({"viewer": "close_early"})", false,
                                                      "UNCOMPLETED"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST beside the parameterized fixture of the same name: the cases above run under
// Viewer/Rewarded, so the two do not mix.
TEST(Rewarded, DisplayFailureRunsNeitherActionAndReloads) {
    Booted app(Files{{"ads.json", R"({"rewarded": {"display_error": "AdDisplayFailed"}})"}});
    ASSERT_TRUE(app.h.RunUntil([&] { return app.RewardedReady(); }, 5));
    // Taken once the first video is ready, so the one extra load expected at the end is the reload
    // after the failed display.
    int loads = AdNetwork::Unit(app.max()->rewardAdUnitId).loads;
    int actions = 0;
    // Both actions raise the same counter, so a zero shows that neither ran.
    app.max()->ShowRewardedAd([&] { ++actions; }, [&] { ++actions; });
    app.h.Frames(3);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(Booted::Logged("Rewarded ad failed to display with error code: AdDisplayFailed"));
    EXPECT_EQ(AdNetwork::Unit(app.max()->rewardAdUnitId).loads, loads + 1);
}

// --- interstitial -----------------------------------------------------------------------------
TEST(Interstitial, HeldActionRunsAtCloseAndTheCloseIsReported) {
    Booted app;
    ASSERT_TRUE(app.h.RunUntil([&] { return app.InterReady(); }, 5));
    int ran = 0;
    app.max()->ShowInterstitial([&] { ++ran; });
    app.h.Frames(2);
    EXPECT_EQ(ran, 0) << "not before it closes";
    // The impression is reported while the ad is still up; the close line further down comes only
    // after it.
    EXPECT_EQ(app.Lines(R"("event":"max_ad_impression","params":[["ad_type","INTERSTITIAL"])"), 1);
    ASSERT_TRUE(app.h.RunUntil([] { return !AdNetwork::Covering(); }, 10));
    EXPECT_EQ(ran, 1);
    // Matches the entire line, null status included: an interstitial's close has no COMPLETED or
    // UNCOMPLETED as a rewarded video's has.
    EXPECT_EQ(
        app.Lines(
            R"({"service":"analytics","event":"user_ad_activity","params":[["ad_type","INTERSTITIAL"],["user_action","CLOSE"],["status",null]]})"),
        1);
    EXPECT_TRUE(Booted::Logged("Interstitial dismissed"));
}

// A viewer who taps the ad: each full-screen format reports its click (the rewarded one logs it).
TEST(Clicks, ReportedPerFormat) {
    // Both ads are loaded up front and shown one after the other; the second is asked for only
    // when the first no longer covers the screen.
    Booted app(Files{{"ads.json", R"({"viewer_clicks": true})"}});
    ASSERT_TRUE(app.h.RunUntil([&] { return app.InterReady() && app.RewardedReady(); }, 5));
    app.max()->ShowInterstitial({});
    ASSERT_TRUE(app.h.RunUntil([] { return !AdNetwork::Covering(); }, 10));
    app.max()->ShowRewardedAd({}, {});
    ASSERT_TRUE(app.h.RunUntil([] { return !AdNetwork::Covering(); }, 30));
    EXPECT_EQ(
        app.Lines(
            R"({"service":"analytics","event":"user_ad_activity","params":[["ad_type","INTERSTITIAL"],["user_action","CLICK"],["status",null]]})"),
        1);
    EXPECT_EQ(
        app.Lines(
            R"({"service":"analytics","event":"user_ad_activity","params":[["ad_type","REWARD"],["user_action","CLICK"],["status",null]]})"),
        1);
    EXPECT_TRUE(Booted::Logged("Rewarded ad clicked"));
}

// Gaps between a failed load and the next request, read from the ad network's own lines.
std::vector<int> RetryGaps() {
    std::vector<int> gaps;
    double failedAt = -1;
    for (const std::string& l : Log::Recent()) {
        double t;
        // sscanf returns 1 as soon as the number is read, so the text before it must match the log
        // line exactly, while the " s" after it does not affect the result.
        if (std::sscanf(l.c_str(), "ad network: interstitial load failed (NoFill) at %lf s", &t) == 1)
            failedAt = t;
        else if (std::sscanf(l.c_str(), "ad network: interstitial load requested at %lf s", &t) == 1 && failedAt >= 0)
            gaps.push_back(int(t - failedAt + 0.5));
    }
    return gaps;
}

TEST(Interstitial, LoadRetriesDoubleUpTo64Seconds) {
    Booted app(Files{{"ads.json", R"({"fill": 0, "latency_seconds": 0.5})"}});
    // The waits add up to 190 s and the eight loads take 0.5 s each, 4 s more, which leaves about
    // 2 s to spare. That is far short of another 64 s wait, so a ninth failure cannot slip in.
    app.h.Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 8 * 0.5f + 2);
    EXPECT_EQ(RetryGaps(), (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    // Eight failures make seven gaps. The count goes on rising after the wait has stopped at 64 s.
    EXPECT_EQ(app.max()->interstitialRetryAttempt, 8);
    // A load that fills resets the count; the next failure waits 2 s again.
    AdNetwork::SetFill(1);
    // The wait begun by the last failure is still running and may last up to 64 s, hence the limit
    // of 70.
    ASSERT_TRUE(app.h.RunUntil([&] { return app.InterReady(); }, 70));
    EXPECT_EQ(app.max()->interstitialRetryAttempt, 0);
    AdNetwork::SetFill(0);
    // Drops the earlier failures, or RetryGaps would measure from them and its first gap would
    // belong to the first run.
    Log::ClearRecent();
    app.max()->ShowInterstitial({});
    ASSERT_TRUE(app.h.RunUntil([] { return !AdNetwork::Covering(); }, 10));
    // Room for one failed load (0.5 s) and the 2 s wait after it; the following retry would need
    // another 4.5 s and falls outside.
    app.h.Seconds(4);
    // Stops the test here when there is no gap, since front() on an empty vector is undefined.
    ASSERT_FALSE(RetryGaps().empty());
    EXPECT_EQ(RetryGaps().front(), 2);
}

// --- the focus ad -----------------------------------------------------------------------------
TEST(FocusAd, NotRightAfterAFullScreenAdButAtTheNextReturn) {
    Booted app;
    ASSERT_TRUE(app.h.RunUntil([&] { return app.InterReady() && app.RewardedReady(); }, 5));
    // Needed because the focus ad is off by default, as the next test checks.
    app.max()->SetFocusAd(true);
    app.max()->ShowRewardedAd({}, {});
    ASSERT_TRUE(app.h.RunUntil([] { return !AdNetwork::Covering(); }, 30));
    app.h.Frames(2);
    EXPECT_FALSE(AdNetwork::Covering()) << "the return after a full-screen ad shows no focus ad";
    // The return from the video uses up the exception, which is what lets the next return show an
    // ad.
    EXPECT_FALSE(app.max()->exceptFocusAd);
    Application::SetFocus(false);  // the player leaves the app and comes back
    Application::SetFocus(true);
    app.h.Frames(2);
    EXPECT_TRUE(AdNetwork::Covering()) << "now the focus ad shows";
}

TEST(FocusAd, SwitchedOffByDefault) {
    Booted app;
    // Waits for a loaded interstitial, so the absence of an ad below cannot be put down to nothing
    // having loaded.
    ASSERT_TRUE(app.h.RunUntil([&] { return app.InterReady(); }, 5));
    EXPECT_FALSE(app.max()->enableFocusAd);
    Application::SetFocus(false);
    Application::SetFocus(true);
    app.h.Frames(2);
    EXPECT_FALSE(AdNetwork::Covering());
}

// --- banner and MREC --------------------------------------------------------------------------
TEST(Banner, BottomCentreTransparentAndAdaptiveOnlyWhenAsked) {
    // Each pass boots its own app, and that app is gone before the next pass starts.
    for (bool adaptive : {false, true}) {
        Booted app;
        // Before the SDK is up, the scene's controller gives way to one with the setting under test.
        ASSERT_FALSE(AdNetwork::IsInitialized());
        Destroy(app.max()->gameObject);
        // Gives the destroyed controller a frame to go, so that the new one can become the
        // instance, as the assertion further down requires.
        app.h.Frames(1);
        auto* max = GameObject::Create("Other")->AddComponent<ApplovinMaxController>();
        // An id of its own keeps the unit apart from the one the scene's controller would load. It
        // and the settings below must be in place before the SDK comes up and the banner is
        // created.
        max->bannerAdUnitId = "banner-under-test";
        max->useBannerAdaptive = adaptive;
        max->bannerPosition = AdViewPosition::TopLeft;  // not consulted
        ASSERT_EQ(ApplovinMaxController::Instance(), max);
        ASSERT_TRUE(
            app.h.RunUntil([] { return AdNetwork::Unit("banner-under-test").state == AdNetwork::State::Ready; }, 5));
        AdNetwork::UnitView banner = AdNetwork::Unit("banner-under-test");
        EXPECT_EQ(banner.position, AdViewPosition::BottomCenter);
        EXPECT_EQ(banner.background.a, 0.0f);
        // The extras must be empty exactly when adaptive sizing is off, so a setting passed on
        // regardless fails the first pass.
        EXPECT_EQ(banner.extras.empty(), !adaptive);
        EXPECT_FALSE(banner.visible) << "set-up does not show it";
    }
}

TEST(Banner, ReportsEveryLoadAndShowsOnRequest) {
    Booted app;
    app.h.Seconds(3);
    ApplovinMaxController* max = app.max();
    // The banner's load is reported with its revenue whether or not anyone asked for a banner to
    // be shown; the whole line must match, once.
    EXPECT_EQ(
        app.Lines(
            R"({"service":"analytics","event":"max_ad_impression","params":[["ad_type","BANNER"],["country_code","US"],["revenue","0.0015"],["ad_network_name","AppLovin"],["placement",""]]})"),
        1);
    EXPECT_EQ(app.Lines(R"("params":[["ad_type","NATIVE"])"), 1);
    EXPECT_TRUE(AdNetwork::Unit(max->bannerAdUnitId).visible) << "the play screen shows it after 1 s";
    EXPECT_EQ(AdNetwork::Unit(max->bannerAdUnitId).extras,
              (std::vector<std::pair<std::string, std::string>>{{"adaptive_banner", "true"}}));
    EXPECT_EQ(AdNetwork::Unit(max->mrecAdUnitId).position, AdViewPosition::Centered);
    // Banner and MREC are switched independently: hiding one must not hide the other, and showing
    // one must not bring the other back.
    max->HideBanner();
    max->ShowMREC();
    EXPECT_FALSE(AdNetwork::Unit(max->bannerAdUnitId).visible);
    EXPECT_TRUE(AdNetwork::Unit(max->mrecAdUnitId).visible);
}

// --- the continue offer without fill ----------------------------------------------------------
TEST(NoFill, ContinueSaysSoAndTheCountdownRunsOut) {
    Booted app(Files{{"ads.json", R"({"fill": 0})"}});
    app.h.Seconds(2);
    GameControll* gc = GameControll::instane.get();
    ASSERT_NE(gc, nullptr);
    // Opens the continue offer directly instead of playing until the level is lost.
    gc->panelContinue->SetActive(true);
    app.h.Seconds(0.35f);  // the panel takes taps once it has opened
    GameObject* cont = app.h.Find("ButtonContinue");
    ASSERT_NE(cont, nullptr);
    app.h.Click(cont);
    app.h.Frames(1);
    EXPECT_TRUE(gc->panelContinue->GetComponent<ControlContinue>()->noVideo->Showing()) << "No video right now";
    // Long enough to outlast the rest of the countdown, which must go on although the button was
    // tapped.
    app.h.Seconds(8);
    EXPECT_FALSE(AdNetwork::Covering());
    EXPECT_FALSE(gc->panelContinue->activeSelf()) << "the countdown ran out";
    EXPECT_TRUE(gc->panelEndgame->activeSelf());
}

TEST(NoFill, SkipOnTheEndScreenDoesNothing) {
    Booted app(Files{{"ads.json", R"({"fill": 0})"}});
    app.h.Seconds(2);
    GameControll* gc = GameControll::instane.get();
    ASSERT_NE(gc, nullptr);
    // Set before the panel is opened, so that it opens on a lost level.
    ControlEndgame::win = false;
    gc->panelEndgame->SetActive(true);
    app.h.Seconds(2);
    GameObject* skip = app.h.Find("butSkip");
    ASSERT_TRUE(skip && skip->activeInHierarchy());
    // Read before the click, so the last check compares the stored number with itself and does not
    // depend on what the boot left there.
    int unlocked = app.h.PrefInt("b");
    app.h.Click(skip);
    app.h.Seconds(3);
    EXPECT_TRUE(gc->panelEndgame->activeSelf()) << "still on the end screen";
    EXPECT_FALSE(AdNetwork::Covering());
    EXPECT_EQ(GameConfig::levelPlaying, 1);
    EXPECT_EQ(app.h.PrefInt("b"), unlocked);
}

// --- remote configuration ---------------------------------------------------------------------
struct ConfigCase {
    const char* name;
    // An empty string writes no file at all, while "{}" writes one with no keys; the test keeps
    // the two apart because both have to end at the defaults.
    const char* file;  // DATA/remote_config.json, empty: offline
    int32_t inter;
    // Kept at 64 bits on purpose: 8589934592 is 2^33, whose low 32 bits are all zero, so a
    // narrowed value would read 0.
    int64_t review;
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class RemoteConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(RemoteConfig, FieldsAfterActivation) {
    std::vector<std::pair<std::string, std::string>> files;
    if (*GetParam().file) files.push_back({"remote_config.json", GetParam().file});
    Booted app(files);
    auto* rc = FirebaseRemoteConfigController::Instance();
    // The worker answers in its own time: drained before each look, a busy machine cannot use up
    // the frames first.
    ASSERT_TRUE(app.h.RunUntil(
        [&] {
            ServiceWorker::Drain();
            // Waits for IsInitializing to turn true, not false; the fields are read only after
            // that.
            return rc->IsInitializing();
        },
        3));
    EXPECT_EQ(rc->NumInterAdsAfterGameSession(), GetParam().inter);
    EXPECT_EQ(rc->NumToShowInAppReview(), GetParam().review);
}

// A case that sets one key also checks that the other stays at its default, 2 for the
// interstitials or 7 for the review.
INSTANTIATE_TEST_SUITE_P(
    Values, RemoteConfig,
    ::testing::Values(ConfigCase{"Offline", "", 2, 7}, ConfigCase{"KeysNeverFetched", "{}", 2, 7},
                      ConfigCase{"Fetched", R"({"inter_ads_after_session": 3, "show_in_app_review": 9})", 3, 9},
                      // 2^32 + 5 keeps its low 32 bits; 2^31 reads as the lowest int32.
                      ConfigCase{"AboveThirtyOneBits", R"({"inter_ads_after_session": 4294967301})", 5, 7},
                      ConfigCase{"TopBitSet", R"({"inter_ads_after_session": 2147483648})", INT32_MIN, 7},
                      ConfigCase{"BigReviewPacing", R"({"show_in_app_review": 8589934592})", 2, 8589934592LL}),
    [](const auto& info) { return std::string(info.param.name); });

// --- remote settings --------------------------------------------------------------------------
TEST(RemoteSettings, DefaultsWhenNothingArrives) {
    Booted app;
    app.h.Frames(2);
    RemoteSettingsHandler* r = RemoteSettingsHandler::remoteSettingsHandler.get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ball_bonus, 0);
    EXPECT_TRUE(r->display_home_ads && r->display_banner_ads && r->display_interstitial_ads && r->display_video_ads);
    EXPECT_EQ(r->inters_ads_before_ratio, 50);
    EXPECT_EQ(r->inters_ads_after_ratio, 50);
    EXPECT_FLOAT_EQ(r->delay_interstital_time, 5.0f);
}

// Covers what happens to a key that was in the first file but not in the second: ball_bonus and
// display_home_ads go back to fixed defaults, while admob_ratio and inters_ads_before_ratio keep
// their last values.
TEST(RemoteSettings, AnUpdateWithoutBallBonusZeroesItAndKeepsTheOthers) {
    Booted app(
        Files{{"remote_settings.json",
               R"({"ball_bonus": 4, "admob_ratio": 30, "display_home_ads": false, "inters_ads_before_ratio": 0})"}});
    app.h.Seconds(1);
    RemoteSettingsHandler* r = RemoteSettingsHandler::remoteSettingsHandler.get();
    ASSERT_NE(r, nullptr);
    // Confirms that the first file arrived; otherwise the values after the update could pass as
    // untouched defaults.
    EXPECT_EQ(r->ball_bonus, 4);
    EXPECT_EQ(r->admob_ratio, 30);
    EXPECT_FALSE(r->display_home_ads);
    EXPECT_EQ(r->inters_ads_before_ratio, 0);
    // The server sends new settings: no ball_bonus, no admob_ratio, no display flag.
    WriteFile(app.h.dataDir() + "/remote_settings.json", R"({"richadx_ratio": 10, "fan_banner_id": "x"})");
    // Leaves time for the running app to pick up the new file; unlike the first one, it is not
    // followed by a reopen.
    app.h.Seconds(1.5f);
    EXPECT_EQ(r->richadx_ratio, 10);
    EXPECT_EQ(r->fan_banner_id, "x");
    EXPECT_EQ(r->ball_bonus, 0) << "falls back to its fixed default";
    EXPECT_EQ(r->admob_ratio, 30) << "keeps the last known value";
    EXPECT_TRUE(r->display_home_ads) << "its fixed default";
    // A kept 0 can be told from the default, which is 50.
    EXPECT_EQ(r->inters_ads_before_ratio, 0);
}

TEST(RemoteSettings, BallBonusReachesTheLevelStart) {
    Booted app(Files{{"remote_settings.json", R"({"ball_bonus": 2})"}});
    app.h.Frames(3);
    // The app starts on level 1, so index 0 holds the number of balls the bonus of 2 is added to.
    EXPECT_EQ(GameControll::totalBall, GameControll::startBalls.at(0) + 2);
}

// --- review prompt and the return to the app --------------------------------------------------
TEST(Review, EachRequestRunsItsOwnFlow) {
    Booted app;
    auto* review = InAppReviewController::Instance();
    // Both requests are made with no frame between them, so the second begins before the first can
    // have finished.
    review->ReviewRequest();
    review->ReviewRequest();
    app.h.Seconds(3);
    EXPECT_EQ(StoreReview::Requests(), 2);
    EXPECT_EQ(StoreReview::Launches(), 2) << "the second launch meets the prompt already up and ends at once";
}

TEST(Review, AFailedRequestNeverLaunches) {
    Booted app;
    StoreReview::SetRequestError(-1);
    InAppReviewController::Instance()->ReviewRequest();
    // Time enough for a launch to have followed the request, so that the zero below means
    // something.
    app.h.Seconds(2);
    EXPECT_EQ(StoreReview::Requests(), 1);
    EXPECT_EQ(StoreReview::Launches(), 0);
    EXPECT_FALSE(StoreReview::Covering());
}

TEST(CheckAdsFull, OnlyARegainOfFocusClearsTheVideoFlag) {
    Booted app;
    app.h.Frames(1);
    // Set by hand, so the test needs no video; only the focus changes act on it.
    GameControll::finishAdsVideo = true;
    Application::SetFocus(false);
    EXPECT_TRUE(GameControll::finishAdsVideo) << "losing focus changes nothing";
    Application::SetFocus(true);
    EXPECT_FALSE(GameControll::finishAdsVideo);
    // Repeats the round trip with the flag already clear, to show that a return does not set it
    // either.
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_FALSE(GameControll::finishAdsVideo);
    // A second one made by a later scene removes itself; the first stays registered.
    CheckAdsFull* first = CheckAdsFull::instance.get();
    ASSERT_NE(first, nullptr);
    GameObject* dup = GameObject::Create("dup");
    dup->AddComponent<CheckAdsFull>();
    // The duplicate is given a frame to remove itself.
    app.h.Frames(1);
    EXPECT_EQ(CheckAdsFull::instance.get(), first);
    // Looks among inactive objects too, so a duplicate that was merely switched off would still be
    // found and fail the test.
    EXPECT_EQ(GameObject::FindIncludingInactive("dup"), nullptr);
}
