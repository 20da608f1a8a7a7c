// The object world: objects, components, activation, routines, delayed actions, scenes and
// the frame loop. Everything runs on the main thread.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

extern char** environ;

using detail::RoutineRecord;
using detail::WaitKind;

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

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> live;
    size_t liveHoles = 0;
    std::vector<std::unique_ptr<RoutineRecord>> routines;
    std::vector<std::unique_ptr<RoutineRecord>> spareRecords;  // reused, so starting allocates nothing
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

    // --- live list -------------------------------------------------------------------
    void AddLive(Component* c) {
        c->liveIndex_ = int(live.size());
        live.push_back(c);
    }
    void RemoveLive(Component* c) {
        if (c->liveIndex_ >= 0 && size_t(c->liveIndex_) < live.size() && live[size_t(c->liveIndex_)] == c) {
            live[size_t(c->liveIndex_)] = nullptr;
            ++liveHoles;
        }
        c->liveIndex_ = -1;
    }
    void CompactLive() {
        if (!liveHoles) return;
        size_t j = 0;
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i]) {
                live[j] = live[i];
                live[j]->liveIndex_ = int(j);
                ++j;
            }
        live.resize(j);
        liveHoles = 0;
    }

    // --- activation ------------------------------------------------------------------
    // Active in the hierarchy and not being torn down (itself or a parent).
    static bool ObjectLive(const GameObject* g) {
        for (const Transform* t = g->transform; t; t = t->parent_)
            if (t->gameObject->destroyed_ || !t->gameObject->activeSelf_) return false;
        return true;
    }

    void Refresh(Component* c, bool objectDeactivated) {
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
    void Propagate(GameObject* g, bool deactivating) {
        for (size_t i = 0; i < g->components_.size(); ++i) Refresh(g->components_[i].get(), deactivating);
        auto& ch = g->transform->children_;
        for (size_t i = 0; i < ch.size(); ++i) Propagate(ch[i]->gameObject, deactivating);
    }

    // --- routines --------------------------------------------------------------------
    void Kill(RoutineRecord* r) {
        if (r->top) {
            auto h = r->top;
            r->top = {};
            r->leaf = {};
            r->owner = nullptr;
            ++deadRoutines;
            h.destroy();
        }
    }
    void StopRoutines(Component* c) {
        for (size_t i = 0; i < routines.size(); ++i) {
            RoutineRecord* r = routines[i].get();
            if (r->owner != c || !r->top) continue;
            r->stopped = true;
            if (!r->running) Kill(r);
        }
    }
    void Resume(RoutineRecord* r) {
        r->running = true;
        r->wait = WaitKind::None;
        r->condition = nullptr;
        r->leaf.resume();
        r->running = false;
        if (r->done || r->stopped) Kill(r);
        if (!routineErrors.empty()) {
            auto e = routineErrors.front();
            routineErrors.clear();
            std::rethrow_exception(e);
        }
    }
    bool Due(RoutineRecord* r, bool physicsPhase) {
        if (!r->top || r->running || r->stopped) return false;
        switch (r->wait) {
            case WaitKind::FixedStep: return physicsPhase && Time::fixedStepCount > r->mark;
            case WaitKind::None: return false;
            default: break;
        }
        if (physicsPhase || Time::frameCount <= r->mark) return false;
        switch (r->wait) {
            case WaitKind::Seconds: return gameTime >= r->until;
            case WaitKind::RealSeconds: return realTime >= r->until;
            case WaitKind::Frame: return true;
            case WaitKind::Until: return r->condition && r->condition();
            case WaitKind::While: return !r->condition || !r->condition();
            default: return false;
        }
    }
    void RunRoutines(bool physicsPhase) {
        size_t n = routines.size();
        for (size_t i = 0; i < n && i < routines.size(); ++i) {
            RoutineRecord* r = routines[i].get();
            if (Due(r, physicsPhase)) Resume(r);
        }
        SweepRoutines();
    }
    void SweepRoutines() {
        if (deadRoutines < 32) return;
        size_t j = 0;
        for (size_t i = 0; i < routines.size(); ++i) {
            if (routines[i]->top) {
                if (i != j) routines[j] = std::move(routines[i]);
                ++j;
            } else {
                *routines[i] = RoutineRecord{};
                spareRecords.push_back(std::move(routines[i]));
            }
        }
        routines.resize(j);
        deadRoutines = 0;
    }
    RoutineRecord* NewRecord() {
        std::unique_ptr<RoutineRecord> rec;
        if (!spareRecords.empty()) {
            rec = std::move(spareRecords.back());
            spareRecords.pop_back();
        } else {
            rec = std::make_unique<RoutineRecord>();
        }
        RoutineRecord* r = rec.get();
        routines.push_back(std::move(rec));
        return r;
    }

    // --- destruction -----------------------------------------------------------------
    void DestroyNow(GameObject* g) {
        if (!g) return;
        // Children first go away with their parent.
        g->destroyed_ = true;
        Propagate(g, true);  // OnDisable of everything that was live
        DestroyTree(g);
    }
    void DestroyTree(GameObject* g) {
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
        auto it = std::find_if(objects.begin(), objects.end(), [g](auto& o) { return o.get() == g; });
        if (it != objects.end()) objects.erase(it);
    }
    void StopRoutinesHard(Component* c) {
        for (auto& r : routines)
            if (r->owner == c && r->top) {
                r->stopped = true;
                if (!r->running) Kill(r.get());
                else r->owner = nullptr;
            }
    }
    void CancelDelayed(Component* c) {
        for (auto& d : delayed)
            if (d.owner == c) d.dead = true;
    }
    // Ends a component's routines and delayed actions, then OnDisable (if asked and live)
    // and OnDestroy.
    void TearDown(Component* c, bool disable) {
        c->destroyed_ = true;
        StopRoutinesHard(c);
        CancelDelayed(c);
        if (c->live_) {
            c->live_ = false;
            RemoveLive(c);
            if (disable) c->OnDisable();
        }
        if (c->awoken_ && c != c->gameObject->transform) c->OnDestroy();
    }
    void DestroyComponentNow(Component* c) {
        GameObject* g = c->gameObject;
        TearDown(c, true);
        auto& v = g->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](auto& u) { return u.get() == c; }), v.end());
    }
    void ProcessDestroys() {
        while (!doomedComponents.empty() || !doomedObjects.empty()) {
            auto comps = std::move(doomedComponents);
            doomedComponents.clear();
            for (auto* c : comps) {
                bool exists = std::any_of(objects.begin(), objects.end(), [c](auto& o) {
                    return o.get() == c->gameObject;
                });
                if (exists) DestroyComponentNow(c);
            }
            auto objs = std::move(doomedObjects);
            doomedObjects.clear();
            for (auto* g : objs) {
                bool exists = std::any_of(objects.begin(), objects.end(), [g](auto& o) { return o.get() == g; });
                if (exists) DestroyNow(g);
            }
        }
    }
    void DestroyScene(int sceneId) {
        std::vector<GameObject*> roots;
        for (auto& o : objects)
            if (o->sceneId_ == sceneId && !o->transform->parent_) roots.push_back(o.get());
        for (auto* r : roots) DestroyNow(r);
    }

    // --- scenes ----------------------------------------------------------------------
    void Load(int index) {
        auto it = scenes.find(index);
        if (it == scenes.end()) {
            Log::Error("scene " + std::to_string(index) + " is not registered");
            return;
        }
        DestroyScene(activeSceneId);
        for (auto* s : systems) s->OnSceneUnloaded();
        activeSceneId = activeSceneId + 1;
        activeScene = Scene{index, it->second.name};
        BuildScope scope;
        it->second.builder();
    }
    int IndexOf(const std::string& name) const {
        for (auto& [i, e] : scenes)
            if (e.name == name) return i;
        return -1;
    }
    void FinishLoads() {
        if (pendingAsync) {
            if (!asyncArmed) {
                asyncArmed = true;  // loads in the background for one frame
                pendingAsync->progress = 0.9f;
            } else if (pendingAsync->allowSceneActivation) {
                auto op = pendingAsync;
                pendingAsync.reset();
                asyncArmed = false;
                Load(asyncIndex);
                op->progress = 1;
                op->isDone = true;
            }
        }
        if (pendingLoad >= 0) {
            int i = pendingLoad;
            pendingLoad = -1;
            Load(i);
        }
    }

    // Start() once, before the first FixedUpdate or Update of a component.
    void StartPass() {
        size_t n = live.size();
        for (size_t i = 0; i < n && i < live.size(); ++i) {
            Component* c = live[i];
            if (c && c->live_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        }
    }
    template <class F>
    void ForLive(F& call) {
        size_t n = live.size();
        for (size_t i = 0; i < n && i < live.size(); ++i) {
            Component* c = live[i];
            if (c && c->live_ && c->started_) call(c);
        }
    }
    void EndBuild() {
        if (--buildDepth > 0) return;
        auto objs = std::move(built);
        built.clear();
        for (auto* g : objs)
            for (auto& c : g->components_) c->building_ = false;
        // Parents were made before their children, so this delivers parents first.
        for (auto* g : objs) {
            if (g->destroyed_) continue;
            for (size_t i = 0; i < g->components_.size(); ++i) Refresh(g->components_[i].get(), false);
        }
    }
    void Doom(GameObject* g) {
        if (!g || g->IsDestroyed()) return;
        g->doomed_ = true;
        doomedObjects.push_back(g);
    }
    void Doom(Component* c) {
        if (!c || c->IsDestroyed()) return;
        if (c == c->gameObject->transform) {
            Log::Error("Destroy: a Transform cannot be destroyed on its own");
            return;
        }
        c->doomed_ = true;
        doomedComponents.push_back(c);
    }
    void MarkScene(Transform* t, int id) {
        t->gameObject->sceneId_ = id;
        for (auto* c : t->children_) MarkScene(c, id);
    }

    void Reset() {
        ProcessDestroys();
        std::vector<GameObject*> roots;
        for (auto& o : objects)
            if (!o->transform->parent_) roots.push_back(o.get());
        for (auto* r : roots) DestroyNow(r);
        objects.clear();
        live.clear();
        liveHoles = 0;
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
};

namespace {
World& W() { return World::Get(); }
}  // namespace

// --- routines: awaitable hooks ---------------------------------------------------------
namespace detail {
void SetWaitSeconds(RoutineRecord* r, float s, bool realtime) {
    if (!r) return;
    r->wait = realtime ? WaitKind::RealSeconds : WaitKind::Seconds;
    r->until = (realtime ? W().realTime : W().gameTime) + double(s);
    r->mark = Time::frameCount;
}
void SetWaitFrame(RoutineRecord* r) {
    if (!r) return;
    r->wait = WaitKind::Frame;
    r->mark = Time::frameCount;
}
void SetWaitFixed(RoutineRecord* r) {
    if (!r) return;
    r->wait = WaitKind::FixedStep;
    r->mark = Time::fixedStepCount;
}
void SetWaitCondition(RoutineRecord* r, std::function<bool()> c, bool until) {
    if (!r) return;
    r->wait = until ? WaitKind::Until : WaitKind::While;
    r->condition = std::move(c);
    r->mark = Time::frameCount;
}
void ForEachObject(const std::function<void(GameObject*)>& f) {
    auto& objs = W().objects;
    for (size_t i = 0; i < objs.size(); ++i)
        if (!objs[i]->IsDestroyed()) f(objs[i].get());
}
}  // namespace detail

namespace detail {
namespace {
constexpr std::size_t kFrameClass = 64;    // bytes per size class
constexpr std::size_t kFrameClasses = 64;  // frames up to 4 KiB are pooled
std::vector<void*>& FreeList(std::size_t cls) {
    static std::vector<void*> lists[kFrameClasses];
    return lists[cls];
}
}  // namespace
// The sanitizer build allocates every frame afresh, so a frame used after its end is caught.
#if defined(__SANITIZE_ADDRESS__)
void* FrameAlloc(std::size_t n) { return ::operator new(n); }
void FrameFree(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* FrameAlloc(std::size_t n) {
    std::size_t cls = (n + kFrameClass - 1) / kFrameClass;
    if (cls >= kFrameClasses) return ::operator new(n);
    auto& list = FreeList(cls);
    if (list.empty()) return ::operator new(cls * kFrameClass);
    void* p = list.back();
    list.pop_back();
    return p;
}
void FrameFree(void* p, std::size_t n) noexcept {
    std::size_t cls = (n + kFrameClass - 1) / kFrameClass;
    if (cls >= kFrameClasses) {
        ::operator delete(p);
        return;
    }
    auto& list = FreeList(cls);
    try {
        list.push_back(p);
    } catch (...) {
        ::operator delete(p);
    }
}
#endif
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    W().routineErrors.push_back(std::current_exception());
    if (record) record->done = true;
}

// --- Component ---------------------------------------------------------------------------
Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    W().Refresh(this, false);
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Like the engine it mimics: an active object may start routines (from Awake too, and
    // on a disabled component); an inactive one may not.
    if (destroyed_ || !World::ObjectLive(gameObject)) {
        Log::Warning("routine not started: " + (gameObject ? gameObject->name : std::string("?")) +
                     " is inactive");
        return {};
    }
    auto h = routine.Release();
    if (!h) return {};
    RoutineRecord* r = W().NewRecord();
    r->id = ++W().nextRoutineId;
    r->owner = this;
    r->top = h;
    r->leaf = h;
    h.promise().record = r;
    W().Resume(r);
    return Coroutine{r->id};
}

void Component::StopCoroutine(Coroutine c) {
    if (!c) return;
    for (auto& r : W().routines)
        if (r->id == c.id && r->owner == this && r->top) {
            r->stopped = true;
            if (!r->running) W().Kill(r.get());
            return;
        }
}

void Component::StopAllCoroutines() { W().StopRoutines(this); }

void Component::Invoke(std::function<void()> action, float delaySeconds) {
    W().delayed.push_back({this, W().gameTime + double(delaySeconds), std::move(action)});
}

void Component::CancelInvoke() { W().CancelDelayed(this); }

bool Component::CompareTag(std::string_view t) const { return gameObject->CompareTag(t); }
const std::string& Component::name() const { return gameObject->name; }

// --- Transform ---------------------------------------------------------------------------
namespace {
Vector2 Rotate(Vector2 v, float deg) {
    float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Transform::Touch() { stamp_ = ++W().stampCounter; }
uint64_t Transform::changeStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}
void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float d) {
    localAngle_ = d;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector2 v = Rotate({p.x * localScale_.x, p.y * localScale_.y}, localAngle_);
    Vector3 out{v.x + localPosition_.x, v.y + localPosition_.y, p.z * localScale_.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(out) : out;
}
Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(w) : w;
    Vector2 v = Rotate({p.x - localPosition_.x, p.y - localPosition_.y}, -localAngle_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(p.z - localPosition_.z, localScale_.z)};
}
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
float Transform::rotation() const { return localAngle_ + (parent_ ? parent_->rotation() : 0.0f); }
void Transform::SetRotation(float d) { SetLocalRotation(d - (parent_ ? parent_->rotation() : 0.0f)); }
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}
Vector3 Transform::up() const { return Vector3(Rotate({0, 1}, rotation())); }
Vector3 Transform::right() const { return Vector3(Rotate({1, 0}, rotation())); }

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    GameObject* g = gameObject;
    bool wasActive = g->activeInHierarchy();
    Vector3 wp = position();
    float wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    // A child lives in its parent's scene.
    if (p) W().MarkScene(this, p->gameObject->sceneId_);
    if (worldPositionStays) {
        Vector3 ps = p ? p->lossyScale() : Vector3(1, 1, 1);
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        localAngle_ = wr - (p ? p->rotation() : 0.0f);
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    }
    Touch();
    if (wasActive != g->activeInHierarchy() && !g->destroyed_) W().Propagate(g, wasActive);
}
Transform* Transform::Find(std::string_view n) const {
    for (auto* c : children_)
        if (c->gameObject->name == n) return c;
    return nullptr;
}
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}
void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    i = std::clamp(i, 0, int(v.size()));
    v.insert(v.begin() + i, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// --- GameObject --------------------------------------------------------------------------
GameObject::GameObject(std::string n) : name(std::move(n)), transform(new Transform()) {
    components_.emplace_back(transform);
    transform->gameObject = this;
    transform->transform = transform;
    transform->awoken_ = true;
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string n, Transform* parent) {
    auto up = std::make_unique<GameObject>(std::move(n));
    GameObject* g = up.get();
    g->sceneId_ = W().activeSceneId;
    W().objects.push_back(std::move(up));
    if (W().buildDepth > 0) W().built.push_back(g);
    if (parent) g->transform->SetParent(parent, false);
    return g;
}

bool Component::IsDestroyed() const { return destroyed_ || doomed_ || (gameObject && gameObject->IsDestroyed()); }

bool GameObject::IsDestroyed() const {
    for (const Transform* t = transform; t; t = t->parent_)
        if (t->gameObject->destroyed_ || t->gameObject->doomed_) return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform; t; t = t->parent_)
        if (!t->gameObject->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    if (was != activeInHierarchy() && !destroyed_) W().Propagate(this, was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = transform;
    components_.push_back(std::move(c));
    if (W().buildDepth > 0) {
        raw->building_ = true;
        if (std::find(W().built.begin(), W().built.end(), this) == W().built.end()) W().built.push_back(this);
        return;
    }
    W().Refresh(raw, false);
}

GameObject* GameObject::Find(std::string_view n) {
    for (auto& o : W().objects)
        if (!o->destroyed_ && o->name == n && o->activeInHierarchy()) return o.get();
    return nullptr;
}
GameObject* GameObject::FindWithTag(std::string_view t) {
    for (auto& o : W().objects)
        if (!o->destroyed_ && o->tag == t && o->activeInHierarchy()) return o.get();
    return nullptr;
}
GameObject* GameObject::FindIncludingInactive(std::string_view n) {
    for (auto& o : W().objects)
        if (!o->destroyed_ && o->name == n) return o.get();
    return nullptr;
}

// --- building, templates, destroy --------------------------------------------------------
BuildScope::BuildScope() { ++W().buildDepth; }
BuildScope::~BuildScope() { W().EndBuild(); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: template '" + prefab.name + "' is empty");
        return nullptr;
    }
    GameObject* g;
    {
        BuildScope scope;
        g = prefab.build();
        if (g && parent) g->transform->SetParent(parent, false);
    }
    return g;
}
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Transform* parent) {
    if (!prefab) return Instantiate(prefab, parent);
    GameObject* g;
    {
        BuildScope scope;
        g = prefab.build();
        if (g) {
            if (parent) g->transform->SetParent(parent, false);
            g->transform->SetPosition(position);
        }
    }
    return g;
}

