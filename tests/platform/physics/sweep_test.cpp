// Swept bodies against Box2D's solver: the same bounces off every shape, the same trigger
// events, and no ball through a wall however fast it goes.
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kBallLayer = 9;
constexpr int kBrickLayer = 10;
constexpr int kSensorLayer = 11;
constexpr float kRadius = 0.1f;

// What a ball hears, in order.
struct Ear : Component {
    struct Heard {
        char kind;  // 'c' collision, '+' trigger enter, '-' trigger exit
        std::string name;
        Vector2 normal, point, velocityAfter;
    };
    std::vector<Heard> heard;
    Rigidbody2D* rb = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        heard.push_back({'c', c.gameObject->name, c.contacts[0].normal, c.contacts[0].point, rb->velocity()});
    }
    void OnTriggerEnter2D(Collider2D* o) override { heard.push_back({'+', o->gameObject->name, {}, {}, {}}); }
    void OnTriggerExit2D(Collider2D* o) override { heard.push_back({'-', o->gameObject->name, {}, {}, {}}); }
    std::string Kinds() const {
        std::string s;
        for (auto& h : heard) s += h.kind;
        return s;
    }
};

struct SweepTest : ::testing::Test {
    std::unique_ptr<PhysicsSystem> physics;
    void SetUp() override { Boot(); }
    void TearDown() override {
        Engine::Shutdown();
        physics.reset();
    }
    void Boot() {
        if (physics) {
            Engine::Shutdown();
            physics.reset();
        }
        Engine::Boot();
        physics = std::make_unique<PhysicsSystem>();
        Engine::AddSystem(physics.get());
        Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kStep);
    }
    // A ball as the game's template makes one: a bullet that bounces at 1 without friction.
    static Ear* Ball(Vector2 at, Vector2 v, bool swept) {
        GameObject* g = GameObject::Create("Ball");
        g->layer = kBallLayer;
        g->transform->SetPosition(at);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetBullet(true);
        rb->SetFreezeRotation(true);
        rb->SetSwept(swept);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(kRadius);
        c->SetSharedMaterial({1, 0});
        rb->SetVelocity(v);
        auto* ear = g->AddComponent<Ear>();
        ear->rb = rb;
        return ear;
    }
    static GameObject* Box(const std::string& name, Vector2 at, Vector2 size, float angle = 0) {
        GameObject* g = GameObject::Create(name);
        g->layer = kBrickLayer;
        g->transform->SetPosition(at);
        g->transform->SetRotation(angle);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    static GameObject* Triangle(const std::string& name, Vector2 at, int corner) {
        // The right angle in one of the four corners of a 0.68 square, as the triangle bricks.
        const float h = 0.34f;
        std::vector<Vector2> all = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        all.erase(all.begin() + (corner + 2) % 4);
        GameObject* g = GameObject::Create(name);
        g->layer = kBrickLayer;
        g->transform->SetPosition(at);
        g->AddComponent<PolygonCollider2D>()->SetPoints(all);
        return g;
    }
    static GameObject* Sensor(const std::string& name, Vector2 at, Vector2 size) {
        GameObject* g = GameObject::Create(name);
        g->layer = kSensorLayer;
        g->transform->SetPosition(at);
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetSize(size);
        b->SetTrigger(true);
        g->AddComponent<Ear>();
        return g;
    }
};

float AngleBetween(Vector2 a, Vector2 b) {
    float d = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    return std::fabs(d) * Mathf::Rad2Deg;
}

