// Routines: starting, waiting, resuming and stopping the game's timed routines, and the
// free lists their frames come from.
#include "platform/core/Routine.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using detail::RoutineRecord;
using detail::WaitKind;

// --- the world's routine list --------------------------------------------------------
void World::Kill(RoutineRecord* r) {
    // A set top marks the record as live, so a second Kill does nothing. The handles are cleared
    // before destroy() because that runs the destructors of the frame's locals, which may come
    // back here. The record itself stays in the list, empty, so loops over it by index are not
    // disturbed.
    if (r->top) {
        auto h = r->top;
        r->top = {};
        r->leaf = {};
        if (r->owner) --r->owner->routineCount_;
        r->owner = nullptr;
        ++deadRoutines;
        h.destroy();
    }
}
void World::StopRoutines(Component* c) {
    if (c->routineCount_ == 0) return;  // most components never start one
    for (size_t i = 0; i < routines.size(); ++i) {
        RoutineRecord* r = routines[i].get();
        if (r->owner != c || !r->top) continue;
        r->stopped = true;
        // A routine that stops itself is still executing in its frame, so the frame cannot be
        // destroyed yet. The stopped flag makes Resume kill it once control returns.
        if (!r->running) Kill(r);
    }
}
void World::Resume(RoutineRecord* r) {
    r->running = true;
    // The old wait is cleared first, since the next co_await writes its own into the same record
    // while resume() runs.
    r->wait = WaitKind::None;
    r->condition = nullptr;
    r->leaf.resume();
    r->running = false;
    if (r->done || r->stopped) Kill(r);
    // An exception is rethrown only after the flags are reset and the frame is gone, so the record
    // is consistent when the caller sees it.
    if (!routineErrors.empty()) {
        auto e = routineErrors.front();
        routineErrors.clear();
        std::rethrow_exception(e);
    }
}
bool World::Due(RoutineRecord* r, bool physicsPhase) {
    if (!r->top || r->running || r->stopped) return false;
    switch (r->wait) {
        // A wait begun at step 10 comes due once the count reaches 11, and only in the physics
        // phase.
        case WaitKind::FixedStep: return physicsPhase && Time::fixedStepCount > r->mark;
        case WaitKind::None: return false;
        default: break;
    }
    // The other waits need a later frame than the one they began in, so even WaitForSeconds(0)
    // skips to the next frame.
    if (physicsPhase || Time::frameCount <= r->mark) return false;
    switch (r->wait) {
        case WaitKind::Seconds: return gameTime >= r->until;
        case WaitKind::RealSeconds: return realTime >= r->until;
        case WaitKind::Frame: return true;
        case WaitKind::Until: return r->condition && r->condition();
        // With an empty condition WaitWhile ends on the next frame, whereas WaitUntil never comes
        // due.
        case WaitKind::While: return !r->condition || !r->condition();
        default: return false;
    }
}
void World::RunRoutines(bool physicsPhase) {
    // The count is fixed up front: routines started during the pass are appended and have already
    // run to their first wait in StartCoroutine. Appending may move the list's storage, but the
    // records are held by pointer, so r stays valid.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        RoutineRecord* r = routines[i].get();
        if (Due(r, physicsPhase)) Resume(r);
    }
    SweepRoutines();
}
void World::SweepRoutines() {
    // Compacts only once 32 records are dead, and keeps the live ones in order. With live A, dead
    // B and live C, B goes to the spares, C moves to slot 1 and the list shrinks to 2. It moves
    // entries, so it must not run inside a loop over the list.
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
RoutineRecord* World::NewRecord() {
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

// --- awaitable hooks -----------------------------------------------------------------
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
    // Rounds up to whole 64-byte classes: 100 bytes gives 163 / 64 = 2, a 128-byte block.
    // FrameFree must compute the same class from the same size.
    std::size_t cls = (n + kFrameClass - 1) / kFrameClass;
    if (cls >= kFrameClasses) return ::operator new(n);
    auto& list = FreeList(cls);
    // Allocates the full class size, not n, because the block may later serve a larger frame of
    // the same class.
    if (list.empty()) return ::operator new(cls* kFrameClass);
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
        // Growing the list can throw, and this function is noexcept; the block then goes back to
        // the heap instead of ending the program.
        list.push_back(p);
    } catch (...) {
        ::operator delete(p);
    }
}
#endif
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    // Kept for Resume to rethrow, and done makes Resume destroy the routine first.
    W().routineErrors.push_back(std::current_exception());
    if (record) record->done = true;
}

// --- a component's routines ----------------------------------------------------------
Coroutine Component::StartCoroutine(Routine routine) {
    // Like the engine it mimics: an active object may start routines (from Awake too, and
    // on a disabled component); an inactive one may not.
    if (destroyed_ || !World::ObjectLive(gameObject)) {
        Log::Warning("routine not started: " + (gameObject ? gameObject->name : std::string("?")) + " is inactive");
        return {};
    }
    // From here the record owns the frame. On the early return above, the Routine argument still
    // owns it and destroys it.
    auto h = routine.Release();
    if (!h) return {};
    RoutineRecord* r = W().NewRecord();
    // Ids are not reused even when records are, so an old Coroutine handle cannot stop a newer
    // routine.
    r->id = ++W().nextRoutineId;
    r->owner = this;
    ++routineCount_;
    r->top = h;
    r->leaf = h;
    // Must be linked before the first Resume: the awaitables and the final suspend reach the
    // record through the promise.
    h.promise().record = r;
    // Runs the body right here up to its first wait; a routine without one has already ended when
    // the handle is returned.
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
