/*
 * Draws white and grey pictures by working out, for each pixel centre, how far it lies from a
 * shape's outline. The Sd functions and the small shape structs return that distance, Union and
 * Subtract combine distances, and Canvas turns the result into soft coverage and layers it in the
 * order painted. SpriteArt::Make checks the size first, hands the parametrised pictures to their
 * own functions, gives the others a fresh Canvas and a Draw function, and finally converts the
 * floats to packed bytes. Nothing mutable outlives a call, so a picture depends only on its
 * arguments.
 */
#include "platform/render/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

// Every shape is a signed distance (negative inside) in unit coordinates: the picture spans
// -1..1 on both axes, x to the right and y upwards. Coverage of a pixel comes from the
// distance of its centre, which gives edges about kEdgePx pixels soft.
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEdgePx = 1.5f;    // width of the soft edge, in pixels
constexpr float kMarginPx = 1.5f;  // shapes that fill the picture stop this far from its border

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }
// A quarter turn anticlockwise, since y points up: (1, 0) becomes (0, 1).
V2 Perp(V2 a) { return {-a.y, a.x}; }
V2 Dir(float angle) { return {std::cos(angle), std::sin(angle)}; }
float Deg(float degrees) { return degrees * kPi / 180.0f; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Rises from 0 at e0 to 1 at e1, flat at both ends. The two must differ, because their difference
// is the divisor.
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// The nearer shape wins. Where shapes overlap, one's outline lies inside the other, so no seam
// shows.
float Union(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside, so a point stays in only if it is inside a and outside
// b.
float Subtract(float a, float b) { return std::max(a, -b); }

float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }

// half is the finished size, rounding included: the box is shrunk by r and the distance then
// reduced by r. With half 0.5 and r 0.1, a point 0.7 to the right gives q.x = 0.3 and a distance
// of 0.2. Callers keep r within the smaller half extent.
float SdRoundBox(V2 p, V2 c, V2 half, float r) {
    V2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // Inside the shrunk box `outside` is zero, so the second term supplies the negative distance
    // to the nearest side.
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A stroke from a to b with round caps, half as thick as halfWidth says.
float SdSegment(V2 p, V2 a, V2 b, float halfWidth) {
    V2 pa = p - a, ba = b - a;
    // Position of the nearest point along the stroke, 0 at a and 1 at b; the clamp is what makes
    // the caps round. The points a and b must differ, or this divides zero by zero.
    float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - halfWidth;
}

// Closed polygon, either winding: distance to the nearest edge, negative where an upward
// ray crosses the outline an odd number of times.
float SdPolygon(V2 p, const V2* v, int n) {
    // Squared distances are compared throughout, so one square root at the end is enough.
    float best = Dot(p - v[0], p - v[0]);
    bool inside = false;
    // j trails i and starts at the last corner, which brings in the closing edge.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        V2 e = v[j] - v[i], w = p - v[i];
        V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        best = std::min(best, Dot(b, b));
        // Counts edges to the right of p at its height: a rising edge with p on its left, or a
        // falling one with p on its right. Testing >= at one end and < at the other stops a corner
        // shared by two edges from being counted twice on the way past.
        bool above = p.y >= v[i].y, below = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(best);
}

// Triangle with corners rounded by r: the triangle shrunk about its incentre (which offsets
// every side by the same amount), grown back by r.
struct RoundTri {
    // The shrunk corners, not the ones passed in; operator() adds r back, so the sides return to
    // their places and only the corners are pulled in.
    V2 v[3];
    float r;
    RoundTri(V2 a, V2 b, V2 c, float radius) : r(radius) {
        float la = Len(b - c), lb = Len(c - a), lc = Len(a - b);
        float perimeter = la + lb + lc;
        // The incentre is the mean of the corners, each weighted by the length of the side
        // opposite it.
        V2 centre = (a * la + b * lb + c * lc) * (1.0f / perimeter);
        float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        float inradius = 2.0f * area / perimeter;
        // Scaling by this moves every side inwards by radius. A triangle with sides 3, 4 and 5 has
        // inradius 1, so a radius of 0.25 gives 0.75.
        float k = std::max(inradius - radius, 0.0f) / inradius;
        V2 src[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) v[i] = centre + (src[i] - centre) * k;
    }
    float operator()(V2 p) const { return SdPolygon(p, v, 3) - r; }
};

// Arrow head: tip, pointing along dir, length back from the tip, half as wide as halfWidth.
RoundTri ArrowHead(V2 tip, V2 dir, float length, float halfWidth, float r = 0.03f) {
    // dir must have length 1, or the length and the width are both scaled by it. Rounding makes
    // the visible point end a little short of tip.
    V2 base = tip - dir * length, side = Perp(dir) * halfWidth;
    return RoundTri(tip, base + side, base - side, r);
}

// Arc of a circle from angle a0 anticlockwise to a1 (radians, a1 > a0), round caps.
float SdArc(V2 p, V2 c, float radius, float a0, float a1, float halfWidth) {
    V2 d = p - c;
    float t = std::atan2(d.y, d.x) - a0;
    // Wraps the angle into one turn measured from a0, so a1 may go past 360 degrees. For an arc
    // from 90 to 380, a point at 10 degrees gives -80, wrapped to 280, which is within the sweep
    // of 290.
    t -= 2.0f * kPi * std::floor(t / (2.0f * kPi));
    if (t <= a1 - a0) return std::fabs(Len(d) - radius) - halfWidth;
    // Beyond the sweep the nearest part of the arc is one of its ends, which gives the round caps.
    V2 e0 = c + Dir(a0) * radius, e1 = c + Dir(a1) * radius;
    return std::min(Len(p - e0), Len(p - e1)) - halfWidth;
}

// Grey-and-alpha picture being drawn, kept premultiplied in floats.
class Canvas {
public:
    explicit Canvas(int size)
        : n(size), px(2.0f / float(size)), gray(size_t(size) * size, 0.0f), alpha(size_t(size) * size, 0.0f) {}

    // Half extent of a shape that fills the picture (kept positive for tiny pictures).
    float Full() const { return std::max(1.0f - kMarginPx * px, 0.25f); }
    // Exactly 0.5 on the outline, reaching 1 at 0.75 pixels inside and 0 at 0.75 pixels outside.
    // Half a pixel inside gives about 0.83.
    float Coverage(float d) const { return Clamp01(0.5f - d / (px * kEdgePx)); }

    // Paint over what is there. ink(p, &a, &g) gives the alpha and grey level at p.
    template <class F>
    void Over(F ink) {
        size_t i = 0;
        for (int y = 0; y < n; ++y) {
            // Row 0 is the top of the picture while y points up, hence the subtraction. With n = 4
            // the rows lie at 0.75, 0.25, -0.25 and -0.75.
            float v = 1.0f - (float(y) + 0.5f) * px;
            for (int x = 0; x < n; ++x, ++i) {
                V2 p{(float(x) + 0.5f) * px - 1.0f, v};
                // Starting clear lets an ink return early to leave the pixel alone.
                float a = 0.0f, g = 1.0f;
                ink(p, a, g);
                if (a <= 0.0f) continue;
                a = std::min(a, 1.0f);
                // What is below shows through by 1 - a. White at alpha 0.5 over opaque grey 0.3
                // gives 0.5 + 0.15 = 0.65, with alpha still 1.
                gray[i] = g * a + gray[i] * (1.0f - a);
                alpha[i] = a + alpha[i] * (1.0f - a);
            }
        }
    }

    // One flat grey through the shape's coverage. A later Fill paints over earlier ones, so
    // backgrounds go first.
    template <class F>
    void Fill(F sdf, float g = 1.0f, float opacity = 1.0f) {
        Over([&](V2 p, float& a, float& gr) {
            a = Coverage(sdf(p)) * opacity;
            gr = g;
        });
    }

    // Punch a hole.
    template <class F>
    void Cut(F sdf) {
        size_t i = 0;
        for (int y = 0; y < n; ++y) {
            float v = 1.0f - (float(y) + 0.5f) * px;
            for (int x = 0; x < n; ++x, ++i) {
                float keep = 1.0f - Coverage(sdf(V2{(float(x) + 0.5f) * px - 1.0f, v}));
                gray[i] *= keep;
                alpha[i] *= keep;
            }
        }
    }

    // Transparent pixels are white so that filtering never pulls a dark fringe into an edge.
    Pixmap ToPixmap() const {
        Pixmap out;
        out.width = out.height = n;
        out.pixels.resize(gray.size());
        for (size_t i = 0; i < gray.size(); ++i) {
            float a = Clamp01(alpha[i]);
            // Divides the alpha back out, as Pixmap holds straight alpha: 0.1 stored at alpha 0.5
            // is grey 0.2. The test avoids dividing by zero.
            float g = a > 0.0f ? Clamp01(gray[i] / alpha[i]) : 1.0f;
            uint32_t a8 = uint32_t(std::lround(a * 255.0f));
            // Tested on the rounded byte, so a faint alpha such as 0.001, which rounds to 0,
            // becomes white as well.
            uint32_t g8 = a8 == 0 ? 255u : uint32_t(std::lround(g * 255.0f));
            out.pixels[i] = (g8 << 24) | (g8 << 16) | (g8 << 8) | a8;
        }
        return out;
    }

private:
    int n;
    // Side of one pixel in unit coordinates, 0.015625 for a 128-pixel picture.
    float px;
    // Row by row from the top, in the order ToPixmap writes them out; gray is already multiplied
    // by alpha.
    std::vector<float> gray, alpha;
};

float SdRoundSquare(V2 p, float half, float radius) { return SdRoundBox(p, {0, 0}, {half, half}, radius); }

// Five-pointed star, point up, slightly rounded.
struct Star {
    V2 v[10];
    float r = 0.05f;
    explicit Star(float outer) {
        const float inner = outer * 0.48f;
        // A star reaches only about 0.81 of its outer radius below its centre, so it is set a
        // little low to balance the picture.
        const V2 centre{0.0f, -0.06f};
        for (int i = 0; i < 10; ++i) {
            // r comes off here and is added back in operator(). Even at the smallest Full, 0.25,
            // the inner radius is 0.12 - 0.05 = 0.07, still positive.
            float radius = (i % 2 == 0 ? outer : inner) - r;
            v[i] = centre + Dir(Deg(90.0f + 36.0f * float(i))) * radius;
        }
    }
    float operator()(V2 p) const { return SdPolygon(p, v, 10) - r; }
};

void DrawTriangle(Canvas& c, int sx, int sy) {
    // (sx, sy) is the corner holding the right angle: -1 left/bottom, +1 right/top.
    float h = c.Full();
    // For (-1, -1) the corners are (-h, -h), (h, -h) and (-h, h). Even with h at its least, 0.25,
    // the inradius is about 0.146, above the rounding of 0.1.
    V2 corner{sx * h, sy * h}, alongX{-sx * h, sy * h}, alongY{sx * h, -sy * h};
    RoundTri tri(corner, alongX, alongY, 0.1f);
    c.Fill(tri);
}

void DrawStarLit(Canvas& c) {
    Star star(c.Full());
    c.Over([&](V2 p, float& a, float& g) {
        float d = star(p);
        a = c.Coverage(d);
        if (a <= 0.0f) return;
        float light = Clamp01(1.0f - Len(p - V2{-0.28f, 0.32f}) / 0.95f);
        float rim = Clamp01(-d / 0.12f);  // a touch darker along the outline
        // Ranges from about 0.72 (0.84 * 0.86) on the outline far from the light up to 1 where the
        // light is full and the edge at least 0.12 away.
        g = (0.84f + 0.16f * light * light) * (0.86f + 0.14f * rim);
    });
    // Small specular spot.
    c.Over([&](V2 p, float& a, float& g) {
        // Stretching y by 1.6 makes the spot wider than tall: it fades out 0.16 to the side but
        // 0.1 up or down.
        float d = Len(V2{(p.x + 0.2f) * 1.0f, (p.y - 0.22f) * 1.6f});
        a = 0.55f * (1.0f - SmoothStep(0.0f, 0.16f, d)) * c.Coverage(star(p));
        g = 1.0f;
    });
}

void DrawStarUnlit(Canvas& c) {
    Star star(c.Full());
    c.Fill(star, 0.30f);
    c.Fill(
        [&](V2 p) {
            float d = star(p);
            // Keeps only a band along the inside of the outline, 0.08 wide: d = -0.04 is in the
            // middle of it, while d = -0.1 gives 0.02, outside.
            return Subtract(d, d + 0.08f);
        },
        0.55f);
}

void DrawLock(Canvas& c) {
    auto body = [](V2 p) { return SdRoundBox(p, {0.0f, -0.3f}, {0.62f, 0.48f}, 0.14f); };
    auto shackle = [](V2 p) {
        float arc = SdArc(p, {0.0f, 0.3f}, 0.36f, 0.0f, kPi, 0.1f);
        // The legs run down to y = 0, below the body's top edge at 0.18, so the shackle joins the
        // body without a gap.
        float legs =
            Union(SdSegment(p, {-0.36f, 0.3f}, {-0.36f, 0.0f}, 0.1f), SdSegment(p, {0.36f, 0.3f}, {0.36f, 0.0f}, 0.1f));
        return Union(arc, legs);
    };
    auto keyhole = [](V2 p) {
        return Union(SdCircle(p, {0.0f, -0.2f}, 0.13f), SdSegment(p, {0.0f, -0.2f}, {0.0f, -0.5f}, 0.06f));
    };
    // The keyhole is taken out after the parts are joined, so it is a real hole showing whatever
    // lies behind.
    c.Fill([&](V2 p) { return Subtract(Union(body(p), shackle(p)), keyhole(p)); });
}

float SdSpeaker(V2 p) {
    static const V2 cone[4] = {{-0.5f, 0.24f}, {-0.08f, 0.6f}, {-0.08f, -0.6f}, {-0.5f, -0.24f}};
    float box = SdRoundBox(p, {-0.62f, 0.0f}, {0.16f, 0.24f}, 0.05f);
    // Taking 0.02 off the distance grows the cone and rounds its corners; it overlaps the box, so
    // the two read as one.
    return Union(box, SdPolygon(p, cone, 4) - 0.02f);
}

void DrawSoundOn(Canvas& c) {
    c.Fill([](V2 p) {
        float waves = Union(SdArc(p, {-0.1f, 0.0f}, 0.36f, Deg(-48), Deg(48), 0.065f),
                            SdArc(p, {-0.1f, 0.0f}, 0.64f, Deg(-48), Deg(48), 0.065f));
        // Adding to p.x moves the speaker left, making room for the waves.
        return Union(SdSpeaker(V2{p.x + 0.05f, p.y}), waves);
    });
}

void DrawSoundOff(Canvas& c) {
    c.Fill([](V2 p) {
        V2 m{0.44f, 0.0f};
        float cross = Union(SdSegment(p, m + V2{-0.22f, -0.22f}, m + V2{0.22f, 0.22f}, 0.07f),
                            SdSegment(p, m + V2{-0.22f, 0.22f}, m + V2{0.22f, -0.22f}, 0.07f));
        return Union(SdSpeaker(V2{p.x + 0.1f, p.y}), cross);
    });
}

void DrawPause(Canvas& c) {
    c.Fill([](V2 p) {
        return Union(SdRoundBox(p, {-0.28f, 0.0f}, {0.15f, 0.62f}, 0.07f),
                     SdRoundBox(p, {0.28f, 0.0f}, {0.15f, 0.62f}, 0.07f));
    });
}

void DrawRecall(Canvas& c) {
    // Up the left side, over the top, and an arrow head pointing down on the right.
    RoundTri head = ArrowHead({0.4f, -0.66f}, {0.0f, -1.0f}, 0.42f, 0.3f);
    c.Fill([&](V2 p) {
        float arc = SdArc(p, {0.0f, 0.1f}, 0.4f, 0.0f, kPi, 0.1f);
        float leg = SdSegment(p, {-0.4f, 0.1f}, {-0.4f, -0.6f}, 0.1f);
        // The stem ends at -0.3, inside the head, whose base is at -0.66 + 0.42 = -0.24.
        float stem = SdSegment(p, {0.4f, 0.1f}, {0.4f, -0.3f}, 0.1f);
        return Union(Union(arc, leg), Union(stem, head(p)));
    });
}

void DrawSpeedUp(Canvas& c) {
    RoundTri a({-0.74f, 0.52f}, {-0.74f, -0.52f}, {0.02f, 0.0f}, 0.06f);
    RoundTri b({-0.02f, 0.52f}, {-0.02f, -0.52f}, {0.74f, 0.0f}, 0.06f);
    c.Fill([&](V2 p) { return Union(a(p), b(p)); });
}

void DrawHome(Canvas& c) {
    RoundTri roof({-0.86f, 0.02f}, {0.86f, 0.02f}, {0.0f, 0.8f}, 0.06f);
    c.Fill([&](V2 p) {
        float house = Union(roof(p), SdRoundBox(p, {0.0f, -0.38f}, {0.56f, 0.44f}, 0.06f));
        // The door reaches down to -0.98, past the house's bottom at -0.82, so the opening has no
        // sill.
        float door = SdRoundBox(p, {0.0f, -0.6f}, {0.16f, 0.38f}, 0.04f);
        return Subtract(house, door);
    });
}

void DrawRetry(Canvas& c) {
    // Clockwise: the arc runs from the top round the left, bottom and right to the upper
    // right; the head sits at the top pointing right, into the gap.
    const float radius = 0.56f;
    RoundTri head = ArrowHead(V2{0.0f, radius} + V2{0.3f, 0.0f}, {1.0f, 0.0f}, 0.36f, 0.28f);
    // Ending at 380 degrees, that is 20 past a full turn, leaves a gap from 20 to 90 degrees for
    // the head.
    c.Fill([&](V2 p) { return Union(SdArc(p, {0, 0}, radius, Deg(90), Deg(380), 0.11f), head(p)); });
}

void DrawNext(Canvas& c) {
    RoundTri head = ArrowHead({0.72f, 0.0f}, {1.0f, 0.0f}, 0.6f, 0.5f);
    // The shaft runs past the head's base at 0.12, so its round cap is hidden inside the head.
    c.Fill([&](V2 p) { return Union(SdSegment(p, {-0.66f, 0.0f}, {0.3f, 0.0f}, 0.13f), head(p)); });
}

void DrawClose(Canvas& c) {
    c.Fill([](V2 p) {
        return Union(SdSegment(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.13f),
                     SdSegment(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.13f));
    });
}

void DrawPlay(Canvas& c) {
    // The tip lies further out than the base because a triangle's weight is near its base; the
    // centroid falls at x of about -0.03.
    RoundTri tri({-0.42f, 0.68f}, {-0.42f, -0.68f}, {0.76f, 0.0f}, 0.08f);
    c.Fill(tri);
}

void DrawLaser(Canvas& c, bool horizontal, bool vertical) {
    float h = c.Full();
    auto square = [&](V2 p) { return SdRoundSquare(p, h, 0.24f); };
    c.Fill(square, 0.32f);
    // Glow across the whole square, then the hot core line and the emitter in the middle.
    c.Over([&](V2 p, float& a, float& g) {
        // The larger glow is taken, not the sum, so the crossing of two beams is no brighter than
        // either one.
        float glow = 0.0f;
        if (horizontal) glow = std::max(glow, std::exp(-(p.y * p.y) / (0.2f * 0.2f)));
        if (vertical) glow = std::max(glow, std::exp(-(p.x * p.x) / (0.2f * 0.2f)));
        a = 0.85f * glow * c.Coverage(square(p));
        g = 1.0f;
    });
    c.Fill([&](V2 p) {
        // Stands for infinitely far: with neither direction set, only the emitter is drawn.
        float line = 1e9f;
        if (horizontal) line = std::fabs(p.y) - 0.055f;
        if (vertical) line = Union(line, std::fabs(p.x) - 0.055f);
        // The line has no ends of its own; the max cuts it 0.04 inside the square's outline.
        return Union(std::max(line, square(p) + 0.04f), SdCircle(p, {0, 0}, 0.17f));
    });
}

void DrawRotator(Canvas& c) {
    const float radius = 0.6f;
    // Two anticlockwise arrows, each a 130-degree arc ending in a head.
    RoundTri heads[2] = {
        ArrowHead(V2{0, 0} + Dir(Deg(150)) * radius + Dir(Deg(240)) * 0.2f, Dir(Deg(240)), 0.36f, 0.26f),
        ArrowHead(V2{0, 0} + Dir(Deg(330)) * radius + Dir(Deg(60)) * 0.2f, Dir(Deg(60)), 0.36f, 0.26f),
    };
    // Each head points along the tangent, 90 degrees on from its arc's end (150 to 240, 330 to
    // 60). The tip is 0.2 ahead of that end and the head 0.36 long, so its base covers the arc's
    // cap.
    c.Fill([&](V2 p) {
        float d = Union(SdArc(p, {0, 0}, radius, Deg(20), Deg(150), 0.1f),
                        SdArc(p, {0, 0}, radius, Deg(200), Deg(330), 0.1f));
        d = Union(d, Union(heads[0](p), heads[1](p)));
        return Union(d, SdCircle(p, {0, 0}, 0.15f));
    });
}

void DrawExtraBall(Canvas& c) {
    float h = c.Full();
    c.Fill([&](V2 p) {
        // Half the ring's width comes off the radius first, so its outer edge lands on h and its
        // inner one on h - 0.2.
        float ring = std::fabs(Len(p) - (h - 0.1f)) - 0.1f;
        float plus = Union(SdSegment(p, {-0.36f, 0.0f}, {0.36f, 0.0f}, 0.11f),
                           SdSegment(p, {0.0f, -0.36f}, {0.0f, 0.36f}, 0.11f));
        return Union(ring, plus);
    });
}

// Bomb arrows point out to the picture's edges along the given directions; the centre
// stays clear for the brick's number.
void DrawBombArrows(Canvas& c, const std::vector<V2>& dirs, float reach) {
    std::vector<RoundTri> heads;
    for (V2 d : dirs) heads.push_back(ArrowHead(d * reach, d, 0.4f, 0.33f));
    c.Fill([&](V2 p) {
        float best = 1e9f;
        for (size_t i = 0; i < dirs.size(); ++i) {
            best = Union(best, heads[i](p));
            // The shaft runs 0.1 into the head, whose base is at reach - 0.4. With its cap it
            // starts at reach - 0.6, which leaves 0.32 clear around the centre for a reach of
            // 0.92.
            best = Union(best, SdSegment(p, dirs[i] * (reach - 0.5f), dirs[i] * (reach - 0.3f), 0.1f));
        }
        return best;
    });
}

void DrawBombLines(Canvas& c, bool horizontal, bool vertical) {
    std::vector<V2> dirs;
    if (horizontal) dirs.insert(dirs.end(), {{1, 0}, {-1, 0}});
    if (vertical) dirs.insert(dirs.end(), {{0, 1}, {0, -1}});
    DrawBombArrows(c, dirs, 0.92f);
}

// Square blast: arrows out to the four corners.
void DrawBombSquare(Canvas& c) {
    // 1 over the square root of 2, so the diagonals have length 1 as ArrowHead needs.
    const float k = 0.70710678f;
    // The reach is measured along the diagonal: 1.2 puts the tips at about 0.85 on both axes.
    DrawBombArrows(c, {{k, k}, {-k, k}, {k, -k}, {-k, -k}}, 1.2f);
}

void DrawRadial(Canvas& c, float solidTo, float clearFrom, bool squared) {
    c.Over([&](V2 p, float& a, float& g) {
        float k = 1.0f - SmoothStep(solidTo, clearFrom, Len(p));
        // Squaring makes the fall steeper and keeps both ends: halfway, 0.5 becomes 0.25. Callers
        // pass a clearFrom of at most 1, so the border never cuts the disc off.
        a = squared ? k * k : k;
        g = 1.0f;
    });
}

void DrawBeam(Canvas& c) {
    c.Over([&](V2 p, float& a, float& g) {
        float core = c.Coverage(std::fabs(p.y) - 0.1f);
        float glow = 0.75f * std::exp(-(p.y * p.y) / (0.3f * 0.3f));
        float ends = Clamp01((1.0f - std::fabs(p.x)) / 0.12f);
        // The larger of core and glow keeps alpha within 1. The glow is down to about 0.00001 at
        // the top and bottom, so it leaves no visible cut there.
        a = std::max(core, glow) * ends;
        g = 1.0f;
    });
}

// Must run before a Canvas is made, since that divides by the size and converts it to size_t. At
// the upper limit of 4096 the two float layers take 128 MiB.
void CheckSize(int size) {
    if (size < 1 || size > SpriteArt::MaxSize)
        throw std::invalid_argument("SpriteArt: size must be 1.." + std::to_string(SpriteArt::MaxSize) +
                                    " pixels, got " + std::to_string(size));
}

// Indexed by ArtId, so the order must follow the enum; the assert below catches a wrong count but
// not two names swapped.
constexpr const char* kNames[] = {
    "rounded_square",
    "triangle_bottom_left",
    "triangle_bottom_right",
    "triangle_top_left",
    "triangle_top_right",
    "circle",
    "ring",
    "star_lit",
    "star_unlit",
    "lock",
    "icon_sound_on",
    "icon_sound_off",
    "icon_pause",
    "icon_recall",
    "icon_speed_up",
    "icon_home",
    "icon_retry",
    "icon_next",
    "icon_close",
    "icon_play",
    "laser_horizontal",
    "laser_vertical",
    "laser_cross",
    "rotator",
    "extra_ball",
    "bomb_horizontal",
    "bomb_vertical",
    "bomb_cross",
    "bomb_square",
    "soft_dot",
    "solid",
    "glow",
    "beam",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(ArtId::Count), "one name per picture");

}  // namespace

const char* SpriteArt::Name(ArtId id) {
    int i = int(id);
    return i >= 0 && i < Count ? kNames[i] : "unknown";
}

Pixmap SpriteArt::RoundedSquare(int size, float cornerRadius) {
    CheckSize(size);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(cornerRadius >= 0.0f && cornerRadius <= 0.5f))
        throw std::invalid_argument("SpriteArt::RoundedSquare: cornerRadius must be 0..0.5 of the side, got " +
                                    std::to_string(cornerRadius));
    Canvas c(size);
    float h = c.Full();
    // The picture is 2 units wide, so a share of the side is doubled: 0.12 becomes 0.24. The cap
    // at h turns a share of 0.5 into a full circle.
    float r = std::min(cornerRadius * 2.0f, h);
    c.Fill([&](V2 p) { return SdRoundSquare(p, h, r); });
    return c.ToPixmap();
}

