// The scenes built in code: the play scene's objects and wiring, the collision matrix, the
// entry scene, and the reset of the game's statics.
#include "ads/RemoteSettings.h"
#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/ControlSound.h"
#include "pieces/Layers.h"
#include "play/PlayFixture.h"
#include "scenes/SceneSettings.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"

namespace S = SceneSettings;

namespace {
// Finds inactive objects too, which the tests below depend on: the closed panels and the hidden
// recall button would not turn up in a search of active objects.
GameObject* Named(const char* name) { return GameObject::FindIncludingInactive(name); }

// A missing object or collider is recorded with EXPECT and answered with an empty Bounds, because
// gtest's ASSERT macros cannot be used in a function that returns a value. The caller carries on,
// so one missing piece can bring further failures from comparisons with that empty box; the
// message with the object's name is the one to read first.
Bounds BoxOf(const char* name) {
    GameObject* g = Named(name);
    EXPECT_NE(g, nullptr) << name;
    auto* box = g ? g->GetComponent<BoxCollider2D>() : nullptr;
    EXPECT_NE(box, nullptr) << name;
    return box ? box->bounds() : Bounds{};
}
}  // namespace

TEST(PlayScene, BoardContainerCarriesThePools) {
    PlayWorld w(1);
    GameObject* pooling = GameObject::Find("ObjectPooling");
    ASSERT_NE(pooling, nullptr);
    EXPECT_EQ(pooling->GetComponent<ObjectPoolerManager>(), ObjectPoolerManager::Instance());
    EXPECT_EQ(pooling->transform->position(), Vector3(0, 0, 0));
    // An exact count of direct children, so adding or removing one under this object means
    // changing the number here.
    EXPECT_EQ(pooling->transform->childCount(), 28);
    EXPECT_EQ(w.gc()->ObjectPooling, pooling->transform);
}

// One piece of the board's frame and what its collider must be: the layer decides what it meets,
// and the trigger flag whether it stops a body or only senses it.
struct FramePieceCase {
    const char* name;
    int layer;
    bool trigger;
    // Null leaves the tag unchecked; among the cases below only the floor names one.
    const char* tag;
};
// Found by gtest through the argument's type, so it has to stay in the same namespace as the
// struct; failures then show the case's name instead of its raw bytes.
void PrintTo(const FramePieceCase& c, std::ostream* os) { *os << c.name; }

class PlaySceneFrame : public ::testing::TestWithParam<FramePieceCase> {};

TEST_P(PlaySceneFrame, LayerAndKind) {
    PlayWorld w(1);
    GameObject* g = Named(GetParam().name);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->layer, GetParam().layer);
    auto* box = g->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isTrigger(), GetParam().trigger);
    if (GetParam().tag) {
        EXPECT_EQ(g->tag, GetParam().tag);
    }
}

