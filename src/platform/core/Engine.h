#pragma once
// The frame loop. One Frame():
//   1. input (systems)            2. physics: FixedUpdate, step, contact callbacks, routines
//   3. Update, then routines      4. LateUpdate, delayed actions
//   5. render (systems)           6. destroy what was destroyed, finish scene loads
#include <vector>

// A backend plugged into the frame (input, physics, renderer, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void Input() {}
    virtual void PhysicsStep() {}          // one world step of Time::fixedDeltaTime
    virtual void DispatchContacts() {}     // callbacks recorded during the step
    virtual void Render() {}
    virtual void EndOfFrame() {}
    virtual void OnSceneUnloaded() {}
};

class Engine {
public:
    // Resets time, objects, scenes and routines to a fresh start.
    static void Boot();
    // Destroys every object (OnDisable/OnDestroy), sends the quit notification first.
    static void Shutdown();
    static void Frame(float realDeltaSeconds);
    // A frame while something outside the game covers it (a full-screen ad): real time
    // moves, only `running` get their Input hook, everything is drawn; the scene does not
    // tick (no physics, Update, routines or delayed actions; game time stands still).
    static void CoveredFrame(float realDeltaSeconds, const std::vector<EngineSystem*>& running);
    static void AddSystem(EngineSystem* s);
    static void RemoveSystem(EngineSystem* s);
    static const std::vector<EngineSystem*>& Systems();
    // A windowed frame longer than this is clamped (seconds).
    static constexpr float kMaxFrame = 0.1f;
    // Headless runs step this fixed frame (seconds).
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    // Physics steps at most this many times per frame, so a slow frame cannot snowball.
    static constexpr int kMaxStepsPerFrame = 8;
};
