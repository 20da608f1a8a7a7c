// Swept bodies: moved by casts against the world instead of by Box2D's solver.
//
// Each step a swept body gathers what its path may meet from Box2D's broad-phase tree (one box
// around everywhere it can reach this step), then moves along its velocity: the first solid
// shape on the way stops it, the velocity is reflected there as the solver would (restitution
// and friction mixed as Box2D mixes them) and the rest of the step goes on in the new
// direction. Times of impact are Box2D's distance query's (SweepMath.h); for a round body the
// closed forms there pick the candidates worth querying. Triggers crossed on the way are
// entered; triggers no longer overlapped at the end are left. The contacts are recorded like
// those of the step and delivered with them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
using sweep::FirstTouch;
using sweep::kHitDepth;
using sweep::kTouchTolerance;
using sweep::Misses;
using sweep::Pose;
using sweep::Touch;

// Whether the mover is within `radius` of the other shape's core (a trigger overlapped). A
// round mover (its centre given) asks the distance query only where the closed form is too
// close to call.
bool Overlapping(const b2DistanceProxy& other, const b2Transform& otherXf, const sweep::Core& core, const Pose& mover,
                 const b2Vec2* centre, float radius) {
    if (centre) {
        const sweep::Side side = sweep::Overlap(core, *centre, radius);
        if (side != sweep::Side::Unsure) return side == sweep::Side::In;
    }
    b2Vec2 n, on;
    return sweep::Separation(other, otherXf, mover, &n, &on) < radius;
}

// FirstTouch for a trigger: a round mover (its centre given) skips the query where the closed
// form shows it finds nothing.
bool Crosses(const b2DistanceProxy& other, const b2Transform& otherXf, const sweep::Core& core, const Pose& mover,
             const b2Vec2* centre, b2Vec2 move, float target) {
    if (centre && sweep::Foresee(core, *centre, move, target).never) return false;
    return FirstTouch(other, otherXf, mover, move, target).t >= 0;
}

// Reflects the velocity relative to the other body off the normal (towards the mover), as one
// contact of Box2D's solver would with these materials.
b2Vec2 Bounce(b2Vec2 v, b2Vec2 otherV, b2Vec2 n, float restitution, float friction) {
    b2Vec2 rel = v - otherV;
    float vn = b2Dot(rel, n);
    if (vn >= 0) return v;
    float e = -vn >= kRestitutionThreshold ? restitution : 0.0f;
    b2Vec2 tangent = rel - vn * n;
    float vt = tangent.Length();
    float jn = -(1 + e) * vn;  // normal change of speed
    b2Vec2 out = rel + jn * n;
    if (vt > 0 && friction > 0) out -= std::min(vt, friction * jn) / vt * tangent;
    return out + otherV;
}
}  // namespace

void PhysicsWorld::MoveBody(Rigidbody2D* rb, bool toSwept) {
    if (toSwept == !rb->body_) return;
    std::vector<Collider2D*> built;
    for (auto* c : rb->colliders_)
        if (c->built_) built.push_back(c);
    for (auto* c : built) DestroyFixtures(c);  // their contacts end as with a body switched off
    if (toSwept) {
        b2Body* old = rb->body_;
        rb->writtenX_ = old->GetPosition().x;
        rb->writtenY_ = old->GetPosition().y;
        rb->sweptAngle_ = old->GetAngle();
        rb->sweptSpin_ = old->GetAngularVelocity();
        rb->sweptBodyAwake_ = old->IsAwake();
        rb->body_ = nullptr;
        world.DestroyBody(old);
    } else {
        b2BodyDef def = BodyDef(rb, b2Vec2(rb->writtenX_, rb->writtenY_), rb->sweptAngle_, rb->sweptSpin_);
        def.awake = rb->sweptBodyAwake_;
        rb->body_ = world.CreateBody(&def);
    }
    for (auto* c : built) Build(c);
    rb->ApplyMass();
}

