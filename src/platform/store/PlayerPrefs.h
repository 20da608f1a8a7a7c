#pragma once
// Key-value preferences in one SQLite file (the app uses DATA/prefs.sqlite3).
//
// One table: prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL), where type is
// 'int', 'float' or 'string' and value holds an INTEGER, REAL or TEXT. The file runs in WAL mode
// with synchronous=FULL: every write outside a transaction, and every committed transaction, is on
// disk when the call returns and survives the process being killed or the power failing.
//
// Reading a key that holds another type (an int read with GetFloat or GetString, a string read
// with GetInt, ...) returns the default, as a missing key does. Writing a key with another
// type replaces both its value and its type.
//
// A store that does not exist yet is made whole beside its place, as "<file>.new", and linked
// in: a kill or power cut during a first start leaves no store or a whole one.
//
// The store is a plain file: a symbolic link in its place is refused, not followed. A directory
// or link in place of its -wal or -shm file is moved aside. Links in the folders above it (a
// linked home or data folder) are followed.
//
// A file that is not a readable database is renamed to <file>.broken-YYYYMMDD-HHMMSS and a
// fresh one is made in its place; one warning line names both paths.
//
// Writes never wait for another process (a second window on the same file): a write, or a
// transaction, that finds the file locked by another writer is kept, the latest value per key,
// and lands in order, whole with its transaction, at the next Retry(), write or transaction that
// gets the lock. A write or transaction the disk refuses (full, read-only, failing) is kept the
// same way, logged and shown once a spell, and lands at the first Retry() or write that
// succeeds. Reads see kept writes. Close waits up to 10 s to land them.
//
// Kept writes are also put in a journal beside the store, "<file>.kept-<16 hex>" (one per open,
// written again in the frame after they change, replaced whole with fsync; deleted once they
// land), so a kill, a power cut or an exit before they land loses none, as long as the disk takes
// that small file (a disk without a free byte takes neither; what cannot be journaled by the end
// of Close is dropped with one error line naming the keys). Open replays the journals other runs
// left, before anything is read, newest first, each in one transaction that records its id in
// the table kept_landed, so none is applied twice; the rule: a raise lands as the greater value
// (never lowering "b" or a level's stars), an addition adds, and a plain value or a deletion
// lands only if the file still holds what it held when the write was kept (a newer value of
// another process stays; so do the additions that followed the plain value). The journal of a
// game still running (it holds a lock on it) is left to that game; one that is not whole is
// moved aside to "<journal>.broken-YYYYMMDD-HHMMSS" with a warning, and nothing of it lands.
//
// While no file is open, reads return their defaults and every write is dropped with one error
// line naming the key. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

class PlayerPrefs {
public:
    // Opens (creating if needed) the file; closes any file opened before. False when the file
    // can be neither opened nor replaced; the reason is logged.
    static bool Open(const std::string& file);
    // Rolls back an unfinished transaction and closes the file.
    static void Close();
    static bool IsOpen();
    // Moves whenever this process may have changed what a read returns (a write, a rolled
    // back or landed transaction, an open or close), so a value read can be kept until it
    // moves. Another process's writes do not move it.
    static uint64_t Revision();
    // Why the last Open failed (empty after a success).
    static const std::string& LastError();
    // The file currently open, or empty.
    static const std::string& Path();
    // Its SQLite connection, or null: for tests that hook its commits.
    static sqlite3* Connection();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Stored as REAL; reads back bit for bit the float that was written.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string defaultValue = "");
    // The stored int (0 when missing or another type) plus `amount`, held in int range; or at
    // least `atLeast` (a greater number in any form GetNumber reads is kept, and so is a value
    // that is no number). Worked out on the file's value when the write lands, so counts and
    // unlocks another process made meanwhile are kept.
    static void AddInt(std::string_view key, int amount);
    static void RaiseInt(std::string_view key, int atLeast);

    // A stored value read as a whole number whatever its form, also when its type says
    // otherwise (a hand edit or another program): an integer, a real (rounded down) or a text
    // holding a number (" 7", "7.0", "1e3"), held in 64-bit range.
    struct Number {
        enum Kind { Missing, Read, Unreadable } kind = Missing;
        int64_t value = 0;   // Read: the number
        std::string stored;  // what is stored, quoted as the sqlite3 shell does: 7, 7.0, '7', X'00'
    };
    static Number GetNumber(std::string_view key);
    // Moves a value out of the way, the way a damaged file is: renamed to
    // "<key>.broken-YYYYMMDD-HHMMSS" (never over an earlier one) in one transaction. The new
    // key, or empty when it could not be moved now (logged; it stays where it was).
    static std::string KeepAside(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to flush: every write is durable when it returns, or kept (Pending). Kept for
    // the callers that ask.
    static void Save();
    // Writes are kept: another process held the file's write lock, or the disk refused them.
    static bool Pending();
    // Tries to land kept writes, without waiting, and journals those still kept; called every
    // frame.
    static void Retry();
    // On: every write from now on is seen by reads but kept in memory and never reaches the
    // file (a run that only looks at a screen); they are forgotten, and the mode ends, at Close.
    static void SetLookOnly(bool on);

    // Writes that belong together: all of them land or none does.
    //
    //     PlayerPrefs::Transaction t;
    //     PlayerPrefs::SetInt("e", 3); PlayerPrefs::SetString("d", map);
    //     t.Commit();
    //
    // A transaction begun while another is open joins it: only the outermost one commits. One
    // left without Commit (destroyed early, or by an exception) rolls back the whole outer
    // transaction, as does a write inside it that fails; the outer Commit then reports false.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when the writes are stored or kept to land whole (for an inner transaction: when
        // nothing has gone wrong so far). Calling it again does nothing and returns the first
        // answer.
        bool Commit();

    private:
        unsigned generation;  // the open file this belongs to; 0 when none was open
        bool finished = false;
        bool committed = false;
    };

    // Runs fn inside one transaction and commits it; an exception from fn rolls everything
    // back and is passed on. True when the writes are stored or kept.
    static bool RunInTransaction(const std::function<void()>& fn);

private:
    friend class Transaction;
};
