// Physics2D: ray casts, box casts, overlap tests and the collision matrix.
//
// Every query first moves bodies to their transforms, so it sees what the frame has set up.
// A cast that starts inside a collider reports that collider at distance 0, with the point at
// the origin and the normal against the cast direction (queriesStartInColliders).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Syncs the world before returning it, so a caller reads fixture poses that already follow the
// transforms. The result is null when there is no physics system, and each caller has to test it
// before use.
PhysicsWorld* QueryWorld(const char* what) {
    PhysicsSystem* s = PhysicsSystem::Instance();
    if (!s) {
        // One flag serves all the queries, so only the first query to find no system logs, under
        // its own name.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning(std::string("Physics2D.") + what + ": no physics system; nothing is found");
        }
        return nullptr;
    }
    PhysicsWorld* w = &s->impl();
    w->Sync();
    return w;
}

// A unit direction, or false (with a warning) for a zero or broken one.
bool Direction(Vector2 dir, const char* what, b2Vec2& out) {
    float m = dir.magnitude();
    // The comparison is negated so that a NaN length fails it too; the second test catches an
    // infinite length. A direction of (3, 4) has length 5 and becomes (0.6, 0.8).
    if (!(m > 1e-6f) || !std::isfinite(m)) {
        Log::Warning(std::string("Physics2D.") + what + ": the direction is zero");
        return false;
    }
    out.Set(dir.x / m, dir.y / m);
    return true;
}

float CastLength(float distance) {
    // NaN needs its own test, since it is not below 0 and std::min would hand it back. A result of
    // 0 means no sweep to the callers.
    if (std::isnan(distance) || distance < 0) return 0;
    return std::min(distance, kMaxCastDistance);
}

// The fraction runs from 0 to 1 along the cast, so 0.25 of a length of 8 gives distance 2. The
// fixture must carry a collider, as it is dereferenced here.
RaycastHit2D MakeHit(const b2Fixture* f, b2Vec2 point, b2Vec2 normal, float fraction, float length) {
    RaycastHit2D h;
    h.collider = PhysicsWorld::ColliderOf(f);
    h.point = {point.x, point.y};
    h.normal = {normal.x, normal.y};
    h.fraction = fraction;
    h.distance = fraction * length;
    h.transform = h.collider->transform;
    h.rigidbody = h.collider->attachedRigidbody();
    return h;
}

// Keeps the nearest hit per collider, nearest first.
void NearestPerCollider(std::vector<RaycastHit2D>& hits) {
    // Once sorted, the first hit seen of a collider is its nearest: A at 3, B at 2, A at 1 leaves
    // A at 1, then B at 2. The stable sort keeps equal distances in the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            out.push_back(h);
    hits.swap(out);
}

// Fixtures (filtered by the mask) whose broad-phase boxes touch an area.
struct Candidates : b2QueryCallback {
    int mask = 0;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        // Box2D reports a fixture once per child proxy, so repeats are dropped here; callers that
        // test children loop over them themselves.
        if (PhysicsWorld::QueryPasses(f, mask) && std::find(found.begin(), found.end(), f) == found.end())
            found.push_back(f);
        return true;
    }
};

// Fixtures containing a point (for casts that start inside a collider).
void Containing(PhysicsWorld* w, b2Vec2 p, int mask, std::vector<b2Fixture*>& out) {
    Candidates q;
    q.mask = mask;
    b2AABB box;
    // The tiny box only gathers candidates by their broad-phase boxes; TestPoint then decides.
    // Box2D edges never contain a point, so they add nothing here.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    w->QueryAABB(&q, box);
    for (auto* f : q.found)
        if (f->TestPoint(p)) out.push_back(f);
}

// Serves both kinds of ray through the value it returns to Box2D: -1 ignores the fixture, 1
// carries on at full length, and a fraction clips the ray there.
struct RayCollector : b2RayCastCallback {
    int mask = 0;
    bool all = false;
    std::vector<RaycastHit2D>* hits = nullptr;
    float length = 0;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
        if (!PhysicsWorld::QueryPasses(f, mask)) return -1;  // look past it
        if (all) {
            hits->push_back(MakeHit(f, p, n, fr, length));
            return 1;
        }
        // Overwriting is enough, because the ray is clipped at each accepted hit: after one at
        // 0.6, a fixture at 0.8 is out of reach while one at 0.3 replaces it.
        best = f;
        point = p;
        normal = n;
        fraction = fr;
        return fr;  // only nearer ones from now on
    }
};

