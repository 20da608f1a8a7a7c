#pragma once
// The narrow phase of a swept body: when a moving shape first touches another.
//
// Times of impact come from Box2D's distance query (b2Distance): the distance from a convex
// shape to a shape moving along a line is a convex function of time, so stepping to where its
// tangent reaches the target never passes the first touch (`FirstTouch`). A round mover's core
// is a point, and the distance from a point on a line to a convex core (a polygon, an edge, a
// circle's centre) has a closed form (`CoreDistance`, `Reach`): it tells, for much less, which
// candidates the distance query can only answer "no" for, and how early it could answer
// "yes" for each of the others, so only the candidates that can be the first hit are queried.
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_math.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace sweep {

// Within this of the target distance counts as touching (Box2D's time-of-impact tolerance).
constexpr float kTouchTolerance = 0.25f * b2_linearSlop;
// How far into the two radii a solid hit stops, as Box2D's time of impact does (its target
// separation is the radii less three slops), so corners turn a ball as the solver turns it.
constexpr float kHitDepth = 3.0f * b2_linearSlop;

struct Pose {
    const b2DistanceProxy* proxy;
    b2Transform xf;
};

// Distance between the two shapes' cores and the unit normal from the candidate towards the
// mover (zero when the cores overlap); `onOther` is the candidate's nearest core point.
inline float Separation(const b2DistanceProxy& other, const b2Transform& otherXf, const Pose& mover, b2Vec2* normal,
                        b2Vec2* onOther) {
    b2DistanceInput in;
    in.proxyA = other;
    in.proxyB = *mover.proxy;
    in.transformA = otherXf;
    in.transformB = mover.xf;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    b2Vec2 d = out.pointB - out.pointA;
    float len = d.Length();
    *normal = len > b2_epsilon ? (1.0f / len) * d : b2Vec2(0, 0);
    *onOther = out.pointA;
    return out.distance;
}

struct Touch {
    float t = -1;                  // fraction of the move; -1: no touch
    float gap = 0;                 // distance minus target at t (below 0: started deeper than the target)
    b2Vec2 normal = b2Vec2(0, 0);  // from the candidate towards the mover
    b2Vec2 onOther = b2Vec2(0, 0);
};

// First fraction of `move` at which the mover comes within `target` of the candidate while
// closing in. A mover already within it counts only when it is moving further in.
inline Touch FirstTouch(const b2DistanceProxy& other, const b2Transform& otherXf, Pose mover, b2Vec2 move,
                        float target) {
    Touch out;
    const b2Vec2 start = mover.xf.p;
    float t = 0;
    for (int i = 0; i < 24; ++i) {
        mover.xf.p = start + t * move;
        b2Vec2 n, on;
        float gap = Separation(other, otherXf, mover, &n, &on) - target;
        if (n.x == 0 && n.y == 0) {  // cores overlap: push back against the motion
            float len = move.Length();
            n = len > 0 ? (-1.0f / len) * move : b2Vec2(0, 1);
        }
        float rate = b2Dot(move, n);  // change of the distance per unit of the move
        if (gap <= kTouchTolerance) {
            if (rate >= 0) return out;  // touching but leaving (or sliding along)
            out.t = t;
            out.gap = gap;
            out.normal = n;
            out.onOther = on;
            return out;
        }
        if (rate >= 0) return out;  // moving away: a convex distance only grows from here
        t += gap / -rate;
        if (t > 1) return out;
    }
    return out;
}

// Whether the segment from `a` along `d` (fractions 0 to 1) misses the box: the cheap test
// that spares a round mover the distance queries of shapes beside its path.
inline bool Misses(b2Vec2 a, b2Vec2 d, const b2AABB& box) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 2; ++i) {
        const float from = i ? a.y : a.x, step = i ? d.y : d.x;
        const float min = i ? box.lowerBound.y : box.lowerBound.x, max = i ? box.upperBound.y : box.upperBound.x;
        if (step == 0) {
            if (from < min || from > max) return true;
            continue;
        }
        float t0 = (min - from) / step, t1 = (max - from) / step;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return true;
    }
    return false;
}

