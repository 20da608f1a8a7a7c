// The frame loop: input, physics steps, Update, LateUpdate, render, end of frame.
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {
void ResetAhead();
}

void Engine::Boot() {
    // The fast-forward state lives outside the world, so W().Reset() does not clear it.
    ResetAhead();
    W().Reset();
    Time::Reset();
    Application::Reset();
}

void Engine::Shutdown() {
    ResetAhead();
    // Must come before the reset, while the components that hear the notification still exist.
    Application::NotifyQuit();
    W().Reset();
}

void Engine::AddSystem(EngineSystem* s) { W().systems.push_back(s); }
void Engine::RemoveSystem(EngineSystem* s) {
    auto& v = W().systems;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}
const std::vector<EngineSystem*>& Engine::Systems() { return W().systems; }

namespace {
void StartPass() { W().StartPass(); }
template <class F>
void ForLive(uint8_t phase, F&& call) {
    W().ForLive(phase, call);
}
}  // namespace

namespace {
struct FastForwardRun {
    Engine::FastForward ff;
    int frames = 0;
    double wallSeconds = 0;  // spent in its slices so far
    bool active = false;
};
FastForwardRun& Ahead() {
    static FastForwardRun run;
    return run;
}
bool silentFrame = false;
void ResetAhead() {
    Ahead() = FastForwardRun{};
    silentFrame = false;
}

void FrameBody(float dt, bool silent);

// One slice of the fast-forward; true when it has ended.
bool RunAheadSlice() {
    FastForwardRun& run = Ahead();
    auto began = std::chrono::steady_clock::now();
    // Tested before the first frame, so a condition that already holds ends the run with no frames
    // ticked.
    bool reached = run.ff.done && run.ff.done();
    while (!reached && run.frames < run.ff.maxFrames) {
        // Each silent frame counts as 1/60 s however fast it ran: 120 of them move unscaled time
        // by about 2 s.
        FrameBody(Engine::kHeadlessFrame, true);
        ++run.frames;
        reached = run.ff.done && run.ff.done();
        // The budget is looked at only after a frame, so a slice ticks at least one even when that
        // frame alone exceeds it. With sliceSeconds at 0 the loop goes on to the condition or the
        // cap.
        if (!reached && run.ff.sliceSeconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >= run.ff.sliceSeconds)
            break;
    }
    run.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    bool ended = reached || run.frames >= run.ff.maxFrames;
    if (!ended) return false;
    run.active = false;
    // The callback is moved out and the state cleared before it is called, so it may start another
    // fast-forward without having that request wiped.
    auto finished = std::move(run.ff.finished);
    run.ff = {};
    if (finished) finished(reached);
    return true;
}
}  // namespace

bool Engine::StartFastForward(FastForward ff) {
    FastForwardRun& run = Ahead();
    if (run.active) return false;
    run.ff = std::move(ff);
    run.frames = 0;
    run.wallSeconds = 0;
    run.active = true;
    return true;
}

bool Engine::FastForwarding() { return Ahead().active; }
bool Engine::InSilentFrame() { return silentFrame; }

void Engine::Frame(float dt) {
    FastForwardRun& run = Ahead();
    if (run.active) {
        // A slice, then this frame drawn with nothing ticked.
        if (!RunAheadSlice()) {
            if (run.ff.progress) run.ff.progress(float(run.wallSeconds));
            CoveredFrame(dt, {});
        }
        return;
    }
    FrameBody(dt, false);
    // True when something in the frame just run asked for a fast-forward. Its first slice starts
    // here, after the frame has finished, and without a slice limit the whole run completes in
    // this call.
    if (run.active && !RunAheadSlice() && run.ff.progress) run.ff.progress(float(run.wallSeconds));
}

namespace {
void FrameBody(float dt, bool silent) {
    World& w = W();
    // Set before any callback runs and cleared at the end, so InSilentFrame() holds for the whole
    // silent frame.
    silentFrame = silent;
    if (dt < 0) dt = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    w.realTime += dt;
    Time::unscaledTime = float(w.realTime);
    float scaled = dt * Time::timeScale;

    // 1. Input.
    if (!silent)
        for (auto* s : w.systems) s->Input();

    // 2. Physics steps.
    w.accumulator += scaled;
    int steps = 0;
    const double fdt = Time::fixedDeltaTime;
    // The small tolerance keeps rounding in the sum from delaying a step that is due. With a 0.02
    // s step, 0.05 s in the accumulator gives two steps and leaves 0.01 s for the next frame.
    while (w.accumulator + 1e-9 >= fdt && steps < Engine::kMaxStepsPerFrame) {
        w.accumulator -= fdt;
        ++steps;
        Time::inFixedTimeStep = true;
        // Code running inside a step reads the fixed step as deltaTime; the scaled frame time is
        // put back before Update.
        Time::deltaTime = Time::fixedDeltaTime;
        ++Time::fixedStepCount;
        Time::fixedTime += Time::fixedDeltaTime;
        StartPass();
        ForLive(World::kNoFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        for (auto* s : w.systems) s->PhysicsStep();
        // A separate loop, so that every system has finished its step before contact callbacks run
        // and change the scene.
        for (auto* s : w.systems) s->DispatchContacts();
        Time::inFixedTimeStep = false;
        w.RunRoutines(true);
    }
    // Drops the backlog of a slow frame down to one step at most. With a 0.02 s step and 0.3 s
    // waiting, eight steps use 0.16 s and the remaining 0.14 s is cut to 0.02 s.
    if (steps == Engine::kMaxStepsPerFrame) w.accumulator = std::min(w.accumulator, fdt);

    // 3. Update, then routines.
    w.gameTime += scaled;
    Time::time = float(w.gameTime);
    Time::deltaTime = scaled;
    StartPass();
    ForLive(World::kNoUpdate, [](Component* c) { c->Update(); });
    w.RunRoutines(false);

    // 4. LateUpdate, delayed actions.
    ForLive(World::kNoLateUpdate, [](Component* c) { c->LateUpdate(); });
    if (!w.delayed.empty()) {
        // Walked by index with the size read afresh, because an action may call Invoke and grow
        // the list. An entry added that way with no delay runs in this same pass.
        for (size_t i = 0; i < w.delayed.size(); ++i) {
            if (w.delayed[i].dead || w.delayed[i].at > w.gameTime) continue;
            // Marked dead and moved out before the call, so the action runs once and stays intact
            // if the list reallocates under it.
            w.delayed[i].dead = true;
            auto action = std::move(w.delayed[i].action);
            action();
        }
        w.delayed.erase(std::remove_if(w.delayed.begin(), w.delayed.end(), [](auto& d) { return d.dead; }),
                        w.delayed.end());
    }

    // 5. Render.
    if (!silent)
        for (auto* s : w.systems) s->Render();

    // 6. End of frame.
    w.ProcessDestroys();
    w.CompactLive();
    w.FinishLoads();
    for (auto* s : w.systems) s->EndOfFrame();
    silentFrame = false;
}
}  // namespace

void Engine::CoveredFrame(float dt, const std::vector<EngineSystem*>& running) {
    World& w = W();
    if (dt < 0) dt = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    w.realTime += dt;
    Time::unscaledTime = float(w.realTime);
    // Game time and the physics accumulator are left alone, so however long the cover lasts, no
    // steps pile up for the next normal frame.
    Time::deltaTime = 0;
    for (auto* s : running) s->Input();
    for (auto* s : w.systems) s->Render();
    for (auto* s : w.systems) s->EndOfFrame();
}
