// Kept writes that cannot land before the game exits (the store locked by another process, its
// disk refusing writes) wait in a journal beside the store and land at the next open, before
// anything is read: never lowering a raise, never over a newer value of another process, never
// twice, and a journal that is not whole is moved aside rather than half applied.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Bot.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/store/PlayerPrefs.h"
#include "reliability/FullDisk.h"
#include "reliability/StoreSnapshot.h"
#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

// A connection of another process's kind, for writes of "the other game".
void Exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<fs::path> FilesLike(const std::string& dir, const std::string& part) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
    return found;
}

std::vector<fs::path> Journals(const std::string& dir) {
    std::vector<fs::path> found;
    for (const fs::path& p : FilesLike(dir, "prefs.sqlite3.kept-"))
        if (p.filename().string().size() == std::string("prefs.sqlite3.kept-").size() + 16) found.push_back(p);
    return found;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

size_t LogLinesWith(const std::string& part) {
    size_t n = 0;
    for (const std::string& line : Log::Recent()) n += line.find(part) != std::string::npos;
    return n;
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override {
        FullDisk::Install();
        FullDisk::full = false;
        dir = MakeTempDir();
        file = dir + "/prefs.sqlite3";
        Log::ClearRecent();
        Notice::Clear();
    }
    void TearDown() override {
        FullDisk::full = false;
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Opens the store, sets `rows` (key -> SQL value, as int), then exits with `keep` kept:
    // the disk refuses writes until the store is closed, so they go to the journal.
    void ExitWithKept(const std::vector<std::pair<std::string, int>>& rows, void (*keep)()) {
        ASSERT_TRUE(PlayerPrefs::Open(file));
        for (const auto& [key, value] : rows) PlayerPrefs::SetInt(key, value);
        FullDisk::full = true;
        keep();
        PlayerPrefs::Retry();
        ASSERT_TRUE(PlayerPrefs::Pending());
        PlayerPrefs::Close();
        FullDisk::full = false;
        ASSERT_EQ(Journals(dir).size(), 1u) << "the kept writes were not put in a journal";
    }

    std::string dir, file;
};

}  // namespace

// The rule, one key each: the other process wrote some keys between the exit and the next
// open; a raise lands as the greater, an addition adds, a plain value or a deletion lands only
// where the other process did not write, and the additions after a plain value go with it.
TEST_F(Journal, ReplayedAtTheNextOpenByTheRule) {
    ExitWithKept({{"b", 3}, {"7", 1}, {"plays", 4}, {"name", 0}, {"flag", 0}, {"gone", 1}, {"count", 0}, {"kept", 1}},
                 [] {
                     PlayerPrefs::RaiseInt("b", 5);
                     PlayerPrefs::RaiseInt("7", 3);
                     PlayerPrefs::AddInt("plays", 2);
                     PlayerPrefs::SetInt("name", 1);
                     PlayerPrefs::SetInt("flag", 1);
                     PlayerPrefs::DeleteKey("gone");
                     PlayerPrefs::SetInt("count", 5);
                     PlayerPrefs::AddInt("count", 1);
                     PlayerPrefs::DeleteKey("kept");
                     PlayerPrefs::SetFloat("new", 0.1f);
                 });
    EXPECT_EQ(LogLinesWith("land at the next start"), 1u);
    Exec(file,
         "UPDATE prefs SET value = 7 WHERE key = 'b'; UPDATE prefs SET value = 10 WHERE key = 'plays';"
         "UPDATE prefs SET value = 2 WHERE key = 'name'; UPDATE prefs SET value = 9 WHERE key = 'count';"
         "UPDATE prefs SET value = 6 WHERE key = 'kept'");

    Log::ClearRecent();
    Notice::Clear();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    const struct {
        const char* key;
        int value;  // -1: missing
    } expected[] = {
        {"b", 7},       // raised to 5, but the other process's 7 is greater
        {"7", 3},       // raised: the stars
        {"plays", 12},  // 10 of the other process, plus 2
        {"name", 2},    // the other process's newer value stays
        {"flag", 1},    // nobody else wrote it: lands
        {"gone", -1},   // deleted
        {"count", 9},   // the plain 5 and the +1 on it both stay behind the other's 9
        {"kept", 6},    // the deletion stays behind the other's newer value
    };
    for (const auto& e : expected) {
        if (e.value < 0)
            EXPECT_FALSE(PlayerPrefs::HasKey(e.key)) << e.key;
        else
            EXPECT_EQ(PlayerPrefs::GetInt(e.key, -1), e.value) << e.key;
    }
    EXPECT_EQ(PlayerPrefs::GetFloat("new"), 0.1f);
    EXPECT_TRUE(Journals(dir).empty()) << "the journal stays after it landed";
    EXPECT_EQ(LogLinesWith("replayed the kept writes"), 1u);
    std::string shown;
    EXPECT_TRUE(Notice::Next(shown));
    EXPECT_NE(shown.find("saved now"), std::string::npos) << shown;
}

// A journal put back after its writes landed, by a replay or by its own run once the disk took
// writes again (a kill between that commit and the journal's deletion), is not applied again.
TEST_F(Journal, AppliedOnceOnly) {
    for (bool byItsOwnRun : {false, true}) {
        SCOPED_TRACE(byItsOwnRun ? "landed by its own run" : "landed by a replay");
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("plays", 1);
        FullDisk::full = true;
        PlayerPrefs::AddInt("plays", 1);
        PlayerPrefs::Retry();
        ASSERT_EQ(Journals(dir).size(), 1u);
        const fs::path journal = Journals(dir)[0];
        const std::string copy = ReadAll(journal);
        if (byItsOwnRun) {
            FullDisk::full = false;
            PlayerPrefs::Retry();
            ASSERT_FALSE(PlayerPrefs::Pending());
            PlayerPrefs::Close();
        } else {
            PlayerPrefs::Close();
            FullDisk::full = false;
            ASSERT_TRUE(PlayerPrefs::Open(file));
            PlayerPrefs::Close();
        }
        ASSERT_TRUE(Journals(dir).empty());
        std::ofstream(journal, std::ios::binary) << copy;
        Log::ClearRecent();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("plays"), 2);
        EXPECT_EQ(LogLinesWith("had landed already"), 1u);
        EXPECT_TRUE(Journals(dir).empty());
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Close();
    }
}

