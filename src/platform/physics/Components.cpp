// Rigidbody2D, the colliders and their shapes, LayerMask, and the PhysicsSystem that owns the world.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Set by the PhysicsSystem constructor and cleared by its destructor. Components reach the world
// through it when they wake, so it is null both before a system exists and after it is gone.
PhysicsSystem* gInstance = nullptr;

// Null is a normal answer: the caller then leaves its world_ unset, and the PhysicsSystem
// constructor later picks up the components that have awake_ but no world_. The warning is given
// once per run, naming only the first component that hit this.
PhysicsWorld* CurrentWorld(const Component* c) {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) return &s->impl();
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("physics: '" + c->name() + "' woke with no PhysicsSystem; its body waits for one");
    }
    return nullptr;
}
}  // namespace

// --- Rigidbody2D -------------------------------------------------------------------------
void Rigidbody2D::Awake() {
    // Set before the lookup and even when there is no world, because the PhysicsSystem constructor
    // uses this flag to find the bodies that are waiting for it.
    awake_ = true;
    if (PhysicsWorld* w = CurrentWorld(this)) w->AddRigidbody(this);
}
void Rigidbody2D::OnEnable() {
    if (world_) world_->ApplyBodyState(this);
}
void Rigidbody2D::OnDisable() {
    if (world_) world_->ApplyBodyState(this);
}
void Rigidbody2D::OnDestroy() {
    if (world_) world_->RemoveRigidbody(this);
}

// Puts mass_ onto the Box2D body. ResetMassData first works out mass, centre and inertia from the
// fixtures; with auto mass that is the result. Otherwise the inertia is scaled with the mass so
// the shape's mass distribution stays the same: fixtures giving mass 4 and inertia 2 with mass_ 1
// end as mass 1 and inertia 0.5. It must run again after any Box2D call that resets the mass data.
void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (autoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    float m = std::max(mass_, 1e-4f);
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        // Without fixture mass there is nothing to scale, and the ratio above would divide by
        // zero. The body becomes a point mass at its origin, and zero inertia means torques do not
        // turn it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    // Compared before type_ is overwritten; setting the same type again must not touch the spin or
    // the awake flag of a swept body.
    const bool changed = t != type_;
    type_ = t;
    if (Bodiless() && changed) {  // as Box2D changes a body's type
        if (t == RigidbodyType2D::Static) sweptSpin_ = 0;
        sweptBodyAwake_ = t != RigidbodyType2D::Static;
    }
    if (!body_) return;
    b2BodyType bt = t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                    : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
    if (body_->GetType() != bt) body_->SetType(bt);
    // SetType makes Box2D recompute the mass from the fixtures, so the chosen mass has to be put
    // back.
    ApplyMass();
    if (world_) world_->MarkBody(this);
}
// The solver changes a body's velocity at contacts, so the body is asked while there is one.
// velocity_ is the real value only for a swept body or before a body exists.
Vector2 Rigidbody2D::velocity() const {
    if (!body_ || swept_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}
void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (swept_) {
        if (v.x != 0 || v.y != 0) sweptAwake_ = true;  // as Box2D wakes a body given a speed
        return;
    }
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}
void Rigidbody2D::SetSwept(bool on) {
    // With a world the switch goes through it, since a swept body has no Box2D body. Without one
    // there is nothing to convert and the flag alone is enough.
    if (on == swept_) return;
    if (world_)
        world_->SetSwept(this, on);
    else
        swept_ = on;
}
// Callers see degrees per second, while Box2D and sweptSpin_ use radians. angularVelocity_ already
// holds degrees, so it is returned unconverted.
float Rigidbody2D::angularVelocity() const {
    if (Bodiless()) return sweptSpin_ * Mathf::Rad2Deg;
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float d) {
    angularVelocity_ = d;
    if (body_) body_->SetAngularVelocity(d * Mathf::Deg2Rad);
    // A static body takes no spin, so for one the call only changes the stored angularVelocity_. A
    // spin of 0 is stored without waking the body.
    if (Bodiless() && type_ != RigidbodyType2D::Static) {  // as Box2D sets a body's spin
        if (d != 0) sweptBodyAwake_ = true;
        sweptSpin_ = d * Mathf::Deg2Rad;
    }
}
void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}
void Rigidbody2D::SetBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}
void Rigidbody2D::SetFreezeRotation(bool on) {
    if (Bodiless() && on != freezeRotation_) sweptSpin_ = 0;  // as Box2D does
    freezeRotation_ = on;
    if (body_) {
        body_->SetFixedRotation(on);
        // SetFixedRotation resets the mass data, which would replace a set mass with the one
        // derived from density.
        ApplyMass();
    }
}
void Rigidbody2D::SetDrag(float d) {
    drag_ = d;
    if (body_) body_->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}