void Destroy(GameObject* g) { W().Doom(g); }
void Destroy(Component* c) { W().Doom(c); }
void DontDestroyOnLoad(GameObject* g) {
    if (g) W().MarkScene(g->transform->root(), -1);
}

// --- scenes ------------------------------------------------------------------------------
void SceneManager::Register(int i, std::string name, std::function<void()> b) {
    W().scenes[i] = {std::move(name), std::move(b)};
}
void SceneManager::ClearRegistry() { W().scenes.clear(); }
int SceneManager::sceneCountInBuildSettings() { return int(W().scenes.size()); }
void SceneManager::LoadScene(int i) { W().pendingLoad = i; }
void SceneManager::LoadScene(const std::string& name) {
    int i = W().IndexOf(name);
    if (i < 0) Log::Error("scene '" + name + "' is not registered");
    else W().pendingLoad = i;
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
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(i);
}
Scene SceneManager::GetActiveScene() { return W().activeScene; }
void SceneManager::LoadSceneNow(int i) {
    W().ProcessDestroys();
    W().Load(i);
}

// --- application -------------------------------------------------------------------------
namespace {
bool SpawnOpener(const std::string& url) {
    // No shell: the link goes to the opener as one argument.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        Log::Warning("OpenURL: cannot start xdg-open");
        return false;
    }
    int status;
    waitpid(pid, &status, WNOHANG);
    return true;
}
void ForEachLive(const std::function<void(Component*)>& f) {
    auto snapshot = W().live;
    for (auto* c : snapshot)
        if (c && c->isActiveAndEnabled()) f(c);
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    bool ok = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) < 0x20) ok = false;
    if (!ok) {
        Log::Warning("OpenURL: refused link '" + url + "' (only http, https and market links open)");
        return false;
    }
    Log::Info("OpenURL: " + url);
    return urlOpener ? urlOpener(url) : SpawnOpener(url);
}
void Application::Quit() { quitRequested_ = true; }
void Application::SetFocus(bool f) {
    if (f == focused_) return;
    focused_ = f;
    ForEachLive([f](Component* c) { c->OnApplicationFocus(f); });
    ForEachLive([f](Component* c) { c->OnApplicationPause(!f); });
}
void Application::NotifyQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}
void Application::Reset() {
    quitRequested_ = false;
    focused_ = true;
    quitNotified_ = false;
    isPlaying = true;
}

