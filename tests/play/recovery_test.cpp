// Damaged data and dead ends: the last level, maps that cannot be loaded, damaged saved games
// and numbers beyond their range. Nothing of this may lock a player out or pass for a win.
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

#include "pieces/Item.h"
#include "platform/core/Application.h"
#include "play/PlayFixture.h"
#include "screens/ControlEndgame.h"
#include "store/Levels.h"

namespace {
// Store values written before the app opens.
struct Pref {
    std::string key;
    enum Type { Int, Float, String } type = Int;
    int i = 0;
    float f = 0;
    std::string s;
};
Pref I(const char* k, int v) { return {k, Pref::Int, v, 0, {}}; }
Pref F(const char* k, float v) { return {k, Pref::Float, 0, v, {}}; }
Pref S(const char* k, std::string v) { return {k, Pref::String, 0, 0, std::move(v)}; }

void Plant(const std::string& data, const std::vector<Pref>& prefs) {
    PlayerPrefs::Open(data + "/prefs.sqlite3");
    for (const Pref& p : prefs) {
        if (p.type == Pref::Int) PlayerPrefs::SetInt(p.key, p.i);
        if (p.type == Pref::Float) PlayerPrefs::SetFloat(p.key, p.f);
        if (p.type == Pref::String) PlayerPrefs::SetString(p.key, p.s);
    }
    PlayerPrefs::Close();
}

// A whole, sound save of level 2: one brick of 4 at cell 8, the lowest row.
std::vector<Pref> SoundSave() {
    return {I("b", 2),
            I("j", 1),
            I("e", 2),
            I("o", 2),
            I("f", 6),
            I("d", 0),
            I("g", 30),
            F("m", 0.5f),
            F("n", -5.445f),
            I("moveTime", 0),
            S("h", "0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0"),
            S("i", "0,0,0,0,0,0,0,0,0,4,0,0,0,0,0,0,0,0")};
}
std::vector<Pref> With(std::vector<Pref> save, const Pref& changed) {
    for (Pref& p : save)
        if (p.key == changed.key) p = changed;
    return save;
}

// Active bricks of the square pool.
std::vector<Item*> Bricks(PlayWorld& w) {
    std::vector<Item*> out;
    ObjectPooler* pool = w.pools()->squarePooler;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* g = pool->At(i); g->activeInHierarchy()) out.push_back(g->GetComponent<Item>());
    return out;
}

// One ball straight up from the launch point; steps until the next aim or the end panel.
void ShootUpOnce(PlayWorld& w) {
    GameControll::totalBall = 1;
    w.Shoot({0, 1});
    w.RunUntil([&w] { return !w.gc()->endTurn; }, 1);
    w.WaitForAim(30);
}
}  // namespace

