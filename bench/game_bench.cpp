// The whole game, each figure beside a baseline in the same run:
//   - a play frame with N balls in flight in the real play scene, against the same balls moved
//     by a bare swept-cast mover on the same board, and (balls in Box2D's solver) against a
//     bare Box2D world holding the same bodies;
//   - a level layout, against parsing the map text alone;
//   - a saved game on a full board, against one string of the same length in a transaction;
//   - a long level played by the bot, against as many empty engine frames.
// The app is booted headless in this process on a fresh data directory, as the tests boot it.
//
// Heap allocations (global operator new, main thread) are counted during the timed frames of
// the play frame; GAME_BENCH_ALLOC_TRACE=K prints the call stacks of the first K of them.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <execinfo.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BareBox2D.h"
#include "BareMover.h"
#include "app/App.h"
#include "app/Bot.h"
#include "app/VolleyProbe.h"
#include "pieces/BallControll.h"
#include "pieces/Item.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "play/GameControll.h"
#include "scenes/SceneSettings.h"

// --- counted heap allocations -----------------------------------------------------------------
namespace {
thread_local bool counting = false;  // only the main thread's frames are counted
std::atomic<long> counted{0};
long traceLimit = 0;  // call stacks to print (GAME_BENCH_ALLOC_TRACE)
long traced = 0;

void Note(size_t n) {
    counted.fetch_add(1, std::memory_order_relaxed);
    if (traced >= traceLimit) return;
    counting = false;  // the trace must not count itself
    ++traced;
    void* frames[32];
    int k = backtrace(frames, 32);
    dprintf(2, "--- allocation of %zu bytes in a play frame:\n", n);
    backtrace_symbols_fd(frames, k, 2);
    counting = true;
}
}  // namespace

