// The play scene (build index 1), built in code: camera, board and its frame, the pools, the
// controller with its markers and preview, the HUD, the aiming controls and the panels.
#include <algorithm>
#include <cmath>
#include <string>

#include "ads/RemoteSettings.h"
#include "art/SpriteArt.h"
#include "pieces/Bounds.h"
#include "pieces/Effects.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayAids.h"
#include "play/PlaySettings.h"
#include "scenes/PlayLayout.h"
#include "scenes/PlayPanels.h"
#include "scenes/SceneSettings.h"
#include "scenes/Scenes.h"
#include "scenes/Templates.h"
#include "scenes/UiKit.h"
#include "screens/BackDeviceGame.h"
#include "services/MoreAppController.h"
#include "store/AccessOptions.h"
#include "store/GameConfig.h"

namespace S = SceneSettings;

namespace {

// The balls' shared material (the slider path sets its bounciness).
PhysicsMaterial2D ballMaterial{1, 0};

// Colours are written as packed hex numbers with alpha given separately, so one constant can be
// drawn at several strengths, as the preview line does with its two ends.
Color Rgb(uint32_t c, float a = 1) { return Color::FromRGB(c, a); }

// A browser page that goes to the background (hidden, or a phone turned sideways) pauses a
// running play, so the pause panel is up when the player comes back. Only while nothing else
// is open: a full-screen ad also takes the focus, from a panel of its own.
class PauseWhenAway final : public Component {
public:
    GameControll* gameControll = nullptr;
    void OnApplicationPause(bool paused) override {
        if (paused && Host::Away() && BackDeviceGame::status == BackStatus::kPlaying && Time::timeScale > 0 &&
            gameControll)
            gameControll->ButtonPause();
    }
};

// --- world pieces -------------------------------------------------------------------------

SpriteRenderer* AddSprite(GameObject* go, ArtId art, Vector2 size, Color color, const char* layer, int order = 0) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(SpriteArt::Get(art));
    sr->SetSize(size);
    sr->SetColor(color);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return sr;
}

// `at` is a world position even when a parent is given, because it is set after parenting and
// through SetPosition. The controller's markers rely on this: their parent is not at the origin,
// yet they are placed at board heights.
GameObject* WorldObject(const char* name, Vector2 at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform->SetPosition({at.x, at.y, 0});
    return go;
}

// A solid frame piece: on the aim layer, so the aim ray stops at it and balls bounce off it.
GameObject* FramePiece(const char* name, Vector2 centre, Vector2 size, uint32_t color) {
    // One size feeds both the collider and the sprite, so the edge the player sees is the edge
    // that balls and the aim ray meet. Change them together.
    GameObject* go = WorldObject(name, centre);
    go->layer = Layers::Aim;
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    AddSprite(go, ArtId::Solid, size, Rgb(color), "Background", 1);
    return go;
}

GameObject* Wall(const char* name, Vector2 centre, Vector2 size) {
    GameObject* go = FramePiece(name, centre, size, S::kWallColor);
    // A hit lights the wall up: a white face over it flashes in and out (a wall going dark under
    // many balls reads as a drawing fault).
    GameObject* flash = WorldObject("flash", centre, go->transform);
    AddSprite(flash, ArtId::Solid, size, Color(1, 1, 1, 0), "Background", 2);
    auto* anim = flash->AddComponent<Animator>();
    anim->AddState("idle", AnimationClip{});
    AnimationClip flicker;
    flicker.duration = S::kWallFlickerSeconds;
    flicker.Alpha(0, 0).Alpha(S::kWallFlickerSeconds * 0.4f, S::kWallFlashAlpha).Alpha(S::kWallFlickerSeconds, 0);
    anim->AddState("wallFlicker", flicker);
    go->AddComponent<WallControl>()->anim = anim;
    return go;
}

// An invisible area that reports overlaps without stopping anything. The layer given here decides
// what it can notice, through the pairs listed in SetLayerMatrix.
GameObject* TriggerArea(const char* name, int layer, Vector2 centre, Vector2 size) {
    GameObject* go = WorldObject(name, centre);
    go->layer = layer;
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(true);
    return go;
}

LineRenderer* PreviewLine(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* lr = go->AddComponent<LineRenderer>();
    lr->SetPositionCount(2);
    lr->SetPosition(0, {0, S::kLaunchLineY, 0});
    lr->SetPosition(1, {0, S::kLaunchLineY, 0});
    lr->SetWidth(S::kPreviewWidth, S::kPreviewWidth);
    lr->SetColor(Rgb(S::kPreviewColor, S::kPreviewAlpha), Rgb(S::kPreviewColor, S::kPreviewEndAlpha));
    lr->SetDotted(true);
    lr->SetDotSpacing(S::kPreviewSpacing);
    lr->SetDotSprite(SpriteArt::Get(ArtId::Circle));
    lr->SetSortingLayerName("Effects");
    lr->SetEnabled(false);
    return lr;
}