void PhysicsWorld::SetSwept(Rigidbody2D* rb, bool on) {
    if (on) {
        b2Body* b = rb->body_;
        if (b->IsEnabled()) {
            b2Vec2 v = b->GetLinearVelocity();
            rb->velocity_ = {v.x, v.y};
            rb->sweptAwake_ = b->IsAwake();
            rb->sweptOn_ = true;
        }
        MoveBody(rb, true);
        rb->swept_ = true;
        FixedListsChanged();
        RoomForOne(swept_);
        swept_.push_back(rb);
        rb->touching_.reserve(kSweptTouches);
        ApplyBodyState(rb);
        return;
    }
    EndTouches(rb);
    bool wasOn = rb->sweptOn_, awake = rb->sweptAwake_;
    rb->swept_ = rb->sweptOn_ = false;
    MoveBody(rb, false);
    b2Body* b = rb->body_;
    FixedListsChanged();
    swept_.erase(std::remove(swept_.begin(), swept_.end(), rb), swept_.end());
    Vector3 p = rb->transform->position();
    b->SetTransform(b2Vec2(p.x, p.y), b->GetAngle());
    b->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
    rb->stamp_ = rb->transform->changeStamp();
    rb->writtenX_ = p.x;
    rb->writtenY_ = p.y;
    ApplyBodyState(rb);
    if (wasOn && !awake) b->SetAwake(false);
}

void PhysicsWorld::RecordTrigger(ContactRecord::Kind kind, Collider2D* self, Collider2D* other) {
    ContactRecord& r = NewRecord();
    r.kind = kind;
    r.a = RefOf(self);
    r.b = RefOf(other);
}

void PhysicsWorld::EndTouches(Rigidbody2D* rb, const Collider2D* only, bool report) {
    auto& list = rb->touching_;
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Collider2D* self = Resolve(list[i].self);
        if (only && self != only) {
            if (keep != i) list[keep] = list[i];
            ++keep;
            continue;
        }
        Collider2D* other = Resolve(list[i].other);
        if (report && self && other) RecordTrigger(ContactRecord::TriggerExit, self, other);
    }
    list.resize(keep);
}

void PhysicsWorld::BuildSweepTree() {
    uint32_t meets = 0;  // layers that some swept body meets
    for (auto* rb : swept_)
        if (rb->sweptOn_)
            for (auto* c : rb->colliders_) {
                if (c->built_ && c->on_) CheckLayer(c);  // left out of Sync's pass
                meets |= Physics2D::collides_[EffectiveLayer(c)];
            }
    sweepKeyNext_.clear();
    if (meets)
        for (auto* c : colliders_) {
            if (!c->on_ || c->fixtures_.empty() || !((meets >> EffectiveLayer(c)) & 1u)) continue;
            if (c->rb_ && c->rb_->swept_) continue;
            for (b2Fixture* f : c->fixtures_) {
                if (!f->GetBody()->IsEnabled() && !Hidden(c)) continue;
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                    sweepKeyNext_.emplace_back(f, FixtureBox(f, i));
            }
        }
    auto same = [](const std::pair<b2Fixture*, b2AABB>& a, const std::pair<b2Fixture*, b2AABB>& b) {
        return a.first == b.first && a.second.lowerBound.x == b.second.lowerBound.x &&
               a.second.lowerBound.y == b.second.lowerBound.y && a.second.upperBound.x == b.second.upperBound.x &&
               a.second.upperBound.y == b.second.upperBound.y;
    };
    const bool unchanged = sweepKey_.size() == sweepKeyNext_.size() &&
                           std::equal(sweepKey_.begin(), sweepKey_.end(), sweepKeyNext_.begin(), same);
    if (!unchanged) {
        // Made afresh in the same order, so its shape and its query order are what one made
        // every step would have.
        std::swap(sweepKey_, sweepKeyNext_);
        for (int32 id : sweepProxies_) sweepTree_.DestroyProxy(id);
        sweepProxies_.clear();
        sweepEntries_.clear();
        for (size_t i = 0; i < sweepKey_.size(); ++i) {
            int32 id = sweepTree_.CreateProxy(sweepKey_[i].second, reinterpret_cast<void*>(i));
            sweepProxies_.push_back(id);
            SweepEntry& e = sweepEntries_.emplace_back();
            e.fixture = sweepKey_[i].first;
            e.box = sweepKey_[i].second;
            e.fat = sweepTree_.GetFatAABB(id);
            e.rank = 0;
        }
        BuildSweepGrid();
    }
    // What a candidate takes of each entry: its pose, boxes and velocity as they stand now.
    for (SweepEntry& e : sweepEntries_) {
        b2Fixture* f = e.fixture;
        SweepCandidate& k = e.base;
        k.fixture = f;
        k.collider = ColliderOf(f);
        k.ref = k.collider ? RefOf(k.collider) : ColliderRef{};
        k.proxy.Set(f->GetShape(), 0);
        k.xf = f->GetBody()->GetTransform();
        e.core = sweep::CoreOf(k.proxy, k.xf);
        k.core = &e.core;
        k.rank = e.rank;
        k.box = FixtureBox(f, 0);
        f->GetShape()->ComputeAABB(&k.reach, k.xf, 0);
        k.velocity = f->GetBody()->GetLinearVelocity();
        k.radius = f->GetShape()->m_radius;
        k.sensor = f->IsSensor();
        k.touched = k.wasTouching = false;
    }
}