void* operator new(size_t n) {
    if (counting) Note(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, std::align_val_t a) {
    if (counting) Note(n);
    size_t al = size_t(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
// g++ sees the malloc behind our new when it inlines a delete and warns of a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
namespace fs = std::filesystem;
namespace S = SceneSettings;
namespace TS = TemplateSettings;

constexpr float kStep = 0.02f;   // one physics step per timed frame
constexpr int kFullLevel = 501;  // bench maps, in a copy of the assets
constexpr int kVolleyLevel = 502;
constexpr int kSturdy = 1000000;  // hits a brick of the volley board takes

std::string TempDir() {
    std::string t = (fs::temp_directory_path() / "bvbench-XXXXXX").string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    return t;
}

// A map text: rows of codes, ".", rows of numbers; the first row is the highest and the
// last token is cell 0 (rightmost column of the lowest row).
template <class Code, class Number>
std::string MapText(int rows, Code code, Number number) {
    std::string codes, numbers;
    for (int r = rows - 1; r >= 0; --r)
        for (int j = 8; j >= 0; --j) {
            bool last = r == 0 && j == 0;
            codes += std::to_string(code(r, j)) + (last ? "\n" : j == 0 ? ",\n" : ",");
            numbers += std::to_string(number(r, j)) + (last ? "\n" : j == 0 ? ",\n" : ",");
        }
    return codes + "." + numbers;
}

// The volley board: every cell taken; lasers, pickups and rotators in the lower rows.
int VolleyCode(int r, int j) {
    static const int specials[][3] = {{0, 1, 18}, {0, 4, 21}, {0, 7, 24}, {1, 2, 19}, {1, 6, 20},
                                      {2, 0, 21}, {2, 5, 24}, {3, 3, 18}, {3, 8, 21}};
    for (auto& sp : specials)
        if (sp[0] == r && sp[1] == j) return sp[2];
    return 1 + (r * 9 + j) % 10;  // squares, doubles, the four triangles, the four bombs
}

// The game's assets and two maps of our own: the volley board and a full board. Removed at exit.
struct AssetsCopy {
    std::string dir;
    ~AssetsCopy() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
const std::string& BenchAssets() {
    static const AssetsCopy copy{[] {
        std::string d = TempDir();
        for (auto& e : fs::directory_iterator(BV_ASSETS_DIR)) fs::copy(e.path(), d / e.path().filename());
        auto write = [&](int level, const std::string& text) {
            std::ofstream(d + "/mapdata" + std::to_string(level) + ".txt", std::ios::binary) << text;
        };
        write(kVolleyLevel, MapText(
                                9, [](int r, int j) { return VolleyCode(r, j); }, [](int, int) { return kSturdy; }));
        write(kFullLevel,
              MapText(
                  26, [](int, int) { return 1; }, [](int r, int j) { return 100 + (r * 9 + j) * 37 % 900; }));
        return d;
    }()};
    return copy.dir;
}

// The app booted headless in this process on a fresh data directory.
void ReleaseSettledVolley();

class Play {
public:
    explicit Play(std::vector<std::string> args, uint64_t seed = 7) : data_((ReleaseSettledVolley(), TempDir())) {
        std::vector<std::string> all = {"--headless", "--data-dir", data_, "--seed", std::to_string(seed)};
        all.insert(all.end(), args.begin(), args.end());
        std::string msg;
        if (!app_.Boot(all, msg)) throw std::runtime_error("boot failed: " + msg);
    }
    ~Play() {
        app_.Shutdown();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    App& app() { return app_; }
    static GameControll* gc() { return GameControll::instane.get(); }
    static ObjectPoolerManager* pools() { return ObjectPoolerManager::Instance(); }

    template <class F>
    bool RunUntil(F done, float maxSeconds) {
        for (int i = 0, n = int(maxSeconds * 60); i < n; ++i) {
            if (done()) return true;
            app_.Frame();
        }
        return done();
    }
    // The play scene has started on its level.
    bool Started() {
        return RunUntil([] { return gc() && !gc()->keys.empty() && gc()->endTurn; }, 3);
    }
    static int ActiveBalls() {
        ObjectPooler* pool = pools()->ballPooler;
        int n = 0;
        for (int i = 0; i < pool->Count(); ++i)
            if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) ++n;
        return n;
    }
    static float MeanBallSpeed() {
        ObjectPooler* pool = pools()->ballPooler;
        float sum = 0;
        int n = 0;
        for (int i = 0; i < pool->Count(); ++i)
            if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) {
                sum += b->GetComponent<BallControll>()->rgb->velocity().magnitude();
                ++n;
            }
        return n ? sum / float(n) : 0;
    }
    // Hits the volley board's bricks have taken so far.
    static long BrickHits() {
        ObjectPooler* pool = pools()->squarePooler;
        long n = 0;
        for (int i = 0; i < pool->Count(); ++i)
            if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) n += kSturdy - b->GetComponent<Item>()->value;
        return n;
    }
    static int Pooled() {
        int n = 0;
        for (const auto& slot : ObjectPoolerManager::Slots()) n += (pools()->*slot.pool)->Count();
        return n;
    }

private:
    App app_;
    std::string data_;
};

// --- 1. a play frame with N balls in flight -----------------------------------------------------
// The volley board: all 81 cells taken, bricks of every kind that no ball can break, lasers,
// extra-ball pickups and rotators among them in the lower rows where balls reach them. The
// floor loses its "bottom" tag, so no ball lands. N balls are taken from the pool and put
// straight in flight below the board, spread over the free space, each on its own path up,
// at the launch speed or at four times it (both speed-ups behind). The volley then settles
// with swept balls (quick at any N) before anything is timed, so the game with swept balls,
// the game with balls in Box2D's solver and bare Box2D all start the timed frames from one
// state: the same spots and the same velocities, rotators' throws included.
struct VolleySetup {
    std::vector<b2Vec2> at, velocity;
};

void LaunchVolley(int n, int speedFactor) {
    BallControll::duplicate = speedFactor;
    VolleyProbe::Spread(*Play::gc(), *Play::pools()->ballPooler, n);
}

// The pools grow to what the volley needs: at least 100 frames and until 50 in a row made no
// object (at most 1,500).
void SettleVolley() {
    for (int i = 0, calm = 0; i < 1500 && (i < 100 || calm < 50); ++i) {
        const int pooled = Play::Pooled();
        Engine::Frame(kStep);
        calm = Play::Pooled() == pooled ? calm + 1 : 0;
    }
}

// Every ball in flight: where it is and how fast it goes.
VolleySetup VolleyState() {
    VolleySetup v;
    ObjectPooler* pool = Play::pools()->ballPooler;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* b = pool->At(i); b && b->activeInHierarchy()) {
            Vector3 p = b->transform->position();
            Vector2 vel = b->GetComponent<BallControll>()->rgb->velocity();
            v.at.emplace_back(p.x, p.y);
            v.velocity.emplace_back(vel.x, vel.y);
        }
    return v;
}

// A settled volley is kept between the calls of one benchmark row (Google Benchmark calls a
// row a few times to choose its iterations, and once more per repetition): settling 20,000
// balls takes far longer than timing them. Any other app booted in this process ends it.
struct SettledVolley {
    int n = 0, speed = 0;
    bool solver = false;
    std::unique_ptr<Play> play;
    double bytesPerBall = 0;
};
std::unique_ptr<SettledVolley>& KeptVolley() {
    static std::unique_ptr<SettledVolley> kept;
    return kept;
}
void ReleaseSettledVolley() {
    if (KeptVolley()) KeptVolley().reset();
}

// The heap in use: the arena's blocks and the big ones malloc maps by themselves (a list of
// 20,000 entries is one of those, and the arena's figure leaves it out).
double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// The balls in flight go into Box2D's solver as they fly; five frames let it take them.
void IntoSolver() {
    ObjectPooler* pool = Play::pools()->ballPooler;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* b = pool->At(i); b && b->activeInHierarchy())
            b->GetComponent<BallControll>()->rgb->SetSwept(false);
    for (int i = 0; i < 5; ++i) Engine::Frame(kStep);
}

