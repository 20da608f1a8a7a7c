#pragma once
// The least a swept ball can cost: balls as two arrays (spot, velocity), the solid shapes in
// one Box2D dynamic tree made once (boxes grown by the ball's radius), and each step for each
// ball one ray query of the tree along its move, one b2ShapeCast per box the ray meets before
// the nearest hit so far, the first hit's reflection and the rest of the move in the new
// direction (up to kMaxHits times). No triggers, no callbacks, no objects.
// The play frame's swept balls do all of this and more; this is their floor.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace bare {
class SweptMover {
public:
    static constexpr int kMaxHits = 4;  // bounces followed within one step

    explicit SweptMover(float ballRadius) { ball_.m_radius = ballRadius; }
    ~SweptMover() {
        for (Solid& s : solids_) {
            s.shape->~b2Shape();
            alloc_.Free(s.shape, SizeOf(s.shape->GetType()));
        }
    }
    SweptMover(const SweptMover&) = delete;
    SweptMover& operator=(const SweptMover&) = delete;

    // A solid shape at a pose (a copy is kept; a chain as its edges).
    void AddSolid(const b2Shape& shape, const b2Transform& xf) {
        if (shape.GetType() == b2Shape::e_chain) {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            for (int32 i = 0; i < chain.GetChildCount(); ++i) {
                b2EdgeShape edge;
                chain.GetChildEdge(&edge, i);
                AddSolid(edge, xf);
            }
            return;
        }
        Solid& s = solids_.emplace_back();
        s.shape = shape.Clone(&alloc_);
        s.xf = xf;
        s.proxy.Set(s.shape, 0);
        b2AABB box;
        s.shape->ComputeAABB(&box, xf, 0);
        const b2Vec2 grow(ball_.m_radius + b2_linearSlop, ball_.m_radius + b2_linearSlop);
        box.lowerBound -= grow;
        box.upperBound += grow;
        tree_.CreateProxy(box, reinterpret_cast<void*>(solids_.size() - 1));
    }
    void AddBall(b2Vec2 at, b2Vec2 velocity) {
        at_.push_back(at);
        velocity_.push_back(velocity);
    }
    int Balls() const { return int(at_.size()); }
    b2Vec2 At(int i) const { return at_[size_t(i)]; }
    long Casts() const { return casts_; }  // shape casts made so far

    void Step(float dt) {
        self_.Set(&ball_, 0);
        for (size_t i = 0; i < at_.size(); ++i) {
            b2Vec2 p = at_[i], v = velocity_[i];
            float left = 1;
            for (int hit = 0; hit < kMaxHits && left > 0; ++hit) {
                const b2Vec2 move = (left * dt) * v;
                if (move.x == 0 && move.y == 0) break;
                // The boxes were grown by the ball's radius, so the centre's path finds every
                // shape the ball may touch; each cast clips the path to its hit.
                b2RayCastInput ray;
                ray.p1 = p;
                ray.p2 = p + move;
                ray.maxFraction = 1;
                at = p;
                step = move;
                first = 1;
                normal = b2Vec2(0, 0);
                tree_.RayCast(this, ray);
                p += first * move;
                if (normal.x == 0 && normal.y == 0) break;
                v -= (2 * b2Dot(v, normal)) * normal;
                left *= 1 - first;
            }
            at_[i] = p;
            velocity_[i] = v;
        }
    }

    // b2DynamicTree::RayCast's callback: the new end of the path.
    float RayCastCallback(const b2RayCastInput& ray, int32 proxy) {
        const Solid& s = solids_[size_t(reinterpret_cast<intptr_t>(tree_.GetUserData(proxy)))];
        ++casts_;
        b2ShapeCastInput in;
        in.proxyA = s.proxy;
        in.proxyB = self_;
        in.transformA = s.xf;
        in.transformB = b2Transform(at, b2Rot(0));
        in.translationB = step;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in) || out.lambda >= first) return ray.maxFraction;
        first = out.lambda;
        normal = out.normal;
        return first;
    }

private:
    struct Solid {
        b2Shape* shape = nullptr;
        b2Transform xf;
        b2DistanceProxy proxy;
    };
    static int32 SizeOf(b2Shape::Type t) {
        switch (t) {
            case b2Shape::e_circle: return sizeof(b2CircleShape);
            case b2Shape::e_edge: return sizeof(b2EdgeShape);
            case b2Shape::e_polygon: return sizeof(b2PolygonShape);
            default: return sizeof(b2PolygonShape);
        }
    }
    b2BlockAllocator alloc_;
    std::vector<Solid> solids_;  // the tree's user data is the index
    b2DynamicTree tree_;
    b2CircleShape ball_;
    std::vector<b2Vec2> at_, velocity_;
    b2DistanceProxy self_;
    b2Vec2 at, step;  // the move being cast
    float first = 1;  // fraction of it to the first hit so far
    b2Vec2 normal;
    long casts_ = 0;
};
}  // namespace bare
