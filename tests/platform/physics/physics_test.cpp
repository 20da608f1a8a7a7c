// Physics as the game drives it: frames of 1/60 s, bodies following transforms, contact
// callbacks after the step, layers, triggers and queries.
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace {
// Frame counts below turn into game time through this: Frames(30) is half a second, and a ball at
// 10 units/s covers about 0.167 per frame.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBallLayer = 9;
constexpr int kBrickLayer = 10;

// Records every contact callback its object receives.
struct Probe : Component {
    enum Kind { Collision, TriggerEnter, TriggerExit };
    // Name, tag and layer are copied when the callback arrives, so a test can still check them
    // after the other object was switched off or destroyed. The rigidbody stays a plain pointer,
    // meant for comparing only.
    struct Hit {
        Kind kind;
        std::string name, tag;
        int layer;
        Vector2 normal;
        Rigidbody2D* rigidbody;
    };
    std::vector<Hit> hits;
    void OnCollisionEnter2D(const Collision2D& c) override {
        hits.push_back({Collision, c.gameObject->name, c.gameObject->tag, c.gameObject->layer,
                        c.contactCount ? c.contacts[0].normal : Vector2(), c.rigidbody});
    }
    void OnTriggerEnter2D(Collider2D* o) override {
        hits.push_back({TriggerEnter, o->gameObject->name, o->gameObject->tag, o->gameObject->layer, {}, nullptr});
    }
    void OnTriggerExit2D(Collider2D* o) override {
        hits.push_back({TriggerExit, o->gameObject->name, o->gameObject->tag, o->gameObject->layer, {}, nullptr});
    }
    // An empty name counts hits of that kind from all objects; otherwise only those whose sender
    // has that name.
    int Count(Kind k, const std::string& from = "") const {
        return int(std::count_if(hits.begin(), hits.end(),
                                 [&](const Hit& h) { return h.kind == k && (from.empty() || h.name == from); }));
    }
};

// Switches the other object off when it is hit.
struct Knockout : Component {
    int calls = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++calls;
        c.gameObject->SetActive(false);
    }
};

// Gives each test a booted engine with its own physics world. Bodies and callbacks only move on
// when a test runs frames, so a change made by a test is checked after at least one Frames call.
struct Physics : ::testing::Test {
    std::unique_ptr<PhysicsSystem> physics;
    void SetUp() override {
        Engine::Boot();
        physics = std::make_unique<PhysicsSystem>();
        Engine::AddSystem(physics.get());
    }
    void TearDown() override {
        // The engine was given a raw pointer to the system, so it is shut down first and the
        // system destroyed after it.
        Engine::Shutdown();
        physics.reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }

    // Makes a box collider without a Rigidbody2D, which physics treats as static. With a parent,
    // `at` is local to it: the same numbers give another world position once the parent moves.
    static GameObject* Block(const std::string& name, Vector2 at, Vector2 size, Transform* parent = nullptr,
                             int layer = kBrickLayer) {
        GameObject* g = GameObject::Create(name, parent);
        g->layer = layer;
        g->transform->SetLocalPosition(at);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    // A closed box of four walls around (0, 0); `inner` is the free half width.
    static void Walls(float inner, float thickness) {
        // `o` puts each wall's centre half a thickness beyond the free space, and `len` covers the
        // corners. For inner 2 and thickness 0.5, o is 2.25 and len is 5, so the inner faces lie
        // at exactly 2 and no gap is left at the corners.
        float o = inner + thickness * 0.5f, len = 2 * (inner + thickness);
        Block("wallLeft", {-o, 0}, {thickness, len}, nullptr, 0);
        Block("wallRight", {o, 0}, {thickness, len}, nullptr, 0);
        Block("wallBottom", {0, -o}, {len, thickness}, nullptr, 0);
        Block("wallTop", {0, o}, {len, thickness}, nullptr, 0);
    }
    // Makes a ball that should lose nothing: no gravity, full bounce and no friction, so its speed
    // after any number of hits can be compared with its start. Being a bullet, it gets Box2D's
    // continuous collision against moving bodies too.
    static Rigidbody2D* Ball(const std::string& name, Vector2 at, Vector2 velocity, int layer = kBallLayer) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->tag = "ball";
        g->transform->SetPosition(at);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetBullet(true);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(0.1f);
        c->SetSharedMaterial({1.0f, 0.0f});
        rb->SetVelocity(velocity);
        return rb;
    }
};

