#pragma once
// Pictures drawn in code at start-up: white shapes on transparent, tinted when drawn.
// Edges are anti-aliased from signed distances, so one square picture scales to any cell.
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

enum class ArtId {
    RoundedSquare,
    // Triangles are named for the corner holding the right angle: TriangleBottomLeft fills
    // the bottom-left half, its long side running from top-left to bottom-right.
    TriangleBottomLeft,
    TriangleBottomRight,
    TriangleTopLeft,
    TriangleTopRight,
    Circle,
    Ring,
    StarLit,    // filled, lighter towards the top-left
    StarUnlit,  // dark grey fill with a lighter rim
    Lock,       // padlock
    IconSoundOn,
    IconSoundOff,
    IconPause,
    IconRecall,   // arrow going up and over, coming back down
    IconSpeedUp,  // fast-forward
    IconHome,
    IconRetry,        // circular arrow, clockwise
    IconNext,         // arrow to the right
    IconClose,        // X
    IconPlay,         // triangle to the right
    LaserHorizontal,  // bright beam with glow across a dim rounded square
    LaserVertical,
    LaserCross,
    Rotator,    // two curved arrows chasing each other round a hub
    ExtraBall,  // ring with a plus
    // Bomb markings go over a brick; the centre stays clear for its number.
    BombHorizontal,
    BombVertical,
    BombCross,
    BombSquare,
    SoftDot,  // aim-line dots and particles
    Solid,    // plain white, fully opaque
    Glow,     // radial falloff
    Beam,     // horizontal bright line with soft falloff above and below, ends faded; stretch it
    Count
};

class SpriteArt {
public:
    static constexpr int Count = int(ArtId::Count);
    static constexpr int DefaultSize = 128;
    static constexpr int MaxSize = 4096;

    // A size x size picture. Throws std::invalid_argument for a size outside 1..MaxSize or an
    // id that is not a picture.
    static Pixmap Make(ArtId id, int size = DefaultSize);
    // Stable lower_snake name ("rounded_square", "icon_pause", ...); "unknown" for a bad id.
    static const char* Name(ArtId id);

    // The parametrised shapes behind Make. cornerRadius is a share of the side (0 to 0.5,
    // Make uses 0.12); thickness is a share of the diameter (0 to 0.5, Make uses 0.1).
    static Pixmap RoundedSquare(int size, float cornerRadius);
    static Pixmap Ring(int size, float thickness);
};
