// Level start and lifecycle: first start, the chosen level against a saved game, the resume,
// the placement draw, the interstitial pacing, the pause on a cleared board and the restart.
#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "play/PlayFixture.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"
#include "services/MoreAppController.h"
#include "store/DBController.h"

// Level 0 stands for entering from the home screen. With an empty store this start has to pick
// level 1 and leave its own traces there: the unlocked level "b" at 1, the result of level 1 under
// the key "1", and a first save of the play.
TEST(LevelStart, FirstStartAfterInstallation) {
    PlayWorld w(0);  // straight from the home screen, nothing stored
    GameControll* gc = w.gc();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    // The presence of the key is checked apart from its value, because a reading of 0 alone would
    // not show that anything had been written.
    EXPECT_TRUE(PlayerPrefs::HasKey("1"));
    EXPECT_EQ(PlayerPrefs::GetInt("1"), 0);
    EXPECT_EQ(GameConfig::levelPlaying, 1);
    EXPECT_EQ(GameControll::totalBall, 3);
    EXPECT_EQ(gc->txtStage->text(), "Level 1");
    EXPECT_EQ(gc->txtSllBallStart->text(), "x3");
    EXPECT_TRUE(gc->tutorial->activeSelf());
    EXPECT_TRUE(gc->endTurn);
    // The start itself already saves a play that can be resumed: "j" is the flag for that, "e" the
    // level and "h" the codes of the board.
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 1);
    EXPECT_FALSE(PlayerPrefs::GetString("h").empty());
    EXPECT_EQ(GameHelper::gamePlayNum, 1);
    EXPECT_EQ(DBController::Instance()->GAME_PLAY_NUM(), 1);
    EXPECT_EQ(gc->posBallFirst, Vector2(0, -5.445f));
    EXPECT_EQ(BallControll::posEnd, Vector2(0, -5.445f));
    EXPECT_TRUE(GameControll::firstLoaded);
    EXPECT_FALSE(CheckGameEndFail::checkWatchedVideos);
    EXPECT_FLOAT_EQ(gc->vectorUnit.y, 0.74f);
    // The count has to be exactly one, so an event sent twice for the same start fails as well.
    EXPECT_EQ(w.Sent(R"("event":"game_play_level","params":[["level_number",1]])"), 1);
}

TEST(LevelStart, ChosenLevelOverwritesASavedGame) {
    std::string data = MakeTempDir();
    {
        // The inner scope closes this world, leaving a save of level 9, before the next world
        // opens the same data directory.
        PlayWorld first(9, 7, data);
        ASSERT_EQ(PlayerPrefs::GetInt("e"), 9);
    }
    PlayWorld w(7, 7, data);
    EXPECT_EQ(GameConfig::levelPlaying, 7);
    EXPECT_EQ(GameControll::totalBall, 9);
    // The start of level 7 writes its own save over that of level 9, so a later entry from home
    // can no longer resume level 9.
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 7);
    EXPECT_FALSE(w.gc()->tutorial->activeSelf());
}

TEST(LevelStart, HomeEntryResumesTheSavedGame) {
    std::string data = MakeTempDir();
    int savedScore = 0, savedBalls = 0;
    Vector2 launch;
    {
        PlayWorld first(9, 7, data);
        GameControll* gc = first.gc();
        first.Shoot({0.4f, 1});
        ASSERT_TRUE(first.RunUntil([gc] { return gc->turnsPlayed == 1; }, 30));
        ASSERT_TRUE(first.WaitForAim());  // saved after the advance
        savedScore = gc->score;
        savedBalls = GameControll::totalBall;  // the level's 11, and any extra ball the shot took
        launch = gc->posBallFirst;
        // Unlocking up to 12 does two things. Level 9 counts as unlocked, without which its save
        // would be refused, and the unlocked level differs from the saved one, so starting at 9
        // proves a resume and not a plain start of level 12.
        PlayerPrefs::SetInt("b", 12);
    }
    PlayWorld w(0, 7, data);
    GameControll* gc = w.gc();
    EXPECT_EQ(GameConfig::levelPlaying, 9);
    EXPECT_EQ(GameControll::totalBall, savedBalls);
    EXPECT_EQ(gc->score, savedScore);
    EXPECT_EQ(gc->posBallFirst, launch);
    EXPECT_EQ(gc->txtStage->text(), "Level 9");
}

// The text is the raw content of the ball table and the list holds the ball count expected for
// each line, level 1 first.
struct BallTableCase {
    const char* name;
    std::string text;
    std::vector<int> balls;
    bool reported;  // an error names a bad line
};
void PrintTo(const BallTableCase& c, std::ostream* os) { *os << c.name; }

class BallTable : public ::testing::TestWithParam<BallTableCase> {};

