// The board's templates, built in code. Pictures are white shapes from SpriteArt; the bricks'
// eight colours are baked once into sprites of their own so that a brick's colour is its
// sprite. Bodies and colliders are made here once per pooled copy; the pieces only switch
// them on and off.
#include "scenes/Templates.h"
#include "art/ClipSynth.h"
#include "art/SpriteArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "pieces/BallControll.h"
#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "pieces/Item.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "pieces/SpecialPieces.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "scenes/SceneSettings.h"

namespace TS = TemplateSettings;

namespace {

// --- baked pictures -----------------------------------------------------------------------

enum class Shape { Square, TriBL, TriBR, TriTL, TriTR, Count };
// Count has to stay last in Shape: this number sizes the sprite tables and the list of names.
constexpr int kShapes = int(Shape::Count);

// Square has no case of its own and takes the default.
ArtId ArtOf(Shape s) {
    switch (s) {
        case Shape::TriBL: return ArtId::TriangleBottomLeft;
        case Shape::TriBR: return ArtId::TriangleBottomRight;
        case Shape::TriTL: return ArtId::TriangleTopLeft;
        case Shape::TriTR: return ArtId::TriangleTopRight;
        default: return ArtId::RoundedSquare;
    }
}
// The names follow the order of Shape, which indexes them. They become part of the registered
// sprites' names, so each must be different.
const char* NameOf(Shape s) {
    static const char* names[kShapes] = {"square", "tri_bl", "tri_br", "tri_tl", "tri_tr"};
    return names[int(s)];
}

// Rounds to the nearest step and clamps: 0.5 gives 127.5 and so 128, while 1.2 gives 255. The
// limits are written as long because lround returns long and clamp needs one type.
uint8_t Channel(float v) { return uint8_t(std::clamp(std::lround(v * 255.0f), 0l, 255l)); }
// Red goes in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. Colours come as
// floats from 0 to 1, but alpha is already a byte. The casts to uint32_t come before the shifts,
// which keeps a high red value out of a signed int's sign bit.
uint32_t Pack(float r, float g, float b, uint8_t a) {
    return uint32_t(Channel(r)) << 24 | uint32_t(Channel(g)) << 16 | uint32_t(Channel(b)) << 8 | a;
}

// A white shape coloured: lit from the top, a little darker at the bottom, so each brick
// reads as a raised tile.
Pixmap Tint(const Pixmap& shape, Color c) {
    Pixmap out = shape;
    for (int y = 0; y < out.height; ++y) {
        // The max keeps a picture one row high from dividing by zero.
        float v = float(y) / float(std::max(1, out.height - 1));  // 0 top, 1 bottom
        // White is mixed in at 0.28 on the top row and fades to nothing at v = 0.4. The shade on
        // the next line starts only at v = 0.55 and reaches 1 - 0.45 * 0.35 = 0.8425 on the bottom
        // row, so the middle band keeps the plain colour.
        float light = std::max(0.0f, 0.28f - v * 0.7f);           // white mixed in near the top
        float dark = 1.0f - std::max(0.0f, v - 0.55f) * 0.35f;    // shade near the bottom
        for (int x = 0; x < out.width; ++x) {
            float g = float(shape.GrayAt(x, y)) / 255.0f;
            // A channel of 0.5 on the top row becomes 0.5 + 0.5 * 0.28 = 0.64. The factor g then
            // multiplies in the shape's own grey, so shading drawn into the white picture survives
            // the tint.
            float r = (c.r + (1 - c.r) * light) * dark * g;
            float gg = (c.g + (1 - c.g) * light) * dark * g;
            float b = (c.b + (1 - c.b) * light) * dark * g;
            // Alpha is taken over unchanged, which keeps the shape's outline and its soft edges.
            out.at(x, y) = Pack(r, gg, b, shape.AlphaAt(x, y));
        }
    }
    return out;
}

// A band's mark in the brick's corner, in the number's colour: the "colour-blind" palette tells
// bands apart by it. Squares carry it top left, triangles in their right angle's corner.
Pixmap BandMark(Pixmap brick, Shape shape, int band) {
    // The brick comes in by value, so the mark is drawn on this function's own copy and that copy
    // is returned.
    const int w = brick.width, h = brick.height;
    // The mark is a fifth of the width, with a tenth left free at the edge. For a width of 100 the
    // cell is 20: on the left it covers 10 to 30, on the right 70 to 90.
    const float cell = 0.2f * float(w);
    const bool right = shape == Shape::TriBR || shape == Shape::TriTR;
    const bool bottom = shape == Shape::TriBL || shape == Shape::TriBR;
    const float ox = right ? float(w) * 0.9f - cell : float(w) * 0.1f;
    const float oy = bottom ? float(h) * 0.9f - cell : float(h) * 0.1f;
    auto inside = [band](float u, float v) {  // u, v in 0..1 over the mark's cell
        const float du = u - 0.5f, dv = v - 0.5f, r = std::sqrt(du * du + dv * dv);
        // Band is the colour index from 0 to 7. The default draws band 7, and would repeat the
        // cross for a higher number.
        switch (band) {
            case 0: return r < 0.42f;                                        // dot
            case 1: return std::max(std::fabs(du), std::fabs(dv)) > 0.3f;    // hollow square
            case 2: return std::fabs(dv) < 0.16f;                            // bar
            case 3: return std::fabs(du) < 0.16f;                            // upright bar
            case 4: return r > 0.28f && r < 0.48f;                           // ring
            case 5: return std::fabs(du - dv) < 0.2f;                        // slash
            case 6: return v > 0.1f && std::fabs(du) < (v - 0.1f) * 0.55f;   // triangle
            default: return std::fabs(du) < 0.14f || std::fabs(dv) < 0.14f;  // cross
        }
    };
    const Color ink = TS::kBrickNumberColor;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The added 0.5 samples at the pixel's centre. With a width of 100 and the mark on the
            // left, pixel 10 gives u = 0.5 / 20 = 0.025 and pixel 29 gives 0.975, so both ends of
            // the cell are treated alike.
            const float u = (float(x) + 0.5f - ox) / cell, v = (float(y) + 0.5f - oy) / cell;
            if (u < 0 || v < 0 || u >= 1 || v >= 1 || !inside(u, v)) continue;
            // Keeping the brick's alpha and skipping clear pixels stops the mark from spilling
            // over a rounded corner or a slanted edge.
            const uint8_t a = brick.AlphaAt(x, y);
            if (a > 0) brick.at(x, y) = Pack(ink.r, ink.g, ink.b, a);
        }
    return brick;
}

