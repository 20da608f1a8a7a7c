// The frame loop: input, physics steps, Update, LateUpdate, render, end of frame.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

void Engine::Boot() {
    W().Reset();
    Time::Reset();
    Application::Reset();
}

void Engine::Shutdown() {
    // The notice goes to live components, so it must come before the world is reset.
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
void ForLive(uint8_t phase, F&& call) { W().ForLive(phase, call); }
}  // namespace

void Engine::Frame(float dt) {
    World& w = W();
    // A negative step counts as 0, so real time does not run backwards.
    if (dt < 0) dt = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    w.realTime += dt;
    Time::unscaledTime = float(w.realTime);
    float scaled = dt * Time::timeScale;

    // 1. Input.
    for (auto* s : w.systems) s->Input();

    // 2. Physics steps.
    w.accumulator += scaled;
    int steps = 0;
    const double fdt = Time::fixedDeltaTime;
    // Whole steps are taken and the rest is kept: with a fixed step of 0.02, a frame of 0.05 runs
    // two and leaves 0.01. The 1e-9 stops rounding from delaying a step that is due.
    while (w.accumulator + 1e-9 >= fdt && steps < kMaxStepsPerFrame) {
        w.accumulator -= fdt;
        ++steps;
        Time::inFixedTimeStep = true;
        // FixedUpdate reads the fixed step as deltaTime; the frame's scaled value is put back
        // before Update.
        Time::deltaTime = Time::fixedDeltaTime;
        ++Time::fixedStepCount;
        Time::fixedTime += Time::fixedDeltaTime;
        StartPass();
        ForLive(World::kNoFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        for (auto* s : w.systems) s->PhysicsStep();
        for (auto* s : w.systems) s->DispatchContacts();
        Time::inFixedTimeStep = false;
        w.RunRoutines(true);
    }
    // After a long stall, the backlog is cut to one step at most, so later frames do not keep
    // running the full number to catch up.
    if (steps == kMaxStepsPerFrame) w.accumulator = std::min(w.accumulator, fdt);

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
        // Walks by index and reads the size each time, because an action may call Invoke and grow
        // the list. A new entry already due runs in this same loop.
        for (size_t i = 0; i < w.delayed.size(); ++i) {
            if (w.delayed[i].dead || w.delayed[i].at > w.gameTime) continue;
            // Marked dead and moved out before the call: the action cannot fire twice, and a
            // reallocation of the list does not move it while it runs.
            w.delayed[i].dead = true;
            auto action = std::move(w.delayed[i].action);
            action();
        }
        w.delayed.erase(std::remove_if(w.delayed.begin(), w.delayed.end(), [](auto& d) { return d.dead; }),
                        w.delayed.end());
    }

    // 5. Render.
    for (auto* s : w.systems) s->Render();

    // 6. End of frame.
    w.ProcessDestroys();
    w.CompactLive();
    w.FinishLoads();
    for (auto* s : w.systems) s->EndOfFrame();
}

// Draws a frame with the game held still. Real time advances, but game time and the physics
// accumulator do not, so no Update, routine or delayed action runs. Only the systems in `running`
// get Input, while all of them render. Queued destroys wait for the next Frame.
void Engine::CoveredFrame(float dt, const std::vector<EngineSystem*>& running) {
    World& w = W();
    if (dt < 0) dt = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    w.realTime += dt;
    Time::unscaledTime = float(w.realTime);
    Time::deltaTime = 0;
    for (auto* s : running) s->Input();
    for (auto* s : w.systems) s->Render();
    for (auto* s : w.systems) s->EndOfFrame();
}