// A ball picture with an "x" count label beside it.
GameObject* BallImage(const char* name, TextMesh*& label, Transform* parent) {
    GameObject* go = WorldObject(name, {0, S::kLaunchLineY}, parent);
    float d = 2 * S::kBallRadius;
    AddSprite(go, ArtId::Glow, {d * 3, d * 3}, Rgb(0x38e1ff, 0.35f), "Balls", 0)
        ->SetLowResolution(true);  // as a ball's
    GameObject* core = GameObject::Create("core", go->transform);
    AddSprite(core, ArtId::Circle, {d, d}, Rgb(S::kBallColor), "Balls", 1);
    GameObject* text = GameObject::Create(std::string(name) + " label", go->transform);
    text->transform->SetLocalPosition({0, -0.31f, 0});  // on the floor strip, under the ball
    label = text->AddComponent<TextMesh>();
    label->SetText("x0");
    label->SetFontSize(30);
    label->SetCharacterSize(S::kBallLabelSize);
    label->SetColor(Rgb(S::kTextColor));
    label->SetSortingLayerName("Balls");
    label->SetSortingOrder(2);
    return go;
}

// --- UI pieces ----------------------------------------------------------------------------

// Places an element by its centre: x from the screen's middle, y from the bottom (canvas units).
// The HUD canvas expands with the screen: the title band keeps to the top edge, the slider
// to the bottom edge, and what lies over the board keeps to the camera's centre. Heights are
// given on the 1920-unit reference, from its bottom.
void PlaceTop(GameObject* go, float x, float y, float w, float h) {
    // Subtracting 1920 turns a height above the reference bottom into an offset from the top edge.
    // For example y = 1800 becomes -120, so the element stays 120 units below the top on a taller
    // canvas too.
    go->GetComponent<RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {x, y - 1920}, {w, h});
}

void PlaceBottom(GameObject* go, float x, float y, float w, float h) {
    // The anchor is the bottom edge itself, so y is used as it stands, without the 1920 shift of
    // PlaceTop.
    go->GetComponent<RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {x, y}, {w, h});
}

// A corner button: `side` -1 left, +1 right, its centre kCornerInset from that side.
void PlaceCorner(GameObject* go, int side, float y) {
    // The anchor is the chosen side of the screen, and the sign of the inset must point inwards:
    // side -1 gives +kCornerInset from the left edge, side +1 gives -kCornerInset from the right
    // edge.
    const float ax = side < 0 ? 0.0f : 1.0f;
    go->GetComponent<RectTransform>()->Place({ax, 1}, {ax, 1}, {-side * S::kCornerInset, y - 1920},
                                             {S::kCornerButton, S::kCornerButton});
}

// The same place on the screen's other side (anchors, pivot and offset mirrored): the
// left-handed setting moves the play controls to the other thumb.
void MirrorX(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    const Vector2 lo = rt->anchorMin(), hi = rt->anchorMax(), p = rt->anchoredPosition();
    rt->SetAnchors({1 - hi.x, lo.y}, {1 - lo.x, hi.y});
    rt->SetPivot({1 - rt->pivot().x, rt->pivot().y});
    rt->SetAnchoredPosition({-p.x, p.y});
}

using Kit::MakeImage;
using Kit::MakeText;

// A rounded button with a label, or with an icon when `icon` is given.
Button* MakeButton(const char* name, Transform* parent, const std::string& label, Color color,
                   ArtId icon = ArtId::Count) {
    // ArtId::Count stands for "no icon". When an icon is given, the label string is not used,
    // which is why the icon buttons below pass an empty one. Only the face takes the pointer; the
    // glyph or text on it lets presses through.
    Image* face = MakeImage(name, parent, ArtId::RoundedSquare, color, true);
    auto* button = face->gameObject->AddComponent<Button>();
    if (icon != ArtId::Count) {
        Image* glyph = MakeImage("icon", face->transform, icon, Rgb(S::kTextColor));
        glyph->rectTransform()->Stretch(22);
    } else {
        Text* t = MakeText("label", face->transform, label, 48, Rgb(S::kTextColor));
        t->rectTransform()->Stretch(0);
    }
    return button;
}

// Canvas height of a world y, from the canvas centre (which shows the camera's centre).
float CanvasY(float worldY) { return (worldY - S::kCameraY) * S::kCanvasPerUnit; }

// A HUD element over the board, at a world height.
void PlaceOverBoard(GameObject* go, float worldY, float w, float h) {
    // The anchor is the canvas centre because CanvasY measures from there: a world y equal to
    // kCameraY gives 0, and one unit higher gives kCanvasPerUnit.
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, CanvasY(worldY)}, {w, h});
}

