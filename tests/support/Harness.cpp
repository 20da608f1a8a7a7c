/*
 * Drives the whole app inside a test process, and runs the game binary as a child process. A
 * harness makes its own data directory, boots the app on it with fixed options, and then moves
 * only when a test steps frames. Injected pointer and back events need a frame after them to act,
 * so Click and BackKey step frames themselves. Prefs are read through the static PlayerPrefs and
 * analytics from a file in the data directory.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "support/HarnessInput.h"

namespace fs = std::filesystem;

// mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and the
// same string then holds the real path.
std::string MakeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "bvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::string MakeDataDirWith(const std::vector<std::string>& keysOn) {
    std::string dir = MakeTempDir();
    if (!PlayerPrefs::Open(dir + "/prefs.sqlite3")) throw std::runtime_error("cannot make a store in " + dir);
    for (const std::string& key : keysOn) PlayerPrefs::SetInt(key, 1);
    // Closed again so that the static PlayerPrefs does not stay open on this directory after the
    // return.
    PlayerPrefs::Close();
    return dir;
}

GameHarness::GameHarness(std::vector<std::string> args, uint64_t seed, std::string systemLocale)
    : dataDir_(MakeTempDir()), seed_(seed), systemLocale_(std::move(systemLocale)) {
    // Boot reads the directory, the seed and the locale, so it runs in the body, once the
    // initialisers have set them.
    Boot(std::move(args));
}

GameHarness::~GameHarness() {
    // The app shuts down before its directory goes. The error_code form of remove_all reports a
    // failure without throwing from a destructor.
    app_.Shutdown();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

void GameHarness::Boot(std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--data-dir", dataDir_, "--seed", std::to_string(seed_)};
    all.insert(all.end(), args.begin(), args.end());
    // The machine's own locale must not change what a test sees.
    setenv("LANG", systemLocale_.c_str(), 1);
    // By the gettext convention LANGUAGE outranks LANG, so a value left in the environment could
    // override the locale set above.
    unsetenv("LANGUAGE");
    std::string err;
    if (!app_.Boot(all, err)) throw std::runtime_error("harness: boot failed: " + err);
}

// Directory, seed and locale carry over, but the options of the earlier boot do not: pass them
// again if they are still needed.
void GameHarness::Reopen(std::vector<std::string> args) {
    app_.Shutdown();
    Boot(std::move(args));
}
void GameHarness::Close() { app_.Shutdown(); }

void GameHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) app_.Frame();
}
void GameHarness::Seconds(float s) {
    // Sixty frames make a second, rounded to the nearest frame: 0.25 s gives 15 frames, and 0.005
    // s gives none.
    int n = int(s * 60.0f + 0.5f);
    Frames(n);
}
bool GameHarness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    int n = int(maxSeconds * 60.0f + 0.5f);
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // test after the loop catches one that the last frame made true.
    for (int i = 0; i < n; ++i) {
        if (done()) return true;
        app_.Frame();
    }
    return done();
}

GameObject* GameHarness::Find(const std::string& name) const { return GameObject::FindIncludingInactive(name); }

void GameHarness::PointerDown(Vector2 px) { harness::InjectDown(px); }
void GameHarness::PointerMove(Vector2 px) { harness::InjectMove(px); }
void GameHarness::PointerUp(Vector2 px) { harness::InjectUp(px); }
void GameHarness::Click(GameObject* ui) {
    // The centre is taken once, so the release lands where the press did even if the element moves
    // in the frame between.
    Vector2 c = harness::ScreenCentre(ui);
    PointerDown(c);
    Frames(1);
    PointerUp(c);
    Frames(1);
}
Vector2 GameHarness::WorldToScreen(Vector2 w) const { return harness::WorldToScreen(w); }
void GameHarness::BackKey() {
    harness::InjectBack();
    Frames(1);
}

int GameHarness::PrefInt(const std::string& k, int d) const { return PlayerPrefs::GetInt(k, d); }
float GameHarness::PrefFloat(const std::string& k, float d) const { return PlayerPrefs::GetFloat(k, d); }
std::string GameHarness::PrefString(const std::string& k, const std::string& d) const {
    return PlayerPrefs::GetString(k, d);
}
bool GameHarness::HasPref(const std::string& k) const { return PlayerPrefs::HasKey(k); }

std::vector<std::string> GameHarness::AnalyticsLines() const {
    std::vector<std::string> out;
    std::ifstream f(dataDir_ + "/analytics.jsonl");
    // A file that does not exist reads as no lines, so the result is then empty.
    for (std::string line; std::getline(f, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

int RunBinary(const std::vector<std::string>& args, std::string* out, std::string* err) {
    std::string dir = MakeTempDir();
    std::string o = dir + "/out", e = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        FILE* fo = std::freopen(o.c_str(), "w", stdout);
        FILE* fe = std::freopen(e.c_str(), "w", stderr);
        (void)fo;
        (void)fe;
        // execv wants writable, null-ended pointers, so they point into the local copies, which
        // live until the call.
        std::vector<char*> argv;
        std::string bin = BV_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv fails. _exit leaves without running the exit handlers or flushing
        // the buffers inherited from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    if (out) *out = slurp(o);
    if (err) *err = slurp(e);
    std::error_code ec;
    fs::remove_all(dir, ec);
    // A child ended by a signal gives 128 plus its number, as in a shell: SIGSEGV, 11, gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