// The solid pieces share the aim layer, while the three areas that only sense are triggers on
// layers of their own. The case names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pieces, PlaySceneFrame,
                         ::testing::Values(FramePieceCase{"Floor", Layers::Aim, false, "bottom"},
                                           FramePieceCase{"WallLeft", Layers::Aim, false, nullptr},
                                           FramePieceCase{"WallRight", Layers::Aim, false, nullptr},
                                           FramePieceCase{"WallTop", Layers::Aim, false, nullptr},
                                           FramePieceCase{"ClearingArea", Layers::Clearing, true, nullptr},
                                           FramePieceCase{"BottomLine", S::kLayerBounds, true, nullptr},
                                           FramePieceCase{"DangerZone", S::kLayerBounds, true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the colliders as built with the spawn spots in posSpawnItem. Spots are brick centres,
// so half a brick is added or taken away to get an edge. Rows hold nine spots and are counted from
// the bottom: 0 is in the lowest row, 8 is the last spot of that row, and 72 = 8 * 9 starts the
// top one.
TEST(PlayScene, GeometryOfTheBoard) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    const float half = TemplateSettings::kBrickSize / 2;
    // A ball resting on the launch line does not touch the floor.
    EXPECT_GT(-5.445f - S::kBallRadius, BoxOf("Floor").max().y);
    // The top row stays clear of the clearing area; one row more would reach it.
    float clearingBottom = BoxOf("ClearingArea").min().y;
    EXPECT_LT(gc->posSpawnItem[72].y + half, clearingBottom);
    EXPECT_GT(gc->posSpawnItem[72].y + 0.74f * 4 - half, clearingBottom);
    // Walls outside the outer columns.
    EXPECT_GT(BoxOf("WallLeft").max().x, -S::kWallInnerX - 1e-4f);
    // Spot 8 is at the left end of its row, so its left edge is held between two limits: less than
    // 0.1 from the wall's inner face here, and not inside the wall on the next line.
    EXPECT_LT(gc->posSpawnItem[8].x - half, -S::kWallInnerX + 0.1f);
    EXPECT_GE(gc->posSpawnItem[8].x - half, BoxOf("WallLeft").max().x);
    // Row 0 reaches the bottom line at the third advance, the danger zone first.
    float rowBottom = gc->posSpawnItem[0].y - half;
    // Taking 0.74 from both sides leaves rowBottom - 0.74 above the zone's top: after a single
    // advance the lowest row has not yet entered the danger zone.
    EXPECT_GT(rowBottom - 2 * 0.74f, BoxOf("DangerZone").max().y - 0.74f);
    // Two advances of 0.74 bring the row down 1.48 and it must still be clear of the line; the
    // third, 2.22 in all, must take its lower edge below the line's top.
    EXPECT_GT(rowBottom - 2 * 0.74f, BoxOf("BottomLine").max().y);
    EXPECT_LT(rowBottom - 3 * 0.74f, BoxOf("BottomLine").max().y);
    EXPECT_GT(BoxOf("DangerZone").min().y, BoxOf("BottomLine").min().y);
    // The bricks-in-view area spans the board from the bottom line to the ceiling.
    Vector3 c = gc->transform->position();
    // The area's edges are worked out from the controller's position and the collider's size,
    // which holds as long as the collider has no offset and its object is not scaled.
    Vector2 size = gc->boxCheckAll->size();
    EXPECT_NEAR(c.y - size.y / 2, BoxOf("BottomLine").center.y, 1e-4f);
    EXPECT_LT(c.y + size.y / 2, clearingBottom);
    EXPECT_GT(c.y + size.y / 2, gc->posSpawnItem[72].y + half);
    EXPECT_FALSE(gc->boxCheckAll->enabled()) << "an area for the test only, never a body";
}

TEST(PlayScene, ControllerFieldsAreSet) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    // The array turns pointers of many types into plain addresses so that one loop can check them.
    // A failure gives the index counted from zero in this order, for example 4 for dangreous and
    // 12 for boxCheckAll, so a new field is best added at the end.
    const void* fields[] = {gc->tutorial,     gc->panelContinue,   gc->ballDim,        gc->x2,
                            gc->dangreous,    gc->txtScore,        gc->phyMaterial,    gc->effectStar1,
                            gc->effectStar2,  gc->effectStar3,     gc->imgRunStar,     gc->panelEndgame,
                            gc->boxCheckAll,  gc->txtStage,        gc->groupShootBall, gc->groupBallComeBack,
                            gc->panelPause,   gc->lineRenderer1,   gc->lineRenderer2,  gc->ballImageStart,
                            gc->ballImageEnd, gc->txtSllBallStart, gc->txtSllBallEnd,  gc->slider,
                            gc->ObjectPooling};
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_NE(fields[i], nullptr) << "field " << i;
    EXPECT_EQ(gc->Xspace, -0.25f);
    EXPECT_EQ(gc->Yspace, -0.25f);
    EXPECT_EQ(gc->Xstart, 3.0f);
    EXPECT_EQ(gc->Ystart, -2.41f);
    // A bit mask, not a layer number: it selects the aim layer alone, the one that holds the floor
    // and the three walls.
    EXPECT_EQ(gc->layerWall, 1 << Layers::Aim);
    EXPECT_EQ(gc->dangreous->transform->parent()->gameObject->name, "DangerWarning");
    // The line's fail check keeps its own pointer to the continue panel, and it must be the same
    // object the controller holds.
    EXPECT_EQ(Named("BottomLine")->GetComponent<CheckGameEndFail>()->panelContinue, gc->panelContinue);
}

