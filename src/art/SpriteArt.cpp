/*
 * Paints the game's pictures in code and hands them out as sprites. Outlines are signed distances,
 * negative inside, in coordinates centred on the picture with y pointing up, so the same numbers
 * serve any pixel size. Canvas::Fill paints such a distance, while Canvas::Over takes an opacity
 * and a grey level per point, which the glows need. Make first offers the id to EngineShape and
 * otherwise picks a drawing function; Get registers the whole set on its first call, with Make as
 * the painter for pictures the engine does not supply.
 */
#include "art/SpriteArt.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Sprites.h"

using namespace paint;

namespace {

void DrawTriangle(Canvas& c, int sx, int sy) {
    // (sx, sy) is the corner holding the right angle: -1 left/bottom, +1 right/top.
    float h = c.Full();
    // The other two corners each flip one sign of the first. For (-1, -1) they are (-h, -h), (h,
    // -h) and (-h, h). Flipping just one of sx and sy also reverses the winding, so RoundTri is
    // given both orders.
    V2 corner{sx * h, sy * h}, alongX{-sx * h, sy * h}, alongY{sx * h, -sy * h};
    RoundTri tri(corner, alongX, alongY, 0.1f);
    c.Fill(tri);
}

void DrawStarUnlit(Canvas& c) {
    Star star(c.Full());
    c.Fill(star, 0.30f);
    // The rim goes on second, over the dark fill. Cutting away the star shrunk by 0.08 leaves a
    // band along the edge: a depth of 0.05 is painted, a depth of 0.2 is not.
    c.Fill(
        [&](V2 p) {
            float d = star(p);
            return Subtract(d, d + 0.08f);
        },
        0.55f);
}

void DrawLock(Canvas& c) {
    auto body = [](V2 p) { return SdRoundBox(p, {0.0f, -0.3f}, {0.62f, 0.48f}, 0.14f); };
    // The half circle ends at (-0.36, 0.3) and (0.36, 0.3), where the legs take over. They run
    // down to y = 0, below the body's top at 0.18, so no gap shows between the parts.
    auto shackle = [](V2 p) {
        float arc = SdArc(p, {0.0f, 0.3f}, 0.36f, 0.0f, kPi, 0.1f);
        float legs =
            Union(SdSegment(p, {-0.36f, 0.3f}, {-0.36f, 0.0f}, 0.1f), SdSegment(p, {0.36f, 0.3f}, {0.36f, 0.0f}, 0.1f));
        return Union(arc, legs);
    };
    auto keyhole = [](V2 p) {
        return Union(SdCircle(p, {0.0f, -0.2f}, 0.13f), SdSegment(p, {0.0f, -0.2f}, {0.0f, -0.5f}, 0.06f));
    };
    // The keyhole is cut from the finished union, so it stays a see-through hole.
    c.Fill([&](V2 p) { return Subtract(Union(body(p), shackle(p)), keyhole(p)); });
}

// Shared by both sound icons. The box ends at x = -0.46 and the cone starts at -0.5, so they
// overlap; taking 0.02 off the distance grows the cone and rounds its corners.
float SdSpeaker(V2 p) {
    static const V2 cone[4] = {{-0.5f, 0.24f}, {-0.08f, 0.6f}, {-0.08f, -0.6f}, {-0.5f, -0.24f}};
    float box = SdRoundBox(p, {-0.62f, 0.0f}, {0.16f, 0.24f}, 0.05f);
    return Union(box, SdPolygon(p, cone, 4) - 0.02f);
}

void DrawSoundOn(Canvas& c) {
    c.Fill([](V2 p) {
        float waves = Union(SdArc(p, {-0.1f, 0.0f}, 0.36f, Deg(-48), Deg(48), 0.065f),
                            SdArc(p, {-0.1f, 0.0f}, 0.64f, Deg(-48), Deg(48), 0.065f));
        // Adding to p.x moves the shape the other way: the speaker sits 0.05 further left, making
        // room for the waves.
        return Union(SdSpeaker(V2{p.x + 0.05f, p.y}), waves);
    });
}

void DrawSoundOff(Canvas& c) {
    c.Fill([](V2 p) {
        // Centre of the cross. Its strokes start near x = 0.15, clear of the speaker, which is
        // moved left by 0.1 here and ends near -0.16.
        V2 m{0.44f, 0.0f};
        float cross = Union(SdSegment(p, m + V2{-0.22f, -0.22f}, m + V2{0.22f, 0.22f}, 0.07f),
                            SdSegment(p, m + V2{-0.22f, 0.22f}, m + V2{0.22f, -0.22f}, 0.07f));
        return Union(SdSpeaker(V2{p.x + 0.1f, p.y}), cross);
    });
}

void DrawPause(Canvas& c) {
    c.Fill([](V2 p) {
        return Union(SdRoundBox(p, {-0.28f, 0.0f}, {0.15f, 0.62f}, 0.07f),
                     SdRoundBox(p, {0.28f, 0.0f}, {0.15f, 0.62f}, 0.07f));
    });
}

void DrawRecall(Canvas& c) {
    // Up the left side, over the top, and an arrow head pointing down on the right.
    RoundTri head = ArrowHead({0.4f, -0.66f}, {0.0f, -1.0f}, 0.42f, 0.3f);
    c.Fill([&](V2 p) {
        float arc = SdArc(p, {0.0f, 0.1f}, 0.4f, 0.0f, kPi, 0.1f);
        float leg = SdSegment(p, {-0.4f, 0.1f}, {-0.4f, -0.6f}, 0.1f);
        // The stem stops at -0.3, behind the head's tip at -0.66, so its round end is hidden
        // inside the head.
        float stem = SdSegment(p, {0.4f, 0.1f}, {0.4f, -0.3f}, 0.1f);
        return Union(Union(arc, leg), Union(stem, head(p)));
    });
}

void DrawSpeedUp(Canvas& c) {
    // Both triangles are the same, 0.72 apart. The first one's tip at 0.02 passes the second one's
    // back edge at -0.02, so they join into one mark.
    RoundTri a({-0.74f, 0.52f}, {-0.74f, -0.52f}, {0.02f, 0.0f}, 0.06f);
    RoundTri b({-0.02f, 0.52f}, {-0.02f, -0.52f}, {0.74f, 0.0f}, 0.06f);
    c.Fill([&](V2 p) { return Union(a(p), b(p)); });
}

void DrawHome(Canvas& c) {
    RoundTri roof({-0.86f, 0.02f}, {0.86f, 0.02f}, {0.0f, 0.8f}, 0.06f);
    c.Fill([&](V2 p) {
        float house = Union(roof(p), SdRoundBox(p, {0.0f, -0.38f}, {0.56f, 0.44f}, 0.06f));
        // The door reaches down to -0.98, past the wall's bottom at -0.82, so the cut is open
        // below and leaves no sill.
        float door = SdRoundBox(p, {0.0f, -0.6f}, {0.16f, 0.38f}, 0.04f);
        return Subtract(house, door);
    });
}

void DrawRetry(Canvas& c) {
    // Clockwise: the arc runs from the top round the left, bottom and right to the upper
    // right; the head sits at the top pointing right, into the gap.
    const float radius = 0.56f;
    RoundTri head = ArrowHead(V2{0.0f, radius} + V2{0.3f, 0.0f}, {1.0f, 0.0f}, 0.36f, 0.28f);
    // 380 degrees is 20 degrees one turn on, which keeps the end above the start: a sweep of 290
    // degrees, with a gap from 20 to 90 for the head.
    c.Fill([&](V2 p) { return Union(SdArc(p, {0, 0}, radius, Deg(90), Deg(380), 0.11f), head(p)); });
}

void DrawNext(Canvas& c) {
    RoundTri head = ArrowHead({0.72f, 0.0f}, {1.0f, 0.0f}, 0.6f, 0.5f);
    c.Fill([&](V2 p) { return Union(SdSegment(p, {-0.66f, 0.0f}, {0.3f, 0.0f}, 0.13f), head(p)); });
}

void DrawPlay(Canvas& c) {
    // The box is off centre on purpose: the corners average to x = -0.03, so the triangle's weight
    // sits in the middle.
    RoundTri tri({-0.42f, 0.68f}, {-0.42f, -0.68f}, {0.76f, 0.0f}, 0.08f);
    c.Fill(tri);
}

void DrawLaser(Canvas& c, bool horizontal, bool vertical) {
    float h = c.Full();
    auto square = [&](V2 p) { return SdRoundSquare(p, h, 0.24f); };
    c.Fill(square, 0.32f);
    // Glow across the whole square, then the hot core line and the emitter in the middle.
    c.Over([&](V2 p, float& a, float& g) {
        // Taking the larger glow instead of the sum keeps the crossing of two beams no brighter
        // than one beam. The glow falls to about 0.37 of its peak at a distance of 0.2.
        float glow = 0.0f;
        if (horizontal) glow = std::max(glow, std::exp(-(p.y * p.y) / (0.2f * 0.2f)));
        if (vertical) glow = std::max(glow, std::exp(-(p.x * p.x) / (0.2f * 0.2f)));
        // Coverage of the square clips the glow to its rounded outline.
        a = 0.85f * glow * c.Coverage(square(p));
        g = 1.0f;
    });
    c.Fill([&](V2 p) {
        // Starts as "far outside", so a direction that is off adds nothing.
        float line = 1e9f;
        if (horizontal) line = std::fabs(p.y) - 0.055f;
        if (vertical) line = Union(line, std::fabs(p.x) - 0.055f);
        // The max intersects the line with the square shrunk by 0.04, so the core stops just short
        // of the edge. The emitter is joined after that clipping.
        return Union(std::max(line, square(p) + 0.04f), SdCircle(p, {0, 0}, 0.17f));
    });
}

// Each head points along the circle's tangent, 90 degrees on from its arc's end: 150 gives 240,
// and 330 gives 60. The tip lies 0.2 beyond the arc's end; changing an arc's end means changing
// its head too.
void DrawRotator(Canvas& c) {
    const float radius = 0.6f;
    // Two anticlockwise arrows, each a 130-degree arc ending in a head.
    RoundTri heads[2] = {
        ArrowHead(V2{0, 0} + Dir(Deg(150)) * radius + Dir(Deg(240)) * 0.2f, Dir(Deg(240)), 0.36f, 0.26f),
        ArrowHead(V2{0, 0} + Dir(Deg(330)) * radius + Dir(Deg(60)) * 0.2f, Dir(Deg(60)), 0.36f, 0.26f),
    };
    c.Fill([&](V2 p) {
        float d = Union(SdArc(p, {0, 0}, radius, Deg(20), Deg(150), 0.1f),
                        SdArc(p, {0, 0}, radius, Deg(200), Deg(330), 0.1f));
        d = Union(d, Union(heads[0](p), heads[1](p)));
        return Union(d, SdCircle(p, {0, 0}, 0.15f));
    });
}

void DrawExtraBall(Canvas& c) {
    float h = c.Full();
    c.Fill([&](V2 p) {
        // A band 0.1 to either side of radius h - 0.1, so the ring's outer edge is exactly h.
        float ring = std::fabs(Len(p) - (h - 0.1f)) - 0.1f;
        float plus = Union(SdSegment(p, {-0.36f, 0.0f}, {0.36f, 0.0f}, 0.11f),
                           SdSegment(p, {0.0f, -0.36f}, {0.0f, 0.36f}, 0.11f));
        return Union(ring, plus);
    });
}

// Bomb arrows point out to the picture's edges along the given directions; the centre
// stays clear for the brick's number.
void DrawBombArrows(Canvas& c, const std::vector<V2>& dirs, float reach) {
    // heads[i] belongs to dirs[i]; the fill below reads both with one index.
    std::vector<RoundTri> heads;
    for (V2 d : dirs) heads.push_back(ArrowHead(d * reach, d, 0.4f, 0.33f));
    c.Fill([&](V2 p) {
        float best = 1e9f;
        for (size_t i = 0; i < dirs.size(); ++i) {
            best = Union(best, heads[i](p));
            // The short shaft runs into the head, and with its round end starts about 0.6 behind
            // the tip. At a reach of 0.92 that leaves a radius of about 0.32 free in the centre.
            best = Union(best, SdSegment(p, dirs[i] * (reach - 0.5f), dirs[i] * (reach - 0.3f), 0.1f));
        }
        return best;
    });
}

void DrawBombLines(Canvas& c, bool horizontal, bool vertical) {
    std::vector<V2> dirs;
    if (horizontal) dirs.insert(dirs.end(), {{1, 0}, {-1, 0}});
    if (vertical) dirs.insert(dirs.end(), {{0, 1}, {0, -1}});
    DrawBombArrows(c, dirs, 0.92f);
}

// Square blast: arrows out to the four corners.
void DrawBombSquare(Canvas& c) {
    // One over the square root of two, so the diagonals have length 1 like the straight
    // directions. The reach of 1.2 puts the tips at about 0.85 on each axis.
    const float k = 0.70710678f;
    DrawBombArrows(c, {{k, k}, {-k, k}, {k, -k}, {-k, -k}}, 1.2f);
}

void DrawRadial(Canvas& c, float solidTo, float clearFrom, bool squared) {
    c.Over([&](V2 p, float& a, float& g) {
        // Opacity is 1 up to solidTo and 0 from clearFrom on. Squaring thins the tail: halfway
        // between the two, 0.5 becomes 0.25. The grey level stays white throughout.
        float k = 1.0f - SmoothStep(solidTo, clearFrom, Len(p));
        a = squared ? k * k : k;
        g = 1.0f;
    });
}

void DrawBeam(Canvas& c) {
    c.Over([&](V2 p, float& a, float& g) {
        float core = c.Coverage(std::fabs(p.y) - 0.1f);
        float glow = 0.75f * std::exp(-(p.y * p.y) / (0.3f * 0.3f));
        // Fades the last 0.12 at each end to nothing: at x = 0.94 the factor is 0.5, at the edge
        // 0.
        float ends = Clamp01((1.0f - std::fabs(p.x)) / 0.12f);
        a = std::max(core, glow) * ends;
        g = 1.0f;
    });
}

// Indexed by the ArtId value, so the order must follow the enum. The assert below compares only
// the counts; two swapped names would still compile.
constexpr const char* kNames[] = {
    "rounded_square",
    "triangle_bottom_left",
    "triangle_bottom_right",
    "triangle_top_left",
    "triangle_top_right",
    "circle",
    "ring",
    "star_lit",
    "star_unlit",
    "lock",
    "icon_sound_on",
    "icon_sound_off",
    "icon_pause",
    "icon_recall",
    "icon_speed_up",
    "icon_home",
    "icon_retry",
    "icon_next",
    "icon_close",
    "icon_play",
    "laser_horizontal",
    "laser_vertical",
    "laser_cross",
    "rotator",
    "extra_ball",
    "bomb_horizontal",
    "bomb_vertical",
    "bomb_cross",
    "bomb_square",
    "soft_dot",
    "solid",
    "glow",
    "beam",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(ArtId::Count), "one name per picture");

// The pictures that are the engine's own shapes.
std::optional<BasicShape> EngineShape(ArtId id) {
    // Make and Get both ask here first, so an id listed here needs no case in Make's switch.
    switch (id) {
        case ArtId::RoundedSquare: return BasicShape::RoundedSquare;
        case ArtId::Circle: return BasicShape::Circle;
        case ArtId::Ring: return BasicShape::Ring;
        case ArtId::Solid: return BasicShape::Solid;
        case ArtId::StarLit: return BasicShape::Star;
        case ArtId::IconClose: return BasicShape::Cross;
        default: return std::nullopt;
    }
}

}  // namespace

