// The closed forms of a round mover's narrow phase against Box2D's distance query: what they
// rule out the query never finds, and no touch it finds comes before their earliest.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/SweepMath.h"

namespace {
constexpr float kBall = 0.1f;

struct Shape {
    std::string name;
    b2DistanceProxy proxy;
    b2Transform xf;
    float radius;  // its skin
};

std::vector<Shape> Shapes() {
    static b2PolygonShape box, turned, triangle;
    static b2CircleShape circle;
    static b2EdgeShape edge;
    box.SetAsBox(0.34f, 0.34f);
    turned.SetAsBox(0.5f, 0.2f);
    const b2Vec2 corner[3] = {{-0.34f, -0.34f}, {0.34f, -0.34f}, {-0.34f, 0.34f}};
    triangle.Set(corner, 3);
    circle.m_radius = 0.3f;
    circle.m_p.Set(0.1f, -0.05f);
    edge.SetTwoSided(b2Vec2(-2, 0.5f), b2Vec2(2, 0.5f));
    std::vector<Shape> out;
    auto add = [&](const std::string& name, const b2Shape& s, b2Vec2 at, float angle) {
        Shape& k = out.emplace_back();
        k.name = name;
        k.proxy.Set(&s, 0);
        k.xf.Set(at, angle);
        k.radius = s.m_radius;
    };
    add("box", box, b2Vec2(1.2f, 3.7f), 0);
    add("turned box", turned, b2Vec2(-2.5f, 5.1f), 0.7f);
    add("triangle", triangle, b2Vec2(3.4f, -1.6f), 0);
    add("circle", circle, b2Vec2(0.4f, 7.9f), 0);
    add("edge", edge, b2Vec2(0, -4.8f), 0.2f);
    return out;
}

TEST(NarrowPhase, WhatTheClosedFormRulesOutTheDistanceQueryNeverFinds) {
    b2CircleShape ball;
    ball.m_radius = kBall;
    b2DistanceProxy mover;
    mover.Set(&ball, 0);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Shape& k : Shapes()) {
        const sweep::Core core = sweep::CoreOf(k.proxy, k.xf);
        int misses = 0, ruledOut = 0, hits = 0, queried = 0;
        // A solid's target (the hit depth in) and a trigger's (the radii).
        for (float target : {kBall + k.radius - sweep::kHitDepth, kBall + k.radius})
            for (int i = 0; i < 20000; ++i) {
                // Anywhere about the shape, or just off its surface (the ball that bounced
                // off it, or grazes it), moving up to a fast step's length.
                b2Vec2 c = k.xf.p + 1.5f * b2Vec2(unit(rng), unit(rng));
                if (i % 2) {
                    b2Vec2 q;
                    sweep::CoreDistance(core, c, &q);
                    b2Vec2 out = c - q;
                    if (out.Normalize() == 0) out.Set(0, 1);
                    c = q + (target + 0.01f * unit(rng)) * out;
                }
                const b2Vec2 m = 0.9f * b2Vec2(unit(rng), unit(rng));
                sweep::Pose pose{&mover, b2Transform(c, b2Rot(0))};
                const sweep::Touch touch = sweep::FirstTouch(k.proxy, k.xf, pose, m, target);
                const sweep::Outlook o = sweep::Foresee(core, c, m, target);
                SCOPED_TRACE(k.name + " case " + std::to_string(i) + " target " + std::to_string(target));
                if (touch.t < 0) {
                    ++misses;
                    if (o.never) ++ruledOut;
                } else {
                    ++hits;
                    ASSERT_FALSE(o.never) << "ruled out a touch at " << touch.t;
                    ASSERT_LE(o.earliest, touch.t);
                }
                if (!o.never) ++queried;
                // A trigger's overlap: sure answers agree with the query.
                b2Vec2 n, on;
                const bool over = sweep::Separation(k.proxy, k.xf, pose, &n, &on) < target;
                const sweep::Side side = sweep::Overlap(core, c, target);
                if (side != sweep::Side::Unsure) {
                    ASSERT_EQ(side == sweep::Side::In, over);
                }
            }
        SCOPED_TRACE(k.name);
        EXPECT_GT(hits, 2000);
        // Most of the query's "no"s are known without it (all but near misses and grazes).
        EXPECT_GT(ruledOut, misses * 8 / 10) << ruledOut << " of " << misses;
        EXPECT_LT(queried, hits + misses / 5);
    }
}

// The closed forms themselves, on cases worked by hand: a unit box's core at the origin, a
// point's circle, an edge.
TEST(NarrowPhase, ReachAndDistanceOnWorkedCases) {
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2CircleShape point;
    point.m_p.Set(0, 0);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-1, 0), b2Vec2(1, 0));
    b2DistanceProxy pb, pp, pe;
    pb.Set(&box, 0);
    pp.Set(&point, 0);
    pe.Set(&edge, 0);
    const b2Transform at(b2Vec2(0, 0), b2Rot(0));
    const sweep::Core cb = sweep::CoreOf(pb, at), cp = sweep::CoreOf(pp, at), ce = sweep::CoreOf(pe, at);
    struct Case {
        const char* what;
        const sweep::Core* core;
        b2Vec2 c, m;
        float r, reach, distance;
    } cases[] = {
        {"box face head on", &cb, {0, 2}, {0, -2}, 0.25f, 0.625f, 1.5f},
        {"box, passing beside", &cb, {2, 2}, {0, -4}, 0.25f, 2, 2.121320f},
        {"box, moving away", &cb, {0, 1}, {0, 1}, 0.25f, 2, 0.5f},
        {"box, inside", &cb, {0.1f, 0.2f}, {1, 0}, 0.25f, 0, 0},
        {"box, within reach", &cb, {0.6f, 0}, {1, 0}, 0.25f, 0, 0.1f},
        {"box corner, square", &cb, {2, 2}, {-2, -2}, 0.25f, 0.625f, 2.121320f},
        {"point head on", &cp, {3, 0}, {-4, 0}, 1, 0.5f, 3},
        {"point, grazing", &cp, {-2, 1}, {4, 0}, 1, 0.5f, 2.236068f},
        {"point, too short", &cp, {3, 0}, {-1, 0}, 1, 2, 3},
        {"edge side", &ce, {0.5f, -1}, {0, 2}, 0.5f, 0.25f, 1},
        {"edge end", &ce, {3, 0}, {-2, 0}, 0.5f, 0.75f, 2},
        {"edge, along beside", &ce, {-3, 0.4f}, {6, 0}, 0.5f, (3 - 1 - 0.3f) / 6, 2.039608f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const float reach = sweep::Reach(*k.core, k.c, k.m, k.r);
        if (k.reach > 1)
            EXPECT_GT(reach, 1);
        else
            EXPECT_NEAR(reach, k.reach, 1e-5f);
        b2Vec2 q;
        EXPECT_NEAR(sweep::CoreDistance(*k.core, k.c, &q), k.distance, 1e-5f);
    }
}
}  // namespace