// The touch flash: a white shape with a bright rim and a faint fill, so that its growth
// reads as a ring bursting off the brick.
Pixmap Flash(const Pixmap& shape) {
    // The blur reaches r pixels to each side: a width of 96 gives r = 8, a window of 17. The
    // minimum of 2 keeps a rim on very small pictures.
    const int w = shape.width, h = shape.height, r = std::max(2, w / 12);
    // Box blur of the alpha, rows then columns: near 1 deep inside, lower towards an edge.
    std::vector<float> a(size_t(w) * size_t(h)), tmp(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[size_t(y * w + x)] = float(shape.AlphaAt(x, y)) / 255.0f;
    // One pass along x or y, chosen by dx and dy. Neighbours outside the picture add nothing but
    // still count in the divisor, so a shape that touches the picture's border gets a rim there
    // too. The two buffers must differ, as later pixels still read the unblurred values.
    auto blur = [&](std::vector<float>& from, std::vector<float>& to, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -r; k <= r; ++k) {
                    int sx = x + k * dx, sy = y + k * dy;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) sum += from[size_t(sy * w + sx)];
                }
                to[size_t(y * w + x)] = sum / float(2 * r + 1);
            }
    };
    std::vector<float> inner(a.size());
    // The first pass goes into tmp and the second into inner, so a keeps the sharp alpha that the
    // final step needs.
    blur(a, tmp, 1, 0);
    blur(tmp, inner, 0, 1);
    Pixmap out = shape;
    for (int i = 0; i < w * h; ++i) {
        // Deep inside, inner is 1 and the rim is 0. At 0.8 the rim is 0.5, and from 0.6 down it is
        // full, which includes a straight edge, where the blur gives about a half.
        float rim = std::clamp((1.0f - inner[size_t(i)]) * 2.5f, 0.0f, 1.0f);
        // Runs from kFlashFill in the middle to 1 on the rim. Multiplying by the sharp alpha keeps
        // the blur from spreading light outside the shape.
        float alpha = a[size_t(i)] * (TS::kFlashFill + (1.0f - TS::kFlashFill) * rim);
        // The colour is white in each pixel and only alpha varies, so the flash takes its form
        // from alpha alone.
        out.pixels[size_t(i)] = 0xFFFFFF00u | uint32_t(Channel(alpha));
    }
    return out;
}

// The sprites belong to the registry and are only pointed to here. The second index is both the
// colour and the band, so bricks and marked line up entry by entry.
struct BakedArt {
    std::array<std::array<Sprite*, 8>, kShapes> bricks{};  // [shape][colour index]
    std::array<std::array<Sprite*, 8>, kShapes> marked{};  // the same with their band's mark
    std::array<Sprite*, kShapes> flashes{};
    Sprite* bomb = nullptr;
};

// A shape's white picture, made once when a window first draws one of its tints or flashes.
const Pixmap& ShapeArt(Shape s) {
    // Keeps one picture per shape for the plain, marked and flash painters to share. The array is
    // static, so the returned reference stays valid; an empty picture means the shape has not been
    // made yet.
    static std::array<Pixmap, kShapes> made;
    Pixmap& p = made[size_t(s)];
    if (p.empty()) p = SpriteArt::Make(ArtOf(s), TS::kBakedArtSize);
    return p;
}

// Made once per process; the registry keeps the sprites for its whole life. Painted at their
// first draw in a window, never headless.
const BakedArt& Art() {
    // The static local runs the lambda on the first call only, so the sprite names are registered
    // once however many bricks are built.
    static const BakedArt art = [] {
        BakedArt a;
        const int size = TS::kBakedArtSize;
        for (int s = 0; s < kShapes; ++s) {
            const Shape shape = Shape(s);
            // The painters run later than this loop, so they must capture shape and c by value. A
            // reference to either would dangle by then.
            for (int c = 0; c < 8; ++c)
                a.bricks[size_t(s)][size_t(c)] =
                    Sprites::Add(std::string("brick_") + NameOf(shape) + "_" + std::to_string(c), size, size,
                                 [shape, c] { return Tint(ShapeArt(shape), TS::kBrickColors[c]); });
            // Registered under a prefix of their own, so they do not clash with the plain bricks.
            // Here c serves twice, as the colour to tint with and as the band whose mark is drawn.
            for (int c = 0; c < 8; ++c)
                a.marked[size_t(s)][size_t(c)] =
                    Sprites::Add(std::string("brick_mark_") + NameOf(shape) + "_" + std::to_string(c), size, size,
                                 [shape, c] { return BandMark(Tint(ShapeArt(shape), TS::kBrickColors[c]), shape, c); });
            a.flashes[size_t(s)] = Sprites::Add(std::string("flash_") + NameOf(shape), size, size,
                                                [shape] { return Flash(ShapeArt(shape)); });
        }
        // One bomb face is enough, since the bomb bricks are all square and their colour does not
        // follow the number.
        a.bomb = Sprites::Add("brick_bomb", size, size, [] { return Tint(ShapeArt(Shape::Square), TS::kBombFace); });
        return a;
    }();
    return art;
}

// --- building blocks ----------------------------------------------------------------------

GameObject* Child(GameObject* parent, const char* name, Vector3 local = {}) {
    // The position is relative to the parent, so a child follows its piece when the board moves.
    GameObject* go = GameObject::Create(name, parent->transform);
    go->transform->SetLocalPosition(local);
    return go;
}

// The layer name picks the group that is drawn together, and order stacks the sprites inside it,
// higher numbers on top. The builders below rely on this instead of on the order in which children
// are created.
SpriteRenderer* AddSprite(GameObject* go, Sprite* sprite, Vector2 size, Color color, const char* layer, int order) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSize(size);
    sr->SetColor(color);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return sr;
}

// The text is anchored at its middle, so the object's position is the centre of the number
// whatever its count of digits. The text itself is left for the caller to set.
TextMesh* AddText(GameObject* go, int fontSize, Color color, const char* layer, int order) {
    auto* tm = go->AddComponent<TextMesh>();
    tm->SetCharacterSize(TS::kTextCharacterSize);
    tm->SetFontSize(fontSize);
    tm->SetColor(color);
    tm->SetAnchor(TextAnchor::MiddleCenter);
    tm->SetAlignment(TextAlignment::Center);
    tm->SetSortingLayerName(layer);
    tm->SetSortingOrder(order);
    return tm;
}

