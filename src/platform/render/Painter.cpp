/*
 * Makes square white and grey pictures from formulas. A shape is a signed distance, negative
 * inside, which a Canvas in unit coordinates turns into soft-edged coverage; ToPixmap then packs
 * the result into pixels. Shapes::Make picks by enum value: it hands rounded squares and rings to
 * their own functions, writes the solid one directly and draws the others on a canvas. Sizes are
 * checked before a canvas is made, and a bad size, share or shape throws std::invalid_argument.
 */
#include "platform/render/Painter.h"

#include <stdexcept>
#include <string>

namespace paint {

// Shrinks the triangle about its incentre so that its sides move inwards by radius: with an
// inradius of 0.3 and a radius of 0.1, k is 2/3 and they end up 0.2 from the centre. A radius at
// or above the inradius collapses the corners into that centre. The corners must not lie on one
// line, since k divides by the inradius; their winding is free.
RoundTri::RoundTri(V2 a, V2 b, V2 c, float radius) : r(radius) {
    float la = Len(b - c), lb = Len(c - a), lc = Len(a - b);
    float perimeter = la + lb + lc;
    V2 centre = (a * la + b * lb + c * lc) * (1.0f / perimeter);
    float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    float inradius = 2.0f * area / perimeter;
    float k = std::max(inradius - radius, 0.0f) / inradius;
    V2 src[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) v[i] = centre + (src[i] - centre) * k;
}

// dir is not normalized here, so the base lies `length` behind the tip only for a unit vector.
RoundTri ArrowHead(V2 tip, V2 dir, float length, float halfWidth, float r) {
    V2 base = tip - dir * length, side = Perp(dir) * halfWidth;
    return RoundTri(tip, base + side, base - side, r);
}

Star::Star(float outer) {
    const float inner = outer * 0.48f;
    const V2 centre{0.0f, -0.06f};
    // Even corners are the points, odd ones the notches, 36 degrees apart from 90. The lower two
    // points reach only 0.81 of the radius downwards, which the lowered centre partly evens out.
    for (int i = 0; i < 10; ++i) {
        float radius = (i % 2 == 0 ? outer : inner) - r;
        v[i] = centre + Dir(Deg(90.0f + 36.0f * float(i))) * radius;
    }
}

Pixmap Canvas::ToPixmap() const {
    Pixmap out;
    out.width = out.height = n;
    out.pixels.resize(gray.size());
    for (size_t i = 0; i < gray.size(); ++i) {
        float a = Clamp01(alpha[i]);
        // gray holds grey times coverage, so dividing gives straight alpha: gray 0.4 at alpha 0.5
        // becomes 0.8, packed as 0xCCCCCC80. Empty pixels turn white, so filtering does not darken
        // the outline.
        float g = a > 0.0f ? Clamp01(gray[i] / alpha[i]) : 1.0f;
        uint32_t a8 = uint32_t(std::lround(a * 255.0f));
        uint32_t g8 = a8 == 0 ? 255u : uint32_t(std::lround(g * 255.0f));
        out.pixels[i] = (g8 << 24) | (g8 << 16) | (g8 << 8) | a8;
    }
    return out;
}

}  // namespace paint

using namespace paint;