// The volley board with n balls settled at the speed (and then moved into Box2D's solver),
// kept from an earlier call with the same arguments when there was one; null when the play
// scene did not start.
SettledVolley* Settled(int n, int speed, bool solver) {
    if (SettledVolley* k = KeptVolley().get(); k && k->n == n && k->speed == speed && k->solver == solver) {
        BallControll::duplicate = speed;
        return k;
    }
    const std::string& assets = BenchAssets();  // made before the kept volley, so gone after it
    auto v = std::make_unique<SettledVolley>();
    v->n = n;
    v->speed = speed;
    v->solver = solver;
    v->play =
        std::make_unique<Play>(std::vector<std::string>{"--assets", assets, "--level", std::to_string(kVolleyLevel)});
    if (!v->play->Started()) return nullptr;
    const double heapBefore = HeapInUse();
    LaunchVolley(n, speed);
    SettleVolley();
    v->bytesPerBall = (HeapInUse() - heapBefore) / double(n);
    if (solver) IntoSolver();
    KeptVolley() = std::move(v);
    return KeptVolley().get();
}

void BM_VolleyFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    const int speed = int(state.range(1));
    const bool solver = state.range(2) != 0;
    if (const char* t = std::getenv("GAME_BENCH_ALLOC_TRACE")) traceLimit = std::atol(t);
    SettledVolley* volley = Settled(n, speed, solver);
    if (!volley) return state.SkipWithError("the play scene did not start");
    const double bytesPerBall = volley->bytesPerBall;

    // A pool that runs dry grows by one object, which is allowed: the frames where one grew
    // are counted apart, every other frame must allocate nothing.
    long steadyAllocations = 0, growthAllocations = 0, growthFrames = 0;
    traced = 0;
    const long hitsBefore = Play::BrickHits();
    for (auto _ : state) {
        const int pooled = Play::Pooled();
        const long before = counted.load(std::memory_order_relaxed);
        counting = true;
        Engine::Frame(kStep);
        counting = false;
        const long made = counted.load(std::memory_order_relaxed) - before;
        if (Play::Pooled() == pooled) {
            steadyAllocations += made;
        } else {
            growthAllocations += made;
            ++growthFrames;
        }
    }
    const int active = Play::ActiveBalls();
    if (std::getenv("GAME_BENCH_DUMP")) {
        for (const auto& slot : ObjectPoolerManager::Slots()) {
            ObjectPooler* p = Play::pools()->*slot.pool;
            int on = 0;
            for (int i = 0; i < p->Count(); ++i) on += p->At(i)->activeInHierarchy();
            fprintf(stderr, "pool %s: %d objects, %d active\n", slot.objectName, p->Count(), on);
        }
        int bodies[3] = {0, 0, 0}, awake = 0;
        for (b2Body* b = PhysicsSystem::Instance()->world().GetBodyList(); b; b = b->GetNext())
            if (b->IsEnabled()) {
                ++bodies[b->GetType()];
                awake += b->IsAwake() && b->GetType() != b2_staticBody;
            }
        fprintf(stderr, "bodies static %d kinematic %d dynamic %d awake %d contacts %d proxies %d\n", bodies[0],
                bodies[1], bodies[2], awake, PhysicsSystem::Instance()->world().GetContactCount(),
                PhysicsSystem::Instance()->world().GetProxyCount());
    }
    BallControll::duplicate = 1;
    if (active != n) return state.SkipWithError("balls left the volley during the timed frames");
    const double steadyFrames = double(state.iterations() - growthFrames);
    state.counters["balls"] = n;
    state.counters["speed"] = Play::MeanBallSpeed();
    state.counters["hits_per_frame"] = double(Play::BrickHits() - hitsBefore) / double(state.iterations());
    state.counters["allocs_per_frame"] = steadyFrames > 0 ? double(steadyAllocations) / steadyFrames : 0;
    state.counters["growth_frames"] = double(growthFrames);
    state.counters["pooled"] = Play::Pooled();
    state.counters["bytes_per_ball"] = bytesPerBall;
    state.SetItemsProcessed(state.iterations() * n);
}