// A trigger area: with no body of its own it gets a hidden dynamic one, so it notices the
// static bricks it is switched on over.
BoxCollider2D* AddTriggerBox(GameObject* go, Vector2 size) {
    // Returned so that callers can move the area off centre, as the column blasts and beams do.
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(true);
    return box;
}
// The special pieces' trigger: on a kinematic body of its own, which moves with the board and
// also meets the clearing area, itself a trigger without a body.
Rigidbody2D* AddPieceBody(GameObject* go) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // A kinematic body ignores gravity anyway; the zero keeps it from falling if its type is ever
    // changed.
    rb->SetGravityScale(0);
    return rb;
}
CircleCollider2D* AddTriggerCircle(GameObject* go, float radius) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetTrigger(true);
    return c;
}

// The corners of a triangle brick, in its local space, for the corner holding the right angle.
std::vector<Vector2> TrianglePoints(Shape s) {
    // The points run anticlockwise in each case. Square would fall into the default and get the
    // top-right triangle, so callers must ask only for triangles, as BuildBrick does.
    const float h = TS::kBrickSize * 0.5f;
    switch (s) {
        case Shape::TriBL: return {{-h, -h}, {h, -h}, {-h, h}};
        case Shape::TriBR: return {{-h, -h}, {h, -h}, {h, h}};
        case Shape::TriTL: return {{-h, -h}, {h, h}, {-h, h}};
        default: return {{h, -h}, {h, h}, {-h, h}};  // top-right
    }
}
// Where a triangle's number sits: its centroid.
Vector3 TriangleCentroid(Shape s) {
    // The average of the three corners lies a third of the way from the middle towards the right
    // angle. With a brick size of 1, the bottom-left triangle gives (-1/6, -1/6).
    auto p = TrianglePoints(s);
    return {(p[0].x + p[1].x + p[2].x) / 3.0f, (p[0].y + p[1].y + p[2].y) / 3.0f, 0};
}

// The bomb templates fill this by position, so the order of the fields matters: inserting or
// swapping a bool would silently change which blast a bomb has. The defaults describe a plain
// square brick, and ArtId::Count stands for no marking.
struct BrickKind {
    const char* name;
    Shape shape = Shape::Square;
    bool none = true;  // colour follows the number
    bool horizontal = false, vertical = false, cross = false, square = false;
    ArtId marking = ArtId::Count;  // bomb marking drawn over the face
};

// Builds one brick: the Item with its sprites and flags, the face, a collider of the same outline,
// an optional marking and the number. The face and collider sit on the root, while the marking and
// the number are children so they can be animated or placed on their own.
GameObject* BuildBrick(const BrickKind& kind) {
    const BakedArt& art = Art();
    const auto& colors = art.bricks[size_t(kind.shape)];
    GameObject* go = GameObject::Create(kind.name);
    go->layer = Layers::Brick;

    auto* item = go->AddComponent<Item>();
    // The indices follow the order of kBrickColors, from which the sprites were tinted. Reordering
    // that table changes what each of these fields shows. The marked sprites below use the same
    // order.
    item->red = colors[0];
    item->blue = colors[1];
    item->green = colors[2];
    item->extremeBlue = colors[3];
    item->orange = colors[4];
    item->pink = colors[5];
    item->moreBlue = colors[6];
    item->yellow = colors[7];
    item->marked = art.marked[size_t(kind.shape)];
    item->none = kind.none;
    item->horizontal = kind.horizontal;
    item->vertical = kind.vertical;
    item->cross = kind.cross;
    item->square = kind.square;
    // A shape has one value, so exactly one of these five flags is true.
    item->effectSquare = kind.shape == Shape::Square;
    item->effectTgbl = kind.shape == Shape::TriBL;
    item->effectTgbr = kind.shape == Shape::TriBR;
    item->effectTgtl = kind.shape == Shape::TriTL;
    item->effectTgtr = kind.shape == Shape::TriTR;

    const Vector2 size(TS::kBrickSize, TS::kBrickSize);
    // A plain brick starts with colour 0 as a first face, while a bomb has the one bomb face.
    Sprite* face = kind.none ? colors[0] : art.bomb;
    item->sprite = AddSprite(go, face, size, Color::white(), "Board", 0);
    if (kind.shape == Shape::Square) {
        go->AddComponent<BoxCollider2D>()->SetSize(size);
    } else {
        // The polygon follows the slanted edge, so a ball bounces off the picture's diagonal and
        // passes through the empty half.
        go->AddComponent<PolygonCollider2D>()->SetPoints(TrianglePoints(kind.shape));
    }
    if (kind.marking != ArtId::Count) {
        // The marking is a child with its own Animator, so the pulse fades only the marking and
        // leaves the brick's face solid.
        GameObject* mark = Child(go, "Marking");
        AddSprite(mark, SpriteArt::Get(kind.marking), size, TS::kBombMarking, "Board", 1);
        auto* pulse = mark->AddComponent<Animator>();
        AnimationClip glow;
        glow.duration = 1.2f;
        glow.loop = true;
        // The alpha dips to 0.55 halfway and returns to 1 at 1.2 seconds. Start and end are equal,
        // so the loop has no visible jump.
        glow.Alpha(0, 1).Alpha(0.6f, 0.55f).Alpha(1.2f, 1);
        pulse->AddState("glow", std::move(glow));
    }

    bool triangle = kind.shape != Shape::Square;
    // A triangle's number moves to the centroid, because the middle of the brick's square lies
    // right on the slanted edge. Order 2 keeps it above the face at 0 and the marking at 1.
    GameObject* number = Child(go, "Number", triangle ? TriangleCentroid(kind.shape) : Vector3());
    item->text = AddText(number, triangle ? TS::kTriangleFontSize : TS::kBrickFontSize,
                         kind.none ? TS::kBrickNumberColor : TS::kBombNumberColor, "Board", 2);
    item->numberWidth = triangle ? TS::kTriangleNumberWidth : TS::kBrickNumberWidth;
    return go;
}

// The lambda copies kind, since the prefab is used long after this call has returned. Its name is
// a plain pointer, so it has to point to a string literal, as the callers' names do.
Prefab Brick(BrickKind kind) {
    return Prefab{kind.name, [kind] { return BuildBrick(kind); }};
}

