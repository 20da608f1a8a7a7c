// What one frame of drawing costs: the showcase scene against an empty frame, on SDL's
// offscreen driver with the software renderer. "Submit" times the engine's own work
// (sorting, poses, text cache, queuing draw commands); "Frame" adds the rasterizing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Render.h"
#include "platform/render/WindowBackendSdl.h"
#include "support/showcase/Showcase.h"

namespace {

// Built on the first call and shared by all the benchmarks here. A failed construction is kept as
// null too, so later calls do not try again and each benchmark skips with an error.
RenderSystem* Window() {
    static std::unique_ptr<RenderSystem> rs = [] {
        // Must be set before the RenderSystem is made, since SDL reads the driver name when its
        // video starts; the 1 overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Log::SetEnabled(false);
        WindowSettings ws;
        // With vsync on, a frame could wait for the display and the wait would be timed.
        ws.vsync = false;
        ws.forceSoftware = true;
        try {
            return std::make_unique<RenderSystem>(ws);
        } catch (const std::exception&) {
            return std::unique_ptr<RenderSystem>();
        }
    }();
    return rs.get();
}

void Scene(bool showcase) {
    Engine::Boot();
    Engine::AddSystem(Window());
    if (showcase) {
        BuildScope scope;
        BuildShowcase();
    } else {
        // The empty scene still has a camera, so the baseline differs only in what there is to
        // draw.
        GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
    Engine::Frame(1.0f / 60.0f);  // warm: textures of the texts made
}

void Submit(benchmark::State& state, bool showcase) {
    RenderSystem* rs = Window();
    if (!rs) return state.SkipWithError("no offscreen video driver");
    Scene(showcase);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rs->DrawFrame();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Runs the queued draw commands after the clock has stopped, so rasterizing stays out of
        // the figure and no backlog carries over into the next iteration.
        SDL_RenderFlush(SdlRendererOf(rs->backend()));
    }
    state.counters["draws"] = double(Renderer::SortedForDrawing().size());
    Engine::Boot();
}

void Frame(benchmark::State& state, bool showcase) {
    RenderSystem* rs = Window();
    if (!rs) return state.SkipWithError("no offscreen video driver");
    Scene(showcase);
    for (auto _ : state) {
        // Here the flush is inside the timed loop, so the figure covers both queuing and
        // rasterizing.
        rs->DrawFrame();
        SDL_RenderFlush(SdlRendererOf(rs->backend()));
    }
    Engine::Boot();
}

void BM_SubmitEmpty(benchmark::State& s) { Submit(s, false); }
void BM_SubmitShowcase(benchmark::State& s) { Submit(s, true); }
void BM_FrameEmpty(benchmark::State& s) { Frame(s, false); }
void BM_FrameShowcase(benchmark::State& s) { Frame(s, true); }

// A fixed count: each timed submit is followed by its untimed rasterizing (some 5 ms for the
// showcase), so a count set by the timed part alone would run for minutes.
BENCHMARK(BM_SubmitEmpty)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitShowcase)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameShowcase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