// The volley board with N balls settled at the speed (the benchmark's two arguments), handed
// to `copy` with the volley's state while the play world is still up. False (and the
// benchmark skipped) when it could not be made.
template <class Copy>
bool CopySettledVolley(benchmark::State& state, Copy copy) {
    const int n = int(state.range(0));
    if (!Settled(n, int(state.range(1)), false)) {
        state.SkipWithError("the play scene did not start");
        return false;
    }
    const VolleySetup v = VolleyState();
    BallControll::duplicate = 1;
    if (int(v.at.size()) != n) {
        state.SkipWithError("balls left the volley while it settled");
        return false;
    }
    Physics2D::SyncTransforms();
    copy(v);
    return true;
}

// The same settled volley moved by the bare swept-cast mover (BareMover.h) against the solid
// shapes of that play world: what a ball bounces off (bricks, walls, floor, ceiling), no
// triggers.
void BM_BareMover(benchmark::State& state) {
    const int n = int(state.range(0));
    bare::SweptMover mover(TS::kBallRadius);
    float meanSpeed = 0;
    int solids = 0;
    const bool made = CopySettledVolley(state, [&](const VolleySetup& v) {
        for (b2Body* b = PhysicsSystem::Instance()->world().GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled()) continue;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
                if (!c || f->IsSensor()) continue;
                const int layer = c->gameObject->layer;
                if (layer == Layers::Ball || Physics2D::GetIgnoreLayerCollision(Layers::Ball, layer)) continue;
                mover.AddSolid(*f->GetShape(), b->GetTransform());
                ++solids;
            }
        }
        for (size_t i = 0; i < v.at.size(); ++i) {
            meanSpeed += v.velocity[i].Length() / float(n);
            mover.AddBall(v.at[i], v.velocity[i]);
        }
    });
    if (!made) return;
    for (auto _ : state) {
        mover.Step(kStep);
        benchmark::ClobberMemory();
    }
    for (int i = 0; i < mover.Balls(); ++i)
        if (std::abs(mover.At(i).x) > S::kWallInnerX || mover.At(i).y < S::kFloorTop - TS::kBallRadius)
            return state.SkipWithError("a ball left the board");
    state.counters["balls"] = n;
    state.counters["speed"] = meanSpeed;
    state.counters["solids"] = solids;
    state.counters["casts_per_ball"] = double(mover.Casts()) / double(state.iterations()) / double(n);
    state.SetItemsProcessed(state.iterations() * n);
}

