// The game killed inside and right after the two commits that carry a play's undo: the turn's
// save that stores its undo point, and the undo's own save that marks it used. Opened again,
// the board is the one before the volley or the one after it, never a mix; an undo that was
// committed is never offered again, and one that was not is still there.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "play/UndoFixture.h"
#include "reliability/StoreSnapshot.h"
#include "store/PlayOptions.h"

namespace {
enum class Commit { TheTurnsSave, TheUndo };
enum class KillAt { Inside, RightAfter };
struct KillCase {
    Commit commit;
    KillAt at;
    bool undoneAtReopen;  // the board opened again is the one before the volley
    bool offeredAtReopen;
};

constexpr Vector2 kAim{0.25f, 1};
sqlite3_int64 watchedRow = -1;
bool armed = false, touched = false;  // the commit under way wrote the watched key

sqlite3_int64 RowOf(const char* key) {
    sqlite3_stmt* st = nullptr;
    sqlite3_int64 row = -1;
    sqlite3_prepare_v2(PlayerPrefs::Connection(), "SELECT rowid FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) row = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return row;
}

// Plays level 6 and is killed at the commit of the case; writes its data directory to `out`
// first; exits 3 when the commit never came.
[[noreturn]] void PlayUntilKilled(KillCase c, int out) {
    PlayWorld w(6, 3, "", UndoAssets().dir());
    PlayerPrefs::SetInt("b", 6);  // level 6 reached: its save is the one resumed
    std::string dir = w.dataDir() + "\n";
    if (write(out, dir.data(), dir.size()) != ssize_t(dir.size())) _exit(2);
    sqlite3* db = PlayerPrefs::Connection();
    // The level's start saved both keys: the turn's save writes the undo point, the undo its state.
    watchedRow = RowOf(c.commit == Commit::TheTurnsSave ? PlayOptions::undoPoint : PlayOptions::undoState);
    if (watchedRow < 0) _exit(4);
    sqlite3_update_hook(
        db, [](void*, int, const char*, const char*, sqlite3_int64 row) { touched |= armed && row == watchedRow; },
        nullptr);
    if (c.at == KillAt::Inside)
        sqlite3_commit_hook(
            db, [](void*) { return touched ? kill(getpid(), SIGKILL) : 0; }, nullptr);
    else  // once the commit is in the log file, before COMMIT returns
        sqlite3_wal_hook(
            db, [](void*, sqlite3*, const char*, int) { return touched ? kill(getpid(), SIGKILL) : 0; }, nullptr);
    sqlite3_rollback_hook(
        db, [](void*) { touched = false; }, nullptr);
    armed = c.commit == Commit::TheTurnsSave;
    PlayTurn(w, kAim);
    armed = true;
    if (GameControll* gc = w.gc(); gc->UndoOffered()) w.harness().Click(gc->butUndo);
    w.Seconds(1);
    _exit(3);
}

class UndoKill : public ::testing::TestWithParam<KillCase> {};
}  // namespace

TEST_P(UndoKill, TheBoardIsBeforeOrAfterAndTheUndoIsTakenAtMostOnce) {
    const KillCase c = GetParam();
    const std::string assets = UndoAssets().dir();  // made before the fork: the child's is the same
    // The two boards a kill may leave, from the same play in this process.
    TurnState before, after;
    {
        PlayWorld ref(6, 3, "", assets);
        before = TurnStateOf(ref.gc());
        PlayTurn(ref, kAim);
        after = TurnStateOf(ref.gc());
    }
    ASSERT_NE(before, after);

    int status = 0;
    std::string dir = RunForked([c](int out) { PlayUntilKilled(c, out); }, status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "not killed at the commit (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    ASSERT_FALSE(dir.empty());

    Snapshot s = Read(dir + "/prefs.sqlite3");
    EXPECT_EQ(s.integrity, "ok");
    ASSERT_EQ(s.Int("j"), 1) << "the play is resumable";
    EXPECT_EQ(s.Int(PlayOptions::undoState), c.commit == Commit::TheUndo && c.at == KillAt::RightAfter ? 1 : 0);

    // Opened again through Play on the home screen: the saved play, whole.
    PlayWorld w(0, 3, dir, assets);
    GameControll* gc = w.gc();
    EXPECT_EQ(TurnStateOf(gc), c.undoneAtReopen ? before : after);
    ASSERT_EQ(gc->UndoOffered(), c.offeredAtReopen);
    if (c.offeredAtReopen) {  // the first undo was not lost: taken now, it puts the board back
        w.harness().Click(gc->butUndo);
        EXPECT_EQ(TurnStateOf(gc), before);
    }
    // After one more turn an undo is offered only if none was taken.
    const bool taken = c.offeredAtReopen || s.Int(PlayOptions::undoState) == 1;
    PlayTurn(w, kAim);
    EXPECT_EQ(gc->UndoOffered(), !taken);
    w.Reopen(0);
    EXPECT_EQ(w.gc()->UndoOffered(), !taken) << "after reopening";
    w.harness().Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Store, UndoKill,
                         ::testing::Values(KillCase{Commit::TheTurnsSave, KillAt::Inside, true, false},
                                           KillCase{Commit::TheTurnsSave, KillAt::RightAfter, false, true},
                                           KillCase{Commit::TheUndo, KillAt::Inside, false, true},
                                           KillCase{Commit::TheUndo, KillAt::RightAfter, true, false}),
                         [](const auto& info) {
                             const KillCase& k = info.param;
                             return std::string(k.commit == Commit::TheTurnsSave ? "TheTurnsSave" : "TheUndo") +
                                    (k.at == KillAt::Inside ? "Inside" : "RightAfter");
                         });
