// Areas: triggers without a body of their own (a laser beam, a blast, the clearing area).
//
// An area has a static body of its own that stays out of Box2D's broad phase: a volley's
// hundreds of row and column beams would pair there with each other and with everything they
// cross. The areas that are on live in a tree of their own instead, and their overlaps with
// the colliders of static, kinematic and dynamic bodies are found here: nothing is redone while
// nothing changes, and a change (an area or a collider that came on, moved, changed shape or
// layer, or went off) tests again only the pairs it touches. Swept bodies meet areas through
// their sweep. Overlap is Box2D's own sensor test (b2TestOverlap); enters and exits are
// recorded like the step's contacts and delivered with them. Queries see areas too.
#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

bool PhysicsWorld::AreaMeets(b2Fixture* area, b2Fixture* other) {
    return area->GetBody() != other->GetBody() && ShouldCollide(area, other);
}

b2AABB PhysicsWorld::FixtureBox(const b2Fixture* f, int32 child) {
    const b2Body* b = f->GetBody();
    if (b->IsEnabled()) return f->GetAABB(child);
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, b->GetTransform(), child);
    return box;
}

void PhysicsWorld::PlaceArea(Collider2D* c) {
    if (!c->on_ || !c->built_) return DropAreaProxies(c);
    auto& ids = c->Area().proxies;
    size_t k = 0;
    for (b2Fixture* f : c->fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i, ++k) {
            b2AABB box = FixtureBox(f, i);
            if (k < ids.size())
                areaTree_.MoveProxy(ids[k], box, b2Vec2(0, 0));
            else
                ids.push_back(areaTree_.CreateProxy(box, f));
        }
    while (ids.size() > k) {
        areaTree_.DestroyProxy(ids.back());
        ids.pop_back();
    }
}

void PhysicsWorld::DropAreaProxies(Collider2D* c) {
    if (!c->area_) return;
    for (int32 id : c->area_->proxies) areaTree_.DestroyProxy(id);
    c->area_->proxies.clear();
}

void PhysicsWorld::QueryAABB(b2QueryCallback* callback, const b2AABB& box) {
    world.QueryAABB(callback, box);
    struct Areas {
        b2DynamicTree* tree;
        b2QueryCallback* user;
        bool QueryCallback(int32 id) { return user->ReportFixture(static_cast<b2Fixture*>(tree->GetUserData(id))); }
    } areas{&areaTree_, callback};
    areaTree_.Query(&areas, box);
}

void PhysicsWorld::RayCast(b2RayCastCallback* callback, b2Vec2 p1, b2Vec2 p2) {
    // Box2D's world first, noting how far the callback still wants to look; then the areas.
    struct Clip : b2RayCastCallback {
        b2RayCastCallback* user;
        float max = 1;
        bool stop = false;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            float r = user->ReportFixture(f, p, n, fraction);
            if (r == 0)
                stop = true;
            else if (r > 0 && r < max)
                max = r;
            return r;
        }
    } clip;
    clip.user = callback;
    world.RayCast(&clip, p1, p2);
    if (clip.stop) return;
    struct Areas {
        b2DynamicTree* tree;
        b2RayCastCallback* user;
        float RayCastCallback(const b2RayCastInput& in, int32 id) {
            auto* f = static_cast<b2Fixture*>(tree->GetUserData(id));
            b2RayCastOutput best;
            best.fraction = 2;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2RayCastOutput out;
                if (f->RayCast(&out, in, i) && out.fraction < best.fraction) best = out;
            }
            if (best.fraction > 1) return in.maxFraction;
            b2Vec2 point = (1.0f - best.fraction) * in.p1 + best.fraction * in.p2;
            return user->ReportFixture(f, point, best.normal, best.fraction);
        }
    } areas{&areaTree_, callback};
    b2RayCastInput in;
    in.p1 = p1;
    in.p2 = p2;
    in.maxFraction = clip.max;
    areaTree_.RayCast(&areas, in);
}

bool PhysicsWorld::AreaOverlaps(const Collider2D* area, const Collider2D* other) {
    for (b2Fixture* fa : area->fixtures_)
        for (b2Fixture* fo : other->fixtures_) {
            if (!AreaMeets(fa, fo)) continue;
            const b2Transform& xa = fa->GetBody()->GetTransform();
            const b2Transform& xo = fo->GetBody()->GetTransform();
            for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                for (int32 j = 0; j < fo->GetShape()->GetChildCount(); ++j)
                    if (b2TestOverlap(fa->GetShape(), i, fo->GetShape(), j, xa, xo)) return true;
        }
    return false;
}