// Every 25th level is a boss: a badge beside the title while it is played, and a callout over
// the board that fades out when such a level starts.
class BossBadge final : public Component {
public:
    GameObject* badge = nullptr;
    Text* callout = nullptr;
    Text* title = nullptr;
    RectTransform* pause = nullptr;  // the corner button alone on its side: the badge goes there
    void LateUpdate() override {
        const int level = GameConfig::levelPlaying;
        const bool boss = S::IsBossLevel(level);
        if (badge) badge->SetActive(boss);
        Fit(boss);
        if (level != shown_) {
            shown_ = level;
            left_ = boss ? kCalloutSeconds : 0;
        }
        if (!callout) return;
        left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime);
        callout->gameObject->SetActive(left_ > 0);
        Color c = callout->color();
        c.a = std::min(1.0f, left_ / kFadeSeconds);
        callout->SetColor(c);
    }

private:
    // The badge just beside the drawn title, on the pause button's side (the other corner has
    // recall and finish); a title too long for the room left shrinks first, whatever its
    // language or text size.
    void Fit(bool boss) {
        RectTransform* t = title ? title->rectTransform() : nullptr;
        auto* b = badge ? badge->GetComponent<RectTransform>() : nullptr;
        Canvas* c = t ? t->canvas() : nullptr;
        if (!t || !b || !pause || !c) return;
        if (!boss) {
            t->SetSizeDelta({kTitleWidth, t->sizeDelta().y});
            return;
        }
        const float half = c->size().x / 2;
        const float pauseX = (pause->anchorMin().x - 0.5f) * 2 * half + pause->anchoredPosition().x;
        const float side = pauseX > 0 ? 1.0f : -1.0f;
        const float room = std::fabs(pauseX) - pause->sizeDelta().x / 2 - kGap;  // from the middle
        const float bw = b->sizeDelta().x;
        t->SetSizeDelta({std::min(kTitleWidth, 2 * (room - bw - kGap)), t->sizeDelta().y});
        const float drawn = title->DrawnRect(t->frame()).width;
        b->SetAnchoredPosition({t->anchoredPosition().x + side * (drawn / 2 + kGap + bw / 2), t->anchoredPosition().y});
    }
    static constexpr float kTitleWidth = 600;
    static constexpr float kGap = 16;
    static constexpr float kCalloutSeconds = 2.2f;
    static constexpr float kFadeSeconds = 0.6f;
    int shown_ = -1;
    float left_ = 0;
};

// Collision matrix of the play scene: only these pairs of layers meet.
void SetLayerMatrix() {
    using namespace Layers;
    const int pairs[][2] = {
        {Ball, Brick},       {Ball, Special},     {Ball, Aim},        {Ball, Rotator},
        {Brick, Blast},      {Brick, Clearing},   {Brick, LaserBeam}, {Brick, S::kLayerBounds},
        {Special, Clearing}, {Rotator, Clearing},
    };
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, true);
    for (auto& p : pairs) Physics2D::IgnoreLayerCollision(p[0], p[1], false);
}

// What the world's builders make and the later parts of the scene hook into.
struct PlayWorld {
    Camera* camera = nullptr;
    GameObject* services = nullptr;
    BackDeviceGame* backKey = nullptr;
    GameObject* warning = nullptr;
    GameObject* bottomLine = nullptr;
    CheckGameEndFail* endFail = nullptr;
    GameControll* gc = nullptr;
    FineAimMagnifier* magnifier = nullptr;
};

// The HUD's canvas and what every control is laid out with.
struct PlayHud {
    GameControll* gc = nullptr;
    Transform* root = nullptr;
    PlayLayout* layout = nullptr;
    GameObject* canvas = nullptr;
    // A left hand gets pause on the right and the volley's buttons and the slider on the left.
    bool leftHanded = false;
    void Handed(GameObject* go) const {
        if (leftHanded) MirrorX(go);
    }
};

using Keep = PlayLayout::Keep;

// --- the world ----------------------------------------------------------------------------

void BuildCamera(PlayWorld& w) {
    // Camera.
    GameObject* camGo = WorldObject("Main Camera", {0, S::kCameraY});
    camGo->tag = "MainCamera";
    camGo->transform->SetPosition({0, S::kCameraY, -10});
    w.camera = camGo->AddComponent<Camera>();
    w.camera->SetOrthographicSize(S::kCameraSize);
    w.camera->SetBackgroundColor(Rgb(S::kBackdrop));
}

void BuildServices(PlayWorld& w) {
    // Services of the scene.
    w.services = GameObject::Create("Services");
    w.services->AddComponent<RemoteSettingsHandler>();
    w.backKey = w.services->AddComponent<BackDeviceGame>();
    Instantiate(Templates::SoundPlayer());  // a second copy removes itself
}

