// A frame with N balls bouncing in a walled board of bricks: through PhysicsSystem (transform
// sync, step, pose write-back, contact dispatch) against the same scene in bare Box2D. And a
// swept ball's narrow phase on that board: the first hit of each of a set of moves, with the
// closed forms picking the shapes to query, against querying every shape the move's box test
// leaves.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "BareBox2D.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SweepMath.h"

namespace {
constexpr float kStep = 0.02f;
constexpr float kHalfW = 4.0f, kHalfH = 6.0f, kWall = 0.3f;
constexpr int kCols = 9, kRows = 6;
constexpr float kBrick = 0.68f, kPitch = 0.85f;
constexpr float kBallRadius = 0.1f, kBallSpeed = 20.0f;

// x and y are the centre, w and h full sizes; bare::AddStaticBox halves them for Box2D.
struct Box {
    float x, y, w, h;
};
std::vector<Box> SceneBoxes() {
    // Each wall lies outside the play area with its inner face on the boundary: the left one is
    // centred at -4.15 and 0.3 wide, so it ends at x = -4. The extra two thicknesses of length
    // close the corners.
    std::vector<Box> out = {{-kHalfW - kWall / 2, 0, kWall, 2 * kHalfH + 2 * kWall},
                            {kHalfW + kWall / 2, 0, kWall, 2 * kHalfH + 2 * kWall},
                            {0, -kHalfH - kWall / 2, 2 * kHalfW + 2 * kWall, kWall},
                            {0, kHalfH + kWall / 2, 2 * kHalfW + 2 * kWall, kWall}};
    // Centres run from x = -3.4 to 3.4 and y = 1 to 5.25. Bricks stand 0.85 - 0.68 = 0.17 apart,
    // less than a ball's 0.2 width, so balls cannot slip between them, only round the sides, where
    // 0.26 is free.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            out.push_back({(float(c) - (kCols - 1) / 2.0f) * kPitch, 1.0f + float(r) * kPitch, kBrick, kBrick});
    return out;
}
// Ball i: a spot low on the board and a direction, the same for both runs.
void BallStart(int i, int n, b2Vec2& at, b2Vec2& v) {
    // The half offset keeps f strictly between 0 and 1: with n = 10, ball 0 gets 0.05 and x =
    // -3.15. Heights cycle from -5 to -3, clear of the lowest brick edge at 0.66.
    float f = (float(i) + 0.5f) / float(n);
    at.Set(-3.5f + 7.0f * f, -5.0f + 0.5f * float(i % 5));
    // Angles stay within 0.3 to 2.8 radians, so every ball starts upward; ball 1 gets 0.3 + 2.5 *
    // 0.618 = 1.845.
    float a = 0.3f + 2.5f * std::fmod(float(i) * 0.618f, 1.0f);
    v.Set(kBallSpeed * std::cos(a), kBallSpeed * std::sin(a));
}

// Gives contact dispatch a handler to call on each ball, so that its cost is part of the frame.
struct Counter : Component {
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
};

void BM_PhysicsSystemFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine::Boot();
    auto physics = std::make_unique<PhysicsSystem>();
    Engine::AddSystem(physics.get());
    // Balls are on layer 9 and pass through each other, as the category and mask bits of
    // bare::AddBall arrange in the baseline.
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
    // One simulated second, untimed, lets the balls spread from their starting rows before
    // measuring.
    for (int i = 0; i < 50; ++i) Engine::Frame(kStep);  // one physics step per frame
    for (auto _ : state) Engine::Frame(kStep);
    state.SetItemsProcessed(state.iterations() * n);
    // The engine was given only a raw pointer to the system, so it shuts down before the system is
    // freed.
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
// The board's shapes as the sweep holds them (every third brick a triangle), and moves of a
// ball at four times the launch speed (0.85 a step) from free spots among them, each with the
// shapes its box test leaves.
struct NarrowBoard {
    struct Piece {
        b2PolygonShape shape;
        b2DistanceProxy proxy;
        b2Transform xf;
        sweep::Core core;
        b2AABB reach;  // its box grown by the ball's radius and more, as the sweep's
        float target;  // a solid hit's
    };
    struct Move {
        b2Vec2 from, by;
        std::vector<int> near;
    };
    std::vector<Piece> pieces;
    std::vector<Move> moves;
    b2CircleShape ball;
    b2DistanceProxy ballProxy;

