// The endless run and the daily challenge as a player meets them: a run closed mid-way resumes
// its exact board, neither mode touches the level mode's saved game, a day's result, its streak
// and a clock set back, and the records counted as the play goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/Bot.h"
#include "modes/Daily.h"
#include "modes/Endless.h"
#include "modes/ModeKeys.h"
#include "pieces/Item.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphics.h"
#include "play/GameControll.h"
#include "play/UndoFixture.h"
#include "store/PlayOptions.h"
#include "support/Harness.h"

namespace {
using Piece = std::tuple<int, int, int>;  // grid row from the bottom, column, number

// Every brick on the board: its cell on the grid (a resumed board lies at the grid's own
// spacing) and its number.
std::vector<Piece> Board() {
    std::vector<Piece> out;
    GameControll* gc = GameControll::instane.get();
    for (Item* item : FindObjectsOfType<Item>())
        if (item->gameObject->activeInHierarchy()) {
            int cell = item->stt - 9 * gc->slMoveNext;
            out.push_back({cell / 9, cell % 9, item->value});
        }
    std::sort(out.begin(), out.end());
    return out;
}

GameControll* Play() { return GameControll::instane.get(); }

// The play at rest after `turns` turns: aiming, no advance under way.
bool AtRestAfter(int turns) {
    GameControll* gc = Play();
    return gc && gc->turnsPlayed >= turns && gc->endTurn && !gc->boardAdvancing;
}

const char* kLevelKeys[] = {"b", "e", "d", "f", "g", "h", "i", "j", "m", "n", "o", "moveTime"};

std::vector<std::string> LevelSave(const GameHarness& h) {
    std::vector<std::string> out;
    for (const char* k : kLevelKeys)
        out.push_back(std::string(k) + "=" + h.PrefString(k) + "/" + std::to_string(h.PrefInt(k)));
    return out;
}
}  // namespace

TEST(Endless, AClosedRunResumesItsExactBoardAndLeavesTheLevelSaveAlone) {
    // A level in progress first: its saved game must come through the run unchanged.
    GameHarness h({"--level", "12"});
    ASSERT_TRUE(h.RunUntil([] { return Play() && Play()->endTurn; }, 10));
    std::vector<std::string> levelSave = LevelSave(h);
    ASSERT_EQ(h.PrefInt("j"), 1);

    h.Reopen({"--mode", "endless", "--seed", "5", "--bot"});
    ASSERT_TRUE(h.RunUntil([] { return AtRestAfter(6); }, 400));
    std::vector<Piece> before = Board();
    const int balls = GameControll::totalBall, score = Play()->score;
    const std::string title = Play()->txtStage->text();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(h.PrefInt(ModeKeys::endlessPlaying), 1);
    EXPECT_EQ(LevelSave(h), levelSave);

    h.Reopen({"--mode", "endless"});  // no seed: the saved run's own
    ASSERT_TRUE(h.RunUntil([] { return Play() && Play()->endTurn; }, 10));
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(GameControll::totalBall, balls);
    EXPECT_EQ(Play()->score, score);
    EXPECT_EQ(Play()->txtStage->text(), title);
    EXPECT_EQ(h.PrefInt(ModeKeys::endlessSeed), 5);
    EXPECT_EQ(LevelSave(h), levelSave);

    // And the level resumes as it was left.
    h.Reopen({});
    EXPECT_EQ(LevelSave(h), levelSave);
}