// Gives the mass in effect for a dynamic body. Static and kinematic bodies have none in the
// solver, so they report the set value, or 0 with auto mass on; callers that divide by the result
// need a lower bound.
float Rigidbody2D::mass() const {
    if (Bodiless() && type_ == RigidbodyType2D::Dynamic) return SweptMass();
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return autoMass_ ? 0.0f : mass_;
}
// The mass Box2D would give a dynamic body with these colliders' shapes (its fixture list
// holds the last made first).
float Rigidbody2D::SweptMass() const {
    // The same lower bound as in ApplyMass, so a body keeps its mass when it changes between swept
    // and solver mode.
    if (!autoMass_) return std::max(mass_, 1e-4f);
    float m = 0;
    // Colliders and their shapes are both walked backwards to add the masses in the fixture list's
    // order. Float sums depend on order, so another order could differ in the last digits.
    for (auto c = colliders_.rbegin(); c != colliders_.rend(); ++c) {
        if ((*c)->density_ == 0) continue;
        for (size_t s = (*c)->shapes_.size(); s-- > 0;) {
            b2MassData md;
            (*c)->shapes_[s]->ComputeMass(&md, (*c)->density_);
            m += md.mass;
        }
    }
    return m > 0 ? m : 1.0f;
}
void Rigidbody2D::SetMass(float m) {
    // Written as a negated comparison so that NaN is refused as well; the old mass stays in force.
    if (!(m > 0)) {
        Log::Error("Rigidbody2D on '" + name() + "': mass must be above 0, got " + std::to_string(m));
        return;
    }
    mass_ = m;
    ApplyMass();
}
void Rigidbody2D::SetUseAutoMass(bool on) {
    autoMass_ = on;
    ApplyMass();
}
void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    if (world_) world_->ApplyBodyState(this);
}
void Rigidbody2D::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
    if (Bodiless() && !on && type_ != RigidbodyType2D::Static) sweptBodyAwake_ = true;  // as Box2D does
}
// SetAwake(false) clears the velocity of a Box2D body by itself. The other two cases keep their
// velocity in velocity_, which has to be cleared here.
void Rigidbody2D::Sleep() {
    if (swept_) {
        sweptAwake_ = false;
        velocity_ = {};
    } else if (body_) {
        body_->SetAwake(false);
    } else {
        velocity_ = {};
    }
}
void Rigidbody2D::WakeUp() {
    if (swept_)
        sweptAwake_ = true;
    else if (body_)
        body_->SetAwake(true);
}
// A static body is never reported as asleep, and neither is a component whose body does not exist
// yet.
bool Rigidbody2D::IsSleeping() const {
    if (swept_) return !sweptAwake_;
    return body_ && body_->GetType() != b2_staticBody && !body_->IsAwake();
}
Vector2 Rigidbody2D::position() const {
    if (!body_ || swept_) return Vector2(transform->position());
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}
void Rigidbody2D::SetPosition(Vector2 p) {
    // Only x and y belong to physics; z is carried over so the object keeps its depth.
    transform->SetPosition(Vector3(p.x, p.y, transform->position().z));
    if (!body_ && !Bodiless()) return;
    if (body_) body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
    // Records the pose just written together with the transform's stamp. The stamp is read after
    // the transform was set, so it covers this write and the move counts as already taken into the
    // body.
    writtenX_ = p.x;
    writtenY_ = p.y;
    stamp_ = transform->changeStamp();
}
float Rigidbody2D::rotation() const {
    if (Bodiless()) return sweptAngle_ * Mathf::Rad2Deg;
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform->rotation();
}
void Rigidbody2D::MovePosition(Vector2 p) {
    // A static body, or one not yet in a world, is teleported at once. Otherwise only the target
    // is stored, and a second call before the step replaces the first.
    if ((!body_ && !Bodiless()) || type_ == RigidbodyType2D::Static) return SetPosition(p);
    moving_ = true;
    moveTarget_ = p;
}
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (swept_) {
        // A force acts over one step; the mass is the body's.
        float m = std::max(mass(), 1e-4f);
        // The speed change is f * h / m. With mass 2 and a step of 0.02, a force of 10 adds 0.1,
        // while an impulse of 10 adds 5 whatever the step length.
        float h = mode == ForceMode2D::Impulse ? 1.0f : Time::fixedDeltaTime;
        SetVelocity(velocity_ + f * (h / m));
        return;
    }
    // With no body the force is dropped, not kept for later.
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else
        body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

