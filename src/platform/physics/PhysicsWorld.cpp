// The Box2D world behind the components: building fixtures, following transforms, stepping,
// recording contacts during the step and delivering them after it.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSettings.h"

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Absolute tolerance on each axis, so rounding left by mapping a shape again does not count as a
// change: 0.5 and 0.5000005 are equal here, 0.5 and 0.50001 are not.
bool Near(b2Vec2 a, b2Vec2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }
bool Near(float a, float b) { return std::fabs(a - b) < 1e-6f; }

// Lets Reshape leave an unchanged shape alone. Vertices are compared index by index, so the same
// polygon starting at another corner counts as different. Types outside the switch never match and
// so always read as changed.
bool SameShape(const b2Shape* a, const b2Shape* b) {
    if (a->m_type != b->m_type || !Near(a->m_radius, b->m_radius)) return false;
    switch (a->m_type) {
        case b2Shape::e_circle:
            return Near(static_cast<const b2CircleShape*>(a)->m_p, static_cast<const b2CircleShape*>(b)->m_p);
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(a);
            auto* q = static_cast<const b2PolygonShape*>(b);
            if (p->m_count != q->m_count) return false;
            for (int i = 0; i < p->m_count; ++i)
                if (!Near(p->m_vertices[i], q->m_vertices[i])) return false;
            return true;
        }
        case b2Shape::e_edge: {
            auto* p = static_cast<const b2EdgeShape*>(a);
            auto* q = static_cast<const b2EdgeShape*>(b);
            return Near(p->m_vertex1, q->m_vertex1) && Near(p->m_vertex2, q->m_vertex2);
        }
        default: return false;
    }
}

// A copy of a shape of its own (a swept collider's, which has no fixture to hold it).
std::unique_ptr<b2Shape> OwnCopy(const b2Shape* src) {
    switch (src->m_type) {
        case b2Shape::e_polygon: return std::make_unique<b2PolygonShape>(*static_cast<const b2PolygonShape*>(src));
        case b2Shape::e_edge: return std::make_unique<b2EdgeShape>(*static_cast<const b2EdgeShape*>(src));
        // Anything that is neither polygon nor edge is taken for a circle; the cast is only valid
        // if no other type, such as a chain, comes here.
        default: return std::make_unique<b2CircleShape>(*static_cast<const b2CircleShape*>(src));
    }
}

// Assigns over the existing object, so whoever holds the pointer (a fixture, for one) keeps a
// valid one. Both must already have the same concrete type, as only src's type is looked at;
// Reshape checks that beforehand.
void CopyShape(b2Shape* dst, const b2Shape* src) {
    switch (src->m_type) {
        case b2Shape::e_circle: *static_cast<b2CircleShape*>(dst) = *static_cast<const b2CircleShape*>(src); break;
        case b2Shape::e_polygon: *static_cast<b2PolygonShape*>(dst) = *static_cast<const b2PolygonShape*>(src); break;
        case b2Shape::e_edge: *static_cast<b2EdgeShape*>(dst) = *static_cast<const b2EdgeShape*>(src); break;
        default: break;
    }
}

// Removes every occurrence and keeps the order of the rest. A value that is not in the list is no
// error, which RemoveRigidbody relies on when it erases a body that was never swept from swept_.
template <class List, class T>
void Erase(List& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The size is read again on each pass, so a component added by a callback is reached in the same
// delivery. Whether a component is active is tested just before its own call, so one callback can
// silence those after it.
template <class F>
void Deliver(GameObject* go, Component::PhysicsCallback kind, F&& call) {
    // By index: a callback may add components to its object.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* comp = go->components()[i].get();
        if (comp->isActiveAndEnabled() && comp->Listens(kind)) call(comp);
    }
}
}  // namespace

// --- a swept collider's shapes ---
void OwnShapes::push_back(std::unique_ptr<b2Shape> s) {
    // The first shape sits in the object itself and the vector is only allocated for a second one,
    // so a collider with a single shape pays for no list.
    if (!first_) {
        first_ = std::move(s);
        return;
    }
    if (!rest_) rest_ = std::make_unique<std::vector<std::unique_ptr<b2Shape>>>();
    rest_->push_back(std::move(s));
}
void OwnShapes::clear() {
    first_.reset();
    rest_.reset();
}

// --- shape frames ------------------------------------------------------------------------
b2Vec2 ShapeFrame::Map(Vector2 local) const {
    // On the body's own transform, position and rotation are already in the body's pose, so only
    // scale is left to apply: local (0.5, 1) at scale (2, 3) gives (1, 3). A child's point goes
    // out to world space and back through the inverse of the body's pose, which brings in its
    // offset and rotation.
    if (sameFrame) return {local.x * scale.x, local.y * scale.y};
    Vector3 w = transform->TransformPoint(Vector3(local));
    return b2MulT(body, b2Vec2(w.x, w.y));
}
// A circle cannot become an ellipse, so the larger axis wins, and a mirrored axis counts by its
// size: radius 0.5 at scale (-2, 1) gives 1.
float ShapeFrame::MapRadius(float r) const { return r * std::max(std::fabs(scale.x), std::fabs(scale.y)); }