// One ball fired at one obstacle from many directions and places, once through the solver and
// once swept: the first contact has the same normal and sends the ball the same way.
TEST_F(SweepTest, BouncesOffEveryShapeAsTheSolverDoes) {
    struct Shape {
        const char* name;
        int kind;  // 0 square brick, 1-4 triangle by corner, 5 long wall, 6 tilted box
    };
    const Shape shapes[] = {{"square", 0},    {"triangle0", 1}, {"triangle1", 2}, {"triangle2", 3},
                            {"triangle3", 4}, {"wall", 5},      {"tilted", 6}};
    int cases = 0, compared = 0;
    float worstDirection = 0, worstNormal = 0;
    for (const Shape& s : shapes)
        for (int a = 0; a < 24; ++a)
            for (float offset : {-0.25f, 0.0f, 0.2f})
                for (float speed : {12.0f, 48.0f}) {
                    float angle = (float(a) + 0.37f) * 15.0f * Mathf::Deg2Rad;
                    Vector2 dir(std::cos(angle), std::sin(angle));
                    Vector2 side(-dir.y, dir.x);
                    Vector2 start = dir * -1.6f + side * offset;
                    Ear::Heard first[2];
                    bool got[2] = {false, false};
                    for (int mode = 0; mode < 2; ++mode) {
                        Boot();
                        switch (s.kind) {
                            case 0: Box(s.name, {0, 0}, {0.68f, 0.68f}); break;
                            case 5: Box(s.name, {0, 0}, {0.3f, 6}); break;
                            case 6: Box(s.name, {0, 0}, {0.5f, 0.9f}, 27); break;
                            default: Triangle(s.name, {0, 0}, s.kind - 1);
                        }
                        if (!Physics2D::OverlapCircleAll(start, 2 * kRadius).empty()) break;  // starts inside
                        Ear* ball = Ball(start, dir * speed, mode == 1);
                        for (int i = 0; i < 40 && ball->heard.empty(); ++i) Steps(1);
                        if (!ball->heard.empty()) {
                            first[mode] = ball->heard.front();
                            got[mode] = true;
                        }
                    }
                    ++cases;
                    ASSERT_EQ(got[0], got[1]) << s.name << " angle " << a << " offset " << offset << " speed " << speed;
                    if (!got[0]) continue;
                    ++compared;
                    EXPECT_EQ(first[1].kind, 'c');
                    float dn = AngleBetween(first[0].normal, first[1].normal);
                    float dv = AngleBetween(first[0].velocityAfter, first[1].velocityAfter);
                    worstNormal = std::max(worstNormal, dn);
                    worstDirection = std::max(worstDirection, dv);
                    EXPECT_LT(dn, 3.0f) << s.name << " angle " << a << " offset " << offset << " speed " << speed;
                    EXPECT_LT(dv, 3.0f) << s.name << " angle " << a << " offset " << offset << " speed " << speed;
                    EXPECT_NEAR(first[1].velocityAfter.magnitude(), speed, speed * 1e-3f);
                    EXPECT_LT((first[0].point - first[1].point).magnitude(), 0.05f) << s.name << " angle " << a;
                }
    EXPECT_GT(compared, cases / 2);
    RecordProperty("worst_direction_deg", std::to_string(worstDirection));
    RecordProperty("worst_normal_deg", std::to_string(worstNormal));
}

// Hundreds of balls at four times the game's top speed and at Box2D's speed limit, in a walled
// box full of squares and triangles, for a minute of game time: none is ever outside the walls
// or inside a square brick.
TEST_F(SweepTest, NoBallLeavesTheBoardAtFourTimesTheSpeed) {
    const float halfW = 3.4f, halfH = 6.0f;
    Box("left", {-halfW - 0.15f, 0}, {0.3f, 2 * halfH + 0.6f});
    Box("right", {halfW + 0.15f, 0}, {0.3f, 2 * halfH + 0.6f});
    Box("top", {0, halfH + 0.15f}, {2 * halfW + 0.6f, 0.3f});
    Box("floor", {0, -halfH - 0.15f}, {2 * halfW + 0.6f, 0.3f});
    std::vector<Vector2> bricks;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            if ((r * 9 + c) % 3 == 1) continue;  // gaps, so balls get between the bricks
            Vector2 at(3.0f - 0.75f * float(c), -1.0f + 0.75f * float(r));
            if ((r + c) % 4 == 0) {
                Triangle("tri", at, (r + c) / 4 % 4);
            } else {
                Box("sq", at, {0.68f, 0.68f});
                bricks.push_back(at);
            }
        }
    Random::InitState(3);
    std::vector<Ear*> balls;
    for (int i = 0; i < 300; ++i) {
        float a = Random::Range(0.0f, 6.283f);
        float speed = i % 3 == 0 ? 99.0f : 48.0f;
        balls.push_back(Ball({Random::Range(-3.0f, 3.0f), Random::Range(-5.8f, -2.0f)},
                             {speed * std::cos(a), speed * std::sin(a)}, true));
    }
    long hits = 0;
    for (int step = 0; step < 3000; ++step) {
        Steps(1);
        for (Ear* b : balls) {
            Vector3 p = b->transform->position();
            ASSERT_LT(std::fabs(p.x), halfW - kRadius + 0.01f) << "step " << step;
            ASSERT_LT(std::fabs(p.y), halfH - kRadius + 0.01f) << "step " << step;
            for (Vector2 c : bricks)
                ASSERT_FALSE(std::fabs(p.x - c.x) < 0.2f && std::fabs(p.y - c.y) < 0.2f)
                    << "inside a brick, step " << step;
        }
    }
    for (Ear* b : balls) hits += long(b->heard.size());
    EXPECT_GT(hits, 300 * 100);
    for (Ear* b : balls) EXPECT_GT(b->rb->velocity().magnitude(), 47.0f);  // no speed lost
}