// The store locked by another process all through the open: the journal stays, whole, and
// lands at the next open that gets the lock.
TEST_F(Journal, LockedStoreAtOpenKeepsItForALaterOne) {
    ExitWithKept({{"b", 3}}, [] { PlayerPrefs::RaiseInt("b", 8); });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::ClearRecent();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(LogLinesWith("land at a later start"), 1u);
    EXPECT_EQ(Journals(dir).size(), 1u);
    PlayerPrefs::Close();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 8);
    EXPECT_TRUE(Journals(dir).empty());
}

// A journal that is not whole is moved aside with a line saying so; nothing of it lands, and
// the store and another journal beside it are untouched by it.
TEST_F(Journal, DamagedOneIsMovedAsideAndNothingElseIsLost) {
    const struct {
        const char* name;
        std::string (*spoil)(std::string);
    } cases[] = {
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }},
        {"a byte changed",
         [](std::string t) {
             t[t.find("\"n\":") + 4] ^= 1;
             return t;
         }},
        {"empty", [](std::string) { return std::string(); }},
        {"whole, but not writes",
         [](std::string) {
             const std::string body = "{\"id\":1}";
             uint64_t h = 1469598103934665603ull;
             for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
             char sum[17];
             std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(h));
             return "brickvolley kept writes 1\n" + body + "\nfnv1a64 " + sum + "\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExitWithKept({{"b", 3}, {"plays", 1}}, [] { PlayerPrefs::AddInt("plays", 5); });
        const fs::path journal = Journals(dir)[0];
        const std::string spoilt = c.spoil(ReadAll(journal));
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << spoilt;
        // A second, whole journal of another run beside it.
        fs::rename(journal, dir + "/spoilt");
        ExitWithKept({}, [] { PlayerPrefs::RaiseInt("b", 4); });
        fs::rename(dir + "/spoilt", journal);

        Log::ClearRecent();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("plays"), 1) << "a damaged journal was applied";
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 4) << "the whole journal beside it was lost";
        EXPECT_EQ(LogLinesWith("is damaged"), 1u);
        EXPECT_TRUE(Journals(dir).empty());
        auto aside = FilesLike(dir, ".broken-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), spoilt);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Close();
        fs::remove(aside[0]);
    }
}

