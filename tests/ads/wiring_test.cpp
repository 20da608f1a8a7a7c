// The play screen's calls reach the ad controller and the review prompt, paced by the remote
// values: the interstitial when the next level starts, the review at a win placed BEFORE.
#include <fstream>

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Social.h"
#include "platform/services/Worker.h"
#include "play/PlayFixture.h"

using Vorn::Ad::ApplovinMaxController;

namespace {
// A data directory holding this remote config.
std::string DataWith(const std::string& remoteConfig) {
    std::string dir = MakeTempDir();
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the caller starts a world on the directory.
    std::ofstream(dir + "/remote_config.json") << remoteConfig;
    return dir;
}

// Waits up to three seconds for IsInitializing() to turn true. It returns void because ASSERT_TRUE
// needs that; a failed wait leaves only this helper, and the calling test runs on with the failure
// recorded.
void WaitForRemoteConfig(PlayWorld& w) {
    // Drained before each look: a busy machine's worker cannot fall behind the frames.
    ASSERT_TRUE(w.RunUntil(
        [] {
            ServiceWorker::Drain();
            return FirebaseRemoteConfigController::Instance()->IsInitializing();
        },
        3));
}
}  // namespace

// `config` is the text of remote_config.json, and `shown` is what AdNetwork::Covering() must
// report two frames after StartPlay().
struct InterCase {
    const char* name;
    const char* config;
    bool shown;
};

class InterAtStartPlay : public ::testing::TestWithParam<InterCase> {};

TEST_P(InterAtStartPlay, PacedByInterAdsAfterSession) {
    PlayWorld w(1, 7, DataWith(GetParam().config));
    WaitForRemoteConfig(w);
    // The ad has to be loaded first. Otherwise the case expecting no interstitial would pass
    // merely because there was nothing to show.
    ASSERT_TRUE(w.RunUntil(
        [] { return AdNetwork::IsInterstitialReady(ApplovinMaxController::Instance()->interstitialAdUnitId); }, 5));
    w.gc()->StartPlay();  // the end screen's next or retry
    w.Frames(2);
    EXPECT_EQ(AdNetwork::Covering(), GetParam().shown);
}

// The last argument turns each case's name into the test's suffix, as in .../EveryLevel, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Config, InterAtStartPlay,
                         ::testing::Values(InterCase{"EveryLevel", R"({"inter_ads_after_session": 1})", true},
                                           // 0 would divide by zero: no interstitial at all.
                                           InterCase{"Never", R"({"inter_ads_after_session": 0})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BannerAtPlay, OneSecondIntoTheSceneAndThreeSecondsIntoTheNextLevel) {
    PlayWorld w(1);
    ApplovinMaxController* max = ApplovinMaxController::Instance();
    // The limit is the one second plus 0.1 of slack; a banner that came sooner would pass too.
    ASSERT_TRUE(w.RunUntil([&] { return AdNetwork::Unit(max->bannerAdUnitId).visible; }, 1.1f));
    // Hidden by hand, so that a visible banner further down can only come from the StartPlay()
    // call.
    max->HideBanner();
    w.gc()->StartPlay();
    // 2.9 seconds and then 0.2 more bracket the three-second mark: still hidden at 2.9, visible by
    // 3.1.
    w.Seconds(2.9f);
    EXPECT_FALSE(AdNetwork::Unit(max->bannerAdUnitId).visible);
    w.Seconds(0.2f);
    EXPECT_TRUE(AdNetwork::Unit(max->bannerAdUnitId).visible);
}

// `requests` is the exact count StoreReview::Requests() must reach after the win.
struct ReviewCase {
    const char* name;
    GameControll::PlacementIntersAds placement;
    const char* config;
    int requests;
};

class ReviewAtWin : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewAtWin, OnlyAtABeforeWinOnItsPacing) {
    // Level 1 has one filled cell in the middle of its nine columns, so a single ball shot along
    // {0, 1} is enough to win.
    TestAssets assets;
    assets.Map(1, EmptyRows(4) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(4),
               EmptyRows(4) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(4));
    assets.Map(2, Rows{"1,0,0,0,0,0,0,0,0"}, Rows{"1,0,0,0,0,0,0,0,0"});
    PlayWorld w(1, 7, DataWith(GetParam().config), assets.dir());
    WaitForRemoteConfig(w);
    // Set after start-up and before the shot, so the case's placement is the one in force at the
    // win.
    w.gc()->placementIntersAds = GetParam().placement;
    GameControll::totalBall = 1;
    w.Shoot({0, 1});
    ASSERT_TRUE(w.RunUntil([&w] { return w.gc()->panelEndgame->activeSelf(); }, 20));
    // One more second after the end panel appears, so a late request is still counted and an
    // expected 0 is not read too soon.
    w.Seconds(1);
    EXPECT_EQ(StoreReview::Requests(), GetParam().requests);
}

// NotThisPlay differs from Before in its pacing value alone, so its 0 comes from the pacing and
// not from the placement.
INSTANTIATE_TEST_SUITE_P(
    Placement, ReviewAtWin,
    ::testing::Values(ReviewCase{"Before", GameControll::PlacementIntersAds::BEFORE, R"({"show_in_app_review": 1})", 1},
                      ReviewCase{"After", GameControll::PlacementIntersAds::AFTER, R"({"show_in_app_review": 1})", 0},
                      ReviewCase{"NotThisPlay", GameControll::PlacementIntersAds::BEFORE,
                                 R"({"show_in_app_review": 1000})", 0}),
    [](const auto& info) { return std::string(info.param.name); });