// A candidate's core in world space: a convex polygon's corners counter-clockwise with its
// sides' outward normals, an edge's two ends, or a circle's centre.
struct Core {
    b2Vec2 v[b2_maxPolygonVertices];
    b2Vec2 n[b2_maxPolygonVertices];      // side i, from corner i to the next: outward unit normal
    float offset[b2_maxPolygonVertices];  // n[i] . v[i]
    float length[b2_maxPolygonVertices];  // side i's
    int count = 0;
};

inline Core CoreOf(const b2DistanceProxy& proxy, const b2Transform& xf) {
    Core c;
    c.count = std::min(proxy.m_count, int(b2_maxPolygonVertices));
    for (int i = 0; i < c.count; ++i) c.v[i] = b2Mul(xf, proxy.m_vertices[i]);
    if (c.count > 2)
        for (int i = 0; i < c.count; ++i) {
            const b2Vec2 e = c.v[i + 1 < c.count ? i + 1 : 0] - c.v[i];
            const float len = e.Length();
            c.length[i] = len;
            c.n[i] = len > 0 ? b2Vec2(e.y / len, -e.x / len) : b2Vec2(0, 0);
            c.offset[i] = b2Dot(c.n[i], c.v[i]);
        }
    return c;
}

// The point of the segment from `a` to `b` nearest to `p`.
inline b2Vec2 NearestOnSegment(b2Vec2 a, b2Vec2 b, b2Vec2 p) {
    const b2Vec2 e = b - a;
    const float len2 = b2Dot(e, e);
    const float u = len2 > 0 ? std::clamp(b2Dot(p - a, e) / len2, 0.0f, 1.0f) : 0.0f;
    return a + u * e;
}

// Distance from `p` to the core (0 inside a polygon) and the core's point nearest to it.
inline float CoreDistance(const Core& core, b2Vec2 p, b2Vec2* nearest) {
    if (core.count == 1) {
        *nearest = core.v[0];
        return b2Distance(p, core.v[0]);
    }
    if (core.count == 2) {
        *nearest = NearestOnSegment(core.v[0], core.v[1], p);
        return b2Distance(p, *nearest);
    }
    // Outside a convex polygon the nearest point lies on a side that faces the point.
    *nearest = p;
    float best = FLT_MAX;
    for (int i = 0; i < core.count; ++i) {
        if (b2Dot(core.n[i], p) - core.offset[i] <= 0) continue;
        const b2Vec2 along(-core.n[i].y, core.n[i].x);
        const float u = std::clamp(b2Dot(p - core.v[i], along), 0.0f, core.length[i]);
        const b2Vec2 q = core.v[i] + u * along;
        const float d2 = b2DistanceSquared(p, q);
        if (d2 < best) {
            best = d2;
            *nearest = q;
        }
    }
    return best == FLT_MAX ? 0.0f : std::sqrt(best);
}

// First fraction of the move at which a point moving from `c` along `m` enters the circle of
// radius `r` around `p` (0 when it starts within); above 1 when it never does.
inline float CircleEntry(b2Vec2 c, b2Vec2 m, b2Vec2 p, float r) {
    const b2Vec2 f = c - p;
    const float k = b2Dot(f, f) - r * r;
    if (k <= 0) return 0;
    const float b = b2Dot(f, m);
    if (b >= 0) return 2;
    const float disc = b * b - b2Dot(m, m) * k;
    if (disc < 0) return 2;
    return k / (-b + std::sqrt(disc));  // the nearer root, without cancelling
}