// Segment p-q against an axis-aligned box (slab test).
bool SegmentHitsBox(Vector2 p, Vector2 q, Vector2 lo, Vector2 hi) {
    // t0 to t1 is the part of the segment, as a fraction of its length, that lies within the slabs
    // tested so far. From (-2, 0) to (2, 0) against a box of half width 0.34, x narrows it to
    // 0.415..0.585; y has no movement and starts inside, so the result is true.
    float t0 = 0, t1 = 1;
    float d[2] = {q.x - p.x, q.y - p.y}, s[2] = {p.x, p.y}, l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
    for (int i = 0; i < 2; ++i) {
        // Along an axis with no movement there is nothing to divide by: the segment is either
        // outside this slab for its whole length or not limited by it.
        if (std::fabs(d[i]) < 1e-9f) {
            if (s[i] < l[i] || s[i] > h[i]) return false;
            continue;
        }
        float a = (l[i] - s[i]) / d[i], b = (h[i] - s[i]) / d[i];
        // Moving in the negative direction meets the high side first, so the two are put in order
        // of entry and exit.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // Left before it entered: no common part remains. Equal values pass, so touching a corner
        // counts as a hit.
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

TEST_F(Physics, BallKeepsItsSpeedThroughAThousandBounces) {
    Walls(2.0f, 0.5f);
    Rigidbody2D* ball = Ball("ball", {0.3f, -0.7f}, {17.0f, 11.0f});
    auto* probe = ball->gameObject->AddComponent<Probe>();
    const float speed = ball->velocity().magnitude();
    float worst = 0;
    // The frame limit turns a ball that stopped bouncing into a failed count below rather than an
    // endless loop.
    for (int f = 0; f < 60000 && probe->Count(Probe::Collision) < 1000; ++f) {
        Engine::Frame(kFrame);
        worst = std::max(worst, std::fabs(ball->velocity().magnitude() - speed) / speed);
        Vector2 p = ball->transform->position();
        // This checks the centre, so it fails once the ball is a whole radius into a wall.
        ASSERT_LT(std::max(std::fabs(p.x), std::fabs(p.y)), 2.0f) << "left the box at frame " << f;
    }
    EXPECT_GE(probe->Count(Probe::Collision), 1000);
    EXPECT_LT(worst, 0.001f);
}

// At 80 units/s a ball covers 1.33 per frame, about twice the brick's width of 0.68. Positions at
// frame ends could lie on both sides of the brick without either being inside it, so the test
// checks the segment between them.
TEST_F(Physics, FastBallNeverLeavesTheBoxNorPassesABrick) {
    const float inner = 3.0f, half = 0.34f, r = 0.1f;
    Walls(inner, 0.1f);
    auto* brick = Block("brick", {0, 0}, {2 * half, 2 * half})->AddComponent<Probe>();
    for (int i = 0; i < 36; ++i) {
        // Angles run 3, 13, 23 and so on to 353 degrees; the 3 keeps the paths from running
        // parallel to the walls.
        float a = (10.0f * float(i) + 3.0f) * Mathf::Deg2Rad;
        Rigidbody2D* ball = Ball("ball" + std::to_string(i), {-2.0f, -2.2f}, {80 * std::cos(a), 80 * std::sin(a)});
        Vector2 last = ball->transform->position();
        for (int f = 0; f < 120; ++f) {
            Engine::Frame(kFrame);
            Vector2 p = ball->transform->position();
            // The centre may come no closer to a wall than the radius, give or take 0.02: the
            // limit is 2.92.
            ASSERT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), inner - r + 0.02f) << "angle " << i << " frame " << f;
            ASSERT_FALSE(SegmentHitsBox(last, p, {-half, -half}, {half, half})) << "angle " << i << " frame " << f;
            last = p;
        }
        EXPECT_NEAR(ball->velocity().magnitude(), 80.0f, 0.5f) << "angle " << i;
        // All balls start at the same point and balls collide with each other by default, so each
        // one is taken out before the next is made.
        ball->gameObject->SetActive(false);
    }
    EXPECT_GT(brick->Count(Probe::Collision), 36);  // the brick was in the way, often
}

struct LayerCase {
    bool ignore;
    int relayer;  // new layer of one ball after the first frame, or -1
    bool meet;
};
// GoogleTest finds this by its name and the argument's type, and uses it to describe the parameter
// when a case fails.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << (c.ignore ? "ignored pair" : "pair") << ", relayer " << c.relayer << (c.meet ? ", meet" : ", pass");
}
class LayerMatrix : public Physics, public ::testing::WithParamInterface<LayerCase> {};

