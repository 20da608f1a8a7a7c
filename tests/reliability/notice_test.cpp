// What the player is told in the window: a store set aside, a saved game not resumed, a disk
// that fills up mid-game. Each shows in the notice strip and is logged once.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/Bot.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Object.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/NoticeBar.h"
#include "support/Harness.h"

namespace {
// The strip's text while it is up, empty while it is not.
std::string Shown(GameHarness& h) {
    GameObject* strip = h.Find("NoticeStrip");
    if (!strip || !strip->activeInHierarchy()) return {};
    return h.Find("NoticeText")->GetComponent<Text>()->text();
}

size_t LinesWith(const std::string& what) {
    size_t n = 0;
    for (const std::string& l : Log::Recent()) n += l.find(what) != std::string::npos;
    return n;
}
}  // namespace

TEST(Notices, DamagedStoreIsShownOverTheHomeScreenThenGoes) {
    GameHarness h;
    h.Close();
    std::ofstream(h.dataDir() + "/prefs.sqlite3", std::ios::trunc) << "scribbled over";
    h.Reopen();
    h.Frames(2);
    EXPECT_EQ(Shown(h), "Saved progress could not be read.\nIt was kept aside; the game starts afresh.");
    h.Seconds(NoticeBar::kSeconds + 0.5f);
    EXPECT_EQ(Shown(h), "");
}

TEST(Notices, ShownInThePlayersLanguage) {
    GameHarness h;
    h.Close();
    std::ofstream(h.dataDir() + "/prefs.sqlite3", std::ios::trunc) << "scribbled over";
    h.Reopen({"--language", "de"});
    h.Frames(2);
    EXPECT_EQ(Shown(h),
              "Der gespeicherte Fortschritt war nicht lesbar.\nEr wurde beiseitegelegt; das Spiel beginnt neu.");
    EXPECT_EQ(Notice::Showing(), "Saved progress could not be read.\nIt was kept aside; the game starts afresh.")
        << "kept in English for the log and the queue";
}

TEST(Notices, SavedGameNotResumedIsShown) {
    GameHarness h;
    h.Close();
    PlayerPrefs::Open(h.dataDir() + "/prefs.sqlite3");
    PlayerPrefs::SetInt("j", 1);
    PlayerPrefs::SetInt("e", 900000);
    PlayerPrefs::Close();
    h.Reopen({"--bot"});  // it presses Play, which resumes a saved game
    h.Seconds(1);
    EXPECT_EQ(Shown(h), "The saved game could not be resumed.\nThe level starts again.");
}

TEST(Notices, QueuedOnceAndShownOneAfterAnother) {
    GameHarness h;
    Notice::Post("first");
    Notice::Post("second");
    Notice::Post("first");
    h.Frames(2);
    EXPECT_EQ(Shown(h), "first");
    h.Seconds(NoticeBar::kSeconds + 0.1f);
    EXPECT_EQ(Shown(h), "second");
    h.Seconds(NoticeBar::kSeconds + 0.1f);
    EXPECT_EQ(Shown(h), "");
}

// The data directory's files may not grow past their size while the bot plays: every save
// fails as on a full disk. The game plays on, says so once, and saves again once it can.
TEST(Notices, DiskFullMidGameIsShownAndLoggedOnce) {
    GameHarness h({"--bot", "--level", "12"});
    h.Seconds(2);
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit none = old;
    none.rlim_cur = 0;
    Log::ClearRecent();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    bool shown = false;
    for (int i = 0; i < 30 * 60 && !Bot::finished; ++i) {
        h.Frames(1);
        shown |= Shown(h) == "Progress cannot be saved:\nthe disk is full" ||
                 Shown(h) == "Progress cannot be saved:\nthe save file cannot be written";
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(shown);
    // One line for each spell of failing writes (a write inside the files' old size may land
    // between two), none for the saves dropped meanwhile.
    size_t spells = LinesWith("progress is kept while the game runs");
    EXPECT_GE(spells, 1u);
    EXPECT_EQ(LinesWith("PlayerPrefs: could not"), spells);
    EXPECT_EQ(LinesWith("PlayerPrefs: dropped") + LinesWith("not committed"), 0u);
    // Writes work again: the next one lands and says so.
    PlayerPrefs::SetInt("after", 1);
    EXPECT_EQ(LinesWith("work again ("), spells);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

// A damaged starting-ball table: the levels still start (a bad line takes the count above it),
// and the player is told once that the installation is damaged.
TEST(Notices, DamagedBallTableIsShownOnceAndLoggedInOneLine) {
    const std::string assets = MakeTempDir();
    std::filesystem::copy(BV_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets + "/ball_starting.txt", std::ios::trunc) << "3\nfour\n\xff\xfe\n5\n";
    Log::ClearRecent();
    GameHarness h({"--assets", assets, "--level", "1"});
    h.Frames(2);
    EXPECT_EQ(Shown(h), "Some game files are damaged.\nReinstalling the game mends them.");
    EXPECT_EQ(LinesWith("ball_starting line"), 1u);
    EXPECT_EQ(LinesWith("ball_starting line 2: 'four' is not a count of balls; using 3 (and 1 more lines like it)"),
              1u);
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
}