// A fraction of the move at or before which a point moving from `c` along `m` comes within
// `r` of the core (0 when it starts within); above 1 when it does not within the move. A
// circle's and an edge's are exact (the edge grown by r is a capsule: its ends' circles and
// its band); a polygon's is where the segment enters the polygon with its sides pushed out by
// r, which holds the polygon grown by r (only its corners are square, not round).
inline float Reach(const Core& core, b2Vec2 c, b2Vec2 m, float r) {
    if (core.count == 1) return CircleEntry(c, m, core.v[0], r);
    if (core.count == 2) {
        float first = std::min(CircleEntry(c, m, core.v[0], r), CircleEntry(c, m, core.v[1], r));
        if (first == 0) return 0;
        const b2Vec2 e = core.v[1] - core.v[0], f = c - core.v[0];
        const float len2 = b2Dot(e, e);
        if (len2 <= 0) return first;
        const float len = std::sqrt(len2);
        const b2Vec2 n(-e.y / len, e.x / len);
        const float s = b2Dot(f, n), rate = b2Dot(m, n);
        if (std::fabs(s) <= r) {
            const float u = b2Dot(f, e);
            return u >= 0 && u <= len2 ? 0 : first;  // within the band, or beside it (a corner's circle)
        }
        if (s * rate >= 0) return first;  // moving away from the band or along it
        const float t = (std::fabs(s) - r) / std::fabs(rate);
        const float u = b2Dot(f + t * m, e);
        return t < first && u >= 0 && u <= len2 ? t : first;
    }
    float lo = 0, hi = 1;
    for (int i = 0; i < core.count; ++i) {
        const float s = b2Dot(core.n[i], c) - core.offset[i] - r;  // outside this side by
        const float rate = b2Dot(core.n[i], m);
        if (rate == 0) {
            if (s > 0) return 2;
            continue;
        }
        const float t = -s / rate;
        if (rate < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
        if (lo > hi) return 2;
    }
    return lo;
}

// What the closed form knows of a distance query before asking it, for a round mover whose
// centre moves from `c` along `m` towards a touch at `target` (FirstTouch's target).
struct Outlook {
    bool never;      // FirstTouch finds no touch in this move
    float earliest;  // otherwise no touch it finds is earlier than this fraction
};

// Room for the distance query's rounding, world units, at a point this far from the origin:
// its results lie within some ulps of the exact ones.
inline float RoundingRoom(b2Vec2 c, b2Vec2 m) {
    return 1e-4f * (1.0f + std::max(std::fabs(c.x), std::fabs(c.y)) + std::fabs(m.x) + std::fabs(m.y));
}

inline Outlook Foresee(const Core& core, b2Vec2 c, b2Vec2 m, float target) {
    const float room = RoundingRoom(c, m);
    // FirstTouch stops where the queried distance is within the tolerance of the target; it
    // never gets there before the exact distance does (its steps stay short of the touch).
    const float t = Reach(core, c, m, target + kTouchTolerance + room);
    if (t > 1) return {true, 2};
    if (t == 0) {
        // Starting within reach: it answers "no" at once when its first normal points away
        // from the move. With the centre this far off the core the queried normal is within
        // some 1e-4 of the exact one, so a move clearly away from it (by a hundredth of its
        // length) is away from both.
        b2Vec2 q;
        const float d = CoreDistance(core, c, &q);
        if (d > 0.02f + room && b2Dot(m, c - q) > 1e-2f * m.Length() * d) return {true, 2};
        return {false, 0};
    }
    return {false, std::max(0.0f, t * (1 - 1e-5f) - 1e-6f)};
}

// Whether `t`, candidate i's touch, comes before the first hit found so far (candidate
// `first`'s): earlier, or as early and before it in the candidates' order.
inline bool Before(const Touch& t, int i, const Touch& hit, int first) {
    return t.t >= 0 && (t.t < hit.t || (t.t == hit.t && i < first));
}

// A round mover's candidates that may be its first hit, each with the earliest fraction it
// could be hit at (Foresee's), kept earliest first.
class HitOrder {
public:
    void Reserve(size_t n) { order_.reserve(n); }
    void Clear() { order_.clear(); }
    void Add(float earliest, int i) {
        auto at = order_.end();
        while (at != order_.begin() && (at - 1)->first > earliest) --at;
        order_.insert(at, {earliest, i});
    }
    // The first hit among them, `query(i)` asked earliest first until the next could only
    // touch after the hit found.
    template <class Query>
    void FirstHit(Query&& query, int* first, Touch* hit) const {
        for (const auto& [earliest, i] : order_) {
            if (earliest > hit->t) break;
            const Touch t = query(i);
            if (Before(t, i, *hit, *first)) {
                *hit = t;
                *first = i;
            }
        }
    }

private:
    std::vector<std::pair<float, int>> order_;
};

// Whether a round mover centred at `c` overlaps the core within `radius` (the distance query
// below it), the query asked only when the closed form is within its rounding of the edge.
enum class Side { Out, In, Unsure };
inline Side Overlap(const Core& core, b2Vec2 c, float radius) {
    const float room = RoundingRoom(c, b2Vec2(0, 0));
    b2Vec2 q;
    const float d = CoreDistance(core, c, &q);
    if (d > radius + room) return Side::Out;
    if (d < radius - room) return Side::In;
    return Side::Unsure;
}

}  // namespace sweep