// The balls close in at 10 units/s and touch when their centres are 0.2 apart, so they meet after
// (2 - 0.2) / 10 = 0.18 s, about frame 11. The layer change after the first frame therefore comes
// before any contact, and 41 frames leave time to bounce or pass well clear.
TEST_P(LayerMatrix, BallsMeetOnlyWhenTheirLayersCollide) {
    const LayerCase& c = GetParam();
    if (c.ignore) Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    Rigidbody2D* a = Ball("a", {-1, 0}, {5, 0});
    Rigidbody2D* b = Ball("b", {1, 0}, {-5, 0});
    auto* probe = a->gameObject->AddComponent<Probe>();
    Frames(1);
    if (c.relayer >= 0) b->gameObject->layer = c.relayer;
    Frames(40);
    EXPECT_EQ(probe->Count(Probe::Collision, "b"), c.meet ? 1 : 0);
    if (c.meet) {
        EXPECT_LT(a->position().x, -0.1f);  // bounced back
    } else {
        EXPECT_GT(a->position().x, 1.0f);  // went through
    }
}

// In the third case the ignored pair is ball with ball. Moving one ball to layer 0 makes it
// another pair, which still collides, so the change must reach a collider that already exists.
INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrix,
                         ::testing::Values(LayerCase{false, -1, true}, LayerCase{true, -1, false},
                                           LayerCase{true, 0, true}));

class TriggerNotices : public Physics, public ::testing::WithParamInterface<bool> {};

// Box2D makes no contacts between two static bodies, so without a rigidbody the zone's notices
// can't come from its ordinary contacts. Both variants must still give the same enters and exits.
TEST_P(TriggerNotices, StaticBricksMovedInEnabledInsideAndMovedOut) {
    const bool withRigidbody = GetParam();
    GameObject* zone = GameObject::Create("zone");
    zone->layer = 13;
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetTrigger(true);
    Rigidbody2D* rb = nullptr;
    if (withRigidbody) {
        rb = zone->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
    }
    auto* seen = zone->AddComponent<Probe>();
    GameObject* board = GameObject::Create("board");
    board->transform->SetPosition({0, 5});
    auto* brick = Block("brick", {0, 0}, {0.68f, 0.68f}, board->transform)->AddComponent<Probe>();
    // With the board at y = 5 this lies at (0.5, 0.5), inside the zone. It is switched off before
    // the first frame, so it must not be noticed there.
    GameObject* late = Block("late", {0.5f, -4.5f}, {0.68f, 0.68f}, board->transform);
    late->SetActive(false);
    // A full second of rest: Box2D puts a body to sleep after half a second without movement.
    Frames(60);
    if (rb) {
        ASSERT_TRUE(rb->IsSleeping());  // the hard case: a resting trigger
    }
    EXPECT_TRUE(seen->hits.empty());

    board->transform->SetPosition({0, 0.3f});  // moves the brick in; `late` is now at (0.5, -4.2)
    Frames(3);
    EXPECT_EQ(seen->Count(Probe::TriggerEnter, "brick"), 1);
    EXPECT_EQ(brick->Count(Probe::TriggerEnter, "zone"), 1);

    // Moved while off, to (0.5, -0.2) in the world, which is inside the zone. The 60 frames let
    // the zone rest again, so the enter has to come from switching on and not from movement.
    late->transform->SetLocalPosition({0.5f, -0.5f});
    Frames(60);
    late->SetActive(true);  // switched on inside the zone
    Frames(3);
    EXPECT_EQ(seen->Count(Probe::TriggerEnter, "late"), 1);

    // One move of the parent carries both children out: the brick to y = 8, the late one to y =
    // 7.5, while the zone ends at 1.
    board->transform->SetPosition({0, 8});
    Frames(3);
    EXPECT_EQ(seen->Count(Probe::TriggerExit, "brick"), 1);
    EXPECT_EQ(seen->Count(Probe::TriggerExit, "late"), 1);
    // Two in all, so neither staying inside nor moving out produced a repeated enter.
    EXPECT_EQ(seen->Count(Probe::TriggerEnter), 2);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutRigidbody, TriggerNotices, ::testing::Bool());