Pixmap SpriteArt::Ring(int size, float thickness) {
    CheckSize(size);
    if (!(thickness > 0.0f && thickness <= 0.5f))
        throw std::invalid_argument("SpriteArt::Ring: thickness must be above 0 and at most 0.5 of the diameter, got " +
                                    std::to_string(thickness));
    Canvas c(size);
    float h = c.Full();
    float halfWidth = thickness * h;  // share of the diameter, in unit coordinates
    // The outer edge stays at h whatever the thickness; at 0.5 the inner radius reaches 0 and the
    // ring becomes a disc.
    c.Fill([&](V2 p) { return std::fabs(Len(p) - (h - halfWidth)) - halfWidth; });
    return c.ToPixmap();
}

Pixmap SpriteArt::Make(ArtId id, int size) {
    CheckSize(size);
    switch (id) {
        case ArtId::RoundedSquare: return RoundedSquare(size, 0.12f);
        case ArtId::Ring: return Ring(size, 0.1f);
        // Filled directly because a Canvas shape would leave a margin and soft edges, while this
        // must be opaque right up to the border.
        case ArtId::Solid: {
            Pixmap out;
            out.width = out.height = size;
            out.pixels.assign(size_t(size) * size, 0xFFFFFFFFu);
            return out;
        }
        default: break;
    }
    Canvas c(size);
    switch (id) {
        case ArtId::TriangleBottomLeft: DrawTriangle(c, -1, -1); break;
        case ArtId::TriangleBottomRight: DrawTriangle(c, 1, -1); break;
        case ArtId::TriangleTopLeft: DrawTriangle(c, -1, 1); break;
        case ArtId::TriangleTopRight: DrawTriangle(c, 1, 1); break;
        case ArtId::Circle: {
            float h = c.Full();
            c.Fill([&](V2 p) { return SdCircle(p, {0, 0}, h); });
            break;
        }
        case ArtId::StarLit: DrawStarLit(c); break;
        case ArtId::StarUnlit: DrawStarUnlit(c); break;
        case ArtId::Lock: DrawLock(c); break;
        case ArtId::IconSoundOn: DrawSoundOn(c); break;
        case ArtId::IconSoundOff: DrawSoundOff(c); break;
        case ArtId::IconPause: DrawPause(c); break;
        case ArtId::IconRecall: DrawRecall(c); break;
        case ArtId::IconSpeedUp: DrawSpeedUp(c); break;
        case ArtId::IconHome: DrawHome(c); break;
        case ArtId::IconRetry: DrawRetry(c); break;
        case ArtId::IconNext: DrawNext(c); break;
        case ArtId::IconClose: DrawClose(c); break;
        case ArtId::IconPlay: DrawPlay(c); break;
        case ArtId::LaserHorizontal: DrawLaser(c, true, false); break;
        case ArtId::LaserVertical: DrawLaser(c, false, true); break;
        case ArtId::LaserCross: DrawLaser(c, true, true); break;
        case ArtId::Rotator: DrawRotator(c); break;
        case ArtId::ExtraBall: DrawExtraBall(c); break;
        case ArtId::BombHorizontal: DrawBombLines(c, true, false); break;
        case ArtId::BombVertical: DrawBombLines(c, false, true); break;
        case ArtId::BombCross: DrawBombLines(c, true, true); break;
        case ArtId::BombSquare: DrawBombSquare(c); break;
        case ArtId::SoftDot: DrawRadial(c, 0.45f, 0.95f, false); break;
        case ArtId::Glow: DrawRadial(c, 0.08f, 1.0f, true); break;
        case ArtId::Beam: DrawBeam(c); break;
        // Reached by Count and by values cast from outside the enum. A new ArtId needs a case here
        // or above as well as a name in kNames.
        default: throw std::invalid_argument("SpriteArt::Make: no picture for id " + std::to_string(int(id)));
    }
    return c.ToPixmap();
}