// --- engine ------------------------------------------------------------------------------
void Engine::Boot() {
    W().Reset();
    Time::Reset();
    Application::Reset();
}

void Engine::Shutdown() {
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
void ForLive(F&& call) { W().ForLive(call); }
}  // namespace

void Engine::Frame(float dt) {
    World& w = W();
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
    while (w.accumulator + 1e-9 >= fdt && steps < kMaxStepsPerFrame) {
        w.accumulator -= fdt;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        ++Time::fixedStepCount;
        Time::fixedTime += Time::fixedDeltaTime;
        StartPass();
        ForLive([](Component* c) { c->FixedUpdate(); });
        for (auto* s : w.systems) s->PhysicsStep();
        for (auto* s : w.systems) s->DispatchContacts();
        Time::inFixedTimeStep = false;
        w.RunRoutines(true);
    }
    if (steps == kMaxStepsPerFrame) w.accumulator = std::min(w.accumulator, fdt);

    // 3. Update, then routines.
    w.gameTime += scaled;
    Time::time = float(w.gameTime);
    Time::deltaTime = scaled;
    StartPass();
    ForLive([](Component* c) { c->Update(); });
    w.RunRoutines(false);

    // 4. LateUpdate, delayed actions.
    ForLive([](Component* c) { c->LateUpdate(); });
    if (!w.delayed.empty()) {
        for (size_t i = 0; i < w.delayed.size(); ++i) {
            if (w.delayed[i].dead || w.delayed[i].at > w.gameTime) continue;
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
