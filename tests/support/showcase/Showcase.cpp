// A demo scene of the renderer: a small board of numbered bricks and triangles, a ball
// with a dotted aim line, a star and a spinning rotator, on the game's dark background.
#include "art/SpriteArt.h"
#include "platform/render/Render.h"

namespace {

// The index is taken modulo 8 where a colour is picked, so a change in the number of entries must
// be made there too.
struct Palette {
    static constexpr uint32_t kColors[] = {0xff4d6d, 0xffb703, 0x3ddc97, 0x4cc9f0,
                                           0x9d4edd, 0xf77f00, 0x06d6a0, 0xef476f};
};

// The size goes to the renderer and the transform's scale is left alone, so a child such as a
// brick's number isn't stretched with the picture.
GameObject* MakeSprite(const char* name, ArtId art, Vector3 pos, Vector2 size, Color color, const char* layer,
                       int order = 0) {
    GameObject* g = GameObject::Create(name);
    g->transform->SetPosition(pos);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->SetSprite(SpriteArt::Get(art));
    sr->SetSize(size);
    sr->SetColor(color);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return g;
}

// `pos` is a world position even under a parent: callers pass the brick's own centre. The font
// size stays at 40 and the character size carries the height, so 0.3 gives 0.3 * 10 / 40 = 0.075.
GameObject* MakeText(const char* name, const std::string& text, Vector3 pos, float height, Color color,
                     Transform* parent, const char* layer, int order) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform->SetPosition(pos);
    auto* tm = g->AddComponent<TextMesh>();
    tm->SetText(text);
    tm->SetFontSize(40);
    tm->SetCharacterSize(height * 10.0f / 40.0f);
    tm->SetColor(color);
    tm->SetSortingLayerName(layer);
    tm->SetSortingOrder(order);
    return g;
}

}  // namespace

