// The play scene's panels through the harness: the back key in every layer, the end screen's
// outcomes and delays, the continue offer's countdown and video, pause and how-to-play, the
// sound switch, and the home screen's back key and settings slide.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "ads/ApplovinMaxController.h"
#include "pieces/Bounds.h"
#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "platform/services/AdNetwork.h"
#include "play/PlayFixture.h"
#include "screens/BackDeviceGame.h"
#include "screens/Confirmations.h"
#include "screens/ControlContinue.h"
#include "screens/ControlEndgame.h"
#include "screens/NoVideoNotice.h"
#include "screens/SettingPause.h"
#include "screens/StartGame.h"
#include "services/MoreAppController.h"
#include "store/DBController.h"
#include "store/SoundLevels.h"

namespace {
// A data directory holding DATA/ads.json, for plays whose videos behave a given way.
std::string DataWithAds(const std::string& ads) {
    std::string dir = MakeTempDir();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the app is started on the directory.
    std::ofstream(dir + "/ads.json") << ads;
    return dir;
}

// Fetches a component from an object that may still be switched off, so a panel can be reached
// before it opens. The result of Find is used without a check, so the name must exist in the
// scene.
template <class T>
T* Panel(PlayWorld& w, const char* name) {
    return w.harness().Find(name)->GetComponent<T>();
}
GameObject* Obj(PlayWorld& w, const char* name) { return w.harness().Find(name); }
// A button of one panel by its name (several panels have a Retry).
GameObject* ButtonIn(GameObject* panel, const std::string& name) {
    for (Button* b : panel->GetComponentsInChildren<Button>())
        if (b->gameObject->name == name) return b->gameObject;
    return nullptr;
}

// Presses the back key and runs one frame, so that the game has handled the press when this
// returns.
void Back(PlayWorld& w) {
    w.harness().BackKey();
    w.Frames(1);
}

AdNetwork::UnitView Mrec() { return AdNetwork::Unit(Vorn::Ad::ApplovinMaxController::Instance()->mrecAdUnitId); }
bool MrecShown() { return Mrec().visible; }
// The ad views exist once the ad SDK has started.
void WaitForAds(PlayWorld& w) {
    ASSERT_TRUE(w.RunUntil([] { return Mrec().format == "MREC"; }, 3));
}

// A rewarded video is loaded and ready to show.
void WaitForVideo(PlayWorld& w) {
    auto* max = Vorn::Ad::ApplovinMaxController::Instance();
    ASSERT_TRUE(w.RunUntil([max] { return AdNetwork::IsRewardedAdReady(max->rewardAdUnitId); }, 5));
}

// The continue offer opened, and its Continue pressed once it takes taps: the video starts.
ControlContinue* WatchFromTheOffer(PlayWorld& w) {
    w.gc()->panelContinue->SetActive(true);
    auto* cont = w.gc()->panelContinue->GetComponent<ControlContinue>();
    w.Seconds(1);
    cont->ButtonContinue();
    return cont;
}

// The end screen opened as the play would open it.
void OpenEnd(PlayWorld& w, bool win, int stars = 3) {
    // The outcome and the stars are set before the panel is switched on, so that it opens with
    // them. Opening it a second time needs SetActive(false) first, as otherwise nothing would
    // change.
    ControlEndgame::win = win;
    w.gc()->star = stars;
    w.gc()->panelEndgame->SetActive(true);
    w.Frames(1);
}

bool AtHome() { return SceneManager::GetActiveScene().name == "Start"; }
}  // namespace

// --- back key -------------------------------------------------------------------------------
struct BackCase {
    const char* name;
    std::function<void(PlayWorld&)> open;  // brings up the layer (and its status)
    int statusBefore;
    std::function<bool(PlayWorld&)> closed;  // what the press did
    int statusAfter;
};

class BackKeyInPlay : public ::testing::TestWithParam<BackCase> {};

// Opens one layer, presses the key once and checks both what closed and which status is left. One
// press must close only the top layer, so layers above the pause panel go back to status 2, not to
// 0.
TEST_P(BackKeyInPlay, OneLayerPerPress) {
    PlayWorld w(2);
    const BackCase& c = GetParam();
    c.open(w);
    w.Frames(1);
    ASSERT_EQ(BackDeviceGame::status, c.statusBefore);
    Back(w);
    EXPECT_TRUE(c.closed(w));
    EXPECT_EQ(BackDeviceGame::status, c.statusAfter);
}

