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

#include "reliability/StoreSnapshot.h"
#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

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
        startMs = std::min(
            startMs,
            int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()));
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
        std::vector<std::string> args = {"--bot",  "--data-dir",         data, "--assets", assets,
                                         "--seed", std::to_string(round)};
        if (!window) args.insert(args.begin(), "--headless");
        if (round % 5 == 4) args.push_back("--bot-continue");
        std::string log = logs + "/round" + std::to_string(round);
        int status = 0;
        int latest = int(stretch * (3 * startMs + (window ? 700 : 250)));
        bool killed =
            KillAfter(Start(args, window, log), std::uniform_int_distribution<int>(startMs / 2, latest)(rng), status);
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
                << "round " << round << " ended by itself with status " << status << ":\n"
                << out;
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
    std::printf(
        "kills %d (window %d), ended by themselves %d, resumable after %d, \"b\" reached %lld; a start takes %d ms, "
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