// A burst that fades out as it stretches across its area: the look of blasts and beams.
void AddFadingBeam(GameObject* parent, Vector2 size, bool vertical, Color color, float seconds) {
    // The picture is always drawn lying down and a column is turned by 90 degrees, so the size is
    // swapped first: an area 0.2 wide and 10 high is drawn as 10 by 0.2 and then stands upright.
    // The column's offset matches the one its builder gives the trigger.
    GameObject* fx = Child(parent, "Beam", vertical ? Vector3(0, TS::kColumnOffset, 0) : Vector3());
    if (vertical) fx->transform->SetLocalRotation(90);
    Vector2 drawn = vertical ? Vector2(size.y, size.x) : size;
    AddSprite(fx, SpriteArt::Get(ArtId::Beam), drawn, color, "Effects", 0);
    GameObject* core = Child(fx, "Core");
    // A white core of 35 percent of the thickness lies over the coloured beam. As a child of it,
    // the core thins along with the scale below.
    AddSprite(core, SpriteArt::Get(ArtId::Beam), {drawn.x, drawn.y * 0.35f}, Color::white(), "Effects", 1);
    auto* anim = fx->AddComponent<Animator>();
    AnimationClip clip;
    clip.duration = seconds;
    // Only y changes, and thanks to the turn above y is across the beam for rows and columns
    // alike. It thins from 1.6 times its size to 0.2 while keeping its full length.
    clip.Scale(0, {1, 1.6f, 1}).Scale(seconds, {1, 0.2f, 1});
    clip.Alpha(0, 1).Alpha(seconds * 0.5f, 0.85f).Alpha(seconds, 0);
    anim->AddState("burst", std::move(clip));
}

// Makes the trigger that spans a row or column and the picture over it. Both last kBlastSeconds,
// so the fade reaches zero at the time the object is due to be switched off.
GameObject* BuildBlastLine(const char* name, bool vertical) {
    GameObject* go = GameObject::Create(name);
    go->layer = Layers::Blast;
    Vector2 area =
        vertical ? Vector2(TS::kBlastThickness, TS::kColumnLength) : Vector2(TS::kRowLength, TS::kBlastThickness);
    // A row's area is centred on the piece, while a column's is shifted by kColumnOffset. The
    // picture uses the same shift, so what is seen is also what is hit.
    AddTriggerBox(go, area)->SetOffset(vertical ? Vector2(0, TS::kColumnOffset) : Vector2());
    auto* off = go->AddComponent<OffGameObject>();
    off->offTime = true;
    off->timeOff = TS::kBlastSeconds;
    AddFadingBeam(go,
                  vertical ? Vector2(TS::kBlastThickness * 1.4f, TS::kColumnLength)
                           : Vector2(TS::kRowLength, TS::kBlastThickness * 1.4f),
                  vertical, TS::kBlastColor, TS::kBlastSeconds);
    return go;
}

// Works like BuildBlastLine, but on the LaserBeam layer, with its own thickness and time, and with
// a sound on the same object.
GameObject* BuildBeam(const char* name, bool vertical) {
    GameObject* go = GameObject::Create(name);
    go->layer = Layers::LaserBeam;
    Vector2 area =
        vertical ? Vector2(TS::kBeamThickness, TS::kColumnLength) : Vector2(TS::kRowLength, TS::kBeamThickness);
    AddTriggerBox(go, area)->SetOffset(vertical ? Vector2(0, TS::kColumnOffset) : Vector2());
    auto* sound = go->AddComponent<AudioSource>();
    AudioClip* clip = ClipSynth::Get(ClipId::LaserBeam);
    // The limit is set on the clip and not on this source, so it is about the sound itself rather
    // than one beam. Building further copies sets the same value again.
    clip->SetMaxVoices(SoundSettings::kLaserBeamVoices);
    sound->SetClip(clip);
    sound->SetVolume(SoundSettings::kLaserBeamVolume);
    auto* off = go->AddComponent<OffGameObject>();
    // The lazer flag and audioLazer belong together: they tell OffGameObject that this object has
    // a sound and which source it is.
    off->lazer = true;
    off->audioLazer = sound;
    off->offTime = true;
    off->timeOff = TS::kBeamSeconds;
    AddFadingBeam(
        go,
        vertical ? Vector2(TS::kBeamThickness * 3, TS::kColumnLength) : Vector2(TS::kRowLength, TS::kBeamThickness * 3),
        vertical, TS::kLaserColor, TS::kBeamSeconds);
    return go;
}

// Only a picture: it has no collider, so it cannot touch anything on the board. The sprite is
// baked from the brick's own shape and has the brick's size, so the flash covers the brick
// exactly.
GameObject* BuildTouchFlash(const char* name, Shape shape) {
    GameObject* go = GameObject::Create(name);
    auto* fx = go->AddComponent<EffectTouch>();
    fx->spriteRenderer =
        AddSprite(go, Art().flashes[size_t(shape)], {TS::kBrickSize, TS::kBrickSize}, Color::white(), "Effects", 0);
    fx->timeDuration = TS::kFlashSeconds;
    return go;
}

// A gentle breathing loop for pieces waiting on the board.
void AddIdlePulse(Animator* anim, float low, float high, float seconds) {
    // The clip starts and ends at low with high in the middle, so it repeats without a jump. Scale
    // on z stays 1, as the pieces are flat.
    AnimationClip idle;
    idle.duration = seconds;
    idle.loop = true;
    idle.Scale(0, {low, low, 1}).Scale(seconds * 0.5f, {high, high, 1}).Scale(seconds, {low, low, 1});
    anim->AddState("idle", std::move(idle));
}