// Each call creates a complete new set of objects, camera included, and returns no handle to them.
void BuildShowcase() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->SetOrthographicSize(6);
    cam->SetBackgroundColor(Color::FromRGB(0x12141c));

    MakeSprite("Board", ArtId::RoundedSquare, {0, 0.2f}, {6.5f, 9.6f}, Color::FromRGB(0x1b1f2b), "Background");
    // The board spans 0.2 ± 4.8, so its top is at 5.0; the title, 0.62 high around 5.35, starts
    // just above it.
    MakeText("Title", "brickvolley", {0, 5.35f}, 0.62f, Color::FromRGB(0xf1f3f8), nullptr, "UI", 0);

    // Cells on the game's pitch (0.75), bricks a little smaller than a cell.
    const float pitch = 0.75f, brick = 0.68f;
    // One character per cell with single spaces between, so column c is at index c * 2: row 2,
    // column 3 reads index 6, the '7' of the rotator. A '0' leaves the cell empty.
    const char* rows[] = {
        "1 3 1 0 2 1 4",
        "5 1 0 1 6 0 1",
        "0 1 1 7 1 1 0",
        "1 0 8 1 0 1 1",
    };
    // Taken in reading order by the square bricks alone. The map has 14 of them, so the last ten
    // numbers go unused until more squares are added; past 24 the list starts again.
    const int numbers[] = {12, 7, 25, 3, 18, 9, 41, 2, 16, 30, 5, 22, 11, 8, 27, 14, 6, 33, 19, 4, 10, 1, 28, 13};
    int k = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 7; ++c) {
            char code = rows[r][c * 2];
            if (code == '0') continue;
            // Column 3 is the middle one, so the centres run from x = -2.25 to 2.25, and the rows
            // go down from 3.6 to 1.35.
            Vector3 at{(c - 3) * pitch, 3.6f - r * pitch};
            // Each row starts three colours further on, so neighbours differ both across and down:
            // row 1, column 6 gives 9 % 8 = 1, the second colour. The ball, rotator and star cells
            // use fixed colours instead.
            Color color = Color::FromRGB(Palette::kColors[(r * 3 + c) % 8]);
            std::string cell = "Brick " + std::to_string(r) + "," + std::to_string(c);
            switch (code) {
                case '1': {
                    GameObject* b = MakeSprite(cell.c_str(), ArtId::RoundedSquare, at, {brick, brick}, color, "Board");
                    // Order 1 puts the number over its brick, which has order 0 on the same layer.
                    MakeText("Number", std::to_string(numbers[k++ % 24]), at, 0.3f, Color::white(), b->transform,
                             "Board", 1);
                    break;
                }
                case '2':
                    MakeSprite(cell.c_str(), ArtId::TriangleBottomLeft, at, {brick, brick}, color, "Board");
                    break;
                case '3':
                    MakeSprite(cell.c_str(), ArtId::TriangleBottomRight, at, {brick, brick}, color, "Board");
                    break;
                case '4': MakeSprite(cell.c_str(), ArtId::TriangleTopLeft, at, {brick, brick}, color, "Board"); break;
                case '5': MakeSprite(cell.c_str(), ArtId::TriangleTopRight, at, {brick, brick}, color, "Board"); break;
                case '6':
                    MakeSprite(cell.c_str(), ArtId::ExtraBall, at, {0.5f, 0.5f}, Color::FromRGB(0x9be564), "Board");
                    break;
                case '7': {
                    GameObject* rot =
                        MakeSprite(cell.c_str(), ArtId::Rotator, at, {0.6f, 0.6f}, Color::FromRGB(0x4cc9f0), "Board");
                    auto* anim = rot->AddComponent<Animator>();
                    // A full turn ends in the pose it began with, so the repeat shows no jump.
                    anim->AddState("Spin", AnimationClip{2.0f, true}.Rotation(0, 0).Rotation(2.0f, -360));
                    break;
                }
                case '8': {
                    GameObject* s =
                        MakeSprite(cell.c_str(), ArtId::StarLit, at, {0.62f, 0.62f}, Color::FromRGB(0xffd166), "Board");
                    auto* anim = s->AddComponent<Animator>();
                    // The first and last keys match, so the loop is seamless. At its largest the
                    // star is 0.62 * 1.18 = 0.73 wide, still inside the 0.75 cell.
                    anim->AddState("Pulse", AnimationClip{1.2f, true}
                                                .Scale(0, {1, 1, 1})
                                                .Scale(0.6f, {1.18f, 1.18f, 1})
                                                .Scale(1.2f, {1, 1, 1}));
                    break;
                }
            }
        }
    }

    // A bigger brick showing how numbers sit on a stretched picture.
    GameObject* big =
        MakeSprite("Big brick", ArtId::RoundedSquare, {-1.5f, 0.4f}, {1.43f, brick}, Color::FromRGB(0xef476f), "Board");
    // The brick is 1.43 wide, one pitch plus one brick (0.75 + 0.68), so it covers two cells; its
    // number stays at the centre of both.
    MakeText("Number", "128", big->transform->position(), 0.34f, Color::white(), big->transform, "Board", 1);
    MakeSprite("Laser", ArtId::LaserHorizontal, {1.5f, 0.4f}, {brick, brick}, Color::FromRGB(0xff5d8f), "Board");

    // The launch line, a ball on it and a two-part dotted aim.
    Vector3 ball{0.6f, -4.55f};
    GameObject* floor = GameObject::Create("Launch line");
    auto* fl = floor->AddComponent<LineRenderer>();
    fl->SetPositionCount(2);
    // The line's upper edge is at -4.685 and the ball's lowest point at -4.55 - 0.11 = -4.66, so
    // the ball sits just clear of it. Move the two together.
    fl->SetPosition(0, {-3.2f, -4.7f});
    fl->SetPosition(1, {3.2f, -4.7f});
    fl->SetWidth(0.03f, 0.03f);
    fl->SetColor(Color::FromRGB(0x3a4052), Color::FromRGB(0x3a4052));
    fl->SetSortingLayerName("Background");
    fl->SetSortingOrder(1);

    GameObject* aim = GameObject::Create("Aim");
    auto* al = aim->AddComponent<LineRenderer>();
    // Three points make the two parts: from the ball's centre to a turn near the board's left edge
    // (x = -3.25), then a short piece that stops before the big brick, whose left side is at
    // -2.215.
    al->SetPositionCount(3);
    al->SetPosition(0, ball);
    al->SetPosition(1, {-3.1f, -0.2f});
    al->SetPosition(2, {-2.55f, 0.55f});
    // Width and opacity both fall along the line, so the aim fades away from the ball.
    al->SetWidth(0.11f, 0.07f);
    al->SetColor(Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0.35f));
    al->SetDotted(true);
    // The spacing is over twice the widest dot (0.11), which keeps the dots apart.
    al->SetDotSpacing(0.28f);
    al->SetSortingLayerName("Effects");

    MakeSprite("Ball", ArtId::Circle, ball, {0.22f, 0.22f}, Color::white(), "Balls");
    // Placed from the ball's position but not parented to it, so it wouldn't follow if the ball
    // moved.
    MakeText("Ball count", "x24", {ball.x + 0.45f, ball.y + 0.05f}, 0.24f, Color::FromRGB(0xc9cfdd), nullptr, "Balls",
             0);
}