// Reads the state before any turn is played: the launch ball shows, the aim lines are off, and of
// the two control groups the shooting one is active while the recall one is hidden.
TEST(PlayScene, ControlsAtTheStartOfALevel) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    for (LineRenderer* lr : {gc->lineRenderer1, gc->lineRenderer2}) {
        EXPECT_EQ(lr->positionCount(), 2);
        EXPECT_TRUE(lr->dotted());
        EXPECT_FALSE(lr->enabled());
    }
    EXPECT_FALSE(gc->ballDim->activeSelf());
    EXPECT_TRUE(gc->ballImageStart->activeSelf());
    // The conversion to Vector2 drops z, so only the place on the launch line counts and the
    // drawing depth may change freely.
    EXPECT_EQ(Vector2(gc->ballImageStart->transform->position()), Vector2(0, -5.445f));
    EXPECT_FALSE(gc->ballImageEnd->activeSelf());
    EXPECT_EQ(gc->txtSllBallStart->text(), "x3");
    EXPECT_EQ(gc->txtScore->text(), "0");
    EXPECT_EQ(gc->txtStage->text(), "Level 1");
    EXPECT_FALSE(gc->x2->activeSelf());
    EXPECT_TRUE(gc->groupShootBall->activeSelf());
    EXPECT_FALSE(gc->groupBallComeBack->activeSelf());
    EXPECT_TRUE(Named("ButtonBallComeBack")->transform->IsChildOf(gc->groupBallComeBack->transform));
    EXPECT_TRUE(gc->slider->transform->IsChildOf(gc->groupShootBall->transform));
    EXPECT_FLOAT_EQ(gc->slider->value(), 0.5f);
    // Exactly one listener for each event: none would leave the control dead, and two would run
    // its handler twice for one touch.
    EXPECT_EQ(gc->slider->onValueChanged.Count(), 1);
    EXPECT_EQ(gc->slider->onPointerDown.Count(), 1);
    EXPECT_EQ(gc->slider->onPointerUp.Count(), 1);
    auto* area = Named("TouchArea")->GetComponent<PointerArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->onPointerDown.Count(), 1);
    EXPECT_EQ(area->onDrag.Count(), 1);
    EXPECT_EQ(area->onPointerUp.Count(), 1);
    EXPECT_EQ(area->onPointerExit.Count(), 1);
    for (const char* panel : {"panelEndgame", "panelContinue", "panelPause"}) EXPECT_FALSE(Named(panel)->activeSelf());
}

