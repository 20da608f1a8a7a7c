#include "platform/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Hash.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/host/Host.h"
#include "platform/store/LockedFile.h"

namespace fs = std::filesystem;

namespace {

// Statements prepared once per open file. Keys and values only ever reach SQLite as bound
// parameters.
struct Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* add = nullptr;
    sqlite3_stmt* raise = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

std::string Quoted(std::string_view key) {
    std::string s = "\"";
    s += key;
    s += '"';
    return s;
}

const char* const kInt = "int";
const char* const kFloat = "float";
const char* const kString = "string";

// A stored value; type is kInt, kFloat or kString (nullptr: a row the getters do not read).
struct Value {
    const char* type = nullptr;
    int column = 0;  // the SQLite storage class of what is held: i, f or s (a text or a blob)
    int64_t i = 0;
    double f = 0;
    std::string s;
};

// A value as SQLite holds it, whatever its type says.
Value FromSql(sqlite3_value* raw) {
    Value v;
    v.column = sqlite3_value_type(raw);
    if (v.column == SQLITE_INTEGER)
        v.i = sqlite3_value_int64(raw);
    else if (v.column == SQLITE_FLOAT)
        v.f = sqlite3_value_double(raw);
    else if (v.column == SQLITE_TEXT)
        v.s.assign(reinterpret_cast<const char*>(sqlite3_value_text(raw)), size_t(sqlite3_value_bytes(raw)));
    else if (v.column == SQLITE_BLOB)
        v.s.assign(static_cast<const char*>(sqlite3_value_blob(raw)), size_t(sqlite3_value_bytes(raw)));
    return v;
}

int64_t Floor64(double f) {
    if (f >= 9.2233720368547758e18) return INT64_MAX;
    if (f <= -9.2233720368547758e18) return INT64_MIN;
    return int64_t(std::floor(f));
}

// A text that is a number: an optional sign, digits with an optional fraction and exponent,
// spaces around allowed (as the sqlite3 shell or a hand edit leaves it).
std::optional<int64_t> NumberInText(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    std::string_view digits = t;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
    const char* from = t.data() + (t[0] == '+' ? 1 : 0);
    const char* end = t.data() + t.size();
    int64_t whole = 0;
    if (auto [p, err] = std::from_chars(from, end, whole); err == std::errc() && p == end) return whole;
    double f = 0;
    auto [p, err] = std::from_chars(from, end, f, std::chars_format::general);
    if (p != end || (err != std::errc() && err != std::errc::result_out_of_range) || std::isnan(f)) return std::nullopt;
    if (err == std::errc::result_out_of_range && std::fabs(f) < 1) f = 0;  // an underflow
    return Floor64(err == std::errc::result_out_of_range && f != 0 ? std::copysign(HUGE_VAL, f) : f);
}

// The whole number a value holds in any form (a real rounded down, held in 64-bit range);
// none for a missing value, a text that is not a number or a blob.
std::optional<int64_t> NumberOf(const std::optional<Value>& v) {
    if (!v) return std::nullopt;
    switch (v->column) {
        case SQLITE_INTEGER: return v->i;
        case SQLITE_FLOAT: return std::isnan(v->f) ? std::nullopt : std::optional<int64_t>(Floor64(v->f));
        case SQLITE_TEXT: return NumberInText(v->s);
        default: return std::nullopt;
    }
}

// The value as the sqlite3 shell quotes it: 7, 7.0, '7', X'00ff'.
std::string StoredText(const Value& v) {
    switch (v.column) {
        case SQLITE_INTEGER: return std::to_string(v.i);
        case SQLITE_FLOAT: {
            char text[40];
            auto end = std::to_chars(text, text + sizeof text, v.f).ptr;  // the shortest that reads back
            std::string out(text, end);
            if (out.find_first_not_of("-0123456789") == std::string::npos) out += ".0";  // 7.0, not 7
            return out;
        }
        case SQLITE_TEXT: return "'" + v.s + "'";
        case SQLITE_BLOB: {
            static const char* const hex = "0123456789abcdef";
            std::string out = "X'";
            for (size_t k = 0; k < v.s.size() && k < 32; ++k) {
                out += hex[static_cast<unsigned char>(v.s[k]) >> 4];
                out += hex[static_cast<unsigned char>(v.s[k]) & 15];
            }
            return out + (v.s.size() > 32 ? "...'" : "'");
        }
        default: return "NULL";
    }
}

// prefs_number(value) in SQL: NumberOf, or NULL.
void SqlNumber(sqlite3_context* ctx, int, sqlite3_value** args) {
    std::optional<int64_t> n = NumberOf(FromSql(args[0]));
    if (n)
        sqlite3_result_int64(ctx, *n);
    else
        sqlite3_result_null(ctx);
}

// The int GetInt reads from a value (0 when there is none).
int64_t IntOf(const std::optional<Value>& v) {
    return v && v->type == kInt && v->i >= INT_MIN && v->i <= INT_MAX ? v->i : 0;
}

int64_t ClampInt(int64_t v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v; }

Value IntValue(int64_t i) {
    Value v;
    v.type = kInt;
    v.column = SQLITE_INTEGER;
    v.i = i;
    return v;
}

// One write of one key. Add and Raise apply to the value the file holds when they land, so a
// second process's counts and unlocks are kept.
struct Write {
    enum Kind { Put, Remove, Add, Raise } kind = Put;
    Value value;  // Put: the value; Add, Raise: value.i is the amount

    std::optional<Value> Over(std::optional<Value> base) const {
        switch (kind) {
            case Remove: return std::nullopt;
            case Add: return IntValue(ClampInt(IntOf(base) + value.i));
            case Raise: {
                // A value that is no number is never replaced: nothing says it is lower.
                std::optional<int64_t> n = NumberOf(base);
                return base && (!n || *n > value.i) ? std::move(base) : IntValue(value.i);
            }
            default: return value;
        }
    }
};

// Writes not yet in the file, in order, as little as gives the same result: per key the writes
// since its last plain value or removal (Add and Raise summed up where they follow their kind).
struct Writes {
    bool removeAll = false;  // first, every key deleted
    std::map<std::string, std::vector<Write>, std::less<>> keys;
    // Of kept writes: what the file held when a key's first write was kept (none: no row), and
    // the whole file's fingerprint when every key was first deleted. A journal replayed in a
    // later run lands a plain value only over what it replaced.
    std::map<std::string, std::optional<Value>, std::less<>> bases;
    std::optional<uint64_t> allBase;

