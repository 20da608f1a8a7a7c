// Scenes: the registry of builders, loading at the end of the frame or after one.
#include "platform/core/Scene.h"

#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Wiring.h"
#include "platform/core/World.h"

void World::Load(int index) {
    auto it = scenes.find(index);
    // An unknown index leaves the current scene as it is.
    if (it == scenes.end()) {
        Log::Error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    DestroyScene(activeSceneId);
    for (auto* s : systems) s->OnSceneUnloaded();
    // The id rises with each load, so reloading the same index still gives a new id. The old scene
    // is destroyed above while the id is still its own.
    activeSceneId = activeSceneId + 1;
    activeScene = Scene{index, it->second.name};
    {
        // The block ends the scope straight after the builder, so Awake and OnEnable find the
        // fields set and activeScene already naming the new scene.
        BuildScope scope;
        it->second.builder();
    }
    // A scene wired wrong is named here, once, before any of its code runs into it.
    std::string miswired = Wiring::CheckAll(it->second.name);
    if (!miswired.empty()) Log::Error(miswired);
    BV_ASSERT(miswired.empty());
}
int World::IndexOf(const std::string& name) const {
    for (auto& [i, e] : scenes)
        if (e.name == name) return i;
    return -1;
}
void World::FinishLoads() {
    if (pendingAsync) {
        // A background load takes at least two calls: the first arms it and reports 0.9, a later
        // one loads, provided allowSceneActivation is set.
        if (!asyncArmed) {
            asyncArmed = true;  // loads in the background for one frame
            pendingAsync->progress = 0.9f;
        } else if (pendingAsync->allowSceneActivation) {
            auto op = pendingAsync;
            // Cleared before Load, so that a load requested by the new scene's own code is kept
            // for a later call instead of being wiped.
            pendingAsync.reset();
            asyncArmed = false;
            Load(asyncIndex);
            op->progress = 1;
            op->isDone = true;
        }
    }
    // Runs after the background load, so if both are pending this scene is the one that remains.
    if (pendingLoad >= 0) {
        int i = pendingLoad;
        pendingLoad = -1;
        Load(i);
    }
}

void SceneManager::Register(int i, std::string name, std::function<void()> b) {
    W().scenes[i] = {std::move(name), std::move(b)};
}
void SceneManager::ClearRegistry() { W().scenes.clear(); }
int SceneManager::sceneCountInBuildSettings() { return int(W().scenes.size()); }
// Only notes the request; a later call before FinishLoads replaces it.
void SceneManager::LoadScene(int i) { W().pendingLoad = i; }
void SceneManager::LoadScene(const std::string& name) {
    int i = W().IndexOf(name);
    if (i < 0)
        Log::Error("scene '" + name + "' is not registered");
    else
        W().pendingLoad = i;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) {
    auto op = std::make_shared<AsyncOperation>();
    W().pendingAsync = op;
    W().asyncIndex = i;
    W().asyncArmed = false;
    return op;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int i = W().IndexOf(name);
    if (i < 0) {
        Log::Error("scene '" + name + "' is not registered");
        // The caller gets a valid operation, but its isDone stays false.
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(i);
}
Scene SceneManager::GetActiveScene() { return W().activeScene; }
void SceneManager::LoadSceneNow(int i) {
    W().ProcessDestroys();
    W().Load(i);
}
