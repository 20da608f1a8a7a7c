// The board advance: the step and its timing, empty stretches, both ways a level is won,
// and the move-up of an earned continue.
#include <algorithm>

#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/Item.h"
#include "play/PlayFixture.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"

namespace {
float BoardY() { return GameControll::instane->ObjectPooling->position().y; }

// A one-ball volley straight up; steps until the turn has ended.
void ShootUpOnce(PlayWorld& w) {
    GameControll::totalBall = 1;
    w.Shoot({0, 1});
    ASSERT_TRUE(w.RunUntil([&w] { return w.gc()->turnsPlayed == 1; }, 20));
}
}  // namespace

TEST(Advance, OneStepOfPointSevenFourAtThreeUnitsASecond) {
    TestAssets assets;
    assets.Map(1, Rows{"1,0,0,0,0,0,0,0,1"} + EmptyRows(8), Rows{"50,0,0,0,0,0,0,0,50"} + EmptyRows(8));
    PlayWorld w(1, 7, "", assets.dir());
    GameControll* gc = w.gc();
    ShootUpOnce(w);
    float t0 = Time::time;
    EXPECT_FALSE(gc->endTurn);
    w.RunUntil([&] { return Time::time >= t0 + 0.25f; }, 1);
    EXPECT_EQ(BoardY(), 0) << "the board waits 0.3 s";
    w.RunUntil([&] { return Time::time >= t0 + 0.33f; }, 1);
    float y1 = BoardY(), t1 = Time::time;
    EXPECT_LT(y1, 0) << "moving once 0.3 s have passed";
    w.RunUntil([&] { return Time::time >= t1 + 0.1f; }, 1);
    EXPECT_NEAR((BoardY() - y1) / (Time::time - t1), -3, 0.01f) << "3 units a second";
    EXPECT_FALSE(gc->endTurn);
    ASSERT_TRUE(w.RunUntil([gc] { return gc->endTurn; }, 2));
    EXPECT_LT(Time::time - t0, 0.3f + 0.74f / 3 + 0.05f);
    EXPECT_FLOAT_EQ(BoardY(), -0.74f);
    EXPECT_EQ(gc->slMoveNext, 1);
    EXPECT_EQ(gc->moveTime, 1);
}

TEST(Advance, EmptyStretchesAreSkipped) {
    TestAssets assets;
    // One brick line, four empty lines, then an empty first board.
    assets.Map(1, Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(13), Rows{"0,0,0,0,3,0,0,0,0"} + EmptyRows(13));
    PlayWorld w(1, 7, "", assets.dir());
    GameControll* gc = w.gc();
    ShootUpOnce(w);
    bool aimedEarly = false;
    ASSERT_TRUE(w.RunUntil(
        [gc, &aimedEarly] {
            aimedEarly = aimedEarly || (gc->endTurn && gc->slMoveNext < 5);
            return gc->endTurn;
        },
        10));
    EXPECT_FALSE(aimedEarly) << "no aim while the board is still stepping down";
    EXPECT_TRUE(PlayWorld::Logged("Next Turn"));
    EXPECT_EQ(gc->slMoveNext, 5);
    EXPECT_EQ(gc->loaded, 126);
    EXPECT_NEAR(BoardY(), -5 * 0.74f, 1e-4f);
    EXPECT_TRUE(gc->CheckBricksInView());
    EXPECT_EQ(PlayWorld::ActiveIn(w.pools()->squarePooler), 1);
    EXPECT_FALSE(gc->panelEndgame->activeSelf());
}

struct WinCase {
    const char* name;
    bool byBlast;  // the last brick goes in a blast: its number stays in the lists
    GameControll::PlacementIntersAds placement;
};
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class WinPath : public ::testing::TestWithParam<WinCase> {};