// --- world -------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    Vector2 g = Physics2D::gravity();
    world.SetGravity(b2Vec2(g.x, g.y));
    // Starts equal to the current version, so the first Sync does not refilter everything for a
    // matrix that has not changed since.
    matrixVersion_ = Physics2D::matrixVersion_;
    candidates_.reserve(kSweptCandidates);
    mayHit_.Reserve(kSweptCandidates);
    sweepProxies_.reserve(kSweepTreeProxies);
    incoming_.reserve(kContactsReserved);
    areas_.reserve(kAreasReserved);
    marked_.reserve(kAreasReserved);
}

PhysicsWorld::~PhysicsWorld() { DetachAll(); }

// Cuts the components loose so that they can outlive the world: each pointer they hold to a body,
// fixture or the world is cleared. Nothing is destroyed in Box2D here, and no exit callbacks are
// recorded.
void PhysicsWorld::DetachAll() {
    for (auto* rb : rigidbodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    for (auto* c : colliders_) {
        DropAreaProxies(c);
        c->slot_ = UINT32_MAX;
        c->world_ = nullptr;
        c->ownBody_ = nullptr;
        c->rb_ = nullptr;
        c->fixtures_.clear();
        c->shapes_.clear();
        c->built_ = c->on_ = c->queued_ = false;
        if (c->area_) c->area_->touching.clear();
        c->areaMarked_ = c->inAreas_ = false;
    }
    for (auto* rb : swept_) rb->touching_.clear();
    areas_.clear();
    marked_.clear();
    rigidbodies_.clear();
    FixedListsChanged();
    swept_.clear();
    colliders_.clear();
    slots_.clear();
    freeSlots_.clear();
    queue_.clear();
    incoming_.clear();
}

// For polygons and edges Box2D's m_radius is only a thin collision skin, not part of the visible
// shape, so the collider's own roundness is used instead. A fixture without a collider counts as
// having sharp corners.
float PhysicsWorld::TrueRadius(const b2Fixture* f) {
    if (f->GetType() == b2Shape::e_circle) return f->GetShape()->m_radius;
    const Collider2D* c = ColliderOf(f);
    return c ? c->EdgeRoundness() : 0.0f;
}

// Folds a layer outside 0..31 to 0, so it can be used as a shift count and a matrix index: 35
// gives 0, 31 stays 31. It reads the layer last taken over by Build or CheckLayer, not the
// object's current one.
int PhysicsWorld::EffectiveLayer(const Collider2D* c) {
    int l = c->layer_;
    return l >= 0 && l < 32 ? l : 0;
}

bool PhysicsWorld::QueryPasses(const b2Fixture* f, int layerMask) {
    const Collider2D* c = ColliderOf(f);
    if (!c || !c->on_) return false;
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
    // The mask is shifted as unsigned so that bit 31 behaves like the others. A collider on layer
    // 3 passes mask 8, since 8 >> 3 is 1, and fails mask 4.
    return (uint32_t(layerMask) >> EffectiveLayer(c)) & 1u;
}

bool PhysicsWorld::Overlaps(const b2Shape& shape, const b2Transform& xf, float shapeRadius, const b2Fixture* f,
                            int32 child, b2Vec2* witness) {
    b2DistanceInput in;
    in.proxyA.Set(&shape, 0);
    in.proxyB.Set(f->GetShape(), child);
    in.transformA = xf;
    in.transformB = f->GetBody()->GetTransform();
    // Measures between the bare cores and subtracts the radii by hand below, because Box2D's own
    // radii would add the polygon skin. A circle of radius 0.5 whose centre is 0.4 from a sharp
    // box gives -0.1, an overlap; at 0.6 it gives 0.1, none.
    in.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be zero on a first call.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // The nearest point on the fixture's core in world space, without its radius: for a circle
    // that is the centre, not the rim.
    if (witness) *witness = out.pointB;
    return out.distance - shapeRadius - TrueRadius(f) < kOverlapSlop;
}

// True for a trigger that has no rigid body above it. It depends on ownBody_, so it only gives the
// right answer once Build has settled which body the collider sits on.
bool PhysicsWorld::Hidden(const Collider2D* c) { return c->ownBody_ && c->trigger_; }

Rigidbody2D* PhysicsWorld::FindRigidbody(const Collider2D* c) {
    // The search starts at the collider's own object, and the nearest body wins. A Rigidbody2D not
    // registered with a world is passed over, and the search goes on to the parents.
    for (const Transform* t = c->transform; t; t = t->parent()) {
        auto* rb = t->gameObject->GetComponent<Rigidbody2D>();
        if (rb && rb->world_) return rb;
    }
    return nullptr;
}

ShapeFrame PhysicsWorld::FrameFor(const Collider2D* c, const Transform* bodyTransform) const {
    ShapeFrame f;
    f.transform = c->transform;
    f.scale = c->transform->lossyScale();
    f.sameFrame = bodyTransform == c->transform;
    // The body's pose is left unset when both transforms are the same, as Map does not read it
    // then.
    if (!f.sameFrame) {
        Vector3 p = bodyTransform->position();
        f.body.Set(b2Vec2(p.x, p.y), bodyTransform->rotation() * Mathf::Deg2Rad);
    }
    return f;
}

// --- rigid bodies ------------------------------------------------------------------------
b2BodyDef PhysicsWorld::BodyDef(const Rigidbody2D* rb, b2Vec2 position, float angle, float spin) {
    b2BodyDef def;
    def.type = ToB2(rb->type_);
    def.position = position;
    def.angle = angle;
    def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    def.angularVelocity = spin;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.allowSleep = rb->sleepingAllowed_;
    def.fixedRotation = rb->freezeRotation_;
    def.bullet = rb->bullet_;
    def.gravityScale = rb->gravityScale_;
    def.enabled = false;  // switched on with its object
    // The way back from a Box2D body to its component; Teleport uses it to note the new pose. The
    // static bodies made in Build leave it at zero.
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    return def;
}

void PhysicsWorld::AddRigidbody(Rigidbody2D* rb) {
    Vector3 p = rb->transform->position();
    const b2BodyDef def = BodyDef(rb, b2Vec2(p.x, p.y), rb->transform->rotation() * Mathf::Deg2Rad,
                                  rb->angularVelocity_ * Mathf::Deg2Rad);
    // Must be set before the subtree is walked below, since FindRigidbody skips bodies without a
    // world and would not find this one.
    rb->world_ = this;
    if (rb->swept_) {  // no Box2D body while swept: its state stays in its fields
        rb->body_ = nullptr;
        rb->sweptAngle_ = def.angle;
        rb->sweptSpin_ = def.angularVelocity;
        rb->sweptBodyAwake_ = def.type != b2_staticBody;
    } else {
        rb->body_ = world.CreateBody(&def);
    }
    // The stamp and the written pose describe where the body starts, so the next Sync sees no move
    // by code and the next Step writes nothing back until the body really moves.
    rb->stamp_ = rb->transform->changeStamp();
    rb->writtenX_ = p.x;
    rb->writtenY_ = p.y;
    rb->writtenAngle_ = def.angle;
    RoomForOne(rigidbodies_);
    rigidbodies_.push_back(rb);
    FixedListsChanged();
    if (rb->swept_) {
        RoomForOne(swept_);
        swept_.push_back(rb);
        rb->touching_.reserve(kSweptTouches);
    }
    rb->ApplyMass();
    // Colliders below it that sit on another body now belong to this one. Its own subtree is
    // walked, not every collider: a pool growing by N balls would cost N times the world.
    std::vector<Collider2D*> moved, found;
    std::vector<const Transform*> open{rb->transform};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        found.clear();
        t->gameObject->GetComponents(found);
        // Only built colliders need moving. One not yet built looks for its body in Build and will
        // find this one by itself.
        for (auto* c : found)
            if (c->world_ == this && c->built_ && FindRigidbody(c) != c->rb_) moved.push_back(c);
        for (auto* ch : t->children()) open.push_back(ch);
    }
    if (moved.size() > 1) {  // queued in the world's own order, as a pass over it would
        std::vector<Collider2D*> ordered;
        for (auto* c : colliders_)
            if (std::find(moved.begin(), moved.end(), c) != moved.end()) ordered.push_back(c);
        moved.swap(ordered);
    }
    for (auto* c : moved) {
        // Without the flag Sync would find the collider already built and drop it from the queue
        // untouched.
        c->rebuild_ = true;
        Queue(c);
    }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D* rb) {
    // Works on a copy because the body's own list is emptied first. The colliders forget their
    // fixtures before the body is destroyed, as Box2D frees those with it, and are then queued so
    // that the next Build finds another body further up or makes a static one.
    const std::vector<Collider2D*> attached(rb->colliders_.begin(), rb->colliders_.end());
    rb->colliders_.clear();
    for (auto* c : attached) {
        c->fixtures_.clear();  // they go with the body
        c->shapes_.clear();
        c->built_ = c->on_ = false;
        c->rb_ = nullptr;
        if (!c->IsDestroyed()) Queue(c);
    }
    EndTouches(rb, nullptr, false);  // gone: no exits, as Box2D's for a destroyed body
    if (rb->body_) world.DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    Erase(rigidbodies_, rb);
    FixedListsChanged();
    Erase(swept_, rb);
}

