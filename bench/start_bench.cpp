// How long the game takes to start, each figure beside a baseline in the same run. Every
// start is a fresh process on a fresh data directory (a first start: the store is made),
// so nothing made once per process is already there:
//   - headless: the game booted, one frame, shut down, and the game booted straight into a
//     level for 0.1 s, against the same binary printing its version (the process start and
//     the shared libraries alone);
//   - in a window on SDL's offscreen driver with the dummy audio driver: from the spawn to the
//     game's first frame presented (the time its log gives on the steady clock), against this
//     binary opening a bare window and renderer and presenting one cleared frame; the
//     counter exit_ms is the whole run, its shut-down included.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
constexpr const char* kBareWindow = "--bare-window-frame";  // this binary's own baseline run

std::string SelfPath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}
std::string GamePath() { return (fs::path(SelfPath()).parent_path() / "brickvolley").string(); }

double SteadySeconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// Runs argv with the extra environment; seconds from the spawn to its exit, or -1 if it
// could not be started or did not exit with 0. `spawned`: the steady clock at the spawn;
// `cpu`: the child's CPU seconds, user and system, its threads included.
double Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, double* spawned = nullptr,
           double* cpu = nullptr) {
    std::vector<std::string> envStrings(env);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);  // the first one set wins
    std::vector<char*> a, v;
    for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    for (auto& s : envStrings) v.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    v.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    if (spawned) *spawned = SteadySeconds(t0);
    pid_t pid;
    int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), v.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + 1e-6 * double(t.tv_usec); };
    if (cpu) *cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

const std::vector<std::string> kWindowEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// The steady clock value after the last "steady clock " in the file; -1 if none.
double SteadyClockIn(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::string key = "steady clock ";
    size_t at = s.rfind(key);
    return at == std::string::npos ? -1 : std::strtod(s.c_str() + at + key.size(), nullptr);
}

// Each run in a fresh data directory when dataDir; with a clock file name (in that directory)
// the figure is from the spawn to the time the child wrote there, and exit_ms the whole run.
// cpu_ms is the whole run's CPU time (user and system, every thread).
void Time(benchmark::State& state, std::vector<std::string> argv, const std::vector<std::string>& env, bool dataDir,
          const char* clockFile = nullptr) {
    double exitSum = 0, cpuSum = 0;
    for (auto _ : state) {
        std::string dir;
        std::vector<std::string> args = argv;
        if (dataDir) {
            dir = (fs::temp_directory_path() / "bvstart-XXXXXX").string();
            if (!mkdtemp(dir.data())) return state.SkipWithError("mkdtemp failed");
            if (args[1] == kBareWindow)
                args.push_back(dir + "/" + clockFile);
            else
                args.insert(args.end(), {"--data-dir", dir});
        }
        double spawned = 0, cpu = 0;
        double s = Run(args, env, &spawned, &cpu);
        double shown = clockFile && s >= 0 ? SteadyClockIn(fs::path(dir) / clockFile) : 0;
        if (!dir.empty()) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
        if (s < 0) return state.SkipWithError(("'" + args[0] + "' failed or did not start").c_str());
        if (shown < 0) return state.SkipWithError(("'" + args[0] + "' wrote no first frame time").c_str());
        exitSum += s;
        cpuSum += cpu;
        state.SetIterationTime(clockFile ? shown - spawned : s);
    }
    if (clockFile) state.counters["exit_ms"] = 1000 * exitSum / double(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpuSum / double(state.iterations());
}

// One frame: the headless clock gives each frame 1/60 s, a window's first frame is clamped
// to the same order, so any --seconds below it ends after the first frame.
void BM_ColdStartHeadless(benchmark::State& state) {
    Time(state, {GamePath(), "--headless", "--seconds", "0.001"}, {}, true);
}
// Into a level: the play scene opened on level 1 as the level list would, its board laid
// out, six frames played.
void BM_StartIntoLevel(benchmark::State& state) {
    Time(state, {GamePath(), "--headless", "--level", "1", "--seconds", "0.1"}, {}, true);
}
void BM_ProcessStart(benchmark::State& state) { Time(state, {GamePath(), "--version"}, {}, false); }
void BM_FirstWindowFrame(benchmark::State& state) {
    Time(state, {GamePath(), "--seconds", "0.001"}, kWindowEnv, true, "log.txt");
}
void BM_BareWindowFrame(benchmark::State& state) {
    Time(state, {SelfPath(), kBareWindow}, kWindowEnv, true, "present.txt");
}

// The baseline's child: a window and a renderer as the game asks for them, one cleared frame;
// the steady clock at its present is written to clockPath.
int BareWindowFrame(const char* clockPath) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (std::FILE* f = std::fopen(clockPath, "w")) {
        std::fprintf(f, "steady clock %.6f s\n", SteadySeconds(std::chrono::steady_clock::now()));
        std::fclose(f);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

BENCHMARK(BM_ProcessStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartIntoLevel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstWindowFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kBareWindow) == 0) return BareWindowFrame(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