TEST(Endless, TheRunEndsOnceWithItsBestsAndEvents) {
    GameHarness h({"--mode", "endless", "--seed", "2", "--bot"});
    ASSERT_TRUE(h.RunUntil([] { return Bot::finished; }, 20000));
    EXPECT_NE(Bot::resultJson.find("\"mode\": \"endless\""), std::string::npos) << Bot::resultJson;
    EXPECT_EQ(h.PrefInt(ModeKeys::endlessPlaying), 0);
    EXPECT_EQ(h.PrefInt(ModeKeys::endlessRuns), 1);
    EXPECT_GT(h.PrefInt(ModeKeys::endlessBestScore), 0);
    EXPECT_GE(h.PrefInt(ModeKeys::endlessBestTurn), 2);
    EXPECT_FALSE(h.HasPref("j")) << "the level mode's saved game is never written";
    int ends = 0, levelEvents = 0;
    for (const std::string& line : h.AnalyticsLines()) {
        ends += line.find("\"endless_end\"") != std::string::npos;
        levelEvents += line.find("\"game_play_level\"") != std::string::npos;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(levelEvents, 0);
    EXPECT_GT(h.PrefInt(ModeKeys::recBricks), 0);
    EXPECT_GT(h.PrefInt(ModeKeys::recBalls), 0);
    EXPECT_GT(h.PrefInt(ModeKeys::recBestVolley), 0);
}

TEST(Daily, ADayWonKeepsItsBestAndTheStreakAndAClockSetBackOpensNoDay) {
    // Three days in a row won by the bot, then the clock set back to the second.
    const char* days[] = {"2027-03-09", "2027-03-10", "2027-03-11"};
    const int dates[] = {20270309, 20270310, 20270311};
    GameHarness h({"--today", days[0], "--daily", days[0], "--bot-continue"});
    for (int i = 0; i < 3; ++i) {
        if (i) h.Reopen({"--today", days[i], "--daily", days[i], "--bot-continue"});
        ASSERT_TRUE(h.RunUntil([] { return Bot::finished; }, 3000));
        ASSERT_NE(Bot::resultJson.find("\"won\""), std::string::npos) << days[i] << ": " << Bot::resultJson;
        EXPECT_GE(h.PrefInt(ModeKeys::dailyStarsPrefix + std::to_string(dates[i])), 1);
        EXPECT_EQ(h.PrefInt(ModeKeys::dailyStreak), i + 1);
        EXPECT_EQ(h.PrefInt(ModeKeys::dailyTriesPrefix + std::to_string(dates[i])), 1);
    }
    EXPECT_EQ(h.PrefInt(ModeKeys::dailyLastSeen), 20270311);
    const int best = h.PrefInt(ModeKeys::dailyBestPrefix + std::string("20270310"));

    // The clock back to the 10th: that day's challenge is a practice, nothing of it is kept.
    h.Reopen({"--today", days[1], "--daily", days[1], "--bot-continue"});
    std::string why;
    EXPECT_FALSE(Daily::CanPlayToday(why));
    EXPECT_NE(why.find("clock"), std::string::npos);
    ASSERT_TRUE(h.RunUntil([] { return Bot::finished; }, 3000));
    EXPECT_EQ(h.PrefInt(ModeKeys::dailyTriesPrefix + std::string("20270310")), 1);
    EXPECT_EQ(h.PrefInt(ModeKeys::dailyBestPrefix + std::string("20270310")), best);
    EXPECT_EQ(h.PrefInt(ModeKeys::dailyLastSeen), 20270311);
    EXPECT_EQ(Daily::StateOf(20270310), Daily::Day::Won);

    // Two days later the streak has lapsed; the best stays.
    h.Reopen({"--today", "2027-03-13"});
    EXPECT_EQ(Daily::CurrentStreak(), 0);
    EXPECT_EQ(h.PrefInt(ModeKeys::dailyStreakBest), 3);
    EXPECT_EQ(Daily::StateOf(20270312), Daily::Day::Missed);
    EXPECT_FALSE(h.HasPref("j")) << "the level mode's saved game is never written";
}

TEST(ModeOptions, BadDatesAndClashingPlaysAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--daily", "2027-02-29"}, "is not a date"},        {{"--daily", "tomorrow"}, "is not a date"},
        {{"--today", "2027-13-01"}, "is not a date"},        {{"--mode", "zen"}, "is not a mode"},
        {{"--mode", "endless", "--level", "3"}, "give one"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"brickvolley"};
        for (const auto& a : c.args) argv.push_back(a.c_str());
        AppOptions o;
        std::string msg;
        EXPECT_EQ(ParseArgs(int(argv.size()), argv.data(), o, msg), ParseOutcome::Usage) << c.args[0];
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
}

TEST(ModeScreens, TheBackKeyClosesTheDailyScreenAndTheRecordsPanelOnly) {
    GameHarness h({"--today", "2027-01-02"});
    h.Seconds(1.5f);
    for (const char* entry : {"ButtonDaily", "ButtonRecords"}) {
        const std::string panel = entry == std::string("ButtonDaily") ? "panelDaily" : "panelRecords";
        h.Click(h.Find(entry));
        h.Seconds(0.5f);
        ASSERT_TRUE(h.Find(panel)->activeInHierarchy()) << panel << " opens";
        h.BackKey();
        h.Seconds(0.3f);
        EXPECT_FALSE(h.Find(panel)->activeInHierarchy()) << panel << " closes";
        GameObject* quit = h.Find("panelOutGame");
        EXPECT_TRUE(quit == nullptr || !quit->activeInHierarchy()) << "no Quit? over it";
    }
    h.BackKey();  // with nothing open the back key asks to quit, as before
    h.Seconds(0.3f);
    EXPECT_TRUE(h.Find("panelOutGame")->activeInHierarchy());
}

// One undo a run or a day's attempt, as in a level: after a turn it puts the board, balls,
// launch point, score and the mode's turn back; it is kept with the mode's own save across a
// reopening, taken once, and the level mode's save never hears of it.
struct ModeUndoCase {
    const char* name;
    std::vector<std::string> args;
    const char *stateKey, *pointKey;
};
class ModeUndo : public ::testing::TestWithParam<ModeUndoCase> {};

TEST_P(ModeUndo, OnceARunKeptWithTheModesSave) {
    const ModeUndoCase& c = GetParam();
    GameHarness h(c.args);
    ASSERT_TRUE(h.RunUntil([] { return AtRestAfter(0); }, 10));
    GameControll* gc = Play();
    EXPECT_FALSE(gc->UndoOffered()) << "nothing to undo before the first turn";
    const TurnState before = TurnStateOf(gc);
    const std::string titleBefore = gc->txtStage->text();
    gc->FireAlong({0.2f, 1});
    ASSERT_TRUE(h.RunUntil([] { return AtRestAfter(1); }, 120));
    const TurnState after = TurnStateOf(gc);
    const std::string titleAfter = gc->txtStage->text();
    ASSERT_NE(after, before);
    ASSERT_TRUE(gc->UndoOffered());
    EXPECT_EQ(h.PrefInt(c.stateKey, -1), 0);
    EXPECT_NE(h.PrefString(c.pointKey), "") << "stored with the turn's save";

    h.Reopen(c.args);
    ASSERT_TRUE(h.RunUntil([] { return AtRestAfter(0); }, 10));
    gc = Play();
    EXPECT_EQ(TurnStateOf(gc), after);
    ASSERT_TRUE(gc->UndoOffered()) << "the resumed play keeps its undo";
    h.Frames(1);
    h.Click(gc->butUndo);
    EXPECT_EQ(TurnStateOf(gc), before);
    EXPECT_EQ(gc->txtStage->text(), titleBefore);
    EXPECT_EQ(h.PrefInt(c.stateKey), 1);
    EXPECT_EQ(h.PrefString(c.pointKey), "");
    EXPECT_FALSE(gc->UndoOffered());

    // The volley played again from the same board ends on the same turn; no second undo.
    gc->FireAlong({0.2f, 1});
    ASSERT_TRUE(h.RunUntil([] { return AtRestAfter(1); }, 120));
    EXPECT_EQ(gc->txtStage->text(), titleAfter);
    EXPECT_FALSE(gc->UndoOffered());
    h.Reopen(c.args);
    ASSERT_TRUE(h.RunUntil([] { return AtRestAfter(0); }, 10));
    EXPECT_FALSE(Play()->UndoOffered());
    int modeEvents = 0, levelEvents = 0;
    for (const std::string& line : h.AnalyticsLines()) {
        modeEvents += line.find(std::string("\"") + c.name + "_undo_turn\"") != std::string::npos;
        levelEvents += line.find("\"undo_turn\"") != std::string::npos;
    }
    EXPECT_EQ(modeEvents, 1);
    EXPECT_EQ(levelEvents, 0);
    EXPECT_FALSE(h.HasPref("j"));
    EXPECT_FALSE(h.HasPref(PlayOptions::undoPoint)) << "the level mode's undo is its own";
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeUndo,
                         ::testing::Values(ModeUndoCase{"endless",
                                                        {"--mode", "endless", "--seed", "5"},
                                                        ModeKeys::endlessUndoState,
                                                        ModeKeys::endlessUndoPoint},
                                           ModeUndoCase{"daily",
                                                        {"--today", "2027-03-09", "--daily", "2027-03-09"},
                                                        ModeKeys::dailyUndoState,
                                                        ModeKeys::dailyUndoPoint}),
                         [](const auto& info) { return std::string(info.param.name); });