// Crossing a trigger, stopping inside one, switching off inside one: the ball and the trigger
// hear what they hear through the solver.
TEST_F(SweepTest, TriggerEventsMatchTheSolver) {
    struct Run {
        std::string ball, sensorA, sensorB;
    };
    auto run = [&](bool swept) {
        Boot();
        GameObject* a = Sensor("A", {0, 0}, {0.68f, 0.68f});
        GameObject* b = Sensor("B", {0, 3}, {0.68f, 0.68f});
        Box("wall", {0, 6}, {4, 0.3f});
        Ear* ball = Ball({0, -2}, {0, 12}, swept);
        Steps(60);                      // up through A and B, off the wall, down through B and A
        ball->rb->SetPosition({0, 3});  // into B
        ball->rb->SetVelocity({0, 0});
        Steps(3);
        ball->GetComponent<CircleCollider2D>()->SetEnabled(false);  // out of B without moving
        Steps(3);
        ball->GetComponent<CircleCollider2D>()->SetEnabled(true);
        Steps(3);
        ball->gameObject->SetActive(false);  // out of B again
        Steps(3);
        return Run{ball->Kinds(), a->GetComponent<Ear>()->Kinds(), b->GetComponent<Ear>()->Kinds()};
    };
    Run solver = run(false), swept = run(true);
    // The ball does not hear the exits of its own switched-off collider or object.
    EXPECT_EQ(solver.ball, "+-+-c+-+-++");
    EXPECT_EQ(swept.ball, solver.ball);
    EXPECT_EQ(solver.sensorA, "+-+-");
    EXPECT_EQ(swept.sensorA, solver.sensorA);
    EXPECT_EQ(solver.sensorB, "+-+-+-+-");
    EXPECT_EQ(swept.sensorB, solver.sensorB);
}

// Within one step a ball bounces off a wall and goes on to a brick or through a trigger that
// lies off the way it first went: what its second move meets counts as much as its first's.
TEST_F(SweepTest, TheMoveAfterABounceMeetsWhatTheFirstPathDidNot) {
    struct Case {
        bool sensor;
        const char* heard;
    } cases[] = {{false, "cc"}, {true, "c+"}};
    for (const Case& k : cases) {
        Boot();
        Box("wall", {0.35f, 0}, {0.1f, 3});
        if (k.sensor)
            Sensor("far", {-0.41f, 0.6f}, {0.38f, 0.6f});
        else
            Box("far", {-0.425f, 0.6f}, {0.35f, 0.6f});
        // 0.6 across and up a step: off the wall a third of the way, then up and back left.
        Ear* ball = Ball({0, 0}, {30, 30}, true);
        Steps(1);
        SCOPED_TRACE(k.heard);
        EXPECT_EQ(ball->Kinds(), k.heard);
        if (ball->heard.size() != 2) continue;
        EXPECT_EQ(ball->heard[0].name, "wall");
        EXPECT_EQ(ball->heard[1].name, "far");
    }
}

// A sleeping ball moved by code (a landed ball gliding home) passes triggers and bricks by.
TEST_F(SweepTest, ASleepingBallMovedByCodeNoticesNothing) {
    GameObject* gate = Sensor("gate", {0, 0}, {0.68f, 0.68f});
    Box("brick", {0, 2}, {0.68f, 0.68f});
    Ear* ball = Ball({0, -2}, {0, 0}, true);
    ball->rb->Sleep();
    for (int i = 0; i <= 40; ++i) {
        ball->transform->SetPosition({0, -2 + 0.1f * float(i)});
        Steps(1);
    }
    EXPECT_EQ(ball->Kinds(), "");
    EXPECT_EQ(gate->GetComponent<Ear>()->Kinds(), "");
}