void BuildBoardFrame(PlayWorld& w) {
    // The board and its frame.
    const float boardHeight = S::kBoardTop - S::kFloorTop;
    GameObject* board = WorldObject("Board", {0, (S::kBoardTop + S::kFloorTop) / 2});
    AddSprite(board, ArtId::Solid, {2 * S::kWallInnerX, boardHeight}, Rgb(S::kBoardColor), "Background", 0);
    const float wallHeight = S::kBoardTop - S::kFloorTop + 2 * S::kWallThickness + S::kFloorThickness;
    const float wallY = (S::kBoardTop + S::kWallThickness + S::kFloorTop - S::kFloorThickness) / 2;
    const float wallX = S::kWallInnerX + S::kWallThickness / 2;
    Wall("WallLeft", {-wallX, wallY}, {S::kWallThickness, wallHeight});
    Wall("WallRight", {wallX, wallY}, {S::kWallThickness, wallHeight});
    GameObject* top = Wall("WallTop", {0, S::kBoardTop + S::kWallThickness / 2},
                           {2 * (S::kWallInnerX + S::kWallThickness), S::kWallThickness});
    // Drawn over the board: a piece or effect at the top row never shows across the wall.
    top->GetComponent<SpriteRenderer>()->SetSortingLayerName("Effects");
    top->GetComponent<SpriteRenderer>()->SetSortingOrder(100);
    GameObject* floor = FramePiece("Floor", {0, S::kFloorTop - S::kFloorThickness / 2},
                                   {2 * S::kWallInnerX, S::kFloorThickness}, S::kFloorColor);
    floor->tag = kTagBottom;
    GameObject* launchLine = WorldObject("LaunchLine", {0, S::kFloorTop + 0.004f});
    AddSprite(launchLine, ArtId::Solid, {2 * S::kWallInnerX, 0.008f}, Rgb(S::kLaunchLineColor), "Background", 2);

    TriggerArea("ClearingArea", Layers::Clearing, {0, S::kBoardTop + S::kClearingHeight / 2},
                {2 * (S::kWallInnerX + S::kWallThickness), S::kClearingHeight});

    // Danger warning (a pulsing band) and the two areas of the bottom of the board.
    GameObject* warningHolder = WorldObject("DangerWarning", {0, 0});
    GameObject* warning =
        WorldObject("dangreous", {0, (S::kDangerTop + S::kBottomLineY) / 2}, warningHolder->transform);
    AddSprite(warning, ArtId::Solid, {2 * S::kWallInnerX, S::kDangerTop - S::kBottomLineY}, Rgb(S::kDangerColor, 0.18f),
              "Background", 3);
    auto* pulse = warning->AddComponent<Animator>();
    AnimationClip pulseClip;
    pulseClip.duration = 0.8f;
    pulseClip.loop = true;
    pulseClip.Alpha(0, 0.08f).Alpha(0.4f, 0.3f).Alpha(0.8f, 0.08f);
    pulse->AddState("warning", pulseClip);
    warning->SetActive(false);

    GameObject* bottomLine =
        TriggerArea("BottomLine", S::kLayerBounds, {0, S::kBottomLineY}, {2 * S::kWallInnerX, S::kBottomLineHeight});
    auto* endFail = bottomLine->AddComponent<CheckGameEndFail>();
    endFail->dangreous = warning;
    auto* lineDots = bottomLine->AddComponent<LineRenderer>();
    lineDots->SetPositionCount(2);
    lineDots->SetPosition(0, {-S::kWallInnerX, S::kBottomLineY, 0});
    lineDots->SetPosition(1, {S::kWallInnerX, S::kBottomLineY, 0});
    lineDots->SetWidth(0.05f, 0.05f);
    lineDots->SetColor(Rgb(S::kBottomLineColor, S::kBottomLineAlpha), Rgb(S::kBottomLineColor, S::kBottomLineAlpha));
    lineDots->SetDotted(true);
    lineDots->SetDotSpacing(0.16f);
    lineDots->SetSortingLayerName("Background");
    lineDots->SetSortingOrder(4);

    GameObject* dangerZone = TriggerArea("DangerZone", S::kLayerBounds, {0, (S::kDangerTop + S::kDangerBottom) / 2},
                                         {2 * S::kWallInnerX, S::kDangerTop - S::kDangerBottom});
    dangerZone->AddComponent<Dangreous>()->showAnim = warning;
    w.warning = warning;
    w.bottomLine = bottomLine;
    w.endFail = endFail;
}

void BuildPools() {
    // The board container with its pools.
    GameObject* pooling = GameObject::Create("ObjectPooling");
    auto* manager = pooling->AddComponent<ObjectPoolerManager>();
    Templates::Assign(*manager);
}