// Killed while writing the journal again and again: what is left is the old journal or the
// new one, never a part; killed while replaying it: it lands whole, once.
TEST_F(Journal, KilledWhileWritingOrReplayingLeavesOneWholeJournal) {
    std::mt19937 random(28);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!PlayerPrefs::Open(file)) _exit(2);
            PlayerPrefs::SetInt("k", 0);
            FullDisk::full = true;
            for (int i = 1;; ++i) {
                PlayerPrefs::SetInt("k", i);
                PlayerPrefs::AddInt("adds", 1);
                PlayerPrefs::Retry();  // the journal, written again
            }
        }
        usleep(useconds_t(2000 + random() % 30000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const bool journaled = !Journals(dir).empty();

        // The next run is killed too, at a moment during its open (and its replay).
        pid_t next = fork();
        if (next == 0) {
            PlayerPrefs::Open(file);
            _exit(0);
        }
        usleep(useconds_t(random() % 3000));
        kill(next, SIGKILL);
        waitpid(next, &status, 0);

        Log::ClearRecent();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(LogLinesWith("is damaged"), 0u);
        EXPECT_TRUE(Journals(dir).empty());
        EXPECT_TRUE(FilesLike(dir, ".tmp").empty());
        if (journaled) {
            EXPECT_GE(PlayerPrefs::GetInt("k"), 1);
            EXPECT_EQ(PlayerPrefs::GetInt("adds"), PlayerPrefs::GetInt("k")) << "not one whole journal, once";
        }
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Close();
        for (const fs::path& p : FilesLike(dir, "kept")) fs::remove(p);
    }
}

// Three runs keep writes at the same time, each in a journal of its own. Two exit: both of
// theirs land at the next open, the newer plain value over the older. The journal of the one
// still running is left to it, and lands once it was killed.
TEST_F(Journal, EachProcessHasItsOwnAndARunningOneKeepsIt) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("b", 3);
    PlayerPrefs::SetInt("j", 0);
    PlayerPrefs::SetInt("plays", 0);
    PlayerPrefs::Close();
    struct Run {
        pid_t pid;
        int release;
    };
    auto start = [&](int unlocked, int playing) {
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        pid_t pid = fork();
        if (pid == 0) {
            if (!PlayerPrefs::Open(file)) _exit(2);
            FullDisk::full = true;
            PlayerPrefs::RaiseInt("b", unlocked);
            PlayerPrefs::SetInt("j", playing);
            PlayerPrefs::AddInt("plays", 1);
            PlayerPrefs::Retry();
            char c = 1;
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
            PlayerPrefs::Close();
            _exit(0);
        }
        char c;
        EXPECT_EQ(read(ready[0], &c, 1), 1);  // its journal is written; it runs on
        usleep(20000);                        // the next journal is a newer one
        return Run{pid, go[1]};
    };
    const Run first = start(6, 1), second = start(5, 2), running = start(9, 3);
    ASSERT_EQ(Journals(dir).size(), 3u);
    int status = 0;
    for (const Run& r : {first, second}) {
        ASSERT_EQ(write(r.release, "x", 1), 1);
        waitpid(r.pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 6) << "the greater raise of the two";
    EXPECT_EQ(PlayerPrefs::GetInt("plays"), 2) << "both additions";
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 2) << "the newer plain value; the older stays behind it";
    EXPECT_EQ(Journals(dir).size(), 1u) << "the running game's journal is its own";
    PlayerPrefs::Close();

    kill(running.pid, SIGKILL);  // it never got to land them
    waitpid(running.pid, &status, 0);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("plays"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 2) << "its plain value was kept over a 0 that is gone";
    EXPECT_TRUE(Journals(dir).empty());
}

// The game: a second process holds the write lock through the game's exit after a win (the
// exit waits 10 s, then puts the writes in the journal); once it lets go, the next start has
// the win.
TEST(JournalGame, WinKeptPastALockHeldThroughExitIsThereAtTheNextStart) {
    const std::string dir = MakeTempDir(), file = dir + "/prefs.sqlite3";
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    {
        GameHarness h({"--bot", "--level", "1", "--data-dir", dir});
        h.Seconds(1);
        pid_t holder = fork();
        if (holder == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(2);
            char c = 1;
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
            _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 4);
        }
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        ASSERT_TRUE(h.RunUntil([] { return Bot::finished; }, 120));
        ASSERT_NE(Bot::resultJson.find("\"won\""), std::string::npos);
        ASSERT_TRUE(PlayerPrefs::Pending());
        Log::ClearRecent();
        h.Close();
        EXPECT_EQ(LogLinesWith("land at the next start"), 1u);
        EXPECT_EQ(LogLinesWith("dropped"), 0u);
        EXPECT_EQ(Read(file).Int("b", 1), 1) << "landed past the lock";
        ASSERT_EQ(write(go[1], &c, 1), 1);
        int status = 0;
        waitpid(holder, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    {
        GameHarness next({"--data-dir", dir});
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2) << "the win unlocked level 2";
        EXPECT_GE(PlayerPrefs::GetInt("1"), 1) << "the win's stars";
        EXPECT_TRUE(Journals(dir).empty());
    }
    std::filesystem::remove_all(dir);
}