// --- Collider2D --------------------------------------------------------------------------
// Room for the usual one fixture from the start: pooled objects are made ahead and built at
// their first use, which must not allocate in steady play.
Collider2D::Collider2D() { fixtures_.reserve(1); }
Collider2D::~Collider2D() = default;

void Collider2D::Awake() {
    // As with bodies, this marks the collider as waiting when there is no system yet.
    awake_ = true;
    if (PhysicsWorld* w = CurrentWorld(this)) w->AddCollider(this);
}
void Collider2D::OnEnable() {
    if (world_) world_->ApplyOnState(this);
}
void Collider2D::OnDisable() {
    if (world_) world_->ApplyOnState(this);
}
void Collider2D::OnDestroy() {
    if (world_) world_->RemoveCollider(this);
}

void Collider2D::GeometryChanged() {
    // Before the fixtures exist there is nothing to refresh, as building reads the current values.
    // Afterwards the change is only queued, so several setters in a row lead to one later update.
    if (!world_ || !built_) return;
    reshape_ = true;
    world_->Queue(this);
}
void Collider2D::SetTrigger(bool on) {
    // A real change costs new fixtures, so setting the same value returns early.
    if (trigger_ == on) return;
    trigger_ = on;
    if (world_ && built_) {
        rebuild_ = true;
        world_->Queue(this);
    }
}
void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    GeometryChanged();
}
void Collider2D::SetSharedMaterial(PhysicsMaterial2D m) {
    material_ = m;
    if (world_ && built_) world_->ApplyMaterial(this);
}
void Collider2D::SetDensity(float d) {
    // Zero is allowed and gives a collider that adds no mass; negative values and NaN are refused
    // and the old density stays.
    if (!(d >= 0)) {
        Log::Error("Collider2D on '" + name() + "': density must be 0 or more, got " + std::to_string(d));
        return;
    }
    density_ = d;
    if (world_ && built_) world_->ApplyMaterial(this);
}
Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once built, the owner found at that time is the answer. Until then the search starts at the
    // collider's own object and climbs the parents, so the nearest Rigidbody2D wins.
    if (built_) return rb_;
    for (const Transform* t = transform; t; t = t->parent())
        if (auto* rb = t->gameObject->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}