// The same bodies in bare Box2D: every body of the volley board's world (walls, floor,
// ceiling, the 81 cells' bricks and triggers, bounds), copied with its shapes and materials and
// with the layer matrix as category bits, and the N balls as bullets at the same spots and
// velocities, passing through one another. Begin-contacts are recorded as the engine does.
void BM_BareBox2D(benchmark::State& state) {
    const int n = int(state.range(0));
    b2World world(b2Vec2(0, 0));
    float meanSpeed = 0;
    bare::ContactRecorder rec;
    rec.begun.reserve(8192);
    world.SetContactListener(&rec);
    const bool made = CopySettledVolley(state, [&](const VolleySetup& v) {
        // Layers in use, in order, each one category bit.
        std::vector<int> layers;
        auto bit = [&layers](int layer) {
            auto it = std::find(layers.begin(), layers.end(), layer);
            if (it == layers.end()) {
                layers.push_back(layer);
                it = layers.end() - 1;
            }
            return uint16_t(1u << (it - layers.begin()));
        };
        for (b2Body* b = PhysicsSystem::Instance()->world().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) bit(c->gameObject->layer);
        bit(Layers::Ball);
        auto maskOf = [&](int layer) {
            uint16_t m = 0;
            for (int other : layers)
                if (!Physics2D::GetIgnoreLayerCollision(layer, other)) m |= bit(other);
            return m;
        };
        for (b2Body* b = PhysicsSystem::Instance()->world().GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled() || !b->GetFixtureList()) continue;
            auto* first = reinterpret_cast<Collider2D*>(b->GetFixtureList()->GetUserData().pointer);
            if (first && first->gameObject->layer == Layers::Ball) continue;  // balls come below
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.fixedRotation = b->IsFixedRotation();
            def.gravityScale = b->GetGravityScale();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            b2Body* copy = world.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                int layer = c ? c->gameObject->layer : 0;
                fd.filter.categoryBits = bit(layer);
                fd.filter.maskBits = maskOf(layer);
                copy->CreateFixture(&fd);
            }
        }
        for (size_t i = 0; i < v.at.size(); ++i) {
            meanSpeed += v.velocity[i].Length() / float(n);
            b2Body* ball = bare::AddBall(world, v.at[i], v.velocity[i], TS::kBallRadius);
            b2Fixture* f = ball->GetFixtureList();
            b2Filter filter;
            filter.categoryBits = bit(Layers::Ball);
            filter.maskBits = maskOf(Layers::Ball);
            f->SetFilterData(filter);
        }
    });
    if (!made) return;
    for (int i = 0; i < 5; ++i) world.Step(kStep, 8, 3);  // as the game's solver balls do
    for (auto _ : state) {
        rec.begun.clear();
        world.Step(kStep, 8, 3);
        benchmark::DoNotOptimize(rec.begun.data());
    }
    state.counters["balls"] = n;
    state.counters["speed"] = meanSpeed;
    state.counters["bodies"] = world.GetBodyCount();
    state.SetItemsProcessed(state.iterations() * n);
}

// --- 2. a level layout ----------------------------------------------------------------------------
// GameControll::Init on level 10: the map read and parsed, the grid, the pieces taken from
// the pools and placed, the maximum score. The board goes back to the pools between two
// layouts and one frame with a physics step runs, untimed, as play would run it: Box2D
// pairs up the bodies switched on and off there, so every layout starts from the same world
// (without the step its list of moved bodies only grows and each layout costs more).
using Clock = std::chrono::steady_clock;