// A swept ball scaled by code takes its new size at once for its own queries, asleep or not,
// and meets the wall with it at the next step.
TEST_F(SweepTest, AScaledBallTakesItsNewSize) {
    Box("wall", {0, 2}, {4, 0.2f});
    Ear* ball = Ball({0, 0}, {0, 0}, true);
    auto* c = ball->GetComponent<CircleCollider2D>();
    Steps(1);
    ball->rb->Sleep();
    ball->transform->SetLocalScale({4, 4, 1});
    EXPECT_NEAR(c->bounds().size.x, 8 * kRadius, 1e-4f);
    ball->transform->SetLocalScale({8, 8, 1});
    ball->rb->WakeUp();
    ball->rb->SetVelocity({0, 6});
    // Its edge reaches the wall's face (y 1.9) when its centre is a radius of 8 below.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60; ++i, Steps(1))
            if (ball->Kinds().find('c') != std::string::npos) return true;
        return false;
    }());
    EXPECT_NEAR(c->bounds().size.x, 16 * kRadius, 1e-4f);
    EXPECT_LT(ball->transform->position().y, 1.9f - 8 * kRadius + 0.1f);
}

// The swept balls keep what they may meet until a piece changes: a brick moved, switched off,
// switched on or made while a ball flies at it is met where it stands at that step, or not at all.
TEST_F(SweepTest, ABallMeetsThePiecesAsTheyStandNow) {
    struct Case {
        const char* what;
        float brickAt;  // where the brick starts (0: made later)
        void (*change)(GameObject* brick);
        float hitBelow;  // the brick's centre when the ball hits it (0: no hit, it meets the far wall)
    };
    const Case cases[] = {
        {"left alone", 3, [](GameObject*) {}, 3},
        {"moved up", 3,
         [](GameObject* b) {
             b->transform->SetPosition({0, 5});
         },
         5},
        {"moved down", 3,
         [](GameObject* b) {
             b->transform->SetPosition({0, 2});
         },
         2},
        {"switched off", 3, [](GameObject* b) { b->SetActive(false); }, 0},
        {"collider off", 3, [](GameObject* b) { b->GetComponent<BoxCollider2D>()->SetEnabled(false); }, 0},
        {"made", 0,
         [](GameObject*) {
             Box("late", {0, 4}, {0.68f, 0.68f});
         },
         4},
    };
    for (const Case& c : cases) {
        Boot();
        Box("far", {0, 9}, {4, 0.3f});
        GameObject* brick = c.brickAt ? Box("brick", {0, c.brickAt}, {0.68f, 0.68f}) : nullptr;
        Ear* ball = Ball({0, 0}, {0, 6}, true);
        Steps(5);  // in flight, the brick known to the sweep
        c.change(brick);
        float hitY = 0;
        std::string hit;
        for (int i = 0; i < 120 && hit.empty(); ++i) {
            Steps(1);
            if (!ball->heard.empty()) {
                hit = ball->heard.front().name;
                hitY = ball->heard.front().point.y;
            }
        }
        const float face = c.hitBelow ? c.hitBelow - 0.34f : 9 - 0.15f;
        EXPECT_EQ(hit, c.hitBelow ? (c.brickAt ? "brick" : "late") : "far") << c.what;
        EXPECT_NEAR(hitY, face, 0.02f) << c.what;
    }
}

// A ball far faster than a trigger is wide still enters and leaves it within the step.
TEST_F(SweepTest, AFastBallNeverSkipsATrigger) {
    GameObject* thin = Sensor("thin", {0, 0}, {4, 0.05f});
    Ear* ball = Ball({0.3f, -1}, {0, 90}, true);
    Steps(2);
    EXPECT_EQ(ball->Kinds(), "+-");
    EXPECT_EQ(thin->GetComponent<Ear>()->Kinds(), "+-");
}

// Swept bodies keep the rigid-body calls the game uses: sleeping stops them, a speed wakes
// them, MovePosition sweeps to its target for one step and keeps the velocity.
TEST_F(SweepTest, RigidbodyCallsBehaveAsForASolverBody) {
    Ear* ball = Ball({0, 0}, {10, 0}, true);
    Rigidbody2D* rb = ball->rb;
    Steps(1);
    EXPECT_NEAR(rb->position().x, 0.2f, 1e-5f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector2());
    Steps(2);
    EXPECT_NEAR(rb->position().x, 0.2f, 1e-5f);
    rb->SetVelocity({0, 5});
    EXPECT_FALSE(rb->IsSleeping());
    rb->MovePosition({1, 1});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 1, 1e-4f);
    EXPECT_NEAR(rb->position().y, 1, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vector2(0, 5));
    // Into the solver and back keeps place and speed.
    rb->SetSwept(false);
    Steps(1);
    EXPECT_NEAR(rb->position().y, 1.1f, 1e-4f);
    rb->SetSwept(true);
    Steps(1);
    EXPECT_NEAR(rb->position().y, 1.2f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vector2(0, 5));
}

