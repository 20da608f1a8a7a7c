#pragma once
// The object world: the one store of objects, live components, routines, delayed actions,
// pending destroys and scenes. Private to the core; the game reaches it through GameObject,
// Component, SceneManager and Engine. Its parts are defined beside the concept they serve:
// activation here, routines in Routine.cpp, destruction in Destroy.cpp, scenes in Scene.cpp.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class World {
public:
    struct Delayed {
        Component* owner;
        double at;
        std::function<void()> action;
        bool dead = false;
    };
    struct SceneEntry {
        std::string name;
        std::function<void()> builder;
    };

    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; empty slots mid-destroy
    size_t objectHoles = 0;
    std::vector<Component*> live;
    // Beside `live`, one byte a slot, so the per-frame passes skip without touching the
    // component: started, and the phases whose call is the base's empty one.
    enum : uint8_t { kStarted = 1, kNoFixedUpdate = 2, kNoUpdate = 4, kNoLateUpdate = 8 };
    std::vector<uint8_t> liveFlags;
    size_t liveHoles = 0;
    size_t unstarted = 0;  // live components whose Start has not run
    size_t startFrom = 0;  // every live slot before this one has started
    std::vector<std::unique_ptr<detail::RoutineRecord>> routines;
    std::vector<std::unique_ptr<detail::RoutineRecord>> spareRecords;  // reused, so starting allocates nothing
    std::vector<std::exception_ptr> routineErrors;
    uint64_t nextRoutineId = 0;
    size_t deadRoutines = 0;
    std::vector<Delayed> delayed;
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    int buildDepth = 0;
    std::vector<GameObject*> built;
    std::map<int, SceneEntry> scenes;
    Scene activeScene;
    int activeSceneId = 0;  // objects of the active scene carry this id; -1 survives loads
    int pendingLoad = -1;
    std::shared_ptr<AsyncOperation> pendingAsync;
    int asyncIndex = -1;
    bool asyncArmed = false;
    std::vector<EngineSystem*> systems;
    double gameTime = 0, realTime = 0, accumulator = 0;
    uint64_t stampCounter = 1;

    static World& Get() {
        static World w;
        return w;
    }

    // Live list (World.cpp).
    void AddLive(Component* c);
    void RemoveLive(Component* c);
    void CompactLive();

    // Activation (World.cpp). Active in the hierarchy and not being torn down (itself or a parent).
    static bool ObjectLive(const GameObject* g);
    void Refresh(Component* c, bool objectDeactivated);
    void Propagate(GameObject* g, bool deactivating);
    // Start() once, before the first FixedUpdate or Update of a component.
    void StartPass();
    // Calls `call` on every started live component that uses this phase.
    template <class F>
    void ForLive(uint8_t phase, F& call) {
        size_t n = live.size();
        for (size_t i = 0; i < n && i < live.size(); ++i) {
            if ((liveFlags[i] & (kStarted | phase)) != kStarted) continue;
            Component* c = live[i];
            if (c && c->live_) call(c);
        }
    }
    // A component's phase turned out to be the base's empty call: skip it from now on.
    void MarkUnused(Component* c, uint8_t phase);
    void EndBuild();
    void MarkScene(Transform* t, int id);

    // Routines (Routine.cpp).
    void Kill(detail::RoutineRecord* r);
    void StopRoutines(Component* c);
    void Resume(detail::RoutineRecord* r);
    bool Due(detail::RoutineRecord* r, bool physicsPhase);
    void RunRoutines(bool physicsPhase);
    void SweepRoutines();
    detail::RoutineRecord* NewRecord();

    // Destruction (Destroy.cpp).
    void DestroyNow(GameObject* g);
    void DestroyTree(GameObject* g);
    void CompactObjects();
    void StopRoutinesHard(Component* c);
    void CancelDelayed(Component* c);
    // Ends a component's routines and delayed actions, then OnDisable (if asked and live)
    // and OnDestroy.
    void TearDown(Component* c, bool disable);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void DestroyScene(int sceneId);
    void Doom(GameObject* g);
    void Doom(Component* c);

    // Scenes (Scene.cpp).
    void Load(int index);
    int IndexOf(const std::string& name) const;
    void FinishLoads();

    // Back to an empty world (World.cpp).
    void Reset();
};

inline World& W() { return World::Get(); }
