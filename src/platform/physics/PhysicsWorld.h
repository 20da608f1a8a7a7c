#pragma once
// Inside of the physics module: the Box2D world, the component lists, the transform sync,
// the contact record and the shape helpers. Only the physics .cpp files include this.
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/SweepMath.h"

// Where a collider's local points land in its body's frame.
struct ShapeFrame {
    const Transform* transform = nullptr;  // the collider's
    bool sameFrame = false;                // the collider sits on the body's own transform
    Vector3 scale{1, 1, 1};                // the collider's lossy scale
    b2Transform body;                      // the body's pose (when not the same frame)

    b2Vec2 Map(Vector2 local) const;
    float MapRadius(float r) const;
};

// One shape made by a collider (a small tagged union of Box2D shapes).
struct ShapeSlot {
    b2Shape::Type type = b2Shape::e_circle;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2Shape* get() {
        switch (type) {
            case b2Shape::e_polygon: return &polygon;
            case b2Shape::e_edge: return &edge;
            default: return &circle;
        }
    }
};

struct ShapeList {
    std::vector<ShapeSlot> slots;
    int count = 0;
    ShapeSlot& Add(b2Shape::Type t) {
        if (size_t(count) == slots.size()) slots.emplace_back();
        ShapeSlot& s = slots[size_t(count++)];
        s.type = t;
        return s;
    }
    void Clear() { count = 0; }
};

// A contact noticed inside the step, delivered after it.
struct ContactRecord {
    enum Kind : uint8_t { CollisionEnter, TriggerEnter, TriggerExit };
    Kind kind = CollisionEnter;
    uint8_t pointCount = 0;
    ColliderRef a, b;
    b2Vec2 normal{0, 0};  // from a towards b
    b2Vec2 points[2];
    b2Vec2 relativeVelocity{0, 0};  // b's velocity minus a's
};

// Room for one more entry in a list of one per body, collider or contact: grown by a quarter,
// as a doubled list may hold as many spare entries as a volley has balls.
template <class T>
void RoomForOne(std::vector<T>& list) {
    if (list.size() == list.capacity()) list.reserve(list.size() + list.size() / 4 + 16);
}

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Component hooks.
    void AddRigidbody(Rigidbody2D* rb);
    void RemoveRigidbody(Rigidbody2D* rb);
    void ApplyBodyState(Rigidbody2D* rb);  // enabled with its object and `simulated`
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void Queue(Collider2D* c);
    void ApplyOnState(Collider2D* c);  // enabled with its object, layer up to date
    void ApplyMaterial(Collider2D* c);
    void Teleport(b2Body* body, const Transform* t);
    // Swept bodies (Sweep.cpp): in and out of the solver, one step of casts, trigger exits.
    void SetSwept(Rigidbody2D* rb, bool on);
    void SweepAll(float dt);
    void EndTouches(Rigidbody2D* rb, const Collider2D* only = nullptr, bool report = true);
    // Areas (Areas.cpp): a collider or a body changed in a way an area may notice.
    void MarkArea(Collider2D* c);
    void MarkBody(Rigidbody2D* rb);
    // Drops every component (the world goes away with the system).
    void DetachAll();

    // Bodies follow transforms moved by code; pending colliders get their fixtures.
    void Sync();
    // The same for a swept body's colliders, which Sync leaves to the body's sweep.
    void FollowSwept(Rigidbody2D* rb);
    void Step(float dt);
    void Dispatch();
    void ClearContacts() { incoming_.clear(); }

    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    // A collider's name in records, and what a record's name stands for now (null once removed).
    ColliderRef RefOf(const Collider2D* c) const {
        return c->slot_ < slots_.size() ? ColliderRef{c->slot_, slots_[c->slot_].generation} : ColliderRef{};
    }
    Collider2D* Resolve(ColliderRef r) const {
        return r.slot < slots_.size() && slots_[r.slot].generation == r.generation ? slots_[r.slot].collider : nullptr;
    }
    // Radius of a fixture's true outline (Box2D adds a skin to polygons and edges).
    static float TrueRadius(const b2Fixture* f);
    // The layer a collider filters and is found with (an out-of-range layer counts as 0).
    static int EffectiveLayer(const Collider2D* c);
    // Whether a query with this mask may report the fixture.
    static bool QueryPasses(const b2Fixture* f, int layerMask);
    // Exact overlap of a query shape with a fixture child (touching counts), skins left out.
    static bool Overlaps(const b2Shape& shape, const b2Transform& xf, float shapeRadius, const b2Fixture* f,
                         int32 child, b2Vec2* witness = nullptr);
    // A fixture child's box, also for an area's (its body is out of Box2D's broad phase).
    static b2AABB FixtureBox(const b2Fixture* f, int32 child);
    // Box2D's queries, areas included (Areas.cpp).
    void QueryAABB(b2QueryCallback* callback, const b2AABB& box);
    void RayCast(b2RayCastCallback* callback, b2Vec2 p1, b2Vec2 p2);

    b2World world{b2Vec2(0, 0)};
    // Where a swept body's shapes stand: its last written position, its kept angle.
    static b2Transform SweptPose(const Rigidbody2D* rb) {
        return b2Transform(b2Vec2(rb->writtenX_, rb->writtenY_), b2Rot(rb->sweptAngle_));
    }

private:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    static bool FiltersCollide(const b2Filter& a, const b2Filter& b);

    void Build(Collider2D* c);
    void Reshape(Collider2D* c);
    bool FollowTransform(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void DetachFromRigidbody(Collider2D* c);
    void WakeSensorsNear(b2Body* moved);
    void Refilter(Collider2D* c);
    static constexpr uint16 kFilterOn = 1, kFilterHidden = 2;
    static b2Filter PackedFilter(const Collider2D* c);
    void CheckLayer(Collider2D* c);
    ShapeFrame FrameFor(const Collider2D* c, const Transform* bodyTransform) const;
    static Rigidbody2D* FindRigidbody(const Collider2D* c);
    static bool Hidden(const Collider2D* c);  // an area: a trigger on a static body of its own
    void DeliverCollision(Collider2D* self, Collider2D* other, const ContactRecord& r, bool selfIsA);
    void DeliverTrigger(Collider2D* self, Collider2D* other, bool enter);

    // What a swept body may meet this step: a fixture found in its swept box.
    struct SweepCandidate {
        b2Fixture* fixture;
        Collider2D* collider;
        b2DistanceProxy proxy;
        b2Transform xf;
        const sweep::Core* core;  // its proxy at xf (its entry's)
        b2AABB box;               // its shape's box (with skin)
        b2AABB reach;             // that box at xf grown by the mover's radius and more: a round mover's
                                  // centre that stays outside it can touch nothing
        ColliderRef ref;          // its collider's
        b2Vec2 velocity;          // of its body, counted still during the step
        float radius;             // the two shapes' radii together
        int rank;                 // its entry's
        bool sensor;
        bool touched;      // a trigger entered this step
        bool wasTouching;  // a trigger overlapped before this step
    };
    void Sweep(Rigidbody2D* rb, float dt);
    // Out of Box2D (swept: no body, its state kept in its fields, its colliders' shapes held by
    // them) or back into Box2D's world (a body made from that state, fixtures made anew).
    void MoveBody(Rigidbody2D* rb, bool toSwept);
    // A body's definition from a rigid body's fields, switched off (its state turns it on).
    static b2BodyDef BodyDef(const Rigidbody2D* rb, b2Vec2 position, float angle, float spin);
    void RecordTrigger(ContactRecord::Kind kind, Collider2D* self, Collider2D* other);

    // What swept bodies can meet, one entry per proxy of the sweep tree (a fixture's child),
    // with what a candidate needs of it, taken once a step.
    struct SweepEntry {
        b2Fixture* fixture;
        b2AABB box;           // its shape's (as the tree was made)
        b2AABB fat;           // the tree's box for it
        int rank;             // its place in the tree's depth-first order, the order a query reports
        SweepCandidate base;  // a candidate without the mover's part
        sweep::Core core;
    };
    void BuildSweepTree();
    void BuildSweepGrid();
    // Into sweepFound_, in the tree's query order: the entries whose tree box overlaps `box`;
    // the entries whose shape box overlaps a move's `path` and whose tree box overlaps
    // `within`, `more` leaving out those the path queries since the last without it reported.
    // The grid's cells hold each entry where its shape box lies.
    void QuerySweepGrid(const b2AABB& box);
    void QuerySweepPath(const b2AABB& path, const b2AABB& within, bool more);
    template <class Keep>
    void WalkSweepGrid(const b2AABB& cells, bool more, Keep&& keep);

    // Areas' overlaps with static and kinematic colliders (Areas.cpp).
    bool AreaMeets(b2Fixture* area, b2Fixture* other);
    bool AreaOverlaps(const Collider2D* area, const Collider2D* other);
    void ForgetArea(Collider2D* c);  // removed: exits for what it touched
    void PlaceArea(Collider2D* c);   // its proxies follow its on state, pose and shape
    void DropAreaProxies(Collider2D* c);
    void UpdateAreas();

    std::vector<Rigidbody2D*> rigidbodies_;
    std::vector<Rigidbody2D*> swept_;
    // The passes of every step over the bodies and colliders the solver moves leave the swept
    // ones (a volley's balls) alone: these lists are rigidbodies_ without the swept bodies and
    // colliders_ without their colliders, in the same order, made again after a change.
    void RefreshFixedLists();
    void FixedListsChanged() { fixedListsFresh_ = false; }
    std::vector<Rigidbody2D*> solverBodies_;
    std::vector<Collider2D*> fixedColliders_;
    bool fixedListsFresh_ = false;
    std::vector<SweepCandidate> candidates_;
    sweep::HitOrder mayHit_;  // a round mover's candidates that may be its first hit
    b2Vec2 reachGrow_{0, 0};  // how far a candidate's reach box grows past its own (this sweep's mover)
    // What swept bodies can meet, in a tree of its own, made anew when one of its boxes
    // changes: Box2D's tree also holds everything they pass by (a volley's laser beams, say).
    // The swept bodies query a grid of cells over the same boxes, which reports what the tree
    // would, in its order: ties between two shapes (adjacent bricks) go the same way.
    b2DynamicTree sweepTree_;
    std::vector<int32> sweepProxies_;
    std::vector<SweepEntry> sweepEntries_;
    std::vector<std::pair<b2Fixture*, b2AABB>> sweepKey_, sweepKeyNext_;  // what the tree holds
    b2Vec2 gridOrigin_{0, 0};
    float gridCell_ = 1;
    int gridColumns_ = 0, gridRows_ = 0;
    std::vector<int> cellStart_, cellEntries_;  // each cell's entries, by rank
    std::vector<uint32_t> entrySeen_;           // query stamp that last reported an entry
    uint32_t queryStamp_ = 0;
    std::vector<int> sweepFound_;
    std::vector<Collider2D*> colliders_;
    // Every collider in the world by slot; a slot's generation moves on when its collider
    // leaves, so records naming it read as nothing. Free slots are taken again.
    struct ColliderSlot {
        Collider2D* collider = nullptr;
        uint32_t generation = 0;
    };
    std::vector<ColliderSlot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Collider2D*> queue_, queueWork_;
    // Recorded in the step, delivered after it (a volley's step records up to a contact a
    // ball or so).
    ContactRecord& NewRecord();
    std::vector<ContactRecord> incoming_;
    bool dispatching_ = false;
    ShapeList scratch_;
    uint64_t matrixVersion_ = 0;
    bool sleepySensors_ = false;       // a sleeping dynamic body carries a trigger
    std::vector<Collider2D*> areas_;   // areas that are on or still touch something
    std::vector<Collider2D*> marked_;  // colliders changed since the last area update
    bool areasChanged_ = false;
    // Areas that are on, out of Box2D's broad phase, where a row beam would pair with every
    // column beam it crosses.
    b2DynamicTree areaTree_;
};