void PhysicsWorld::BuildSweepGrid() {
    const int n = int(sweepEntries_.size());
    entrySeen_.assign(size_t(n), 0);
    queryStamp_ = 0;
    // The tree's query order: a query of everything walks the whole tree, and any smaller
    // query walks a part of it in the same order.
    struct Ranks {
        PhysicsWorld* w;
        int next = 0;
        bool QueryCallback(int32 proxy) {
            w->sweepEntries_[size_t(reinterpret_cast<intptr_t>(w->sweepTree_.GetUserData(proxy)))].rank = next++;
            return true;
        }
    } ranks{this};
    b2AABB all;
    all.lowerBound.Set(-FLT_MAX, -FLT_MAX);
    all.upperBound.Set(FLT_MAX, FLT_MAX);
    sweepTree_.Query(&ranks, all);

    gridColumns_ = gridRows_ = 0;
    cellStart_.assign(1, 0);
    cellEntries_.clear();
    if (n == 0) return;
    b2AABB bounds = sweepEntries_[0].box;
    for (const SweepEntry& e : sweepEntries_) bounds.Combine(e.box);
    const b2Vec2 size = bounds.upperBound - bounds.lowerBound;
    gridCell_ = kSweepGridCell;
    while (std::ceil(size.x / gridCell_) * std::ceil(size.y / gridCell_) > float(kSweepGridCells)) gridCell_ *= 2;
    gridOrigin_ = bounds.lowerBound;
    gridColumns_ = std::max(1, int(std::ceil(size.x / gridCell_)));
    gridRows_ = std::max(1, int(std::ceil(size.y / gridCell_)));
    const size_t cells = size_t(gridColumns_) * size_t(gridRows_);
    // Each entry in every cell its box covers, the entries of a cell in rank order.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(sweepEntries_[size_t(i)].rank)] = i;
    auto span = [&](const b2AABB& box, int* x0, int* y0, int* x1, int* y1) {
        auto cell = [&](float v, float o, int count) {
            return std::clamp(int(std::floor((v - o) / gridCell_)), 0, count - 1);
        };
        *x0 = cell(box.lowerBound.x, gridOrigin_.x, gridColumns_);
        *x1 = cell(box.upperBound.x, gridOrigin_.x, gridColumns_);
        *y0 = cell(box.lowerBound.y, gridOrigin_.y, gridRows_);
        *y1 = cell(box.upperBound.y, gridOrigin_.y, gridRows_);
    };
    std::vector<int> count(cells, 0);
    for (const SweepEntry& e : sweepEntries_) {
        int x0, y0, x1, y1;
        span(e.box, &x0, &y0, &x1, &y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++count[size_t(y * gridColumns_ + x)];
    }
    cellStart_.assign(cells + 1, 0);
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] = cellStart_[c] + count[c];
    cellEntries_.assign(size_t(cellStart_[cells]), 0);
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i : order) {
        int x0, y0, x1, y1;
        span(sweepEntries_[size_t(i)].box, &x0, &y0, &x1, &y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cellEntries_[size_t(fill[size_t(y * gridColumns_ + x)]++)] = i;
    }
}