// The trigger and the body go on the root and everything visible goes under Picture. The cross
// laser passes only c as true, which is why both line tests below also ask for c.
GameObject* BuildLaser(const char* name, ArtId art, bool h, bool v, bool c) {
    GameObject* go = GameObject::Create(name);
    go->layer = Layers::Special;
    auto* laser = go->AddComponent<ItemLaser>();
    laser->horizontal = h;
    laser->vertical = v;
    laser->cross = c;
    AddPieceBody(go);
    AddTriggerCircle(go, TS::kSpecialRadius);
    // The Animator sits on this child, so the pulses scale the halo, tile and lines together but
    // never the trigger circle on the root.
    GameObject* pic = Child(go, "Picture");
    // A soft halo, the emitter tile, then a hot white line along each direction it fires.
    AddSprite(Child(pic, "Halo"), SpriteArt::Get(ArtId::Glow), {TS::kBrickSize * 1.6f, TS::kBrickSize * 1.6f},
              Color(TS::kLaserColor.r, TS::kLaserColor.g, TS::kLaserColor.b, 0.6f), "Board", 0);
    AddSprite(Child(pic, "Tile"), SpriteArt::Get(ArtId::RoundedSquare), {TS::kBrickSize, TS::kBrickSize},
              TS::kLaserTile, "Board", 1);
    // This sprite is on the parent of the halo and the tile, yet it is drawn above them, because
    // the order numbers 0, 1, 2 and 3 decide the stacking.
    AddSprite(pic, SpriteArt::Get(art), {TS::kBrickSize, TS::kBrickSize}, TS::kLaserColor, "Board", 2);
    const Vector2 line(TS::kBrickSize * 0.9f, TS::kBrickSize * 0.22f);
    if (h || c) AddSprite(Child(pic, "LineH"), SpriteArt::Get(ArtId::Beam), line, Color::white(), "Board", 3);
    if (v || c) {
        GameObject* lv = Child(pic, "LineV");
        // Both lines use the same lying picture and size; the upright one is simply turned.
        lv->transform->SetLocalRotation(90);
        AddSprite(lv, SpriteArt::Get(ArtId::Beam), line, Color::white(), "Board", 3);
    }
    laser->anim = pic->AddComponent<Animator>();
    AddIdlePulse(laser->anim, 0.92f, 1.0f, 1.4f);
    AnimationClip fire;
    fire.duration = 0.25f;
    // A short kick from 1.3 back to normal size that does not loop. The state has the same name in
    // the row, column and cross lasers, so whoever plays it need not know which one it has.
    fire.Scale(0, {1.3f, 1.3f, 1}).Scale(0.25f, {1, 1, 1});
    laser->anim->AddState("lazerCross", std::move(fire));
    return go;
}

}  // namespace