void BM_LevelLayout(benchmark::State& state) {
    Play play({"--level", "10"});
    if (!play.Started()) return state.SkipWithError("the play scene did not start");
    GameControll* gc = Play::gc();
    long allocations = 0;
    for (auto _ : state) {
        Play::pools()->OffAllObject();
        Engine::Frame(kStep);
        long before = counted.load();
        counting = true;
        auto t0 = Clock::now();
        gc->Init();
        auto t1 = Clock::now();
        counting = false;
        allocations += counted.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["cells"] = double(gc->keys.size());
    state.counters["placed"] = gc->loaded;
    state.counters["allocs"] = double(allocations) / double(state.iterations());
}

// Baseline: the same map text, already in memory, split into its two sections and parsed
// into the per-cell lists, nothing placed.
void BM_ParseMapText(benchmark::State& state) {
    Play play({"--level", "10"});
    if (!play.Started()) return state.SkipWithError("the play scene did not start");
    GameControll* gc = Play::gc();
    const std::string text = Resources::LoadText("mapdata10");
    const size_t dot = text.find('.');
    for (auto _ : state) {
        gc->valueData = {text.substr(0, dot), text.substr(dot + 1)};
        gc->GetDataKeys();
        gc->GetDataValues();
        benchmark::DoNotOptimize(gc->values.data());
    }
    state.counters["cells"] = double(gc->keys.size());
    state.counters["bytes"] = double(text.size());
}

// Between the two: the map read from its asset and parsed (what a level start does first).
void BM_LoadDataMap(benchmark::State& state) {
    Play play({"--level", "10"});
    if (!play.Started()) return state.SkipWithError("the play scene did not start");
    GameControll* gc = Play::gc();
    for (auto _ : state) {
        gc->LoadDataMap();
        benchmark::DoNotOptimize(gc->values.data());
    }
    state.counters["cells"] = double(gc->keys.size());
}

// --- 3. a saved game --------------------------------------------------------------------------------
// SaveGame on a full board (26 rows of bricks, every cell taken): eight numbers and the two
// board strings, one store transaction, on disk when it returns.
void BM_SaveGame(benchmark::State& state) {
    Play play({"--assets", BenchAssets(), "--level", std::to_string(kFullLevel)});
    if (!play.Started()) return state.SkipWithError("the play scene did not start");
    GameControll* gc = Play::gc();
    for (auto _ : state) gc->SaveGame();
    state.counters["cells"] = double(gc->keysDim.size());
    state.counters["bytes"] = double(gc->strKey.size() + gc->strValue.size());
}

// Baseline: one string as long as the two board strings together, in a transaction, in the
// same store.
void BM_SetStringInTransaction(benchmark::State& state) {
    Play play({"--assets", BenchAssets(), "--level", std::to_string(kFullLevel)});
    if (!play.Started()) return state.SkipWithError("the play scene did not start");
    GameControll* gc = Play::gc();
    gc->SaveGame();
    const std::string value(gc->strKey.size() + gc->strValue.size(), '1');
    for (auto _ : state) {
        PlayerPrefs::Transaction t;
        PlayerPrefs::SetString("bench", value);
        t.Commit();
    }
    state.counters["bytes"] = double(value.size());
}

// --- 4. a long level played by the bot -------------------------------------------------------
// Level 300 (37 turns, some 210 game seconds), seed 7, on a fresh data directory each time;
// the frames from the boot to the bot's result line are timed, the boot is not.
// "game_s_per_s" is game seconds per real second.
struct BotRun {
    long frames = 0;
    double gameSeconds = 0, realSeconds = 0;
    std::string result;
};

BotRun PlayLevelWithBot() {
    Play play({"--level", "300", "--bot"});
    BotRun run;
    auto t0 = Clock::now();
    while (!play.app().Done()) {
        play.app().Frame();
        ++run.frames;
    }
    run.realSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    run.gameSeconds = Time::time;
    run.result = Bot::resultJson;
    return run;
}

void BM_BotLevel(benchmark::State& state) {
    BotRun run;
    double game = 0, real = 0;
    for (auto _ : state) {
        run = PlayLevelWithBot();
        state.SetIterationTime(run.realSeconds);
        game += run.gameSeconds;
        real += run.realSeconds;
    }
    if (run.result.find("\"result\": \"won\"") == std::string::npos)
        return state.SkipWithError(("the bot did not win: " + run.result).c_str());
    state.counters["frames"] = double(run.frames);
    state.counters["game_s"] = run.gameSeconds;
    state.counters["game_s_per_s"] = game / real;
}

// --- finishing a volley at once -------------------------------------------------------------------
// A volley of N balls released on the full board (26 rows of bricks of 100 to 1,000); two seconds
// in, the rest of it finished at once (the finish button), against the same rest played out
// frame by frame as a headless run does. The time is from the press to the turn's end.
void BM_FinishVolley(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool finish = state.range(1) != 0;
    double frames = 0, gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Play play({"--assets", BenchAssets(), "--level", std::to_string(kFullLevel)});
        if (!play.Started()) return state.SkipWithError("the play scene did not start");
        GameControll* gc = Play::gc();
        GameControll::totalBall = n;
        gc->direction = Vector2(0.3f, 1).normalized();
        gc->StartVolley();
        play.RunUntil([gc] { return gc->FinishVolleyOffered(); }, 5);
        const uint64_t frameFrom = Time::frameCount;
        const float timeFrom = Time::time;
        auto t0 = Clock::now();
        state.ResumeTiming();
        if (finish) gc->ButtonFinishVolley();
        while (!gc->ballEnd) play.app().Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        state.PauseTiming();
        frames = double(Time::frameCount - frameFrom);
        gameSeconds = Time::time - timeFrom;
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["game_s"] = gameSeconds;
}

// Baseline: as many frames, one timed iteration each level, of a booted engine with nothing
// in it. The bot plays the level once, untimed, to tell how many.
void BM_EmptyFrames(benchmark::State& state) {
    static const long frames = PlayLevelWithBot().frames;
    Engine::Boot();
    double real = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (long i = 0; i < frames; ++i) Engine::Frame(Engine::kHeadlessFrame);
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        real += t;
    }
    const double game = double(frames) * Engine::kHeadlessFrame;
    state.counters["frames"] = double(frames);
    state.counters["game_s"] = game;
    state.counters["game_s_per_s"] = game * double(state.iterations()) / real;
    Engine::Shutdown();
}

