#pragma once
// Pictures made in code, kept by name, with their textures once a renderer is up.
#include <string>
#include <string_view>

#include "platform/render/SpriteArt.h"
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
    TextureHandle TextureFor(float pixelsWide, float pixelsHigh) const;
    bool hasTexture() const { return levelCount > 0; }
};

class Sprites {
public:
    static constexpr int kSize = 256;  // side in pixels of every generated picture
    // Every picture of SpriteArt, by id or by its name ("rounded_square", "circle", ...).
    static Sprite* Get(ArtId id);
    static Sprite* Get(std::string_view name);  // nullptr (and a warning) for an unknown name
    // A picture of one's own, kept under its name (replaces one of the same name).
    static Sprite* Add(std::string name, const Pixmap& pixels);

    // Makes the textures with this backend (the render system calls it once a window that
    // draws is up); nullptr drops them again.
    static void CreateTextures(WindowBackend* backend);
    static void ReleaseTextures();
};