void PhysicsWorld::ApplyBodyState(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b && !rb->Bodiless()) return;
    bool on = rb->isActiveAndEnabled() && rb->simulated_;
    if (rb->swept_) {
        // Out of Box2D's world; the sweep moves it while it is on.
        if (on && !rb->sweptOn_) {
            rb->sweptOn_ = true;
            rb->sweptAwake_ = true;  // as a dynamic body switched on wakes
            rb->stamp_ = rb->transform->changeStamp();
        } else if (!on && rb->sweptOn_) {
            rb->sweptOn_ = false;
            EndTouches(rb);
        }
        return;
    }
    if (on) {
        // The pose is brought up to date before the body is enabled, so its boxes enter the broad
        // phase at the new place and it makes no contacts at the old one.
        uint64_t s = rb->transform->changeStamp();
        if (s != rb->stamp_) {
            rb->stamp_ = s;
            Teleport(b, rb->transform);
        }
        if (!b->IsEnabled()) {
            b->SetEnabled(true);
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
        }
    } else if (b->IsEnabled()) {
        b->SetEnabled(false);
    }
}

void PhysicsWorld::Teleport(b2Body* body, const Transform* t) {
    Vector3 p = t->position();
    float a = t->rotation() * Mathf::Deg2Rad;
    b2Vec2 cur = body->GetPosition();
    // An exact comparison, so a body already in place skips SetTransform and its broad-phase
    // update.
    if (cur.x == p.x && cur.y == p.y && body->GetAngle() == a) return;
    body->SetTransform(b2Vec2(p.x, p.y), a);  // keeps the velocity
    // Recording the pose keeps Step from writing the same values back to the transform. Static
    // bodies owned by a collider carry no component and skip this.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) {
        rb->writtenX_ = p.x;
        rb->writtenY_ = p.y;
        rb->writtenAngle_ = a;
    }
}

