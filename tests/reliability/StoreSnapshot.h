#pragma once
// The store as the next start would read it, and whether a resumable play in it is one whole
// save: for the tests that kill the game while it writes.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// The store's rows as text, read the way the next start would (a writer's WAL is recovered).
struct Snapshot {
    std::string integrity;
    std::map<std::string, std::string> values;
    bool Has(const std::string& k) const { return values.count(k) != 0; }
    long long Int(const std::string& k, long long def = 0) const {
        auto it = values.find(k);
        return it == values.end() ? def : std::stoll(it->second);
    }
};

Snapshot Read(const std::string& file) {
    Snapshot s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return s;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            s.values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return s;
}

size_t Entries(const std::string& list) {
    if (list.empty()) return 0;
    return size_t(std::count(list.begin(), list.end(), ',')) + 1;
}

// Cells the game reads from a level's codes: whole-number tokens, then 8 empty rows.
size_t MapCells(const std::string& assets, long long level) {
    std::ifstream in(assets + "/mapdata" + std::to_string(level) + ".txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string codes = text.substr(0, text.find('.'));
    size_t n = 0, from = 0;
    for (;;) {
        size_t at = codes.find(',', from);
        std::string token = codes.substr(from, at == std::string::npos ? std::string::npos : at - from);
        token.erase(0, token.find_first_not_of(" \t\r\n"));
        token.erase(token.find_last_not_of(" \t\r\n") + 1);
        if (!token.empty() && token.find_first_not_of("0123456789") == std::string::npos) ++n;
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return n + 72;
}

// Why a resumable play is not one whole save (empty when it is).
std::string SaveFault(const Snapshot& s, const std::string& assets) {
    for (const char* k : {"e", "f", "d", "g", "h", "i", "m", "n", "o", "moveTime"})
        if (!s.Has(k)) return std::string("key \"") + k + "\" missing";
    if (s.Int("e") != s.Int("o")) return "\"e\" " + s.values.at("e") + " but \"o\" " + s.values.at("o");
    size_t codes = Entries(s.values.at("h")), numbers = Entries(s.values.at("i"));
    if (codes != numbers) return std::to_string(codes) + " codes but " + std::to_string(numbers) + " numbers";
    // Each advance drops a row of 9 from the save, each continue gives 4 rows back.
    long long left = (long long)MapCells(assets, s.Int("e")) - 9 * s.Int("moveTime");
    long long extra = (long long)codes - left;
    if (left > 0 && (extra < 0 || extra % 36 != 0))
        return std::to_string(codes) + " cells saved after " + s.values.at("moveTime") + " advances";
    return {};
}

// Runs `child(fd)` in a forked process; the child writes its data directory and a newline to fd,
// then plays until it is killed (it never returns). Returns that directory (empty when none came)
// and the child's wait status in `status`.
template <class F>
std::string RunForked(F child, int& status) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(2);
    }
    close(fds[1]);
    std::string dir;
    for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) dir += c;
    close(fds[0]);
    if (waitpid(pid, &status, 0) != pid) status = -1;
    return dir;
}

}  // namespace
