#pragma once
// 2D physics on Box2D: rigid bodies, colliders, layers, contact callbacks and queries.
//
// World units are Box2D metres; gravity is zero unless set. Bodies and fixtures are made once
// per component and switched on and off with their object's activation. A collider with no
// Rigidbody2D on its object or a parent gets a body of its own: static for solid colliders, a
// hidden dynamic one for triggers, so that a trigger notices static colliders moved into it or
// enabled inside it (Box2D reports nothing between two static or kinematic bodies).
//
// Contacts are recorded during the world step and delivered after it (the world is locked
// while it steps): OnCollisionEnter2D for solid contacts, OnTriggerEnter2D / OnTriggerExit2D
// when either collider is a trigger, to every live component of both objects.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SmallList.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;
class Collider2D;
class PhysicsWorld;
class Rigidbody2D;
struct ShapeFrame;
struct ShapeList;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

struct PhysicsMaterial2D {
    float bounciness = 0;  // restitution, 0 (dead) to 1 (keeps its speed)
    float friction = 0.4f;
};

// An axis-aligned box in world space (z is unused by 2D physics).
struct Bounds {
    Vector3 center;
    Vector3 size;
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    bool Contains(Vector2 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

// A collider as the world's contact and touch records name it: its slot in the world and the
// slot's generation, so a record that outlives the collider reads as nothing.
struct ColliderRef {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const ColliderRef&) const = default;
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // from the other collider towards this object
};

// What OnCollisionEnter2D receives: `collider`, `gameObject`, `rigidbody` and `transform` are
// the other side's; `otherCollider` is the receiver's own collider.
struct Collision2D {
    GameObject* gameObject = nullptr;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    // The other body's velocity minus the receiver's, at the first contact point, as the
    // two met (before the contact was solved).
    Vector2 relativeVelocity;
    ContactPoint2D contacts[2];
    int contactCount = 0;
    Transform* transform = nullptr;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;      // away from the surface hit
    float distance = 0;  // from the origin along the cast
    float fraction = 0;  // distance / cast length
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

class Rigidbody2D final : public Component {
public:
    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Continuous collision also against other moving bodies (fast balls).
    bool isBullet() const { return bullet_; }
    void SetBullet(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // A swept body leaves Box2D's solver: each step it moves along its velocity by shape casts
    // against the world, bouncing off solid colliders (restitution and friction mixed as
    // Box2D mixes them) and passing through triggers, with the same collision and trigger
    // callbacks a body in the solver gets. Made for balls, which meet only still things:
    // swept bodies pass through one another, other moving bodies count as still during a
    // step, and queries do not find swept bodies.
    bool swept() const { return swept_; }
    void SetSwept(bool on);
    // Mass is 1 unless auto mass is on (then density x area of the colliders).
    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return autoMass_; }
    void SetUseAutoMass(bool on);
    // A body that is not simulated is out of the world (no contacts, no queries).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);
    // Sleeping stops the body and zeroes its velocity until it is woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    Vector2 position() const;
    void SetPosition(Vector2 p);  // teleports body and transform, keeps the velocity
    float rotation() const;       // degrees
    // Moves the body to `p` during the next step (kinematic and dynamic bodies sweep there,
    // so they collide on the way).
    void MovePosition(Vector2 p);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    // A trigger a swept body's collider overlaps (its enter was reported, its exit not yet).
    struct Touch {
        ColliderRef self, other;
    };

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsSystem;
    void ApplyMass();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    bool bullet_ = false;
    bool freezeRotation_ = false;
    float drag_ = 0, angularDrag_ = 0.05f;
    float mass_ = 1;
    bool autoMass_ = false;
    bool simulated_ = true;
    bool sleepingAllowed_ = true;
    Vector2 velocity_;  // kept until the body exists
    float angularVelocity_ = 0;

    bool awake_ = false;  // Awake ran (the body exists once a system is there)
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    SmallList<Collider2D*, 1> colliders_;  // attached to this body (nearly always one)
    uint64_t stamp_ = 0;                   // transform stamp the body pose was taken from
    float writtenX_ = 0, writtenY_ = 0, writtenAngle_ = 0;
    bool moving_ = false;  // MovePosition pending
    Vector2 moveTarget_;
    bool swept_ = false;    // moved by casts, out of the solver
    bool sweptOn_ = false;  // swept and taking part (active, simulated)
    bool sweptAwake_ = true;
    // A swept body has no Box2D body: what a body would keep of its state is kept here (the
    // pose is the transform's, last written in writtenX_ and writtenY_) and goes into the
    // body made when it leaves the swept mode.
    bool sweptBodyAwake_ = true;  // the flag a body would carry (the sweep uses sweptAwake_)
    float sweptAngle_ = 0;        // radians
    float sweptSpin_ = 0;         // radians per second
    bool Bodiless() const { return swept_ && world_; }
    float SweptMass() const;
    SmallList<Touch, 2> touching_;  // swept: triggers overlapped now (kSweptTouches of room inside)
};

// A swept collider's shapes (it has no fixtures): the first in place, any further ones (an
// edge collider's segments) in a list of their own, so a ball holds one circle and two pointers.
class OwnShapes {
public:
    bool empty() const { return !first_; }
    size_t size() const { return first_ ? 1 + (rest_ ? rest_->size() : 0) : 0; }
    b2Shape* operator[](size_t i) const { return i == 0 ? first_.get() : (*rest_)[i - 1].get(); }
    void push_back(std::unique_ptr<b2Shape> s);
    void clear();

private:
    std::unique_ptr<b2Shape> first_;
    std::unique_ptr<std::vector<std::unique_ptr<b2Shape>>> rest_;
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool on);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    PhysicsMaterial2D sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterial2D m);
    float density() const { return density_; }
    void SetDensity(float d);
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    Bounds bounds() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Shape parameters changed: the fixtures are updated before the next step or query.
    void GeometryChanged();
    // Appends this collider's shapes, mapped into the body's frame.
    virtual void MakeShapes(const ShapeFrame& frame, ShapeList& out) const = 0;
    // Rounding added around polygon and edge shapes (0: none).
    virtual float EdgeRoundness() const { return 0; }

private:
    friend class PhysicsWorld;
    friend class PhysicsSystem;
    friend class Physics2D;
    friend class Rigidbody2D;