const char* SpriteArt::Name(ArtId id) {
    int i = int(id);
    return i >= 0 && i < Count ? kNames[i] : "unknown";
}

Pixmap SpriteArt::Make(ArtId id, int size) {
    // Checked before the engine shapes branch off, so a bad size is refused the same way for every
    // picture.
    Shapes::CheckSize(size, "SpriteArt");
    if (auto shape = EngineShape(id)) return Shapes::Make(*shape, size);
    Canvas c(size);
    switch (id) {
        case ArtId::TriangleBottomLeft: DrawTriangle(c, -1, -1); break;
        case ArtId::TriangleBottomRight: DrawTriangle(c, 1, -1); break;
        case ArtId::TriangleTopLeft: DrawTriangle(c, -1, 1); break;
        case ArtId::TriangleTopRight: DrawTriangle(c, 1, 1); break;
        case ArtId::StarUnlit: DrawStarUnlit(c); break;
        case ArtId::Lock: DrawLock(c); break;
        case ArtId::IconSoundOn: DrawSoundOn(c); break;
        case ArtId::IconSoundOff: DrawSoundOff(c); break;
        case ArtId::IconPause: DrawPause(c); break;
        case ArtId::IconRecall: DrawRecall(c); break;
        case ArtId::IconSpeedUp: DrawSpeedUp(c); break;
        case ArtId::IconHome: DrawHome(c); break;
        case ArtId::IconRetry: DrawRetry(c); break;
        case ArtId::IconNext: DrawNext(c); break;
        case ArtId::IconPlay: DrawPlay(c); break;
        case ArtId::LaserHorizontal: DrawLaser(c, true, false); break;
        case ArtId::LaserVertical: DrawLaser(c, false, true); break;
        case ArtId::LaserCross: DrawLaser(c, true, true); break;
        case ArtId::Rotator: DrawRotator(c); break;
        case ArtId::ExtraBall: DrawExtraBall(c); break;
        case ArtId::BombHorizontal: DrawBombLines(c, true, false); break;
        case ArtId::BombVertical: DrawBombLines(c, false, true); break;
        case ArtId::BombCross: DrawBombLines(c, true, true); break;
        case ArtId::BombSquare: DrawBombSquare(c); break;
        case ArtId::SoftDot: DrawRadial(c, 0.45f, 0.95f, false); break;
        case ArtId::Glow: DrawRadial(c, 0.08f, 1.0f, true); break;
        case ArtId::Beam: DrawBeam(c); break;
        default: throw std::invalid_argument("SpriteArt::Make: no picture for id " + std::to_string(int(id)));
    }
    return c.ToPixmap();
}

// The first call registers the full set, even when its id is bad, because the range check comes
// afterwards. Unlike Make, a bad id does not throw here.
Sprite* SpriteArt::Get(ArtId id) {
    // Registered once per process: the sprites outlive every boot.
    static const std::array<Sprite*, Count> sprites = [] {
        std::array<Sprite*, Count> all{};
        for (int i = 0; i < Count; ++i) {
            // A constant per round for the lambda to copy; a reference to the loop's variable
            // would dangle once the loop is over.
            const ArtId art = ArtId(i);
            if (auto shape = EngineShape(art))
                all[size_t(i)] = Sprites::Get(*shape);
            else
                all[size_t(i)] = Sprites::Register(Name(art), [art](int size) { return Make(art, size); });
        }
        return all;
    }();
    // Must come before the lookup: std::array does not check its index, and a negative id would
    // turn into a huge one.
    if (int(id) < 0 || int(id) >= Count) {
        Log::Warning("SpriteArt::Get: no picture with id " + std::to_string(int(id)));
        return nullptr;
    }
    return sprites[size_t(id)];
}