bool Collider2D::OverlapPoint(Vector2 p) const {
    if (!world_) return false;
    // Transforms moved by code must reach the bodies first, or the test would use old poses. Swept
    // bodies are brought up to date separately in the next line.
    world_->Sync();
    if (rb_ && rb_->swept()) world_->FollowSwept(rb_);
    for (auto* f : fixtures_)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    if (!shapes_.empty()) {
        // The shapes of a swept collider are stored in the body's frame, so they need the body's
        // pose. Edge shapes have no inside, so TestPoint is false for them here and in the
        // fixtures above.
        const b2Transform xf = PhysicsWorld::SweptPose(rb_);
        for (size_t i = 0; i < shapes_.size(); ++i)
            if (shapes_[i]->TestPoint(xf, b2Vec2(p.x, p.y))) return true;
    }
    return false;
}
Bounds Collider2D::bounds() const {
    if (world_) world_->Sync();
    if (world_ && rb_ && rb_->swept()) world_->FollowSwept(rb_);
    // A collider with no shapes gives a box of zero size at its transform.
    if (fixtures_.empty() && shapes_.empty()) return {transform->position(), Vector3()};
    // Starts inside out, so the first point added sets both corners.
    b2Vec2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    auto add = [&](b2Vec2 p, float r) {
        lo = b2Min(lo, p - b2Vec2(r, r));
        hi = b2Max(hi, p + b2Vec2(r, r));
    };
    auto addShape = [&](const b2Shape* s, const b2Transform& xf, float r) {
        switch (s->m_type) {
            case b2Shape::e_circle: add(b2Mul(xf, static_cast<const b2CircleShape*>(s)->m_p), r); break;
            case b2Shape::e_polygon: {
                auto* p = static_cast<const b2PolygonShape*>(s);
                // Growing each corner by the radius in x and y gives the exact box of the rounded
                // polygon.
                for (int i = 0; i < p->m_count; ++i) add(b2Mul(xf, p->m_vertices[i]), r);
                break;
            }
            case b2Shape::e_edge: {
                auto* e = static_cast<const b2EdgeShape*>(s);
                add(b2Mul(xf, e->m_vertex1), r);
                add(b2Mul(xf, e->m_vertex2), r);
                break;
            }
            default: break;
        }
    };
    for (auto* f : fixtures_) addShape(f->GetShape(), f->GetBody()->GetTransform(), PhysicsWorld::TrueRadius(f));
    if (!shapes_.empty()) {
        const b2Transform xf = PhysicsWorld::SweptPose(rb_);
        for (size_t i = 0; i < shapes_.size(); ++i) {
            const b2Shape* s = shapes_[i];
            // m_radius of a polygon or edge without rounding still holds b2_polygonRadius, Box2D's
            // collision skin, which would make the bounds too large. Only a circle's m_radius is
            // its real size.
            addShape(s, xf, s->m_type == b2Shape::e_circle ? s->m_radius : EdgeRoundness());
        }
    }
    // A circle of radius 0.5 at (2, 1) gives lo (1.5, 0.5) and hi (2.5, 1.5), so centre (2, 1) and
    // size (1, 1).
    b2Vec2 c = 0.5f * (lo + hi), sz = hi - lo;
    return {Vector3(c.x, c.y, transform->position().z), Vector3(sz.x, sz.y, 0)};
}

