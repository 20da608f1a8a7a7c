// Destruction: marking objects and components, tearing them down at the end of the frame.
#include "platform/core/Destroy.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

// Destruction has two stages: Doom flags a target and queues it, then ProcessDestroys drains the
// queues at the end of the frame. Objects and single components both pass through TearDown, which
// ends their routines and delayed actions and delivers the last callbacks before they are
// released. Object slots are emptied first and closed up later, so an object's index stays equal
// to its slot.
void World::DestroyNow(GameObject* g) {
    if (!g) return;
    // Children first go away with their parent.
    g->destroyed_ = true;
    Propagate(g, true);  // OnDisable of everything that was live
    DestroyTree(g);
    CompactObjects();
}
void World::DestroyTree(GameObject* g) {
    // A copy, because each child erases itself from this object's children_ during its own
    // DestroyTree.
    auto kids = g->transform->children_;
    for (auto* k : kids) {
        k->gameObject->destroyed_ = true;
        DestroyTree(k->gameObject);
    }
    // OnDisable already ran when the tree was switched off.
    for (auto& c : g->components_) TearDown(c.get(), false);
    if (auto* p = g->transform->parent_) {
        auto& v = p->children_;
        v.erase(std::remove(v.begin(), v.end(), g->transform), v.end());
        g->transform->parent_ = nullptr;
    }
    g->transform->children_.clear();
    // Its slot empties now and the list closes up once the whole tree is gone.
    size_t i = g->objectIndex_;
    if (i < objects.size() && objects[i].get() == g) {
        // Nothing may use g after its slot is reset.
        objects[i].reset();
        ++objectHoles;
    }
}
void World::CompactObjects() {
    if (!objectHoles) return;
    size_t j = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) {
            // With slots A, empty, C, the third object moves to slot 1, its index becomes 1 and
            // the list shrinks to two.
            if (i != j) objects[j] = std::move(objects[i]);
            objects[j]->objectIndex_ = uint32_t(j);
            ++j;
        }
    objects.resize(j);
    objectHoles = 0;
}
void World::StopRoutinesHard(Component* c) {
    if (c->routineCount_ == 0) return;
    for (auto& r : routines)
        if (r->owner == c && r->top) {
            r->stopped = true;
            if (!r->running) {
                Kill(r.get());
            } else {
                // A routine in the middle of its step cannot be killed under itself, so it is only
                // flagged and cut loose from its owner, whose count is lowered here.
                --c->routineCount_;
                r->owner = nullptr;
            }
        }
}
void World::CancelDelayed(Component* c) {
    // Only marked, not erased: the frame loop may be walking this list by index when an action
    // cancels others, and it sweeps dead entries afterwards.
    for (auto& d : delayed)
        if (d.owner == c) d.dead = true;
}
void World::TearDown(Component* c, bool disable) {
    c->destroyed_ = true;
    StopRoutinesHard(c);
    CancelDelayed(c);
    if (c->live_) {
        // Cleared before the callback, so isActiveAndEnabled() is already false inside OnDisable.
        c->live_ = false;
        RemoveLive(c);
        if (disable) c->OnDisable();
    }
    // A component that never awoke gets no OnDestroy.
    if (c->awoken_ && c != c->gameObject->transform) c->OnDestroy();
}
void World::DestroyComponentNow(Component* c) {
    GameObject* g = c->gameObject;
    TearDown(c, true);
    auto& v = g->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [c](auto& u) { return u.get() == c; }), v.end());
}
void World::ProcessDestroys() {
    // OnDisable and OnDestroy may call Destroy again. Those requests land in the emptied queues
    // and are handled by another round, in this same frame.
    while (!doomedComponents.empty() || !doomedObjects.empty()) {
        auto comps = std::move(doomedComponents);
        doomedComponents.clear();
        for (auto* c : comps) {
            bool exists =
                std::any_of(objects.begin(), objects.end(), [c](auto& o) { return o && o.get() == c->gameObject; });
            if (exists) DestroyComponentNow(c);
        }
        auto objs = std::move(doomedObjects);
        doomedObjects.clear();
        for (auto* g : objs) {
            // If a parent and its child were both queued, destroying the parent already removed
            // the child, so the pointer is looked up among the remaining objects before it is
            // used.
            bool exists = std::any_of(objects.begin(), objects.end(), [g](auto& o) { return o && o.get() == g; });
            if (exists) DestroyNow(g);
        }
    }
}
void World::DestroyScene(int sceneId) {
    // The roots are gathered first because DestroyNow compacts the objects list, which would upset
    // a walk over it.
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (o && o->sceneId_ == sceneId && !o->transform->parent_) roots.push_back(o.get());
    for (auto* r : roots) DestroyNow(r);
}

void World::Doom(GameObject* g) {
    if (!g || g->IsDestroyed()) return;
    g->doomed_ = true;
    doomedObjects.push_back(g);
}
void World::Doom(Component* c) {
    if (!c || c->IsDestroyed()) return;
    if (c == c->gameObject->transform) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own");
        return;
    }
    c->doomed_ = true;
    doomedComponents.push_back(c);
}

void Destroy(GameObject* g) { W().Doom(g); }
void Destroy(Component* c) { W().Doom(c); }
void DontDestroyOnLoad(GameObject* g) {
    if (g) W().MarkScene(g->transform->root(), -1);
}
