// A full disk during play: the writes it fails are kept whole and in order, and land as soon
// as a write succeeds again; a kill once the space came back finds them in the store.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Bot.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "reliability/StoreSnapshot.h"
#include "support/Harness.h"

namespace {
// Every SQLite file opened after Install() goes through this file system, which fails every
// write with SQLITE_FULL while `full` holds: a disk without a free byte.
namespace FullDisk {
std::atomic<bool> full{false};
sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods methods;

struct File {
    sqlite3_file file;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    File* shim = reinterpret_cast<File*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    int rc = base->xOpen(base, name, shim->real, flags, out);
    shim->file.pMethods = shim->real->pMethods ? &methods : nullptr;
    return rc;
}

void Install() {
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "fulldisk";
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.xOpen = Open;
    methods.iVersion = 3;
    methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
    };
    methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, at);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    methods.xShmMap = [](sqlite3_file* f, int i, int size, int extend, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), i, size, extend, p);
    };
    methods.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, p);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    };
    sqlite3_vfs_register(&vfs, 1);
}
}  // namespace FullDisk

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
// one case, the game is killed): the win is in the store.
struct SpaceCase {
    const char* name;
    bool killed;  // SIGKILL once the space came back, instead of closing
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
    Snapshot s = Read(dir + "/prefs.sqlite3");
    EXPECT_EQ(s.integrity, "ok");
    EXPECT_EQ(s.Int("b"), 2) << "the win unlocked level 2";
    EXPECT_GE(s.Int("1"), 1) << "the win's stars";
    EXPECT_EQ(s.Int("j", -1), 0) << "the won play is not resumable";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Space, WinOnAFullDisk,
                         ::testing::Values(SpaceCase{"ThenClosed", false}, SpaceCase{"ThenKilled", true}),
                         [](const auto& info) { return std::string(info.param.name); });
