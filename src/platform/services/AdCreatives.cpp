/*
 * Paints test ads from plain rectangles, basic shapes and text. Each of the three public Draw
 * functions picks an app by creative number, lays its parts out inside the rectangle it is given
 * and calls the small helpers for icon, stars, button and badge. Medium and full-screen ads also
 * call Picture, which shows a moving scene of the app's game. Nothing is kept between calls:
 * movement comes from the seconds passed in, so the same arguments give the same image.
 */
#include "platform/services/AdCreatives.h"

#include <cmath>
#include <cstdint>

#include "platform/render/Sprites.h"

namespace AdCreatives {
namespace {
struct App {
    const char* title;
    const char* genre;
    const char* rating;
    const char* initials;
    uint32_t icon;  // the icon's colour
    uint32_t sky;   // the picture's background
    // The entries have different roles in each picture: the tiles use all four in turn, while the
    // field takes its soil from entry 2 and its crops from 0 and 1.
    uint32_t palette[4];
};
// Made-up apps of a made-up advertiser (none of them is ours or anyone's).
constexpr App kApps[kCount] = {
    {"Tile Storm", "Puzzle", "4.6", "TS", 0xFFC43D, 0x1D5C8F, {0xFFC43D, 0x38E1FF, 0xFF5D73, 0x6BFF9A}},
    {"Sky Hopper", "Arcade", "4.4", "SH", 0x4FA3FF, 0x7EC8F2, {0xFFFFFF, 0x3C8D4F, 0xF2D16B, 0xE8505B}},
    {"Merge Farm", "Casual", "4.7", "MF", 0x5CC25C, 0x8DD06A, {0xF7E27A, 0xF29D52, 0xB8763E, 0xFFFFFF}},
};
// Wraps any creative number into the table, negative ones too: 5 gives 2, and -1 gives -1 % 3 + 3
// = 2.
const App& AppOf(int creative) { return kApps[((creative % kCount) + kCount) % kCount]; }

Color Rgb(uint32_t c, float a = 1) { return Color::FromRGB(c, a); }

void Box(const ScreenRect& r, Color c, float radius) {
    Draw::NineSlice(Sprites::Get(BasicShape::RoundedSquare), r, c, 0.25f, radius);
}

void Badge(float x, float y, float dp) {
    Box({x, y, 20 * dp, 12 * dp}, Rgb(0xF2B233), 2 * dp);
    Draw::Text("Ad", {x + 10 * dp, y + 6 * dp}, int(9 * dp), Rgb(0x222222), {0.5f, 0.5f});
}

void Icon(const App& a, const ScreenRect& r) {
    Box(r, Rgb(a.icon), r.w * 0.22f);
    Draw::Text(a.initials, r.center(), int(r.h * 0.4f), Rgb(0xFFFFFF), {0.5f, 0.5f});
}

// Stars step by 1.1 sizes, so the fifth ends at 5.4 sizes and the rating text starts at 5.6. `at`
// is the left end of the row, halfway up.
void Stars(Vector2 at, float size, Color text, const char* rating) {
    const Sprite* star = Sprites::Get(BasicShape::Star);
    for (int i = 0; i < 5; ++i) Draw::Quad(star, {at.x + i * size * 1.1f, at.y - size / 2, size, size}, Rgb(0xFFC43D));
    Draw::Text(rating, {at.x + 5.6f * size, at.y}, int(size), text, {0, 0.5f});
}

void Install(const ScreenRect& r, float dp, const char* label = "INSTALL") {
    Box(r, Rgb(0x1FA855), r.h * 0.3f);
    // The 14-point cap keeps the text from growing with tall buttons: at dp 1 a 28-pixel button
    // gives 11, a 38-pixel one 14 instead of 15.
    Draw::Text(label, r.center(), int(std::min(r.h * 0.42f, 14 * dp)), Rgb(0xFFFFFF), {0.5f, 0.5f});
}

// The app's picture: a moment of its game, moving with `t`.
void Picture(const App& a, int creative, const ScreenRect& r, float dp, float t) {
    // Cuts off shapes that move past the picture's edge. The matching PopClip is at the end, so an
    // early return in between would leave later draws clipped.
    Draw::PushClip(r);
    Draw::Quad(nullptr, r, Rgb(a.sky));
    // Wrapped as in AppOf, so that the scene belongs to the app whose name is shown.
    const int kind = ((creative % kCount) + kCount) % kCount;
    if (kind == 0) {  // tiles stacking in a well, one falling
        float cell = r.w / 8;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 8; ++col) {
                // Leaves two gaps in each row, one column further right per row: columns 0 and 4
                // in the bottom row, then 1 and 5.
                if ((row * 3 + col * 5) % 4 == 0) continue;
                float y = r.y + r.h - (row + 1) * cell;
                Box({r.x + col * cell + 2 * dp, y + 2 * dp, cell - 4 * dp, cell - 4 * dp},
                    Rgb(a.palette[(row + col) % 4]), 4 * dp);
            }
        // Runs from 0 up to 1 every 1.25 seconds, then starts again at the top.
        float fall = std::fmod(t * 0.8f, 1.0f);
        Box({r.x + 3 * cell + 2 * dp, r.y + fall * (r.h - 5 * cell), cell - 4 * dp, cell - 4 * dp}, Rgb(0xFFFFFF),
            4 * dp);
    } else if (kind == 1) {  // a bird hopping between clouds and ledges
        for (int i = 0; i < 3; ++i) {
            float x = r.x + std::fmod(i * r.w * 0.4f - t * 30 * dp + 3 * r.w, r.w + 80 * dp) - 60 * dp;
            Box({x, r.y + r.h * (0.15f + 0.1f * i), 70 * dp, 22 * dp}, Rgb(a.palette[0], 0.85f), 11 * dp);
        }
        for (int i = 0; i < 4; ++i)
            Box({r.x + r.w * (0.05f + 0.25f * i), r.y + r.h * (0.8f - 0.12f * (i % 2)), r.w * 0.18f, 10 * dp},
                Rgb(a.palette[1]), 4 * dp);
        // The absolute value makes the bird bounce off its lowest point instead of sinking below
        // it, about once every 1.3 seconds.
        float hop = std::fabs(std::sin(t * 2.4f));
        float size = 26 * dp;
        Vector2 c{r.x + r.w * 0.42f, r.y + r.h * 0.72f - hop * r.h * 0.35f};
        Draw::Quad(Sprites::Get(BasicShape::Circle), ScreenRect::Centered(c, {size, size}), Rgb(a.palette[3]));
        Draw::Quad(Sprites::Get(BasicShape::Circle),
                   ScreenRect::Centered({c.x + 5 * dp, c.y - 4 * dp}, {7 * dp, 7 * dp}), Rgb(0xFFFFFF));
    } else {  // a field of crops, one pair merging
        // The smaller of the two limits lets all 5 x 3 cells fit: a 288 x 155 picture gives
        // min(57.6, 48.4) = 48.4.
        float cell = std::min(r.w / 5, r.h / 3.2f);
        float left = r.x + (r.w - 5 * cell) / 2, top = r.y + (r.h - 3 * cell) / 2;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 5; ++col) {
                ScreenRect c{left + col * cell + 3 * dp, top + row * cell + 3 * dp, cell - 6 * dp, cell - 6 * dp};
                Box(c, Rgb(a.palette[2]), 6 * dp);
                // Only the middle cell pulses, between 0.3 and 0.8 of its size; the others stay at
                // half.
                float grow = (row == 1 && col == 2) ? 0.55f + 0.25f * std::sin(t * 4) : 0.5f;
                Draw::Quad(Sprites::Get(BasicShape::Circle), ScreenRect::Centered(c.center(), {c.w * grow, c.h * grow}),
                           Rgb(a.palette[(row + col) % 2]));
            }
    }
    Draw::PopClip();
}
}  // namespace

