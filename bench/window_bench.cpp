// A play frame in a window as a phone shows it: the whole app (the bot playing) on SDL's
// offscreen driver at 1080 x 2340 pixels, a volley of N balls all in flight at four times
// the launch speed, against the same window with no volley. A timed frame is one physics
// step and one frame drawn, presented and rasterized to its last pixel. The figure is the whole process's CPU time per
// frame: with no GPU, Mesa's llvmpipe rasterizes on the CPU, in threads of its own (on one
// core in the main thread itself); main_thread_ms is the main thread alone, wall_ms the real
// time, draw_calls what reached the renderer a frame: the frame as the game draws it (runs
// of quads with one texture as one draw call). Each timed frame is followed by one drawn
// quad by quad, for comparison under the same load: unbatched_ms, unbatched_wall_ms and
// unbatched_calls (an untimed frame after each switch lets the rasterizer finish the other
// way's frame). screens_drawn is the area drawn a frame (overdraw counted) in screens.
//
// The volley is fired by the bot and released by the game ball by ball, with nothing drawn;
// the floor loses its "bottom" tag so no ball lands, and game time runs twenty times faster
// until every ball is out (the release takes a tenth of a second a ball). WINDOW_BENCH_SHOT=FILE.png also writes the
// last timed frame (and FILE-full.png, the same frame with the glows at full resolution), WINDOW_BENCH_WINDOW=WxH takes
// another window size.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Bot.h"
#include "pieces/BallControll.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/Draw.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowBackendSdl.h"
#include "play/GameControll.h"