// Looks first for colliders around the origin, then casts. For a single hit the first containing
// fixture ends the search; otherwise those hits join the ray's and are merged per collider.
std::vector<RaycastHit2D> Ray(Vector2 origin, Vector2 direction, float distance, int mask, bool all, const char* what) {
    std::vector<RaycastHit2D> hits;
    PhysicsWorld* w = QueryWorld(what);
    b2Vec2 d;
    if (!w || !Direction(direction, what, d)) return hits;
    b2Vec2 p1(origin.x, origin.y);
    float len = CastLength(distance);
    // Box2D's own ray cast does not report a circle or polygon that holds the ray's start, so
    // these are found separately.
    if (Physics2D::queriesStartInColliders) {
        std::vector<b2Fixture*> inside;
        Containing(w, p1, mask, inside);
        for (auto* f : inside) {
            hits.push_back(MakeHit(f, p1, -d, 0, len));
            if (!all) return hits;
        }
    }
    // Box2D asserts that a ray has some length, so a zero cast must stop before RayCast.
    if (len <= 0) return hits;
    RayCollector rc;
    rc.mask = mask;
    rc.all = all;
    rc.hits = &hits;
    rc.length = len;
    w->RayCast(&rc, p1, p1 + len * d);
    if (!all && rc.best) hits.push_back(MakeHit(rc.best, rc.point, rc.normal, rc.fraction, len));
    if (all) NearestPerCollider(hits);
    return hits;
}

