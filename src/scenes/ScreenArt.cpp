/*
 * Paints the game's pictures in code and hands them out as sprites. A Painter holds one pixmap:
 * its outline methods describe a shape as a signed distance, Shape turns the distance into edge
 * coverage, and Over blends the colour in. Later calls therefore lie on top of earlier ones, and
 * the order of calls in a picture is the order of its layers. The page and picture functions fill
 * a Painter and return its pixmap, and the ScreenArt accessors register the results with Sprites
 * once and keep the pointers in function statics.
 */
#include "scenes/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "art/SpriteArt.h"
#include "platform/core/Math.h"
#include "platform/render/Sprites.h"
#include "scenes/SceneSettings.h"

namespace {

// Paints anti-aliased shapes from signed distances (pixels, y down) over a clear pixmap.
class Painter {
public:
    Painter(int w, int h) {
        pix_.width = w;
        pix_.height = h;
        // Zero is a fully clear pixel: red is the top byte and alpha the lowest, the layout Over
        // reads and writes.
        pix_.pixels.assign(size_t(w) * size_t(h), 0u);
    }
    const Pixmap& pixmap() const { return pix_; }

    // Fills where sdf < 0 inside the box [x0, x1) x [y0, y1).
    void Shape(float x0, float y0, float x1, float y1, Color c, const std::function<float(float, float)>& sdf) {
        // The box is widened by a pixel on each side so the soft edge is not cut off, then clipped
        // to the pixmap, so shapes may hang over the border.
        int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
        int ix1 = std::min(pix_.width, int(std::ceil(x1)) + 1), iy1 = std::min(pix_.height, int(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                // Distance is measured from the pixel's centre and the edge fades over one pixel:
                // a centre on the outline gets 0.5, one a quarter pixel inside gets 0.75, and half
                // a pixel outside gets 0.
                float cover = std::clamp(0.5f - sdf(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
                if (cover > 0) Over(x, y, c, cover);
            }
    }
    void Circle(float cx, float cy, float r, Color c) {
        Shape(cx - r, cy - r, cx + r, cy + r, c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
    }
    void Ring(float cx, float cy, float r, float t, Color c) {
        // The band is t wide and centred on radius r, so it runs from r - t/2 to r + t/2.
        Shape(cx - r - t, cy - r - t, cx + r + t, cy + r + t, c,
              [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - t / 2; });
    }
    // A rounded rectangle about its centre, turned by `deg` (clockwise on screen).
    void Round(float cx, float cy, float w, float h, float r, Color c, float deg = 0) {
        float ca = std::cos(deg * Mathf::Deg2Rad), sa = std::sin(deg * Mathf::Deg2Rad);
        // Half the diagonal covers the rectangle at any angle, so the box need not depend on
        // `deg`.
        float reach = std::hypot(w, h) / 2 + 1;
        Shape(cx - reach, cy - reach, cx + reach, cy + reach, c, [=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            // The point is turned back into the rectangle's own axes and folded into one quarter
            // by fabs; lx and ly are then measured from the corner circle's centre. For w = 100, h
            // = 40, r = 10, a point 60 to the right gives lx = 20, ly = -10 and a distance of 20 -
            // 10 = 10, which is 60 less the half width of 50.
            float lx = std::fabs(ca * dx + sa * dy) - (w / 2 - r), ly = std::fabs(-sa * dx + ca * dy) - (h / 2 - r);
            float ox = std::max(lx, 0.0f), oy = std::max(ly, 0.0f);
            return std::hypot(ox, oy) + std::min(std::max(lx, ly), 0.0f) - r;
        });
    }
    // A convex polygon, points in either winding.
    void Poly(std::vector<Vector2> p, Color c) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, area = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            x0 = std::min(x0, p[i].x), y0 = std::min(y0, p[i].y), x1 = std::max(x1, p[i].x), y1 = std::max(y1, p[i].y);
            const Vector2 &a = p[i], &b = p[(i + 1) % p.size()];
            area += a.x * b.y - b.x * a.y;
        }
        // The sum is twice the signed area. Reversing a negative one gives every polygon the same
        // winding, which the edge test below needs for its sign: with the other winding the inside
        // would come out positive and stay unpainted.
        if (area < 0) std::reverse(p.begin(), p.end());
        Shape(x0, y0, x1, y1, c, [p](float x, float y) {
            // The largest edge distance wins, so a point is inside only when it is on the inner
            // side of every edge. That describes an intersection of half planes, which is why the
            // shape must be convex.
            float d = -1e9f;
            for (size_t i = 0; i < p.size(); ++i) {
                Vector2 a = p[i], b = p[(i + 1) % p.size()];
                Vector2 e = b - a;
                float len = std::max(1e-4f, std::hypot(e.x, e.y));
                // Signed distance to the edge line, negative on the inner side.
                d = std::max(d, ((x - a.x) * e.y - (y - a.y) * e.x) / len);
            }
            return d;
        });
    }
    void Line(Vector2 a, Vector2 b, float width, Color c) {
        Shape(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
              std::max(a.y, b.y) + width, c, [=](float x, float y) {
                  Vector2 pa{x - a.x, y - a.y}, ba = b - a;
                  // h is the share of the way from a to b at which the segment comes nearest to
                  // the point. Clamping it to 0..1 gives the line round ends that reach width / 2
                  // past a and b, and the 1e-4 floor avoids dividing by zero when a equals b.
                  float h =
                      std::clamp((pa.x * ba.x + pa.y * ba.y) / std::max(1e-4f, ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
                  return std::hypot(pa.x - ba.x * h, pa.y - ba.y * h) - width / 2;
              });
    }
    void Dots(Vector2 a, Vector2 b, float r, float spacing, Color c) {
        Vector2 d = b - a;
        float len = std::hypot(d.x, d.y);
        // Starts on a and steps by a fixed distance, so the last dot lands on b only when the
        // length is a multiple of the spacing: a length of 100 at spacing 18 puts dots at 0, 18,
        // 36, 54, 72 and 90. The two points must differ, as t is divided by the length.
        for (float t = 0; t <= len; t += spacing) Circle(a.x + d.x * t / len, a.y + d.y * t / len, r, c);
    }
    // A picture of SpriteArt, tinted, sampled bilinearly into the box centred at (cx, cy).
    void Blit(ArtId art, float cx, float cy, float w, float h, Color tint) {
        const Pixmap& src = Art(art);
        int x0 = std::max(0, int(cx - w / 2)), y0 = std::max(0, int(cy - h / 2));
        int x1 = std::min(pix_.width, int(cx + w / 2) + 1), y1 = std::min(pix_.height, int(cy + h / 2) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Maps the pixel's centre into source pixels; the final -0.5 makes whole numbers
                // fall on source pixel centres. In a 64 wide box over a 128 wide source, a centre
                // half a pixel from the left edge gives 0.5 / 64 * 128 - 0.5 = 0.5, midway between
                // columns 0 and 1.
                float u = (float(x) + 0.5f - (cx - w / 2)) / w * float(src.width) - 0.5f;
                float v = (float(y) + 0.5f - (cy - h / 2)) / h * float(src.height) - 0.5f;
                if (u < -0.5f || v < -0.5f || u > float(src.width) - 0.5f || v > float(src.height) - 0.5f) continue;
                float g = 0, a = 0;
                Sample(src, u, v, g, a);
                if (a <= 0) continue;
                // The source's gray darkens the tint while its alpha serves as coverage, so white
                // areas take the tint's full colour.
                Over(x, y, Color(tint.r * g, tint.g * g, tint.b * g, tint.a), a);
            }
    }
    // A brick of the board: its colour, a darker rim, a light upper half.
    void Brick(float cx, float cy, float s, Color c) {
        // The rim is the same shape in a darker colour, slightly lower and taller, so it shows
        // mainly along the bottom once the face is painted over it.
        Round(cx, cy + s * 0.04f, s, s, s * 0.16f, Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1));
        Round(cx, cy, s, s * 0.94f, s * 0.16f, c);
        Round(cx, cy - s * 0.2f, s * 0.8f, s * 0.36f, s * 0.14f, Color(1, 1, 1, 0.18f));
    }
    void Ball(float cx, float cy, float r) {
        Circle(cx, cy, r * 2.2f, Color::FromRGB(0x38e1ff, 0.18f));
        Circle(cx, cy, r, Color::FromRGB(0xf4fdff));
    }

private:
    static const Pixmap& Art(ArtId id) {
        // One cache for all painters: a picture is made at its first use and kept, so the returned
        // reference stays valid after the call.
        static Pixmap cache[int(ArtId::Count)];
        Pixmap& p = cache[int(id)];
        if (p.empty()) p = SpriteArt::Make(id, 128);
        return p;
    }
    // Adds into gray and alpha, so the caller must pass both in as zero.
    static void Sample(const Pixmap& s, float u, float v, float& gray, float& alpha) {
        // Clamping repeats the border pixels: u = -0.5 floors to -1, becomes column 0, and fx is
        // clamped to 0.
        int x0 = std::clamp(int(std::floor(u)), 0, s.width - 1), y0 = std::clamp(int(std::floor(v)), 0, s.height - 1);
        int x1 = std::min(x0 + 1, s.width - 1), y1 = std::min(y0 + 1, s.height - 1);
        float fx = std::clamp(u - float(x0), 0.0f, 1.0f), fy = std::clamp(v - float(y0), 0.0f, 1.0f);
        float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) {
            float a = float(s.AlphaAt(xs[i], ys[i])) / 255.0f;
            alpha += w[i] * a;
            // Gray is weighted by alpha and divided by the total below, so clear neighbours do not
            // darken an edge. Halfway between an opaque white and a clear pixel, alpha is 0.5 and
            // gray is 0.5 / 0.5 = 1.
            gray += w[i] * a * float(s.GrayAt(xs[i], ys[i])) / 255.0f;
        }
        if (alpha > 0) gray /= alpha;
    }
    // Lays a colour over the pixel with straight (not premultiplied) alpha. White at half coverage
    // on a clear pixel gives oa = 0.5 and a mix of 0.5 / 0.5 = 1, so it is stored as full white
    // with alpha 128.
    void Over(int x, int y, Color c, float cover) {
        uint32_t& px = pix_.at(x, y);
        float da = float(px & 0xFFu) / 255.0f;
        float dr = float(px >> 24) / 255.0f, dg = float((px >> 16) & 0xFFu) / 255.0f,
              db = float((px >> 8) & 0xFFu) / 255.0f;
        float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
        float oa = sa + da * (1 - sa);
        // Both layers are clear here, and mix would divide by zero.
        if (oa <= 0) return;
        auto mix = [&](float s, float d) { return (s * sa + d * da * (1 - sa)) / oa; };
        auto ch = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        px = (ch(mix(c.r, dr)) << 24) | (ch(mix(c.g, dg)) << 16) | (ch(mix(c.b, db)) << 8) | ch(oa);
    }
    Pixmap pix_;
};

Color Rgb(uint32_t c, float a = 1) { return Color::FromRGB(c, a); }
// The index wraps, so pages may count past the table: the bombs page asks for 8 and gets colour 0.
// It must not be negative.
Color BrickColor(int i) { return TemplateSettings::kBrickColors[i % 8]; }

constexpr int kPageW = 600, kPageH = 420;

// The board behind every page: dark, rounded, with its walls.
Painter Board() {
    Painter p(kPageW, kPageH);
    // The outer shape fills the page and the inner one is 24 smaller each way, which leaves walls
    // 12 thick. The page's corners stay clear.
    p.Round(kPageW / 2.0f, kPageH / 2.0f, kPageW, kPageH, 40, Rgb(SceneSettings::kWallColor));
    p.Round(kPageW / 2.0f, kPageH / 2.0f, kPageW - 24, kPageH - 24, 30, Rgb(SceneSettings::kBoardColor));
    return p;
}

// A finger pressing at (x, y): a round tip and the hand below it.
void Finger(Painter& p, float x, float y) {
    Color skin = Rgb(0xffd7b5), shade = Rgb(0xe0a98a);
    // The hand's centre lies right of the press, and the -12 degree turn swings its upper end
    // about 11 to the left, so the fingertip comes out almost straight below (x, y). The shade
    // goes first, 4 further right and down, to show as an edge.
    p.Round(x + 14, y + 74, 56, 110, 26, shade, -12);
    p.Round(x + 10, y + 70, 50, 104, 24, skin, -12);
    p.Circle(x, y, 12, Color(1, 1, 1, 0.5f));
}

Pixmap Aim() {
    Painter p = Board();
    for (int i = 0; i < 6; ++i) p.Brick(90 + i * 84.0f, 80, 70, BrickColor(i));
    p.Brick(174, 164, 70, BrickColor(3));
    p.Brick(426, 164, 70, BrickColor(6));
    // The ball, of radius 11, rests on the launch line at y = 372. The hit point is just below the
    // brick at (426, 164), and the fainter second run of dots leads down from there as the
    // rebound.
    Vector2 ball{300, 360}, hit{430, 210};
    p.Line({24, 372}, {576, 372}, 3, Rgb(SceneSettings::kLaunchLineColor));
    p.Dots(ball, hit, 5, 20, Color(0.91f, 0.94f, 1, 0.85f));
    p.Dots(hit, {520, 300}, 4, 20, Color(0.91f, 0.94f, 1, 0.4f));
    p.Circle(hit.x, hit.y, 9, Color(0.95f, 0.97f, 1, 0.5f));
    p.Ball(ball.x, ball.y, 11);
    Finger(p, 236, 300);
    // The drag, from the press upward.
    p.Line({236, 300}, {236, 236}, 6, Color(1, 1, 1, 0.35f));
    p.Poly({{222, 244}, {250, 244}, {236, 222}}, Color(1, 1, 1, 0.5f));
    return p.pixmap();
}

Pixmap Bombs() {
    Painter p = Board();
    // Seven bricks across, clear of the walls (the board's inside is 12 to 588), the bomb in the
    // middle at kHowToBomb.
    const float y = kPageH * (1 - ScreenArt::kHowToBomb.y), s = 64, pitch = 74;
    // Centres run from 78 to 522 in steps of 74, so 64 wide bricks leave gaps of 10 and span 46 to
    // 554. The y above is flipped because kHowToBomb counts from the bottom while the painter
    // counts from the top.
    for (int i = 0; i < 7; ++i) {
        float x = kPageW / 2.0f + float(i - 3) * pitch;
        if (i != 3) p.Brick(x, y, s, BrickColor(i + 1));
    }
    // The blast sweeps the row out of the bomb, which stays on top so its number reads.
    p.Round(kPageW / 2.0f, y, kPageW - 60, 54, 27, Color(1, 0.54f, 0.12f, 0.55f));
    p.Round(kPageW / 2.0f, y, kPageW - 84, 18, 9, Color(1, 0.9f, 0.6f, 0.9f));
    p.Round(kPageW / 2.0f, y, s, s, s * 0.16f, TemplateSettings::kBombFace);
    p.Blit(ArtId::BombHorizontal, kPageW / 2.0f, y, s, s, TemplateSettings::kBombMarking);
    for (int i = 0; i < 5; ++i) p.Brick(90 + i * 105.0f, 90, 62, BrickColor(i + 4));
    p.Ball(240, 330, 10);
    p.Dots({240, 330}, {300, 250}, 4, 18, Color(0.91f, 0.94f, 1, 0.7f));
    return p.pixmap();
}

Pixmap Lasers() {
    Painter p = Board();
    const float x = 300;
    p.Round(x, kPageH / 2.0f, 26, kPageH - 40, 13, Color(1, 0.23f, 0.42f, 0.45f));
    p.Round(x, kPageH / 2.0f, 8, kPageH - 50, 4, Color(1, 0.85f, 0.9f, 0.95f));
    // Painted after the beam, so the beam shows only in the gaps between these bricks and beyond
    // them. The two bricks at 150 to either side stay out of its path.
    for (int i = 0; i < 3; ++i) p.Brick(x, 60 + i * 74.0f, 64, BrickColor(i));
    p.Brick(x - 150, 134, 64, BrickColor(5));
    p.Brick(x + 150, 60, 64, BrickColor(6));
    p.Circle(x, 300, 34, Color(1, 0.23f, 0.42f, 0.25f));
    p.Blit(ArtId::LaserVertical, x, 300, 64, 64, TemplateSettings::kLaserColor);
    p.Ball(x - 34, 316, 10);
    p.Dots({150, 380}, {x - 40, 320}, 4, 18, Color(0.91f, 0.94f, 1, 0.7f));
    return p.pixmap();
}

Pixmap Rotator() {
    Painter p = Board();
    Vector2 c{300, 250};
    p.Circle(c.x, c.y, 52, Color(1, 0.77f, 0.24f, 0.18f));
    p.Blit(ArtId::Rotator, c.x, c.y, 84, 84, TemplateSettings::kXoayColor);
    p.Dots({300, 390}, {300, 300}, 4, 18, Color(0.91f, 0.94f, 1, 0.7f));
    // Flung upward, somewhere.
    const float deg[] = {-60, -25, 20, 55};
    for (float d : deg) {
        // Subtracting 90 makes 0 point straight up, with positive angles leaning right. For d = 20
        // the angle is -70 degrees, and the ball lands near (362, 81).
        float a = (d - 90) * Mathf::Deg2Rad;
        Vector2 to{c.x + std::cos(a) * 180, c.y + std::sin(a) * 180};
        // The trail begins 60 from the centre, outside the glow of radius 52.
        p.Dots({c.x + std::cos(a) * 60, c.y + std::sin(a) * 60}, to, 4, 18, Color(1, 0.85f, 0.4f, 0.6f));
        p.Ball(to.x, to.y, 8);
    }
    p.Brick(80, 70, 60, BrickColor(2));
    p.Brick(520, 90, 60, BrickColor(7));
    return p.pixmap();
}

Pixmap ExtraBalls() {
    Painter p = Board();
    Vector2 c{300, 190};
    p.Circle(c.x, c.y, 60, Color(0.42f, 1, 0.6f, 0.16f));
    p.Blit(ArtId::ExtraBall, c.x, c.y, 88, 88, TemplateSettings::kPlusBallColor);
    p.Dots({200, 380}, {c.x - 30, c.y + 40}, 4, 18, Color(0.91f, 0.94f, 1, 0.7f));
    // One ball more at the launch line.
    for (int i = 0; i < 4; ++i) p.Ball(220 + i * 40.0f, 372, 10);
    p.Circle(420, 372, 16, Color(0.42f, 1, 0.6f, 0.35f));
    p.Ball(420, 372, 10);
    p.Line({402, 330}, {438, 330}, 8, TemplateSettings::kPlusBallColor);
    p.Line({420, 312}, {420, 348}, 8, TemplateSettings::kPlusBallColor);
    return p.pixmap();
}

Pixmap BottomLine() {
    Painter p = Board();
    const float lineY = 320;
    p.Round(kPageW / 2.0f, lineY - 40, kPageW - 30, 80, 10, Color(1, 0.2f, 0.27f, 0.18f));
    // Dashes 16 long at a step of 26 leave gaps of 10; x is the dash's left end and x + 8 its
    // centre.
    for (float x = 30; x < kPageW - 30; x += 26) p.Round(x + 8, lineY, 16, 6, 3, Color(1, 0.3f, 0.37f, 0.9f));
    // The third brick is the one reaching the line: its face is 0.94 * 68 high, so from a centre
    // at 288 it ends at about 320, which is lineY.
    for (int i = 0; i < 6; ++i) p.Brick(90 + i * 84.0f, i == 2 ? 288.0f : 150.0f, 68, BrickColor(i + 2));
    for (int i = 0; i < 4; ++i) p.Brick(130 + i * 110.0f, 62, 60, BrickColor(i));
    // The board steps down.
    for (float x : {60.0f, 540.0f}) {
        p.Line({x, 120}, {x, 200}, 8, Color(1, 1, 1, 0.4f));
        p.Poly({{x - 16, 196}, {x + 16, 196}, {x, 220}}, Color(1, 1, 1, 0.55f));
    }
    return p.pixmap();
}

constexpr int kPic = 360;
const Color kGold = Color::FromRGB(0xffc83d), kGoldDeep = Color::FromRGB(0xd98a00),
            kGoldLight = Color::FromRGB(0xffe9a0);

Pixmap Trophy() {
    Painter p(kPic, kPic);
    p.Circle(180, 170, 150, Color(1, 0.8f, 0.25f, 0.12f));
    // The handles go first so that the cup covers their inner halves.
    p.Ring(92, 132, 40, 18, kGoldDeep);
    p.Ring(268, 132, 40, 18, kGoldDeep);
    p.Poly({{92, 70}, {268, 70}, {252, 170}, {108, 170}}, kGold);
    p.Circle(180, 168, 72, kGold);
    p.Round(180, 74, 184, 20, 10, kGoldLight);
    p.Round(140, 130, 20, 80, 10, Color(1, 1, 1, 0.35f));
    p.Round(180, 252, 30, 60, 8, kGoldDeep);
    p.Round(180, 292, 130, 30, 10, kGold);
    p.Round(180, 318, 170, 26, 10, kGoldDeep);
    p.Blit(ArtId::StarLit, 180, 160, 70, 70, Color::FromRGB(0xfff4d0));
    return p.pixmap();
}

Pixmap Crown() {
    Painter p(kPic, kPic);
    p.Circle(180, 180, 150, Color(1, 0.8f, 0.25f, 0.12f));
    p.Poly({{60, 250}, {300, 250}, {320, 110}, {60 - 20, 110}}, kGold);
    // A spiked outline is not convex, so Poly could not fill it in one piece. The body and the
    // three spikes are separate convex pieces in one opaque colour, so their overlaps do not show.
    p.Poly({{40, 250}, {40, 100}, {120, 190}}, kGold);
    p.Poly({{120, 190}, {180, 70}, {240, 190}}, kGold);
    p.Poly({{240, 190}, {320, 100}, {320, 250}}, kGold);
    p.Round(180, 262, 300, 44, 14, kGoldDeep);
    // Each ball sits 4 above its spike's tip: the middle tip is at y = 70, the outer two at 100.
    for (float x : {40.0f, 180.0f, 320.0f}) p.Circle(x, x == 180 ? 66.0f : 96.0f, 16, kGoldLight);
    p.Circle(110, 262, 12, Color::FromRGB(0xff5468));
    p.Circle(180, 262, 14, Color::FromRGB(0x4fa3ff));
    p.Circle(250, 262, 12, Color::FromRGB(0x45e08a));
    p.Round(110, 200, 16, 70, 8, Color(1, 1, 1, 0.3f));
    return p.pixmap();
}

Pixmap Medal() {
    Painter p(kPic, kPic);
    p.Circle(180, 200, 150, Color(1, 0.8f, 0.25f, 0.12f));
    // Both ribbons narrow to the same foot at y = 150, and the disc painted next covers their
    // ends.
    p.Poly({{110, 20}, {170, 20}, {210, 150}, {150, 150}}, Color::FromRGB(0x2f6bff));
    p.Poly({{190, 20}, {250, 20}, {210, 150}, {150, 150}}, Color::FromRGB(0xff5468));
    p.Circle(180, 220, 100, kGoldDeep);
    p.Circle(180, 214, 92, kGold);
    p.Ring(180, 214, 74, 6, kGoldLight);
    p.Blit(ArtId::StarLit, 180, 214, 110, 110, Color::FromRGB(0xfff4d0));
    return p.pixmap();
}

Pixmap Rocket() {
    Painter p(kPic, kPic);
    p.Circle(180, 180, 150, Color(0.3f, 0.6f, 1, 0.12f));
    p.Poly({{150, 250}, {210, 250}, {240, 300}, {120, 300}}, Color::FromRGB(0xff9a1f));
    // The radius is half the width, which makes the hull a capsule. It covers the top of the
    // flame, while the fins come after it and overlap its sides.
    p.Round(180, 170, 110, 220, 55, Color::FromRGB(0xf2f4fa));
    p.Poly({{125, 200}, {80, 280}, {130, 260}}, Color::FromRGB(0xff5468));
    p.Poly({{235, 200}, {280, 280}, {230, 260}}, Color::FromRGB(0xff5468));
    p.Circle(180, 140, 30, Color::FromRGB(0x2f6bff));
    p.Circle(172, 132, 10, Color(1, 1, 1, 0.6f));
    return p.pixmap();
}

}  // namespace

namespace ScreenArt {
// Painted at their first draw (below).
Pixmap PaintGear();
Pixmap PaintFail();

Sprite* Gear() {
    // The static keeps the name from being registered again, and it outlives scene changes and
    // ResetGameStatics. The other accessors here work the same way.
    static Sprite* s = nullptr;
    if (s) return s;
    return s = Sprites::Add("ui_gear", 128, 128, PaintGear);
}

Pixmap PaintGear() {
    Painter p(128, 128);
    // Each bar runs right through the centre, so four bars 45 degrees apart make eight teeth.
    for (int i = 0; i < 4; ++i) p.Round(64, 64, 26, 122, 7, Color::white(), float(i) * 45.0f);
    p.Circle(64, 64, 44, Color::white());
    // The hole: painted clear by hand, since the painter only lays colour over.
    Pixmap px = p.pixmap();
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Distance from the rim of a hole of radius 18, with the same half-pixel fade as
            // Shape.
            float d = std::hypot(float(x) + 0.5f - 64, float(y) + 0.5f - 64) - 18;
            float keep = std::clamp(d + 0.5f, 0.0f, 1.0f);
            uint32_t& v = px.at(x, y);
            // Only the alpha byte is scaled. The colour stays white, so the soft rim tints like
            // the rest of the gear.
            v = (v & 0xFFFFFF00u) | uint32_t(float(v & 0xFFu) * keep);
        }
    return px;
}

Sprite* LevelGrid() {
    static Sprite* s = nullptr;
    if (s) return s;
    return s = Sprites::Add("ui_level_grid", 128, 128, [] {
               Painter p(128, 128);
               // i % 2 picks the column and i / 2 the row. Centres at 36 and 92 with tiles of 48
               // leave a gap of 8 and a margin of 12.
               for (int i = 0; i < 4; ++i)
                   p.Round(36 + float(i % 2) * 56, 36 + float(i / 2) * 56, 48, 48, 12, Color::white());
               return p.pixmap();
           });
}

Sprite* VerticalFade() {
    static Sprite* s = nullptr;
    if (s) return s;
    Pixmap px;
    px.width = 8;
    px.height = 256;
    px.pixels.resize(8 * 256);
    // Alpha falls from 255 in the top row to 0 in the bottom one, one step per row, which is why
    // the height is 256. The pixels are made right here and not through a painting function.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 8; ++x) px.at(x, y) = 0xFFFFFF00u | uint32_t(255 - y);
    return s = Sprites::Add("ui_vfade", px);
}

// The caller gets its own copy of the list, but the sprites in it are shared. The order is part of
// the contract, since the end screen picks by position.
std::vector<Sprite*> WinPictures() {
    static std::vector<Sprite*> s;
    if (s.empty())
        s = {Sprites::Add("win_trophy", kPic, kPic, Trophy), Sprites::Add("win_crown", kPic, kPic, Crown),
             Sprites::Add("win_medal", kPic, kPic, Medal), Sprites::Add("win_rocket", kPic, kPic, Rocket)};
    return s;
}

Sprite* FailPicture() {
    static Sprite* s = nullptr;
    if (s) return s;
    return s = Sprites::Add("fail_brick", kPic, kPic, PaintFail);
}

Pixmap PaintFail() {
    Painter p(kPic, kPic);
    p.Circle(180, 190, 150, Color(1, 0.3f, 0.35f, 0.10f));
    Color red = Color::FromRGB(0xff5468), deep = Color::FromRGB(0x9c2433);
    // Two halves lean apart by -14 and 12 degrees. Each has its dark copy painted first, 4 right
    // and 6 down, and the right half lies over the left.
    p.Round(128, 196, 130, 200, 24, deep, -14);
    p.Round(124, 190, 130, 200, 24, red, -14);
    p.Round(238, 204, 130, 200, 24, deep, 12);
    p.Round(234, 198, 130, 200, 24, red, 12);
    p.Round(110, 140, 70, 40, 16, Color(1, 1, 1, 0.22f), -14);
    // Five shards from x = 80 to 288, alternating between y = 320 and 306 and each turned 25
    // degrees further than the last.
    for (int i = 0; i < 5; ++i) p.Round(80 + i * 52.0f, 320 - (i % 2) * 14.0f, 22, 22, 5, red, float(i) * 25);
    return p.pixmap();
}

// The order is the order of the slide show. The bombs page must stay in step with kHowToBomb,
// where the slide show writes its number.
std::vector<Sprite*> HowToPlayPages() {
    static std::vector<Sprite*> s;
    if (s.empty())
        s = {Sprites::Add("howto_aim", kPageW, kPageH, Aim),
             Sprites::Add("howto_bombs", kPageW, kPageH, Bombs),
             Sprites::Add("howto_lasers", kPageW, kPageH, Lasers),
             Sprites::Add("howto_rotator", kPageW, kPageH, Rotator),
             Sprites::Add("howto_extra", kPageW, kPageH, ExtraBalls),
             Sprites::Add("howto_bottom", kPageW, kPageH, BottomLine)};
    return s;
}

}  // namespace ScreenArt