// A trigger without a body (a beam) over static bricks and kinematic pieces: each pair enters
// once, a brick switched off exits, the beam's end exits what it still touched (told to them;
// the beam itself is off), a beam switched on again enters afresh, and a destroyed one is gone
// without exits, as a destroyed body's contacts are.
TEST_F(Physics, AnAreaTracksStaticAndKinematicCollidersAsTheyChange) {
    GameObject* beam = GameObject::Create("beam");
    beam->layer = 18;
    auto* area = beam->AddComponent<BoxCollider2D>();
    area->SetSize({6, 0.3f});
    area->SetTrigger(true);
    auto* seen = beam->AddComponent<Probe>();
    // Off before the first frame, so that nothing is entered until the test switches it on over
    // bricks that already rest there.
    beam->SetActive(false);
    std::vector<Probe*> bricks;
    for (int i = 0; i < 3; ++i)
        bricks.push_back(
            Block("brick" + std::to_string(i), {-2.0f + 2.0f * float(i), 0}, {0.68f, 0.68f})->AddComponent<Probe>());
    GameObject* piece = Block("piece", {0, 3}, {0.5f, 0.5f});
    // The piece is itself a trigger, so this also covers one trigger noticing another.
    piece->GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto* body = piece->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* pieceSeen = piece->AddComponent<Probe>();
    Frames(2);
    EXPECT_TRUE(seen->hits.empty());

    beam->SetActive(true);
    Frames(2);
    EXPECT_EQ(seen->Count(Probe::TriggerEnter), 3);
    for (auto* b : bricks) EXPECT_EQ(b->Count(Probe::TriggerEnter, "beam"), 1);

    piece->transform->SetPosition({2, 0.1f});  // a kinematic piece moved in by code
    Frames(2);
    EXPECT_EQ(seen->Count(Probe::TriggerEnter, "piece"), 1);
    bricks[0]->gameObject->SetActive(false);
    Frames(2);
    EXPECT_EQ(seen->Count(Probe::TriggerExit, "brick0"), 1);
    beam->SetActive(false);
    Frames(2);
    // Still the one exit from brick0: the beam was off when its other pairs ended, so only their
    // side was told.
    EXPECT_EQ(seen->Count(Probe::TriggerExit), 1);
    EXPECT_EQ(pieceSeen->Count(Probe::TriggerExit, "beam"), 1);
    EXPECT_EQ(bricks[1]->Count(Probe::TriggerExit, "beam"), 1);

    beam->SetActive(true);
    Frames(2);
    // Three bricks, then the piece, then three again. brick0 is still off and stays out of the
    // second round.
    EXPECT_EQ(seen->Count(Probe::TriggerEnter), 7);  // brick1, brick2 and the piece again
    EXPECT_EQ(bricks[1]->Count(Probe::TriggerEnter, "beam"), 2);
    Destroy(beam);
    Frames(2);
    // This exit and brick2's date from when the beam was switched off; destroying it added none.
    EXPECT_EQ(pieceSeen->Count(Probe::TriggerExit, "beam"), 1);
    EXPECT_EQ(bricks[2]->Count(Probe::TriggerExit, "beam"), 1);
}