void BuildController(PlayWorld& w) {
    // The controller, centred on the area of its bricks-in-view test.
    GameObject* gcGo = WorldObject("GameControll", {0, (S::kCheckAllBottom + S::kCheckAllTop) / 2});
    GameControll* gc = gcGo->AddComponent<GameControll>();
    auto* checkAll = gcGo->AddComponent<BoxCollider2D>();
    checkAll->SetSize({2 * S::kWallInnerX, S::kCheckAllTop - S::kCheckAllBottom});
    checkAll->SetTrigger(true);
    checkAll->SetEnabled(false);  // only its size is used
    gc->boxCheckAll = checkAll;
    gc->Xspace = S::kXspace;
    gc->Yspace = S::kYspace;
    gc->Xstart = S::kXstart;
    gc->Ystart = S::kYstart;
    gc->layerWall = Layers::Mask(Layers::Aim);
    gc->phyMaterial = &ballMaterial;
    gc->dangreous = w.warning;
    gc->lineRenderer1 = PreviewLine("PreviewLine1", gcGo->transform);
    gc->lineRenderer2 = PreviewLine("PreviewLine2", gcGo->transform);
    GameObject* aimMarker = WorldObject("ballDim", {0, 0}, gcGo->transform);
    AddSprite(aimMarker, ArtId::Circle, {2 * S::kBallRadius, 2 * S::kBallRadius},
              Rgb(S::kBallColor, S::kAimMarkerAlpha), "Effects", 1);
    aimMarker->SetActive(false);
    gc->ballDim = aimMarker;
    gc->ballImageStart = BallImage("ballImageStart", gc->txtSllBallStart, gcGo->transform);
    gc->ballImageEnd = BallImage("ballImageEnd", gc->txtSllBallEnd, gcGo->transform);
    gc->ballImageEnd->SetActive(false);
    w.gc = gc;
}

void BuildAimAids(PlayWorld& w) {
    GameObject* gcGo = w.gc->gameObject;
    // Beside the rules: the aim aids' lines and the danger preview's outlines.
    auto* aimAids = gcGo->AddComponent<AimAids>();
    aimAids->ghost = PreviewLine("GhostLine", gcGo->transform);
    aimAids->ghost->SetColor(Rgb(S::kPreviewColor, S::kGhostAlpha), Rgb(S::kPreviewColor, S::kGhostAlpha * 0.4f));
    aimAids->brickPath = PreviewLine("BrickAimLine", gcGo->transform);
    aimAids->brickPath->SetColor(Rgb(S::kBrickAimColor, S::kPreviewAlpha), Rgb(S::kBrickAimColor, S::kPreviewAlpha));
    // The fine-aim magnifier's camera: an inset drawn over the board while it shows.
    GameObject* magnifierGo = WorldObject("FineAimCamera", {0, 0});
    w.magnifier = gcGo->AddComponent<FineAimMagnifier>();
    w.magnifier->camera = magnifierGo->AddComponent<Camera>();
    w.magnifier->camera->SetBackgroundColor(Rgb(S::kBoardColor));
    magnifierGo->SetActive(false);
    GameObject* dangerGo = WorldObject("DangerPreview", {0, 0});
    auto* dangerPreview = dangerGo->AddComponent<DangerPreview>();
    dangerPreview->bottomLine = w.bottomLine->GetComponent<BoxCollider2D>();
    for (int i = 0; i < S::kDangerOutlines; ++i) {
        GameObject* o = WorldObject("outline", {0, 0}, dangerGo->transform);
        dangerPreview->outlines.push_back(
            AddSprite(o, ArtId::RoundedSquare, {0.8f, 0.8f}, Rgb(S::kDangerColor), "Board", -1));
        o->SetActive(false);
    }
}

// --- HUD and controls ---------------------------------------------------------------------

PlayHud BuildHud(const PlayWorld& w) {
    GameObject* canvas = UI::CreateCanvas("Canvas");
    canvas->GetComponent<Canvas>()->SetScreenMatchMode(ScreenMatchMode::Expand);
    Transform* root = canvas->transform;

    // The camera, the HUD and the slider follow the window's shape.
    auto* layout = canvas->AddComponent<PlayLayout>();
    layout->camera = w.camera;
    PlayHud h;
    h.gc = w.gc;
    h.root = root;
    h.layout = layout;
    h.canvas = canvas;
    h.leftHanded = AccessOptions::LeftHanded();
    return h;
}

void BuildTouchArea(const PlayHud& h) {
    GameControll* gc = h.gc;
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // The touch area over the board, first so every control lies above it: from the slider's
    // taps up to the ceiling, so a press anywhere on the board (the ball too) aims.
    GameObject* touch = UI::CreateElement("TouchArea", root);
    layout->touchArea = touch->GetComponent<RectTransform>();
    layout->touchAreaBottom = S::kSliderY + S::kMinHit / 2;
    auto* area = touch->AddComponent<PointerArea>();
    area->onPointerDown.AddListener([gc](const PointerEventData& e) {
        gc->pointerScreen = e.position;
        gc->PointerDown();
    });
    area->onDrag.AddListener([gc](const PointerEventData& e) {
        gc->pointerScreen = e.position;
        gc->PointerDrag();
    });
    area->onPointerUp.AddListener([gc](const PointerEventData& e) {
        gc->pointerScreen = e.position;
        gc->PointerUp();
    });
    area->onPointerExit.AddListener([gc](const PointerEventData& e) {
        gc->pointerScreen = e.position;
        gc->PointerExit();
    });
}