namespace Templates {

Prefab Square() { return Brick({"Square"}); }
// Only the name and the shape are given; the remaining defaults keep it a plain brick whose colour
// follows its number.
Prefab TriangleBottomLeft() { return Brick({"TriangleBottomLeft", Shape::TriBL}); }
Prefab TriangleBottomRight() { return Brick({"TriangleBottomRight", Shape::TriBR}); }
Prefab TriangleTopLeft() { return Brick({"TriangleTopLeft", Shape::TriTL}); }
Prefab TriangleTopRight() { return Brick({"TriangleTopRight", Shape::TriTR}); }
Prefab SquareHorizontalBom() {
    // After the shape come none, horizontal, vertical, cross and square. The first is false for
    // each bomb, which selects the bomb face and number colour, and one of the other four is true.
    return Brick({"SquareHorizontalBom", Shape::Square, false, true, false, false, false, ArtId::BombHorizontal});
}
Prefab SquareVerticalBom() {
    return Brick({"SquareVerticalBom", Shape::Square, false, false, true, false, false, ArtId::BombVertical});
}
Prefab SquareCrossBom() {
    return Brick({"SquareCrossBom", Shape::Square, false, false, false, true, false, ArtId::BombCross});
}
Prefab SquareSquareBom() {
    return Brick({"SquareSquareBom", Shape::Square, false, false, false, false, true, ArtId::BombSquare});
}

// Builds the ball with its body, collider and pictures. The links at the end of each step (rgb,
// circleBox, body, streakPart) give the scripts their parts directly, so they must point to
// components of this same object.
Prefab Ball() {
    return Prefab{"Ball", [] {
                      GameObject* go = GameObject::Create("Ball");
                      go->layer = Layers::Ball;
                      auto* ball = go->AddComponent<BallControll>();
                      ball->force = TS::kBallForce;
                      auto* rb = go->AddComponent<Rigidbody2D>();
                      rb->SetBodyType(RigidbodyType2D::Dynamic);
                      // With no gravity, no drag and no rotation, a ball in flight keeps its speed
                      // and course until it hits something.
                      rb->SetGravityScale(0);
                      rb->SetBullet(true);
                      rb->SetSwept(true);  // moved by casts, out of the solver
                      rb->SetFreezeRotation(true);
                      rb->SetDrag(0);
                      rb->SetAngularDrag(0);
                      auto* circle = go->AddComponent<CircleCollider2D>();
                      circle->SetRadius(TS::kBallRadius);
                      circle->SetSharedMaterial(PhysicsMaterial2D{1, 0});
                      ball->rgb = rb;
                      ball->circleBox = circle;
                      const float d = TS::kBallRadius * 2;
                      // One renderer draws the ball's three pictures. The glows are soft: all
                      // the balls' are drawn in one low-resolution layer. Over them the streaks
                      // (a sharp line), over those the cores.
                      auto* sprites = go->AddComponent<BallSprites>();
                      sprites->SetSortingLayerName("Balls");
                      // Adds one picture and returns its index. Parts are afterwards reached
                      // through that index, so it is the index that has to be kept and not the
                      // local p.
                      auto part = [&](ArtId art, Color color, float w, float h, int order) {
                          MultiSpriteRenderer::Part p;
                          p.sprite = SpriteArt::Get(art);
                          p.color = color;
                          p.size = {w, h};
                          return sprites->AddPart(p, order);
                      };
                      // The glow is kBallGlowSize times the ball's diameter. It is only a picture,
                      // and the collider keeps kBallRadius.
                      const float glow = d * TS::kBallGlowSize;
                      sprites->part(part(ArtId::Glow, TS::kBallGlow, glow, glow, 0)).lowResolution = true;
                      part(ArtId::Circle, TS::kBallCore, d, d, 2);
                      sprites->body = rb;
                      // The streak is added last but has order 1, so it still lies between the
                      // glow at 0 and the core at 2. Its index is kept because BallSprites works
                      // on this part, with the body given above.
                      sprites->streakPart = part(ArtId::Beam, TS::kBallGlow, d, d * TS::kFlingStreakWidth, 1);
                      return go;
                  }};
}

Prefab LaserHorizontal() {
    return Prefab{"LaserHorizontal",
                  [] { return BuildLaser("LaserHorizontal", ArtId::LaserHorizontal, true, false, false); }};
}
Prefab LaserVertical() {
    return Prefab{"LaserVertical",
                  [] { return BuildLaser("LaserVertical", ArtId::LaserVertical, false, true, false); }};
}
Prefab LaserCross() {
    return Prefab{"LaserCross", [] { return BuildLaser("LaserCross", ArtId::LaserCross, false, false, true); }};
}

Prefab PlusBall() {
    return Prefab{"PlusBall", [] {
                      GameObject* go = GameObject::Create("PlusBall");
                      go->layer = Layers::Special;
                      // The script keeps the kinematic body that carries the trigger circle added
                      // next.
                      go->AddComponent<ItemPlusBall>()->rgb = AddPieceBody(go);
                      AddTriggerCircle(go, TS::kSpecialRadius);
                      GameObject* pic = Child(go, "Picture");
                      AddSprite(pic, SpriteArt::Get(ArtId::ExtraBall), {TS::kBrickSize * 0.8f, TS::kBrickSize * 0.8f},
                                TS::kPlusBallColor, "Board", 0);
                      // The picture is 0.8 of a brick, so the pulse between 0.85 and 1.05 shows it
                      // at 0.68 to 0.84 of a brick. The trigger's radius does not follow the
                      // pulse.
                      AddIdlePulse(pic->AddComponent<Animator>(), 0.85f, 1.05f, 0.9f);
                      return go;
                  }};
}

Prefab Xoay() {
    return Prefab{"Xoay", [] {
                      GameObject* go = GameObject::Create("Xoay");
                      go->layer = Layers::Rotator;
                      auto* xoay = go->AddComponent<ItemXoay>();
                      AddPieceBody(go);
                      AddTriggerCircle(go, TS::kSpecialRadius);
                      // The spinning arrows sit in a holder that pops when a ball is flung.
                      GameObject* holder = Child(go, "Picture");
                      AddSprite(Child(holder, "Halo"), SpriteArt::Get(ArtId::Glow),
                                {TS::kBrickSize * 1.3f, TS::kBrickSize * 1.3f},
                                Color(TS::kXoayColor.r, TS::kXoayColor.g, TS::kXoayColor.b, 0.3f), "Board", 0);
                      GameObject* pic = Child(holder, "Inside");
                      AddSprite(pic, SpriteArt::Get(ArtId::Rotator), {TS::kBrickSize * 0.9f, TS::kBrickSize * 0.9f},
                                TS::kXoayColor, "Board", 1);
                      pic->AddComponent<InsideItemXoay>();
                      xoay->pop = holder->AddComponent<Animator>();
                      // An empty clip is the resting state: it has no keys, so the holder stays as
                      // it is between pops.
                      xoay->pop->AddState("idle", AnimationClip{});
                      AnimationClip pop;
                      pop.duration = TS::kXoayPopSeconds;
                      // Jumps to 1.45 and settles at 1, the size at rest, so the change back to
                      // idle is not seen.
                      pop.Scale(0, {1.45f, 1.45f, 1}).Scale(TS::kXoayPopSeconds, {1, 1, 1});
                      xoay->pop->AddState("pop", std::move(pop));
                      return go;
                  }};
}

// The second argument says whether the line is vertical, so false makes the row. The same holds
// for the beams below.
Prefab EffectBoomHorizontal() {
    return Prefab{"EffectBoomHorizontal", [] { return BuildBlastLine("EffectBoomHorizontal", false); }};
}
Prefab EffectBoomVertical() {
    return Prefab{"EffectBoomVertical", [] { return BuildBlastLine("EffectBoomVertical", true); }};
}
Prefab EffectBoomSquare() {
    return Prefab{"EffectBoomSquare", [] {
                      GameObject* go = GameObject::Create("EffectBoomSquare");
                      go->layer = Layers::Blast;
                      // The area is centred on the piece and has its full size from the start. The
                      // growing picture below is only for show and does not delay the hit.
                      AddTriggerBox(go, {TS::kSquareBlastSize, TS::kSquareBlastSize});
                      auto* off = go->AddComponent<OffGameObject>();
                      off->offTime = true;
                      off->timeOff = TS::kBlastSeconds;
                      GameObject* fx = Child(go, "Burst");
                      const float s = TS::kSquareBlastSize;
                      AddSprite(fx, SpriteArt::Get(ArtId::Glow), {s * 1.3f, s * 1.3f}, TS::kBlastColor, "Effects", 0);
                      GameObject* ring = Child(fx, "Ring");
                      AddSprite(ring, SpriteArt::Get(ArtId::Ring), {s, s}, Color::white(), "Effects", 1);
                      auto* anim = fx->AddComponent<Animator>();
                      AnimationClip clip;
                      clip.duration = TS::kBlastSeconds;
                      // The ring is as large as the area, so it grows from 0.4 to 1.15 of it. The
                      // glow starts 1.3 times larger and ends at about 1.5 times the area. Both
                      // are scaled by the one clip on their parent.
                      clip.Scale(0, {0.4f, 0.4f, 1}).Scale(TS::kBlastSeconds, {1.15f, 1.15f, 1});
                      clip.Alpha(0, 1).Alpha(TS::kBlastSeconds, 0);
                      anim->AddState("burst", std::move(clip));
                      return go;
                  }};
}
Prefab EffectLazerHorizontal() {
    return Prefab{"EffectLazerHorizontal", [] { return BuildBeam("EffectLazerHorizontal", false); }};
}
Prefab EffectLazerVertical() {
    return Prefab{"EffectLazerVertical", [] { return BuildBeam("EffectLazerVertical", true); }};
}

// The shards follow from their index alone, with no random numbers, so each pooled copy bursts in
// the same way and can be reused without being set up again.
Prefab Broken() {
    return Prefab{"Broken", [] {
                      GameObject* go = GameObject::Create("Broken");
                      go->AddComponent<BrokenControl>();
                      // Shards fly out from the brick, spin and fade well within the debris' second.
                      for (int i = 0; i < TS::kShardCount; ++i) {
                          // Spreads the shards around the circle and pushes the odd ones on by
                          // 0.35 of a step, so the ring looks uneven. With 8 shards a step is 45
                          // degrees, and shard 1 flies at 1.35 * 45 = 60.75 degrees.
                          float a = (float(i) + 0.35f * float(i % 2)) / float(TS::kShardCount) * 2 * Mathf::PI;
                          // The remainder runs 0, 1, 2 and repeats, which gives 0.7, 0.85 and 1.0
                          // of the full reach.
                          float reach = TS::kShardReach * (0.7f + 0.3f * float((i * 7) % 3) / 2.0f);
                          Vector3 to(std::cos(a) * reach, std::sin(a) * reach, 0);
                          GameObject* shard = Child(go, "Shard");
                          float s = TS::kShardSize * (i % 3 == 0 ? 1.3f : 1.0f);
                          // Square and round shards alternate. The colour index steps by 3 modulo
                          // 8 (0, 3, 6, 1, 4, 7, 2, 5), so eight shards in a row have eight
                          // different colours.
                          AddSprite(shard, SpriteArt::Get(i % 2 ? ArtId::Solid : ArtId::SoftDot), {s, s},
                                    TS::kBrickColors[(i * 3) % 8], "Effects", 0);
                          auto* anim = shard->AddComponent<Animator>();
                          AnimationClip clip;
                          clip.duration = TS::kShardSeconds;
                          clip.Position(0, {}).Position(TS::kShardSeconds, to);
                          // Odd and even shards spin in opposite directions.
                          clip.Rotation(0, 0).Rotation(TS::kShardSeconds, i % 2 ? 240.0f : -240.0f);
                          clip.Scale(0, {1, 1, 1}).Scale(TS::kShardSeconds, {0.3f, 0.3f, 1});
                          clip.Alpha(0, 1).Alpha(TS::kShardSeconds * 0.6f, 0.8f).Alpha(TS::kShardSeconds, 0);
                          anim->AddState("fly", std::move(clip));
                      }
                      return go;
                  }};
}

// Three children each play a clip of their own, all of the same length t. This is also the time
// after which the object is due to switch off, so none of them is cut short.
Prefab EffectPlusBall() {
    return Prefab{
        "EffectPlusBall", [] {
            GameObject* go = GameObject::Create("EffectPlusBall");
            auto* off = go->AddComponent<OffGameObject>();
            off->offTime = true;
            off->timeOff = TS::kPlusBallEffectSeconds;
            const float t = TS::kPlusBallEffectSeconds;
            const Color green = TS::kPlusBallColor;
            // A green flash that bursts out, a ring that races past it, and "+1" rising.
            GameObject* glow = Child(go, "Glow");
            AddSprite(glow, SpriteArt::Get(ArtId::Glow), {TS::kBrickSize * 2, TS::kBrickSize * 2}, green, "Effects", 0);
            AnimationClip burst;
            burst.duration = t;
            // The glow does most of its growing in the first 30 percent and then only drifts from
            // 1.1 to 1.3 as it fades.
            burst.Scale(0, {0.3f, 0.3f, 1}).Scale(t * 0.3f, {1.1f, 1.1f, 1}).Scale(t, {1.3f, 1.3f, 1});
            burst.Alpha(0, 1).Alpha(t * 0.3f, 0.8f).Alpha(t, 0);
            glow->AddComponent<Animator>()->AddState("burst", std::move(burst));
            GameObject* ring = Child(go, "Ring");
            AddSprite(ring, SpriteArt::Get(ArtId::Ring), {TS::kBrickSize, TS::kBrickSize}, Color::white(), "Effects",
                      1);
            AnimationClip grow;
            grow.duration = t;
            // The ring keeps growing fast for 60 percent of the time, up to twice its size, and so
            // it is still spreading when the glow has slowed down.
            grow.Scale(0, {0.5f, 0.5f, 1}).Scale(t * 0.6f, {2.0f, 2.0f, 1}).Scale(t, {2.2f, 2.2f, 1});
            grow.Alpha(0, 1).Alpha(t * 0.6f, 0.25f).Alpha(t, 0);
            ring->AddComponent<Animator>()->AddState("grow", std::move(grow));
            GameObject* label = Child(go, "Label");
            AddText(label, TS::kPlusBallFontSize, green, "Effects", 2)->SetText("+1");
            AnimationClip rise;
            rise.duration = t;
            rise.Position(0, {0, 0, 0}).Position(t, {0, TS::kPlusBallRise, 0});
            // The label overshoots to 1.25 and is back at normal size after 40 percent of the
            // time. It stays fully opaque until 70 percent, so the text can be read before it
            // fades.
            rise.Scale(0, {0.6f, 0.6f, 1}).Scale(t * 0.2f, {1.25f, 1.25f, 1}).Scale(t * 0.4f, {1, 1, 1});
            rise.Alpha(0, 1).Alpha(t * 0.7f, 1).Alpha(t, 0);
            label->AddComponent<Animator>()->AddState("rise", std::move(rise));
            return go;
        }};
}

Prefab EffectStart() {
    return Prefab{"EffectStart", [] {
                      GameObject* go = GameObject::Create("EffectStart");
                      // The names of these children are what the tracks below refer to. Renaming
                      // one here without its track would leave that picture without an animation.
                      GameObject* glow = Child(go, "glow");
                      AddSprite(glow, SpriteArt::Get(ArtId::Glow), {4, 4}, TS::kBallGlow, "Effects", 0);
                      GameObject* ring = Child(go, "ring");
                      AddSprite(ring, SpriteArt::Get(ArtId::Ring), {2, 2}, Color::white(), "Effects", 1);
                      GameObject* ring2 = Child(go, "ring2");
                      AddSprite(ring2, SpriteArt::Get(ArtId::Ring), {2, 2}, TS::kBrickColors[6], "Effects", 1);
                      // Before the animation poses them, nothing shows.
                      glow->transform->SetLocalScale({0, 0, 1});
                      ring->transform->SetLocalScale({0, 0, 1});
                      ring2->transform->SetLocalScale({0, 0, 1});

                      SkeletonAnimationData data;
                      AnimationClip g;
                      // The three tracks differ in length: 1.4 seconds for the glow, 0.9 for the
                      // first ring and 1.3 for the second. The glow is the last to end.
                      g.duration = 1.4f;
                      g.Scale(0, {0.3f, 0.3f, 1}).Scale(0.5f, {1.2f, 1.2f, 1}).Scale(1.4f, {1.6f, 1.6f, 1});
                      g.Alpha(0, 0).Alpha(0.25f, 0.7f).Alpha(1.4f, 0);
                      data.tracks.push_back({"glow", g});
                      AnimationClip r;
                      r.duration = 0.9f;
                      // The ring is 2 units wide, so it grows from 0.2 to 6.4 units while it fades
                      // out.
                      r.Scale(0, {0.1f, 0.1f, 1}).Scale(0.9f, {3.2f, 3.2f, 1});
                      r.Alpha(0, 1).Alpha(0.9f, 0);
                      data.tracks.push_back({"ring", r});
                      AnimationClip r2;
                      r2.duration = 1.3f;
                      // The second ring stays nearly invisible for the first 0.35 seconds, then
                      // sets out, so it follows the first one like an echo.
                      r2.Scale(0, {0, 0, 1}).Scale(0.35f, {0.1f, 0.1f, 1}).Scale(1.3f, {2.6f, 2.6f, 1});
                      r2.Alpha(0, 0).Alpha(0.35f, 1).Alpha(1.3f, 0);
                      data.tracks.push_back({"ring2", r2});

                      auto* player = go->AddComponent<SkeletonAnimation>();
                      player->AddAnimation(TS::kStartAnimation, std::move(data));
                      // The leading colons are needed: inside this namespace the plain name means
                      // the function being defined, not the component type.
                      auto* fx = go->AddComponent<::EffectStart>();
                      fx->skeletonAnimation = player;
                      // This must be the name under which the animation was added above, so both
                      // use the same constant.
                      fx->anim = TS::kStartAnimation;
                      return go;
                  }};
}

// These five differ only in name and shape, and the shape selects which baked flash sprite is
// shown.
Prefab EffectTouchSquare() {
    return Prefab{"EffectTouchSquare", [] { return BuildTouchFlash("EffectTouchSquare", Shape::Square); }};
}
Prefab EffectTouchTgbl() {
    return Prefab{"EffectTouchTgbl", [] { return BuildTouchFlash("EffectTouchTgbl", Shape::TriBL); }};
}
Prefab EffectTouchTgbr() {
    return Prefab{"EffectTouchTgbr", [] { return BuildTouchFlash("EffectTouchTgbr", Shape::TriBR); }};
}
Prefab EffectTouchTgtl() {
    return Prefab{"EffectTouchTgtl", [] { return BuildTouchFlash("EffectTouchTgtl", Shape::TriTL); }};
}
Prefab EffectTouchTgtr() {
    return Prefab{"EffectTouchTgtr", [] { return BuildTouchFlash("EffectTouchTgtr", Shape::TriTR); }};
}

// The prefab and its object are called ControlSound, after the component, and not after this
// function.
Prefab SoundPlayer() {
    return Prefab{"ControlSound", [] {
                      namespace SS = SoundSettings;
                      GameObject* go = GameObject::Create("ControlSound");
                      auto* player = go->AddComponent<ControlSound>();
                      // Each sound gets a child with its own AudioSource, so its volume, clip and
                      // looping are set apart from the others and starting one does not replace
                      // the clip of another.
                      auto source = [go](const char* name, ClipId clip, float volume, bool loop = false) {
                          auto* s = Child(go, name)->AddComponent<AudioSource>();
                          s->SetClip(ClipSynth::Get(clip));
                          s->SetVolume(volume);
                          s->SetLoop(loop);
                          return s;
                      };
                      player->soundStart = source("soundStart", ClipId::LevelStart, SS::kStartVolume);
                      player->soundTouchItem = source("soundTouchItem", ClipId::BrickTouch, SS::kTouchItemVolume);
                      player->soundEndGameFail = source("soundEndGameFail", ClipId::Loss, SS::kEndGameFailVolume);
                      player->soundWarning = source("soundWarning", ClipId::Warning, SS::kWarningVolume);
                      player->soundButton = source("soundButton", ClipId::Button, SS::kButtonVolume);
                      player->soundWin = source("soundWin", ClipId::Win, SS::kWinVolume);
                      player->soundTouchBottom =
                          source("soundTouchBottom", ClipId::BottomTouch, SS::kTouchBottomVolume);
                      player->soundBoom = source("soundBoom", ClipId::Boom, SS::kBoomVolume);
                      player->soundPlusBall = source("soundPlusBall", ClipId::ExtraBall, SS::kPlusBallVolume);
                      player->soundLazer = source("soundLazer", ClipId::Laser, SS::kLazerVolume);
                      player->soundLocked = source("soundLocked", ClipId::Locked, SS::kLockedVolume);
                      // The music is the one source that loops; the others use the default and
                      // play once.
                      player->bgMusic = source("bgMusic", ClipId::Music, SS::kMusicVolume, true);
                      return go;
                  }};
}

// Fills the pooler's prefab fields. This makes only names and build functions: no object, body or
// sprite exists until one of those functions is called. A new template needs its line here as
// well, or its field keeps the value it had. SoundPlayer is not among them.
void Assign(ObjectPoolerManager& m) {
    m.squarePrefab = Square();
    m.ballPrefab = Ball();
    m.triangleBottomLeftPrefab = TriangleBottomLeft();
    m.triagleBottomRightPrefab = TriangleBottomRight();
    m.triagleTopLeftPrefab = TriangleTopLeft();
    m.triagleTopRightPrefab = TriangleTopRight();
    m.squareHorizontalBomPrefab = SquareHorizontalBom();
    m.squareVerticalBomPrefab = SquareVerticalBom();
    m.squareCrossBomPrefab = SquareCrossBom();
    m.squareSquareBomPrefab = SquareSquareBom();
    m.laserHorizontalPrefab = LaserHorizontal();
    m.laserVerticalPrefab = LaserVertical();
    m.laserCrossPrefab = LaserCross();
    m.plusBallPrefab = PlusBall();
    m.xoayPrefab = Xoay();
    m.effectBoomHorizontalPrefab = EffectBoomHorizontal();
    m.effectBoomVerticalPrefab = EffectBoomVertical();
    m.effectBoomSquarePrefab = EffectBoomSquare();
    m.effectLazerHorizontalPrefab = EffectLazerHorizontal();
    m.effectLazerVerticalPrefab = EffectLazerVertical();
    m.brokenPrefab = Broken();
    m.effectPlusBallPrefab = EffectPlusBall();
    m.effectStartPrefab = EffectStart();
    m.effectTouchSquarePrefab = EffectTouchSquare();
    m.effectTouchTgblPrefab = EffectTouchTgbl();
    m.effectTouchTgbrPrefab = EffectTouchTgbr();
    m.effectTouchTgtlPrefab = EffectTouchTgtl();
    m.effectTouchTgtrPrefab = EffectTouchTgtr();
}

}  // namespace Templates
