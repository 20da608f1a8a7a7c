/*
 * Checks a SQLite-backed key/value store, a mapper between records and JSON, and a loader of named
 * text files, using real files in throwaway directories. All three are reached through static
 * calls, so tests share process-wide state: the open prefs file, the assets directory and the list
 * of recent log lines. The fixtures reset that state, which is why each derived SetUp runs the
 * base one first. Results are judged from three sides: the API's own answers, a second raw SQLite
 * connection to the same file, and the log lines counted after a clear. Forked children and a
 * thread add locks, races and kills.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/JsonUtility.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be a writable string: mkdtemp replaces the six X's in place, and the finished name
        // is read back from the same buffer.
        std::string pattern = (fs::temp_directory_path() / "bvstore-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The log belongs to the whole process, so lines from an earlier test would otherwise
        // upset the tests that count them.
        Log::ClearRecent();
    }
    // The store is closed before its directory goes, so no connection is left on deleted files.
    // The error_code form of remove_all keeps a failed cleanup from throwing out of TearDown.
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

// Returns the whole file byte for byte. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is flushed and closed on return, so the next line of
// a test can open the file and see all the bytes.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// "k" + number, built by appending (g++ 12 warns falsely on "k" + std::to_string(i)).
std::string NumberedKey(const char* prefix, size_t n) {
    std::string key = prefix;
    key += std::to_string(n);
    return key;
}

// Matches by plain substring and keeps the log's order. Callers looking for a key include its
// quotes, so "b" in quotes does not match every line that has a b in it.
std::vector<std::string> LogLinesWith(const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : Log::Recent())
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

// A second connection to the same file, as the sqlite3 shell would see it.
class RawDb {
public:
    // A constructor cannot use ASSERT_*, which returns from the function, so a failed open is only
    // recorded here. sqlite3_open creates a missing file, which the broken-store cases use to
    // build their databases.
    explicit RawDb(const std::string& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
    // Closing also drops a lock still held by an unfinished BEGIN. It works because Scalar
    // finalizes its statement each time; sqlite3_close refuses while one is open.
    ~RawDb() { sqlite3_close(db); }
    // First column of the first row, or "<none>".
    std::string Scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string result = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // The text belongs to the statement and dies with it, so it is copied into result
            // before the finalize. An SQL NULL becomes "<null>", which keeps it apart from having
            // no row at all.
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        // Ends the read as well: outside a transaction, the next Scalar on this connection starts
        // from the newest committed state instead of an old snapshot.
        sqlite3_finalize(stmt);
        return result;
    }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocates the message, so it has to be given back through sqlite3_free, which
        // accepts null when there was no error.
        sqlite3_free(error);
    }

private:
    sqlite3* db = nullptr;
};

// ---------------------------------------------------------------------------------------------
// PlayerPrefs

class PlayerPrefsTest : public TempDirTest {
protected:
    // The base SetUp has to come first, since it makes the directory that PathOf builds on.
    void SetUp() override {
        TempDirTest::SetUp();
        file = PathOf("prefs.sqlite3");
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    // Makes the reads that follow depend on what reached the file, not on anything the store held
    // in memory.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    std::string file;
};

TEST_F(PlayerPrefsTest, ValuesSurviveReopenWithTheirTypes) {
    // Double quotes, an apostrophe, two-, three- and four-byte UTF-8 characters and a newline, all
    // of which must come back unchanged.
    const std::string text = "say \"hi\" it's ü, 関, 🎮\nline two";
    PlayerPrefs::SetInt("negative", -42);
    PlayerPrefs::SetInt("largest", INT_MAX);
    PlayerPrefs::SetInt("smallest", INT_MIN);
    PlayerPrefs::SetFloat("launchY", -5.445f);
    PlayerPrefs::SetString("text", text);
    PlayerPrefs::SetString("empty", "");
    // A key like this would break any statement that had it pasted into its text, so the read
    // below succeeds only if keys are passed as data.
    PlayerPrefs::SetString("key with 'quotes'; DROP TABLE prefs", "v");
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -42);
    EXPECT_EQ(PlayerPrefs::GetInt("largest"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("smallest"), INT_MIN);
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("launchY")), std::bit_cast<uint32_t>(-5.445f));
    EXPECT_EQ(PlayerPrefs::GetString("text"), text);
    // An empty string is a stored value, not a missing one, so the default must not appear.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("key with 'quotes'; DROP TABLE prefs"), "v");

    // The type column holds the store's own label and typeof gives SQLite's storage class. The
    // value column has no declared type, so SQLite keeps each value in the class it was written
    // with.
    RawDb raw(file);
    EXPECT_EQ(raw.Scalar("SELECT type || ':' || typeof(value) FROM prefs WHERE key = 'launchY'"), "float:real");
    EXPECT_EQ(raw.Scalar("SELECT type || ':' || typeof(value) FROM prefs WHERE key = 'negative'"), "int:integer");
    EXPECT_EQ(raw.Scalar("SELECT type || ':' || typeof(value) FROM prefs WHERE key = 'text'"), "string:text");
}

TEST_F(PlayerPrefsTest, FloatsReadBackBitForBit) {
    // Picks values where a lossy path would show: -0.0f differs from zero only in its sign bit,
    // FLT_TRUE_MIN is the smallest subnormal, and 16777217.0f is 2^24 + 1, which already rounds to
    // 16777216 as a float. NaN is not among them; SQLite turns a bound NaN into NULL, which the
    // NOT NULL value column refuses.
    const float cases[] = {-5.445f, 0.1f, 1.0f / 3.0f, -0.0f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, 16777217.0f, INFINITY};
    for (size_t i = 0; i < std::size(cases); ++i) PlayerPrefs::SetFloat(NumberedKey("f", i), cases[i]);
    Reopen();
    // Compares bit patterns because == would accept 0.0f for -0.0f. SQLite's REAL is a double,
    // which holds any finite float exactly, so narrowing it again must give the same bits.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(NumberedKey("f", i))),
                  std::bit_cast<uint32_t>(cases[i]))
            << "case " << i << ": " << cases[i];
}

TEST_F(PlayerPrefsTest, MissingOrOtherTypeReadsTheDefault) {
    PlayerPrefs::SetInt("int", 7);
    PlayerPrefs::SetFloat("float", 2.5f);
    // Text that would parse as a number, so a getter that converted would return 12 below instead
    // of its default.
    PlayerPrefs::SetString("string", "12");

    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);

    // The defaults here differ from zero and from the empty string, so a returned default cannot
    // be mistaken for a failed conversion.
    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.0f), -1.0f);
}

// The key is the primary key, so the second write has to replace the row, its type label included.
// The old int then reads as absent.
TEST_F(PlayerPrefsTest, WritingAnotherTypeChangesTheType) {
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::SetString("k", "five");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
    RawDb raw(file);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs WHERE key = 'k'"), "1");
    EXPECT_EQ(raw.Scalar("SELECT type FROM prefs WHERE key = 'k'"), "string");
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    // Keys are case-sensitive: "A" is not "a".
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist does nothing and logs nothing; the empty log at the end
    // of the test covers this call too.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::SetFloat("c", 1.5f);
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("a", 2);  // the table is still there
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(PlayerPrefsTest, SchemaAndJournalAsTheShellShowsThem) {
    RawDb raw(file);
    // sqlite_master keeps the CREATE statement as it was written, so even a change in its spacing
    // or column order fails here. Existing files carry this text as well.
    EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
    // WAL mode is recorded in the file itself, which is why a connection that never set it can
    // report it.
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(PlayerPrefsTest, TransactionIsInvisibleUntilCommitted) {
    PlayerPrefs::SetInt("e", 1);
    // In WAL mode a reader is not blocked by an open write transaction; it sees the last committed
    // state, so these queries return at once with the old values.
    RawDb other(file);
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("e", 2);
    PlayerPrefs::SetString("d", "map");
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 2);  // the writer sees its own writes
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'e'"), "1");
    // The key was first written inside the transaction, so the other connection finds no row at
    // all rather than an older value.
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'd'"), "<none>");
    EXPECT_TRUE(t.Commit());
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'e'"), "2");
    EXPECT_EQ(other.Scalar("SELECT value FROM prefs WHERE key = 'd'"), "map");
}

// Ways a transaction ends without landing; each must leave the values written before it.
TEST_F(PlayerPrefsTest, UnfinishedTransactionsLeaveTheEarlierValues) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything; they
        // reach the store through its static calls.
        bool (*run)();  // writes e=2, d="new" and reports what Commit said (false if none)
    };
    const Case cases[] = {
        {"destroyed without commit",
         [] {
             // The destructor does the work here: leaving the lambda with no Commit rolls both
             // writes back.
             PlayerPrefs::Transaction t;
             PlayerPrefs::SetInt("e", 2);
             PlayerPrefs::SetString("d", "new");
             return false;
         }},
        {"inner committed, outer abandoned",
         [] {
             PlayerPrefs::Transaction outer;
             PlayerPrefs::SetInt("e", 2);
             PlayerPrefs::Transaction inner;
             PlayerPrefs::SetString("d", "new");
             // An inner commit reports success but puts nothing on disk. The outermost transaction
             // decides, and here it is abandoned.
             EXPECT_TRUE(inner.Commit());
             return false;
         }},
        {"inner abandoned, outer committed",
         [] {
             PlayerPrefs::Transaction outer;
             PlayerPrefs::SetInt("e", 2);
             { PlayerPrefs::Transaction inner; }
             // Written after the inner transaction was abandoned. That has already doomed the
             // outer one, so this write is lost too and the Commit below returns false.
             PlayerPrefs::SetString("d", "new");
             return outer.Commit();
         }},
        {"exception inside RunInTransaction",
         [] {
             // RunInTransaction rolls back and lets the caller's exception through, so the
             // original type arrives here.
             EXPECT_THROW(PlayerPrefs::RunInTransaction([] {
                              PlayerPrefs::SetInt("e", 2);
                              PlayerPrefs::SetString("d", "new");
                              throw std::runtime_error("stop");
                          }),
                          std::runtime_error);
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file, so each starts by putting the earlier values back. This also
        // shows that the case before left the store writable.
        PlayerPrefs::SetInt("e", 1);
        PlayerPrefs::SetString("d", "old");
        EXPECT_FALSE(c.run());
        // Reopening makes the check about the file, not about what the connection remembers.
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("e"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("d"), "old");
        // The store works normally afterwards.
        EXPECT_TRUE(PlayerPrefs::RunInTransaction([] { PlayerPrefs::SetInt("after", 1); }));
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
    }
}

TEST_F(PlayerPrefsTest, WriteFailingInsideTransactionRollsItAllBack) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 1);
    {
        RawDb raw(file);
        // A trigger is part of the file's schema, so the store's own connection runs it too.
        // RAISE(ABORT) undoes only the failing INSERT and leaves the transaction open, so undoing
        // a=2 is up to the store.
        raw.Exec(
            "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetInt("poison", 2);
    PlayerPrefs::SetInt("b", 2);  // must not land on its own after the failure
    EXPECT_FALSE(t.Commit());

    // Both are back at 1: a was written before the failure and b after it, and neither may survive
    // on its own.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("poison"));
    // The refused write and the one dropped after it are each logged once with the key in quotes,
    // so the log tells which values were lost.
    EXPECT_EQ(LogLinesWith("\"poison\"").size(), 1u);
    EXPECT_EQ(LogLinesWith("refused").size(), 1u);  // the reason SQLite gave
    EXPECT_EQ(LogLinesWith("\"b\"").size(), 1u);
    EXPECT_FALSE(LogLinesWith("not committed").empty());
}

TEST_F(PlayerPrefsTest, NotOpenReadsDefaultsAndLogsEachDroppedWrite) {
    PlayerPrefs::SetInt("kept", 5);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // The file holds 5, so getting 3 shows that a closed store answers with the default, not with
    // a remembered value.
    EXPECT_EQ(PlayerPrefs::GetInt("kept", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("kept", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    EXPECT_TRUE(Log::Recent().empty());  // reads are quiet

    // The key is repeated beside the call so the loop can look for it, in quotes, in the log line.
    struct Write {
        const char* key;
        void (*run)();
    };
    const Write writes[] = {
        {"w-int", [] { PlayerPrefs::SetInt("w-int", 1); }},
        {"w-float", [] { PlayerPrefs::SetFloat("w-float", 1); }},
        {"w-string", [] { PlayerPrefs::SetString("w-string", "x"); }},
        {"kept", [] { PlayerPrefs::DeleteKey("kept"); }},
    };
    for (const Write& w : writes) {
        Log::ClearRecent();
        w.run();
        // Exactly one line for each dropped write, and the next check makes sure it is the line
        // naming the key.
        EXPECT_EQ(Log::Recent().size(), 1u) << w.key;
        EXPECT_EQ(LogLinesWith(std::string("\"") + w.key + "\"").size(), 1u) << w.key;
    }
    Log::ClearRecent();
    // A refused transaction costs one line in total, not one for itself and another for the write
    // inside it.
    EXPECT_FALSE(PlayerPrefs::RunInTransaction([] { PlayerPrefs::SetInt("in-tx", 1); }));
    EXPECT_EQ(Log::Recent().size(), 1u);

    // Nothing dropped while closed was queued: the delete of "kept" did not happen and "w-int"
    // never arrived.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("w-int"));
}

TEST_F(PlayerPrefsTest, TransactionOfAClosedFileDoesNotTouchTheNextOne) {
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("x", 2);
    Reopen();  // rolls the open transaction back
    PlayerPrefs::SetInt("y", 1);
    // This transaction began on the connection that Reopen closed. Its Commit must fail without
    // committing or rolling back anything on the new one, so x shows the rolled-back 1 and y keeps
    // its own write.
    EXPECT_FALSE(t.Commit());
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("y"), 1);
    // t is still in scope, so this also shows that a stale transaction is not counted as an
    // enclosing one.
    EXPECT_TRUE(PlayerPrefs::RunInTransaction([] { PlayerPrefs::SetInt("z", 1); }));
}

// Another writer (a second window on the same file) holds the write lock: nothing waits for it,
// every write is kept and lands in order once the lock is free.
TEST_F(PlayerPrefsTest, WritesFindingTheFileLockedAreKeptAndLandInOrder) {
    // Starting values for the three operations that depend on what is already there: plays is
    // added to, unlocked is raised and gone is deleted.
    PlayerPrefs::SetInt("plays", 4);
    PlayerPrefs::SetInt("unlocked", 3);
    PlayerPrefs::SetString("gone", "x");
    RawDb other(file);
    // IMMEDIATE takes the write lock at once instead of at the first write. WAL readers carry on,
    // so only the store's writes are held up.
    other.Exec("BEGIN IMMEDIATE");
    Log::ClearRecent();

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("s", "first");
    PlayerPrefs::SetString("s", "second");
    {
        PlayerPrefs::Transaction t;
        PlayerPrefs::SetInt("b", 2);
        // Overrides the a=1 kept before the transaction, so landing them in another order would
        // leave 1 in the file.
        PlayerPrefs::SetInt("a", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);  // reads inside see the transaction's writes
        // True means the writes were accepted as a unit; with the lock held elsewhere they are
        // kept in memory and are not yet in the file.
        EXPECT_TRUE(t.Commit());
    }
    {
        PlayerPrefs::Transaction dropped;  // never committed: none of it is kept
        PlayerPrefs::SetInt("never", 1);
    }
    // AddInt and RaiseInt are kept as operations, not as results. Now they read as 4 + 1 = 5 and
    // max(3, 5) = 5; once the other writer has set 10 and 7, they land as 10 + 1 = 11 and max(7,
    // 5) = 7.
    PlayerPrefs::AddInt("plays", 1);
    PlayerPrefs::RaiseInt("unlocked", 5);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Retry();  // still locked: returns, keeps them

    // From here the getters must answer as if the kept writes had landed, although the file still
    // holds the old rows.
    EXPECT_TRUE(PlayerPrefs::Pending());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "second");
    EXPECT_EQ(PlayerPrefs::GetInt("plays"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("unlocked"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_FALSE(PlayerPrefs::HasKey("never"));
    // The inner SELECT sorts the rows by key, so the whole table can be compared as one string.
    EXPECT_EQ(other.Scalar("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM prefs ORDER BY key)"),
              "gone=x plays=4 unlocked=3");      // nothing written
    ASSERT_EQ(LogLinesWith("kept").size(), 1u);  // one line for the whole spell

    // The other writer counts a play and unlocks further meanwhile: both survive.
    other.Exec("UPDATE prefs SET value = 10 WHERE key = 'plays'");
    other.Exec("UPDATE prefs SET value = 7 WHERE key = 'unlocked'");
    // Frees the lock and publishes the two updates, so the Retry below applies the kept writes on
    // top of them.
    other.Exec("COMMIT");
    PlayerPrefs::Retry();

    EXPECT_FALSE(PlayerPrefs::Pending());
    RawDb fresh(file);
    EXPECT_EQ(fresh.Scalar("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM prefs ORDER BY key)"),
              "a=3 b=2 plays=11 s=second unlocked=7");
    // The log was last cleared just after the lock was taken, so the long wait leaves one line at
    // its start and one when it ends.
    EXPECT_EQ(LogLinesWith("landed").size(), 1u);
}

// Writes kept while the file was locked land before the next transaction's own, in it.
TEST_F(PlayerPrefsTest, KeptWritesLandFirstInTheNextTransaction) {
    RawDb other(file);
    other.Exec("BEGIN IMMEDIATE");
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::AddInt("n", 1);
    PlayerPrefs::DeleteAll();  // wipes the kept writes too
    PlayerPrefs::SetInt("b", 1);
    // Kept so far, in order: a=1, n+1, the wipe, b=1, n+2. What comes before the wipe has no
    // effect on the result.
    PlayerPrefs::AddInt("n", 2);
    // Replaying the kept wipe removes this row as well, so n becomes 0 + 2 = 2 and not 40 + 2 =
    // 42.
    other.Exec("INSERT INTO prefs VALUES('n', 'int', 40)");
    other.Exec("COMMIT");
    {
        PlayerPrefs::Transaction t;
        EXPECT_EQ(PlayerPrefs::GetInt("n"), 2);  // counted after every key was deleted
        PlayerPrefs::SetInt("a", 5);
        // Nested on purpose: its add works on the 2 that the kept writes produced, giving 3, and
        // reaches the file only with the outer commit.
        PlayerPrefs::Transaction inner;
        PlayerPrefs::AddInt("n", 1);
        EXPECT_TRUE(inner.Commit());
        EXPECT_EQ(PlayerPrefs::GetInt("n"), 3);
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_FALSE(PlayerPrefs::Pending());
    // a=5 shows the order: the kept writes went in first and the transaction's own write came
    // after them.
    EXPECT_EQ(
        RawDb(file).Scalar("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM prefs ORDER BY key)"),
        "a=5 b=1 n=3");
}

// Closing with writes kept waits for the lock (the game is closing: no frame to freeze).
TEST_F(PlayerPrefsTest, CloseLandsKeptWritesOnceTheLockIsFree) {
    // Held by pointer so that this connection can be closed partway through the test, before the
    // store is reopened.
    auto other = std::make_unique<RawDb>(file);
    other->Exec("BEGIN IMMEDIATE");
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("won", 1);
    PlayerPrefs::SetString("board", "1,2,3");
    ASSERT_TRUE(t.Commit());
    // Makes sure the writes really are waiting; otherwise the Close below would have nothing to
    // wait for and would prove nothing.
    ASSERT_TRUE(PlayerPrefs::Pending());
    // Lets go of the lock from another thread while the main thread is inside Close. Until the
    // join, only this thread uses the connection.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->Exec("COMMIT");
    });
    PlayerPrefs::Close();
    release.join();
    other.reset();
    // Starts with another Close, now on a closed store, so closing twice has to do no harm.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("won"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("board"), "1,2,3");
    EXPECT_TRUE(LogLinesWith("dropped").empty());
}

// Opening files that are not (yet) a usable store.
class PrefsFileTest : public TempDirTest {};

// Contents that are not a usable store, and how to make them.
struct BrokenCase {
    const char* name;
    // Runs before the store has seen the file. The returned bytes are what the moved-aside copy
    // must still contain.
    std::string (*make)(const std::string& file);  // writes the file, returns its bytes
};

const BrokenCase kBrokenCases[] = {
    {"garbage bytes",
     [](const std::string& file) {
         std::string bytes;
         // A fixed pattern, the same on each run: i = 0 gives 11, and i = 7 gives 270, masked to
         // 14. A SQLite file starts with the letter S, so the very first byte already rules it
         // out.
         for (int i = 0; i < 3000; ++i) bytes += char((i * 37 + 11) & 0xff);
         WriteFile(file, bytes);
         return bytes;
     }},
    {"text file",
     [](const std::string& file) {
         WriteFile(file, "key=value\nother=1\n");
         return std::string("key=value\nother=1\n");
     }},
    {"database with a corrupt header",
     [](const std::string& file) {
         {
             // The inner block closes this connection before the file is read, so the bytes
             // returned are those of a finished database.
             RawDb raw(file);
             raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
             raw.Exec("INSERT INTO prefs VALUES('a', 'int', 1)");
         }
         std::string bytes = ReadFile(file);
         // The page size is a big-endian pair at offset 16. The text that marks a SQLite file
         // stays intact in front of it, so the file still looks like a database until this field
         // is checked.
         bytes[16] = 0x00;  // page size 7: not a power of two
         bytes[17] = 0x07;
         WriteFile(file, bytes);
         return bytes;
     }},
    {"database with another prefs table",
     [](const std::string& file) {
         {
             RawDb raw(file);
             // A healthy database whose prefs table has other columns. SQLite opens it without
             // complaint, so only a look at the schema can tell it is not a store.
             raw.Exec("CREATE TABLE prefs(name TEXT, setting TEXT)");
             raw.Exec("INSERT INTO prefs VALUES('music', 'on')");
         }
         return ReadFile(file);
     }},
};

TEST_F(PrefsFileTest, UnreadableFileIsMovedAsideAndReplaced) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the case's index, which gives each case its own file and keeps
        // earlier broken copies out of the search below.
        const std::string file = PathOf(std::string("prefs-") + std::to_string(&c - kBrokenCases) + ".sqlite3");
        const std::string bytes = c.make(file);
        // Cleared after the file is made and before it is opened, so the single line expected
        // below comes from Open.
        Log::ClearRecent();

        ASSERT_TRUE(PlayerPrefs::Open(file));
        // Collects the copies by prefix, since the exact second in the name is unknown. The suffix
        // is 23 characters long: 8 for ".broken-", 8 for the date, 1 for the dash and 6 for the
        // time.
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(fs::path(file).filename().string() + ".broken-"))
                moved.push_back(entry.path());
        ASSERT_EQ(moved.size(), 1u);
        // Wrapped in EXPECT_TRUE so that a mismatch prints the short message, not thousands of raw
        // bytes.
        EXPECT_TRUE(ReadFile(moved[0]) == bytes) << "the moved file does not hold the old bytes";
        // <file>.broken-YYYYMMDD-HHMMSS
        EXPECT_EQ(moved[0].filename().string().size(), fs::path(file).filename().string().size() + 23);

        // One line has to name both the old path and the new one, so the user can find the data
        // that was set aside.
        ASSERT_EQ(Log::Recent().size(), 1u);
        EXPECT_NE(Log::Recent()[0].find(file), std::string::npos);
        EXPECT_NE(Log::Recent()[0].find(moved[0].string()), std::string::npos);

        PlayerPrefs::SetInt("fresh", 1);
        // Closing and opening once more shows that the replacement is a real store on disk and is
        // not itself moved aside. Key "a" from the corrupted database must not turn up in it.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        PlayerPrefs::Close();
    }
}

TEST_F(PrefsFileTest, MovingAsideNeverOverwritesAnEarlierBrokenFile) {
    const std::string file = PathOf("prefs.sqlite3");
    // Earlier broken files under the names this second (and the next) would get.
    std::vector<std::string> earlier;
    // Takes the name for the current second and for the next one, so a clock tick between this
    // loop and Open still meets a name in use.
    for (int ahead = 0; ahead < 2; ++ahead) {
        std::time_t t = std::time(nullptr) + ahead;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(file + ".broken-" + stamp);
        WriteFile(earlier.back(), "earlier " + std::to_string(ahead));
    }
    WriteFile(file, "not a database at all, just some words in a file");

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(ReadFile(earlier[0]), "earlier 0");
    EXPECT_EQ(ReadFile(earlier[1]), "earlier 1");
    int brokenFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().string().starts_with(file + ".broken-")) ++brokenFiles;
    // The two planted files and the newly moved one. A count of 2 would mean that one had been
    // replaced or the move had not happened.
    EXPECT_EQ(brokenFiles, 3);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_NE(Log::Recent()[0].find(".broken-"), std::string::npos);
}

TEST_F(PrefsFileTest, OpeningADirectoryFailsWithAReason) {
    // Unlike an unreadable file, a directory in the store's place is not moved aside: Open gives
    // up and logs one line with the path.
    fs::create_directory(dir / "prefs.sqlite3");
    EXPECT_FALSE(PlayerPrefs::Open(PathOf("prefs.sqlite3")));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_NE(Log::Recent()[0].find(PathOf("prefs.sqlite3")), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite3"));  // left as it was
}

// Links in the folders above the store are followed (a linked home or data folder); a link
// in place of the store itself is refused.
TEST_F(PrefsFileTest, LinkedFoldersAreFollowedALinkedStoreIsRefused) {
    fs::create_directories(dir / "real" / "data");
    fs::create_directory_symlink(dir / "real", dir / "home");
    // The target is relative to the folder holding the link, so real/linked leads to real/data.
    // With home pointing at real, all the paths below end at real/data/prefs.sqlite3.
    fs::create_directory_symlink("data", dir / "real" / "linked");
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"linked parent", PathOf("home/data/prefs.sqlite3")},
        {"linked grandparent and parent", PathOf("home/linked/prefs.sqlite3")},
        {"relative link in the path", PathOf("home/linked/../data/prefs.sqlite3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlayerPrefs::Open(c.file)) << PlayerPrefs::LastError();
        // Each path adds one to the same counter, so the 3 read through the real path proves that
        // they all reached a single file.
        PlayerPrefs::AddInt("opens", 1);
        PlayerPrefs::Close();
    }
    RawDb raw(PathOf("real/data/prefs.sqlite3"));
    EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'opens'"), "3");

    // The link points at a store that has just worked, so the refusal can only come from its being
    // a link, not from its contents.
    fs::create_symlink(dir / "real" / "data" / "prefs.sqlite3", dir / "real" / "data" / "link.sqlite3");
    Log::ClearRecent();
    EXPECT_FALSE(PlayerPrefs::Open(PathOf("home/data/link.sqlite3")));
    EXPECT_NE(PlayerPrefs::LastError().find("it is a symbolic link, not a file"), std::string::npos)
        << PlayerPrefs::LastError();
}

// Writes 11 keys carrying one counter per transaction, for ever.
[[noreturn]] void RunCountingWriter(const std::string& file) {
    // The exit codes tell the parent which step failed. _exit is used because this runs in a
    // forked copy of the test process, whose cleanup handlers must not run a second time.
    if (!PlayerPrefs::Open(file)) _exit(2);
    // Goes on from the last committed value, so the counter keeps growing from one killed writer
    // to the next. A fresh file reads 0 and starts at 1.
    for (int counter = PlayerPrefs::GetInt("k0") + 1;; ++counter) {
        PlayerPrefs::Transaction t;
        for (size_t i = 0; i < 11; ++i) PlayerPrefs::SetInt(NumberedKey("k", i), counter);
        if (!t.Commit()) _exit(3);
    }
}

TEST_F(PrefsFileTest, KilledWriterLeavesWholeTransactionsOnly) {
    const std::string file = PathOf("prefs.sqlite3");
    // The kill times are random, so the seed is put in the trace of any failure to let the same
    // pauses be tried again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(1, 20);
    int last = 0;
    for (int round = 0; round < 30; ++round) {
        // No store is open in the parent at this point, and the Close at the end of each round
        // keeps it so: a SQLite connection must not be carried across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunCountingWriter(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The writer has to die by the signal. If it exited by itself, its code is 2 for a failed
        // open or 3 for a failed commit.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);

        ASSERT_TRUE(PlayerPrefs::Open(file));
        // The default of -1 stands for a file with nothing committed yet; the remaining keys must
        // then be missing too. Otherwise all eleven have to carry the same number, or part of a
        // transaction got through.
        const int counter = PlayerPrefs::GetInt("k0", -1);
        for (size_t i = 0; i < 11; ++i)
            ASSERT_EQ(PlayerPrefs::GetInt(NumberedKey("k", i), -1), counter) << "round " << round << " key k" << i;
        if (counter != -1) {
            // Equal is allowed, since a writer may be killed before its first commit. A smaller
            // number would mean that the kill undid an earlier one.
            EXPECT_GE(counter, last) << "a committed transaction was lost";
            last = counter;
        }
        PlayerPrefs::Close();
    }
    EXPECT_GT(last, 0) << "the writer never committed";
    // Covers only the parent's opens: each child logs into its own copy of memory.
    EXPECT_TRUE(Log::Recent().empty());
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
}

// Several processes setting up one fresh file at once (two windows started together): every
// one of them opens it, none moves it aside.
TEST_F(PrefsFileTest, ProcessesOpeningAFreshFileTogetherAllOpenIt) {
    constexpr int kRounds = 25, kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        const std::string file = PathOf("fresh" + std::to_string(round) + ".sqlite3");
        pid_t children[kProcesses];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Failed expectations in a child would not reach the parent's results, so the
                // child reports through its exit status alone.
                bool ok = PlayerPrefs::Open(file);
                if (ok) PlayerPrefs::SetInt("opened", 1);
                // The read-back also holds if a sibling has the lock at that moment, since a kept
                // write is visible to the process that made it.
                _exit(ok && PlayerPrefs::GetInt("opened") == 1 ? 0 : 3);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
}

// A fresh store is made beside its place and linked in. A part a killed start left is made
// again; one another process is still making is left to it, and this one sets the store up in
// place; a second name a start killed after linking left for a store since moved aside goes,
// and the kept file stays as it was. Each time the store is whole and in WAL mode, and nothing
// is moved aside.
TEST_F(PrefsFileTest, FreshStoreIsMadeBesideItsPlace) {
    enum Left { Part, HeldByAnother, NameOfAKeptFile };
    for (Left left : {Part, HeldByAnother, NameOfAKeptFile}) {
        SCOPED_TRACE(left == Part ? "a part left" : left == HeldByAnother ? "held by another" : "a kept file's name");
        // The enum value goes into the name, so each case starts with no store in place.
        const std::string file = PathOf("fresh" + std::to_string(int(left)) + ".sqlite3");
        const std::string part = file + ".new", kept = file + ".broken-20260101-000000";
        int held = -1;
        if (left == NameOfAKeptFile) {
            WriteFile(kept, "a store kept aside");
            // A hard link, so part and kept are two names for the same bytes. Truncating or
            // writing through part would destroy the kept store; only removing the name leaves it
            // whole.
            ASSERT_EQ(link(kept.c_str(), part.c_str()), 0);
        } else {
            // Begins like a SQLite header but is no database, much as an interrupted write might
            // leave it.
            WriteFile(part, "SQLite format 3, and then nothing");
        }
        if (left == HeldByAnother) {
            // flock belongs to the open file, not to the process, so this descriptor shuts out one
            // opened separately by the store in the same process. That is enough to play the part
            // of another process.
            held = open(part.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        }
        Log::ClearRecent();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::Close();
        // A leftover part is gone after a successful start, unless someone holds it; then it must
        // stay for its maker.
        EXPECT_EQ(fs::exists(part), left == HeldByAnother);
        if (held >= 0) close(held);
        if (left == NameOfAKeptFile) EXPECT_EQ(ReadFile(kept), "a store kept aside");
        RawDb raw(file);
        EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'a'"), "1");
        EXPECT_TRUE(Log::Recent().empty());
    }
}

// A first start killed at any point of making its store: the next start finds none or a
// whole one, and what it writes then stays.
TEST_F(PrefsFileTest, StartKilledWhileMakingItsStoreLeavesNoneOrAWholeOne) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    // In microseconds, so the kill may land before, during or after the making of the store.
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int round = 0; round < 40; ++round) {
        const std::string file = PathOf("killed" + std::to_string(round) + ".sqlite3");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(PlayerPrefs::Open(file) ? 0 : 3);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
        // The result is ignored because the child may already be done. Its pid stays reserved
        // until waitpid collects it, so the signal cannot hit an unrelated process.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(PlayerPrefs::Open(file)) << "round " << round;
        PlayerPrefs::SetInt("a", round);
        PlayerPrefs::Close();
        // Writing, closing and reading back shows that the store opened above is the file at this
        // path, and not a copy whose name went away.
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), round);
        PlayerPrefs::Close();
    }
    EXPECT_TRUE(Log::Recent().empty());
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
}

// ---------------------------------------------------------------------------------------------
// JsonUtility

struct SkipLevel {
    int level = 0;
    bool skip = false;
    // The names are listed in the order in which the tests below expect the keys in the JSON.
    BV_RECORD(SkipLevel, level, skip)
    bool operator==(const SkipLevel&) const = default;
};

struct SkipLevelTrack {
    std::vector<SkipLevel> skipLevels;
    BV_RECORD(SkipLevelTrack, skipLevels)
    bool operator==(const SkipLevelTrack&) const = default;
};

struct LevelInfo {
    // vector<bool> packs its elements into bits and hands out proxies, so code that fills a list
    // through a bool& does not work for it. The tests cover both directions.
    std::vector<bool> levelCompleted;
    bool isPush100ToServer = false;
    bool isPush200ToServer = false;
    BV_RECORD(LevelInfo, levelCompleted, isPush100ToServer, isPush200ToServer)
    bool operator==(const LevelInfo&) const = default;
};

// Declared out of alphabetical order, with every kind of field and non-zero defaults.
struct Mixed {
    std::string zName = "z";
    int count = 7;
    float speed = 1.5f;
    double weight = 0.25;
    // Treated as a number from 0 to 255, not as a character: 3 is written as 3.
    unsigned char small = 3;
    int64_t big = 1;
    LevelInfo info;
    std::vector<SkipLevel> skips;
    std::vector<std::vector<int>> grid;
    BV_RECORD(Mixed, zName, count, speed, weight, small, big, info, skips, grid)
    bool operator==(const Mixed&) const = default;
};

class JsonUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearRecent(); }
};

TEST_F(JsonUtilityTest, WritesCompactInDeclarationOrder) {
    // The outer braces are the record, the next pair its list, and the innermost ones one
    // SkipLevel each.
    EXPECT_EQ(JsonUtility::ToJson(SkipLevelTrack{{{1, false}, {2, true}}}),
              R"({"skipLevels":[{"level":1,"skip":false},{"level":2,"skip":true}]})");
    EXPECT_EQ(JsonUtility::ToJson(LevelInfo{{false, true, false}, true, false}),
              R"({"levelCompleted":[false,true,false],"isPush100ToServer":true,"isPush200ToServer":false})");
    // An empty list is still written out as [], not left out.
    EXPECT_EQ(JsonUtility::ToJson(SkipLevelTrack{}), R"({"skipLevels":[]})");

    // Only three fields are changed, so the expected text also shows defaults being written. The é
    // stays as it is, while the quote is escaped.
    Mixed m;
    m.zName = "quote \" and é";
    m.speed = -5.445f;
    m.grid = {{1, 2}, {}};
    EXPECT_EQ(JsonUtility::ToJson(m),
              R"({"zName":"quote \" and é","count":7,"speed":-5.445,"weight":0.25,"small":3,"big":1,)"
              R"("info":{"levelCompleted":[],"isPush100ToServer":false,"isPush200ToServer":false},)"
              R"("skips":[],"grid":[[1,2],[]]})");
}

TEST_F(JsonUtilityTest, NestedRecordsAndListsRoundTrip) {
    Mixed m;
    m.zName = "line\nbreak\ttab \\ \u0001 🎮";
    m.count = INT_MIN;
    m.speed = 0.1f;
    m.weight = 1.0 / 3.0;
    m.small = 255;
    m.big = INT64_MAX;
    // Only the last of 3000 flags is set, so a lost or shifted element would show.
    m.info.levelCompleted.assign(3000, false);
    m.info.levelCompleted[2999] = true;
    m.info.isPush200ToServer = true;
    for (int level = 1; level <= 600; ++level) m.skips.push_back({level, level % 7 == 0});
    m.grid = {{}, {-1}, {2, 3}};

    const std::string json = JsonUtility::ToJson(m);
    EXPECT_EQ(JsonUtility::FromJson<Mixed>(json), m);
    // Writing the parsed record again must give the same text, which also catches differences that
    // comparing values would miss, such as a changed sign of zero.
    EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<Mixed>(json)), json);
    EXPECT_TRUE(Log::Recent().empty());
}

struct Holder {
    float f = 0;
    BV_RECORD(Holder, f)
};

TEST_F(JsonUtilityTest, FloatsPrintShortAndReadBackBitForBit) {
    // Where the text is given, it is the shortest form, and 2.0 and -0.0 keep their decimal part
    // and sign. The rest are extremes and values close to the limits of float precision.
    const struct {
        float value;
        const char* json;  // nullptr: only the round trip is checked
    } cases[] = {
        {-5.445f, R"({"f":-5.445})"}, {0.1f, R"({"f":0.1})"},   {2.0f, R"({"f":2.0})"},  {-0.0f, R"({"f":-0.0})"},
        {1.0f / 3.0f, nullptr},       {FLT_MIN, nullptr},       {FLT_TRUE_MIN, nullptr}, {FLT_MAX, nullptr},
        {16777216.0f, nullptr},       {3.4028233e38f, nullptr}, {8.589973e9f, nullptr},  {1.00000012f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string json = JsonUtility::ToJson(Holder{c.value});
        if (c.json) {
            EXPECT_EQ(json, c.json);
        }
        EXPECT_EQ(std::bit_cast<uint32_t>(JsonUtility::FromJson<Holder>(json).f), std::bit_cast<uint32_t>(c.value))
            << json;
    }
    // Many floats in a row, spread over the whole range.
    std::mt19937 rng(12345);
    // The generator has a fixed seed, so every run tries the same values and a failure repeats.
    for (int i = 0; i < 20000; ++i) {
        // Reading random bits as a float spreads the samples evenly over the exponents, where
        // drawing from a range of values would hardly touch the tiny ones.
        float value = std::bit_cast<float>(uint32_t(rng()));
        // Skips infinities and NaNs, whose exponent bits are all ones: about 1 pattern in 256, or
        // some 78 of the 20000.
        if (!std::isfinite(value)) continue;
        const std::string json = JsonUtility::ToJson(Holder{value});
        ASSERT_EQ(std::bit_cast<uint32_t>(JsonUtility::FromJson<Holder>(json).f), std::bit_cast<uint32_t>(value))
            << json;
    }
    // NaN never equals itself, so the test asks only that it is still a NaN and does not compare
    // its bits.
    EXPECT_TRUE(std::isnan(JsonUtility::FromJson<Holder>(JsonUtility::ToJson(Holder{NAN})).f));
}

TEST_F(JsonUtilityTest, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
    Mixed fromText =
        JsonUtility::FromJson<Mixed>(R"({"count":9,"unknown":{"deep":[1,2]},"info":{"isPush200ToServer":true}})");
    Mixed expected;
    expected.count = 9;
    // The text names just one field of the nested record, so the merging has to work at every
    // level and not replace info as a whole.
    expected.info.isPush200ToServer = true;
    EXPECT_EQ(fromText, expected);

    SkipLevel existing{4, true};
    // Starts from the object passed in: level becomes 5 and skip, absent from the text, stays
    // true. FromJson starts from a default-built record instead.
    EXPECT_TRUE(JsonUtility::FromJsonOverwrite(R"({"level":5})", existing));
    EXPECT_EQ(existing, (SkipLevel{5, true}));
    EXPECT_EQ(JsonUtility::FromJson<Mixed>("{}"), Mixed{});
    EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(JsonUtilityTest, UnreadableTextGivesTheDefaultAndOneLogLine) {
    // Covers broken syntax, a wrong top level, wrong types and numbers out of range: 4294967296 is
    // 2^32, which would wrap to 0 in an int, and 256 is one more than small can hold. For a nested
    // value the log gives its path, with indexes counted from zero, so skips[1].skip is the second
    // entry.
    const struct {
        const char* json;
        const char* mentions;  // the log line names this
    } cases[] = {
        {"", "not valid JSON"},
        {"{", "not valid JSON"},
        {"{\"count\":1} trailing", "not valid JSON"},
        {"not json", "not valid JSON"},
        {"[1,2]", "the top level"},
        {R"({"count":"7"})", "count"},
        {R"({"count":1.5})", "count"},
        {R"({"count":4294967296})", "count"},
        {R"({"small":256})", "small"},
        {R"({"info":{"levelCompleted":[true,1]}})", "info.levelCompleted[1]"},
        {R"({"skips":[{"level":1},{"skip":"yes"}]})", "skips[1].skip"},
        {R"({"zName":null})", "zName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Log::ClearRecent();
        // The result is the complete default. In the skips case the good first entry is thrown
        // away along with the bad second one.
        EXPECT_EQ(JsonUtility::FromJson<Mixed>(c.json), Mixed{});
        ASSERT_EQ(Log::Recent().size(), 1u);
        EXPECT_NE(Log::Recent()[0].find("Mixed"), std::string::npos) << Log::Recent()[0];
        EXPECT_NE(Log::Recent()[0].find(c.mentions), std::string::npos) << Log::Recent()[0];
    }
    // A record being overwritten is left whole, not half filled.
    SkipLevel existing{4, true};
    // The level is valid and comes first, yet it must not be applied once skip turns out to be
    // bad.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"level":5,"skip":"no"})", existing));
    EXPECT_EQ(existing, (SkipLevel{4, true}));
}

// ---------------------------------------------------------------------------------------------
// Resources

class ResourcesTest : public TempDirTest {
protected:
    // Pointing the loader at the new directory also makes it forget texts it has read, so tests
    // that use the same asset names do not see each other's files.
    void SetUp() override {
        TempDirTest::SetUp();
        Resources::SetAssetsDir(dir.string());
    }
};

TEST_F(ResourcesTest, LoadsTextByName) {
    WriteFile(dir / "mapdata1.txt", "1,2,3,\r\n4,5,6.7,8");
    // The byte order mark stands in a literal of its own because a hex escape takes every hex
    // digit that follows it; joined up, \xBF would swallow the 10.
    WriteFile(dir / "ball_starting.txt",
              "\xEF\xBB\xBF"
              "10\n20\n");
    EXPECT_EQ(Resources::AssetsDir(), dir.string());
    EXPECT_TRUE(Resources::HasText("mapdata1"));
    EXPECT_FALSE(Resources::HasText("mapdata2"));
    // Line endings come back as stored, with the carriage return in place.
    EXPECT_EQ(Resources::LoadText("mapdata1"), "1,2,3,\r\n4,5,6.7,8");
    // The three mark bytes are gone, so the text starts right at its first number.
    EXPECT_EQ(Resources::LoadText("ball_starting"), "10\n20\n");

    // Kept in memory once read; a new directory starts afresh.
    fs::remove(dir / "mapdata1.txt");
    EXPECT_EQ(Resources::LoadText("mapdata1"), "1,2,3,\r\n4,5,6.7,8");
    fs::create_directory(dir / "other");
    Resources::SetAssetsDir((dir / "other").string());
    EXPECT_THROW(Resources::LoadText("mapdata1"), AssetError);
}

TEST_F(ResourcesTest, MissingAssetErrorNamesItAndThePath) {
    try {
        Resources::LoadText("mapdata601");
        // Reached only when nothing was thrown. FAIL records a failure and returns; it does not
        // throw, so the catch below does not see it.
        FAIL() << "no error";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"mapdata601\""), std::string::npos) << what;
        EXPECT_NE(what.find((dir / "mapdata601.txt").string()), std::string::npos) << what;
    }
    // The loader adds .txt to the name, so "folder" leads to this directory, which exists but
    // cannot be read as text.
    fs::create_directory(dir / "folder.txt");  // not a file either
    EXPECT_THROW(Resources::LoadText("folder"), AssetError);
}

TEST_F(ResourcesTest, NamesThatAreNotPlainAreRejected) {
    // These files really exist, so a name that slipped through would load or be found. The error
    // therefore has to come from the check on the name.
    WriteFile(dir / "secret.txt", "x");
    fs::create_directory(dir / "sub");
    WriteFile(dir / "sub" / "a.txt", "x");
    // The explicit length of 8 keeps the zero byte and the x after it, which a plain C string
    // would cut off. The last name is an absolute path to an existing asset, less its ending.
    const std::string names[] = {
        "", "../secret", "sub/a", "sub\\a", "..", "a..b", std::string("secret\0x", 8), dir.string() + "/secret"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The leading plus turns each lambda into a function pointer. Without it the two would
        // have different types and could not share one list.
        for (auto call : {+[](std::string_view n) { (void)Resources::LoadText(n); },
                          +[](std::string_view n) { (void)Resources::HasText(n); }}) {
            try {
                call(name);
                // Records the failure without leaving the loop, so the remaining names are still
                // tried.
                ADD_FAILURE() << "accepted";
            } catch (const AssetError& e) {
                EXPECT_NE(std::string(e.what()).find("not a valid asset name"), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
