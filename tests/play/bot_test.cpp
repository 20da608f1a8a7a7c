// The bot: whole plays through the binary and in this process, with the balls kept inside the
// board at every frame, also at four times their speed.
#include <regex>

#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "play/PlayFixture.h"
#include "scenes/SceneSettings.h"
#include "screens/ControlEndgame.h"

TEST(BotBinary, WinsTheFirstThreeLevelsAndUnlocksTheFourth) {
    std::string data = MakeTempDir();
    const std::regex line(
        R"re(\{"level": (\d+), "result": "(won|lost|timeout)", "turns": (\d+), "score": (\d+), "stars": ([0-3]), "seconds": (\d+), )re"
        R"re("best_volley": (\d+), "max_score": (\d+), "balls": (\d+), "recalls": 0\}\n)re");
    for (int level = 1; level <= 3; ++level) {
        std::string out, err;
        int rc = RunBinary({"--headless", "--bot", "--level", std::to_string(level), "--seed", "7", "--data-dir", data},
                           &out, &err);
        EXPECT_EQ(rc, 0) << err;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(out, m, line)) << "one JSON line, got: " << out;
        EXPECT_EQ(m[1], std::to_string(level));
        EXPECT_EQ(m[2], "won");
        EXPECT_GE(std::stoi(m[3]), 1);
        EXPECT_GE(std::stoi(m[5]), 1) << "a won level has at least one star";
    }
    ASSERT_TRUE(PlayerPrefs::Open(data + "/prefs.sqlite3"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
    for (const char* level : {"1", "2", "3"})
        EXPECT_GE(PlayerPrefs::GetInt(level), 1) << "best stars of level " << level;
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

// A plain start on a fresh install: the cross-promotion panel opens over level 1 two seconds
// in; the bot closes it by its button and plays on, and no link is opened.
TEST(BotBinary, PlainStartClosesTheCrossPromotionAndPlays) {
    std::string data = MakeTempDir(), out, err;
    int rc =
        RunBinary({"--headless", "--bot", "--seed", "3", "--data-dir", data, "--seconds", "300", "--log"}, &out, &err);
    EXPECT_EQ(rc, 0) << err;
    EXPECT_NE(out.find(R"("level": 1, "result": "won")"), std::string::npos) << out;
    EXPECT_EQ(err.find("OpenURL"), std::string::npos) << "the bot pressed a cross-promotion entry";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

namespace {
// Every active ball inside the walls, above the floor and below the ceiling (world units).
int BallsOutside(ObjectPooler* pool) {
    namespace S = SceneSettings;
    const float r = S::kBallRadius, slack = 0.02f;
    int out = 0;
    for (int i = 0; i < pool->Count(); ++i) {
        GameObject* b = pool->At(i);
        if (!b->activeInHierarchy()) continue;
        Vector3 p = b->transform->position();
        bool inside = std::fabs(p.x) <= S::kWallInnerX - r + slack && p.y >= S::kFloorTop + r - slack &&
                      p.y <= S::kBoardTop - r + slack;
        if (!inside) ++out;
    }
    return out;
}
}  // namespace

struct LongRunCase {
    const char* name;
    bool fourTimes;  // every volley sped up twice as soon as it is fired
};
void PrintTo(const LongRunCase& c, std::ostream* os) { *os << c.name; }

class BotLongRun : public ::testing::TestWithParam<LongRunCase> {};

TEST_P(BotLongRun, BallsNeverLeaveTheBoard) {
    for (int level : {4, 6, 8, 10}) {
        PlayWorld w(level, 11);
        Bot::Spawn();
        GameControll* gc = w.gc();
        int outside = 0, frames = 0, spedUp = -1;
        while (!Bot::finished && frames < 60 * 1200) {
            if (GetParam().fourTimes && !gc->endTurn && gc->turnsPlayed != spedUp && w.ActiveBalls() > 0) {
                spedUp = gc->turnsPlayed;  // both speed-ups at once: every ball at 4x from now on
                BallControll::SpeedUpAll();
                BallControll::SpeedUpAll();
                BallControll::duplicate = 4;
            }
            w.Frames(1);
            ++frames;
            outside += BallsOutside(w.pools()->ballPooler);
        }
        EXPECT_TRUE(Bot::finished) << "level " << level;
        EXPECT_EQ(outside, 0) << "level " << level << ": " << Bot::resultJson;
        EXPECT_NE(Bot::resultJson.find("\"result\": \"won\""), std::string::npos) << Bot::resultJson;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BotLongRun,
                         ::testing::Values(LongRunCase{"NormalSpeed", false}, LongRunCase{"FourTimes", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LossCase {
    const char* name;
    bool acceptContinue;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class BotLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(BotLoss, BricksTooStrongReachTheBottomLine) {
    TestAssets assets;
    // A full wall of strong bricks low on the board: three balls cannot break it in time.
    Rows codes = EmptyRows(4) + Rows{"1,1,1,1,1,1,1,1,1"} + EmptyRows(4);
    Rows numbers = EmptyRows(4) + Rows{"99,99,99,99,99,99,99,99,99"} + EmptyRows(4);
    assets.Map(1, codes, numbers);
    PlayWorld w(1, 7, "", assets.dir());
    Bot::acceptContinue = GetParam().acceptContinue;
    Bot::Spawn();
    bool movedUp = false;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            movedUp = movedUp || CheckGameEndFail::checkWatchedVideos;
            return Bot::finished;
        },
        600));
    EXPECT_NE(Bot::resultJson.find("\"result\": \"lost\""), std::string::npos) << Bot::resultJson;
    EXPECT_EQ(movedUp, GetParam().acceptContinue) << "the continue is taken only when asked for";
    EXPECT_TRUE(w.gc()->panelEndgame->activeSelf());
    EXPECT_FALSE(ControlEndgame::win);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
}

INSTANTIATE_TEST_SUITE_P(Offers, BotLoss, ::testing::Values(LossCase{"Declines", false}, LossCase{"Continues", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lattice of rotators under strong bricks: the balls are flung up again and again and a
// volley never ends by itself. The bot recalls it after 60 game seconds, as a player would.
struct RecallCase {
    const char* name;
    float recallAfter;
    bool volleyPastLimit;  // some volley flew longer than 60 s (plus the flight home)
};
void PrintTo(const RecallCase& c, std::ostream* os) { *os << c.name; }
class BotRecall : public ::testing::TestWithParam<RecallCase> {};

TEST_P(BotRecall, VolleysOnARotatorLatticeEndWithinAMinute) {
    TestAssets assets;
    Rows codes = Rows{"1,1,1,1,1,1,1,1,1"}, numbers = Rows{"500,500,500,500,500,500,500,500,500"};
    for (int row = 0; row < 7; ++row) {
        codes = codes + Rows{"24,24,24,24,24,24,24,24,24"};
        numbers = numbers + EmptyRows(1);
    }
    assets.Map(1, codes + EmptyRows(1), numbers + EmptyRows(1));
    PlayWorld w(1, 1, "", assets.dir());
    Bot* bot = Bot::Spawn();
    bot->recallAfter = GetParam().recallAfter;
    bot->timeLimit = 240;
    float flying = 0, longest = 0;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            flying = w.gc() && !w.gc()->endTurn ? flying + 1.0f / 60 : 0;
            longest = std::max(longest, flying);
            return Bot::finished;
        },
        300));
    EXPECT_EQ(longest > 62, GetParam().volleyPastLimit) << "longest volley " << longest << " s: " << Bot::resultJson;
    bool recalled = Bot::resultJson.find("\"recalls\": 0}") == std::string::npos;
    EXPECT_EQ(recalled, !GetParam().volleyPastLimit) << Bot::resultJson;
}

INSTANTIATE_TEST_SUITE_P(Limits, BotRecall,
                         ::testing::Values(RecallCase{"RecallsAfterAMinute", 60, false},
                                           RecallCase{"NeverRecalling", 1e9f, true}),
                         [](const auto& info) { return std::string(info.param.name); });
