#pragma once
// The game's pictures, drawn in code with the engine's painter and registered with its
// sprites on first use. The engine's own shapes (rounded square, circle, ring, solid, the lit
// star, the close cross) keep their ids here and are the engine's pictures.
#include "platform/render/Painter.h"

struct Sprite;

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
    static constexpr int DefaultSize = Shapes::DefaultSize;
    static constexpr int MaxSize = Shapes::MaxSize;

    // A size x size picture. Throws std::invalid_argument for a size outside 1..MaxSize or an
    // id that is not a picture.
    static Pixmap Make(ArtId id, int size = DefaultSize);
    // Stable lower_snake name ("rounded_square", "icon_pause", ...); "unknown" for a bad id.
    static const char* Name(ArtId id);
    // The picture's sprite, registered with Sprites (every picture at once) on the first call;
    // nullptr and a warning for a bad id.
    static Sprite* Get(ArtId id);
};
