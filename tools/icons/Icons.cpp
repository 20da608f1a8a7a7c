// Draws the app's icons for the browser build with the game's own pictures and colours: a
// corner of the board (bricks, a ball, its aim line) on the home screen's backdrop.
//   bv_icons OUTDIR   writes icon-192.png, icon-512.png, icon-maskable-512.png and
//                     apple-touch-icon.png (180 px, opaque, as iOS draws no transparency)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/SpriteArt.h"
#include "platform/render/PngFile.h"
#include "scenes/SceneSettings.h"

namespace S = SceneSettings;
namespace T = TemplateSettings;

namespace {

uint32_t Pack(Color c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

Color Unpack(uint32_t p) {
    return {float(p >> 24) / 255, float(p >> 16 & 255) / 255, float(p >> 8 & 255) / 255, float(p & 255) / 255};
}

// `shape` (white on transparent) tinted with `tint`, laid over `dst` at (x, y), alpha over.
void Stamp(Pixmap& dst, const Pixmap& shape, int x, int y, Color tint) {
    for (int sy = 0; sy < shape.height; ++sy)
        for (int sx = 0; sx < shape.width; ++sx) {
            int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            Color s = Unpack(shape.at(sx, sy));
            float a = s.a * tint.a;
            if (a <= 0) continue;
            Color d = Unpack(dst.at(dx, dy));
            float out = a + d.a * (1 - a);
            auto mix = [&](float sc, float dc) { return (sc * a + dc * d.a * (1 - a)) / out; };
            dst.at(dx, dy) = Pack({mix(s.r * tint.r, d.r), mix(s.g * tint.g, d.g), mix(s.b * tint.b, d.b), out});
        }
}

void Place(Pixmap& dst, ArtId id, float cx, float cy, float size, Color tint) {
    int px = std::max(1, int(std::lround(size)));
    Stamp(dst, SpriteArt::Make(id, px), int(std::lround(cx - px / 2.0f)), int(std::lround(cy - px / 2.0f)), tint);
}

// The icon at `size` pixels. `fullBleed`: the backdrop fills the square and the picture keeps
// inside the middle 80% (a maskable icon, cut to any shape); otherwise a rounded square.
Pixmap Icon(int size, bool fullBleed) {
    Pixmap icon{size, size, std::vector<uint32_t>(size_t(size) * size, 0)};
    Color top = Color::FromRGB(S::kHomeTop), bottom = Color::FromRGB(S::kHomeBottom);
    Pixmap back = fullBleed ? SpriteArt::Make(ArtId::Solid, size) : Shapes::RoundedSquare(size, 0.2f);
    for (int y = 0; y < size; ++y) {
        Color row = Color::Lerp(top, bottom, float(y) / float(size - 1));
        for (int x = 0; x < size; ++x) {
            float a = float(back.AlphaAt(x, y)) / 255;
            row.a = a;
            icon.at(x, y) = Pack(row);
        }
    }
    // The picture on a 10 x 10 grid of the part it may use.
    const float used = fullBleed ? 0.72f : 0.86f;
    const float cell = size * used / 10, x0 = size * (1 - used) / 2, y0 = size * (1 - used) / 2;
    auto at = [&](float gx, float gy) { return std::pair{x0 + gx * cell, y0 + gy * cell}; };
    // Three rows of bricks: squares, a triangle, a bomb.
    struct Brick {
        float gx, gy;
        ArtId art;
        int colour;
    };
    const Brick bricks[] = {
        {1.5f, 1.5f, ArtId::RoundedSquare, 0},    {3.8f, 1.5f, ArtId::RoundedSquare, 4},
        {6.1f, 1.5f, ArtId::TriangleTopRight, 7}, {8.4f, 1.5f, ArtId::RoundedSquare, 1},
        {1.5f, 3.8f, ArtId::RoundedSquare, 3},    {3.8f, 3.8f, ArtId::RoundedSquare, 2},
        {8.4f, 3.8f, ArtId::RoundedSquare, 5},    {3.8f, 6.1f, ArtId::TriangleBottomLeft, 6},
    };
    for (const Brick& b : bricks) {
        auto [cx, cy] = at(b.gx, b.gy);
        Place(icon, b.art, cx, cy, cell * 2.05f, T::kBrickColors[b.colour]);
    }
    auto [bx, by] = at(6.1f, 3.8f);
    Place(icon, ArtId::RoundedSquare, bx, by, cell * 2.05f, T::kBombFace);
    Place(icon, ArtId::BombCross, bx, by, cell * 2.05f, T::kBombMarking);
    // The ball on the launch line and its aim, dotted up towards the bricks.
    auto [lx, ly] = at(7.2f, 9.0f);
    auto [tx, ty] = at(5.2f, 5.6f);
    for (int i = 1; i <= 5; ++i) {
        float k = i / 6.0f;
        Place(icon, ArtId::SoftDot, lx + (tx - lx) * k, ly + (ty - ly) * k, cell * 0.55f,
              Color::FromRGB(S::kPreviewColor, 0.9f - 0.1f * i));
    }
    Place(icon, ArtId::Glow, lx, ly, cell * 2.4f, T::kBallGlow);
    Place(icon, ArtId::Circle, lx, ly, cell * 0.95f, T::kBallCore);
    return icon;
}

// An opaque copy over the backdrop's bottom colour.
Pixmap Opaque(Pixmap p) {
    Color under = Color::FromRGB(S::kHomeBottom);
    for (uint32_t& px : p.pixels) {
        Color c = Unpack(px);
        px = Pack(
            {c.r * c.a + under.r * (1 - c.a), c.g * c.a + under.g * (1 - c.a), c.b * c.a + under.b * (1 - c.a), 1});
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bv_icons OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Out {
        const char* name;
        Pixmap pixels;
    };
    const Out outs[] = {
        {"icon-192.png", Icon(192, false)},
        {"icon-512.png", Icon(512, false)},
        {"icon-maskable-512.png", Icon(512, true)},
        {"apple-touch-icon.png", Opaque(Icon(180, true))},
    };
    for (const Out& o : outs) {
        std::string error;
        if (!WritePng(o.pixels, dir + "/" + o.name, error)) {
            std::fprintf(stderr, "bv_icons: %s: %s\n", o.name, error.c_str());
            return 1;
        }
    }
    return 0;
}
