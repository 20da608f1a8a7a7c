// Two copies of the game on one data directory (two windows on a desktop): both start, and
// the play counter, read and written in one transaction, loses no update.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/Harness.h"

TEST(TwoProcesses, BothStartAndNoPlayCountIsLost) {
    const std::string data = MakeTempDir();
    constexpr int kStarts = 8;  // of each process, one play counted each
    pid_t kids[2];
    for (pid_t& kid : kids) {
        kid = fork();
        if (kid == 0) {
            for (int i = 0; i < kStarts; ++i)
                if (RunBinary({"--headless", "--level", "1", "--seconds", "0.5", "--data-dir", data, "--assets",
                               BV_SOURCE_DIR "/assets"}) != 0)
                    _exit(1);
            _exit(0);
        }
    }
    for (pid_t kid : kids) {
        int status = 0;
        waitpid(kid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a start failed beside the other process";
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    int plays = -1;
    sqlite3_exec(
        db, "SELECT value FROM prefs WHERE key = 'GAME_PLAY_NUM'",
        [](void* out, int, char** v, char**) {
            *static_cast<int*>(out) = std::atoi(v[0]);
            return 0;
        },
        &plays, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(plays, 2 * kStarts);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