TEST_F(Physics, RaycastSeesOnlyItsLayerMask) {
    Block("near", {2, 0}, {0.5f, 4}, nullptr, kBrickLayer);
    Block("far", {4, 0}, {0.5f, 4}, nullptr, 16);
    GameObject* zone = Block("zone", {1, 0}, {0.5f, 4}, nullptr, kBrickLayer);
    zone->GetComponent<BoxCollider2D>()->SetTrigger(true);
    Block("zone2", {3, 0}, {0.5f, 4}, nullptr, kBrickLayer)->GetComponent<BoxCollider2D>()->SetTrigger(true);
    // A null `expect` means the ray must miss. Otherwise `x` is where it must land, from which the
    // distance and fraction are worked out: 1.75 from the origin with a length of 50 gives a
    // fraction of 0.035.
    struct Case {
        Vector2 origin;
        float distance;
        int mask;
        bool hitTriggers;
        const char* expect;
        float x;
    };
    const Case cases[] = {
        {{0, 0}, 50, Physics2D::AllLayers, false, "near", 1.75f},
        {{0, 0}, 50, 1 << 16, false, "far", 3.75f},
        {{0, 0}, 50, 1 << 3, false, nullptr, 0},
        {{0, 0}, 1.5f, Physics2D::AllLayers, false, nullptr, 0},
        {{0, 0}, 50, Physics2D::AllLayers, true, "zone", 0.75f},
        {{1.5f, 0}, 50, Physics2D::AllLayers, true, "near", 1.75f},  // a trigger past the first hit
        {{2, 1}, 50, Physics2D::AllLayers, false, "near", 2},        // starts inside: distance 0
    };
    for (const Case& c : cases) {
        // A static setting shared by all queries, so each case sets it for itself instead of
        // taking over the previous one's.
        Physics2D::queriesHitTriggers = c.hitTriggers;
        RaycastHit2D hit = Physics2D::Raycast(c.origin, {1, 0}, c.distance, c.mask);
        if (!c.expect) {
            EXPECT_FALSE(hit) << "mask " << c.mask << " distance " << c.distance;
            // A miss has no collider to look at, so the checks below are for hits only.
            continue;
        }
        ASSERT_TRUE(hit) << c.expect;
        EXPECT_EQ(hit.collider->gameObject->name, c.expect);
        EXPECT_EQ(hit.transform, hit.collider->transform);
        EXPECT_NEAR(hit.point.x, c.x, 1e-4f) << c.expect;
        EXPECT_NEAR(hit.distance, c.x - c.origin.x, 1e-4f) << c.expect;
        EXPECT_NEAR(hit.fraction, (c.x - c.origin.x) / c.distance, 1e-5f) << c.expect;
        // Each expected face looks back along the ray. A ray that starts inside has no face in
        // front of it and reports the reversed direction, which is -1 here as well.
        EXPECT_NEAR(hit.normal.x, -1, 1e-5f) << c.expect;
    }
    // Set off again so that the list below holds the two solids and neither of the zones. It must
    // come sorted by distance.
    Physics2D::queriesHitTriggers = false;
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 50);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject->name, "near");
    EXPECT_EQ(all[1].collider->gameObject->name, "far");
}

TEST_F(Physics, BoxCastOfDistanceZeroFindsExactlyTheOverlappingColliders) {
    // The cast box spans (-1, -1) to (1, 1).
    Block("inside", {0.5f, 0.5f}, {0.5f, 0.5f});
    // Covers x from 0.9 to 1.3, across the cast box's side at 1.
    Block("straddling", {1.1f, 0}, {0.4f, 0.4f});
    Block("skinGap", {1.215f, -0.6f}, {0.4f, 0.4f});  // 0.015 away: within Box2D's skin, not touching
    Block("far", {3, 0}, {0.4f, 0.4f});
    Block("pastTheSide", {1.25f, 0}, {0.1f, 0.1f});  // beyond x = 1; only the turned box reaches it
    Block("otherLayer", {0, -0.5f}, {0.4f, 0.4f}, nullptr, 5);
    GameObject* ring = GameObject::Create("ring");
    // The centre is 0.141 from the corner, less than the radius of 0.2. Its bounding box overlaps
    // much more, so only an exact test tells it from the clear ring.
    ring->transform->SetPosition({1.1f, 1.1f});  // its edge reaches past the corner (1, 1)
    ring->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    GameObject* clear = GameObject::Create("clearRing");
    clear->transform->SetPosition({1.2f, 1.2f});  // 0.08 short of the corner
    clear->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    // All layers but 5: otherLayer lies inside the box and would be found without this.
    const int mask = ~(1 << 5);

    // Turns hits or colliders into a set of names, so the comparisons don't depend on the order of
    // the results.
    auto names = [](const auto& list, auto name) {
        std::set<std::string> out;
        for (auto& e : list) out.insert(name(e));
        return out;
    };
    const std::set<std::string> expect{"inside", "straddling", "ring"};
    // With no direction and no distance the cast is an overlap test, which is why it must find the
    // same set as OverlapBoxAll below.
    auto hits = Physics2D::BoxCastAll({0, 0}, {2, 2}, 0, {0, 0}, 0, mask);
    EXPECT_EQ(names(hits, [](const RaycastHit2D& h) { return h.collider->gameObject->name; }), expect);
    for (auto& h : hits) EXPECT_EQ(h.distance, 0);
    auto over = Physics2D::OverlapBoxAll({0, 0}, {2, 2}, 0, mask);
    EXPECT_EQ(names(over, [](Collider2D* c) { return c->gameObject->name; }), expect);
    // The same box turned 45 degrees reaches (1.414, 0) but no longer the corner (1, 1).
    auto turned = Physics2D::OverlapBoxAll({0, 0}, {2, 2}, 45, mask);
    // The turned box holds the points with |x| + |y| up to 1.414. pastTheSide starts at 1.2 and is
    // in. skinGap's nearest corner, (1.015, -0.4), adds up to 1.415 and stays just out; the ring
    // is far beyond the slanted side.
    EXPECT_EQ(names(turned, [](Collider2D* c) { return c->gameObject->name; }),
              (std::set<std::string>{"inside", "straddling", "pastTheSide"}));
    auto circle = Physics2D::OverlapCircleAll({3, 0}, 0.25f);
    EXPECT_EQ(names(circle, [](Collider2D* c) { return c->gameObject->name; }), std::set<std::string>{"far"});
}

