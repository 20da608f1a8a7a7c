/*
 * Value types for 2D and 3D vectors, colours and rectangles, plus scalar functions, all defined in
 * the header and holding no shared state. Operations take their arguments by value and return a
 * new result; only the compound operators and Normalize change an object in place. Vector3 and
 * Vector2 convert into each other implicitly, so 2D and 3D code can mix freely. The Lerp functions
 * hold t within 0 to 1, with LerpUnclamped as the exception. Vector2::Angle is defined last
 * because it needs a constant from Mathf.
 */
#pragma once
// Small vector, colour and scalar helpers in the engine's spelling (Vector2, Mathf, ...).
#include <algorithm>
#include <cmath>
#include <cstdint>

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing,
        // so the result has length 1 or 0. (3, 4) becomes (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d{target.x - cur.x, target.y - cur.y};
        float m = d.magnitude();
        // Landing exactly on the target avoids overshoot. The zero test matters when maxDelta is
        // negative: the first test then fails even at the target, and d / m would be 0 / 0. From
        // (0, 0) to (3, 4) with maxDelta 1 the step ends at (0.6, 0.8).
        if (m <= maxDelta || m == 0) return target;
        return {cur.x + d.x / m * maxDelta, cur.y + d.y / m * maxDelta};
    }
    // Reflects a direction off a surface with the given unit normal.
    static Vector2 Reflect(Vector2 d, Vector2 n) {
        // Takes away twice the part of d that lies along n. For d (1, -1) and n (0, 1) the dot
        // product is -1, k is 2 and the result is (1, 1). A normal that is not of unit length
        // would change the length of the result.
        float k = -2.0f * Dot(n, d);
        return {k * n.x + d.x, k * n.y + d.y};
    }
    static float Angle(Vector2 a, Vector2 b);  // unsigned angle in degrees
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float k) {
        x *= k;
        y *= k;
        return *this;
    }
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
    friend Vector2 operator*(float k, Vector2 a) { return {a.x * k, a.y * k}; }
    friend Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
    // Exact comparison with no tolerance, so values computed in different ways may differ by
    // rounding.
    friend bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit, as 2D code expects
    // Drops z silently: (1, 2, 3) passed through a Vector2 comes back as (1, 2, 0).
    constexpr operator Vector2() const { return {x, y}; }   // NOLINT
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d{target.x - cur.x, target.y - cur.y, target.z - cur.z};
        // The length includes z, so a difference in depth uses up part of the step even when only
        // x and y are of interest.
        float m = d.magnitude();
        if (m <= maxDelta || m == 0) return target;
        return {cur.x + d.x / m * maxDelta, cur.y + d.y / m * maxDelta, cur.z + d.z / m * maxDelta};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend Vector3 operator*(float k, Vector3 a) { return {a.x * k, a.y * k, a.z * k}; }
    friend Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
    friend bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

struct Color {
    // The default is opaque white, whereas clear() is black with zero alpha; halfway from clear()
    // to white() is therefore a half-transparent grey.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB or 0xRRGGBBAA given as text-like hex (FromHex(0xff8800)).
    static constexpr Color FromRGB(uint32_t rgb, float alpha = 1) {
        // Only the low 24 bits are read and opacity comes from alpha alone. 0xff8800 gives r 1, g
        // 136 / 255 (about 0.53) and b 0.
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
    static Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    // std::clamp requires lo to be no greater than hi; otherwise the behaviour is undefined.
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Extrapolates when t is outside 0 to 1: from 0 to 10 with t 1.5 gives 15.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // An empty range gives 0 instead of dividing by zero. The range may also run downwards: a 10,
    // b 0, v 7.5 gives 0.25.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static float MoveTowards(float cur, float target, float maxDelta) {
        return std::fabs(target - cur) <= maxDelta ? target : cur + Sign(target - cur) * maxDelta;
    }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float a, float b) { return std::pow(a, b); }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int RoundToInt(float v) { return int(std::lround(v)); }
    // The cast alone would truncate towards zero; floor first makes -1.5 give -2 instead of -1.
    static int FloorToInt(float v) { return int(std::floor(v)); }
    static int CeilToInt(float v) { return int(std::ceil(v)); }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude but never falls below 1e-6: about 0.001
        // around 1000, and 1e-6 for values up to 1.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // This curve is flat at both ends, so the motion starts and stops gently: t 0.25 becomes
        // 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
        t = t * t * (3 - 2 * t);
        return from + (to - from) * t;
    }
    // Rounding the quotient down wraps negative t into the range as well: t -1 with length 3 gives
    // -1 + 3 = 2. The length must not be zero.
    static float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2);
        // The folded value climbs to length and then falls back over a period of twice the length:
        // t 5 with length 3 gives 3 - |5 - 3| = 1.
        return length - std::fabs(t - length);
    }
};

inline float Vector2::Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // With a zero or tiny vector there is no usable direction, so the angle is 0 instead of the
    // result of dividing by nearly zero.
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN;
    // the clamp prevents that.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
