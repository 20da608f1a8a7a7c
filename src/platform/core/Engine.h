#pragma once
// The frame loop. One Frame():
//   1. input (systems)            2. physics: FixedUpdate, step, contact callbacks, routines
//   3. Update, then routines      4. LateUpdate, delayed actions
//   5. render (systems)           6. destroy what was destroyed, finish scene loads
#include <functional>
#include <vector>

// A backend plugged into the frame (input, physics, renderer, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void Input() {}
    virtual void PhysicsStep() {}       // one world step of Time::fixedDeltaTime
    virtual void DispatchContacts() {}  // callbacks recorded during the step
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
    // Running the scene ahead: fixed headless frames with no input read and nothing drawn,
    // one after another within the frames that follow the request, until `done` holds or
    // `maxFrames` have run. With `sliceSeconds` > 0 (a window) the work is cut into slices of
    // about that much wall time: between two slices one frame is drawn that ticks nothing (as a
    // covered one), `progress` told the wall seconds so far just before it. Headless (0) it all
    // runs in the frame of the request. `finished` hears true when `done` held, false at the cap.
    struct FastForward {
        std::function<bool()> done;
        std::function<void(float wallSeconds)> progress;
        std::function<void(bool reached)> finished;
        int maxFrames = 0;
        float sliceSeconds = 0;
    };
    // Starts after the current frame's end; false (and nothing started) while one runs.
    static bool StartFastForward(FastForward ff);
    static bool FastForwarding();
    // Inside one of its frames (sounds started now are folded: see AudioSystem).
    static bool InSilentFrame();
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