// A point in world units and the element that must receive a press there.
struct PointerCase {
    const char* name;
    Vector2 world;       // where the pointer goes
    const char* target;  // the element that takes it
    // The panel to open before the press, or null to leave them closed.
    const char* openPanel;
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PlayScenePointer : public ::testing::TestWithParam<PointerCase> {};

// Sends a ray through the UI at the point's pixel and checks who takes it, so an element drawn
// over the board that wrongly catches presses shows up here.
TEST_P(PlayScenePointer, TopmostElement) {
    PlayWorld w(1);
    if (GetParam().openPanel) Named(GetParam().openPanel)->SetActive(true);
    GameObject* hit = UISystem::Instance()->Raycast(PlayWorld::Px(GetParam().world));
    ASSERT_NE(hit, nullptr);
    // The element itself, or a piece of it that takes the pointer for it (a wider tap area).
    GameObject* owner = hit;
    // Climbs from the hit object until a name matches or the root is reached. A hit on a child of
    // ButtonPause therefore counts as the button, while a hit elsewhere ends at a root whose name
    // fails the check below.
    while (owner->name != GetParam().target && owner->transform->parent())
        owner = owner->transform->parent()->gameObject;
    EXPECT_EQ(owner->name, GetParam().target) << "hit " << hit->name;
}

// The first three points must fall through to the touch area, the third from only 0.145 above the
// launch line at -5.445. The last two lie on the board as well, but the open panel has to take
// them.
INSTANTIATE_TEST_SUITE_P(Points, PlayScenePointer,
                         ::testing::Values(PointerCase{"BoardMiddle", {0, 0}, "TouchArea", nullptr},
                                           PointerCase{"OverTheHint", {0, -3.7f}, "TouchArea", nullptr},
                                           PointerCase{"JustAboveTheFloor", {2.5f, -5.3f}, "TouchArea", nullptr},
                                           PointerCase{"Pause", {-3.1f, 6.05f}, "ButtonPause", nullptr},
                                           PointerCase{
                                               "OpenEndPanelCoversTheBoard", {0, 1.5f}, "panelEndgame", "panelEndgame"},
                                           PointerCase{"OpenPauseCoversTheBoard", {0, 3}, "panelPause", "panelPause"}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a 9:16 screen and on a tall phone the HUD stays on screen, the touch area spans the
// board, and the floor and the slider lie above the banner ad's strip at the bottom.
TEST(PlayScene, HudFitsShortAndTallScreens) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameHarness harness({"--level", "1", "--window", std::to_string(w) + "x" + std::to_string(h)}, 7);
        // The controller's static pointer is null until the play scene is up, and the lookups by
        // name below need that scene.
        ASSERT_TRUE(harness.RunUntil([] { return GameControll::instane != nullptr; }, 5));
        harness.Frames(2);
        // The limits below are computed from w and h, so the test stops here if the window did not
        // take the requested size.
        ASSERT_EQ(Screen::width(), w);
        // The banner's height in pixels grows with the width: 50 * 540 / 360 = 75 puts its top at
        // 885 on a 960 high screen, and at a width of 1080 it is 150 high, with its top at 2190 or
        // 1770.
        const float bannerTop = float(h) - 50 * float(w) / 360;  // an adaptive banner: 50 dp, 360 dp wide
        for (const char* name : {"ButtonPause", "ButtonBallComeBack", "txtStage", "txtScore", "Slider"}) {
            ScreenRect r = Named(name)->GetComponent<RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0) << name;
            EXPECT_LE(r.x + r.w, float(w)) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.y + r.h, bannerTop) << name;
        }
        // World y grows upwards and screen y downwards, so the floor's smallest world y gives its
        // lowest edge on screen, the one nearest the banner.
        const float floorPx = PlayWorld::Px({0, BoxOf("Floor").min().y}).y;
        EXPECT_LT(floorPx, bannerTop);
        auto* touch = Named("TouchArea")->GetComponent<RectTransform>();
        // Just inside the board's bottom, its middle and just inside its top; the 0.05 keeps the
        // end points off the exact edge, where rounding to pixels could decide the result.
        for (float y : {S::kFloorTop + 0.05f, 0.0f, S::kBoardTop - 0.05f})
            EXPECT_TRUE(touch->ContainsScreenPoint(PlayWorld::Px({0, y}))) << y;
        ScreenRect score = Named("txtScore")->GetComponent<RectTransform>()->screenRect();
        EXPECT_LE(score.y + score.h, PlayWorld::Px({0, S::kBoardTop + S::kWallThickness}).y)
            << "the score band stays above the top wall";
    }
}

// A pair of layers and whether their colliders meet.
struct MatrixCase {
    int a, b;
    bool collide;
};
void PrintTo(const MatrixCase& c, std::ostream* os) {
    *os << "layers " << c.a << " and " << c.b << (c.collide ? " collide" : " pass");
}

class PlaySceneMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(PlaySceneMatrix, LayersMeet) {
    PlayWorld w(1);
    // The engine's question is whether the pair is ignored, hence the negation. Both orders are
    // asked because the answer must not depend on which collider comes first.
    EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(GetParam().a, GetParam().b), GetParam().collide);
    EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(GetParam().b, GetParam().a), GetParam().collide);
}