TEST_P(BallTable, OneLevelALine) {
    const BallTableCase& c = GetParam();
    TestAssets assets;
    assets.Write("ball_starting", c.text);
    // The world below starts level 1 from these assets, so they need a map for it beside the ball
    // table; without one the level would fail to load.
    assets.Map(1, {"1,0,0,0,0,0,0,0,0"}, {"5,0,0,0,0,0,0,0,0"});
    PlayWorld w(1, 7, "", assets.dir());
    EXPECT_EQ(GameControll::startBalls, c.balls);
    EXPECT_EQ(PlayWorld::Logged("ball_starting line"), c.reported);
}

// A line that is no number takes the count above it, or 1 on the first line, while counts out of
// range are held between 1 and 10000. In the 32-bit case 4294967299 is 2^32 + 3: cut to 32 bits it
// would give the same 3 as the line above, so only the logged error tells the two apart.
INSTANTIATE_TEST_SUITE_P(Texts, BallTable,
                         ::testing::Values(BallTableCase{"LineFeeds", "3\n4\n5\n", {3, 4, 5}, false},
                                           BallTableCase{"CarriageReturns", "3\r\n4\r\n5\r\n", {3, 4, 5}, false},
                                           BallTableCase{"SpacesAroundTheNumber", " 3 \n\t4\n+5", {3, 4, 5}, false},
                                           BallTableCase{"BadLineTakesTheLineAbove", "3\nfour\n5", {3, 3, 5}, true},
                                           BallTableCase{"BeyondThirtyTwoBits", "3\n4294967299\n5", {3, 3, 5}, true},
                                           BallTableCase{"ZeroOrBelowIsNoCount", "0\n-4\n5", {1, 1, 5}, true},
                                           BallTableCase{"BadFirstLineTakesOne", "x\n4", {1, 4}, true},
                                           BallTableCase{"TooManyBallsCut", "3\n2000000000", {3, 10000}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With both flags false the outcome is left to chance and only its rough share is checked.
struct PlacementCase {
    int before, after;
    bool alwaysAfter, alwaysBefore;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "weights " << c.before << " before, " << c.after << " after";
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, DrawFromTheTwoWeights) {
    PlayWorld w(1);
    RemoteSettingsHandler* remote = RemoteSettingsHandler::remoteSettingsHandler.get();
    ASSERT_NE(remote, nullptr);
    remote->inters_ads_before_ratio = GetParam().before;
    remote->inters_ads_after_ratio = GetParam().after;
    int afters = 0;
    for (int i = 0; i < 200; ++i) {
        w.gc()->SetAdsAfterOrBefore();
        // The comparison adds 1 for a draw of AFTER and 0 otherwise.
        afters += w.gc()->placementIntersAds == GameControll::PlacementIntersAds::AFTER;
    }
    if (GetParam().alwaysAfter) {
        EXPECT_EQ(afters, 200);
    }
    if (GetParam().alwaysBefore) {
        EXPECT_EQ(afters, 0);
    }
    // Equal weights give about 100 of 200 with a standard deviation near 7, so limits of 60 and
    // 140 lie more than five deviations out and a chance failure is very unlikely.
    if (!GetParam().alwaysAfter && !GetParam().alwaysBefore) {
        EXPECT_GT(afters, 60);
        EXPECT_LT(afters, 140);
    }
}

// A weight of zero rules its side out completely, and two zero weights fall to AFTER.
INSTANTIATE_TEST_SUITE_P(Weights, Placement,
                         ::testing::Values(PlacementCase{0, 0, true, false}, PlacementCase{100, 0, false, true},
                                           PlacementCase{0, 5, true, false}, PlacementCase{50, 50, false, false}));

struct InterstitialCase {
    int every, playsBefore;
    bool requested;
};
void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << "every " << c.every << ", " << c.playsBefore << " plays before";
}

class NextLevelInterstitial : public ::testing::TestWithParam<InterstitialCase> {};

// The count before the new play decides. With every = 2, a count of 4 asks for an ad although
// StartPlay then raises it to 5, a count of 5 does not, and an interval of 0 switches the ads off.
TEST_P(NextLevelInterstitial, PacedByPlays) {
    PlayWorld w(1);
    // Both values are set after the world is built, since its own level start has already counted
    // a play.
    FirebaseRemoteConfigController::Instance()->numInterAdsAfterGameSession = GetParam().every;
    GameHelper::gamePlayNum = GetParam().playsBefore;
    auto* ads = Vorn::Ad::ApplovinMaxController::Instance();
    // An ad that is not loaded yet could look like one held back by the pacing, so the test waits
    // until it is ready.
    ASSERT_TRUE(w.RunUntil([&] { return AdNetwork::IsInterstitialReady(ads->interstitialAdUnitId); }, 5));
    // Shows are counted from here, which leaves out any made by the first level start.
    int asked = AdNetwork::Unit(ads->interstitialAdUnitId).shows;
    w.pools()->OffAllObject();
    w.gc()->StartPlay();
    EXPECT_EQ(AdNetwork::Unit(ads->interstitialAdUnitId).shows - asked, GetParam().requested ? 1 : 0);
    EXPECT_EQ(GameHelper::gamePlayNum, GetParam().playsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Plays, NextLevelInterstitial,
                         ::testing::Values(InterstitialCase{2, 4, true}, InterstitialCase{2, 5, false},
                                           InterstitialCase{0, 4, false}, InterstitialCase{1, 3, true}));

TEST(Pause, ClearedBoardRecordsTheWinAndStillPauses) {
    PlayWorld w(3);
    GameControll* gc = w.gc();
    gc->star = 2;
    w.pools()->OffAllObject();  // the last brick has just gone
    // The codes are cleared along with the pieces, because a brick code in a row still to come
    // also counts as a brick left.
    std::fill(gc->keys.begin(), gc->keys.end(), 0);
    w.Frames(1);
    gc->ButtonPause();
    // Winning level 3 moves the unlocked level from 1 to 4, stores the 2 stars under "3" and
    // clears "j", so the finished play is not resumed.
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("3"), 2);
    EXPECT_TRUE(gc->panelPause->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(BackDeviceGame::status, 2);
}

// The counterpart of the cleared board: the same pause with bricks standing leaves "b" at 1 and
// the play resumable.
TEST(Pause, BricksLeftRecordNothing) {
    PlayWorld w(3);
    w.gc()->ButtonPause();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
    EXPECT_TRUE(w.gc()->panelPause->activeSelf());
}

TEST(Pause, BackKeyPausesAndResumes) {
    PlayWorld w(2);
    Input::InjectKey(KeyCode::Escape);
    w.Frames(1);
    EXPECT_TRUE(w.gc()->panelPause->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    // The second press arrives while the time scale is 0, so the key has to be handled in frames
    // where game time stands still.
    Input::InjectKey(KeyCode::Escape);
    w.Frames(1);
    EXPECT_FALSE(w.gc()->panelPause->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
}

// A plain start asks for the cross-promotion panel after 2 s; with no panel on screen the back
// key must still pause.
TEST(Pause, BackKeyPausesOnceTheCrossPromotionPanelOfAPlainStartCloses) {
    PlayWorld w(0);
    w.Seconds(2.5f);
    ASSERT_TRUE(MoreAppController::isShowing);
    EXPECT_EQ(BackDeviceGame::status, 1) << "the panel is on screen";
    MoreAppController::instance->HideSmartMoreApp();
    // The status is back at 0 as soon as the panel is hidden, without a frame in between; the key
    // press below then reaches the pause.
    EXPECT_EQ(BackDeviceGame::status, 0);
    Input::InjectKey(KeyCode::Escape);
    w.Frames(1);
    EXPECT_TRUE(w.gc()->panelPause->activeSelf());
}

TEST(Restart, StartPlayInTheMiddleOfASpedUpVolley) {
    PlayWorld w(2);
    GameControll* gc = w.gc();
    // So many balls keep the volley going long enough for the speed-up to set in; the two
    // assertions after the wait make sure the restart really happens in that state.
    GameControll::totalBall = 300;
    w.Shoot({0.3f, 1});
    w.Seconds(5.5f);
    ASSERT_EQ(BallControll::duplicate, 2);
    ASSERT_TRUE(gc->x2->activeSelf());
    // The retry of a panel: pieces off, the board at the origin, the level's balls.
    w.pools()->OffAllObject();
    w.pools()->transform->SetPosition({0, 0, 0});
    // The table counts from zero, so index 1 is level 2.
    GameControll::totalBall = GameControll::startBalls[1];
    gc->StartPlay();
    EXPECT_EQ(BallControll::duplicate, 1) << "the next volley starts at normal speed";
    EXPECT_FALSE(gc->x2->activeSelf());
    EXPECT_TRUE(gc->endTurn);
    EXPECT_EQ(gc->score, 0);
    EXPECT_EQ(gc->slMoveNext, 0);
    EXPECT_TRUE(gc->groupShootBall->activeSelf());
    EXPECT_FALSE(gc->groupBallComeBack->activeSelf());
    // A second is left for any firing still pending from the 300 balls to show itself.
    w.Seconds(1);
    EXPECT_EQ(w.ActiveBalls(), 0) << "the old volley is not fired on";
    w.Shoot({0, 1});
    ASSERT_TRUE(w.RunUntil([&w] { return w.ActiveBalls() > 0; }, 1));
    w.Frames(1);
    ObjectPooler* pool = w.pools()->ballPooler;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* b = pool->At(i); b->activeInHierarchy()) {
            auto* ball = b->GetComponent<BallControll>();
            // Each active ball has to move at its own normal force; a doubling left over from the
            // old volley would show up here.
            EXPECT_NEAR(ball->rgb->velocity().magnitude(), ball->force, 1e-3f);
        }
}

// Declining goes straight to the end panel. Both the flag and the text are checked, as the player
// only sees the text.
TEST(Continue, DeclinedShowsTheEndPanelAsALoss) {
    PlayWorld w(2);
    GameControll* gc = w.gc();
    gc->SkipAds();
    EXPECT_TRUE(gc->panelEndgame->activeSelf());
    EXPECT_FALSE(ControlEndgame::win);
    EXPECT_EQ(gc->panelEndgame->GetComponent<ControlEndgame>()->txtStatus->text(), "Level Failed");
}