void BuildScoreBar(const PlayHud& h) {
    GameControll* gc = h.gc;
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // Title, score, score bar and stars.
    gc->txtStage = MakeText("txtStage", root, Str::Level, S::kTitleFont, Rgb(S::kTextColor));
    PlaceTop(gc->txtStage->gameObject, 0, S::kTopBarY, 600, 90);
    layout->Add(gc->txtStage->rectTransform(), Keep::TopBar);
    Image* barBack = MakeImage("ScoreBar", root, ArtId::RoundedSquare, Rgb(0x2a3150));
    PlaceTop(barBack->gameObject, 0, S::kScoreBarY, S::kScoreBarWidth, S::kScoreBarHeight);
    layout->Add(barBack->rectTransform(), Keep::Top);
    Image* bar = MakeImage("imgRunStar", barBack->transform, ArtId::RoundedSquare, Rgb(S::kAccent));
    bar->rectTransform()->Stretch(0);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0);
    gc->imgRunStar = bar;
    EffectStar* stars[3] = {};
    // The bar values of the three stars.
    const float starAt[3] = {PlaySettings::kOneStarFill, PlaySettings::kTwoStarShare, 1.0f};
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage(("star" + std::to_string(i + 1)).c_str(), root, ArtId::StarUnlit, Color::white());
        PlaceTop(img->gameObject, -S::kScoreBarWidth / 2 + starAt[i] * S::kScoreBarWidth, S::kScoreBarY, S::kStarSize,
                 S::kStarSize);
        layout->Add(img->rectTransform(), Keep::Top);
        auto* fx = img->gameObject->AddComponent<EffectStar>();
        fx->img = img;
        fx->rectTransform = img->rectTransform();
        fx->starOn = Kit::GoldStar();
        fx->starOff = SpriteArt::Get(ArtId::StarUnlit);
        stars[i] = fx;
    }
    gc->effectStar1 = stars[0];
    gc->effectStar2 = stars[1];
    gc->effectStar3 = stars[2];
    gc->txtScore = MakeText("txtScore", root, "0", S::kScoreFont, Rgb(S::kTextColor));
    PlaceTop(gc->txtScore->gameObject, 0, S::kScoreY, 400, 80);
    layout->Add(gc->txtScore->rectTransform(), Keep::Top);
}

void BuildBossMarks(const PlayHud& h) {
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // The boss mark beside the title and the callout at a boss level's start.
    Image* bossBadge = MakeImage("bossBadge", root, ArtId::RoundedSquare, Rgb(S::kBossColor));
    PlaceTop(bossBadge->gameObject, 250, S::kTopBarY, 130, 52);  // BossBadge sets it beside the title
    Text* bossLabel = MakeText("label", bossBadge->transform, Str::Boss, 34, Rgb(S::kTextColor));
    bossLabel->rectTransform()->Stretch(6);
    Text* bossCallout = MakeText("bossCallout", root, Str::BossLevel, 96, Rgb(S::kBossColor));
    PlaceOverBoard(bossCallout->gameObject, 1.2f, 900, 130);
    layout->Add(bossCallout->rectTransform(), Keep::World, 1.2f);
    auto* bossMarks = h.canvas->AddComponent<BossBadge>();
    bossMarks->badge = bossBadge->gameObject;
    bossMarks->callout = bossCallout;
    bossMarks->title = h.gc->txtStage;
}

void BuildPauseAndUndo(const PlayHud& h) {
    GameControll* gc = h.gc;
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // Pause, always there.
    Button* pause = MakeButton("ButtonPause", root, "", Rgb(S::kButtonAltColor), ArtId::IconPause);
    PlaceCorner(pause->gameObject, -1, S::kTopBarY);
    h.Handed(pause->gameObject);
    Kit::EnlargeHit(pause, S::kMinHit);
    layout->Add(pause->GetComponent<RectTransform>(), Keep::TopBar);
    pause->onClick.Add(gc, &GameControll::ButtonPause);
    if (auto* boss = h.canvas->GetComponent<BossBadge>()) boss->pause = pause->GetComponent<RectTransform>();

    // The undo arrow, by the launch marker while an undo is offered.
    Button* undo = MakeButton("ButtonUndoArrow", root, "", Rgb(S::kButtonAltColor), ArtId::IconRecall);
    undo->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                               {S::kUndoArrowSize, S::kUndoArrowSize});
    if (Transform* icon = undo->transform->Find("icon"))
        icon->SetLocalScale({-1, 1, 1});  // the recall's arc, turned back
    Kit::EnlargeHit(undo, S::kMinHit);
    undo->onClick.Add(gc, &GameControll::ButtonUndo);
    undo->gameObject->SetActive(false);
    gc->butUndo = undo->gameObject;
    root->gameObject->AddComponent<UndoArrow>();
}

