// A second process holds the store's write lock while the game plays (a second window in the
// middle of a write, or stuck in one): the game's saves do not wait for it, are kept, and land
// once it lets go, at the latest when the game closes.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "support/Harness.h"

namespace {
const char* const kSaveKeys[] = {"b", "d", "e", "f", "h", "i", "j", "m", "n", "o", "moveTime", "GAME_PLAY_NUM"};

// Every row as the file holds it, read through a connection of our own.
std::map<std::string, std::string> Stored(const std::string& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(
        db, "SELECT key, value FROM prefs",
        [](void* out, int, char** v, char**) {
            (*static_cast<std::map<std::string, std::string>*>(out))[v[0]] = v[1] ? v[1] : "";
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return rows;
}

// The save keys as the game reads them, in the file's text form.
std::map<std::string, std::string> AsGameSeesThem() {
    std::map<std::string, std::string> rows;
    for (const char* key : kSaveKeys) {
        if (!PlayerPrefs::HasKey(key)) continue;
        if (std::string s = PlayerPrefs::GetString(key, "\x01"); s != "\x01")
            rows[key] = s;
        else if (float f = PlayerPrefs::GetFloat(key, -1e30f); f != -1e30f)
            rows[key] = std::to_string(f);
        else
            rows[key] = std::to_string(PlayerPrefs::GetInt(key));
    }
    return rows;
}

std::map<std::string, std::string> OnlySaveKeys(std::map<std::string, std::string> rows) {
    std::map<std::string, std::string> kept;
    for (const char* key : kSaveKeys)
        if (auto it = rows.find(key); it != rows.end()) kept[key] = it->second;
    for (auto& [key, value] : kept)
        if (key == "m" || key == "n") value = std::to_string(std::stof(value));
    return kept;
}

// A child process that takes the write lock, says so on `ready`, then waits for a byte on
// `release` (or `holdMs` when there is no pipe), counts 5 plays of its own and commits.
struct LockHolder {
    pid_t pid = -1;
    int release = -1;

    LockHolder(const std::string& file, int holdMs) {
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        pid = fork();
        if (pid == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(2);
            sqlite3_exec(db, "UPDATE prefs SET value = value + 5 WHERE key = 'GAME_PLAY_NUM'", nullptr, nullptr,
                         nullptr);
            char c = 1;
            if (write(ready[1], &c, 1) != 1) _exit(3);
            if (holdMs > 0)
                usleep(useconds_t(holdMs) * 1000);
            else if (read(go[0], &c, 1) != 1)
                _exit(4);
            _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 5);
        }
        char c;
        EXPECT_EQ(read(ready[0], &c, 1), 1) << "the lock holder did not start";
        close(ready[0]);
        close(ready[1]);
        close(go[0]);
        release = go[1];
    }
    // Lets go of the lock; true when its own commit landed.
    bool Release() {
        char c = 1;
        EXPECT_EQ(write(release, &c, 1), 1);
        return Wait();
    }
    bool Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        close(release);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};
}  // namespace

TEST(HeldWriteLock, SavesAreKeptWhileAnotherProcessWritesAndLandAfterwards) {
    GameHarness h({"--bot"});
    const std::string file = h.dataDir() + "/prefs.sqlite3";
    h.Seconds(2);
    ASSERT_FALSE(PlayerPrefs::Pending());
    const auto before = Stored(file);
    const int plays = std::stoi(before.at("GAME_PLAY_NUM"));

    LockHolder holder(file, 0);
    Log::ClearRecent();
    h.Seconds(6);  // turns end, the board steps down: each saves
    EXPECT_TRUE(PlayerPrefs::Pending());
    EXPECT_EQ(Stored(file), before) << "a write landed past another process's lock";
    EXPECT_NE(AsGameSeesThem(), OnlySaveKeys(before)) << "no save was made while the lock was held";

    ASSERT_TRUE(holder.Release());
    h.Frames(1);
    EXPECT_FALSE(PlayerPrefs::Pending());
    const auto after = Stored(file);
    EXPECT_EQ(OnlySaveKeys(after), AsGameSeesThem());
    EXPECT_EQ(std::stoi(after.at("GAME_PLAY_NUM")), plays + 5) << "the other process's count was lost";
    EXPECT_EQ(after.at("j") == "1" || std::stoi(after.at("b")) > 1, true) << "neither resumable nor won";
}

// The game closes while the lock is still held: closing waits for it, then the last save lands.
TEST(HeldWriteLock, ClosingWithSavesKeptLandsThemOnceTheLockIsFree) {
    GameHarness h({"--bot"});
    const std::string file = h.dataDir() + "/prefs.sqlite3";
    h.Seconds(2);
    LockHolder holder(file, 500);
    h.Seconds(4);
    ASSERT_TRUE(PlayerPrefs::Pending());
    auto expected = AsGameSeesThem();
    expected["GAME_PLAY_NUM"] = std::to_string(std::stoi(expected["GAME_PLAY_NUM"]) + 5);  // the holder's count
    h.Close();
    EXPECT_TRUE(holder.Wait());
    EXPECT_EQ(OnlySaveKeys(Stored(file)), expected);
}