// Balls bounce off bricks and the frame but pass through each other and through the blast, laser,
// clearing and bounds layers. Bricks do meet those four, so the bottom line and danger zone notice
// a brick coming down and not a ball flying by.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PlaySceneMatrix,
    ::testing::Values(
        MatrixCase{Layers::Ball, Layers::Ball, false}, MatrixCase{Layers::Ball, Layers::Brick, true},
        MatrixCase{Layers::Ball, Layers::Aim, true}, MatrixCase{Layers::Ball, Layers::Special, true},
        MatrixCase{Layers::Ball, Layers::Rotator, true}, MatrixCase{Layers::Ball, Layers::Clearing, false},
        MatrixCase{Layers::Ball, Layers::Blast, false}, MatrixCase{Layers::Ball, Layers::LaserBeam, false},
        MatrixCase{Layers::Ball, S::kLayerBounds, false}, MatrixCase{Layers::Brick, Layers::Blast, true},
        MatrixCase{Layers::Brick, Layers::Clearing, true}, MatrixCase{Layers::Brick, Layers::LaserBeam, true},
        MatrixCase{Layers::Brick, S::kLayerBounds, true}, MatrixCase{Layers::Special, Layers::Clearing, true},
        MatrixCase{Layers::Rotator, Layers::Clearing, true}, MatrixCase{Layers::Special, S::kLayerBounds, false},
        MatrixCase{Layers::Brick, Layers::Brick, false}, MatrixCase{Layers::Default, Layers::Ball, false}),
    [](const auto& info) {
        // Built from both layer numbers, so listing the same pair twice gives a duplicate test
        // name, which gtest refuses.
        return "L" + std::to_string(info.param.a) + "L" + std::to_string(info.param.b) +
               (info.param.collide ? "Meet" : "PassThrough");
    });

// Loads the entry scene over a running play scene and lets it move on by itself: index 0 straight
// after the load, index 2 within three frames, with the sound controller in existence by then.
TEST(EntryScene, MovesOnToTheHomeScene) {
    PlayWorld w(1);
    SceneManager::LoadSceneNow(0);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    w.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_NE(ControlSound::instance(), nullptr);
}

// Statics outlive a scene, so one left over would leak into the next run in the same process. Each
// value set here differs from its reset value; otherwise a static that the reset skipped would
// still pass.
TEST(GameStatics, ResetToAFreshRun) {
    PlayWorld w(4);
    GameControll::totalBall = 40;
    GameControll::firstLoaded = true;
    GameControll::finishAdsVideo = true;
    // An empty handler is enough: it makes the event non-empty, so the check for Empty after the
    // reset proves that listeners are dropped.
    GameControll::eventX2.Add([] {});
    BallControll::duplicate = 4;
    BallControll::ballEnd = 3;
    CheckGameEndFail::checkWatchedVideos = true;
    ControlEndgame::win = true;
    BackDeviceGame::status = 10;
    GameHelper::gamePlayNum = 6;
    // Called while the world w still exists, so w is torn down at the end of the test with the
    // controller's static pointer already null.
    ResetGameStatics();
    EXPECT_EQ(GameControll::instane.get(), nullptr);
    EXPECT_EQ(GameControll::totalBall, 0);
    EXPECT_TRUE(GameControll::startBalls.empty());
    EXPECT_TRUE(GameControll::keysDim.empty());
    EXPECT_FALSE(GameControll::firstLoaded);
    EXPECT_FALSE(GameControll::finishAdsVideo);
    EXPECT_TRUE(GameControll::eventX2.Empty());
    EXPECT_TRUE(GameControll::eventBallComeBack.Empty());
    // The one number here that goes back to 1 and not to 0.
    EXPECT_EQ(BallControll::duplicate, 1);
    EXPECT_EQ(BallControll::ballEnd, 0);
    EXPECT_FALSE(CheckGameEndFail::checkWatchedVideos);
    EXPECT_FALSE(ControlEndgame::win);
    EXPECT_EQ(BackDeviceGame::status, 0);
    EXPECT_EQ(GameConfig::levelPlaying, 0);
    EXPECT_EQ(GameHelper::gamePlayNum, 0);
    EXPECT_EQ(RemoteSettingsHandler::remoteSettingsHandler.get(), nullptr);
}