template <class Keep>
void PhysicsWorld::WalkSweepGrid(const b2AABB& box, bool more, Keep&& keep) {
    sweepFound_.clear();
    if (gridColumns_ == 0) return;
    const float lx = (box.lowerBound.x - gridOrigin_.x) / gridCell_,
                ux = (box.upperBound.x - gridOrigin_.x) / gridCell_;
    const float ly = (box.lowerBound.y - gridOrigin_.y) / gridCell_,
                uy = (box.upperBound.y - gridOrigin_.y) / gridCell_;
    if (!(ux >= 0 && uy >= 0 && lx <= float(gridColumns_) && ly <= float(gridRows_))) return;  // off the grid
    const int x0 = std::clamp(int(lx), 0, gridColumns_ - 1), x1 = std::min(gridColumns_ - 1, int(ux));
    const int y0 = std::clamp(int(ly), 0, gridRows_ - 1), y1 = std::min(gridRows_ - 1, int(uy));
    if (!more && ++queryStamp_ == 0) {  // wrapped: forget the old stamps
        std::fill(entrySeen_.begin(), entrySeen_.end(), 0);
        queryStamp_ = 1;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = size_t(y * gridColumns_ + x);
            for (int j = cellStart_[c]; j < cellStart_[c + 1]; ++j) {
                const int i = cellEntries_[size_t(j)];
                if (entrySeen_[size_t(i)] == queryStamp_ || !keep(sweepEntries_[size_t(i)])) continue;
                entrySeen_[size_t(i)] = queryStamp_;
                sweepFound_.push_back(i);
            }
        }
    // Into the tree's order (a handful of entries: insertion).
    for (size_t a = 1; a < sweepFound_.size(); ++a) {
        const int v = sweepFound_[a], r = sweepEntries_[size_t(v)].rank;
        size_t b = a;
        for (; b > 0 && sweepEntries_[size_t(sweepFound_[b - 1])].rank > r; --b) sweepFound_[b] = sweepFound_[b - 1];
        sweepFound_[b] = v;
    }
}

void PhysicsWorld::QuerySweepGrid(const b2AABB& box) {
    // The cells hold the shapes' own boxes, which the tree's lie within its margin of.
    const b2Vec2 margin(2 * b2_aabbExtension, 2 * b2_aabbExtension);
    b2AABB cells;
    cells.lowerBound = box.lowerBound - margin;
    cells.upperBound = box.upperBound + margin;
    WalkSweepGrid(cells, false, [&](const SweepEntry& e) { return b2TestOverlap(e.fat, box); });
}

void PhysicsWorld::QuerySweepPath(const b2AABB& path, const b2AABB& within, bool more) {
    WalkSweepGrid(path, more,
                  [&](const SweepEntry& e) { return b2TestOverlap(e.box, path) && b2TestOverlap(e.fat, within); });
}

void PhysicsWorld::SweepAll(float dt) {
    if (swept_.empty()) return;
    BuildSweepTree();
    // A sleeping body stays where code puts it and notices nothing, as a sleeping body beside
    // the static world does in Box2D (a landed ball gliding home passes the pieces by).
    for (size_t i = 0; i < swept_.size(); ++i) {
        Rigidbody2D* rb = swept_[i];
        if (!rb->sweptOn_) continue;
        if (rb->sweptAwake_ || rb->moving_)
            Sweep(rb, dt);  // follows its transforms first
        else
            FollowSwept(rb);
    }
}