class Recovery : public ::testing::Test {
protected:
    TestAssets assets;
    std::string data = MakeTempDir();
    void SetUp() override {
        // A brick of 1 straight above the launch point, and a level 2 of two bricks.
        assets.Map(1, Rows{"0,0,0,0,1,0,0,0,0"}, Rows{"0,0,0,0,1,0,0,0,0"});
        assets.Map(2, Rows{"0,1,0,0,0,0,0,1,0"}, Rows{"0,9,0,0,0,0,0,9,0"});
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

// Winning the last map leaves the counter on it; every plain start then plays that level again.
TEST_F(Recovery, AfterTheLastLevelEveryStartPlaysIt) {
    TestAssets one;
    one.Map(1, Rows{"0,0,0,0,1,0,0,0,0"}, Rows{"0,0,0,0,1,0,0,0,0"});
    {
        PlayWorld w(1, 7, data, one.dir());
        EXPECT_EQ(Levels::Last(), 1);
        ShootUpOnce(w);
        ASSERT_TRUE(w.gc()->panelEndgame->activeSelf());
        EXPECT_TRUE(ControlEndgame::win);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    }
    for (int start = 0; start < 3; ++start) {
        PlayWorld w(0, 7, data, one.dir());
        EXPECT_EQ(GameConfig::levelPlaying, 1) << "start " << start;
        EXPECT_TRUE(w.gc()->boardLaidOut);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    }
}

// A counter already past the last map (an older set of maps) is read into range, never lowered.
TEST_F(Recovery, StoredCounterOutsideTheMapsIsReadIntoRange) {
    for (int b : {0, -5, 3, INT_MAX}) {
        Plant(data, {I("b", b), I("j", 0)});
        PlayWorld w(0, 7, data, assets.dir());
        EXPECT_EQ(GameConfig::levelPlaying, b < 1 ? 1 : 2) << "b = " << b;
        EXPECT_TRUE(PlayWorld::Logged("stored unlocked level \"b\": " + std::to_string(b)));
        EXPECT_EQ(PlayerPrefs::GetInt("b"), b) << "nothing is written back at the start";
    }
}

// A level that cannot be loaded, headless: the run fails naming the map, the store keeps its
// values and no win is recorded at quit.
struct LoadFailCase {
    const char* name;
    int level;
    void (*damage)(const TestAssets&);
    const char* named;
};
void PrintTo(const LoadFailCase& c, std::ostream* os) { *os << c.name; }

class LoadFailure : public Recovery, public ::testing::WithParamInterface<LoadFailCase> {};

TEST_P(LoadFailure, FailsTheRunAndRecordsNothing) {
    const LoadFailCase& c = GetParam();
    c.damage(assets);
    Plant(data, {I("b", 1), I("j", 0)});
    {
        GameHarness h({"--level", std::to_string(c.level), "--data-dir", data, "--assets", assets.dir()});
        h.Frames(5);
        EXPECT_TRUE(Application::quitRequested());
        EXPECT_NE(Application::failure().find(c.named), std::string::npos) << Application::failure();
        EXPECT_FALSE(GameControll::instane->boardLaidOut);
        h.Close();  // the quit notification: an empty board must not pass for a cleared level
    }
    PlayerPrefs::Open(data + "/prefs.sqlite3");
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("h")) << "no play was saved";
    PlayerPrefs::Close();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, LoadFailure,
    ::testing::Values(LoadFailCase{"PastTheLastMap", 3, [](const TestAssets&) {}, "mapdata3"},
                      LoadFailCase{"MapIsADirectory", 2,
                                   [](const TestAssets& a) {
                                       std::filesystem::remove(a.dir() + "/mapdata2.txt");
                                       std::filesystem::create_directory(a.dir() + "/mapdata2.txt");
                                   },
                                   "mapdata2"},
                      LoadFailCase{"MapIsADevice", 2,
                                   [](const TestAssets& a) {
                                       std::filesystem::remove(a.dir() + "/mapdata2.txt");
                                       std::filesystem::create_symlink("/dev/zero", a.dir() + "/mapdata2.txt");
                                   },
                                   "mapdata2"},
                      LoadFailCase{"NoBallTable", 2,
                                   [](const TestAssets& a) { std::filesystem::remove(a.dir() + "/ball_starting.txt"); },
                                   "ball_starting"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, LevelPastTheLastMapExitsOneNamingIt) {
    std::string err;
    EXPECT_EQ(RunBinary({"--headless", "--level", "3", "--seconds", "2", "--data-dir", data, "--assets", assets.dir()},
                        nullptr, &err),
              1);
    EXPECT_NE(err.find("mapdata3"), std::string::npos) << err;
    std::ifstream log(data + "/log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("level 3 could not be loaded"), std::string::npos);
}

// In a window the player is told, and is offered the level before.
TEST_F(Recovery, InAWindowANoticeOffersThePreviousLevel) {
    GameHarness h({"--data-dir", data, "--assets", assets.dir(), "--level", "3"});
    Application::isBatchMode = false;  // as in a window: the notice instead of quitting
    h.Frames(3);
    GameControll* gc = GameControll::instane.get();
    ASSERT_TRUE(gc->panelLoadFailed->activeSelf());
    EXPECT_EQ(gc->txtLoadFailed->text(), "Level 3\ncould not be loaded");
    EXPECT_EQ(gc->butLoadFailedBack->GetComponentInChildren<Text>(true)->text(), "Play level 2");
    EXPECT_FALSE(Application::quitRequested());
    h.Seconds(0.35f);  // the notice takes taps once it has opened
    h.Click(gc->butLoadFailedBack);
    h.Frames(2);
    EXPECT_FALSE(gc->panelLoadFailed->activeSelf());
    EXPECT_EQ(GameConfig::levelPlaying, 2);
    EXPECT_TRUE(gc->boardLaidOut);
    EXPECT_TRUE(gc->endTurn);
}

// A damaged save is not resumed: its level starts from the map, "j" is cleared, a line says why.
struct DamagedSaveCase {
    const char* name;
    Pref damage;
    const char* why;
    int level;  // the level that starts instead
};
void PrintTo(const DamagedSaveCase& c, std::ostream* os) { *os << c.name; }

class DamagedSave : public Recovery, public ::testing::WithParamInterface<DamagedSaveCase> {};

TEST_P(DamagedSave, StartsTheLevelFromItsMap) {
    const DamagedSaveCase& c = GetParam();
    Plant(data, With(SoundSave(), c.damage));
    PlayWorld w(0, 7, data, assets.dir());
    EXPECT_TRUE(PlayWorld::Logged(std::string("saved game not resumed: ") + c.why));
    EXPECT_EQ(GameConfig::levelPlaying, c.level);
    EXPECT_EQ(Bricks(w).size(), 2u) << "level 2's map, not the saved brick";
    EXPECT_TRUE(w.gc()->endTurn);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1) << "the fresh play of the map is resumable";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSave,
    ::testing::Values(
        DamagedSaveCase{"ShorterNumbers", S("i", "0,0,4"), "its board has 18 codes but 3 numbers", 2},
        DamagedSaveCase{"CodesNotNumbers", S("h", "0,x,1"), "its board codes \"h\"", 2},
        DamagedSaveCase{"EmptyBoard", S("h", ""), "its board codes \"h\"", 2},
        DamagedSaveCase{"NoBalls", I("f", 0), "its ball count \"f\" = 0", 2},
        DamagedSaveCase{"NegativeBalls", I("f", -5), "its ball count \"f\" = -5", 2},
        DamagedSaveCase{"LaunchPointNotFinite", F("m", std::numeric_limits<float>::infinity()), "its launch point", 2},
        DamagedSaveCase{"LaunchPointOffTheBoard", F("m", 40), "its launch point", 2},
        DamagedSaveCase{"LaunchPointOffTheLine", F("n", 2), "its launch point", 2},
        DamagedSaveCase{"LevelNotALevel", I("e", INT_MIN), "its level \"e\" = -2147483648", 2},
        // Cells that hold no piece at all: codes of no piece (99), as distinct from empty cells (0).
        DamagedSaveCase{"NoPieceInItsCells", S("h", "99,99,99,99,99,99,99,99,99,99,99,99,99,99,99,99,99,99"),
                        "its board holds no piece (18 cells of codes that are no piece)", 2},
        DamagedSaveCase{"NoPieceAmongEmptyCells", S("h", "0,0,0,0,0,0,0,0,0,99,0,0,0,0,0,0,0,0"),
                        "its board holds no piece (1 cells of codes that are no piece)", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A save of a level beyond the unlocked one (a hand edit, a damaged store) would unlock it by a
// win: the unlocked level starts from its map instead and "b" is left as it was.
TEST_F(Recovery, SaveOfALevelNotUnlockedStartsTheUnlockedLevel) {
    Plant(data, With(SoundSave(), I("b", 1)));
    PlayWorld w(0, 7, data, assets.dir());
    EXPECT_TRUE(
        PlayWorld::Logged("saved game not resumed: its level \"e\" = 2 is not unlocked (the unlocked level is 1)"));
    EXPECT_EQ(GameConfig::levelPlaying, 1);
    EXPECT_EQ(Bricks(w).size(), 1u) << "level 1's map";
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 1) << "the fresh play saved is of level 1";
}

// A save keeps the grid's rows only: when the last bricks were below them, on their way to the
// bottom line, the saved board holds none. It is resumed, and the next volley ends the level
// as cleared instead of the play being thrown away.
TEST_F(Recovery, SaveWithNoBrickInItsRowsIsResumedAndWonByTheNextVolley) {
    Plant(data, With(SoundSave(), S("h", "0,0,0,0,0,0,0,0,0,21,0,0,0,0,0,0,0,0")));
    PlayWorld w(0, 7, data, assets.dir());
    EXPECT_FALSE(PlayWorld::Logged("saved game not resumed"));
    EXPECT_EQ(GameConfig::levelPlaying, 2);
    EXPECT_TRUE(Bricks(w).empty());
    w.Shoot({0.3f, 1});
    ASSERT_TRUE(w.RunUntil([&] { return w.gc()->panelEndgame->activeSelf(); }, 60));
    EXPECT_TRUE(ControlEndgame::win);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), std::min(3, Levels::Last()));
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
}

TEST_F(Recovery, SoundSaveIsResumed) {
    Plant(data, SoundSave());
    PlayWorld w(0, 7, data, assets.dir());
    EXPECT_FALSE(PlayWorld::Logged("saved game not resumed"));
    ASSERT_EQ(Bricks(w).size(), 1u);
    EXPECT_EQ(Bricks(w)[0]->value, 4);
    EXPECT_EQ(w.gc()->posBallFirst, Vector2(0.5f, -5.445f));
}

// Numbers from maps and the store at the edge of their type: put back in range, each with a log
// line, and computed without overflow (the sanitizer build aborts on a signed overflow).
TEST_F(Recovery, HugeMapNumbersAndStoredCountsStayInRange) {
    assets.Map(2, Rows{"0,2,0,0,0,0,0,1,0"}, Rows{"0,1073741825,0,0,0,0,0,-2147483648,0"});
    Plant(data, With(With(With(SoundSave(), I("d", INT_MAX)), I("moveTime", INT_MAX)), I("f", INT_MAX)));
    {
        PlayWorld w(0, 7, data, assets.dir());
        GameControll* gc = w.gc();
        EXPECT_EQ(gc->score, INT_MAX);
        EXPECT_EQ(gc->moveTime, GameControll::kMaxMoveTime);
        EXPECT_EQ(GameControll::totalBall, Levels::kMaxBalls);
        EXPECT_TRUE(PlayWorld::Logged("saved \"moveTime\": 2147483647 is outside"));
        EXPECT_TRUE(PlayWorld::Logged("saved balls \"f\": 2147483647 is outside"));
        gc->CalculateScore();  // a brick broken on top of the largest score
        EXPECT_EQ(gc->score, INT_MAX);
    }
    Plant(data, {I("j", 0)});
    PlayWorld w(2, 7, data, assets.dir());
    std::vector<Item*> bricks = Bricks(w);
    ASSERT_EQ(bricks.size(), 2u);
    int most = std::max(bricks[0]->value, bricks[1]->value), least = std::min(bricks[0]->value, bricks[1]->value);
    EXPECT_EQ(most, 2 * Levels::kMaxBrickNumber) << "a double brick of the largest number";
    EXPECT_EQ(least, 1);
    EXPECT_TRUE(PlayWorld::Logged("mapdata2: brick number 1073741825 of cell 7 is outside"));
    EXPECT_TRUE(PlayWorld::Logged("mapdata2: brick number -2147483648 of cell 1 is outside"));
}

TEST_F(Recovery, MaximumScoreOfAVeryLargeMapDoesNotWrap) {
    std::string codes, numbers;
    for (int i = 0; i < 41500; ++i) {
        codes += i ? ",1" : "1";
        numbers += i ? ",1" : "1";
    }
    assets.Write("mapdata6", codes + "." + numbers);  // levels 1 to 5 have maximums of their own
    PlayWorld w(6, 7, data, assets.dir());
    EXPECT_EQ(w.gc()->totalBricks, 41500);
    EXPECT_EQ(w.gc()->maxScore, INT_MAX);
}