void PhysicsWorld::MarkArea(Collider2D* c) {
    if (Hidden(c)) PlaceArea(c);
    if (c->rb_ && c->rb_->swept_) return;  // swept bodies meet areas in their sweep
    areasChanged_ = true;
    if (!c->areaMarked_) {
        c->areaMarked_ = true;
        marked_.push_back(c);
    }
    if (Hidden(c) && !c->inAreas_) {
        c->inAreas_ = true;
        areas_.push_back(c);
    }
}

void PhysicsWorld::MarkBody(Rigidbody2D* rb) {
    for (auto* c : rb->colliders_) MarkArea(c);
}

void PhysicsWorld::ForgetArea(Collider2D* c) {
    areasChanged_ = true;  // areas touching it notice it went off
    if (c->areaMarked_) {
        c->areaMarked_ = false;
        marked_.erase(std::remove(marked_.begin(), marked_.end(), c), marked_.end());
    }
    if (!c->inAreas_) return;
    c->inAreas_ = false;
    areas_.erase(std::remove(areas_.begin(), areas_.end(), c), areas_.end());
    // As Box2D ends the contacts of a body it destroys.
    if (!c->area_) return;
    for (auto& t : c->area_->touching)
        if (Collider2D* o = t.get()) RecordTrigger(ContactRecord::TriggerExit, c, o);
    c->area_->touching.clear();
}

void PhysicsWorld::UpdateAreas() {
    if (!areasChanged_) return;
    areasChanged_ = false;

    // A collider that came on or moved: the areas around it look again.
    for (size_t m = 0; m < marked_.size(); ++m) {
        Collider2D* o = marked_[m];
        if (Hidden(o) || !o->on_) continue;
        struct Finder {
            PhysicsWorld* w;
            b2Fixture* other;
            bool QueryCallback(int32 id) {
                auto* f = static_cast<b2Fixture*>(w->areaTree_.GetUserData(id));
                Collider2D* a = ColliderOf(f);
                if (a && Hidden(a) && a->on_ && !a->areaMarked_ && w->AreaMeets(f, other)) {
                    a->areaMarked_ = true;
                    w->marked_.push_back(a);
                }
                return true;
            }
        } finder;
        finder.w = this;
        for (b2Fixture* f : o->fixtures_) {
            finder.other = f;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) areaTree_.Query(&finder, FixtureBox(f, i));
        }
    }

    size_t keepAreas = 0;
    for (size_t ai = 0; ai < areas_.size(); ++ai) {
        Collider2D* a = areas_[ai];
        auto& list = a->Area().touching;
        // What it touched: gone (no exit, as for a destroyed body), off or filtered out (exit),
        // or moved apart (exit).
        size_t keep = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Collider2D* o = list[i].get();
            if (!o) continue;
            bool still = a->on_ && o->on_;
            if (still && (a->areaMarked_ || o->areaMarked_)) still = AreaOverlaps(a, o);
            if (still) {
                if (keep != i) list[keep] = std::move(list[i]);
                ++keep;
            } else {
                RecordTrigger(ContactRecord::TriggerExit, a, o);
            }
        }
        list.resize(keep);
        // What it touches now, when it came on, moved or something came on or moved near it.
        if (a->on_ && a->areaMarked_) {
            struct Gather : b2QueryCallback {
                PhysicsWorld* w;
                Collider2D* area;
                b2Fixture* fa;
                bool ReportFixture(b2Fixture* f) override {
                    Collider2D* o = ColliderOf(f);
                    if (!o || o == area || !o->on_ || Hidden(o) || !w->AreaMeets(fa, f)) return true;
                    auto& list = area->Area().touching;
                    for (auto& t : list)
                        if (t.get() == o) return true;
                    if (!w->AreaOverlaps(area, o)) return true;
                    list.emplace_back(o);
                    w->RecordTrigger(ContactRecord::TriggerEnter, area, o);
                    return true;
                }
            } gather;
            gather.w = this;
            gather.area = a;
            for (b2Fixture* f : a->fixtures_) {
                gather.fa = f;
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&gather, FixtureBox(f, i));
            }
        }
        if (a->on_ || !list.empty())
            areas_[keepAreas++] = a;
        else
            a->inAreas_ = false;
    }
    areas_.resize(keepAreas);

    for (Collider2D* c : marked_) c->areaMarked_ = false;
    marked_.clear();
}
