#pragma once
// The painter: pictures drawn in code, white shapes on transparent, tinted when drawn. Edges
// are anti-aliased from signed distances, so one square picture scales to any cell. The
// engine's own shapes are here; a game draws its pictures with the same kit and registers
// them with Sprites.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as RGBA8888 packed 0xRRGGBBAA (straight alpha), rows top to bottom, no padding.
// This is SDL_PIXELFORMAT_RGBA8888 with a pitch of width * 4.
struct Pixmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t AlphaAt(int x, int y) const { return uint8_t(at(x, y) & 0xFFu); }
    // Grey level (red channel; every picture here is grey).
    uint8_t GrayAt(int x, int y) const { return uint8_t(at(x, y) >> 24); }
    bool empty() const { return pixels.empty(); }
};

// The shapes the engine draws with itself (line dots, the services' panels).
enum class BasicShape {
    RoundedSquare,
    Circle,
    Ring,
    Solid,  // plain white, fully opaque
    Star,   // five points, filled, lighter towards the top-left
    Cross,  // X
    Count
};

class Shapes {
public:
    static constexpr int DefaultSize = 128;
    static constexpr int MaxSize = 4096;

    // A size x size picture. Throws std::invalid_argument for a size outside 1..MaxSize or a
    // shape that is not one.
    static Pixmap Make(BasicShape shape, int size = DefaultSize);
    // Stable lower_snake name ("rounded_square", "circle", ...); "unknown" for a bad shape.
    static const char* Name(BasicShape shape);

    // The parametrised shapes behind Make. cornerRadius is a share of the side (0 to 0.5,
    // Make uses 0.12); thickness is a share of the diameter (0 to 0.5, Make uses 0.1).
    static Pixmap RoundedSquare(int size, float cornerRadius);
    static Pixmap Ring(int size, float thickness);

    // Throws std::invalid_argument (naming `who`) for a size outside 1..MaxSize.
    static void CheckSize(int size, const char* who);
};

// The kit behind the pictures. Every shape is a signed distance (negative inside) in unit
// coordinates: the picture spans -1..1 on both axes, x to the right and y upwards. Coverage
// of a pixel comes from the distance of its centre, which gives edges about kEdgePx pixels soft.
namespace paint {

constexpr float kPi = 3.14159265358979f;
constexpr float kEdgePx = 1.5f;    // width of the soft edge, in pixels
constexpr float kMarginPx = 1.5f;  // shapes that fill the picture stop this far from its border

struct V2 {
    float x, y;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Perp(V2 a) { return {-a.y, a.x}; }
inline V2 Dir(float angle) { return {std::cos(angle), std::sin(angle)}; }
inline float Deg(float degrees) { return degrees * kPi / 180.0f; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

inline float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }

inline float SdRoundBox(V2 p, V2 c, V2 half, float r) {
    V2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

inline float SdRoundSquare(V2 p, float half, float radius) { return SdRoundBox(p, {0, 0}, {half, half}, radius); }

// A stroke from a to b with round caps, half as thick as halfWidth says.
inline float SdSegment(V2 p, V2 a, V2 b, float halfWidth) {
    V2 pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - halfWidth;
}

// Closed polygon, either winding: distance to the nearest edge, negative where an upward
// ray crosses the outline an odd number of times.
inline float SdPolygon(V2 p, const V2* v, int n) {
    float best = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        V2 e = v[j] - v[i], w = p - v[i];
        V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        best = std::min(best, Dot(b, b));
        bool above = p.y >= v[i].y, below = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(best);
}

// Arc of a circle from angle a0 anticlockwise to a1 (radians, a1 > a0), round caps.
inline float SdArc(V2 p, V2 c, float radius, float a0, float a1, float halfWidth) {
    V2 d = p - c;
    float t = std::atan2(d.y, d.x) - a0;
    t -= 2.0f * kPi * std::floor(t / (2.0f * kPi));
    if (t <= a1 - a0) return std::fabs(Len(d) - radius) - halfWidth;
    V2 e0 = c + Dir(a0) * radius, e1 = c + Dir(a1) * radius;
    return std::min(Len(p - e0), Len(p - e1)) - halfWidth;
}

// Triangle with corners rounded by r: the triangle shrunk about its incentre (which offsets
// every side by the same amount), grown back by r.
struct RoundTri {
    V2 v[3];
    float r;
    RoundTri(V2 a, V2 b, V2 c, float radius);
    float operator()(V2 p) const { return SdPolygon(p, v, 3) - r; }
};

// Arrow head: tip, pointing along dir, length back from the tip, half as wide as halfWidth.
RoundTri ArrowHead(V2 tip, V2 dir, float length, float halfWidth, float r = 0.03f);

// Five-pointed star, point up, slightly rounded.
struct Star {
    V2 v[10];
    float r = 0.05f;
    explicit Star(float outer);
    float operator()(V2 p) const { return SdPolygon(p, v, 10) - r; }
};

// Grey-and-alpha picture being drawn, kept premultiplied in floats.
class Canvas {
public:
    explicit Canvas(int size)
        : n(size), px(2.0f / float(size)), gray(size_t(size) * size, 0.0f), alpha(size_t(size) * size, 0.0f) {
        ++made;
    }
    // Pictures begun in this process: a headless run paints none.
    static long Made() { return made; }

    // Half extent of a shape that fills the picture (kept positive for tiny pictures).
    float Full() const { return std::max(1.0f - kMarginPx * px, 0.25f); }
    float Coverage(float d) const { return Clamp01(0.5f - d / (px * kEdgePx)); }

    // Paint over what is there. ink(p, &a, &g) gives the alpha and grey level at p.
    template <class F>
    void Over(F ink) {
        size_t i = 0;
        for (int y = 0; y < n; ++y) {
            float v = 1.0f - (float(y) + 0.5f) * px;
            for (int x = 0; x < n; ++x, ++i) {
                V2 p{(float(x) + 0.5f) * px - 1.0f, v};
                float a = 0.0f, g = 1.0f;
                ink(p, a, g);
                if (a <= 0.0f) continue;
                a = std::min(a, 1.0f);
                gray[i] = g * a + gray[i] * (1.0f - a);
                alpha[i] = a + alpha[i] * (1.0f - a);
            }
        }
    }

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
    Pixmap ToPixmap() const;

private:
    static inline long made = 0;
    int n;
    float px;
    std::vector<float> gray, alpha;
};

}  // namespace paint
