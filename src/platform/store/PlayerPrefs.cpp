#include "platform/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <thread>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/host/Host.h"

namespace fs = std::filesystem;

namespace {

// Statements prepared once per open file. Keys and values only ever reach SQLite as bound
// parameters.
struct Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

struct State {
    sqlite3* db = nullptr;
    std::string path;
    Statements stmts;
    unsigned generation = 0;  // raised at every Open, so transactions of a closed file go inert
    int depth = 0;            // transactions open, the outer one included
    bool doomed = false;      // the open transaction failed and was rolled back
    std::string lastError;    // why the last Open failed
    bool cannotSave = false;  // writes fail for want of storage (disk full, read-only, I/O)
    int failedMeanwhile = 0;  // failures not logged again while cannotSave holds
};
State state;

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr int kBusyTimeoutMs = 2000;  // wait this long for another process's lock
constexpr int kOpenRetryMs = 20;      // pause between two set-up attempts on a busy file

std::string Quoted(std::string_view key) {
    std::string s = "\"";
    s += key;
    s += '"';
    return s;
}

void Finalize(Statements& s) {
    for (sqlite3_stmt* p : {s.upsert, s.select, s.has, s.remove, s.removeAll}) sqlite3_finalize(p);
    s = {};
}

// Busy: another process holds a lock SQLite would not wait for (setting up a fresh file,
// switching it to WAL); the whole set-up is tried again until the busy timeout is spent.
enum class OpenResult { Ok, NotADatabase, Busy, Failed };

OpenResult Classify(int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::Busy;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::NotADatabase
                                                                 : OpenResult::Failed;
}

// Runs a statement that returns at most one text row (pragmas); the row lands in *row.
int ExecOne(sqlite3* db, const char* sql, std::string* row = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && row) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *row = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Prepares every statement; fails when the prefs table has another layout (or, Busy, when
// another process holds the schema locked).
OpenResult Prepare(sqlite3* db, Statements& s, std::string& why) {
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } const wanted[] = {
        {&s.upsert,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&s.select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&s.has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (const auto& w : wanted) {
        int rc = sqlite3_prepare_v3(db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.slot, nullptr);
        if (rc != SQLITE_OK) {
            bool busy = Classify(rc) == OpenResult::Busy;
            why = busy ? std::string(sqlite3_errmsg(db))
                       : std::string("the prefs table has another layout: ") + sqlite3_errmsg(db);
            Finalize(s);
            return busy ? OpenResult::Busy : OpenResult::NotADatabase;
        }
    }
    return OpenResult::Ok;
}

// Opens the file, sets it up and checks it is a store we can use.
OpenResult TryOpen(const std::string& path, sqlite3*& outDb, Statements& outStmts,
                   std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    auto fail = [&](int code, OpenResult result) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(rc, Classify(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Look before touching: a file found not to be ours is moved aside unchanged.
    std::string check;
    if ((rc = ExecOne(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, Classify(rc));
    if (check != "ok") {
        sqlite3_close_v2(db);
        why = "integrity check: " + check;
        return OpenResult::NotADatabase;
    }
    std::string tables, others;
    rc = ExecOne(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
    if (rc != SQLITE_OK) return fail(rc, Classify(rc));
    // A view, index or trigger named prefs: another program's layout, not ours.
    rc = ExecOne(db, "SELECT type FROM sqlite_master WHERE type <> 'table' AND name = 'prefs'", &others);
    if (rc != SQLITE_OK) return fail(rc, Classify(rc));
    if (!others.empty()) {
        sqlite3_close_v2(db);
        why = "the prefs table has another layout: prefs is a " + others;
        return OpenResult::NotADatabase;
    }
    Statements s;
    const bool hadTable = tables == "1";
    if (hadTable) {
        if (OpenResult r = Prepare(db, s, why); r != OpenResult::Ok) {
            sqlite3_close_v2(db);
            return r;
        }
    }

    std::string mode;
    if ((rc = ExecOne(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        Finalize(s);
        return fail(rc, Classify(rc));
    }
    if (mode != "wal") Log::Warning("PlayerPrefs: " + path + " runs in journal mode " + mode + ", not WAL");
    // FULL: a commit is on disk before it returns, so the saved game survives power loss too.
    ExecOne(db, "PRAGMA synchronous=FULL");
    if (!hadTable) {
        if ((rc = ExecOne(db, kCreateTable)) != SQLITE_OK) return fail(rc, Classify(rc));
        if (OpenResult r = Prepare(db, s, why); r != OpenResult::Ok) {
            sqlite3_close_v2(db);
            return r == OpenResult::Busy ? r : OpenResult::Failed;
        }
    }
    outDb = db;
    outStmts = s;
    return OpenResult::Ok;
}

// TryOpen, again while the file is busy, for up to the busy timeout in all.
OpenResult TryOpenWaiting(const std::string& path, sqlite3*& outDb, Statements& outStmts, std::string& why) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        OpenResult r = TryOpen(path, outDb, outStmts, why);
        if (r != OpenResult::Busy) return r;
        if (std::chrono::steady_clock::now() >= until) return OpenResult::Failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenRetryMs));
    }
}

std::string BrokenName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".broken-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames the file (and its write-ahead log, which belongs to it) out of the way.
bool MoveAside(const std::string& path, std::string& broken, std::string& why) {
    broken = BrokenName(path);
    std::error_code ec;
    fs::rename(path, broken, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", broken + "-wal", ec);
    fs::remove(path + "-shm", ec);  // only an index of the log; rebuilt on demand
    return true;
}

const char* KindOf(const fs::file_status& st) {
    switch (st.type()) {
        case fs::file_type::directory: return "directory";
        case fs::file_type::symlink: return "symbolic link";
        case fs::file_type::fifo: return "FIFO";
        case fs::file_type::block:
        case fs::file_type::character: return "device";
        case fs::file_type::socket: return "socket";
        default: return "special file";
    }
}

// The store and its journal files are plain files in the data directory. A symbolic link
// in place of the store is refused (it is not followed out of the directory); anything but a
// plain file in place of a journal file holds no data of ours and is moved aside.
bool CheckFiles(const std::string& file, std::string& why) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(file, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        why = std::string("it is a ") + KindOf(st) + ", not a file" +
              (fs::is_symlink(st) ? " (links are not followed out of the data directory)" : "");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string journal = file + suffix;
        fs::file_status js = fs::symlink_status(journal, ec);
        if (!fs::exists(js) || fs::is_regular_file(js)) continue;
        std::string aside = BrokenName(journal);
        fs::rename(journal, aside, ec);
        if (ec) {
            why = journal + " is a " + KindOf(js) + " and could not be moved aside: " + ec.message();
            return false;
        }
        Log::Warning("PlayerPrefs: " + journal + " was a " + KindOf(js) + ", not a journal of the store; moved it to " +
                     aside);
    }
    return true;
}

bool IsStorageError(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
}

// A write or commit failed. A storage fault is logged and shown once while it lasts: every
// later save of the spell would only repeat it.
bool Failed(int rc, const std::string& line) {
    if (!IsStorageError(rc)) {
        Log::Error(line);
        return true;
    }
    if (state.cannotSave) {
        ++state.failedMeanwhile;
        return false;
    }
    state.cannotSave = true;
    state.failedMeanwhile = 0;
    Log::Error(line + "; progress is kept while the game runs and saved once writes work again");
    int primary = rc & 0xff;
    Notice::Post(primary == SQLITE_FULL       ? "Progress cannot be saved:\nthe disk is full"
                 : primary == SQLITE_READONLY ? "Progress cannot be saved:\nthe data folder is read-only"
                                              : "Progress cannot be saved:\nthe save file cannot be written");
    return true;
}

void Saved() {
    if (!state.cannotSave) return;
    state.cannotSave = false;
    Log::Info("PlayerPrefs: writes to " + state.path + " work again (" + std::to_string(state.failedMeanwhile) +
              " more failed meanwhile)");
}

// Drops a write when nothing can take it; logs why.
bool CanWrite(const std::string& what) {
    if (!state.db) {
        Log::Error("PlayerPrefs: no file open; dropped " + what);
        return false;
    }
    if (state.doomed) {
        if (state.cannotSave) ++state.failedMeanwhile;
        else Log::Error("PlayerPrefs: dropped " + what + ": its transaction already failed and was rolled back");
        return false;
    }
    return true;
}

void RollBackOpenTransaction() {
    if (!sqlite3_get_autocommit(state.db)) ExecOne(state.db, "ROLLBACK");
}

// Steps a bound write statement, then resets it. A failure inside a transaction rolls the
// whole transaction back: SQLite may already have done so, and the rest must not land alone.
void Step(sqlite3_stmt* stmt, const std::string& what) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        Failed(sqlite3_extended_errcode(state.db),
               "PlayerPrefs: could not " + what + " in " + state.path + ": " + sqlite3_errmsg(state.db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        if (state.depth == 0) {
            Saved();
            Host::DataCommitted();  // a write outside a transaction commits at once
        }
        return;
    }
    if (state.depth > 0) {
        RollBackOpenTransaction();
        state.doomed = true;
    }
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

template <class Bind>
void Upsert(std::string_view key, const char* type, Bind bindValue) {
    if (!CanWrite("the write of key " + Quoted(key))) return;
    sqlite3_stmt* stmt = state.stmts.upsert;
    BindKey(stmt, key);
    sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
    bindValue(stmt);
    Step(stmt, "write key " + Quoted(key));
}

// Looks the key up and hands (type, value column) to read when present with the wanted type.
template <class T, class Read>
T Lookup(std::string_view key, std::string_view type, T defaultValue, Read read) {
    if (!state.db) return defaultValue;
    sqlite3_stmt* stmt = state.stmts.select;
    BindKey(stmt, key);
    T result = defaultValue;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        if (t && type == reinterpret_cast<const char*>(t)) read(stmt, result);
    } else if (rc != SQLITE_DONE) {
        Log::Error("PlayerPrefs: could not read key " + Quoted(key) + " from " + state.path + ": " +
                   sqlite3_errmsg(state.db));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return result;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& file) {
    Close();
    state.lastError.clear();
    state.cannotSave = false;
    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    if (!CheckFiles(file, why)) {
        state.lastError = why;
        Log::Error("PlayerPrefs: cannot open " + file + ": " + why);
        return false;
    }
    OpenResult result = TryOpenWaiting(file, state.db, state.stmts, why);
    if (result == OpenResult::NotADatabase) {
        std::string broken, moveWhy;
        if (!MoveAside(file, broken, moveWhy)) {
            state.lastError = "it is not a readable database (" + why + ") and could not be moved aside: " + moveWhy;
            Log::Error("PlayerPrefs: " + file + " is not a readable database (" + why +
                       ") and could not be moved aside: " + moveWhy);
            return false;
        }
        Log::Warning("PlayerPrefs: " + file + " is not a readable database (" + why + "); moved it to " +
                     broken + " and started a fresh one");
        Notice::Post("Saved progress could not be read.\nIt was kept aside; the game starts afresh.");
        result = TryOpenWaiting(file, state.db, state.stmts, why);
    }
    if (result != OpenResult::Ok) {
        state.lastError = why;
        Log::Error("PlayerPrefs: cannot open " + file + ": " + why);
        state.db = nullptr;
        return false;
    }
    state.path = file;
    ++state.generation;
    return true;
}

void PlayerPrefs::Close() {
    if (!state.db) return;
    RollBackOpenTransaction();
    Finalize(state.stmts);
    sqlite3_close_v2(state.db);
    state.db = nullptr;
    state.path.clear();
    state.depth = 0;
    state.doomed = false;
}

bool PlayerPrefs::IsOpen() { return state.db != nullptr; }

const std::string& PlayerPrefs::LastError() { return state.lastError; }

const std::string& PlayerPrefs::Path() { return state.path; }

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Upsert(key, "int", [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Lookup(key, "int", defaultValue, [](sqlite3_stmt* s, int& out) {
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v >= INT_MIN && v <= INT_MAX) out = int(v);
    });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // float -> double is exact, and so is the way back.
    Upsert(key, "float", [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, double(value)); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Lookup(key, "float", defaultValue, [](sqlite3_stmt* s, float& out) {
        if (sqlite3_column_type(s, 1) == SQLITE_FLOAT) out = float(sqlite3_column_double(s, 1));
    });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Upsert(key, "string", [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), int(value.size()), SQLITE_STATIC);
    });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    return Lookup(key, "string", std::move(defaultValue), [](sqlite3_stmt* s, std::string& out) {
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
        const unsigned char* text = sqlite3_column_text(s, 1);
        out.assign(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(s, 1)));
    });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    if (!state.db) return false;
    sqlite3_stmt* stmt = state.stmts.has;
    BindKey(stmt, key);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("PlayerPrefs: could not look up key " + Quoted(key) + " in " + state.path + ": " +
                   sqlite3_errmsg(state.db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_ROW;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (!CanWrite("the delete of key " + Quoted(key))) return;
    BindKey(state.stmts.remove, key);
    Step(state.stmts.remove, "delete key " + Quoted(key));
}

void PlayerPrefs::DeleteAll() {
    if (!CanWrite("the delete of every key")) return;
    Step(state.stmts.removeAll, "delete every key");
}

void PlayerPrefs::Save() {}

PlayerPrefs::Transaction::Transaction() : generation(state.db ? state.generation : 0) {
    if (!generation) return;
    if (state.depth++ > 0) return;
    state.doomed = false;
    int rc = ExecOne(state.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        Failed(sqlite3_extended_errcode(state.db),
               "PlayerPrefs: could not begin a transaction in " + state.path + ": " + sqlite3_errmsg(state.db));
        state.doomed = true;  // its writes are dropped rather than landing one by one
    }
}

PlayerPrefs::Transaction::~Transaction() {
    if (finished) return;
    finished = true;
    if (!generation || generation != state.generation || !state.db) return;
    if (!state.doomed) {
        RollBackOpenTransaction();
        state.doomed = true;
    }
    if (--state.depth == 0) state.doomed = false;
}

bool PlayerPrefs::Transaction::Commit() {
    if (finished) return committed;
    finished = true;
    if (!generation) return false;  // no file was open; its writes were dropped and logged
    if (generation != state.generation || !state.db) {
        Log::Error("PlayerPrefs: transaction not committed: its file was closed first");
        return false;
    }
    if (--state.depth > 0) return committed = !state.doomed;
    if (state.doomed) {
        state.doomed = false;
        if (state.cannotSave) ++state.failedMeanwhile;
        else Log::Error("PlayerPrefs: transaction not committed: it failed and was rolled back");
        return false;
    }
    int rc = ExecOne(state.db, "COMMIT");
    if (rc != SQLITE_OK) {
        Failed(sqlite3_extended_errcode(state.db),
               "PlayerPrefs: could not commit a transaction in " + state.path + ": " + sqlite3_errmsg(state.db));
        RollBackOpenTransaction();
        return false;
    }
    Saved();
    Host::DataCommitted();
    return committed = true;
}

bool PlayerPrefs::RunInTransaction(const std::function<void()>& fn) {
    Transaction t;
    fn();
    return t.Commit();
}