// --- colliders ---------------------------------------------------------------------------
void PhysicsWorld::AddCollider(Collider2D* c) {
    c->world_ = this;
    // Takes the most recently freed slot first, so the table only grows when none is free. The
    // slot keeps the generation it got when it was freed.
    if (!freeSlots_.empty()) {
        c->slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        c->slot_ = uint32_t(slots_.size());
        RoomForOne(slots_);
        slots_.emplace_back();
    }
    slots_[c->slot_].collider = c;
    RoomForOne(colliders_);
    colliders_.push_back(c);
    FixedListsChanged();
    Queue(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    // Touches and fixtures go first because both steps still need c->rb_: one to find the swept
    // body, the other to apply its mass again. DetachFromRigidbody then clears it.
    if (c->rb_ && c->rb_->swept_) EndTouches(c->rb_, c, false);
    ForgetArea(c);
    DestroyFixtures(c);
    DetachFromRigidbody(c);
    if (c->ownBody_) world.DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
    c->world_ = nullptr;
    c->on_ = c->queued_ = false;
    ColliderSlot& slot = slots_[c->slot_];
    slot.collider = nullptr;
    // A reference recorded for the old collider must not find the slot's next owner: one taken at
    // generation 4 no longer matches once the slot is at 5. Contact records waiting for Dispatch
    // depend on this.
    ++slot.generation;
    freeSlots_.push_back(c->slot_);
    c->slot_ = UINT32_MAX;
    Erase(colliders_, c);
    FixedListsChanged();
    Erase(queue_, c);
}

// The flag keeps a collider in the list at most once without a search. What is done with it is
// decided in Sync from built_, rebuild_ and reshape_, so these may still change while it waits.
void PhysicsWorld::Queue(Collider2D* c) {
    if (c->queued_) return;
    c->queued_ = true;
    queue_.push_back(c);
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
    DropAreaProxies(c);
    if (!c->fixtures_.empty()) {
        // One collider's fixtures all sit on the same body, so the first one's body serves for the
        // whole list.
        b2Body* body = c->fixtures_.front()->GetBody();
        for (auto* f : c->fixtures_) body->DestroyFixture(f);
        c->fixtures_.clear();
        // Box2D recomputes a body's mass from the remaining fixtures whenever one is destroyed, so
        // the component's mass has to be applied again.
        if (c->rb_) c->rb_->ApplyMass();
    }
    c->shapes_.clear();
    c->built_ = false;
}

void PhysicsWorld::DetachFromRigidbody(Collider2D* c) {
    if (!c->rb_) return;
    Erase(c->rb_->colliders_, c);
    c->rb_ = nullptr;
    // Whether a collider belongs in fixedColliders_ depends on its body, so changing the body
    // makes the cached lists stale.
    FixedListsChanged();
}

// Makes everything anew: drops the old shapes, settles which body the collider belongs to, has the
// collider make its shapes in that body's frame, then turns them into fixtures or into copies of
// its own. Touching contacts are lost on the way, which is why Reshape is tried first for a mere
// change of size or offset.
void PhysicsWorld::Build(Collider2D* c) {
    DestroyFixtures(c);
    Rigidbody2D* rb = FindRigidbody(c);
    if (rb != c->rb_) {
        DetachFromRigidbody(c);
        if (rb) {
            c->rb_ = rb;
            FixedListsChanged();
            rb->colliders_.push_back(c);
        }
    }
    b2Body* body;  // null: a swept body's collider, which holds its shapes itself
    const Transform* frame;
    if (rb) {
        // A collider that gains a rigid body gives up its static one. Its fixtures are already
        // gone at this point, so no pointer into the destroyed body is left.
        if (c->ownBody_) world.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
        body = rb->body_;
        frame = rb->transform;
    } else {
        // A static body of its own that follows its transform. A trigger's (an area's) body
        // stays out of Box2D's broad phase: its overlaps are tracked by Areas.cpp.
        const b2BodyType type = b2_staticBody;
        if (!c->ownBody_) {
            b2BodyDef def;
            Vector3 p = c->transform->position();
            def.type = type;
            def.position.Set(p.x, p.y);
            def.angle = c->transform->rotation() * Mathf::Deg2Rad;
            def.gravityScale = 0;
            def.fixedRotation = true;
            def.enabled = false;
            c->ownBody_ = world.CreateBody(&def);
        } else {
            if (c->ownBody_->GetType() != type) c->ownBody_->SetType(type);
            Teleport(c->ownBody_, c->transform);
        }
        body = c->ownBody_;
        frame = c->transform;
    }
    ShapeFrame fr = FrameFor(c, frame);
    scratch_.Clear();
    c->MakeShapes(fr, scratch_);
    b2FixtureDef fd;
    fd.friction = c->material_.friction;
    fd.restitution = c->material_.bounciness;
    fd.restitutionThreshold = kRestitutionThreshold;
    fd.density = c->density_;
    fd.isSensor = c->trigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // The layer and on_ are set before PackedFilter reads them. With on_ false the new fixtures
    // collide with nothing until ApplyOnState, at the end, switches them on.
    c->layer_ = c->gameObject->layer;
    c->on_ = false;
    fd.filter = PackedFilter(c);
    if (!body && c->fixtures_.capacity()) std::vector<b2Fixture*>().swap(c->fixtures_);  // room it will not use
    for (int i = 0; i < scratch_.count; ++i) {
        // CreateFixture clones the shape, so the scratch slots can be used again for the next
        // collider.
        fd.shape = scratch_.slots[size_t(i)].get();
        if (body)
            c->fixtures_.push_back(body->CreateFixture(&fd));
        else
            c->shapes_.push_back(OwnCopy(fd.shape));
    }
    c->stamp_ = c->transform->changeStamp();
    c->builtScale_ = fr.scale;
    // Has to be set before ApplyOnState, which ignores a collider that is not built.
    c->built_ = true;
    c->rebuild_ = c->reshape_ = false;
    if (rb) rb->ApplyMass();
    if (Hidden(c)) {
        c->Area().touching.reserve(kAreaTouches);
        c->Area().proxies.reserve(1);
    }
    MarkArea(c);
    ApplyOnState(c);
}

// Takes over new measurements without replacing fixtures. The new shapes must match the old ones
// in number and, place by place, in type; a polygon that went from 4 to 5 corners still fits,
// while a second shape or a circle turned into an edge falls back to Build.
void PhysicsWorld::Reshape(Collider2D* c) {
    c->reshape_ = false;
    if (!c->built_) return Build(c);
    ShapeFrame fr = FrameFor(c, c->rb_ ? c->rb_->transform : c->transform);
    c->builtScale_ = fr.scale;
    scratch_.Clear();
    c->MakeShapes(fr, scratch_);
    const bool own = !c->shapes_.empty();
    auto shapeAt = [&](size_t i) { return own ? c->shapes_[i] : c->fixtures_[i]->GetShape(); };
    bool fits = size_t(scratch_.count) == (own ? c->shapes_.size() : c->fixtures_.size());
    for (int i = 0; fits && i < scratch_.count; ++i)
        fits = shapeAt(size_t(i))->m_type == scratch_.slots[size_t(i)].type;
    if (!fits) return Build(c);
    bool changed = false;
    for (int i = 0; i < scratch_.count; ++i) {
        b2Shape* now = shapeAt(size_t(i));
        const b2Shape* want = scratch_.slots[size_t(i)].get();
        if (!SameShape(now, want)) {
            CopyShape(now, want);  // in place: touching contacts stay, no second enter
            changed = true;
        }
    }
    // Nothing to refresh when each shape came out the same, so mass, boxes and areas are left
    // alone.
    if (!changed || (c->fixtures_.empty() && !own)) return;
    if (!own) {
        b2Body* body = c->fixtures_.front()->GetBody();
        body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
    }
    if (c->rb_) c->rb_->ApplyMass();
    MarkArea(c);
}

void PhysicsWorld::CheckLayer(Collider2D* c) {
    int l = c->gameObject->layer;
    if (l == c->layer_) return;
    if (l < 0 || l > 31)
        Log::Error("physics: layer " + std::to_string(l) + " of '" + c->name() + "' is outside 0..31; using 0");
    // Keeps the raw value, even one out of range, so the error is logged once per change and not
    // at each Sync; EffectiveLayer does the folding.
    c->layer_ = l;
    Refilter(c);
}

// The contact filter's inputs, packed into each fixture's own filter (unused by Box2D, as the
// filter is ours): the layer in groupIndex, on in maskBits, hidden in categoryBits.
b2Filter PhysicsWorld::PackedFilter(const Collider2D* c) {
    b2Filter f;
    // After folding the value is 0..31 and fits the 16 bits. A solid collider on layer 9 that is
    // on packs as groupIndex 9, maskBits kFilterOn, categoryBits 1.
    f.groupIndex = int16(EffectiveLayer(c));
    f.maskBits = c->on_ ? kFilterOn : 0;
    f.categoryBits = Hidden(c) ? kFilterHidden : 1;
    return f;
}

void PhysicsWorld::Refilter(Collider2D* c) {
    MarkArea(c);
    b2Filter packed = PackedFilter(c);
    // A swept body's collider has no fixtures, so for it this loop does nothing.
    for (auto* f : c->fixtures_) f->SetFilterData(packed);  // also refilters its contacts
}

// Follows a transform moved by code (or by a parent). True when an own body moved.
bool PhysicsWorld::FollowTransform(Collider2D* c) {
    uint64_t s = c->transform->changeStamp();
    if (s == c->stamp_) return false;
    c->stamp_ = s;
    bool moved = false;
    if (c->ownBody_) {
        b2Vec2 before = c->ownBody_->GetPosition();
        float angle = c->ownBody_->GetAngle();
        Teleport(c->ownBody_, c->transform);
        // Compares poses rather than trusting the stamp, which can also change when the scale does
        // or when the transform is set to where it already was.
        moved = before != c->ownBody_->GetPosition() || angle != c->ownBody_->GetAngle();
    }
    // Shapes are stored in the body's frame. A child that moved relative to its body therefore
    // needs new ones, while on the body's own transform only a change of scale alters them.
    bool child = c->rb_ && c->rb_->transform != c->transform;
    if (child) {
        Reshape(c);
    } else {
        Vector3 sc = c->transform->lossyScale();
        if (!(sc == c->builtScale_)) Reshape(c);
    }
    MarkArea(c);
    return moved;
}

void PhysicsWorld::ApplyOnState(Collider2D* c) {
    if (!c->built_) return;
    bool on = c->isActiveAndEnabled();
    CheckLayer(c);
    if (c->ownBody_) {
        if (c->on_ != on) {
            // Set before Refilter, which packs on_ into the filters.
            c->on_ = on;
            Refilter(c);
        }
        b2Body* b = c->ownBody_;
        // Moves the body before it is enabled below, so it comes on at its current place.
        if (on) FollowTransform(c);
        // An area's body stays out of Box2D: the world's area tree holds it, placed by
        // MarkArea from Refilter and FollowTransform (Areas.cpp).
        const bool inBox2D = on && !Hidden(c);
        if (inBox2D && !b->IsEnabled()) {
            b->SetEnabled(true);
            if (b->GetType() == b2_dynamicBody)
                b->SetAwake(true);
            else
                WakeSensorsNear(b);
        } else if (!inBox2D && b->IsEnabled()) {
            // Box2D destroys the body's contacts here, and EndContact records an exit for those
            // with a trigger.
            b->SetEnabled(false);
        }
    } else if (c->on_ != on) {
        c->on_ = on;
        if (on) FollowTransform(c);
        Refilter(c);
        // For a solver body the refilter makes Box2D end the contacts itself. A swept body's
        // touches are not Box2D contacts, so they are ended by hand.
        if (!on && c->rb_ && c->rb_->swept_) EndTouches(c->rb_, c);
    }
}

void PhysicsWorld::ApplyMaterial(Collider2D* c) {
    for (auto* f : c->fixtures_) {
        f->SetFriction(c->material_.friction);
        f->SetRestitution(c->material_.bounciness);
        f->SetDensity(c->density_);
        // Contacts keep the mixed friction and restitution from when they began, so the existing
        // ones are told to mix again. The body's list covers all its fixtures, hence the test for
        // this one.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (k->GetFixtureA() == f || k->GetFixtureB() == f) {
                k->ResetFriction();
                k->ResetRestitution();
            }
        }
    }
    // SetDensity alone does not change a Box2D body's mass.
    if (c->rb_) c->rb_->ApplyMass();
}