void DrawBanner(const ScreenRect& r, float dp, int creative) {
    const App& a = AppOf(creative);
    Draw::Quad(nullptr, r, Rgb(0xFFFFFF));
    Draw::Quad(nullptr, {r.x, r.y, r.w, 1 * dp}, Rgb(0xD9DCE3));
    float pad = 6 * dp, side = r.h - 2 * pad;
    // On a 400-point strip the content starts 40 points in, while the background still fills the
    // full width.
    float x = r.x + (r.w - 320 * dp) / 2;  // the creative keeps its 320-point width, centred
    Icon(a, {x + pad + 4 * dp, r.y + pad, side, side});
    float textX = x + 2 * pad + side + 8 * dp;
    Draw::Text(a.title, {textX, r.y + r.h * 0.34f}, int(14 * dp), Rgb(0x1B1F2A), {0, 0.5f});
    Stars({textX, r.y + r.h * 0.7f}, 9 * dp, Rgb(0x6B7280), a.rating);
    Install(BannerInstall(r, dp), dp);
    Badge(r.x + 2 * dp, r.y + 2 * dp, dp);
}

// Must centre the 320 points the same way as DrawBanner, which draws its button here; callers also
// use it to find the button on screen.
ScreenRect BannerInstall(const ScreenRect& r, float dp) {
    float x = r.x + (r.w - 320 * dp) / 2;
    return {x + 320 * dp - 92 * dp, r.y + (r.h - 28 * dp) / 2, 84 * dp, 28 * dp};
}

