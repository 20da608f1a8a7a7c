// A full disk during play: the writes it fails are kept whole and in order, and land as soon
// as a write succeeds again; a kill once the space came back finds them in the store.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Bot.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "reliability/FullDisk.h"
#include "reliability/StoreSnapshot.h"
#include "support/Harness.h"

namespace {

std::string LogText() {
    std::string all;
    for (const std::string& line : Log::Recent()) all += line + "\n";
    return all;
}
}  // namespace

// The engine alone: writes, a transaction and a raise while the disk is full are read back
// at once, reach the file only once a write succeeds, and then all of them, in order.
TEST(FullDisk, KeptWritesLandWholeAndInOrderAtTheFirstWriteThatSucceeds) {
    FullDisk::Install();
    std::string dir = MakeTempDir(), file = dir + "/prefs.sqlite3";
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("b", 3);
    Log::ClearRecent();
    FullDisk::full = true;
    PlayerPrefs::SetInt("k", 1);
    {
        PlayerPrefs::Transaction t;
        PlayerPrefs::SetInt("k", 2);
        PlayerPrefs::SetString("h", "board");
        PlayerPrefs::SetInt("e", 5);
        EXPECT_TRUE(t.Commit()) << "kept to land whole";
    }
    PlayerPrefs::RaiseInt("b", 6);
    PlayerPrefs::AddInt("plays", 1);
    PlayerPrefs::Retry();
    EXPECT_TRUE(PlayerPrefs::Pending());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("h"), "board");
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 6);
    Snapshot during = Read(file);
    EXPECT_EQ(during.Int("b"), 3);
    EXPECT_FALSE(during.Has("k"));
    EXPECT_NE(LogText().find("progress is kept while the game runs and saved once writes work again"),
              std::string::npos);
    EXPECT_EQ(LogText().find("dropped"), std::string::npos) << LogText();

    // Space again: the next write lands them all first, then itself.
    FullDisk::full = false;
    PlayerPrefs::SetInt("k", 3);
    EXPECT_FALSE(PlayerPrefs::Pending());
    Snapshot after = Read(file);
    EXPECT_EQ(after.Int("k"), 3);
    EXPECT_EQ(after.values["h"], "board");
    EXPECT_EQ(after.Int("e"), 5);
    EXPECT_EQ(after.Int("b"), 6);
    EXPECT_EQ(after.Int("plays"), 1);
    EXPECT_NE(LogText().find("work again"), std::string::npos);

    // Or, with no write of the game's own, the frame's Retry lands them within a second.
    FullDisk::full = true;
    PlayerPrefs::SetInt("k", 4);
    FullDisk::full = false;
    for (int i = 0; i < 70 && PlayerPrefs::Pending(); ++i) {
        PlayerPrefs::Retry();
        usleep(10000);
    }
    EXPECT_EQ(Read(file).Int("k"), 4);
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

// The game: the bot wins level 1 with the disk full, space comes back, play goes on (and, in
// one case, the game is killed): the win is in the store. Killed while the store's disk still
// refuses writes, the win waits in the journal (which the disk still took) and the next start
// lands it.
struct SpaceCase {
    const char* name;
    bool killed;     // SIGKILL instead of closing
    bool spaceBack;  // the store's disk takes writes again before the end
};
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }
class WinOnAFullDisk : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(WinOnAFullDisk, IsStoredOnceSpaceComesBack) {
    std::string dir = MakeTempDir();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FullDisk::Install();
        {
            GameHarness h({"--bot", "--level", "1", "--data-dir", dir});
            h.Seconds(1);
            FullDisk::full = true;
            if (!h.RunUntil([] { return Bot::finished; }, 120)) _exit(3);
            if (Bot::resultJson.find("\"won\"") == std::string::npos) _exit(4);
            if (Read(dir + "/prefs.sqlite3").Int("b", 1) != 1) _exit(5);  // not in the file yet
            if (!GetParam().spaceBack) {
                h.Frames(2);  // the frame after the writes were kept puts them in the journal
                raise(SIGKILL);
            }
            FullDisk::full = false;
            h.Seconds(1.5f);  // play goes on: the frame's retry lands the kept writes
            if (GetParam().killed) raise(SIGKILL);
            h.Close();
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam().killed)
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    else
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    if (!GetParam().spaceBack) GameHarness next({"--data-dir", dir});
    Snapshot s = Read(dir + "/prefs.sqlite3");
    EXPECT_EQ(s.integrity, "ok");
    EXPECT_EQ(s.Int("b"), 2) << "the win unlocked level 2";
    EXPECT_GE(s.Int("1"), 1) << "the win's stars";
    EXPECT_EQ(s.Int("j", -1), 0) << "the won play is not resumable";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Space, WinOnAFullDisk,
                         ::testing::Values(SpaceCase{"ThenClosed", false, true}, SpaceCase{"ThenKilled", true, true},
                                           SpaceCase{"KilledWhileFull", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
