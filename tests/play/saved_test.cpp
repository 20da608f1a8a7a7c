// The saved game in progress: the strings of the board, what a restore lays out, and when
// the play stops being resumable.
#include <algorithm>

#include "pieces/Item.h"
#include "play/PlayFixture.h"

namespace {
// Unlike the map parser, this keeps empty tokens, so a stray comma in a saved string shows up as
// an extra entry. The result has one entry more than there are commas, and an empty string gives
// one empty entry.
std::vector<std::string> Entries(const std::string& s) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(',', from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// The saved order runs from the highest cell down to cell 0. For a board of 81 cells, cell 8 is
// therefore entry 80 - 8 = 72, after 72 zeros and before the eight cells 7 to 0.
std::vector<std::string> OneRowSaved(const char* cell8) {
    std::vector<std::string> want(72, "0");
    want.push_back(cell8);
    want.insert(want.end(), 8, "0");
    return want;
}

// Looks in the square pool alone and returns null when no brick is active there. A second brick
// fails the test but does not stop it.
Item* OnlyBrick(PlayWorld& w) {
    ObjectPooler* pool = w.pools()->squarePooler;
    Item* found = nullptr;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* g = pool->At(i); g->activeInHierarchy()) {
            EXPECT_EQ(found, nullptr) << "one brick only";
            found = g->GetComponent<Item>();
        }
    return found;
}
}  // namespace