    NarrowBoard() {
        const std::vector<Box> boxes = SceneBoxes();
        pieces.resize(boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            Piece& p = pieces[i];
            const Box& b = boxes[i];
            const b2Vec2 half(b.w / 2, b.h / 2);
            if (i >= 4 && i % 3 == 0) {
                const b2Vec2 corner[3] = {-half, b2Vec2(half.x, -half.y), b2Vec2(-half.x, half.y)};
                p.shape.Set(corner, 3);
            } else {
                p.shape.SetAsBox(half.x, half.y);
            }
            p.proxy.Set(&p.shape, 0);
            p.xf.Set(b2Vec2(b.x, b.y), 0);
            p.core = sweep::CoreOf(p.proxy, p.xf);
            p.shape.ComputeAABB(&p.reach, p.xf, 0);
            const float grow = kBallRadius + sweep::kTouchTolerance + b2_linearSlop;
            p.reach.lowerBound -= b2Vec2(grow, grow);
            p.reach.upperBound += b2Vec2(grow, grow);
            p.target = kBallRadius + p.shape.m_radius - sweep::kHitDepth;
        }
        ball.m_radius = kBallRadius;
        ballProxy.Set(&ball, 0);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-kHalfW + kBallRadius, kHalfW - kBallRadius), y(0, kHalfH - 0.2f),
            turn(0, 2 * b2_pi);
        while (moves.size() < 4096) {
            Move m;
            m.from.Set(x(rng), y(rng));
            const float a = turn(rng);
            m.by.Set(0.85f * std::cos(a), 0.85f * std::sin(a));
            bool free = true;
            for (size_t i = 0; i < pieces.size(); ++i) {
                b2Vec2 q;
                if (sweep::CoreDistance(pieces[i].core, m.from, &q) < pieces[i].target) free = false;
                if (!sweep::Misses(m.from, m.by, pieces[i].reach)) m.near.push_back(int(i));
            }
            if (free) moves.push_back(std::move(m));
        }
    }
    sweep::Touch Query(const Move& m, int i) const {
        const Piece& p = pieces[size_t(i)];
        return sweep::FirstTouch(p.proxy, p.xf, sweep::Pose{&ballProxy, b2Transform(m.from, b2Rot(0))}, m.by, p.target);
    }
    // The first hit as the sweep found it before: every shape left queried, in order.
    std::pair<int, float> QueryAll(const Move& m, int* queries) const {
        int first = -1;
        float at = 2;
        for (int i : m.near) {
            ++*queries;
            const sweep::Touch t = Query(m, i);
            if (t.t >= 0 && t.t < at) {
                at = t.t;
                first = i;
            }
        }
        return {first, at};
    }
    // As the sweep finds it now: the closed forms rule shapes out and order the rest.
    std::pair<int, float> Foreseen(const Move& m, int* queries, sweep::HitOrder& order) const {
        order.Clear();
        for (int i : m.near) {
            const Piece& p = pieces[size_t(i)];
            const sweep::Outlook o = sweep::Foresee(p.core, m.from, m.by, p.target);
            if (!o.never) order.Add(o.earliest, i);
        }
        int first = -1;
        sweep::Touch hit;
        hit.t = 2;
        order.FirstHit(
            [&](int i) {
                ++*queries;
                return Query(m, i);
            },
            &first, &hit);
        return {first, hit.t};
    }
};

template <bool kForeseen>
void NarrowPhase(benchmark::State& state) {
    static const NarrowBoard board;
    sweep::HitOrder order;
    order.Reserve(board.pieces.size());
    for (const auto& m : board.moves) {  // both find the same hits
        int q = 0;
        if (board.QueryAll(m, &q) != board.Foreseen(m, &q, order)) {
            state.SkipWithError("the closed forms changed a hit");
            return;
        }
    }
    int queries = 0, hits = 0, near = 0;
    for (auto _ : state) {
        queries = hits = near = 0;
        for (const auto& m : board.moves) {
            const auto hit = kForeseen ? board.Foreseen(m, &queries, order) : board.QueryAll(m, &queries);
            hits += hit.first >= 0;
            near += int(m.near.size());
            benchmark::DoNotOptimize(hit);
        }
    }
    const double n = double(board.moves.size());
    state.counters["queries_per_move"] = double(queries) / n;
    state.counters["hits_per_move"] = double(hits) / n;
    state.counters["shapes_per_move"] = double(near) / n;
    state.SetItemsProcessed(state.iterations() * int64_t(board.moves.size()));
}
void BM_NarrowPhase(benchmark::State& state) { NarrowPhase<true>(state); }
void BM_NarrowPhaseQueryAll(benchmark::State& state) { NarrowPhase<false>(state); }
}  // namespace

BENCHMARK(BM_NarrowPhaseQueryAll);
BENCHMARK(BM_NarrowPhase);
BENCHMARK(BM_BareBox2DStep)->Arg(10)->Arg(50)->Arg(200);
BENCHMARK(BM_PhysicsSystemFrame)->Arg(10)->Arg(50)->Arg(200);

BENCHMARK_MAIN();