namespace {

void DrawStar(Canvas& c) {
    Star star(c.Full());
    c.Over([&](V2 p, float& a, float& g) {
        float d = star(p);
        a = c.Coverage(d);
        if (a <= 0.0f) return;
        float light = Clamp01(1.0f - Len(p - V2{-0.28f, 0.32f}) / 0.95f);
        float rim = Clamp01(-d / 0.12f);  // a touch darker along the outline
        // Grey runs from 0.84 * 0.86 = 0.72 on the outline far from the light up to 1.
        g = (0.84f + 0.16f * light * light) * (0.86f + 0.14f * rim);
    });
    // Small specular spot.
    c.Over([&](V2 p, float& a, float& g) {
        // Scaling y by 1.6 flattens the spot to 0.16 by 0.1; the star's coverage keeps it inside
        // the outline.
        float d = Len(V2{(p.x + 0.2f) * 1.0f, (p.y - 0.22f) * 1.6f});
        a = 0.55f * (1.0f - SmoothStep(0.0f, 0.16f, d)) * c.Coverage(star(p));
        g = 1.0f;
    });
}

void DrawCross(Canvas& c) {
    c.Fill([](V2 p) {
        return Union(SdSegment(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.13f),
                     SdSegment(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.13f));
    });
}

// Indexed by the enum's value, so the order must match BasicShape; the assert below checks only
// the count.
constexpr const char* kNames[] = {"rounded_square", "circle", "ring", "solid", "star_lit", "icon_close"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(BasicShape::Count), "one name per shape");

}  // namespace

void Shapes::CheckSize(int size, const char* who) {
    if (size < 1 || size > MaxSize)
        throw std::invalid_argument(std::string(who) + ": size must be 1.." + std::to_string(MaxSize) +
                                    " pixels, got " + std::to_string(size));
}

const char* Shapes::Name(BasicShape shape) {
    int i = int(shape);
    return i >= 0 && i < int(BasicShape::Count) ? kNames[i] : "unknown";
}

Pixmap Shapes::RoundedSquare(int size, float cornerRadius) {
    CheckSize(size, "Shapes");
    // Written as a negated range so that NaN is refused too.
    if (!(cornerRadius >= 0.0f && cornerRadius <= 0.5f))
        throw std::invalid_argument("Shapes::RoundedSquare: cornerRadius must be 0..0.5 of the side, got " +
                                    std::to_string(cornerRadius));
    Canvas c(size);
    float h = c.Full();
    // The side is about 2 units long, hence the doubling; at the cap h the square becomes a
    // circle.
    float r = std::min(cornerRadius * 2.0f, h);
    c.Fill([&](V2 p) { return SdRoundSquare(p, h, r); });
    return c.ToPixmap();
}

Pixmap Shapes::Ring(int size, float thickness) {
    CheckSize(size, "Shapes");
    if (!(thickness > 0.0f && thickness <= 0.5f))
        throw std::invalid_argument("Shapes::Ring: thickness must be above 0 and at most 0.5 of the diameter, got " +
                                    std::to_string(thickness));
    Canvas c(size);
    float h = c.Full();
    float halfWidth = thickness * h;  // share of the diameter, in unit coordinates
    // The band is centred halfWidth inside h, so its outer edge touches h: a thickness of 0.1 with
    // h = 1 covers 0.8 to 1. At 0.5 the hole closes.
    c.Fill([&](V2 p) { return std::fabs(Len(p) - (h - halfWidth)) - halfWidth; });
    return c.ToPixmap();
}

Pixmap Shapes::Make(BasicShape shape, int size) {
    CheckSize(size, "Shapes");
    switch (shape) {
        case BasicShape::RoundedSquare: return RoundedSquare(size, 0.12f);
        case BasicShape::Ring: return Ring(size, 0.1f);
        case BasicShape::Solid: {
            Pixmap out;
            out.width = out.height = size;
            out.pixels.assign(size_t(size) * size, 0xFFFFFFFFu);
            return out;
        }
        // Not an error yet: the canvas shapes are handled by the second switch, which throws for
        // unknown values.
        default: break;
    }
    Canvas c(size);
    switch (shape) {
        case BasicShape::Circle: {
            float h = c.Full();
            c.Fill([&](V2 p) { return SdCircle(p, {0, 0}, h); });
            break;
        }
        case BasicShape::Star: DrawStar(c); break;
        case BasicShape::Cross: DrawCross(c); break;
        default: throw std::invalid_argument("Shapes::Make: no shape " + std::to_string(int(shape)));
    }
    return c.ToPixmap();
}