TEST_F(Physics, BoxCastSweepReportsTheNearestFaceFirst) {
    Block("first", {3, 0}, {0.5f, 2});
    Block("second", {5, 0}, {0.5f, 2});
    auto hits = Physics2D::BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject->name, "first");
    EXPECT_NEAR(hits[0].distance, 2.25f, 0.01f);  // box face at 0.5 meets the face at 2.75
    EXPECT_NEAR(hits[0].point.x, 2.75f, 0.01f);
    EXPECT_NEAR(hits[0].normal.x, -1, 0.01f);
    EXPECT_EQ(hits[1].collider->gameObject->name, "second");
    // The far block's face at 4.75 less the half width of 0.5. The sweep goes on through the first
    // block, so both are listed.
    EXPECT_NEAR(hits[1].distance, 4.25f, 0.01f);
}

// The ball touches the rotator from x = 0.75 to 1.25 and the brick at 1.56, after 0.156 s. The
// rotator is a trigger and doesn't turn it back, so it is crossed twice, and half a second is
// enough for the whole way there and back.
TEST_F(Physics, CallbacksCarryTheOtherObjectsLayerAndTag) {
    GameObject* brickObj = Block("brick", {2, 0}, {0.68f, 0.68f});
    brickObj->tag = "brick";
    auto* brick = brickObj->AddComponent<Probe>();
    GameObject* rot = Block("rotator", {1, 0}, {0.3f, 0.3f}, nullptr, 19);
    rot->tag = "rotator";
    rot->GetComponent<BoxCollider2D>()->SetTrigger(true);
    Rigidbody2D* ballRb = Ball("ball", {0, 0}, {10, 0});
    auto* ball = ballRb->gameObject->AddComponent<Probe>();
    Frames(30);

    // Through the rotator, off the brick, back through the rotator.
    ASSERT_EQ(ball->Count(Probe::TriggerEnter), 2);
    ASSERT_EQ(ball->Count(Probe::TriggerExit), 2);
    ASSERT_EQ(ball->Count(Probe::Collision), 1);
    for (auto& h : ball->hits) {
        if (h.kind == Probe::TriggerEnter) {
            EXPECT_EQ(h.layer, 19);
            EXPECT_EQ(h.tag, "rotator");
        }
        if (h.kind == Probe::Collision) {
            EXPECT_EQ(h.layer, kBrickLayer);
            EXPECT_EQ(h.tag, "brick");
            // Each side gets the normal pointing from the other object towards itself, so the ball
            // sees -1 where the brick sees 1 for the same contact.
            EXPECT_NEAR(h.normal.x, -1, 1e-4f);  // away from the brick's face
            EXPECT_EQ(h.rigidbody, nullptr);     // a static brick
        }
    }
    // Stops the test here if nothing arrived, since hits[0] is read below.
    ASSERT_EQ(brick->Count(Probe::Collision), 1);
    EXPECT_EQ(brick->hits[0].layer, kBallLayer);
    EXPECT_EQ(brick->hits[0].tag, "ball");
    EXPECT_NEAR(brick->hits[0].normal.x, 1, 1e-4f);
    EXPECT_EQ(brick->hits[0].rigidbody, ballRb);
    EXPECT_LT(ballRb->velocity().x, -9.9f);
}

TEST_F(Physics, TimeScaleZeroFreezesPhysics) {
    Rigidbody2D* ball = Ball("ball", {0, 0}, {3, 1});
    Frames(10);
    Vector3 at = ball->transform->position();
    Time::timeScale = 0;
    Frames(30);
    // Exact equality on purpose: while time stands still, neither the transform nor the body may
    // creep.
    EXPECT_EQ(ball->transform->position(), at);
    EXPECT_EQ(ball->position(), Vector2(at));
    Time::timeScale = 1;
    Frames(10);
    // Ten frames at 3 units/s make 0.5; the limit of 0.4 leaves room for a step more or less. It
    // also shows that the velocity survived the pause.
    EXPECT_GT(ball->transform->position().x, at.x + 0.4f);
}