// Returns each collider once, in the order found rather than by distance. The radius is the query
// shape's own rounding: a circle passes its radius, a box 0.
std::vector<Collider2D*> Overlap(PhysicsWorld* w, const b2Shape& shape, const b2Transform& xf, float radius, int mask) {
    std::vector<Collider2D*> out;
    Candidates q;
    q.mask = mask;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    w->QueryAABB(&q, box);
    for (auto* f : q.found) {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (PhysicsWorld::Overlaps(shape, xf, radius, f, i)) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

// Rejects NaN sizes as well, through the negated test. The polygon is only filled in when this
// returns true.
bool QueryBox(Vector2 size, const char* what, b2PolygonShape& box) {
    if (!(size.x > 0 && size.y > 0)) {
        Log::Warning(std::string("Physics2D.") + what + ": the box size must be above 0 in x and y");
        return false;
    }
    box.SetAsBox(0.5f * size.x, 0.5f * size.y);
    // Box2D gives polygons a skin radius; clearing it keeps the box at its exact size, so 2 by 1
    // reaches just 1 and 0.5 from its centre.
    box.m_radius = 0;
    return true;
}

// Guards both the row index and the bit shift in the collision matrix, where a layer of 32 or more
// would be undefined.
bool ValidLayer(int l, const char* what) {
    if (l >= 0 && l < 32) return true;
    Log::Error(std::string("Physics2D.") + what + ": layer " + std::to_string(l) + " is outside 0..31");
    return false;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto hits = Ray(origin, direction, distance, layerMask, false, "Raycast");
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Ray(origin, direction, distance, layerMask, true, "RaycastAll");
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angleDegrees, Vector2 direction,
                                                float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    PhysicsWorld* w = QueryWorld("BoxCastAll");
    b2PolygonShape box;
    if (!w || !QueryBox(size, "BoxCastAll", box)) return hits;
    float angle = angleDegrees * Mathf::Deg2Rad;
    b2Transform start(b2Vec2(origin.x, origin.y), b2Rot(angle));
    float len = CastLength(distance);
    float m = direction.magnitude();
    // Unlike a ray, a zero or broken direction is accepted without a warning and turns the cast
    // into an overlap test. The normal, being -d, is then zero.
    b2Vec2 d = m > 1e-6f && std::isfinite(m) ? b2Vec2(direction.x / m, direction.y / m) : b2Vec2(0, 0);
    if (len <= 0 || d.LengthSquared() == 0) {
        // No sweep: every collider the box overlaps, at distance 0.
        Candidates q;
        q.mask = layerMask;
        b2AABB aabb;
        box.ComputeAABB(&aabb, start, 0);
        w->QueryAABB(&q, aabb);
        for (auto* f : q.found)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2Vec2 at;
                if (PhysicsWorld::Overlaps(box, start, 0, f, i, &at)) {
                    hits.push_back(MakeHit(f, at, -d, 0, 0));
                    break;
                }
            }
        NearestPerCollider(hits);
        return hits;
    }
    // Sweep: Box2D's time of impact per candidate, refined to the true outline.
    b2Transform end(start.p + len * d, start.q);
    b2AABB a0, a1;
    box.ComputeAABB(&a0, start, 0);
    box.ComputeAABB(&a1, end, 0);
    b2AABB swept;
    // The box keeps its angle, so the box around both ends covers the whole path. On a slanted
    // cast it also covers ground the box never crosses, which the time of impact sorts out.
    swept.Combine(a0, a1);
    Candidates q;
    q.mask = layerMask;
    w->QueryAABB(&q, swept);
    for (auto* f : q.found) {
        const b2Transform& xb = f->GetBody()->GetTransform();
        float rB = PhysicsWorld::TrueRadius(f);
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2Vec2 at;
            // A start overlap is settled here, with or without a hit, and never reaches the time
            // of impact, which is for shapes that begin apart.
            if (PhysicsWorld::Overlaps(box, start, 0, f, i, &at)) {
                if (Physics2D::queriesStartInColliders) hits.push_back(MakeHit(f, at, -d, 0, len));
                continue;
            }
            b2TOIInput in;
            in.proxyA.Set(&box, 0);
            in.proxyB.Set(f->GetShape(), i);
            in.sweepA.localCenter.SetZero();
            in.sweepA.c0 = start.p;
            in.sweepA.c = end.p;
            // Equal start and end angles make the motion a pure slide, and the other shape stays
            // still, so the time found is directly the fraction of the cast.
            in.sweepA.a0 = in.sweepA.a = angle;
            in.sweepA.alpha0 = 0;
            in.sweepB.localCenter.SetZero();
            in.sweepB.c0 = in.sweepB.c = xb.p;
            in.sweepB.a0 = in.sweepB.a = xb.q.GetAngle();
            in.sweepB.alpha0 = 0;
            in.tMax = 1;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            if (out.state != b2TOIOutput::e_touching) continue;
            // Box2D stops a little short of (or into) the outline; close the gap along the cast.
            float t = out.t;
            b2DistanceOutput dist;
            for (int k = 0; k < 3; ++k) {
                b2DistanceInput di;
                di.proxyA.Set(&box, 0);
                di.proxyB.Set(f->GetShape(), i);
                di.transformA = b2Transform(start.p + (t * len) * d, start.q);
                di.transformB = xb;
                // Distances are between the bare shapes without radii, so rB, the fixture's true
                // radius, is taken off afterwards.
                di.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2Distance(&dist, &cache, &di);
                float gap = dist.distance - rB;
                if (dist.distance < 1e-6f) break;
                b2Vec2 n = dist.pointA - dist.pointB;
                n.Normalize();
                // The share of the cast direction that closes the gap. With a length of 10 and a
                // gap of 0.02, a head-on approach (1) adds 0.002 to t, and a slanted one (0.5)
                // adds 0.004. A negative gap moves t back.
                float closing = -b2Dot(d, n);
                // A nearly grazing approach would divide by almost nothing and throw t far off, so
                // it keeps the value it has.
                if (closing < 0.05f || std::fabs(gap) < 1e-5f) break;
                t = std::clamp(t + gap / (closing * len), 0.0f, 1.0f);
            }
            b2Vec2 n = dist.pointA - dist.pointB;
            // With the bare shapes touching there is no direction between them, so the normal
            // falls back to facing the cast.
            if (n.Normalize() < 1e-6f) n = -d;
            // pointB lies on the bare shape, a circle's centre for instance, so it is pushed out
            // by the radius: centre (5, 0), radius 0.5 and normal (-1, 0) give (4.5, 0).
            hits.push_back(MakeHit(f, dist.pointB + rB * n, n, t, len));
        }
    }
    NearestPerCollider(hits);
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees, int layerMask) {
    PhysicsWorld* w = QueryWorld("OverlapBoxAll");
    b2PolygonShape box;
    if (!w || !QueryBox(size, "OverlapBoxAll", box)) return {};
    return Overlap(w, box, b2Transform(b2Vec2(point.x, point.y), b2Rot(angleDegrees * Mathf::Deg2Rad)), 0, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    PhysicsWorld* w = QueryWorld("OverlapCircleAll");
    if (!w) return {};
    // A radius of 0 is allowed and tests a single point; negative and NaN values are turned away.
    if (!(radius >= 0)) {
        Log::Warning("Physics2D.OverlapCircleAll: the radius must be 0 or more");
        return {};
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(b2Vec2(point.x, point.y), b2Rot(0));
    return Overlap(w, circle, xf, radius, layerMask);
}

// Both rows are written to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row 3 and
// bit 3 of row 5. The version moves on even if no bit changed.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    if (ignore) {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
    ++matrixVersion_;
}

// An invalid layer logs an error and reads as not ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision")) return false;
    return !LayersCollide(a, b);
}

// The value is kept even without a physics system; a live world receives it at once.
void Physics2D::SetGravity(Vector2 g) {
    gravity_ = g;
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->world().SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::SyncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->impl().Sync();
}

void Physics2D::ResetSettings() {
    // All bits set means that every pair of layers collides.
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
    ++matrixVersion_;
    gravity_ = {0, 0};
    if (PhysicsSystem* s = PhysicsSystem::Instance()) s->world().SetGravity(b2Vec2(0, 0));
    queriesHitTriggers = true;
    queriesStartInColliders = true;
}