    bool Empty() const { return !removeAll && keys.empty(); }
    size_t Count() const { return keys.size() + (removeAll ? 1 : 0); }
    std::string KeyList() const {
        std::string list = removeAll ? "every key deleted" : "";
        for (const auto& entry : keys) {
            if (!list.empty()) list += ", ";
            list += Quoted(entry.first);
        }
        return list;
    }
    // An empty key: every key deleted.
    void Apply(const std::string& key, const Write& w) {
        if (key.empty()) {
            keys.clear();
            removeAll = true;
            return;
        }
        std::vector<Write>& list = keys[key];
        if (w.kind == Write::Put || w.kind == Write::Remove)
            list.clear();
        else if (!list.empty() && list.back().kind == w.kind) {
            int64_t& amount = list.back().value.i;
            amount = w.kind == Write::Add ? ClampInt(amount + w.value.i) : std::max(amount, w.value.i);
            return;
        }
        list.push_back(w);
    }
    // Later writes after these.
    void Merge(const Writes& later) {
        if (later.removeAll) Apply("", Write{Write::Remove, {}});
        for (const auto& [key, list] : later.keys)
            for (const Write& w : list) Apply(key, w);
    }
    std::optional<Value> Over(std::string_view key, std::optional<Value> base) const {
        auto it = keys.find(key);
        if (removeAll) base.reset();
        if (it == keys.end()) return base;
        for (const Write& w : it->second) base = w.Over(std::move(base));
        return base;
    }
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
    // Another process held the write lock: writes kept until they land, in order.
    Writes pending;
    bool pendingInTransaction = false;  // the kept writes are in the transaction open now
    bool deferred = false;              // the open transaction found the file locked ...
    Writes staged;                      // ... and keeps its writes here until its Commit
    bool busy = false;                  // logged that writes are kept
    bool lookOnly = false;              // writes stay in memory (pending), never in the file
    Writes inTransaction;               // the open transaction's writes, kept if the disk fails it
    // The kept writes on disk beside the store, so they outlive the process: written in the
    // frame after they change, deleted once they land, replayed at the next open otherwise.
    std::string opened;                                  // the store's path with its folders resolved
    LockedFile journal;                                  // held while it holds the kept writes of now
    std::string session;                                 // this open's part of the journal's name
    unsigned batch = 0;                                  // kept writes since none were: each batch has an id of its own
    bool journalDirty = false;                           // the kept writes changed since the journal was written
    bool journalFailing = false;                         // logged that it cannot be written
    std::chrono::steady_clock::time_point journalRetry;  // the next try after a failure
};
State state;
// Moves whenever this process may have changed what a read returns; never reset, so a value
// cached at one revision is never taken for another's.
uint64_t revision = 1;
void Changed() { ++revision; }

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr int kBusyTimeoutMs = 2000;   // reads and Open wait this long for another process's lock
constexpr int kCloseWaitMs = 10000;    // Close waits this long to land kept writes
constexpr int kOpenRetryMs = 20;       // pause between two set-up attempts on a busy file
constexpr int kJournalRetryMs = 1000;  // a journal the disk refused is tried again this much later

void Finalize(Statements& s) {
    for (sqlite3_stmt* p : {s.upsert, s.add, s.raise, s.select, s.remove, s.removeAll}) sqlite3_finalize(p);
    s = {};
}

// Busy: another process holds a lock SQLite would not wait for (setting up a fresh file,
// switching it to WAL); the whole set-up is tried again until the busy timeout is spent.
enum class OpenResult { Ok, NotADatabase, Busy, Failed };

OpenResult Classify(int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenResult::Busy;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::NotADatabase : OpenResult::Failed;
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
        // The stored int as GetInt reads it (0 when it is not one), plus ?2, held in int range.
        {&s.add,
         "INSERT INTO prefs(key, type, value) VALUES(?1, 'int', ?2) "
         "ON CONFLICT(key) DO UPDATE SET type = 'int', value = max(-2147483648, min(2147483647, ?2 + "
         "CASE WHEN type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
         "THEN value ELSE 0 END))"},
        // At least ?2: a greater stored number in any form is kept, and so is a value that is
        // no number (nothing says it is lower).
        {&s.raise,
         "INSERT INTO prefs(key, type, value) VALUES(?1, 'int', ?2) "
         "ON CONFLICT(key) DO UPDATE SET "
         "type = CASE WHEN prefs_number(value) IS NULL OR prefs_number(value) > ?2 THEN type ELSE 'int' END, "
         "value = CASE WHEN prefs_number(value) IS NULL OR prefs_number(value) > ?2 THEN value ELSE ?2 END"},
        {&s.select, "SELECT type, value FROM prefs WHERE key = ?1"},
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
OpenResult TryOpen(const std::string& path, sqlite3*& outDb, Statements& outStmts, std::string& why) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto fail = [&](int code, OpenResult result) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(rc, Classify(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_create_function(db, "prefs_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlNumber, nullptr,
                            nullptr);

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

// YYYYMMDD-HHMMSS, local time.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string BrokenName(const std::string& path) {
    std::string base = path + ".broken-" + Stamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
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

// The file's own name in its folder, the folder's path resolved through any links.
std::string OpenedPath(const std::string& file) {
    fs::path p(file);
    std::error_code ec;
    fs::path folder = fs::canonical(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec);
    return ec || p.filename().empty() ? file : (folder / p.filename()).string();
}

// A store that does not exist yet is made whole beside its place ("<file>.new", locked while
// it is made), synced once and linked in, so a kill or power cut leaves no store or a whole
// one. Made in place, its switch to WAL goes through SQLite's rollback journal (four syncs)
// and its table's commit through a new write-ahead log (three more). Where it cannot be made
// so (another process is making it, links are refused, the browser's file system) the store
// is set up in place as before.
void MakeFreshStore(const std::string& path) {
#ifndef __EMSCRIPTEN__
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) return;
    const std::string temp = path + ".new";
    int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    struct stat st {};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &st) != 0 || st.st_nlink > 1) {
        // Another process is making it, or a run killed after linking it left a second name
        // for a store (maybe one since moved aside): that name goes, the store stays.
        if (st.st_nlink > 1) unlink(temp.c_str());
        close(fd);
        return;
    }
    // Opened while another process was making it and locked once that one had linked it in and
    // let the part's name go: this file is the store now, never to be truncated.
    struct stat named {};
    if (lstat(temp.c_str(), &named) != 0 || named.st_ino != st.st_ino || named.st_dev != st.st_dev) {
        close(fd);
        return;
    }
    bool ok = ftruncate(fd, 0) == 0;  // a killed run may have left a part of one
    sqlite3* db = nullptr;
    ok = ok && sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK;
    // Nothing synced until it is whole; no journal, as nothing is there to roll back to.
    std::string mode;
    ok = ok && ExecOne(db, "PRAGMA synchronous=OFF") == SQLITE_OK &&
         ExecOne(db, "PRAGMA journal_mode=OFF") == SQLITE_OK && ExecOne(db, kCreateTable) == SQLITE_OK &&
         ExecOne(db, "PRAGMA journal_mode=WAL", &mode) == SQLITE_OK && mode == "wal";
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    // Linked, never renamed: a store another process made meanwhile is never replaced.
    if (ok && fdatasync(fd) == 0 && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        Log::Info("PlayerPrefs: " + path + " is set up in place (" + std::strerror(errno) + ")");
    unlink(temp.c_str());
    close(fd);
#else
    (void)path;
#endif
}

bool IsStorageError(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

void Committed() {
    Saved();
    Host::DataCommitted();
}

// Drops a write when nothing can take it; logs why.
bool CanWrite(const std::string& what) {
    if (!state.db) {
        Log::Error("PlayerPrefs: no file open; dropped " + what);
        return false;
    }
    if (state.doomed) {
        if (state.cannotSave)
            ++state.failedMeanwhile;
        else
            Log::Error("PlayerPrefs: dropped " + what + ": its transaction already failed and was rolled back");
        return false;
    }
    return true;
}

void RollBackOpenTransaction() {
    Changed();
    if (!sqlite3_get_autocommit(state.db)) ExecOne(state.db, "ROLLBACK");
    state.pendingInTransaction = false;
}

// Writes wait `ms` (by default not at all) for another process's write lock: one that finds
// it taken is kept instead of freezing the frame.
class NoWait {
public:
    explicit NoWait(int ms = 0) { sqlite3_busy_timeout(state.db, ms); }
    ~NoWait() { sqlite3_busy_timeout(state.db, kBusyTimeoutMs); }
    NoWait(const NoWait&) = delete;
    NoWait& operator=(const NoWait&) = delete;
};

std::string What(const std::string& key, const Write& w) {
    if (key.empty()) return "delete every key";
    switch (w.kind) {
        case Write::Remove: return "delete key " + Quoted(key);
        case Write::Add: return "add to key " + Quoted(key);
        case Write::Raise: return "raise key " + Quoted(key);
        default: return "write key " + Quoted(key);
    }
}

// Binds and steps the statement of one write (an empty key: every key deleted); the SQLite
// result code.
int StepWrite(const std::string& key, const Write& w) {
    sqlite3_stmt* stmt = key.empty()               ? state.stmts.removeAll
                         : w.kind == Write::Remove ? state.stmts.remove
                         : w.kind == Write::Add    ? state.stmts.add
                         : w.kind == Write::Raise  ? state.stmts.raise
                                                   : state.stmts.upsert;
    if (!key.empty()) sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    const Value& v = w.value;
    if (w.kind == Write::Add || w.kind == Write::Raise) {
        sqlite3_bind_int64(stmt, 2, v.i);
    } else if (w.kind == Write::Put) {
        sqlite3_bind_text(stmt, 2, v.type, -1, SQLITE_STATIC);
        if (v.type == kInt)
            sqlite3_bind_int64(stmt, 3, v.i);
        else if (v.type == kFloat)
            sqlite3_bind_double(stmt, 3, v.f);
        else
            sqlite3_bind_text(stmt, 3, v.s.data(), int(v.s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(state.db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

std::optional<Value> ReadStored(std::string_view key);

// ---- The journal of kept writes ----
//
// "<store>.kept-<session>", one per open store (so two processes never write the same one):
//
//     brickvolley kept writes 1
//     {"id": ..., "removeAll": ..., "allBase": ..., "keys": [{"key", "base", "writes"}]}
//     fnv1a64 <hex of the line above>
//
// The id names one batch of kept writes; the transaction that lands the batch, here or in a
// replay, records it in kept_landed, so a journal found after its batch landed is not applied
// again. Replayed, per key: a raise lands as the greater of the two values (a level's stars and
// "b" never go down); an addition adds to what the file holds; a plain value or a deletion lands
// only if the file still holds what it held when the write was kept (else another process wrote
// after it, and its value stays), and the additions that followed it go with it.

const char* const kJournalHead = "brickvolley kept writes 1";
const char* const kLandedTable = "CREATE TABLE IF NOT EXISTS kept_landed(id TEXT PRIMARY KEY, at INTEGER NOT NULL)";

std::string Hex64(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::string HexOf(std::string_view bytes) {
    static const char* const digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string BytesOfHex(const std::string& hex) {
    if (hex.size() % 2) throw std::runtime_error("odd hex text");
    std::string out;
    for (size_t k = 0; k < hex.size(); k += 2) {
        unsigned byte = 0;
        auto [p, err] = std::from_chars(hex.data() + k, hex.data() + k + 2, byte, 16);
        if (err != std::errc() || p != hex.data() + k + 2) throw std::runtime_error("not hex: " + hex.substr(k, 2));
        out += char(byte);
    }
    return out;
}

bool SameValue(const std::optional<Value>& a, const std::optional<Value>& b) {
    if (!a || !b) return !a && !b;
    if (a->column != b->column || a->type != b->type) return false;
    switch (a->column) {
        case SQLITE_INTEGER: return a->i == b->i;
        case SQLITE_FLOAT: return std::bit_cast<uint64_t>(a->f) == std::bit_cast<uint64_t>(b->f);
        default: return a->s == b->s;
    }
}

// Every row of the file, hashed in key order: whether anything changed since.
uint64_t Fingerprint() {
    sqlite3_stmt* stmt = nullptr;
    uint64_t h = Fnv1a("");
    if (sqlite3_prepare_v2(state.db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return h;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < 3; ++c) {
            Value v = FromSql(sqlite3_column_value(stmt, c));
            h = Fnv1a(std::to_string(v.column) + ":" + StoredText(v) + ";", h);
        }
    sqlite3_finalize(stmt);
    return h;
}

nlohmann::json JsonOf(const Value& v) {
    nlohmann::json j = {{"type", v.type ? v.type : ""}, {"column", v.column}};
    if (v.column == SQLITE_INTEGER)
        j["i"] = v.i;
    else if (v.column == SQLITE_FLOAT)
        j["bits"] = std::bit_cast<uint64_t>(v.f);  // exact, and NaN or infinity too
    else
        j["hex"] = HexOf(v.s);
    return j;
}

Value ValueOf(const nlohmann::json& j) {
    Value v;
    const std::string type = j.at("type").get<std::string>();
    v.type = type == kInt ? kInt : type == kFloat ? kFloat : type == kString ? kString : nullptr;
    if (!type.empty() && !v.type) throw std::runtime_error("unknown type \"" + type + "\"");
    v.column = j.at("column").get<int>();
    if (v.column == SQLITE_INTEGER)
        v.i = j.at("i").get<int64_t>();
    else if (v.column == SQLITE_FLOAT)
        v.f = std::bit_cast<double>(j.at("bits").get<uint64_t>());
    else if (v.column == SQLITE_TEXT || v.column == SQLITE_BLOB)
        v.s = BytesOfHex(j.at("hex").get<std::string>());
    else
        throw std::runtime_error("unknown column type " + std::to_string(v.column));
    return v;
}

std::string JournalText(const Writes& kept, const std::string& id) {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [key, writes] : kept.keys) {
        nlohmann::json list = nlohmann::json::array();
        for (const Write& w : writes) {
            switch (w.kind) {
                case Write::Put: list.push_back({{"op", "put"}, {"value", JsonOf(w.value)}}); break;
                case Write::Remove: list.push_back({{"op", "remove"}}); break;
                case Write::Add: list.push_back({{"op", "add"}, {"n", w.value.i}}); break;
                case Write::Raise: list.push_back({{"op", "raise"}, {"n", w.value.i}}); break;
            }
        }
        auto base = kept.bases.find(key);
        nlohmann::json entry = {{"key", HexOf(key)}, {"writes", list}};
        entry["base"] = base != kept.bases.end() && base->second ? JsonOf(*base->second) : nlohmann::json();
        keys.push_back(entry);
    }
    nlohmann::json body = {{"id", id}, {"removeAll", kept.removeAll}, {"keys", keys}};
    body["allBase"] = kept.allBase ? nlohmann::json(Hex64(*kept.allBase)) : nlohmann::json();
    std::string line = body.dump();
    return std::string(kJournalHead) + "\n" + line + "\nfnv1a64 " + Hex64(Fnv1a(line)) + "\n";
}

// The kept writes of a journal's text; false, with why, for a text that is not one whole.
bool ParseJournal(const std::string& text, Writes& kept, std::string& id, std::string& why) {
    const std::string head = std::string(kJournalHead) + "\n";
    if (text.compare(0, head.size(), head) != 0) {
        why = text.empty() ? "it is empty" : "its first line is not \"" + std::string(kJournalHead) + "\"";
        return false;
    }
    size_t end = text.find('\n', head.size());
    const std::string sum = end == std::string::npos ? "" : text.substr(end + 1);
    const std::string line = text.substr(head.size(), end - head.size());
    if (sum != "fnv1a64 " + Hex64(Fnv1a(line)) + "\n") {
        why = "its check sum does not match (cut short or changed)";
        return false;
    }
    try {
        nlohmann::json body = nlohmann::json::parse(line);
        id = body.at("id").get<std::string>();
        if (id.empty()) throw std::runtime_error("empty id");
        kept = {};
        kept.removeAll = body.at("removeAll").get<bool>();
        if (!body.at("allBase").is_null())
            kept.allBase = std::stoull(body.at("allBase").get<std::string>(), nullptr, 16);
        for (const nlohmann::json& entry : body.at("keys")) {
            std::string key = BytesOfHex(entry.at("key").get<std::string>());
            if (key.empty()) throw std::runtime_error("an empty key");
            std::vector<Write>& list = kept.keys[key];
            for (const nlohmann::json& jw : entry.at("writes")) {
                const std::string op = jw.at("op").get<std::string>();
                Write w;
                if (op == "put") {
                    w.value = ValueOf(jw.at("value"));
                    if (!w.value.type) throw std::runtime_error("a plain value without a type");
                } else if (op == "remove") {
                    w.kind = Write::Remove;
                } else if (op == "add" || op == "raise") {
                    w = Write{op == "add" ? Write::Add : Write::Raise, IntValue(jw.at("n").get<int64_t>())};
                } else {
                    throw std::runtime_error("unknown write \"" + op + "\"");
                }
                list.push_back(w);
            }
            if (!entry.at("base").is_null())
                kept.bases[key] = ValueOf(entry.at("base"));
            else
                kept.bases[key] = std::nullopt;
        }
    } catch (const std::exception& e) {
        why = std::string("its writes cannot be read: ") + e.what();
        return false;
    }
    return true;
}

std::string JournalPrefix() { return fs::path(state.opened).filename().string() + ".kept-"; }

std::string JournalId() { return state.session + "." + std::to_string(state.batch); }

// A write was kept: remember what the file held before it, and write the journal again soon.
void NoteKept(const std::string& key) {
    if (state.lookOnly) return;
    state.journalDirty = true;
    if (key.empty()) {
        if (!state.pending.allBase) state.pending.allBase = Fingerprint();
    } else if (!state.pending.bases.count(key)) {
        state.pending.bases[key] = ReadStored(key);
    }
}

void Keep(const std::string& key, const Write& w) {
    state.pending.Apply(key, w);
    NoteKept(key);
}

void KeepAll(const Writes& later) {
    state.pending.Merge(later);
    if (later.removeAll) NoteKept("");
    for (const auto& entry : later.keys) NoteKept(entry.first);
}

// Puts the kept writes of now in the journal; false when the disk refused (logged once a spell).
bool WriteJournal() {
    const std::string path = (fs::path(state.opened).parent_path() / (JournalPrefix() + state.session)).string();
    std::string why;
    bool ok = false;
    try {
        ok = state.journal.Replace(path, JournalText(state.pending, JournalId()), why);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!ok) {
        state.journalRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(kJournalRetryMs);
        if (!state.journalFailing)
            Log::Warning("PlayerPrefs: no journal holds the kept writes (" + why +
                         "); if the game is killed before they land, they are lost");
        state.journalFailing = true;
        return false;
    }
    if (state.journalFailing) Log::Info("PlayerPrefs: the kept writes are in their journal " + path + " again");
    state.journalFailing = false;
    state.journalDirty = false;
    return true;
}

// The kept writes landed or were dropped: their journal goes, and the next batch has a new id.
void EndJournal() {
    state.journalDirty = false;
    state.journalFailing = false;
    if (!state.journal.Held()) return;
    ++state.batch;
    std::string why;
    if (!state.journal.Remove(why))
        Log::Warning("PlayerPrefs: could not delete the journal of writes that landed (" + why +
                     "); it is not applied again");
}

// Runs one statement with one bound text; the SQLite result code.
int ExecWith(const char* sql, const std::string& text, bool* row = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(state.db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(state.db);
    sqlite3_bind_text(stmt, 1, text.data(), int(text.size()), SQLITE_STATIC);
    rc = sqlite3_step(stmt);
    if (row) *row = rc == SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(state.db);
}

// In the open transaction: the batch `id` has landed (older records go after a year).
int RecordLanded(const std::string& id) {
    int rc = ExecOne(state.db, kLandedTable);
    if (rc == SQLITE_OK)
        rc = ExecWith("INSERT OR IGNORE INTO kept_landed(id, at) VALUES(?1, CAST(strftime('%s', 'now') AS INTEGER))",
                      id);
    if (rc == SQLITE_OK)
        rc = ExecOne(state.db, "DELETE FROM kept_landed WHERE at < CAST(strftime('%s', 'now') AS INTEGER) - 31536000");
    return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(state.db);
}

// Every kept write, into the transaction open on the file; the result code of the first that
// fails (logged), or SQLITE_OK.
int WriteKept(const Writes& kept) {
    auto one = [](const std::string& key, const Write& w) {
        int rc = StepWrite(key, w);
        if (rc != SQLITE_OK)
            Failed(rc,
                   "PlayerPrefs: could not " + What(key, w) + " in " + state.path + ": " + sqlite3_errmsg(state.db));
        return rc;
    };
    if (kept.removeAll)
        if (int rc = one("", Write{Write::Remove, {}}); rc != SQLITE_OK) return rc;
    for (const auto& [key, writes] : kept.keys)
        for (const Write& w : writes)
            if (int rc = one(key, w); rc != SQLITE_OK) return rc;
    // A journal of these is on disk: with the record, a replay of it never applies them twice.
    if (state.journal.Held())
        if (int rc = RecordLanded(JournalId()); rc != SQLITE_OK) {
            Failed(rc, "PlayerPrefs: could not record the kept writes as landed in " + state.path + ": " +
                           sqlite3_errmsg(state.db));
            return rc;
        }
    return SQLITE_OK;
}

void KeepWhileBusy() {
    if (state.busy) return;
    state.busy = true;
    Log::Warning("PlayerPrefs: " + state.path +
                 " is being written by another process; writes are kept and retried until they land");
}

void DropKept(const char* why) {
    if (state.pending.Empty()) return;
    Changed();
    Log::Error("PlayerPrefs: dropped " + std::to_string(state.pending.Count()) + " kept writes (" +
               state.pending.KeyList() + "): " + why);
    state.pending = {};
    state.busy = false;
    EndJournal();
}

void KeptLanded() {
    Changed();  // a plain value may have stayed behind another process's newer one
    state.pending = {};
    EndJournal();
    if (!state.busy) return;
    state.busy = false;
    Log::Info("PlayerPrefs: the kept writes landed in " + state.path);
}

// Tries to land the kept writes in one transaction of their own. False while they stay kept:
// the file is locked, or the disk fails them (full, read-only, I/O; logged once a spell), and
// they land whole at a later try. Any other fault drops them, logged.
bool FlushKept(int waitMs = 0) {
    if (state.pending.Empty() || state.lookOnly) return true;
    NoWait noWait(waitMs);
    int rc = ExecOne(state.db, "BEGIN IMMEDIATE");
    if (IsBusy(rc)) return false;
    auto failed = [](int code, const char* what) {
        if (what)
            Failed(code, std::string("PlayerPrefs: could not ") + what + " a transaction in " + state.path + ": " +
                             sqlite3_errmsg(state.db));
        RollBackOpenTransaction();
        if (IsStorageError(code)) return false;
        DropKept("the file cannot be written");
        return true;
    };
    if (rc != SQLITE_OK) return failed(sqlite3_extended_errcode(state.db), "begin");
    if ((rc = WriteKept(state.pending)) != SQLITE_OK) return failed(rc, nullptr);
    if ((rc = ExecOne(state.db, "COMMIT")) != SQLITE_OK) return failed(sqlite3_extended_errcode(state.db), "commit");
    KeptLanded();
    Committed();
    return true;
}

// One write of the game: kept with the deferred transaction it belongs to, kept behind earlier
// kept writes (order holds), or written at once; kept when the file is found locked.
void Submit(const std::string& key, const Write& w, const std::string& what) {
    if (!CanWrite("the " + what)) return;
    Changed();
    if (state.depth > 0 && state.deferred) {
        state.staged.Apply(key, w);
        return;
    }
    if (state.depth == 0 && (!state.pending.Empty() || state.lookOnly)) {
        Keep(key, w);
        FlushKept();
        return;
    }
    int rc;
    {
        NoWait noWait;
        rc = StepWrite(key, w);
    }
    if (rc == SQLITE_OK) {
        if (state.depth == 0)
            Committed();  // a write outside a transaction commits at once
        else
            state.inTransaction.Apply(key, w);
        return;
    }
    if (state.depth == 0 && IsBusy(rc)) {
        KeepWhileBusy();
        Keep(key, w);
        return;
    }
    Failed(rc, "PlayerPrefs: could not " + What(key, w) + " in " + state.path + ": " + sqlite3_errmsg(state.db));
    if (IsStorageError(rc)) {
        // The disk failed it (full, read-only, I/O): kept, with its transaction's writes so far,
        // to land whole and in order once a write succeeds again.
        if (state.depth == 0) {
            Keep(key, w);
            return;
        }
        RollBackOpenTransaction();
        state.deferred = true;
        state.staged = std::move(state.inTransaction);
        state.inTransaction = {};
        state.staged.Apply(key, w);
        return;
    }
    // Inside a transaction SQLite may already have rolled back; the rest must not land alone.
    if (state.depth > 0) {
        RollBackOpenTransaction();
        state.doomed = true;
    }
}

// The key's value in the file, as stored.
std::optional<Value> ReadStored(std::string_view key) {
    sqlite3_stmt* stmt = state.stmts.select;
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    std::optional<Value> result;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        std::string_view type = t ? reinterpret_cast<const char*>(t) : "";
        Value v = FromSql(sqlite3_column_value(stmt, 1));
        // A value whose column type disagrees with its type reads as another type: the default
        // for the typed getters (GetNumber still reads its number).
        if (type == kInt && v.column == SQLITE_INTEGER)
            v.type = kInt;
        else if (type == kFloat && v.column == SQLITE_FLOAT)
            v.type = kFloat;
        else if (type == kString && v.column == SQLITE_TEXT)
            v.type = kString;
        result = std::move(v);
    } else if (rc != SQLITE_DONE) {
        Log::Error("PlayerPrefs: could not read key " + Quoted(key) + " from " + state.path + ": " +
                   sqlite3_errmsg(state.db));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return result;
}

// The key's value as the game sees it: the file's, with the kept writes over it (unless they
// are already in the open transaction), then those of a deferred transaction.
std::optional<Value> Lookup(std::string_view key) {
    if (!state.db) return std::nullopt;
    std::optional<Value> v = ReadStored(key);
    if (!state.pendingInTransaction) v = state.pending.Over(key, std::move(v));
    if (state.depth > 0 && state.deferred) v = state.staged.Over(key, std::move(v));
    return v;
}

enum class Replayed { Landed, AlreadyLanded, Busy, Failed };

// Applies a journal's writes in one transaction that records its id. Counts what landed and
// what stayed behind a newer value of another process.
Replayed ApplyJournal(const Writes& kept, const std::string& id, int& landed, int& skipped) {
    landed = skipped = 0;
    int rc = ExecOne(state.db, "BEGIN IMMEDIATE");
    if (IsBusy(rc)) return Replayed::Busy;
    bool done = false;
    if (rc == SQLITE_OK) rc = ExecOne(state.db, kLandedTable);
    if (rc == SQLITE_OK) rc = ExecWith("SELECT 1 FROM kept_landed WHERE id = ?1", id, &done);
    if (rc == SQLITE_OK && done) {
        RollBackOpenTransaction();
        return Replayed::AlreadyLanded;
    }
    // Whether each key still holds what it held when its write was kept, looked at before any
    // write of the journal; a deletion of every key lands only over a file that did not change.
    const bool all = kept.removeAll && kept.allBase && Fingerprint() == *kept.allBase;
    std::map<std::string, bool, std::less<>> unchanged;
    for (const auto& entry : kept.keys) {
        auto base = kept.bases.find(entry.first);
        unchanged[entry.first] = all || (base != kept.bases.end() && SameValue(ReadStored(entry.first), base->second));
    }
    if (rc == SQLITE_OK && kept.removeAll) {
        if (all) {
            rc = StepWrite("", Write{Write::Remove, {}});
            ++landed;
        } else {
            ++skipped;
        }
    }
    for (auto it = kept.keys.begin(); rc == SQLITE_OK && it != kept.keys.end(); ++it) {
        bool behind = false;  // a plain value of this key stayed behind a newer one
        for (const Write& w : it->second) {
            bool lands = true;  // a raise always: it never lowers what is there
            if (w.kind == Write::Add)
                lands = !behind;
            else if (w.kind != Write::Raise)
                lands = !(behind = !unchanged[it->first]);
            if (!lands) {
                ++skipped;
                continue;
            }
            if ((rc = StepWrite(it->first, w)) != SQLITE_OK) break;
            ++landed;
        }
    }
    if (rc == SQLITE_OK) rc = RecordLanded(id);
    if (rc == SQLITE_OK) rc = ExecOne(state.db, "COMMIT");
    if (rc != SQLITE_OK) {
        Log::Error("PlayerPrefs: could not replay kept writes in " + state.path + ": " + sqlite3_errmsg(state.db));
        RollBackOpenTransaction();
        return IsBusy(rc) ? Replayed::Busy : Replayed::Failed;
    }
    return Replayed::Landed;
}

// Journals other runs left beside the store: their writes land now, before anything is read,
// newest first (so of two plain values kept over the same one, the newer lands). A journal a
// running game holds is its own to land; a leftover temporary file is deleted; a journal that
// cannot be read is moved aside.
void ReplayJournals() {
    const fs::path folder = fs::path(state.opened).parent_path();
    const std::string prefix = JournalPrefix();
    auto isName = [](std::string_view rest) {
        return rest.size() == 16 && rest.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    std::vector<std::pair<fs::file_time_type, fs::path>> journals;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (rest.size() == 20 && rest.substr(16) == ".tmp" && isName(rest.substr(0, 16))) {
            LockedFile temp;
            std::string bytes, why;
            if (temp.TakeOver(e.path().string(), bytes, why) == LockedFile::Take::Taken && temp.Remove(why))
                Log::Info("PlayerPrefs: deleted " + e.path().string() + ", a journal a killed run had not finished");
        } else if (isName(rest)) {
            std::error_code tec;
            journals.emplace_back(fs::last_write_time(e.path(), tec), e.path());
        }
    }
    std::sort(journals.begin(), journals.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [when, path] : journals) {
        LockedFile file;
        std::string bytes, why, id;
        LockedFile::Take take = file.TakeOver(path.string(), bytes, why);
        if (take == LockedFile::Take::InUse) continue;  // its game runs and lands it itself
        if (take == LockedFile::Take::Failed) {
            Log::Warning("PlayerPrefs: cannot replay the kept writes of an earlier run: " + why);
            continue;
        }
        Writes kept;
        if (!ParseJournal(bytes, kept, id, why)) {
            const std::string aside = BrokenName(path.string());
            std::error_code rec;
            fs::rename(path, aside, rec);
            Log::Warning("PlayerPrefs: the journal " + path.string() + " of an earlier run's kept writes is damaged (" +
                         why + "); " + (rec ? "could not move it aside: " + rec.message() : "moved it to " + aside) +
                         "; none of its writes were replayed");
            Notice::Post("Progress from the last run could not be read.\nIt was kept aside.");
            continue;
        }
        int landed = 0, skipped = 0;
        switch (ApplyJournal(kept, id, landed, skipped)) {
            case Replayed::Busy:
                Log::Warning("PlayerPrefs: " + state.path + " is locked by another process; the kept writes in " +
                             path.string() + " land at a later start");
                continue;
            case Replayed::Failed: continue;  // logged; it stays for a later start
            case Replayed::AlreadyLanded:
                Log::Info("PlayerPrefs: the kept writes in " + path.string() + " had landed already; deleted it");
                break;
            case Replayed::Landed:
                Log::Info("PlayerPrefs: replayed the kept writes of an earlier run from " + path.string() + " (" +
                          kept.KeyList() + "): " + std::to_string(landed) + " landed, " + std::to_string(skipped) +
                          " left out for a newer value of another process");
                Notice::Post("Progress kept from the last run\nis saved now.");
                Committed();
                break;
        }
        if (!file.Remove(why)) Log::Warning("PlayerPrefs: " + why + "; its writes are not applied again");
    }
}

}  // namespace

bool PlayerPrefs::Open(const std::string& file) {
    Close();
    state.lastError.clear();
    state.cannotSave = false;
    std::error_code ec;
    fs::path parent = fs::path(file).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // SQLite refuses a link anywhere in the path it is given, but only the files themselves
    // must not be links: the folders above (a linked /home or ~/.local/share) are followed.
    const std::string opened = OpenedPath(file);

    std::string why;
    if (!CheckFiles(opened, why)) {
        state.lastError = why;
        Log::Error("PlayerPrefs: cannot open " + file + ": " + why);
        return false;
    }
    MakeFreshStore(opened);
    OpenResult result = TryOpenWaiting(opened, state.db, state.stmts, why);
    if (result == OpenResult::NotADatabase) {
        std::string broken, moveWhy;
        if (!MoveAside(opened, broken, moveWhy)) {
            state.lastError = "it is not a readable database (" + why + ") and could not be moved aside: " + moveWhy;
            Log::Error("PlayerPrefs: " + file + " is not a readable database (" + why +
                       ") and could not be moved aside: " + moveWhy);
            return false;
        }
        Log::Warning("PlayerPrefs: " + file + " is not a readable database (" + why + "); moved it to " + broken +
                     " and started a fresh one");
        Notice::Post("Saved progress could not be read.\nIt was kept aside; the game starts afresh.");
        result = TryOpenWaiting(opened, state.db, state.stmts, why);
    }
    if (result != OpenResult::Ok) {
        state.lastError = why;
        Log::Error("PlayerPrefs: cannot open " + file + ": " + why);
        state.db = nullptr;
        return false;
    }
    state.path = file;
    state.opened = opened;
    ++state.generation;
    std::random_device random;
    state.session = Hex64((uint64_t(random()) << 32) ^ random());
    state.batch = 0;
    ReplayJournals();
    Changed();
    return true;
}

void PlayerPrefs::Close() {
    if (!state.db) return;
    RollBackOpenTransaction();
    state.depth = 0;
    state.doomed = false;
    state.deferred = false;
    state.staged = {};
    if (state.lookOnly) state.pending = {};
    state.lookOnly = false;
    if (!state.pending.Empty()) {
        // The game is closing: waiting here freezes no frame.
        Log::Info("PlayerPrefs: waiting for another process to finish writing " + state.path +
                  " to land the kept writes");
        if (!FlushKept(kCloseWaitMs)) {
            const std::string why = state.cannotSave ? "the file still cannot be written"
                                                     : "the file was still locked by another process after " +
                                                           std::to_string(kCloseWaitMs / 1000) + " s";
            if ((!state.journalDirty && state.journal.Held()) || WriteJournal()) {
                Log::Warning("PlayerPrefs: " + why + "; the " + std::to_string(state.pending.Count()) +
                             " kept writes (" + state.pending.KeyList() + ") are in the journal " +
                             state.journal.Path() + " and land at the next start");
                Notice::Post("Progress is kept\nand saved at the next start.");
                state.journal.Release();
            } else {
                DropKept(why.c_str());
            }
        }
    }
    state.journal.Release();
    Finalize(state.stmts);
    sqlite3_close_v2(state.db);
    state.db = nullptr;
    state.path.clear();
    Changed();
    state.pending = {};
    state.busy = false;
}

bool PlayerPrefs::IsOpen() { return state.db != nullptr; }

uint64_t PlayerPrefs::Revision() { return revision; }

const std::string& PlayerPrefs::LastError() { return state.lastError; }

const std::string& PlayerPrefs::Path() { return state.path; }

sqlite3* PlayerPrefs::Connection() { return state.db; }

namespace {
Write Put(const char* type) {
    Write w;
    w.value.type = type;
    w.value.column = type == kInt ? SQLITE_INTEGER : type == kFloat ? SQLITE_FLOAT : SQLITE_TEXT;
    return w;
}
}  // namespace

PlayerPrefs::Number PlayerPrefs::GetNumber(std::string_view key) {
    Number n;
    std::optional<Value> v = Lookup(key);
    if (!v) return n;
    n.stored = StoredText(*v);
    std::optional<int64_t> read = NumberOf(v);
    n.kind = read ? Number::Read : Number::Unreadable;
    n.value = read.value_or(0);
    return n;
}

std::string PlayerPrefs::KeepAside(std::string_view key) {
    if (!state.db || state.depth > 0 || state.lookOnly) return {};
    Changed();
    std::string aside = std::string(key) + ".broken-" + Stamp(), base = aside;
    for (int n = 2; Lookup(aside); ++n) aside = base + "-" + std::to_string(n);
    // Copied and deleted in one transaction: the value is in one of the two places at any time.
    auto step = [&](const char* sql, bool both) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(state.db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
            if (both) sqlite3_bind_text(stmt, 2, aside.data(), int(aside.size()), SQLITE_STATIC);
            rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(state.db);
        }
        sqlite3_finalize(stmt);
        return rc;
    };
    int rc = ExecOne(state.db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = step("INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1", true);
    if (rc == SQLITE_OK) rc = step("DELETE FROM prefs WHERE key = ?1", false);
    if (rc == SQLITE_OK) rc = ExecOne(state.db, "COMMIT");
    if (rc != SQLITE_OK) {
        Log::Error("PlayerPrefs: could not keep key " + Quoted(key) + " aside in " + state.path + ": " +
                   sqlite3_errmsg(state.db) + "; it stays where it is");
        RollBackOpenTransaction();
        return {};
    }
    Committed();
    return aside;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Write w = Put(kInt);
    w.value.i = value;
    Submit(std::string(key), w, "write of key " + Quoted(key));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    std::optional<Value> v = Lookup(key);
    return v && v->type == kInt && v->i >= INT_MIN && v->i <= INT_MAX ? int(v->i) : defaultValue;
}

void PlayerPrefs::AddInt(std::string_view key, int amount) {
    Write w{Write::Add, IntValue(amount)};
    Submit(std::string(key), w, "addition to key " + Quoted(key));
}

void PlayerPrefs::RaiseInt(std::string_view key, int atLeast) {
    Write w{Write::Raise, IntValue(atLeast)};
    Submit(std::string(key), w, "raise of key " + Quoted(key));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Write w = Put(kFloat);
    w.value.f = double(value);  // float -> double is exact, and so is the way back
    Submit(std::string(key), w, "write of key " + Quoted(key));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::optional<Value> v = Lookup(key);
    return v && v->type == kFloat ? float(v->f) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Write w = Put(kString);
    w.value.s = value;
    Submit(std::string(key), w, "write of key " + Quoted(key));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    std::optional<Value> v = Lookup(key);
    return v && v->type == kString ? std::move(v->s) : defaultValue;
}

bool PlayerPrefs::HasKey(std::string_view key) { return Lookup(key).has_value(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Submit(std::string(key), Write{Write::Remove, {}}, "delete of key " + Quoted(key));
}

void PlayerPrefs::DeleteAll() { Submit("", Write{Write::Remove, {}}, "delete of every key"); }

void PlayerPrefs::Save() {}

bool PlayerPrefs::Pending() { return !state.lookOnly && !state.pending.Empty(); }

void PlayerPrefs::SetLookOnly(bool on) {
    if (on == state.lookOnly) return;
    Changed();
    if (!on) state.pending = {};
    state.lookOnly = on;
}

void PlayerPrefs::Retry() {
    if (!state.db || state.depth > 0) return;
    FlushKept();
    // Still kept: on disk too, so a kill or power cut does not lose them (as far as the disk
    // takes the journal).
    if (state.journalDirty && !state.pending.Empty() && !state.lookOnly &&
        std::chrono::steady_clock::now() >= state.journalRetry)
        WriteJournal();
}

PlayerPrefs::Transaction::Transaction() : generation(state.db ? state.generation : 0) {
    if (!generation) return;
    if (state.depth++ > 0) return;
    state.doomed = false;
    state.deferred = false;
    state.inTransaction = {};
    if (state.lookOnly) {
        // Staged and merged into the kept writes at Commit, which never land.
        state.deferred = true;
        state.staged = {};
        return;
    }
    int rc;
    {
        NoWait noWait;
        rc = ExecOne(state.db, "BEGIN IMMEDIATE");
    }
    if (IsBusy(rc)) {
        // Another process is writing: this transaction's writes are kept whole until it is done.
        KeepWhileBusy();
        state.deferred = true;
        state.staged = {};
        return;
    }
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(state.db);
        Failed(rc, "PlayerPrefs: could not begin a transaction in " + state.path + ": " + sqlite3_errmsg(state.db));
        // A disk that fails it: the writes are kept whole; any other fault drops them rather
        // than letting them land one by one.
        if (IsStorageError(rc))
            state.deferred = true;
        else
            state.doomed = true;
        state.staged = {};
        return;
    }
    // Writes kept earlier come first, in this same transaction.
    if (!state.pending.Empty()) {
        if ((rc = WriteKept(state.pending)) == SQLITE_OK) {
            state.pendingInTransaction = true;
        } else {
            RollBackOpenTransaction();
            if (IsStorageError(rc))
                state.deferred = true;
            else
                state.doomed = true;
            state.staged = {};
        }
    }
}

PlayerPrefs::Transaction::~Transaction() {
    if (finished) return;
    finished = true;
    if (!generation || generation != state.generation || !state.db) return;
    if (!state.doomed) {
        RollBackOpenTransaction();
        state.staged = {};
        state.doomed = true;
    }
    if (--state.depth == 0) {
        state.doomed = false;
        state.deferred = false;
    }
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
        state.deferred = false;
        state.staged = {};
        if (state.cannotSave)
            ++state.failedMeanwhile;
        else
            Log::Error("PlayerPrefs: transaction not committed: it failed and was rolled back");
        return false;
    }
    if (state.deferred) {
        state.deferred = false;
        KeepAll(state.staged);
        state.staged = {};
        FlushKept();
        return committed = true;
    }
    int rc;
    {
        NoWait noWait;
        rc = ExecOne(state.db, "COMMIT");
    }
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(state.db);
        Failed(rc, "PlayerPrefs: could not commit a transaction in " + state.path + ": " + sqlite3_errmsg(state.db));
        RollBackOpenTransaction();
        if (!IsStorageError(rc)) return false;
        // Kept whole behind the earlier kept writes, to land once a write succeeds.
        KeepAll(state.inTransaction);
        state.inTransaction = {};
        return committed = true;
    }
    state.inTransaction = {};
    if (state.pendingInTransaction) {
        state.pendingInTransaction = false;
        KeptLanded();
    }
    Committed();
    return committed = true;
}

bool PlayerPrefs::RunInTransaction(const std::function<void()>& fn) {
    Transaction t;
    fn();
    return t.Commit();
}