// A sleeping dynamic trigger does not update its contacts; wake those near a static or
// kinematic body that moved or came on, so they notice it.
void PhysicsWorld::WakeSensorsNear(b2Body* moved) {
    // Set by Sync when it finds a sleeping dynamic body with a trigger; without one the box
    // queries below would find nobody to wake.
    if (!sleepySensors_) return;
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (f->IsSensor() && b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            // True keeps the query going; false would stop at the first fixture.
            return true;
        }
    } waker;
    for (b2Fixture* f = moved->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&waker, f->GetAABB(i));
}

// --- the step ----------------------------------------------------------------------------
void PhysicsWorld::RefreshFixedLists() {
    // Splits bodies and colliders into those Box2D's solver handles and those on swept bodies, and
    // keeps the result until FixedListsChanged is called. Code that adds or removes a body or
    // collider, or changes a collider's body, has to call it, or Step would work through stale
    // pointers.
    if (fixedListsFresh_) return;
    fixedListsFresh_ = true;
    solverBodies_.clear();
    for (auto* rb : rigidbodies_)
        if (!rb->swept_) solverBodies_.push_back(rb);
    fixedColliders_.clear();
    for (auto* c : colliders_)
        if (!(c->rb_ && c->rb_->swept_)) fixedColliders_.push_back(c);
}