// A swept body's Box2D body sits out of the solver's world and comes back into it with its
// collider: into the solver, the ball still bounces off a wall and enters a trigger; swept
// again, the same, and the solver's world holds only the board.
TEST_F(SweepTest, ABallMovedIntoTheSolverAndBackMeetsTheBoardBothWays) {
    Box("wall", {1, 0}, {0.2f, 4});
    GameObject* gate = Box("gate", {0.5f, 0}, {0.1f, 4});
    gate->GetComponent<BoxCollider2D>()->SetTrigger(true);
    gate->layer = kSensorLayer;
    Steps(1);
    const int board = physics->world().GetBodyCount();
    Ear* ball = Ball({0, 0}, {10, 0}, true);
    Steps(1);
    EXPECT_EQ(physics->world().GetBodyCount(), board);
    for (bool swept : {false, true}) {
        SCOPED_TRACE(swept ? "swept again" : "in the solver");
        ball->heard.clear();
        ball->rb->SetSwept(swept);
        ball->rb->SetVelocity({10, 0});
        Steps(10);
        EXPECT_EQ(ball->Kinds(), "+-c+-") << "through the gate, off the wall, back through the gate";
        EXPECT_LT(ball->rb->velocity().x, 0);
        EXPECT_EQ(physics->world().GetBodyCount(), board + (swept ? 0 : 1));
        ball->rb->SetPosition({0, 0});
        Steps(1);
    }
}
// A swept body has no Box2D body: what it answers for its state, its colliders' boxes and
// points must be what a body in the solver answers, and leaving the swept mode must hand that
// state to the body it gets.
TEST_F(SweepTest, ASweptBodyAnswersAsABodyInTheSolverDoes) {
    struct Side {
        Rigidbody2D* rb;
        CircleCollider2D* circle;
        BoxCollider2D* box;
    };
    auto make = [](bool swept) {
        GameObject* g = GameObject::Create(swept ? "swept" : "solver");
        g->layer = kBallLayer;
        g->transform->SetPosition(Vector2(0.3f, 0.4f));
        g->transform->SetRotation(30);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetSwept(swept);
        auto* circle = g->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.2f);
        circle->SetOffset({0.1f, 0});
        circle->SetDensity(3);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({0.4f, 0.2f});
        box->SetOffset({0, 0.3f});
        return Side{rb, circle, box};
    };
    Side solver = make(false), swept = make(true);
    const int board = physics->world().GetBodyCount();
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        Physics2D::SyncTransforms();
        EXPECT_FLOAT_EQ(swept.rb->mass(), solver.rb->mass());
        EXPECT_FLOAT_EQ(swept.rb->rotation(), solver.rb->rotation());
        EXPECT_FLOAT_EQ(swept.rb->angularVelocity(), solver.rb->angularVelocity());
        for (Collider2D* c : {static_cast<Collider2D*>(swept.circle), static_cast<Collider2D*>(swept.box)}) {
            Collider2D* twin = c == swept.circle ? static_cast<Collider2D*>(solver.circle) : solver.box;
            EXPECT_NEAR(c->bounds().center.x, twin->bounds().center.x, 1e-6f);
            EXPECT_NEAR(c->bounds().center.y, twin->bounds().center.y, 1e-6f);
            EXPECT_NEAR(c->bounds().size.x, twin->bounds().size.x, 1e-6f);
            EXPECT_NEAR(c->bounds().size.y, twin->bounds().size.y, 1e-6f);
            for (Vector2 p : {Vector2(0.55f, 0.45f), Vector2(0.3f, 0.7f), Vector2(0.1f, 0.4f), Vector2(0, 0)})
                EXPECT_EQ(c->OverlapPoint(p), twin->OverlapPoint(p)) << p.x << ", " << p.y;
        }
    };
    for (Side s : {solver, swept}) s.rb->SetMass(2.5f);
    same("a mass given");
    for (Side s : {solver, swept}) s.rb->SetUseAutoMass(true);
    same("mass from density and area");
    EXPECT_GT(swept.rb->mass(), 0);
    for (Side s : {solver, swept}) s.rb->SetAngularVelocity(45);
    same("spinning");
    for (Side s : {solver, swept}) s.box->SetDensity(0);
    same("the box weighs nothing");
    EXPECT_EQ(physics->world().GetBodyCount(), board) << "a swept body makes no Box2D body";
    swept.rb->SetSwept(false);
    same("into the solver");
    EXPECT_EQ(physics->world().GetBodyCount(), board + 1);
    for (Side s : {solver, swept}) s.rb->SetFreezeRotation(true);
    swept.rb->SetSwept(true);
    same("swept again, rotation frozen");
}
}  // namespace