    bool trigger_ = false;
    Vector2 offset_;
    PhysicsMaterial2D material_;
    float density_ = 1;

    bool awake_ = false;
    PhysicsWorld* world_ = nullptr;
    bool built_ = false;          // fixtures exist
    bool rebuild_ = false;        // fixtures must be made anew (attachment or trigger changed)
    bool reshape_ = false;        // geometry must be refreshed
    bool queued_ = false;         // in the world's dirty list
    bool on_ = false;             // takes part in contacts and queries
    int layer_ = 0;               // layer the contact filter uses
    uint32_t slot_ = UINT32_MAX;  // in the world's slots while it is in the world
    Rigidbody2D* rb_ = nullptr;   // body owner, or null
    b2Body* ownBody_ = nullptr;   // own static body (solid, or an area when a trigger)
    std::vector<b2Fixture*> fixtures_;
    // On a swept body (which has no Box2D body): its shapes in the body's frame, in place of
    // fixtures; the filter and the material are read from the collider itself.
    OwnShapes shapes_;
    uint64_t stamp_ = 0;  // transform stamp the geometry and pose were taken from
    Vector3 builtScale_{1, 1, 1};
    bool areaMarked_ = false;  // changed since the last area update
    bool inAreas_ = false;     // in the world's list of areas
    // An area's lists, made with its first use: most colliders (a volley's balls) are none.
    struct AreaLists {
        std::vector<Weak<Collider2D>> touching;  // what it overlaps now
        std::vector<int32_t> proxies;            // while on: its proxies in the area tree
    };
    std::unique_ptr<AreaLists> area_;
    AreaLists& Area() {
        if (!area_) area_ = std::make_unique<AreaLists>();
        return *area_;
    }
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void MakeShapes(const ShapeFrame& frame, ShapeList& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);

protected:
    void MakeShapes(const ShapeFrame& frame, ShapeList& out) const override;
    float EdgeRoundness() const override { return edgeRadius_; }

private:
    Vector2 size_{1, 1};
    float edgeRadius_ = 0;
};

// A convex polygon of 3 to 8 points (a triangle brick, say), in the object's local space.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void MakeShapes(const ShapeFrame& frame, ShapeList& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
};

// An open polyline of two-sided segments.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);

protected:
    void MakeShapes(const ShapeFrame& frame, ShapeList& out) const override;
    float EdgeRoundness() const override { return edgeRadius_; }

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
};

struct LayerMask {
    // Mask of the given layers (0 to 31).
    static int GetMask(std::initializer_list<int> layers);
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Queries see trigger colliders.
    static inline bool queriesHitTriggers = true;
    // A cast that starts inside a collider reports it at distance 0.
    static inline bool queriesStartInColliders = true;

    // First hit along the ray; an empty hit when nothing is there.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = AllLayers);
    // Every collider along the ray, nearest first, one hit each.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int layerMask = AllLayers);
    // A box swept along `direction`; distance 0 (or no direction) is an overlap test of the box.
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angleDegrees, Vector2 direction,
                                                float distance = Infinity, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees,
                                                  int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = AllLayers);

    // The collision matrix: layers a and b pass through each other while ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static Vector2 gravity() { return gravity_; }
    static void SetGravity(Vector2 g);
    // Moves bodies to their transforms now (steps and queries do this themselves).
    static void SyncTransforms();
    // Collision matrix, gravity and query switches back to their starting values.
    static void ResetSettings();

private:
    friend class PhysicsWorld;
    static bool LayersCollide(int a, int b) { return (collides_[a] >> b) & 1u; }
    static inline uint32_t collides_[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                            ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                            ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    static inline uint64_t matrixVersion_ = 0;
    static inline Vector2 gravity_{0, 0};
};

// Owns the Box2D world and plugs physics into the frame: before each step the bodies follow
// transforms moved by code, after it dynamic bodies write their poses back and the recorded
// contacts are delivered. The app makes one per boot; constructing it resets Physics2D's
// settings, so scene layer settings go after it.
class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system of this boot, or null.
    static PhysicsSystem* Instance();

    void PhysicsStep() override;
    void DispatchContacts() override;
    void OnSceneUnloaded() override;

    // The Box2D world, for diagnostics (body counts) and tools.
    b2World& world();
    // Inside of the physics module.
    PhysicsWorld& impl() { return *impl_; }

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    friend class Collider2D;
    std::unique_ptr<PhysicsWorld> impl_;
};