void BuildMagnifierFrame(const PlayHud& h, FineAimMagnifier* magnifier) {
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // The fine-aim magnifier's frame and the aim's angle under it; the inset fills the frame.
    // Its row spans the screen; the frame moves within it to the side away from what it shows.
    GameObject* lensRow = UI::CreateElement("FineAimRow", root);
    PlaceOverBoard(lensRow, S::kMagnifierY, 0, S::kMagnifierSize);
    auto* lensRowRt = lensRow->GetComponent<RectTransform>();
    lensRowRt->SetAnchors({0, 0.5f}, {1, 0.5f});
    layout->Add(lensRowRt, Keep::World, S::kMagnifierY);
    // The UI draws over the world's insets: the frame is four bars round an open middle.
    GameObject* lensGo = UI::CreateElement("FineAimMagnifier", lensRow->transform);
    auto* lens = lensGo->GetComponent<RectTransform>();
    lens->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {S::kMagnifierSize, S::kMagnifierSize});
    const float edgeWidth = S::kMagnifierSize * FineAimMagnifier::kFramePixels;
    const struct {
        Vector2 min, max, size;
    } bars[4] = {{{0, 1}, {1, 1}, {0, edgeWidth}},
                 {{0, 0}, {1, 0}, {0, edgeWidth}},
                 {{0, 0}, {0, 1}, {edgeWidth, 0}},
                 {{1, 0}, {1, 1}, {edgeWidth, 0}}};
    for (const auto& b : bars) {
        Image* edge = MakeImage("edge", lensGo->transform, ArtId::Solid, Rgb(S::kMagnifierFrame));
        Vector2 at{b.min.x == b.max.x ? (b.min.x - 0.5f) * -edgeWidth : 0,
                   b.min.y == b.max.y ? (b.min.y - 0.5f) * -edgeWidth : 0};
        edge->rectTransform()->Place(b.min, b.max, at, b.size);
    }
    // A ring on the magnified meeting point, and the angle on a plate under the frame.
    Image* lensMark = MakeImage("mark", lensGo->transform, ArtId::Ring, Rgb(S::kMagnifierFrame, 0.8f));
    lensMark->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
    Image* lensPlate = Kit::MakeRound("anglePlate", lensGo->transform, Rgb(S::kBoardColor, 0.9f), 20);
    lensPlate->rectTransform()->Place({0.5f, 0}, {0.5f, 0}, {0, -40}, {190, 64});
    Text* lensAngle = MakeText("angle", lensPlate->transform, "", 40, Rgb(S::kTextColor));
    lensAngle->rectTransform()->Stretch(0);
    lensGo->SetActive(false);
    magnifier->frame = lens;
    magnifier->angle = lensAngle;
}

void BuildVolleyControls(const PlayHud& h) {
    GameControll* gc = h.gc;
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // Volley controls: the recall button.
    GameObject* volley = UI::CreateElement("groupBallComeBack", root);
    volley->GetComponent<RectTransform>()->Stretch(0);
    Button* recall =
        MakeButton("ButtonBallComeBack", volley->transform, "", Rgb(S::kButtonAltColor), ArtId::IconRecall);
    PlaceCorner(recall->gameObject, +1, S::kTopBarY);
    h.Handed(recall->gameObject);
    Kit::EnlargeHit(recall, S::kMinHit);
    layout->Add(recall->GetComponent<RectTransform>(), Keep::TopBar);
    recall->onClick.Add(gc, &GameControll::ButtonBallComeBack);
    // Beside it, from two seconds into a volley: finish the volley at once.
    Button* finish =
        MakeButton("ButtonFinishVolley", volley->transform, "", Rgb(S::kButtonAltColor), ArtId::IconSpeedUp);
    PlaceCorner(finish->gameObject, +1, S::kTopBarY);
    finish->GetComponent<RectTransform>()->SetAnchoredPosition(
        {-S::kCornerInset - S::kCornerButton - S::kCornerGap, S::kTopBarY - 1920});
    h.Handed(finish->gameObject);
    Kit::EnlargeHit(finish, S::kMinHit);
    layout->Add(finish->GetComponent<RectTransform>(), Keep::TopBar);
    finish->onClick.Add(gc, &GameControll::ButtonFinishVolley);
    finish->gameObject->SetActive(false);
    gc->butFinishVolley = finish->gameObject;
    volley->AddComponent<FinishVolleyButton>();
    volley->SetActive(false);
    gc->groupBallComeBack = volley;

    // The sweep a long finish shows over the board while it runs.
    Image* sweep = MakeImage("FinishSweep", root, ArtId::Solid, Color(0.05f, 0.06f, 0.1f, 0.55f), true);
    sweep->rectTransform()->Stretch(0);
    Image* sweepTrack = Kit::MakeRound("track", sweep->transform, Rgb(0x262d45), 14);
    PlaceOverBoard(sweepTrack->gameObject, PieceSettings::kBoardMiddleY, 620, 28);
    Image* sweepBar = Kit::MakeRound("bar", sweepTrack->transform, Rgb(S::kAccent), 14);
    sweepBar->rectTransform()->Place({0, 0}, {0.25f, 1}, {0, 0}, {0, 0});
    sweep->gameObject->SetActive(false);
    gc->finishSweep = sweep->gameObject;

    // Speed-up indicator.
    Image* x2 = MakeImage("x2", root, ArtId::IconSpeedUp, Rgb(0xff9a3d));
    x2->rectTransform()->Place({1, 1}, {1, 1}, {-S::kCornerInset, S::kTopBarY - 120 - 1920}, {90, 90});
    h.Handed(x2->gameObject);
    Text* x2Label = MakeText("label", x2->transform, "x2", 34, Rgb(0xff9a3d));
    x2Label->rectTransform()->Place({0.5f, 0}, {0.5f, 0}, {0, -22}, {120, 40});
    layout->Add(x2->rectTransform(), Keep::Top);
    x2->gameObject->SetActive(false);
    gc->x2 = x2->gameObject;
    gc->txtX2 = x2Label;
}