// Brings Box2D in line with the components before a step. Queued builds come first so that the
// loops after them see finished colliders, and bodies are placed before the colliders are
// followed.
void PhysicsWorld::Sync() {
    if (matrixVersion_ != Physics2D::matrixVersion_) {
        matrixVersion_ = Physics2D::matrixVersion_;
        // The matrix is not part of the packed filter, but setting the filter again makes Box2D
        // ask ShouldCollide anew for existing contacts.
        for (auto* c : colliders_) Refilter(c);
    }
    if (!queue_.empty()) {
        // Colliders queued while this batch is built land in the other list and wait for the next
        // Sync, so the list being walked never changes. Swapping also keeps the room of both.
        std::swap(queue_, queueWork_);
        for (auto* c : queueWork_) {
            if (!c->queued_) continue;  // removed meanwhile
            c->queued_ = false;
            // A rebuild covers a reshape, so it is tested first. With neither flag set the
            // collider just leaves the queue.
            if (!c->built_ || c->rebuild_)
                Build(c);
            else if (c->reshape_)
                Reshape(c);
        }
        queueWork_.clear();
    }
    sleepySensors_ = false;
    RefreshFixedLists();
    for (auto* rb : solverBodies_) {
        b2Body* b = rb->body_;
        if (rb->swept_ || !b->IsEnabled()) continue;  // a swept body is never in Box2D's world
        uint64_t s = rb->transform->changeStamp();
        bool hasTrigger = false;
        for (auto* c : rb->colliders_) hasTrigger |= c->trigger_;
        if (s != rb->stamp_) {
            rb->stamp_ = s;
            Teleport(b, rb->transform);
            MarkBody(rb);
            // A sleeping trigger would not update its contacts at the new place.
            if (hasTrigger && b->GetType() == b2_dynamicBody) b->SetAwake(true);
        }
        if (hasTrigger && b->GetType() == b2_dynamicBody && !b->IsAwake()) sleepySensors_ = true;
    }
    // A swept body's colliders follow their transforms and layers in its sweep, which reads
    // them anyway (Sweep.cpp): nothing looks at them in between.
    for (auto* c : fixedColliders_) {
        if (!c->built_ || !c->on_) continue;
        CheckLayer(c);
        if (c->rb_ && c->rb_->swept_) continue;
        if (FollowTransform(c) && c->ownBody_->GetType() == b2_staticBody) WakeSensorsNear(c->ownBody_);
    }
}