TEST_P(WinPath, EndPanelAndRecords) {
    const WinCase& c = GetParam();
    TestAssets assets;
    if (c.byBlast)  // a horizontal bomb straight above the launch point, a brick of 5 in its row
        assets.Map(1, EmptyRows(4) + Rows{"0,1,0,0,7,0,0,0,0"} + EmptyRows(4),
                   EmptyRows(4) + Rows{"0,5,0,0,1,0,0,0,0"} + EmptyRows(4));
    else
        assets.Map(1, EmptyRows(4) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(4),
                   EmptyRows(4) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(4));
    assets.Map(2, Rows{"1,0,0,0,0,0,0,0,0"}, Rows{"1,0,0,0,0,0,0,0,0"});  // so level 1 unlocks one more
    PlayWorld w(1, 7, "", assets.dir());
    GameControll* gc = w.gc();
    gc->placementIntersAds = c.placement;
    ShootUpOnce(w);
    // The moment the win is decided: at the turn end, or when the advance arrives.
    if (c.byBlast) {
        ASSERT_TRUE(w.RunUntil([] { return BoardY() <= -0.74f + 1e-4f; }, 3));
    }
    float decided = Time::time;
    bool after = c.placement == GameControll::PlacementIntersAds::AFTER;
    ASSERT_TRUE(w.RunUntil([gc] { return gc->panelEndgame->activeSelf(); }, 2));
    EXPECT_NEAR(Time::time - decided, after ? 0.0f : 0.3f, 0.04f);
    EXPECT_FALSE(gc->endTurn) << "no aim once the level is won";
    EXPECT_EQ(PlayWorld::Logged("Next LVL"), !c.byBlast);
    EXPECT_EQ(PlayWorld::Logged("Next Turn"), c.byBlast);
    EXPECT_TRUE(ControlEndgame::win);
    EXPECT_EQ(BackDeviceGame::status, 3) << "10 while the panel opens, then the panel's own";
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
    EXPECT_EQ(w.Sent(R"("event":"LEVEL_LENGTH")"), c.byBlast ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, WinPath,
                         ::testing::Values(WinCase{"TurnEndAfter", false, GameControll::PlacementIntersAds::AFTER},
                                           WinCase{"TurnEndBefore", false, GameControll::PlacementIntersAds::BEFORE},
                                           WinCase{"AdvanceAfter", true, GameControll::PlacementIntersAds::AFTER},
                                           WinCase{"AdvanceBefore", true, GameControll::PlacementIntersAds::BEFORE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Advance, WinOnAnOldLevelKeepsTheCounter) {
    TestAssets assets;
    assets.Map(1, EmptyRows(4) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(4),
               EmptyRows(4) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(4));
    std::string data = MakeTempDir();
    {
        PlayerPrefs::Open(data + "/prefs.sqlite3");
        PlayerPrefs::SetInt("b", 9);
        PlayerPrefs::Close();
    }
    PlayWorld w(1, 7, data, assets.dir());
    ShootUpOnce(w);
    ASSERT_TRUE(w.RunUntil([&w] { return w.gc()->panelEndgame->activeSelf(); }, 2));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
}

struct MoveUpCase {
    int loaded, slMoveNext;
    int loadedAfter, slMoveNextAfter;
};
void PrintTo(const MoveUpCase& c, std::ostream* os) { *os << "loaded " << c.loaded << ", moved " << c.slMoveNext; }

class MoveUp : public ::testing::TestWithParam<MoveUpCase> {};

TEST_P(MoveUp, FourStepsUpAfterAnEarnedContinue) {
    const MoveUpCase& c = GetParam();
    PlayWorld w(2);
    GameControll* gc = w.gc();
    gc->ObjectPooling->SetPosition({0, -2.22f, 0});
    gc->loaded = c.loaded;
    gc->slMoveNext = c.slMoveNext;
    PlayerPrefs::SetInt("j", 0);  // the bottom line had written it
    gc->panelContinue->SetActive(true);
    gc->FinishAds();
    EXPECT_FALSE(gc->panelContinue->activeSelf());
    EXPECT_EQ(BackDeviceGame::status, 0);
    w.Seconds(0.45f);
    EXPECT_FLOAT_EQ(BoardY(), -2.22f) << "the board waits 0.5 s";
    ASSERT_TRUE(w.RunUntil([gc] { return gc->slMoveNext != GetParam().slMoveNext; }, 3));
    EXPECT_NEAR(BoardY(), -2.22f + 4 * 0.74f, 1e-4f);
    EXPECT_EQ(gc->loaded, c.loadedAfter);
    EXPECT_EQ(gc->slMoveNext, c.slMoveNextAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
    EXPECT_TRUE(CheckGameEndFail::checkWatchedVideos);
    EXPECT_TRUE(gc->endTurn) << "the player aims at once";
    // The saved strings start at cell 9 x slMoveNext; below cell 0 they hold empty cells.
    std::string h = PlayerPrefs::GetString("h");
    size_t entries = size_t(std::count(h.begin(), h.end(), ',')) + 1;
    EXPECT_EQ(int(entries), int(gc->keysDim.size()) - 9 * c.slMoveNextAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveUp,
                         ::testing::Values(MoveUpCase{117, 5, 81, 1}, MoveUpCase{77, 2, 77, -2},
                                           MoveUpCase{90, 4, 54, 0}));

// The bottom line is reached while the advance is still stepping, and the continue is taken at
// once: the move-up starts from where that advance comes to rest, so exactly four rows leave
// the grid and every brick code below `loaded` still has its brick on the board.
TEST(Advance, ContinueTakenMidAdvanceLosesNoRow) {
    TestAssets assets;
    Rows codes, numbers;
    for (int r = 0; r < 20; ++r) {
        codes.push_back("1,0,0,0,0,0,0,0,0");
        numbers.push_back("999,0,0,0,0,0,0,0,0");
    }
    assets.Map(1, codes, numbers);
    PlayWorld w(1, 7, "", assets.dir());
    GameControll* gc = w.gc();
    for (int turn = 0; turn < 10 && !gc->panelContinue->activeSelf(); ++turn) {
        GameControll::totalBall = 1;
        w.Shoot({0, 1});
        w.RunUntil([gc] { return gc->panelContinue->activeSelf() || (gc->endTurn && gc->ballEnd); }, 30);
    }
    ASSERT_TRUE(gc->panelContinue->activeSelf());
    EXPECT_TRUE(gc->boardAdvancing) << "the brick reached the line while the board was stepping";
    int loadedAtRest = gc->loaded + 9;  // the advance still brings in its row
    gc->FinishAds();
    ASSERT_TRUE(w.RunUntil([gc] { return PlayerPrefs::GetInt("j") == 1 && !gc->boardAdvancing && gc->endTurn; }, 5));
    w.Frames(2);
    EXPECT_EQ(gc->loaded, loadedAtRest - 36);
    std::vector<bool> live(gc->keys.size());
    ObjectPooler* pool = w.pools()->squarePooler;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* g = pool->At(i); g->activeInHierarchy()) live[size_t(g->GetComponent<Item>()->stt)] = true;
    for (int k = 0; k < gc->loaded; ++k)
        if (gc->keys[size_t(k)] == 1) {
            EXPECT_TRUE(live[size_t(k)]) << "cell " << k << " left the board for good";
        }

    // And the play goes on: every turn ends with an aim again, or with the end of the play.
    for (int turn = 0; turn < 8 && !gc->panelEndgame->activeSelf() && !gc->panelContinue->activeSelf(); ++turn) {
        GameControll::totalBall = 1;
        w.Shoot({0, 1});
        ASSERT_TRUE(w.RunUntil(
            [gc] {
                return gc->panelEndgame->activeSelf() || gc->panelContinue->activeSelf() ||
                       (gc->endTurn && gc->ballEnd);
            },
            30))
            << "turn " << turn << ": the board never came to rest with a brick in view";
    }
}
