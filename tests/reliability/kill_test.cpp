// The game killed at random moments while the bot plays (saves happen every turn): after
// every kill the store is whole, progress never went back, and a resumable play is one
// complete save.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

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

// Starts the game, returns its pid (output into `log`).
pid_t Start(const std::vector<std::string>& args, bool window, const std::string& log) {
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        if (window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        std::vector<std::string> copy = args;
        std::string bin = BV_BINARY;
        std::vector<char*> argv = {bin.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits up to `ms` for the child; kills it with SIGKILL if it still runs. True if killed.
bool KillAfter(pid_t pid, int ms, int& status) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
}  // namespace

TEST(KillSafety, HundredsOfKillsDuringPlayLoseNothing) {
    const std::string data = MakeTempDir(), logs = MakeTempDir(), assets = std::string(BV_SOURCE_DIR) + "/assets";
    const std::string store = data + "/prefs.sqlite3";
    std::mt19937 rng(20261224);
    // Kills fall from half a start's time on, so a slower build (the sanitizers) plays as much.
    int startMs = 1000;
    for (int i = 0; i < 3; ++i) {
        std::string scratch = MakeTempDir();
        auto t0 = std::chrono::steady_clock::now();
        RunBinary({"--headless", "--seconds", "0.1", "--data-dir", scratch, "--assets", assets});
        startMs = std::min(startMs, int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()));
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    long long bestB = 0;
    std::map<std::string, long long> bestStars;  // level -> stars
    int kills = 0, windowKills = 0, resumable = 0, finished = 0;
    // A loaded machine or a slow build may need longer than the measured start to reach a
    // play: while ten kills in a row find none (and no play ends by itself), the kills fall
    // later; each play that ends by itself brings them a little earlier again.
    double stretch = 1;
    int killsSinceResumable = 0;
    for (int round = 0; kills < 100 && round < 400; ++round) {
        // One round in four in a window (SDL's offscreen driver), the rest headless.
        bool window = round % 4 == 3;
        std::vector<std::string> args = {"--bot", "--data-dir", data, "--assets", assets, "--seed", std::to_string(round)};
        if (!window) args.insert(args.begin(), "--headless");
        if (round % 5 == 4) args.push_back("--bot-continue");
        std::string log = logs + "/round" + std::to_string(round);
        int status = 0;
        int latest = int(stretch * (3 * startMs + (window ? 700 : 250)));
        bool killed = KillAfter(Start(args, window, log), std::uniform_int_distribution<int>(startMs / 2, latest)(rng), status);
        if (killed) {
            ++kills;
            windowKills += window;
        } else {
            ++finished;
            // A play that ended by itself: the kills reach far enough.
            stretch = std::max(1.0, stretch / 1.25);
            killsSinceResumable = 0;
            std::ifstream in(log);
            std::string out((std::istreambuf_iterator<char>(in)), {});
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << " ended by itself with status " << status << ":\n" << out;
        }

        Snapshot s = Read(store);
        if (!fs::exists(store)) continue;  // killed before the store was made
        ASSERT_EQ(s.integrity, "ok") << "after round " << round;
        long long b = s.Int("b");
        ASSERT_GE(b, bestB) << "\"b\" went down after round " << round;
        bestB = b;
        for (const auto& [key, value] : s.values) {
            if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) continue;
            long long stars = std::stoll(value);
            ASSERT_GE(stars, bestStars[key]) << "best stars of level " << key << " went down after round " << round;
            bestStars[key] = stars;
        }
        if (s.Int("j") == 1) {
            ++resumable;
            killsSinceResumable = 0;
            ASSERT_EQ(SaveFault(s, assets), "") << "after round " << round;
        } else if (killed && ++killsSinceResumable >= 10) {
            stretch = std::min(stretch * 1.6, 16.0);
            killsSinceResumable = 0;
        }
    }
    EXPECT_GE(kills, 100);
    EXPECT_GT(windowKills, 0);
    EXPECT_GT(resumable, 0);
    // Levels won between the kills: the play goes on from where it was.
    EXPECT_GT(bestB, 1);
    std::printf("kills %d (window %d), ended by themselves %d, resumable after %d, \"b\" reached %lld; a start takes %d ms, "
                "kills fell up to %.1f times later\n",
                kills, windowKills, finished, resumable, bestB, startMs, stretch);
    // No start refused the saved game for a fault of its own.
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    std::ifstream in(data + "/log.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t refused = text.find("saved game not resumed");
    EXPECT_EQ(refused, std::string::npos) << text.substr(refused, text.find('\n', refused) - refused);
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::remove_all(logs, ec);
}