void DrawMrec(const ScreenRect& r, float dp, int creative, float seconds) {
    const App& a = AppOf(creative);
    Box(r, Rgb(0xFFFFFF), 8 * dp);
    ScreenRect pic{r.x + 6 * dp, r.y + 6 * dp, r.w - 12 * dp, r.h * 0.62f};
    Picture(a, creative, pic, dp, seconds);
    // The icon takes the height left under the picture: for 250 points, 6 + 155 + 8 = 169, which
    // leaves 250 - 169 - 8 = 73.
    float rowY = pic.y + pic.h + 8 * dp, side = r.y + r.h - rowY - 8 * dp;
    Icon(a, {r.x + 8 * dp, rowY, side, side});
    float textX = r.x + 16 * dp + side;
    Draw::Text(a.title, {textX, rowY + side * 0.3f}, int(15 * dp), Rgb(0x1B1F2A), {0, 0.5f});
    Stars({textX, rowY + side * 0.75f}, 10 * dp, Rgb(0x6B7280), a.rating);
    Install({r.x + r.w - 96 * dp, rowY + (side - 30 * dp) / 2, 88 * dp, 30 * dp}, dp);
    // Drawn after the picture, because it lies over the picture's corner.
    Badge(r.x + 8 * dp, r.y + 8 * dp, dp);
}

void DrawFullscreen(const ScreenRect& s, float dp, int creative, float seconds, bool rewarded) {
    const App& a = AppOf(creative);
    Draw::Quad(nullptr, s, Rgb(0x101522));
    Draw::Text("Advertisement", {s.x + s.w / 2, s.y + 32 * dp}, int(15 * dp), Rgb(0xD8DCE6), {0.5f, 0.5f});
    // AdNetwork.cpp repeats the 64 points, the half height and the 20-point gap below to place its
    // countdown, so these numbers must change together.
    ScreenRect card{s.x + 18 * dp, s.y + 64 * dp, s.w - 36 * dp, s.h * 0.5f};
    Box({card.x - 3 * dp, card.y - 3 * dp, card.w + 6 * dp, card.h + 6 * dp}, Rgb(0xFFFFFF, 0.12f), 14 * dp);
    Picture(a, creative, card, dp, seconds);
    // The label's width is not measured, so each of the two texts has its own fixed width here.
    Box({card.x + 10 * dp, card.y + 10 * dp, rewarded ? 176 * dp : 84 * dp, 24 * dp}, Rgb(0x000000, 0.45f), 12 * dp);
    Draw::Text(rewarded ? "Watch to earn your reward" : "Sponsored", {card.x + 20 * dp, card.y + 22 * dp}, int(11 * dp),
               Rgb(0xFFFFFF), {0, 0.5f});
    float rowY = card.y + card.h + 20 * dp;
    Icon(a, {s.x + 22 * dp, rowY, 60 * dp, 60 * dp});
    Draw::Text(a.title, {s.x + 94 * dp, rowY + 18 * dp}, int(18 * dp), Rgb(0xFFFFFF), {0, 0.5f});
    Draw::Text(std::string(a.genre) + "  -  Free", {s.x + 94 * dp, rowY + 40 * dp}, int(11 * dp), Rgb(0xA9B1C7),
               {0, 0.5f});
    Stars({s.x + 94 * dp, rowY + 56 * dp}, 10 * dp, Rgb(0xA9B1C7), a.rating);
    Install({s.x + s.w - 132 * dp, rowY + 12 * dp, 110 * dp, 38 * dp}, dp);
}

}  // namespace AdCreatives