namespace {
void Pause(PlayWorld& w) { w.gc()->ButtonPause(); }
// Paused means both that the panel shows and that time stands still. A layer closed above it must
// leave both as they were.
bool PauseOpen(PlayWorld& w) { return w.gc()->panelPause->activeSelf() && Time::timeScale == 0; }
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Status, BackKeyInPlay,
    ::testing::Values(
        BackCase{"Playing", [](PlayWorld&) {}, 0, PauseOpen, 2},
        BackCase{"CrossPromotion", [](PlayWorld&) { MoreAppController::instance->ShowSmartMoreApp(); }, 1,
                 [](PlayWorld&) { return !MoreAppController::isShowing; }, 0},
        BackCase{"Pause", Pause, 2,
                 [](PlayWorld& w) { return !w.gc()->panelPause->activeSelf() && Time::timeScale == 1; }, 0},
        BackCase{"EndScreen", [](PlayWorld& w) { OpenEnd(w, true); }, 3,
                 [](PlayWorld& w) { return w.RunUntil(AtHome, 1); }, 3},
        BackCase{"ContinueOffer", [](PlayWorld& w) { w.gc()->panelContinue->SetActive(true); }, 4,
                 [](PlayWorld& w) {
                     return w.RunUntil([&w] { return w.gc()->panelEndgame->activeSelf(); }, 0.3f) &&
                            !ControlEndgame::win && !w.gc()->panelContinue->activeSelf();
                 },
                 3},
        BackCase{"RetryConfirmation",
                 [](PlayWorld& w) {
                     Pause(w);
                     Panel<BackToRetry>(w, "panelBackToRetry")->ButRetry();
                 },
                 5, [](PlayWorld& w) { return !Obj(w, "panelBackToRetry")->activeSelf() && PauseOpen(w); }, 2},
        BackCase{"LevelConfirmation",
                 [](PlayWorld& w) {
                     Pause(w);
                     Panel<SettingPause>(w, "panelPause")->ButLevelSelect();
                 },
                 6, [](PlayWorld& w) { return !Obj(w, "panelBackToLevel")->activeSelf() && PauseOpen(w); }, 2},
        BackCase{"HowToPlay",
                 [](PlayWorld& w) {
                     Pause(w);
                     Panel<SettingPause>(w, "panelPause")->ButHowtoPlay();
                 },
                 7, [](PlayWorld& w) { return !Obj(w, "panelHowtoPlay")->activeSelf() && PauseOpen(w); }, 2},
        BackCase{"CrossPromotionOverPause",
                 [](PlayWorld& w) {
                     Pause(w);
                     MoreAppController::instance->ShowSmartMoreApp();
                 },
                 1, [](PlayWorld& w) { return !MoreAppController::isShowing && PauseOpen(w); }, 2},
        BackCase{"LoadFailedNotice", [](PlayWorld&) { BackDeviceGame::status = 8; }, 8,
                 [](PlayWorld& w) { return w.RunUntil(AtHome, 1); }, 8},
        BackCase{"Busy", [](PlayWorld&) { BackDeviceGame::status = 10; }, 10,
                 [](PlayWorld& w) { return !w.gc()->panelPause->activeSelf(); }, 10},
        BackCase{"Unknown", [](PlayWorld&) { BackDeviceGame::status = 42; }, 42,
                 [](PlayWorld& w) { return !w.gc()->panelPause->activeSelf(); }, 42}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackKey, PauseRetryBackClosesTheConfirmationSilently) {
    PlayWorld w(2);
    WaitForAds(w);
    w.gc()->ButtonPause();
    w.Seconds(0.35f);  // the panel takes taps once it has opened
    w.harness().Click(ButtonIn(w.gc()->panelPause, "ButRetry"));
    w.Frames(1);
    ASSERT_TRUE(Obj(w, "panelBackToRetry")->activeSelf());
    AudioSource* click = ControlSound::instance()->soundButton;
    click->Stop();
    Back(w);
    EXPECT_FALSE(click->isPlaying()) << "No closes without the button sound";
    EXPECT_FALSE(Obj(w, "panelBackToRetry")->activeSelf());
    EXPECT_EQ(BackDeviceGame::status, 2);
    EXPECT_TRUE(MrecShown()) << "the pause panel's MREC is back once the confirmation closes";
}

TEST(BackKey, HomeOpensClosesAndOpensTheQuitConfirmation) {
    GameHarness h;
    ASSERT_TRUE(h.RunUntil(AtHome, 2));
    h.Frames(2);
    GameObject* quit = h.Find("panelOutGame");
    // The third press shows that the confirmation opens again after it has been closed. The home
    // screen keeps its status in BackDeviceStart, apart from the play scene's BackDeviceGame.
    for (bool open : {true, false, true}) {
        h.BackKey();
        h.Frames(1);
        EXPECT_EQ(quit->activeSelf(), open);
        EXPECT_EQ(BackDeviceStart::status, open ? 1 : 0);
    }
}

// Every layer of the home screen: one press closes the top one and opens nothing. More Games
// and Rate Us only open a link, so the settings panel is still the top layer after them.
struct HomeBackCase {
    const char* name;
    std::vector<const char*> clicks;  // buttons pressed after the settings panel opened ({} none)
    bool settings;                    // the settings panel is opened first
    int statusBefore;
    const char* closes;  // the panel the press closes (nullptr: it opens the quit one)
    const char* stays;   // a panel still open after the press (nullptr: none)
    int statusAfter;
};

class BackKeyAtHome : public ::testing::TestWithParam<HomeBackCase> {};

TEST_P(BackKeyAtHome, OneLayerPerPress) {
    const HomeBackCase& c = GetParam();
    GameHarness h;
    ASSERT_TRUE(h.RunUntil(AtHome, 2));
    h.Frames(2);
    if (c.settings) {
        h.Click(h.Find("ButtonSetting"));
        h.Seconds(1);  // slid in
    }
    for (const char* b : c.clicks) {
        h.Click(h.Find(b));
        h.Seconds(0.5f);
    }
    ASSERT_EQ(BackDeviceStart::status, c.statusBefore);
    h.BackKey();
    h.Seconds(1);  // a slide out has ended
    if (c.closes) {
        EXPECT_FALSE(h.Find(c.closes)->activeSelf()) << c.closes;
    }
    EXPECT_EQ(h.Find("panelOutGame")->activeSelf(), c.closes == nullptr) << "the quit confirmation";
    if (c.stays) {
        EXPECT_TRUE(h.Find(c.stays)->activeSelf()) << c.stays;
    }
    EXPECT_EQ(BackDeviceStart::status, c.statusAfter);
    for (const std::string& line : h.AnalyticsLines())
        EXPECT_EQ(line.find("close_more_app"), std::string::npos) << "no panel was open to close";
}

INSTANTIATE_TEST_SUITE_P(
    Layers, BackKeyAtHome,
    ::testing::Values(HomeBackCase{"Nothing", {}, false, 0, nullptr, nullptr, 1},
                      HomeBackCase{"Settings", {}, true, 3, "panelSetting", nullptr, 0},
                      HomeBackCase{"HowToPlay", {"ButHowtoPlay"}, true, 4, "panelHowtoPlay", "panelSetting", 3},
                      HomeBackCase{"AfterMoreGames", {"ButtonMoreGame"}, true, 3, "panelSetting", nullptr, 0},
                      HomeBackCase{"AfterRateUs", {"ButtonRate"}, true, 3, "panelSetting", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- end of level ---------------------------------------------------------------------------
TEST(EndScreen, BestStarsStayAtTheirBest) {
    PlayWorld w(1);
    OpenEnd(w, true, 3);
    // Best stars are stored under the bare level number, here the key "1".
    EXPECT_EQ(PlayerPrefs::GetInt("1"), 3);
    w.gc()->panelEndgame->SetActive(false);
    // A poorer win of 2 stars must leave the stored 3 alone, while the end screen still lights the
    // 2 just earned.
    OpenEnd(w, true, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("1"), 3);
    EXPECT_EQ(w.gc()->panelEndgame->GetComponent<ControlEndgame>()->starsToLight(), 2);
}

TEST(EndScreen, WinAndLossFaces) {
    PlayWorld w(3);
    WaitForAds(w);
    auto* end = w.gc()->panelEndgame->GetComponent<ControlEndgame>();
    OpenEnd(w, true, 3);
    EXPECT_TRUE(end->butNext->activeSelf());
    EXPECT_FALSE(end->butReplay->activeSelf());
    EXPECT_FALSE(end->butSkip->activeSelf());
    EXPECT_EQ(end->txtStage->text(), "Level - 3");
    EXPECT_TRUE(MrecShown());
    // The stars light 0.5 s apart.
    w.Seconds(0.45f);
    // Opening the panel already ran one frame, so about 0.47 s have passed and the first star, due
    // at 0.5 s, is still off.
    EXPECT_EQ(end->effectStar[0]->img->sprite(), end->effectStar[0]->starOff);
    // Now at about 0.57 s: the first star is lit and the second, due at 1.0 s, is not.
    w.Seconds(0.1f);
    EXPECT_EQ(end->effectStar[0]->img->sprite(), end->effectStar[0]->starOn);
    EXPECT_EQ(end->effectStar[1]->img->sprite(), end->effectStar[1]->starOff);
    // At about 1.57 s the third star, due at 1.5 s, has lit as well.
    w.Seconds(1.0f);
    EXPECT_EQ(end->effectStar[2]->img->sprite(), end->effectStar[2]->starOn);

    w.gc()->panelEndgame->SetActive(false);
    // The win above stored 3 stars. Putting 1 there instead gives a value that would reveal a
    // write of either 3 or 0 by the loss.
    PlayerPrefs::SetInt("3", 1);
    OpenEnd(w, false, 0);
    EXPECT_FALSE(end->butNext->activeSelf());
    EXPECT_TRUE(end->butReplay->activeSelf());
    EXPECT_TRUE(end->butSkip->activeSelf());
    EXPECT_EQ(end->imgStatus->sprite(), end->spriteFail);
    EXPECT_EQ(PlayerPrefs::GetInt("3"), 1) << "a loss never changes the best stars";
}

TEST(EndScreen, TheLastLevelOffersNeitherNextNorSkip) {
    TestAssets assets;
    assets.Map(1, {"1,0,0,0,0,0,0,0,0"}, {"1,0,0,0,0,0,0,0,0"});
    PlayWorld w(1, 7, "", assets.dir());
    OpenEnd(w, true, 3);
    auto* end = w.gc()->panelEndgame->GetComponent<ControlEndgame>();
    EXPECT_FALSE(end->butNext->activeSelf());
    EXPECT_TRUE(end->butReplay->activeSelf());
    w.gc()->panelEndgame->SetActive(false);
    OpenEnd(w, false, 0);
    EXPECT_FALSE(end->butSkip->activeSelf()) << "a skip would load a level that does not exist";
    EXPECT_TRUE(end->butReplay->activeSelf());
}

struct DelayCase {
    const char* name;
    GameControll::PlacementIntersAds placement;
    float seconds;  // after the press, the new level has started by then and not before
};

class NextDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(NextDelay, NextStartsOneLevelAfterTheDelay) {
    PlayWorld w(4);
    WaitForAds(w);
    OpenEnd(w, true, 3);
    // Set once the end screen is open and before the press, since the placement decides how long
    // Next waits.
    w.gc()->placementIntersAds = GetParam().placement;
    auto* end = w.gc()->panelEndgame->GetComponent<ControlEndgame>();
    end->ButtonNext();
    // If this press counted too, levelPlaying would go from 4 to 6 instead of 5.
    end->ButtonNext();  // a second quick press does nothing
    EXPECT_EQ(GameConfig::levelPlaying, 5);
    // The level number changes at the press itself, but the new play starts only when the panel
    // closes; the delay is measured between those two moments.
    const float pressed = Time::time;
    ASSERT_TRUE(w.RunUntil([&w] { return !w.gc()->panelEndgame->activeSelf(); }, 1));
    // Time moves in frames of 1/60 s, so one and a half frames, 0.025 s, are allowed either way.
    EXPECT_NEAR(Time::time - pressed, GetParam().seconds, 1.5f / 60);
    EXPECT_EQ(GameConfig::levelPlaying, 5);
    EXPECT_EQ(BackDeviceGame::status, 0) << "the back key pauses the new play";
    EXPECT_FALSE(MrecShown());
}

// AFTER holds the new level back for 0.2 s, while BEFORE lets it start on the next frame.
INSTANTIATE_TEST_SUITE_P(Placement, NextDelay,
                         ::testing::Values(DelayCase{"After", GameControll::PlacementIntersAds::AFTER, 0.2f},
                                           DelayCase{"Before", GameControll::PlacementIntersAds::BEFORE, 1.0f / 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level being skipped, with the stored "b" before and after the skip.
struct SkipCase {
    int level, b;
    int bAfter;
};

class Skip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(Skip, AVideoSkipsTheLevel) {
    const SkipCase& c = GetParam();
    PlayWorld w(c.level, 7, DataWithAds("{}"));
    PlayerPrefs::SetInt("b", c.b);
    ASSERT_NO_FATAL_FAILURE(WaitForVideo(w));
    OpenEnd(w, false);
    w.gc()->panelEndgame->GetComponent<ControlEndgame>()->ButtonSkip();
    ASSERT_TRUE(w.RunUntil([] { return GameConfig::levelPlaying == GetParam().level + 1; }, 30));
    w.Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), c.bAfter);
    EXPECT_EQ(PlayerPrefs::GetInt(std::to_string(c.level)), 3);
    bool skipped = false;
    for (const SkipLevel& s : DBController::Instance()->SKIP_LEVEL_TRACK().skipLevels)
        if (s.level == c.level) skipped = s.skip;
    EXPECT_TRUE(skipped);
    EXPECT_FALSE(w.gc()->panelEndgame->activeSelf()) << "the next level starts at once";
    EXPECT_EQ(w.gc()->txtStage->text(), "Level " + std::to_string(c.level + 1));
}

// Skipping level 12 with "b" at 12 opens level 13. Skipping level 5 with "b" at 40 must leave 40,
// because a skip never lowers it.
INSTANTIATE_TEST_SUITE_P(Levels, Skip, ::testing::Values(SkipCase{12, 12, 13}, SkipCase{5, 40, 40}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// --- continue offer -------------------------------------------------------------------------
TEST(ContinueOffer, TheCountdownEndsInALoss) {
    PlayWorld w(2);
    w.gc()->panelContinue->SetActive(true);
    const float opened = Time::time;
    auto* cont = w.gc()->panelContinue->GetComponent<ControlContinue>();
    w.Seconds(2.5f);
    // The countdown lasts 5 s, so after 2.5 s the ring is half full.
    EXPECT_NEAR(cont->imgTimeRun->fillAmount(), 0.5f, 0.02f);
    ASSERT_TRUE(w.RunUntil([&w] { return w.gc()->panelEndgame->activeSelf(); }, 4));
    // The end screen follows 0.1 s after the 5 s have run out, which makes 5.1.
    EXPECT_NEAR(Time::time - opened, 5.1f, 0.05f);
    EXPECT_FALSE(ControlEndgame::win);
    EXPECT_FALSE(w.gc()->panelContinue->activeSelf());
    EXPECT_EQ(w.Sent("game_out_of_move_level"), 1);
}

// No rewarded video loaded (offline, fill 0): Continue says so for 2 s and the offer stays as
// it is, its countdown running and the back key working; the same for Skip on the end screen.
TEST(ContinueOffer, ContinueWithNoVideoSaysSoAndTheCountdownRunsOn) {
    PlayWorld w(2, 7, DataWithAds(R"({"rewarded": {"fill": 0}})"));
    w.gc()->panelContinue->SetActive(true);
    auto* cont = w.gc()->panelContinue->GetComponent<ControlContinue>();
    ASSERT_NE(cont->noVideo, nullptr);
    EXPECT_FALSE(cont->noVideo->Showing());
    w.Seconds(1);
    cont->ButtonContinue();
    EXPECT_TRUE(cont->noVideo->Showing());
    EXPECT_EQ(cont->noVideo->line->text(), "No video right now");
    EXPECT_FALSE(cont->waitingForVideo());
    const float left = cont->timeLeft();
    w.Seconds(1);
    EXPECT_NEAR(cont->timeLeft(), left - 1, 0.05f) << "the countdown runs on";
    EXPECT_EQ(BackDeviceGame::status, 4) << "the back key still closes the offer";
    w.Seconds(1.1f);
    EXPECT_FALSE(cont->noVideo->Showing()) << "the line goes after 2 s";
    Back(w);
    ASSERT_TRUE(w.RunUntil([&w] { return w.gc()->panelEndgame->activeSelf(); }, 0.5f))
        << "the back key closed the offer";
    EXPECT_FALSE(ControlEndgame::win);

    // The end screen of the loss: Skip finds no video either.
    auto* end = w.gc()->panelEndgame->GetComponent<ControlEndgame>();
    w.Seconds(1);
    ASSERT_TRUE(end->butSkip->activeSelf());
    ASSERT_NE(end->noVideo, nullptr);
    end->ButtonSkip();
    EXPECT_TRUE(end->noVideo->Showing());
    EXPECT_EQ(BackDeviceGame::status, 3) << "the back key still works";
    EXPECT_TRUE(w.gc()->panelEndgame->activeSelf());
    w.Seconds(2.1f);
    EXPECT_FALSE(end->noVideo->Showing());
    EXPECT_EQ(w.gc()->txtStage->text(), "Level 2") << "nothing was skipped";
}

TEST(ContinueOffer, AVideoClosedEarlyResumesTheCountdown) {
    PlayWorld w(2, 7, DataWithAds(R"({"viewer": "close_early"})"));
    ASSERT_NO_FATAL_FAILURE(WaitForVideo(w));
    ControlContinue* cont = WatchFromTheOffer(w);
    const float left = cont->timeLeft();
    ASSERT_TRUE(w.RunUntil([] { return AdNetwork::Covering(); }, 1));
    ASSERT_TRUE(w.RunUntil([] { return !AdNetwork::Covering(); }, 30));
    w.Frames(2);
    EXPECT_FALSE(cont->waitingForVideo());
    EXPECT_NEAR(cont->timeLeft(), left, 0.1f);
    w.Seconds(1);
    EXPECT_NEAR(cont->timeLeft(), left - 1, 0.1f);
    EXPECT_EQ(BackDeviceGame::status, 10) << "the back key still does nothing";
    EXPECT_FALSE(CheckGameEndFail::checkWatchedVideos);
}

// Back during the video: the video covers the game and the key does nothing, neither then nor
// once the video is over (no press is kept for later); the reward lets the play go on, and the
// next Back pauses it.
TEST(ContinueOffer, BackDuringTheVideoDoesNothing) {
    PlayWorld w(2, 7, DataWithAds("{}"));
    ASSERT_NO_FATAL_FAILURE(WaitForVideo(w));
    ControlContinue* cont = WatchFromTheOffer(w);
    ASSERT_TRUE(w.RunUntil([] { return AdNetwork::Covering(); }, 1));
    for (int i = 0; i < 3; ++i) {
        Back(w);
        w.Frames(10);
    }
    EXPECT_TRUE(AdNetwork::ShowingRewarded()) << "the video plays on";
    EXPECT_TRUE(cont->waitingForVideo());
    EXPECT_EQ(BackDeviceGame::status, 10);
    ASSERT_TRUE(w.RunUntil([] { return !AdNetwork::Covering(); }, 60));
    w.Frames(2);
    EXPECT_TRUE(CheckGameEndFail::checkWatchedVideos) << "the reward was earned";
    EXPECT_FALSE(w.gc()->panelContinue->activeSelf());
    EXPECT_FALSE(w.gc()->panelEndgame->activeSelf()) << "the offer was not closed as a loss";
    EXPECT_FALSE(w.gc()->panelPause->activeSelf()) << "no press was kept for after the video";
    EXPECT_EQ(BackDeviceGame::status, 0);
    Back(w);
    EXPECT_TRUE(w.gc()->panelPause->activeSelf());
    EXPECT_EQ(BackDeviceGame::status, 2);
}

// --- pause, how to play, sound --------------------------------------------------------------
TEST(HowToPlay, PagesAndTheirButtons) {
    PlayWorld w(2);
    WaitForAds(w);
    w.gc()->ButtonPause();
    EXPECT_TRUE(MrecShown());
    auto* how = Panel<HowtoPlay>(w, "panelHowtoPlay");
    Panel<SettingPause>(w, "panelPause")->ButHowtoPlay();
    const int pages = int(how->tutos.size());
    ASSERT_GE(pages, 4);
    EXPECT_EQ(how->text->text(), "1/" + std::to_string(pages));
    EXPECT_FALSE(how->butPrevious->activeSelf());
    EXPECT_TRUE(how->butNext->activeSelf());
    EXPECT_FALSE(MrecShown()) << "the slides are not covered by the pause panel's MREC";
    // The bombs page writes its bomb's number over the picture, and only that page.
    GameObject* bombNumber = w.harness().Find("bombNumber");
    ASSERT_NE(bombNumber, nullptr);
    for (int i = 1; i < pages; ++i) {
        EXPECT_EQ(bombNumber->activeInHierarchy(), how->state == 2) << "page " << how->state;
        how->ButNext();
    }
    EXPECT_FALSE(bombNumber->activeInHierarchy());
    EXPECT_EQ(how->text->text(), std::to_string(pages) + "/" + std::to_string(pages));
    EXPECT_TRUE(how->butPrevious->activeSelf());
    EXPECT_FALSE(how->butNext->activeSelf());
    // A slide show of one page.
    how->ButClose();
    how->tutos.resize(1);
    Panel<SettingPause>(w, "panelPause")->ButHowtoPlay();
    EXPECT_EQ(how->text->text(), "1/1");
    EXPECT_FALSE(how->butPrevious->activeSelf());
    EXPECT_FALSE(how->butNext->activeSelf());
}

TEST(Sound, TheSwitchStoresTheSettingAndTheNextLaunchShowsIt) {
    PlayWorld w(2);
    w.gc()->ButtonPause();
    auto* sw = w.harness().Find("ButtonSound")->GetComponent<SettingStart>();
    auto* pause = Panel<SettingPause>(w, "panelPause");
    EXPECT_EQ(pause->textSound->text(), "Sound On");
    sw->ButtonSound();
    EXPECT_FALSE(DBController::Instance()->MUSIC_STATUS());
    EXPECT_EQ(pause->textSound->text(), "Sound Off");
    sw->ButtonSound();
    EXPECT_TRUE(DBController::Instance()->MUSIC_STATUS());
    EXPECT_EQ(pause->textSound->text(), "Sound On");
    // The third press leaves the sound off, which is the state that must survive the restart.
    sw->ButtonSound();
    // Closed with the sound off: the pause panel of the next run reads it as it is.
    w.Reopen(2);
    // Read before any panel is opened, so the setting has to be loaded at the start and not by the
    // pause panel.
    EXPECT_FALSE(SettingPause::sound);
    w.gc()->ButtonPause();
    // The panel is looked up again because the earlier pointers belong to the run that was closed.
    EXPECT_EQ(Panel<SettingPause>(w, "panelPause")->textSound->text(), "Sound Off");
}

// Music and effects switch on the pause panel too: the same stored keys and event as the
// settings panel's, and the settings panel of the next run shows what was chosen in play.
TEST(Sound, ThePausePanelSwitchesMusicAndEffects) {
    PlayWorld w(2);
    w.gc()->ButtonPause();
    w.Seconds(0.5f);  // the panel takes taps once it has opened
    GameObject* pause = Obj(w, "panelPause");
    auto label = [](GameObject* b) { return b->GetComponentInChildren<Text>(true)->text(); };
    GameObject* music = ButtonIn(pause, "ButtonMusic");
    GameObject* effects = ButtonIn(pause, "ButtonEffects");
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(label(music), "Music: On");
    w.harness().Click(music);
    w.harness().Click(effects);
    w.Frames(1);
    EXPECT_EQ(label(music), "Music: Off");
    EXPECT_EQ(label(effects), "Effects: Off");
    EXPECT_EQ(w.harness().PrefInt(SoundLevels::musicOff), 1);
    EXPECT_EQ(w.harness().PrefInt(SoundLevels::effectsOff), 1);
    EXPECT_EQ(w.Sent("\"sound_setting\""), 2);
    EXPECT_TRUE(ControlSound::instance()->bgMusic->mute() || !ControlSound::instance()->bgMusic->isPlaying());
    w.harness().Click(effects);
    w.Frames(1);
    EXPECT_EQ(label(effects), "Effects: On");
    GameHarness& h = w.harness();
    h.Reopen({});
    ASSERT_TRUE(h.RunUntil(AtHome, 3));
    h.Find("panelSetting")->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(label(ButtonIn(h.Find("panelSetting"), "ButtonMusic")), "Music: Off");
    EXPECT_EQ(label(ButtonIn(h.Find("panelSetting"), "ButtonEffects")), "Effects: On");
}

TEST(HomeSettings, TheSlideInTakesItsTime) {
    GameHarness h;
    ASSERT_TRUE(h.RunUntil(AtHome, 2));
    h.Frames(2);
    GameObject* panel = h.Find("panelSetting");
    panel->SetActive(true);
    auto* slide = panel->GetComponentInChildren<PanelSettingMove>();
    ASSERT_NE(slide, nullptr);
    const float opened = Time::time;
    ASSERT_TRUE(h.RunUntil(
        [slide] { return slide->gameObject->GetComponent<RectTransform>()->anchoredPosition().x == slide->target.x; },
        2));
    EXPECT_NEAR(Time::time - opened, 0.625f, 1.5f / 60);
    EXPECT_FLOAT_EQ(slide->target.x - slide->posStart.x, -500);
    slide->Move();
    ASSERT_TRUE(h.RunUntil([panel] { return !panel->activeSelf(); }, 2)) << "the slide out hides the panel";
}

// The settings panel's own list scrolls where the screen is too short for it (a drag brings the
// version line into view and its entries still take taps there); a tall phone gives the panel
// more of its height, so the list shows more at once.
TEST(HomeSettings, TheListScrollsAndATallPhoneShowsMoreOfIt) {
    float shownBefore = 0;  // canvas units of list in view on the 9:16 phone
    for (const char* window : {"540x960", "1080x2340"}) {
        SCOPED_TRACE(window);
        GameHarness h({"--window", window});
        ASSERT_TRUE(h.RunUntil(AtHome, 2));
        h.Find("panelSetting")->SetActive(true);
        h.Seconds(1);
        auto* view = h.Find("settingsList")->GetComponent<RectTransform>();
        auto inView = [&](const char* name) {
            GameObject* g = nullptr;  // the list's own (the home screen has a version line too)
            for (RectTransform* rt : view->gameObject->GetComponentsInChildren<RectTransform>(true))
                if (rt->gameObject->name == name) g = rt->gameObject;
            ScreenRect v = view->screenRect(), r = g->GetComponent<RectTransform>()->screenRect();
            return r.y >= v.y - 1 && r.y + r.h <= v.y + v.h + 1;
        };
        EXPECT_TRUE(inView("ButtonMusic"));
        EXPECT_FALSE(inView("txtVersion"));
        EXPECT_TRUE(h.Find("scrollBar")->activeInHierarchy());
        const float shown = view->rect().height;
        EXPECT_GT(shown, shownBefore);
        shownBefore = shown;
        // A drag upward over an entry moves the list, not the entry's button.
        ScreenRect v = view->screenRect();
        const Vector2 from{v.x + v.w / 2, v.y + v.h * 0.8f};
        h.PointerDown(from);
        h.Frames(1);
        for (int i = 1; i <= 10; ++i) {
            h.PointerMove({from.x, from.y - v.h * 0.06f * float(i)});
            h.Frames(1);
        }
        h.PointerUp({from.x, from.y - v.h * 0.6f});
        h.Seconds(1);
        EXPECT_TRUE(inView("txtVersion"));
        EXPECT_EQ(h.PrefInt("optUndoOff"), 0) << "the drag pressed no entry";
        h.Click(h.Find("ButtonColourBlind"));
        h.Frames(1);
        EXPECT_EQ(h.PrefInt("optColourBlind"), 1);
    }
}

// --- looking at one screen ------------------------------------------------------------------
TEST(PanelOption, NamesAndSizesAreChecked) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // nullptr: accepted
    };
    // "50x50" has the right form and is still refused, so a size can also fail for being too
    // small. The expected errors are only the part of the message that matters.
    const Case cases[] = {
        {{"--panel", "pause"}, nullptr},
        {{"--window", "1080x2340"}, nullptr},
        {{"--panel", "shop"}, "--panel: 'shop' is not one of pause,"},
        {{"--panel"}, "--panel needs a panel name"},
        {{"--window", "540"}, "--window: '540' is not a size WxH"},
        {{"--window", "50x50"}, "--window: '50x50' is not a size WxH"},
    };
    for (const Case& c : cases) {
        // The parser expects the program's name first, as main receives it, so the options start
        // at index 1.
        std::vector<const char*> argv = {"brickvolley"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh options for each case, so that nothing accepted earlier carries over.
        AppOptions o;
        std::string msg;
        ParseOutcome out = ParseArgs(int(argv.size()), argv.data(), o, msg);
        if (!c.error) {
            EXPECT_EQ(out, ParseOutcome::Run) << msg;
        } else {
            EXPECT_EQ(out, ParseOutcome::Usage);
            EXPECT_NE(msg.find(c.error), std::string::npos) << msg;
        }
    }
}

TEST(PanelOption, APlayPanelOpensOnItsOwnOnLevelOne) {
    GameHarness h({"--panel", "continue"});
    ASSERT_TRUE(h.RunUntil(
        [] { return GameControll::instane.get() && GameControll::instane->panelContinue->activeSelf(); }, 3));
    EXPECT_EQ(GameConfig::levelPlaying, 1);
}

// A look at a panel changes no progress: the win panel's three stars and every write of the
// run stay in memory; the next real start finds the store as it was.
TEST(PanelOption, ALookAtThePanelWritesNothingToTheStore) {
    GameHarness h({"--panel", "win"});
    ASSERT_TRUE(
        h.RunUntil([] { return GameControll::instane.get() && GameControll::instane->panelEndgame->activeSelf(); }, 3));
    h.Seconds(2);
    EXPECT_TRUE(h.HasPref(DBKey::FIRST_INSTALL)) << "reads see the run's own writes";
    h.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((h.dataDir() + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    int rows = -1;
    sqlite3_exec(
        db, "SELECT count(*) FROM prefs",
        [](void* n, int, char** v, char**) {
            *static_cast<int*>(n) = std::atoi(v[0]);
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, 0);
    h.Reopen();
    EXPECT_TRUE(h.HasPref(DBKey::FIRST_INSTALL));
    EXPECT_FALSE(h.HasPref("b"));
}