// --- shapes ------------------------------------------------------------------------------
namespace {
// A convex polygon from mapped points; false (with the reason logged) when it cannot be one.
bool MakePolygon(ShapeList& out, const b2Vec2* pts, int n, float edgeRadius, const char* kind,
                 const std::string& owner) {
    if (n < 3 || n > b2_maxPolygonVertices) {
        Log::Error(std::string(kind) + " on '" + owner + "': needs 3 to " + std::to_string(b2_maxPolygonVertices) +
                   " points, has " + std::to_string(n));
        return false;
    }
    // Checks every pair, not just neighbours, since Box2D merges points that nearly coincide and
    // could be left with too few. Distances are compared squared, hence the squared slop.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (b2DistanceSquared(pts[i], pts[j]) < b2_linearSlop * b2_linearSlop) {
                Log::Error(std::string(kind) + " on '" + owner + "': points " + std::to_string(i) + " and " +
                           std::to_string(j) + " (after scaling) are closer than " + std::to_string(b2_linearSlop));
                return false;
            }
    // Sum of cross products around the outline: twice the signed area. The triangle (-0.5, -0.5),
    // (0.5, -0.5), (0, 0.5) gives 0.5 + 0.25 + 0.25 = 1, an area of 0.5. The sign depends on the
    // winding, which a mirroring scale flips, so only the absolute value is tested.
    float area2 = 0;
    for (int i = 0; i < n; ++i) area2 += b2Cross(pts[i], pts[(i + 1) % n]);
    if (std::fabs(area2) < b2_linearSlop * b2_linearSlop) {
        Log::Error(std::string(kind) + " on '" + owner + "': the points enclose no area");
        return false;
    }
    // The slot is taken only after all checks have passed, so a refused polygon leaves the list as
    // it was.
    ShapeSlot& s = out.Add(b2Shape::e_polygon);
    s.polygon.Set(pts, n);
    // Set keeps only the corners of the convex hull, so a smaller count means at least one point
    // was not a corner.
    if (s.polygon.m_count < n)
        Log::Warning(std::string(kind) + " on '" + owner + "': the points are not convex; using their hull");
    s.polygon.m_radius = edgeRadius > 0 ? edgeRadius : b2_polygonRadius;
    return true;
}
}  // namespace

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    GeometryChanged();
}
void CircleCollider2D::MakeShapes(const ShapeFrame& fr, ShapeList& out) const {
    float r = fr.MapRadius(radius_);
    // Tested after scaling, so a scale that shrinks the radius to 0 is caught too. No shape is
    // added then.
    if (!(r > 0)) {
        Log::Error("CircleCollider2D on '" + name() + "': radius must be above 0 (scaled: " + std::to_string(r) + ")");
        return;
    }
    ShapeSlot& s = out.Add(b2Shape::e_circle);
    s.circle.m_p = fr.Map(offset());
    s.circle.m_radius = r;
}

// The size is stored unchecked; a bad one is reported and skipped when MakeShapes runs.
void BoxCollider2D::SetSize(Vector2 sz) {
    size_ = sz;
    GeometryChanged();
}
void BoxCollider2D::SetEdgeRadius(float r) {
    edgeRadius_ = std::max(0.0f, r);
    GeometryChanged();
}
void BoxCollider2D::MakeShapes(const ShapeFrame& fr, ShapeList& out) const {
    if (!(size_.x > 0 && size_.y > 0)) {
        Log::Error("BoxCollider2D on '" + name() + "': size must be above 0 in x and y, got (" +
                   std::to_string(size_.x) + ", " + std::to_string(size_.y) + ")");
        return;
    }
    // Corners go counterclockwise from the lower left, each mapped on its own. Size (2, 1) with
    // offset (0.5, 0) gives x from -0.5 to 1.5 and y from -0.5 to 0.5 before mapping.
    Vector2 h = size_ * 0.5f, o = offset();
    b2Vec2 pts[4] = {fr.Map({o.x - h.x, o.y - h.y}), fr.Map({o.x + h.x, o.y - h.y}), fr.Map({o.x + h.x, o.y + h.y}),
                     fr.Map({o.x - h.x, o.y + h.y})};
    MakePolygon(out, pts, 4, edgeRadius_, "BoxCollider2D", name());
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    GeometryChanged();
}
void PolygonCollider2D::MakeShapes(const ShapeFrame& fr, ShapeList& out) const {
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = int(points_.size());
    // Copying stops at the array's end, but n keeps the true count, so MakePolygon rejects a list
    // that is too long before reading any point.
    for (int i = 0; i < n && i < b2_maxPolygonVertices; ++i) pts[i] = fr.Map(points_[size_t(i)] + offset());
    MakePolygon(out, pts, n, 0, "PolygonCollider2D", name());
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    GeometryChanged();
}
void EdgeCollider2D::SetEdgeRadius(float r) {
    edgeRadius_ = std::max(0.0f, r);
    GeometryChanged();
}
void EdgeCollider2D::MakeShapes(const ShapeFrame& fr, ShapeList& out) const {
    if (points_.size() < 2) {
        Log::Error("EdgeCollider2D on '" + name() + "': needs at least 2 points, has " +
                   std::to_string(points_.size()));
        return;
    }
    // n points make n - 1 separate edge shapes.
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        b2Vec2 p = fr.Map(points_[i] + offset()), q = fr.Map(points_[i + 1] + offset());
        // A segment this short is degenerate for Box2D. Only it is skipped; its neighbours keep
        // their own end points, leaving a gap smaller than the slop.
        if (b2DistanceSquared(p, q) < b2_linearSlop * b2_linearSlop) {
            Log::Warning("EdgeCollider2D on '" + name() + "': segment " + std::to_string(i) +
                         " is too short; left out");
            continue;
        }
        ShapeSlot& s = out.Add(b2Shape::e_edge);
        s.edge.SetTwoSided(p, q);
        s.edge.m_radius = edgeRadius_ > 0 ? edgeRadius_ : b2_polygonRadius;
    }
}

