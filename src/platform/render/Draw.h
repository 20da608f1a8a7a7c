#pragma once
// Immediate drawing in screen pixels (origin top-left, y down, the renderer's output size),
// shared by the world renderers and the UI, through the window backend bound. Every call is
// a no-op while none that draws is bound (headless runs), so callers never check.
//
// Angles are degrees counter-clockwise as seen on screen, like the world's rotation.
// Colours are the engine's Color (0..1, straight alpha); a sprite of nullptr draws a plain
// white quad, so Quad(nullptr, r, c) is a filled rectangle.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

class WindowBackend;
struct Sprite;

// A rectangle in screen pixels: top-left corner and size.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    static ScreenRect Centered(Vector2 c, Vector2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
};

// How a quad is partly filled (a health bar, a round timer).
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts. Horizontal: Left/Right; Vertical: Bottom/Top;
// Radial360: the edge the sweep starts from.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

// Horizontal placement of the lines of a multi-line text inside its box.
enum class TextAlign { Left, Center, Right };

namespace Draw {

// Bound by the render system; nullptr unbinds (every call becomes a no-op).
void Bind(WindowBackend* backend);
WindowBackend* Bound();
bool Active();  // a backend that draws is bound
// Marks a new frame: texts not drawn for a while are let go (the render system calls it).
void BeginFrame();

// A sprite (or white quad) stretched over r, tinted, turned about r's centre.
void Quad(const Sprite* sprite, const ScreenRect& r, Color tint, float rotationDeg = 0, bool flipX = false,
          bool flipY = false);
// The same, showing only `amount` (0..1) of it: a horizontal or vertical wipe, or a
// 360-degree sweep about the centre (clockwise unless told otherwise).
void QuadFilled(const Sprite* sprite, const ScreenRect& r, Color tint, FillMethod method, float amount,
                FillOrigin origin = FillOrigin::Left, bool clockwise = true);
// A sprite drawn in nine parts: its corners (the outer `borderShare` of its side, 0..0.5) keep
// their shape at `borderPixels` on screen, the edges stretch along one axis, the middle along
// both. A rounded panel of any size keeps round corners.
void NineSlice(const Sprite* sprite, const ScreenRect& r, Color tint, float borderShare, float borderPixels);
// A solid line of the given width in pixels, round-free (butt ends).
void Line(Vector2 a, Vector2 b, Color color, float width = 1);
// A line whose width and colour run from the first value at a to the second at b.
void LineGradient(Vector2 a, Vector2 b, float widthA, float widthB, Color colorA, Color colorB);
// Dots of `dotSize` pixels every `spacing` pixels from a towards b, the first one at a plus
// `phase` (0..spacing); drawn with the sprite given, or a soft round dot.
void DottedLine(Vector2 a, Vector2 b, Color color, float dotSize, float spacing, float phase = 0,
                const Sprite* dot = nullptr);

// Text in DejaVu Sans Bold. `pixelSize` is the font's point size in pixels. The text's box
// is placed so that its point `pivot` (0,0 top-left .. 1,1 bottom-right) lies at `pos`;
// '\n' starts a new line, lines are aligned inside the box by `align`. A string is
// rasterized once per string and size and kept while it is drawn; colour is a tint.
void Text(std::string_view text, Vector2 pos, int pixelSize, Color color, Vector2 pivot = {0, 0},
          TextAlign align = TextAlign::Left, float rotationDeg = 0, float scale = 1);
// Size in pixels of the text's box (lines stacked at the font's line height). Works without
// a window too (only the font is needed); {0,0} for an empty string or a missing font.
Vector2 MeasureText(std::string_view text, int pixelSize);
// Whether the text font has a glyph of its own for a character (else it draws a blank box).
bool FontHasGlyph(char32_t c);
// Font metrics for layout: line height and ascent in pixels at this size.
float LineHeight(int pixelSize);
// The characters of `text` (UTF-8) that the font has no glyph for, each once, in order of
// first use; every character when there is no font.
std::u32string MissingGlyphs(std::string_view text);

// Clipping: everything drawn until the matching PopClip stays inside r (intersected with
// any clip already pushed).
void PushClip(const ScreenRect& r);
void PopClip();

// Soft pictures (glows) drawn at a quarter of the screen's resolution per side: from
// SetLowResolution(true), the draws go into a layer that is blended onto the frame, scaled up,
// at SetLowResolution(false), a clip change or the end of the frame; overlapping glows cost a
// sixteenth of their pixels. Coordinates stay screen pixels. Where the backend has no such
// layer the draws go to the frame as ever.
constexpr int kLowResolutionDivisor = 4;
void SetLowResolution(bool on);

// Output size in pixels of the bound backend ({0,0} when none).
Vector2 OutputSize();

// What drawing has cost so far (tests and the benchmark read it).
struct Stats {
    uint64_t quads = 0;            // quads, fills, lines and dots sent
    uint64_t texts = 0;            // texts drawn
    uint64_t textRasters = 0;      // texts rasterized (cache misses)
    uint64_t texturesCreated = 0;  // every texture made, sprites and texts
    uint64_t drawCalls = 0;        // draw calls the window's renderer was given (a batch is one)
    double pixels = 0;             // screen pixels covered by what was drawn, overdraw counted
};
Stats& GetStats();

// Drops every cached text texture and closes the fonts (the render system calls it before
// its renderer goes away).
void ReleaseCaches();

}  // namespace Draw
