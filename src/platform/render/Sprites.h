#pragma once
// Pictures made in code, kept by name, with their textures once a renderer is up.
#include <functional>
#include <string>
#include <string_view>

#include "platform/render/Painter.h"
#include "platform/render/WindowBackend.h"

// A picture made in code. Exists in headless runs too (with its size), with no texture.
struct Sprite {
    std::string name;
    int width = 0, height = 0;  // pixels of the largest level
    // Textures from largest to smallest (each half the one before); empty headless.
    static constexpr int kLevels = 4;
    TextureHandle levels[kLevels] = {};
    int levelCount = 0;
    // The level to draw at a target size in pixels: the smallest one not smaller than it.
    // A registered picture or a painted one is baked here, the first time it is drawn in a
    // window.
    TextureHandle TextureFor(float pixelsWide, float pixelsHigh) const;
    int LevelFor(float pixelsWide, float pixelsHigh) const;  // its index (0 when none)
    bool hasTexture() const { return levelCount > 0 || unbaked; }
    // Each level's outline: a convex polygon (texture points, 0..1) outside which the level
    // draws nothing, when it is well inside the square (a circle's, a triangle's, a beam's
    // band); none (0 corners) when the picture fills its square. Drawn as that polygon, the
    // clear margins cost no pixels.
    struct Outline {
        int corners = 0;
        Vector2 uv[8];
        float area = 1;  // share of the square
    };
    Outline outlines[kLevels];
    bool baked() const { return levelCount > 0; }

private:
    friend class Sprites;
    bool unbaked = false;  // a window is up and the picture is to be made at its first draw
};

class Sprites {
public:
    static constexpr int kSize = 256;  // side in pixels of every generated picture
    // The engine's own shapes (named as Shapes::Name says).
    static Sprite* Get(BasicShape shape);
    // Any picture by its name ("rounded_square", "circle", ...); nullptr (and a warning) for
    // an unknown name.
    static Sprite* Get(std::string_view name);
    // A picture made by `make` at kSize x kSize the first time it is drawn in a window (again
    // for each window, its pixels not kept), never in a headless run; a game registers its
    // pictures so. A second registration of a name replaces the first one's maker.
    static Sprite* Register(std::string name, std::function<Pixmap(int size)> make);
    // A picture of one's own, kept under its name (replaces one of the same name).
    static Sprite* Add(std::string name, const Pixmap& pixels);
    // A picture of one's own painted at its first draw in a window, never in a headless run:
    // `paint` makes it at width x height pixels (it may be called once per process).
    static Sprite* Add(std::string name, int width, int height, std::function<Pixmap()> paint);

    // The picture as n copies of it drawn over one another show it at full tint: each pixel's
    // opacity a becomes 1 - (1 - a)^n, its colour kept, at every level. One draw of it stands
    // for n (a spot hit many times in a frame). n is capped at kMaxStack, past which nothing
    // shows; n of 1 is the picture itself. Made at its first draw, like its source.
    static constexpr int kMaxStack = 32;
    static Sprite* Stacked(Sprite* source, int n);

    // Binds this backend (the render system calls it once a window that draws is up): the
    // pictures added in code get their textures now, registered ones at their first draw,
    // so a start makes only what its first screen shows. nullptr drops them again.
    static void CreateTextures(WindowBackend* backend);
    static void ReleaseTextures();

private:
    friend struct Sprite;
    static void Bake(const Sprite& s);          // makes a registered picture's textures now
    static void Restack(const Sprite& source);  // its stacked pictures made again at their next draw
};