namespace {
namespace fs = std::filesystem;
constexpr int kLevel = 600;     // the bench map, in a copy of the assets
constexpr float kStep = 0.02f;  // a timed frame: one physics step and one frame drawn

double Clock(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

std::string TempDir(const char* stem) {
    std::string t = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    return t;
}

// The map: six rows of bricks of every kind under the ceiling, none of which a ball can break,
// lasers, pickups and rotators in their lowest row, three free rows above the launch line.
std::string BoardMap() {
    std::string codes, numbers;
    for (int r = 8; r >= 0; --r)
        for (int j = 8; j >= 0; --j) {
            int code = r < 3 ? 0 : r == 3 && j % 3 == 1 ? 18 + j / 3 * 3 : 1 + (r * 9 + j) % 10;
            const char* sep = r == 0 && j == 0 ? "\n" : j == 0 ? ",\n" : ",";
            codes += std::to_string(code) + sep;
            numbers += std::to_string(code > 0 && code < 18 ? 999999 : 0) + sep;
        }
    return codes + "." + numbers;
}

// The game's assets with the bench map as the last level, which starts with `balls` balls
// (one for the frame with no volley, where nobody fires).
struct Assets {
    std::string dir = TempDir("bvwindow-assets");
    explicit Assets(int balls) {
        for (auto& e : fs::directory_iterator(BV_ASSETS_DIR)) fs::copy(e.path(), dir / e.path().filename());
        std::ofstream(dir + "/mapdata" + std::to_string(kLevel) + ".txt", std::ios::binary) << BoardMap();
        std::ofstream table(dir + "/ball_starting.txt", std::ios::binary);
        // At least one: a count of 0 is a damaged table, and its notice would sit over the frame.
        for (int level = 1; level <= kLevel; ++level) table << (level == kLevel ? std::max(balls, 1) : 10) << "\n";
    }
    ~Assets() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Balls in flight and their mean speed (units per second).
std::pair<int, float> BallsInFlight() {
    ObjectPooler* pool = ObjectPoolerManager::Instance()->ballPooler;
    int n = 0;
    float speed = 0;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) {
            ++n;
            speed += b->GetComponent<BallControll>()->rgb->velocity().magnitude();
        }
    return {n, n ? speed / float(n) : 0};
}

// The app in its window with the volley of `balls` all in flight, made once for the rows of
// that ball count.
struct Volley {
    int balls = -1;
    std::unique_ptr<Assets> assets;
    std::string data;
    App app;
    std::string error;  // why it could not be made

    ~Volley() {
        app.Shutdown();
        std::error_code ec;
        if (!data.empty()) fs::remove_all(data, ec);
    }

    void Make(int n) {
        balls = n;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        assets = std::make_unique<Assets>(n);
        data = TempDir("bvwindow-data");
        const char* size = std::getenv("WINDOW_BENCH_WINDOW");
        std::vector<std::string> args = {"--data-dir", data,
                                         "--assets",   assets->dir,
                                         "--level",    std::to_string(kLevel),
                                         "--window",   size ? size : "1080x2340",
                                         "--seed",     "7"};
        if (n > 0) args.push_back("--bot");
        if (!app.Boot(args, error)) {
            error = "no window: " + error;
            return;
        }
        auto frames = [&](auto done, int most) {
            for (int i = 0; i < most && !done(); ++i) app.Frame();
            return done();
        };
        auto gc = [] { return GameControll::instane.get(); };
        if (!frames([&] { return gc() && !gc()->keys.empty(); }, 600)) {
            error = "the play did not start";
            return;
        }
        GameObject::FindIncludingInactive("Floor")->tag = "Untagged";
        if (Bot* bot = FindObjectOfType<Bot>()) bot->recallAfter = 1e9f;  // the volley is never called back
        if (n > 0) {
            Time::timeScale = 20;
            bool out = frames([&] { return BallsInFlight().first > 0; }, 20000);
            // The rest of the release drawn would cost minutes of pixels nobody looks at:
            // drawing is unbound meanwhile (each frame is a clear and a present).
            WindowBackend& backend = RenderSystem::Instance()->backend();
            Draw::Bind(nullptr);
            out = out && frames([&] { return !gc()->endTurn && BallsInFlight().first == n; }, 200000);
            Draw::Bind(&backend);
            Time::timeScale = 1;
            if (!out) {
                error = "the volley was not all released";
                return;
            }
        }
        for (int i = 0; i < 30; ++i) app.Frame();
    }
};

std::unique_ptr<Volley> volley;  // the one made last; shut down before the program ends

// Waits until the rasterizer has drawn everything sent so far: presenting to the offscreen
// driver does not wait, and a frame's pixels would else be drawn (and their CPU counted) in
// whatever frame comes next. Reading one pixel back waits.
void Finish(WindowBackend& backend) {
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    if (SDL_Renderer* r = SdlRendererOf(backend)) SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
}

// One frame drawn the one way or the other, rasterized to the end: process CPU, main thread
// and wall seconds.
struct FrameCost {
    double process = 0, thread = 0, wall = 0;
    uint64_t calls = 0;
    void Add(WindowBackend& backend, bool batch) {
        SetSdlBatching(backend, batch);
        Finish(backend);
        const uint64_t c0 = Draw::GetStats().drawCalls;
        const double t0 = Clock(CLOCK_THREAD_CPUTIME_ID), p0 = Clock(CLOCK_PROCESS_CPUTIME_ID),
                     w0 = Clock(CLOCK_MONOTONIC);
        Engine::Frame(kStep);
        Finish(backend);
        last = Clock(CLOCK_PROCESS_CPUTIME_ID) - p0;
        process += last;
        thread += Clock(CLOCK_THREAD_CPUTIME_ID) - t0;
        wall += Clock(CLOCK_MONOTONIC) - w0;
        calls += Draw::GetStats().drawCalls - c0;
    }
    double last = 0;
};

void BM_WindowVolleyFrame(benchmark::State& state) {
    const int balls = int(state.range(0));
    if (!volley || volley->balls != balls) {
        volley.reset();
        volley = std::make_unique<Volley>();
        volley->Make(balls);
    }
    if (!volley->error.empty()) return state.SkipWithError(volley->error.c_str());
    WindowBackend& backend = RenderSystem::Instance()->backend();
    Engine::Frame(kStep);

    // Batched and quad by quad in turns, so both meet the same volley and the same load.
    FrameCost batched, single;
    const Draw::Stats before = Draw::GetStats();
    // The rasterizer may still be at one frame while the next is timed: after each switch one
    // frame goes untimed, so each figure holds only frames drawn its own way.
    FrameCost settle;
    for (auto _ : state) {
        settle.Add(backend, true);
        batched.Add(backend, true);
        state.SetIterationTime(batched.last);
        settle.Add(backend, false);
        single.Add(backend, false);
    }
    SetSdlBatching(backend, true);
    const Draw::Stats& after = Draw::GetStats();
    const auto [inFlight, speed] = balls > 0 ? BallsInFlight() : std::pair<int, float>{};
    if (const char* shot = std::getenv("WINDOW_BENCH_SHOT")) {
        // The last frame as drawn, and again with the soft pictures at full resolution.
        for (bool layer : {true, false}) {
            std::string path = shot, error;
            if (!layer) path = path.substr(0, path.size() - std::min<size_t>(path.size(), 4)) + "-full.png";
            SetSdlLowResLayer(backend, layer);
            RenderSystem::Instance()->DrawFrame();
            Pixmap frame;
            if (!backend.ReadPixels(frame, error) || !WritePng(frame, path, error))
                fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            backend.Present();
        }
        SetSdlLowResLayer(backend, true);
    }
    if (inFlight != balls) {
        volley.reset();
        return state.SkipWithError("balls left the volley during the timed frames");
    }
    const double n = double(state.iterations());
    state.counters["balls"] = inFlight;
    state.counters["speed"] = speed;
    state.counters["main_thread_ms"] = 1000 * batched.thread / n;
    state.counters["wall_ms"] = 1000 * batched.wall / n;
    state.counters["draw_calls"] = double(batched.calls) / n;
    state.counters["unbatched_ms"] = 1000 * single.process / n;
    state.counters["unbatched_wall_ms"] = 1000 * single.wall / n;
    state.counters["unbatched_calls"] = double(single.calls) / n;
    state.counters["quads"] = double(after.quads - before.quads) / (4 * n);
    state.counters["text_rasters"] = double(after.textRasters - before.textRasters) / (4 * n);
    // Pixels blended a frame, in whole screens: what the rasterizer has to do.
    state.counters["screens_drawn"] =
        (after.pixels - before.pixels) / (4 * n) / (double(Screen::width()) * Screen::height());
}

BENCHMARK(BM_WindowVolleyFrame)
    ->ArgName("balls")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    volley.reset();
    benchmark::Shutdown();
    return 0;
}