class KnockoutOrder : public Physics, public ::testing::WithParamInterface<bool> {};

// One contact owes a callback to both sides. With Knockout on both, whichever is called first
// switches the other off, and the second call must then be dropped. With plain probes both calls
// arrive, which shows that the second one was really pending.
TEST_P(KnockoutOrder, ACallbackSwitchingTheOtherOffSuppressesItsPendingCallback) {
    const bool knock = GetParam();
    GameObject* brickObj = Block("brick", {1, 0}, {0.68f, 0.68f});
    Rigidbody2D* ball = Ball("ball", {0, 0}, {10, 0});
    int brickCalls = 0, ballCalls = 0;
    if (knock) {
        auto* kb = brickObj->AddComponent<Knockout>();
        auto* kl = ball->gameObject->AddComponent<Knockout>();
        Frames(20);
        brickCalls = kb->calls;
        ballCalls = kl->calls;
        // The test doesn't fix which side is told first, only that exactly one of them is left on.
        EXPECT_NE(brickObj->activeSelf(), ball->gameObject->activeSelf());  // only the first knocked
    } else {
        auto* pb = brickObj->AddComponent<Probe>();
        auto* pl = ball->gameObject->AddComponent<Probe>();
        Frames(20);
        brickCalls = pb->Count(Probe::Collision);
        ballCalls = pl->Count(Probe::Collision);
    }
    EXPECT_EQ(brickCalls + ballCalls, knock ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(KnockOrJustCount, KnockoutOrder, ::testing::Bool());

class DisabledBrick : public Physics, public ::testing::WithParamInterface<bool> {};

TEST_P(DisabledBrick, ABallPassesWhereASwitchedOffBrickWas) {
    const bool active = GetParam();
    GameObject* brick = Block("brick", {1, 0}, {0.68f, 0.68f});
    Frames(3);
    // Counted after a few frames, when the brick's body exists, so later changes in the count can
    // only come from the switching.
    const int bodies = physics->world().GetBodyCount();
    for (int i = 0; i < 5; ++i) {  // switching never makes or destroys bodies
        brick->SetActive(false);
        // A frame between the switches lets physics see each state; otherwise off and on again
        // could pass unnoticed.
        Frames(1);
        brick->SetActive(true);
        Frames(1);
    }
    EXPECT_EQ(physics->world().GetBodyCount(), bodies);
    brick->SetActive(active);
    Rigidbody2D* ball = Ball("ball", {0, 0}, {10, 0});
    // Half a second at 10 units/s is 5 units. A free ball ends near x = 5, while one that meets
    // the brick turns back at 0.56, hence limits of 3 and 0.6.
    Frames(30);
    if (active) {
        EXPECT_LT(ball->position().x, 0.6f);
    } else {
        EXPECT_GT(ball->position().x, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, DisabledBrick, ::testing::Bool());

// Setting the transform moves the body to the new place without treating the jump as motion. The
// path then goes on from (-3, 2) at the old velocity, and the tolerance of 0.03 allows for a step
// more or less.
TEST_F(Physics, BodyMovedByCodeKeepsItsVelocity) {
    Rigidbody2D* ball = Ball("ball", {0, 0}, {1, 0});
    Frames(10);
    ball->transform->SetPosition({-3, 2});
    Frames(30);
    Vector2 p = ball->position();
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.x, -3 + 0.5f, 0.03f);  // half a second at 1 unit/s
    EXPECT_NEAR(ball->velocity().x, 1, 1e-5f);
    EXPECT_NEAR(ball->transform->position().x, p.x, 1e-5f);
}

TEST_F(Physics, ColliderSizesFollowTheLossyScale) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform->SetLocalScale({2, 2, 1});
    GameObject* box = Block("box", {0, 0}, {1, 1}, parent->transform);
    Frames(1);
    Bounds b = box->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.size.x, 2, 1e-5f);
    // The unscaled box ends at 0.5, so 0.9 is inside only if the parent's scale of 2 reached the
    // shape.
    EXPECT_TRUE(box->GetComponent<BoxCollider2D>()->OverlapPoint({0.9f, 0}));
    parent->transform->SetLocalScale({3, 1, 1});
    Frames(1);
    b = box->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.size.x, 3, 1e-5f);
    EXPECT_NEAR(b.size.y, 1, 1e-5f);
    // At the earlier scale this point was inside, as the box reached y = 1; now it ends at 0.5.
    // The old shape must be gone and not merely added to.
    EXPECT_FALSE(box->GetComponent<BoxCollider2D>()->OverlapPoint({0, 0.7f}));
}

