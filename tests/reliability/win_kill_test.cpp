// The game killed inside the store write that records a win, and right after it: the win
// either landed whole ("b" raised, best stars kept, nothing resumable) or not at all, and then
// the play before it is resumable and wins again.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "reliability/StoreSnapshot.h"
#include "support/Harness.h"

namespace {
enum class KillAt { InsideTheCommit, RightAfterIt };

sqlite3_int64 rowOfB = -1;
bool winWritten = false;  // this transaction touched "b"

// Runs the bot on level 1 with the store hooked: the commit that raises "b" is killed at
// `at`. Writes the data directory to `out` first; exits 3 when no win came.
[[noreturn]] void PlayUntilKilled(KillAt at, int out) {
    GameHarness h({"--bot"});
    std::string dir = h.dataDir() + "\n";
    if (write(out, dir.data(), dir.size()) != ssize_t(dir.size())) _exit(2);
    if (!h.RunUntil([&] { return h.HasPref("b"); }, 10)) _exit(3);  // set when the play starts
    sqlite3* db = PlayerPrefs::Connection();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM prefs WHERE key = 'b'", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) rowOfB = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_update_hook(
        db, [](void*, int, const char*, const char*, sqlite3_int64 row) { winWritten |= row == rowOfB; }, nullptr);
    if (at == KillAt::InsideTheCommit)
        sqlite3_commit_hook(
            db, [](void*) { return winWritten ? kill(getpid(), SIGKILL) : 0; }, nullptr);
    else  // SQLite calls this once a commit is in the log file, before COMMIT returns
        sqlite3_wal_hook(
            db, [](void*, sqlite3*, const char*, int) { return winWritten ? kill(getpid(), SIGKILL) : 0; }, nullptr);
    sqlite3_rollback_hook(
        db, [](void*) { winWritten = false; }, nullptr);
    h.RunUntil([] { return false; }, 60);
    _exit(3);
}

class WinKill : public ::testing::TestWithParam<KillAt> {};
}  // namespace

TEST_P(WinKill, TheWinLandsWholeOrTheLastTurnIsResumable) {
    int status = 0;
    std::string dir = RunForked([at = GetParam()](int out) { PlayUntilKilled(at, out); }, status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "not killed at the win (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    ASSERT_FALSE(dir.empty());

    const std::string assets = BV_SOURCE_DIR "/assets";
    Snapshot s = Read(dir + "/prefs.sqlite3");
    EXPECT_EQ(s.integrity, "ok");
    if (GetParam() == KillAt::RightAfterIt) {
        EXPECT_EQ(s.Int("b"), 2);
        EXPECT_GE(s.Int("1"), 1) << "the won level's stars were not kept with the win";
        EXPECT_EQ(s.Int("j"), 0) << "the won play is still resumable";
    } else {
        EXPECT_EQ(s.Int("b"), 1);
        EXPECT_EQ(s.Int("1"), 0);
        ASSERT_EQ(s.Int("j"), 1) << "neither the win nor a resumable play";
        EXPECT_EQ(SaveFault(s, assets), "");
        // The next start resumes that play and wins it again.
        ASSERT_EQ(RunBinary({"--headless", "--bot", "--data-dir", dir, "--assets", assets, "--seconds", "120"}), 0);
        Snapshot again = Read(dir + "/prefs.sqlite3");
        EXPECT_EQ(again.Int("b"), 2);
        EXPECT_GE(again.Int("1"), 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Store, WinKill, ::testing::Values(KillAt::InsideTheCommit, KillAt::RightAfterIt),
                         [](const auto& info) {
                             return info.param == KillAt::InsideTheCommit ? "InsideTheCommit" : "RightAfterIt";
                         });