class SavedGame : public ::testing::Test {
protected:
    TestAssets assets;
    // The directory outlives each PlayWorld, so opening a second one on it acts as starting the
    // app again with the store the first one left.
    std::string data = MakeTempDir();
    void SetUp() override {
        assets.Map(1, {"1,0,0,0,0,0,0,0,0"}, {"7,0,0,0,0,0,0,0,0"});
        assets.Map(2, {"2,0,0,0,0,0,0,0,0"}, {"5,0,0,0,0,0,0,0,0"});
    }
    void TearDown() override {
        // With an error code the removal reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

TEST_F(SavedGame, LevelStartWritesTheBoardAsAMap) {
    PlayWorld w(1, 7, data, assets.dir());
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
    // The strings have the order of a map section, so a restore can send them through the same
    // parse.
    EXPECT_EQ(Entries(PlayerPrefs::GetString("h")), OneRowSaved("1"));
    EXPECT_EQ(Entries(PlayerPrefs::GetString("i")), OneRowSaved("7"));
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("o"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("f"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("g"), 30);
    EXPECT_EQ(PlayerPrefs::GetFloat("n"), -5.445f);
}

TEST_F(SavedGame, RestoreLaysTheSameBrickOut) {
    { PlayWorld w(1, 7, data, assets.dir()); }
    PlayWorld w(0, 7, data, assets.dir());
    GameControll* gc = w.gc();
    // The 81 saved cells gain another 72, which makes 153. They are added above the top, so cell 8
    // is still cell 8.
    EXPECT_EQ(gc->keys.size(), 153u) << "every parse adds 72 empty cells";
    Item* brick = OnlyBrick(w);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->stt, 8);
    EXPECT_EQ(brick->value, 7);
    EXPECT_EQ(Vector2(brick->transform->position()), gc->posSpawnItem[8]);
}

TEST_F(SavedGame, StringsStartAtTheLowestRowOnTheGrid) {
    PlayWorld w(1, 7, data, assets.dir());
    GameControll* gc = w.gc();
    int n = int(gc->keysDim.size());
    // Two rows have left the grid at the bottom, so their 18 cells are missing from the end of the
    // string.
    gc->slMoveNext = 2;
    gc->SaveGame();
    EXPECT_EQ(int(Entries(PlayerPrefs::GetString("h")).size()), n - 18);
    gc->slMoveNext = -2;  // after a continue early in the level
    gc->SaveGame();
    auto h = Entries(PlayerPrefs::GetString("h"));
    ASSERT_EQ(int(h.size()), n + 18);
    EXPECT_TRUE(std::all_of(h.end() - 18, h.end(), [](const std::string& e) { return e == "0"; }));
    // The string runs downwards and the 18 new zeros follow cell 0, so cell 8 is still entry 81 -
    // 1 - 8 = 72.
    EXPECT_EQ(h[size_t(n - 1 - 8)], "1") << "cell 8 keeps its place before the empty cells";
}

TEST_F(SavedGame, ContinueEarlyShiftsTheRestoredBoardUp) {
    {
        PlayWorld w(1, 7, data, assets.dir());
        w.gc()->slMoveNext = -2;
        w.gc()->SaveGame();
    }
    PlayWorld w(0, 7, data, assets.dir());
    Item* brick = OnlyBrick(w);
    ASSERT_NE(brick, nullptr);
    // The parse takes the last token as cell 0, so the 18 zeros become cells 0 to 17 and the brick
    // moves to 8 + 18 = 26.
    EXPECT_EQ(brick->stt, 26) << "old cell 8 is cell 26, two empty rows below it";
}

TEST_F(SavedGame, LaunchPointRestoredExactly) {
    {
        PlayWorld w(1, 7, data, assets.dir());
        // 2.75 has an exact float form, so the comparisons can ask for equality.
        w.gc()->posBallFirst = {2.75f, -5.445f};
        w.gc()->SaveGame();
        EXPECT_EQ(PlayerPrefs::GetFloat("m"), 2.75f);
    }
    PlayWorld w(0, 7, data, assets.dir());
    EXPECT_EQ(w.gc()->posBallFirst, Vector2(2.75f, -5.445f));
    EXPECT_EQ(Vector2(w.gc()->ballImageStart->transform->position()), Vector2(2.75f, -5.445f));
}

struct DoubleCase {
    const char* name;
    bool hit;
    const char* code;
    const char* number;
    int shown;
};
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

class SavedDouble : public SavedGame, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(SavedDouble, DoubledOnlyUntilHit) {
    const DoubleCase& c = GetParam();
    {
        // The store is written and closed before PlayWorld opens the same file. "b" is the
        // unlocked level, set here to the level about to be played.
        PlayerPrefs::Open(data + "/prefs.sqlite3");
        PlayerPrefs::SetInt("b", 2);
        PlayerPrefs::Close();
        PlayWorld w(2, 7, data, assets.dir());
        Item* brick = OnlyBrick(w);
        ASSERT_NE(brick, nullptr);
        ASSERT_EQ(brick->value, 10);
        // One hit takes the brick from 10 to 9, which is not twice any whole number, so it has to
        // be saved as a plain brick of 9.
        if (c.hit) brick->TakeDamage();
        w.gc()->SaveGame();
        EXPECT_EQ(Entries(PlayerPrefs::GetString("h"))[72], c.code);
        EXPECT_EQ(Entries(PlayerPrefs::GetString("i"))[72], c.number);
    }
    PlayWorld w(0, 7, data, assets.dir());
    Item* brick = OnlyBrick(w);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->value, c.shown);
}

// An unhit brick is saved as code 2 with 5, and the restore doubles it to 10 again. Saving the
// shown 10 under code 2 would bring it back as 20.
INSTANTIATE_TEST_SUITE_P(Cases, SavedDouble,
                         ::testing::Values(DoubleCase{"NeverHit", false, "2", "5", 10},
                                           DoubleCase{"HitOnce", true, "1", "9", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGame, WonPlayIsNotResumed) {
    {
        PlayWorld w(1, 7, data, assets.dir());
        w.gc()->WinGame();
        EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    }
    PlayWorld w(0, 7, data, assets.dir());
    EXPECT_EQ(GameConfig::levelPlaying, 2);
    // The shown 10 is level 2's number 5 doubled; the brick of the won level had 7.
    EXPECT_EQ(OnlyBrick(w)->value, 10) << "level 2 from its map";
}

TEST_F(SavedGame, QuitMidTurnWritesNothing) {
    std::string h;
    {
        PlayWorld w(1, 7, data, assets.dir());
        h = PlayerPrefs::GetString("h");
        // This marks the state in memory: if quitting during the turn saved it, "m" would read 1
        // below instead of the 0 from the level start.
        w.gc()->posBallFirst = {1, -5.445f};  // changed, not saved
        w.Shoot({0.3f, 1});
        w.Frames(10);
    }
    ASSERT_TRUE(PlayerPrefs::Open(data + "/prefs.sqlite3"));
    EXPECT_EQ(PlayerPrefs::GetString("h"), h);
    EXPECT_EQ(PlayerPrefs::GetFloat("m"), 0.0f);
    // The play stays resumable, from the board saved before the shot.
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
    PlayerPrefs::Close();
}