void PhysicsWorld::Sweep(Rigidbody2D* rb, float dt) {
    Transform* tr = rb->transform;
    const Vector3 start3 = tr->position();
    b2Vec2 pos(start3.x, start3.y);

    // The velocity of this step: gravity and drag as Box2D integrates them, MovePosition's
    // target as a velocity for this step only, and Box2D's cap on one step's travel.
    b2Vec2 v(rb->velocity_.x, rb->velocity_.y);
    const bool moving = rb->moving_ && dt > 0;
    const b2Vec2 keptV = v;
    if (moving) {
        v = (1.0f / dt) * (b2Vec2(rb->moveTarget_.x, rb->moveTarget_.y) - pos);
        rb->moving_ = false;
    } else if (rb->sweptAwake_ && dt > 0) {
        Vector2 g = Physics2D::gravity();
        v += (dt * rb->gravityScale_) * b2Vec2(g.x, g.y);
        v *= 1.0f / (1.0f + dt * rb->drag_);
    }
    if (dt > 0 && b2Dot(dt * v, dt * v) > b2_maxTranslationSquared) v *= b2_maxTranslation / (dt * v.Length());

    // The shape it moves with: its first collider that takes part. The colliders follow
    // their transforms first (moved, turned or scaled by code since the last step).
    Collider2D* self = nullptr;
    const b2Shape* shape = nullptr;
    for (size_t i = 0; i < rb->colliders_.size(); ++i) {  // by index: a reshape may rebuild
        Collider2D* c = rb->colliders_[i];
        if (c->built_ && c->on_) FollowTransform(c);
        if (!self && c->on_ && !c->shapes_.empty()) {
            self = c;
            shape = c->shapes_[0];
        }
    }

    b2Vec2 travel = dt * v;
    if (self) {
        b2DistanceProxy proxy;
        proxy.Set(shape, 0);
        const float selfRadius = shape->m_radius;
        const b2Rot rot(rb->sweptAngle_);
        Pose mover{&proxy, b2Transform(pos, rot)};
        // What its fixture's filter would hold (the contact filter reads only that).
        const b2Filter selfFilter = PackedFilter(self);
        const bool selfSensor = self->trigger_;

        // Everything within reach: the shape's box grown by the whole travel (bounces stay in it).
        b2AABB box;
        shape->ComputeAABB(&box, mover.xf, 0);
        float reach = travel.Length() + b2_linearSlop;
        box.lowerBound -= b2Vec2(reach, reach);
        box.upperBound += b2Vec2(reach, reach);
        candidates_.clear();
        // A round mover's core is its centre: a candidate whose box, grown by the mover's
        // radius, the touch tolerance and a slop to spare, lies off the centre's path is out of
        // reach of every distance query below.
        const bool round = proxy.m_count == 1;
        const float grow = selfRadius + kTouchTolerance + b2_linearSlop;
        reachGrow_ = b2Vec2(grow, grow);
        const ColliderRef selfRef = RefOf(self);
        // What one move's path meets joins the candidates (those within reach of the step that
        // it may collide with), kept in the tree's order: a shape met on no path plays no part.
        auto gather = [&](const b2AABB& path, bool more) {
            QuerySweepPath(path, box, more);
            for (int i : sweepFound_) {
                const SweepEntry& e = sweepEntries_[size_t(i)];
                if (!FiltersCollide(selfFilter, e.fixture->GetFilterData()) || !e.base.collider) continue;
                size_t at = candidates_.size();
                while (at > 0 && candidates_[at - 1].rank > e.rank) --at;
                SweepCandidate& k = *candidates_.insert(candidates_.begin() + std::ptrdiff_t(at), e.base);
                k.reach.lowerBound -= reachGrow_;
                k.reach.upperBound += reachGrow_;
                k.radius += selfRadius;
                k.sensor = k.sensor || selfSensor;
                if (k.sensor)
                    for (auto& t : rb->touching_)
                        if (t.self == selfRef && t.other == k.ref) k.wasTouching = true;
            }
        };

        // Move, bounce, go on.
        float remaining = 1;
        for (int hits = 0;; ++hits) {
            b2Vec2 move = (remaining * dt) * v;
            // The box the shape sweeps through on this move: candidates outside it are skipped.
            b2AABB path;
            shape->ComputeAABB(&path, mover.xf, 0);
            path.lowerBound += b2Min(move, b2Vec2(0, 0)) - b2Vec2(b2_linearSlop, b2_linearSlop);
            path.upperBound += b2Max(move, b2Vec2(0, 0)) + b2Vec2(b2_linearSlop, b2_linearSlop);
            gather(path, hits > 0);
            const b2Vec2 centre = b2Mul(mover.xf, proxy.m_vertices[0]);
            const b2Vec2* roundCentre = round ? &centre : nullptr;
            int first = -1;
            Touch hit;
            hit.t = 2;
            // The first hit: the earliest touch, the first candidate of the tree's order on a
            // tie. A round mover queries only the candidates the closed form leaves in, earliest
            // first, until the next could only touch after the hit found.
            auto query = [&](int i) {
                const SweepCandidate& k = candidates_[size_t(i)];
                return FirstTouch(k.proxy, k.xf, mover, move, k.radius - kHitDepth);
            };
            mayHit_.Clear();
            if (move.x != 0 || move.y != 0)
                for (size_t i = 0; i < candidates_.size(); ++i) {
                    SweepCandidate& k = candidates_[i];
                    if (k.sensor || !b2TestOverlap(path, k.box)) continue;
                    if (!round) {
                        const Touch t = query(int(i));
                        if (sweep::Before(t, int(i), hit, first)) {
                            hit = t;
                            first = int(i);
                        }
                        continue;
                    }
                    if (Misses(centre, move, k.reach)) continue;
                    const sweep::Outlook o = sweep::Foresee(*k.core, centre, move, k.radius - kHitDepth);
                    if (!o.never) mayHit_.Add(o.earliest, int(i));
                }
            mayHit_.FirstHit(query, &first, &hit);
            const float until = first >= 0 ? hit.t : 1.0f;
            // Triggers crossed before the hit (or over the whole move).
            for (auto& k : candidates_) {
                if (!k.sensor || k.touched || k.wasTouching || !b2TestOverlap(path, k.box)) continue;
                if (round && Misses(centre, until * move, k.reach)) continue;
                bool crossed = Overlapping(k.proxy, k.xf, *k.core, mover, roundCentre, k.radius);
                if (!crossed && (move.x != 0 || move.y != 0))
                    crossed = Crosses(k.proxy, k.xf, *k.core, mover, roundCentre, until * move, k.radius);
                if (crossed) {
                    k.touched = true;
                    RecordTrigger(ContactRecord::TriggerEnter, self, k.collider);
                }
            }
            mover.xf.p += until * move;
            if (first < 0 || hits == kMaxSweptHits) break;

            SweepCandidate& k = candidates_[size_t(first)];
            const b2Vec2 n = hit.normal;
            if (hit.gap < -kTouchTolerance) mover.xf.p -= hit.gap * n;  // started too deep: out to the surface
            ContactRecord& r = NewRecord();
            r.kind = ContactRecord::CollisionEnter;
            r.a = selfRef;
            r.b = k.ref;
            r.normal = -n;  // from the mover towards what it hit
            // The point midway between the two surfaces, as Box2D's manifold gives it.
            const float otherSkin = k.fixture->GetShape()->m_radius;
            const float coreDistance = k.radius - kHitDepth + std::max(hit.gap, 0.0f);
            b2Vec2 onOtherSurface = hit.onOther + otherSkin * n;
            b2Vec2 onSelfSurface = hit.onOther + (coreDistance - selfRadius) * n;
            r.points[0] = 0.5f * (onOtherSurface + onSelfSurface);
            r.pointCount = 1;
            r.relativeVelocity = k.velocity - v;
            float restitution = std::max(self->material_.bounciness, k.fixture->GetRestitution());
            float friction = std::sqrt(self->material_.friction * k.fixture->GetFriction());
            v = Bounce(v, k.velocity, n, restitution, friction);
            remaining *= 1 - until;
            if (remaining <= 0) break;
        }

        // Triggers left: not overlapped at the end (passed through this step, switched off,
        // or out of reach).
        const b2Vec2 end = b2Mul(mover.xf, proxy.m_vertices[0]);
        const b2Vec2* roundEnd = round ? &end : nullptr;
        auto& list = rb->touching_;
        // A trigger touched before is looked for among all within reach (on no path, perhaps).
        bool reached = false;
        size_t keep = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Collider2D* s = Resolve(list[i].self);
            Collider2D* o = Resolve(list[i].other);
            bool still = false;
            if (s == self && o) {
                if (!reached) {
                    QuerySweepGrid(box);
                    reached = true;
                }
                for (int j : sweepFound_) {
                    const SweepEntry& e = sweepEntries_[size_t(j)];
                    const SweepCandidate& k = e.base;
                    if (k.ref != list[i].other || !(k.sensor || selfSensor) || !k.collider ||
                        !FiltersCollide(selfFilter, e.fixture->GetFilterData()))
                        continue;
                    still = Overlapping(k.proxy, k.xf, *k.core, mover, roundEnd, k.radius + selfRadius);
                    break;
                }
            }
            if (still) {
                if (keep != i) list[keep] = list[i];
                ++keep;
            } else if (s && o) {
                RecordTrigger(ContactRecord::TriggerExit, s, o);
            }
        }
        list.resize(keep);
        for (auto& k : candidates_) {
            if (!k.touched) continue;
            if (Overlapping(k.proxy, k.xf, *k.core, mover, roundEnd, k.radius))
                list.push_back({selfRef, k.ref});
            else
                RecordTrigger(ContactRecord::TriggerExit, self, k.collider);
        }
        pos = mover.xf.p;
    } else {
        pos += travel;
    }

    rb->velocity_ = moving ? Vector2(keptV.x, keptV.y) : Vector2(v.x, v.y);
    if (pos.x != start3.x || pos.y != start3.y) {
        tr->SetPosition(Vector3(pos.x, pos.y, start3.z));
        rb->writtenX_ = pos.x;
        rb->writtenY_ = pos.y;
        rb->stamp_ = tr->changeStamp();
        for (auto* c : rb->colliders_)
            if (c->on_) c->stamp_ = c->transform->changeStamp();
    }
}