void BuildSlider(const PlayHud& h) {
    GameControll* gc = h.gc;
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // Aiming controls: the slider under the floor.
    GameObject* aiming = UI::CreateElement("groupShootBall", root);
    aiming->GetComponent<RectTransform>()->Stretch(0);
    Image* track = MakeImage("Slider", aiming->transform, ArtId::RoundedSquare, Rgb(0x262d45), true);
    PlaceBottom(track->gameObject, 0, S::kSliderY, S::kSliderWidth, S::kSliderHeight * 0.45f);
    h.Handed(track->gameObject);
    layout->Add(track->rectTransform(), Keep::Bottom);
    auto* slider = track->gameObject->AddComponent<Slider>();
    // Taps reach the slider over the knob's whole travel and a thumb's height around the track.
    Image* reach = MakeImage("hitArea", track->transform, ArtId::Solid, Color(0, 0, 0, 0), true);
    reach->rectTransform()->Place({0, 0.5f}, {1, 0.5f}, {0, 0}, {S::kSliderHeight, S::kMinHit});
    // The handle is grabbed over a thumb's size; the knob's picture inside it stays small.
    GameObject* handle = UI::CreateElement("Handle", track->transform);
    handle->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {S::kMinHit, S::kMinHit});
    Image* knob = MakeImage("knob", handle->transform, ArtId::Circle, Rgb(S::kBallColor));
    knob->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {S::kSliderHeight, S::kSliderHeight});
    slider->SetHandleRect(handle->GetComponent<RectTransform>());
    slider->SetTargetGraphic(knob);
    slider->SetValueWithoutNotify(0.5f);
    slider->onPointerDown.Add(gc, &GameControll::OnPointerDown);
    slider->onValueChanged.AddListener([gc](float) { gc->ShootBallBySlider(); });
    // A tap on the track moves the knob and shows the aim; only a drag and release fires, and
    // dragging the knob off the track (onto the board) lets go without a shot.
    slider->SetCancelDistance(S::kSliderCancel);
    slider->onPointerUp.Add([gc, slider] {
        if (slider->dragged())
            gc->OnPointerUp();
        else
            gc->CancelSliderAim();
    });
    slider->onCancel.Add(gc, &GameControll::CancelSliderAim);
    gc->slider = slider;
    gc->groupShootBall = aiming;
}

void BuildHint(const PlayHud& h) {
    GameControll* gc = h.gc;
    Transform* root = h.root;
    PlayLayout* layout = h.layout;
    // Level 1's hint.
    Text* hint = MakeText("tutorial", root, Str::DragToAim, S::kHintFont, Rgb(S::kDimTextColor));
    hint->SetHorizontalOverflow(HorizontalWrapMode::Wrap);  // a long translation takes two even lines
    hint->SetBalancedWrap(true);
    PlaceOverBoard(hint->gameObject, -3.7f, 900, 130);
    layout->Add(hint->rectTransform(), Keep::World, -3.7f);
    hint->gameObject->SetActive(false);
    gc->tutorial = hint->gameObject;
}

}  // namespace

void BuildPlayScene() {
    SetLayerMatrix();
    PlayWorld w;
    BuildCamera(w);
    BuildServices(w);
    BuildBoardFrame(w);
    BuildPools();
    BuildController(w);
    BuildAimAids(w);

    const PlayHud h = BuildHud(w);
    BuildTouchArea(h);
    BuildScoreBar(h);
    BuildBossMarks(h);
    BuildPauseAndUndo(h);
    BuildMagnifierFrame(h, w.magnifier);
    BuildVolleyControls(h);
    BuildSlider(h);
    BuildHint(h);

    // --- panels ---
    PlayPanels panels = BuildPlayPanels(w.gc, w.backKey);
    w.services->AddComponent<PauseWhenAway>()->gameControll = w.gc;
    w.gc->panelEndgame = panels.endgame;
    w.gc->panelContinue = panels.continueOffer;
    w.gc->panelPause = panels.pause;
    w.endFail->panelEndgame = panels.endgame;
    w.endFail->panelContinue = panels.continueOffer;
}