// --- LayerMask ---------------------------------------------------------------------------
int LayerMask::GetMask(std::initializer_list<int> layers) {
    uint32_t mask = 0;
    for (int l : layers) {
        if (l < 0 || l > 31) {
            Log::Error("LayerMask.GetMask: layer " + std::to_string(l) + " is outside 0..31; left out");
            continue;
        }
        // The shift is unsigned so that layer 31 is well defined. Layers 0 and 3 give 1 | 8 = 9; a
        // mask with layer 31 is negative as an int, but its bits are right.
        mask |= 1u << l;
    }
    return int(mask);
}

// --- PhysicsSystem -----------------------------------------------------------------------
PhysicsSystem::PhysicsSystem() {
    Physics2D::ResetSettings();
    impl_ = std::make_unique<PhysicsWorld>();
    gInstance = this;
    // Components that woke before there was a system join this one.
    PhysicsWorld* w = impl_.get();
    // Colliders are held back until the walk has added all waiting bodies, so a collider met
    // before its Rigidbody2D still finds that body in the world.
    std::vector<Collider2D*> waiting;
    detail::ForEachObject([&](GameObject* g) {
        for (auto& c : g->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->awake_ && !rb->world_) {
                w->AddRigidbody(rb);
                // OnEnable did nothing for these bodies while world_ was null, so their on or off
                // state is applied now.
                w->ApplyBodyState(rb);
            } else if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->awake_ && !col->world_) {
                waiting.push_back(col);
            }
        }
    });
    for (auto* c : waiting) w->AddCollider(c);
}

PhysicsSystem::~PhysicsSystem() {
    // Cleared only if it still points here, so destroying an older system does not unhook a newer
    // one. DetachAll then runs while the world still exists, as impl_ is destroyed after this body
    // ends.
    if (gInstance == this) gInstance = nullptr;
    impl_->DetachAll();
}

PhysicsSystem* PhysicsSystem::Instance() { return gInstance; }

void PhysicsSystem::PhysicsStep() { impl_->Step(Time::fixedDeltaTime); }
// Separate from PhysicsStep because the world is locked while it steps; callbacks run here may
// change bodies and colliders.
void PhysicsSystem::DispatchContacts() { impl_->Dispatch(); }
void PhysicsSystem::OnSceneUnloaded() { impl_->ClearContacts(); }
b2World& PhysicsSystem::world() { return impl_->world; }