TEST_F(Physics, TriangleBricksBounceBallsOffTheirSlope) {
    // A right triangle whose slope faces up-left: a ball falling on it leaves to the left.
    GameObject* tri = GameObject::Create("triangle");
    tri->AddComponent<PolygonCollider2D>()->SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}});
    Rigidbody2D* ball = Ball("ball", {0, 2}, {0, -10});
    Frames(30);
    EXPECT_LT(ball->velocity().x, -9.0f);
    // The slope's normal is (-0.707, 0.707). Reflecting (0, -10) about it gives (-10, 0): the fall
    // turns wholly into leftward speed.
    EXPECT_NEAR(ball->velocity().magnitude(), 10, 0.01f);
}

TEST_F(Physics, BadShapesAreRefusedAndNamed) {
    GameObject* g = GameObject::Create("flat");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    // Three points on a line make no polygon. The frame must get through without a shape, and the
    // collider then contains no point.
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});  // no area
    Frames(1);
    EXPECT_FALSE(poly->OverlapPoint({1, 0}));
    // Layer 40 has no bit in a 32-bit mask, so it is left out and the valid layers around it still
    // count.
    EXPECT_EQ(LayerMask::GetMask({9, 40, 10}), (1 << 9) | (1 << 10));
    // A zero direction gives no ray to follow, so the result is empty.
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}, 5).empty());
}

// The nose has no rigidbody of its own, so its collider belongs to the ship's body. A single
// contact must then be told to the object with the collider and to the one with the body. The
// nose's front starts at 1.25 and meets the wall after 1.5 units, 0.3 s at this speed.
TEST_F(Physics, ChildColliderRidesItsParentsBodyAndReportsToBoth) {
    Block("wall", {3, 0}, {0.5f, 4}, nullptr, 0);
    GameObject* ship = GameObject::Create("ship");
    auto* rb = ship->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* shipProbe = ship->AddComponent<Probe>();
    GameObject* nose = GameObject::Create("nose", ship->transform);
    nose->transform->SetLocalPosition({1, 0});
    auto* c = nose->AddComponent<CircleCollider2D>();
    c->SetRadius(0.25f);
    c->SetSharedMaterial({1, 0});
    auto* noseProbe = nose->AddComponent<Probe>();
    rb->SetVelocity({5, 0});
    Frames(40);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_EQ(shipProbe->Count(Probe::Collision, "wall"), 1);
    EXPECT_EQ(noseProbe->Count(Probe::Collision, "wall"), 1);
    EXPECT_LT(rb->velocity().x, -4.9f);
    // The nose met the wall face (2.75) with the ship's centre 1.25 behind it.
    EXPECT_NEAR(nose->transform->position().x - ship->transform->position().x, 1, 1e-4f);
}

TEST_F(Physics, ARigidbodyAddedLaterTakesOverTheCollidersStaticBody) {
    GameObject* g = GameObject::Create("late");
    g->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Frames(3);
    const int bodies = physics->world().GetBodyCount();
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({2, 0});
    Frames(30);
    // The count is equal because the rigidbody's body came in and the static one left. One more
    // would mean the collider still had a second body at the old place.
    EXPECT_EQ(physics->world().GetBodyCount(), bodies);  // its own static body went away
    EXPECT_EQ(g->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    EXPECT_GT(g->transform->position().x, 0.9f);
    // Tested at the moved position, so the shape must have travelled with the new body.
    EXPECT_TRUE(g->GetComponent<CircleCollider2D>()->OverlapPoint(Vector2(g->transform->position())));
}

TEST_F(Physics, KinematicMovePositionArrivesInOneStepAndStops) {
    GameObject* g = GameObject::Create("paddle");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    g->AddComponent<BoxCollider2D>();
    Frames(3);
    rb->MovePosition({1, 0.5f});
    Frames(2);
    EXPECT_NEAR(rb->position().x, 1, 1e-4f);
    EXPECT_NEAR(g->transform->position().y, 0.5f, 1e-4f);
    // The move needs a velocity only while it lasts. If that were left on, the paddle would drift
    // past its target on later steps.
    EXPECT_EQ(rb->velocity(), Vector2());
}