// Balls in flight, at the launch speed and at four times it; swept (as the game runs) up to
// 20,000 balls, and up to 2,000 through Box2D's solver as bodies (bare Box2D takes seconds a
// step beyond that). The rows of one ball count and speed run one after the other, so one
// settled volley serves the bare mover, bare Box2D and the swept play frame; the solver row
// settles its own (a volley put into the solver after the swept row's frames cost it up to
// three times as much at the launch speed). A quarter second a row is some ten frames at
// 20,000 balls.
constexpr int kSweptBalls[] = {10, 150, 500, 1000, 2000, 5000, 10000, 20000};
constexpr int kSolverBalls[] = {10, 150, 500, 1000, 2000};
constexpr double kVolleyMinTime = 0.25;
const bool volleyRows = [] {
    for (int speed : {1, 4})
        for (int n : kSweptBalls) {
            const bool solver =
                std::find(std::begin(kSolverBalls), std::end(kSolverBalls), n) != std::end(kSolverBalls);
            auto row = [](const char* name, void (*fn)(benchmark::State&)) {
                return benchmark::RegisterBenchmark(name, fn)->MinTime(kVolleyMinTime)->Unit(benchmark::kMicrosecond);
            };
            row("BM_BareMover", BM_BareMover)->Args({n, speed})->ArgNames({"balls", "speed"});
            if (solver) row("BM_BareBox2D", BM_BareBox2D)->Args({n, speed})->ArgNames({"balls", "speed"});
            row("BM_VolleyFrame", BM_VolleyFrame)->Args({n, speed, 0})->ArgNames({"balls", "speed", "solver"});
            if (solver)
                row("BM_VolleyFrame", BM_VolleyFrame)->Args({n, speed, 1})->ArgNames({"balls", "speed", "solver"});
        }
    return true;
}();
BENCHMARK(BM_ParseMapText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDataMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetStringInTransaction)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGame)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotLevel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinishVolley)
    ->ArgsProduct({{500, 2000}, {0, 1}})
    ->ArgNames({"balls", "finish"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    ReleaseSettledVolley();  // the app shuts down while the assets' copy is still there
    benchmark::Shutdown();
    return 0;
}