void PhysicsWorld::FollowSwept(Rigidbody2D* rb) {
    // By index, because FollowTransform can end in Build, which may take the collider out of this
    // very list.
    for (size_t i = 0; i < rb->colliders_.size(); ++i)
        if (Collider2D* c = rb->colliders_[i]; c->built_ && c->on_) FollowTransform(c);
}

void PhysicsWorld::Step(float dt) {
    Sync();
    for (auto* rb : solverBodies_) {
        if (!rb->moving_ || rb->swept_) continue;
        b2Body* b = rb->body_;
        if (!b->IsEnabled() || dt <= 0 || b->GetType() == b2_staticBody) {
            rb->moving_ = false;
            continue;
        }
        b2Vec2 to(rb->moveTarget_.x, rb->moveTarget_.y);
        rb->velocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
        // The velocity that covers the distance in exactly one step: from x 1 to 1.1 at dt 0.02 is
        // 5 units per second. The real velocity is parked in velocity_ and put back after the
        // step, so the move leaves no speed behind.
        b->SetLinearVelocity((1.0f / dt) * (to - b->GetPosition()));
    }
    world.Step(dt, kVelocityIterations, kPositionIterations);
    // Dynamic and kinematic bodies write their poses back to their transforms.
    for (auto* rb : solverBodies_) {
        b2Body* b = rb->body_;
        if (rb->swept_ || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        if (rb->moving_) {
            rb->moving_ = false;
            b->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
        }
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        // The angle is written only when it changed, which spares the transform a round trip
        // through radians that could shift its value.
        bool turned = !rb->freezeRotation_ && a != rb->writtenAngle_;
        // A body that came to rest leaves its transform, and with it the change stamp, untouched.
        if (p.x == rb->writtenX_ && p.y == rb->writtenY_ && !turned) continue;
        Transform* t = rb->transform;
        t->SetPosition(Vector3(p.x, p.y, t->position().z));
        if (turned) t->SetRotation(a * Mathf::Rad2Deg);
        rb->writtenX_ = p.x;
        rb->writtenY_ = p.y;
        rb->writtenAngle_ = a;
        MarkBody(rb);
        // Our own write is no move by code.
        rb->stamp_ = t->changeStamp();
        // The colliders' stamps follow too, or the next Sync would take this write for a move by
        // code and reshape each child collider.
        for (auto* c : rb->colliders_)
            if (c->on_) c->stamp_ = c->transform->changeStamp();
    }
    // Areas and swept bodies come after the write-back, so they meet the solver's bodies where
    // this step left them.
    UpdateAreas();
    SweepAll(dt);
}

// --- contacts ----------------------------------------------------------------------------
// Reads only the fixtures' packed filters (PackFilter), not the colliders.
bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    return FiltersCollide(fa->GetFilterData(), fb->GetFilterData());
}
bool PhysicsWorld::FiltersCollide(const b2Filter& a, const b2Filter& b) {
    // Both sides must be on; one that is switched off collides with nothing, whatever its layer.
    if (!(a.maskBits & b.maskBits & kFilterOn)) return false;
    // Box2D's own filter has 16 category bits; layers go to 31, so the matrix is ours.
    if (!Physics2D::LayersCollide(a.groupIndex, b.groupIndex)) return false;
    // Two hidden trigger bodies stand for two static triggers: no contact.
    return !(a.categoryBits & b.categoryBits & kFilterHidden);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactRecord& r = NewRecord();
    // References instead of pointers, since a collider may be removed between the step and
    // Dispatch. Box2D's world is locked during its step, so callbacks that change it cannot run
    // from here.
    r.a = RefOf(a);
    r.b = RefOf(b);
    if (fa->IsSensor() || fb->IsSensor()) {
        r.kind = ContactRecord::TriggerEnter;
        return;
    }
    r.kind = ContactRecord::CollisionEnter;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.pointCount = uint8_t(contact->GetManifold()->pointCount);
    r.normal = wm.normal;
    for (int i = 0; i < r.pointCount; ++i) r.points[i] = wm.points[i];
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    // Without a manifold point the midpoint between the two centres of mass stands in.
    b2Vec2 at = r.pointCount ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    // The velocity of b as seen from a, taken now because the solver changes both before the
    // record is delivered.
    r.relativeVelocity = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // The end of a solid contact is not recorded; only triggers have an exit. This is also reached
    // outside a step, when a fixture is destroyed or a body disabled.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactRecord& r = NewRecord();
    r.kind = ContactRecord::TriggerExit;
    r.a = RefOf(a);
    r.b = RefOf(b);
}

