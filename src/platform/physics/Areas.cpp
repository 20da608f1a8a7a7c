// Areas: triggers without a body of their own (a laser beam, a blast, the clearing area).
//
// An area sits on a static body of its own. Box2D pairs no two static bodies and no static
// with a kinematic one, so the area's overlaps with static and kinematic colliders (bricks,
// walls, the special pieces) are found here instead: nothing is redone while nothing changes,
// and a change (an area or a collider that came on, moved, changed shape or layer, or went
// off) tests again only the pairs it touches. Dynamic bodies meet areas through Box2D and swept
// bodies through their sweep, as before. Overlap is Box2D's own sensor test (b2TestOverlap);
// enters and exits are recorded like the step's contacts and delivered with them.
#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

bool PhysicsWorld::AreaMeets(b2Fixture* area, b2Fixture* other) {
    if (area->GetBody() == other->GetBody() || other->GetBody()->GetType() == b2_dynamicBody) return false;
    return ShouldCollide(area, other);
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
    // Only what an area can meet here: areas, and colliders on static or kinematic bodies.
    if (c->rb_ && c->rb_->body_ && c->rb_->body_->GetType() == b2_dynamicBody) return;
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
    areasChanged_ = true;
    for (auto* c : rb->colliders_)
        if (!c->areaMarked_) {
            c->areaMarked_ = true;
            marked_.push_back(c);
        }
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
    for (auto& t : c->areaTouching_)
        if (Collider2D* o = t.get()) RecordTrigger(ContactRecord::TriggerExit, c, o);
    c->areaTouching_.clear();
}

void PhysicsWorld::UpdateAreas() {
    if (!areasChanged_) return;
    areasChanged_ = false;

    // A collider that came on or moved: the areas around it look again.
    for (Collider2D* o : marked_) {
        if (Hidden(o) || !o->on_) continue;
        struct Finder : b2QueryCallback {
            PhysicsWorld* w;
            b2Fixture* other;
            bool ReportFixture(b2Fixture* f) override {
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
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&finder, f->GetAABB(i));
        }
    }

    size_t keepAreas = 0;
    for (size_t ai = 0; ai < areas_.size(); ++ai) {
        Collider2D* a = areas_[ai];
        auto& list = a->areaTouching_;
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
                    auto& list = area->areaTouching_;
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
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&gather, f->GetAABB(i));
            }
        }
        if (a->on_ || !list.empty()) areas_[keepAreas++] = a;
        else a->inAreas_ = false;
    }
    areas_.resize(keepAreas);

    for (Collider2D* c : marked_) c->areaMarked_ = false;
    marked_.clear();
}
