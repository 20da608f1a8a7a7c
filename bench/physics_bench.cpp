// A frame with N balls bouncing in a walled board of bricks: through PhysicsSystem (transform
// sync, step, pose write-back, contact dispatch) against the same scene in bare Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BareBox2D.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kStep = 0.02f;
constexpr float kHalfW = 4.0f, kHalfH = 6.0f, kWall = 0.3f;
constexpr int kCols = 9, kRows = 6;
constexpr float kBrick = 0.68f, kPitch = 0.85f;
constexpr float kBallRadius = 0.1f, kBallSpeed = 20.0f;

struct Box {
    float x, y, w, h;
};
std::vector<Box> SceneBoxes() {
    std::vector<Box> out = {{-kHalfW - kWall / 2, 0, kWall, 2 * kHalfH + 2 * kWall},
                            {kHalfW + kWall / 2, 0, kWall, 2 * kHalfH + 2 * kWall},
                            {0, -kHalfH - kWall / 2, 2 * kHalfW + 2 * kWall, kWall},
                            {0, kHalfH + kWall / 2, 2 * kHalfW + 2 * kWall, kWall}};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            out.push_back({(float(c) - (kCols - 1) / 2.0f) * kPitch, 1.0f + float(r) * kPitch, kBrick, kBrick});
    return out;
}
// Ball i: a spot low on the board and a direction, the same for both runs.
void BallStart(int i, int n, b2Vec2& at, b2Vec2& v) {
    float f = (float(i) + 0.5f) / float(n);
    at.Set(-3.5f + 7.0f * f, -5.0f + 0.5f * float(i % 5));
    float a = 0.3f + 2.5f * std::fmod(float(i) * 0.618f, 1.0f);
    v.Set(kBallSpeed * std::cos(a), kBallSpeed * std::sin(a));
}

struct Counter : Component {
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

void BM_PhysicsSystemFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine::Boot();
    auto physics = std::make_unique<PhysicsSystem>();
    Engine::AddSystem(physics.get());
    Physics2D::IgnoreLayerCollision(9, 9);
    for (const Box& b : SceneBoxes()) {
        GameObject* g = GameObject::Create("brick");
        g->layer = 10;
        g->transform->SetPosition({b.x, b.y});
        g->AddComponent<BoxCollider2D>()->SetSize({b.w, b.h});
    }
    for (int i = 0; i < n; ++i) {
        b2Vec2 at, v;
        BallStart(i, n, at, v);
        GameObject* g = GameObject::Create("ball");
        g->layer = 9;
        g->transform->SetPosition({at.x, at.y});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetBullet(true);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(kBallRadius);
        c->SetSharedMaterial({1, 0});
        g->AddComponent<Counter>();
        rb->SetVelocity({v.x, v.y});
    }
    for (int i = 0; i < 50; ++i) Engine::Frame(kStep);  // one physics step per frame
    for (auto _ : state) Engine::Frame(kStep);
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Shutdown();
    physics.reset();
}

void BM_BareBox2DStep(benchmark::State& state) {
    const int n = int(state.range(0));
    b2World world(b2Vec2(0, 0));
    bare::ContactRecorder rec;
    world.SetContactListener(&rec);
    for (const Box& b : SceneBoxes()) bare::AddStaticBox(world, b.x, b.y, b.w, b.h);
    for (int i = 0; i < n; ++i) {
        b2Vec2 at, v;
        BallStart(i, n, at, v);
        bare::AddBall(world, at, v, kBallRadius);
    }
    for (int i = 0; i < 50; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) {
        rec.begun.clear();
        world.Step(kStep, 8, 3);
        benchmark::DoNotOptimize(rec.begun.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

BENCHMARK(BM_BareBox2DStep)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK(BM_PhysicsSystemFrame)->Arg(10)->Arg(50)->Arg(200);

BENCHMARK_MAIN();