// The reference is only good until the next record is added, as the list may then move.
ContactRecord& PhysicsWorld::NewRecord() {
    RoomForOne(incoming_);
    return incoming_.emplace_back();
}

void PhysicsWorld::Dispatch() {
    // A callback that leads back here returns at once; the outer call goes on with its batch.
    if (incoming_.empty() || dispatching_) return;
    // Contacts recorded by callbacks (a brick switched off) go to the next dispatch: they land
    // past the records of this one, which are taken by copy (the list may grow meanwhile)
    // and dropped at the end. One list, so a burst of records is held once.
    dispatching_ = true;
    const size_t count = incoming_.size();
    for (size_t i = 0; i < count; ++i) {
        const ContactRecord r = incoming_[i];
        Collider2D* a = Resolve(r.a);
        Collider2D* b = Resolve(r.b);
        // One of the two was removed since the record was made, so neither side hears of it.
        if (!a || !b) continue;
        switch (r.kind) {
            case ContactRecord::CollisionEnter:
                DeliverCollision(a, b, r, true);
                DeliverCollision(b, a, r, false);
                break;
            case ContactRecord::TriggerEnter:
                DeliverTrigger(a, b, true);
                DeliverTrigger(b, a, true);
                break;
            case ContactRecord::TriggerExit:
                DeliverTrigger(a, b, false);
                DeliverTrigger(b, a, false);
                break;
        }
    }
    // With 3 records at the start and 2 added by callbacks, the first 3 go and the 2 stay for the
    // next dispatch.
    incoming_.erase(incoming_.begin(), incoming_.begin() + long(count));
    dispatching_ = false;
}

void PhysicsWorld::DeliverCollision(Collider2D* self, Collider2D* other, const ContactRecord& r, bool selfIsA) {
    // Switched off (or gone) by an earlier callback of this step: no callback.
    if (!self->isActiveAndEnabled()) return;
    Collision2D col;
    col.gameObject = other->gameObject;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = other->rb_;
    col.transform = other->transform;
    // Box2D's normal points from A to B. With A left of B it is (1, 0): A gets (-1, 0) and B gets
    // (1, 0), each pushed away from the other.
    b2Vec2 n = selfIsA ? -r.normal : r.normal;  // from the other towards self
    // The other's velocity relative to self. The record holds b minus a, so it is right as it is
    // for A and negated for B.
    b2Vec2 v = selfIsA ? r.relativeVelocity : -r.relativeVelocity;
    col.relativeVelocity = {v.x, v.y};
    col.contactCount = r.pointCount;
    for (int i = 0; i < r.pointCount; ++i) col.contacts[i] = {{r.points[i].x, r.points[i].y}, {n.x, n.y}};
    auto call = [&col](Component* comp) { comp->OnCollisionEnter2D(col); };
    Deliver(self->gameObject, Component::kCollisionEnter, call);
    // A collider on a child object also reports to its body's object. It is tested again because
    // the first round of callbacks may have switched it off.
    if (self->rb_ && self->rb_->gameObject != self->gameObject && self->isActiveAndEnabled())
        Deliver(self->rb_->gameObject, Component::kCollisionEnter, call);
}

void PhysicsWorld::DeliverTrigger(Collider2D* self, Collider2D* other, bool enter) {
    // Only self is tested. The other may already be off, and its being switched off is often the
    // very reason for an exit.
    if (!self->isActiveAndEnabled()) return;
    auto call = [other, enter](Component* comp) {
        if (enter)
            comp->OnTriggerEnter2D(other);
        else
            comp->OnTriggerExit2D(other);
    };
    const auto kind = enter ? Component::kTriggerEnter : Component::kTriggerExit;
    Deliver(self->gameObject, kind, call);
    if (self->rb_ && self->rb_->gameObject != self->gameObject && self->isActiveAndEnabled())
        Deliver(self->rb_->gameObject, kind, call);
}
