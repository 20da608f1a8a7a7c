// Finishing a volley at once: the rest of the volley run ahead ends in the same saved game as
// the volley played out, on boards with every kind of piece; the bot's result is the same with
// --bot-finish; the button's timing and the folded sounds.
#include <fstream>
#include <regex>

#include "play/PlayFixture.h"
#include "store/PlayOptions.h"

namespace {
// Boards of level 6 (first row = highest): every brick code, the bombs, the lasers, the extra
// ball and the rotator among bricks strong enough that a volley lasts well past two seconds.
struct Board {
    const char* name;
    Rows codes, numbers;
};
const Board kBoards[] = {
    {"bricks",
     {"1,2,3,4,5,6,1,2,1", "2,1,0,6,5,0,3,4,2", "0,1,1,0,2,0,1,1,0"},
     {"30,12,25,25,25,25,30,12,30", "14,40,0,35,35,0,35,35,14", "0,20,20,0,9,0,20,20,0"}},
    {"bombs and lasers",
     {"1,7,1,8,1,9,1,10,1", "18,1,1,19,1,1,20,1,1", "1,1,0,1,1,0,1,1,0"},
     {"40,3,40,3,40,3,40,3,40", "1,30,30,1,30,30,1,30,30", "25,25,0,25,25,0,25,25,0"}},
    {"pickups and rotators",
     {"1,1,1,1,1,1,1,1,1", "21,24,0,21,0,24,0,21,24", "1,0,2,0,1,0,2,0,1"},
     {"45,45,45,45,45,45,45,45,45", "1,1,0,1,0,1,0,1,1", "20,0,10,0,20,0,10,0,20"}},
};

struct Saved {
    int balls, score, moveTime;
    std::string codes, numbers;
    float x, y;
    bool operator==(const Saved&) const = default;
};
void PrintTo(const Saved& s, std::ostream* os) {
    *os << "f=" << s.balls << " d=" << s.score << " moveTime=" << s.moveTime << " m=" << s.x << " n=" << s.y
        << "\nh=" << s.codes << "\ni=" << s.numbers;
}

Saved ReadSaved() {
    return {PlayerPrefs::GetInt("f"),    PlayerPrefs::GetInt("d"),    PlayerPrefs::GetInt("moveTime"),
            PlayerPrefs::GetString("h"), PlayerPrefs::GetString("i"), PlayerPrefs::GetFloat("m"),
            PlayerPrefs::GetFloat("n")};
}

// One volley of 40 balls along `aim`, played out or finished at once as soon as it may be.
Saved PlayVolley(const TestAssets& assets, Vector2 aim, bool finish, int* finished = nullptr) {
    PlayWorld w(6, 5, "", assets.dir());
    GameControll* gc = w.gc();
    GameControll::totalBall = 40;
    w.Shoot(aim);
    EXPECT_FALSE(gc->endTurn) << "the volley started";
    if (finish) {
        EXPECT_TRUE(w.RunUntil([gc] { return gc->butFinishVolley->activeInHierarchy(); }, 10));
        EXPECT_GE(Time::time - gc->volleyStartTime, 2.0f);
        w.harness().Click(gc->butFinishVolley);
        EXPECT_TRUE(gc->ballEnd) << "the volley ended within the frame of the press";
    }
    EXPECT_TRUE(w.WaitForAim(300));
    if (finished) *finished = w.Sent("\"volley_finish\"");
    return ReadSaved();
}
}  // namespace

class FinishVolley : public ::testing::TestWithParam<Board> {};

TEST_P(FinishVolley, EndsInTheSameSavedGameAsThePlayedVolley) {
    TestAssets assets;
    const Board& b = GetParam();
    assets.Map(6, b.codes + EmptyRows(3), b.numbers + EmptyRows(3));
    for (Vector2 aim : {Vector2(0.35f, 1), Vector2(-0.6f, 1)}) {
        Saved played = PlayVolley(assets, aim, false);
        int events = 0;
        Saved finished = PlayVolley(assets, aim, true, &events);
        EXPECT_EQ(finished, played) << "aim " << aim.x;
        EXPECT_EQ(events, 1);
        EXPECT_NE(played.numbers, "") << "the turn was saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FinishVolley, ::testing::ValuesIn(kBoards), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// The button: not before two seconds, gone after a recall and at the turn end; the sounds of
// the rest of the volley come as one.
TEST(FinishVolleyButton, ShowsFromTwoSecondsUntilTheTurnEndsOrARecall) {
    TestAssets assets;
    assets.Map(6, Rows{"1,1,1,1,1,1,1,1,1"} + EmptyRows(3), Rows{"60,60,60,60,60,60,60,60,60"} + EmptyRows(3));
    PlayWorld w(6, 5, "", assets.dir());
    GameControll* gc = w.gc();
    GameControll::totalBall = 30;
    w.Shoot({0.2f, 1});
    w.RunUntil([gc] { return Time::time - gc->volleyStartTime >= 1.9f; }, 5);
    EXPECT_FALSE(gc->butFinishVolley->activeInHierarchy()) << "not before two seconds";
    gc->ButtonFinishVolley();
    EXPECT_FALSE(gc->finishingVolley) << "refused before two seconds";
    w.Seconds(0.2f);
    ASSERT_TRUE(gc->butFinishVolley->activeInHierarchy());

    w.harness().Click(gc->butFinishVolley);
    EXPECT_TRUE(gc->ballEnd);
    EXPECT_FALSE(gc->finishingVolley);
    EXPECT_FALSE(gc->butFinishVolley->activeInHierarchy());
    EXPECT_FALSE(gc->finishSweep->activeInHierarchy()) << "a headless finish shows no sweep";

    // A recall: no finish after it.
    w.WaitForAim(60);
    w.Shoot({-0.2f, 1});
    w.Seconds(2.2f);
    ASSERT_TRUE(gc->butFinishVolley->activeInHierarchy());
    gc->ButtonBallComeBack();
    w.Frames(1);
    EXPECT_FALSE(gc->butFinishVolley->activeInHierarchy());
    gc->ButtonFinishVolley();
    EXPECT_FALSE(gc->finishingVolley);
}

// The bot finishing every volley it may gets the very same result line as the bot waiting.
TEST(FinishVolleyBot, ResultLineEqualsThePlayedOne) {
    for (auto [level, seed] : {std::pair{12, 3}, std::pair{57, 1}, std::pair{230, 2}}) {
        std::string played, finished, err, data1 = MakeTempDir(), data2 = MakeTempDir();
        std::vector<std::string> args = {"--headless",          "--bot",  "--level",
                                         std::to_string(level), "--seed", std::to_string(seed)};
        auto with = [&](std::vector<std::string> more) {
            auto a = args;
            a.insert(a.end(), more.begin(), more.end());
            return a;
        };
        EXPECT_EQ(RunBinary(with({"--data-dir", data1}), &played, &err), 0) << err;
        EXPECT_EQ(RunBinary(with({"--bot-finish", "--data-dir", data2}), &finished, &err), 0) << err;
        EXPECT_FALSE(played.empty());
        EXPECT_EQ(finished, played) << "level " << level;
        std::ifstream in(data2 + "/analytics.jsonl");
        std::string all((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(all.find("\"volley_finish\""), std::string::npos) << "the bot finished volleys on level " << level;
        std::error_code ec;
        std::filesystem::remove_all(data1, ec);
        std::filesystem::remove_all(data2, ec);
    }
}
