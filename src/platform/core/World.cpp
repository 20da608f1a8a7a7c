// The world's live list and activation: which components receive Awake, OnEnable, the
// per-frame calls and OnDisable. Everything runs on the main thread.
#include "platform/core/World.h"

#include <algorithm>

// --- live list -----------------------------------------------------------------------
void World::AddLive(Component* c) {
    c->liveIndex_ = int(live.size());
    live.push_back(c);
    liveFlags.push_back(uint8_t((c->started_ ? kStarted : 0) | c->unusedPhases_));
    if (!c->started_) ++unstarted;
}
void World::RemoveLive(Component* c) {
    if (c->liveIndex_ >= 0 && size_t(c->liveIndex_) < live.size() && live[size_t(c->liveIndex_)] == c) {
        live[size_t(c->liveIndex_)] = nullptr;
        liveFlags[size_t(c->liveIndex_)] = 0;
        ++liveHoles;
        if (!c->started_) --unstarted;
    }
    c->liveIndex_ = -1;
}
// Holes are skipped by the passes, so the list is closed up only once they are a quarter of it:
// a frame where a few effects switch off does not move every slot. The order is kept.
void World::CompactLive() {
    if (!liveHoles || liveHoles * 4 < live.size()) return;
    size_t j = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        if (i == startFrom) startFrom = j;
        if (live[i]) {
            live[j] = live[i];
            liveFlags[j] = liveFlags[i];
            live[j]->liveIndex_ = int(j);
            ++j;
        }
    }
    if (startFrom > j) startFrom = j;
    live.resize(j);
    liveFlags.resize(j);
    liveHoles = 0;
}

void World::MarkUnused(Component* c, uint8_t phase) {
    c->unusedPhases_ |= phase;
    if (c->liveIndex_ >= 0 && size_t(c->liveIndex_) < live.size() && live[size_t(c->liveIndex_)] == c)
        liveFlags[size_t(c->liveIndex_)] |= phase;
}

// --- activation ----------------------------------------------------------------------
bool World::ObjectLive(const GameObject* g) {
    for (const Transform* t = g->transform; t; t = t->parent_)
        if (t->gameObject->destroyed_ || !t->gameObject->activeSelf_) return false;
    return true;
}

void World::Refresh(Component* c, bool objectDeactivated) {
    if (c->destroyed_ || c->building_) return;
    GameObject* g = c->gameObject;
    if (c == g->transform) return;
    bool active = ObjectLive(g);
    if (active && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_) return;
        active = ObjectLive(g);
    }
    bool should = active && c->enabled_;
    if (should && !c->live_) {
        c->live_ = true;
        AddLive(c);
        c->OnEnable();
    } else if (!should && c->live_) {
        c->live_ = false;
        RemoveLive(c);
        if (objectDeactivated || !active) StopRoutines(c);
        c->OnDisable();
    }
}
void World::Propagate(GameObject* g, bool deactivating) {
    if (g->activityListener_) g->activityListener_->OnActivityChanged(g->activitySlot_, g->activeInHierarchy());
    for (size_t i = 0; i < g->components_.size(); ++i) Refresh(g->components_[i].get(), deactivating);
    auto& ch = g->transform->children_;
    for (size_t i = 0; i < ch.size(); ++i) Propagate(ch[i]->gameObject, deactivating);
}

void World::StartPass() {
    if (!unstarted) return;  // the usual frame: nothing new since the last pass
    // Slots are only added at the end, so the new ones lie at or after `startFrom`.
    size_t n = live.size();
    for (size_t i = startFrom; i < n && i < live.size(); ++i) {
        Component* c = live[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            liveFlags[i] |= kStarted;
            --unstarted;
            c->Start();
        }
    }
    startFrom = std::max(startFrom, n);
}

void World::EndBuild() {
    if (--buildDepth > 0) return;
    auto objs = std::move(built);
    built.clear();
    for (auto* g : objs) {
        for (auto& c : g->components_) c->building_ = false;
        g->components_.shrink_to_fit();  // a built object seldom gains a component: no room kept
    }
    // Parents were made before their children, so this delivers parents first.
    for (auto* g : objs) {
        if (g->destroyed_) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) Refresh(g->components_[i].get(), false);
    }
}

void World::MarkScene(Transform* t, int id) {
    t->gameObject->sceneId_ = id;
    for (auto* c : t->children_) MarkScene(c, id);
}

void World::Reset() {
    ProcessDestroys();
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (o && !o->transform->parent_) roots.push_back(o.get());
    for (auto* r : roots) DestroyNow(r);
    objects.clear();
    objectHoles = 0;
    live.clear();
    liveFlags.clear();
    liveHoles = 0;
    unstarted = 0;
    startFrom = 0;
    for (auto& r : routines) Kill(r.get());
    routines.clear();
    spareRecords.clear();
    deadRoutines = 0;
    routineErrors.clear();
    delayed.clear();
    doomedObjects.clear();
    doomedComponents.clear();
    buildDepth = 0;
    built.clear();
    activeScene = Scene{};
    activeSceneId = 0;
    pendingLoad = -1;
    pendingAsync.reset();
    asyncArmed = false;
    systems.clear();
    gameTime = realTime = accumulator = 0;
}
