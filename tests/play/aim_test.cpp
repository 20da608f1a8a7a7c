// Aiming: the threshold above the launch marker, the suspended touch aim, the preview, and the
// slider's direction and speed.
#include <cmath>

#include "pieces/BallControll.h"
#include "pieces/Layers.h"
#include "pieces/PieceSettings.h"
#include "platform/physics/Physics.h"
#include "play/PlayAids.h"
#include "play/PlayFixture.h"
#include "play/PlaySettings.h"
#include "store/PlayOptions.h"

namespace {
// Plays the aiming code of GameControll through injected pointer events in a PlayWorld and reads
// the result from its public fields. Every injection is followed by w.Frames(1), since the checks
// read the state only after a frame has handled the event. In these checks gc->down stands for a
// held aim, and gc->endTurn turning false stands for a volley that was fired. Touch aiming comes
// first, then the slider, whose direction is not normalized, so its length also sets the speed of
// the balls.
constexpr float kLaunchY = -5.445f;

Vector2 Start(LineRenderer* lr) { return lr->GetPosition(0); }
Vector2 End(LineRenderer* lr) { return lr->GetPosition(1); }

// Speed of the first ball in flight, as a share of the template's launch speed.
float FirstBallSpeedShare(PlayWorld& w) {
    // The result of the wait is not checked here: if no ball appears in time, the loop below finds
    // none and the function returns 0, which fails the callers' comparisons with 0.92 and 1.
    w.RunUntil([&w] { return w.ActiveBalls() > 0; }, 2);
    ObjectPooler* pool = w.pools()->ballPooler;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* b = pool->At(i); b->activeInHierarchy()) {
            auto* ball = b->GetComponent<BallControll>();
            // Dividing by the ball's own force keeps the expected values free of the template's
            // setting: 1 is full launch speed.
            return ball->rgb->velocity().magnitude() / ball->force;
        }
    return 0;
}

// Window pixel of a slider value.
Vector2 SliderAt(Slider* s, float v) {
    ScreenRect r = s->rectTransform()->screenRect();
    return {r.x + v * r.w, r.y + r.h / 2};
}

// A press on the track at `from`, a drag to `to` and the release there.
void SliderDrag(PlayWorld& w, Slider* s, float from, float to) {
    Input::InjectPointerDown(SliderAt(s, from));
    w.Frames(1);
    Input::InjectPointerMove(SliderAt(s, (from + to) / 2));
    w.Frames(1);
    Input::InjectPointerMove(SliderAt(s, to));
    w.Frames(1);
    Input::InjectPointerUp(SliderAt(s, to));
    w.Frames(1);
}
}  // namespace

struct ThresholdCase {
    float pressY;
    bool aims;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << "press at y " << c.pressY; }

class AimThreshold : public ::testing::TestWithParam<ThresholdCase> {};

// Above the line a press aims at once; at or below it (the ball, the floor) it holds a
// suspended aim that a release does not fire.
TEST_P(AimThreshold, PressStartsAnAimOnlyAboveIt) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    EXPECT_FLOAT_EQ(gc->AimThreshold(), kLaunchY + 0.35f);
    Input::InjectPointerDown(PlayWorld::Px({0, GetParam().pressY}));
    w.Frames(1);
    EXPECT_TRUE(gc->down);
    EXPECT_EQ(gc->lineRenderer1->enabled(), GetParam().aims);
    EXPECT_FALSE(gc->tutorial->activeSelf()) << "any press hides the hint";
    Input::InjectPointerUp(PlayWorld::Px({0, GetParam().pressY}));
    w.Frames(1);
    EXPECT_EQ(!gc->endTurn, GetParam().aims) << "a release fires only a started aim";
}

// The threshold of -5.095 lies between -5.2 and -5.0, so the first two cases bracket it closely.
// The press at -5.44 is above the launch marker at -5.445 and still must not aim.
INSTANTIATE_TEST_SUITE_P(Presses, AimThreshold,
                         ::testing::Values(ThresholdCase{-5.2f, false}, ThresholdCase{-5.0f, true},
                                           ThresholdCase{-5.44f, false}, ThresholdCase{2.0f, true}));

TEST(AimPreview, StraightUpReflectsTwoUnitsDown) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Input::InjectPointerDown(PlayWorld::Px({0, -3}));
    w.Frames(1);
    EXPECT_NEAR(gc->direction.x, 0, 1e-3f);
    EXPECT_NEAR(gc->direction.y, 1, 1e-5f);
    // Asserted rather than expected, because every height below is measured from this hit point.
    ASSERT_TRUE(gc->pointDim) << "the ceiling is on the aim layer";
    Vector2 hit = gc->pointDim.point;
    EXPECT_NEAR(Start(gc->lineRenderer1).y, kLaunchY, 1e-5f);
    EXPECT_NEAR(End(gc->lineRenderer1).y, hit.y, 1e-5f);
    EXPECT_NEAR(Start(gc->lineRenderer2).y, hit.y, 1e-5f);
    // A vertical ray comes straight back from the ceiling, so the second line ends 2 units below
    // the hit at the same x.
    EXPECT_NEAR(End(gc->lineRenderer2).y, hit.y - 2, 1e-3f);
    EXPECT_NEAR(End(gc->lineRenderer2).x, hit.x, 1e-3f);
    EXPECT_TRUE(gc->ballDim->activeSelf());
    EXPECT_NEAR(gc->ballDim->transform->position().y, hit.y, 1e-5f);
}

TEST(AimSuspended, BelowTheLineHidesThePreviewAndFiresNothing) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Input::InjectPointerDown(PlayWorld::Px({0.5f, -3}));
    w.Frames(1);
    // The drag goes below the launch marker itself; the button is still held, so the aim is
    // suspended and not ended.
    Input::InjectPointerMove(PlayWorld::Px({0.5f, -5.55f}));
    w.Frames(1);
    EXPECT_FALSE(gc->lineRenderer1->enabled());
    EXPECT_FALSE(gc->lineRenderer2->enabled());
    EXPECT_LT(gc->pointDim.point.y, gc->AimThreshold()) << "the wall-layer cast toward the pointer ends low";

    // Back above: the first drag event only casts toward the pointer, the second shows the preview.
    Input::InjectPointerMove(PlayWorld::Px({0.6f, -2}));
    w.Frames(1);
    EXPECT_FALSE(gc->lineRenderer1->enabled());
    Input::InjectPointerMove(PlayWorld::Px({0.7f, -1.5f}));
    w.Frames(1);
    EXPECT_TRUE(gc->lineRenderer1->enabled());
    EXPECT_TRUE(gc->lineRenderer2->enabled());

    // Below again and released there: nothing is fired and the aim stays held.
    Input::InjectPointerMove(PlayWorld::Px({0.7f, -5.3f}));
    w.Frames(1);
    Input::InjectPointerUp(PlayWorld::Px({0.7f, -5.3f}));
    w.Frames(1);
    EXPECT_TRUE(gc->endTurn);
    // This is the difference from leaving the touch area, which clears down, as the next test
    // checks.
    EXPECT_TRUE(gc->down);
    EXPECT_EQ(w.ActiveBalls(), 0);
    EXPECT_FALSE(gc->lineRenderer1->enabled()) << "no line left behind by a release that fired nothing";
    EXPECT_FALSE(gc->lineRenderer2->enabled());
    EXPECT_FALSE(gc->ballDim->activeSelf()) << "nor the marker on the wall";
}

TEST(AimSuspended, LeavingTheAreaCancels) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Input::InjectPointerDown(PlayWorld::Px({0, -3}));
    w.Frames(1);
    Input::InjectPointerMove(PlayWorld::Px({0, 5.2f}));  // over the title, off the touch area
    w.Frames(1);
    EXPECT_FALSE(gc->down);
    EXPECT_FALSE(gc->ballDim->activeSelf());
    EXPECT_FALSE(gc->lineRenderer1->enabled());
    // The release comes after the cancel and must not fire the aim that was dropped.
    Input::InjectPointerUp(PlayWorld::Px({0, 5.2f}));
    w.Frames(1);
    EXPECT_TRUE(gc->endTurn);
}

// A press on the ball itself (below the line) dragged up aims, as a drag back from below the
// line does, and the release fires.
TEST(AimTouch, PressOnTheBallAndDragUpAims) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Input::InjectPointerDown(PlayWorld::Px({0, kLaunchY}));
    w.Frames(1);
    EXPECT_FALSE(gc->lineRenderer1->enabled());
    Input::InjectPointerMove(PlayWorld::Px({0.3f, -3}));
    w.Frames(1);
    Input::InjectPointerMove(PlayWorld::Px({0.4f, -2}));
    w.Frames(1);
    EXPECT_TRUE(gc->lineRenderer1->enabled());
    Input::InjectPointerUp(PlayWorld::Px({0.4f, -2}));
    w.Frames(1);
    EXPECT_FALSE(gc->endTurn) << "fired";
    Vector2 want = (Vector2{0.4f, -2} - Vector2{0, kLaunchY}).normalized();
    EXPECT_NEAR(gc->direction.x, want.x, 0.01f);
}

// Aimed at the ceiling near a corner, the reflected piece stops at the side wall it meets.
TEST(AimPreview, TheReflectedPieceEndsAtTheSideWall) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    for (float side : {-1.0f, 1.0f}) {
        Input::InjectPointerDown(PlayWorld::Px({side * 3.2f, 3.5f}));
        w.Frames(1);
        ASSERT_TRUE(gc->pointDim);
        ASSERT_GT(gc->pointDim.point.y, 3.9f) << "the ceiling, near the corner";
        Vector2 end = End(gc->lineRenderer2);
        EXPECT_LE(std::fabs(end.x), PieceSettings::kWallInnerX + 1e-3f) << "never through the side wall";
        EXPECT_LT(Vector2::Distance(end, gc->pointDim.point), PlaySettings::kTouchReflect - 0.1f) << "cut short there";
        Input::InjectPointerUp(PlayWorld::Px({side * 3.2f, 3.5f}));
        w.Frames(1);
        ASSERT_TRUE(w.RunUntil([gc] { return gc->endTurn; }, 30));
    }
}

TEST(AimTouch, PressWhileBallsFlyDoesNothing) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    w.Shoot({0.3f, 1});
    w.Frames(20);
    ASSERT_FALSE(gc->endTurn);
    // Taken just before the press, so the check compares against whatever the flying volley had
    // left the label at.
    bool labelShown = gc->txtSllBallStart->gameObject->activeSelf();
    Input::InjectPointerDown(PlayWorld::Px({-1, -2}));
    w.Frames(1);
    EXPECT_FALSE(gc->down);
    EXPECT_EQ(gc->txtSllBallStart->gameObject->activeSelf(), labelShown) << "the markers are not reset";
    EXPECT_FALSE(gc->lineRenderer1->enabled());
}

TEST(AimTouch, PressAndReleaseWithoutDragFiresTowardThePress) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    w.Shoot({0.2f, 1});  // its last drag ended above the line
    ASSERT_TRUE(w.RunUntil([gc] { return gc->turnsPlayed == 1; }, 30));
    ASSERT_TRUE(w.WaitForAim());
    // Read after the turn has ended, because the expected direction is measured from the launch
    // point in force at the press.
    Vector2 launch = gc->posBallFirst;
    // The offset (-1.5, 2.5) has length 2.915, so the wanted direction is about (-0.514, 0.857).
    // It points left while the earlier shot went right, so a direction left over from that shot
    // would fail.
    Vector2 target = launch + Vector2(-1.5f, 2.5f);
    Input::InjectPointerDown(PlayWorld::Px(target));
    w.Frames(1);
    Input::InjectPointerUp(PlayWorld::Px(target));
    w.Frames(1);
    EXPECT_FALSE(gc->endTurn);
    Vector2 want = (target - launch).normalized();
    EXPECT_NEAR(gc->direction.x, want.x, 0.01f);
    EXPECT_NEAR(gc->direction.y, want.y, 0.01f);
}

struct SliderCase {
    float v;
    Vector2 d;
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << "slider at " << c.v; }

class SliderDirection : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderDirection, DirectionOfValue) {
    Vector2 d = GameControll::SliderDirection(GetParam().v);
    EXPECT_NEAR(d.x, GetParam().d.x, 1e-6f);
    EXPECT_NEAR(d.y, GetParam().d.y, 1e-6f);
}

// The expected points fit x = 2v - 1 and y = 1 - 0.9x². For v = 0.25 that is x = -0.5 and y = 1 -
// 0.9 * 0.25 = 0.775. At both ends y is still 0.1, so the slider never aims level or downwards.
INSTANTIATE_TEST_SUITE_P(Values, SliderDirection,
                         ::testing::Values(SliderCase{0, {-1, 0.1f}}, SliderCase{0.5f, {0, 1}},
                                           SliderCase{1, {1, 0.1f}}, SliderCase{0.25f, {-0.5f, 0.775f}}));

TEST(SliderAim, QuarterValueAimsLeftAtAFractionOfTheSpeed) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Input::InjectPointerDown(SliderAt(gc->slider, 0.3f));
    w.Frames(1);
    EXPECT_TRUE(gc->shootBySlider);
    Input::InjectPointerMove(SliderAt(gc->slider, 0.25f));
    w.Frames(1);
    EXPECT_NEAR(gc->slider->value(), 0.25f, 0.01f);
    EXPECT_NEAR(gc->direction.x, GameControll::SliderDirection(gc->slider->value()).x, 1e-6f);
    Input::InjectPointerUp(SliderAt(gc->slider, 0.25f));
    w.Frames(1);
    EXPECT_FALSE(gc->shootBySlider);
    EXPECT_FALSE(gc->endTurn);
    float expected = GameControll::SliderDirection(gc->slider->value()).magnitude();
    EXPECT_NEAR(FirstBallSpeedShare(w), expected, 0.01f);
    EXPECT_NEAR(expected, 0.92f, 0.01f);
}

TEST(SliderAim, StraightUpHasAOneUnitReflection) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    ASSERT_FLOAT_EQ(gc->slider->value(), 0.5f);
    ScreenRect handle = gc->slider->handleRect()->screenRect();
    Input::InjectPointerDown(handle.center());  // on the handle: the value stays
    w.Frames(1);
    EXPECT_FLOAT_EQ(gc->slider->value(), 0.5f);
    ASSERT_TRUE(gc->pointDim);
    EXPECT_NEAR(End(gc->lineRenderer2).y, gc->pointDim.point.y - 1, 1e-3f);
    EXPECT_EQ(gc->phyMaterial->bounciness, 1);
    // Dragged away and back: the handle keeps its grip offset, so the value is 0.5 again.
    Input::InjectPointerMove(handle.center() + Vector2{30, 0});
    w.Frames(1);
    Input::InjectPointerMove(handle.center());
    w.Frames(1);
    EXPECT_FLOAT_EQ(gc->slider->value(), 0.5f);
    Input::InjectPointerUp(handle.center());
    w.Frames(1);
    EXPECT_NEAR(FirstBallSpeedShare(w), 1, 1e-3f) << "a touch-speed volley straight up";
}

TEST(SliderAim, TurnEndPutsTheSliderBackInTheMiddle) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    SliderDrag(w, gc->slider, 0.7f, 0.8f);
    ASSERT_FALSE(gc->endTurn);
    ASSERT_TRUE(w.RunUntil([gc] { return gc->turnsPlayed == 1; }, 30));
    EXPECT_FLOAT_EQ(gc->slider->value(), 0.5f);
    EXPECT_FALSE(gc->shootBySlider);
}

// A tap on the track moves the knob and shows the aim, and fires nothing; a drag that leaves the
// track onto the board lets go: the knob goes back and nothing fires.
TEST(SliderAim, ATapMovesTheKnobOnlyAndADragOffTheTrackCancels) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Input::InjectPointerDown(SliderAt(gc->slider, 0.2f));
    w.Frames(1);
    EXPECT_NEAR(gc->slider->value(), 0.2f, 0.01f);
    EXPECT_TRUE(gc->lineRenderer1->enabled()) << "the aim shows while pressed";
    Input::InjectPointerUp(SliderAt(gc->slider, 0.2f));
    w.Frames(1);
    EXPECT_TRUE(gc->endTurn) << "a tap fires nothing";
    EXPECT_FALSE(gc->shootBySlider);
    EXPECT_FALSE(gc->lineRenderer1->enabled());
    EXPECT_NEAR(gc->slider->value(), 0.2f, 0.01f) << "the knob stays where it was tapped";

    Input::InjectPointerDown(SliderAt(gc->slider, 0.2f));
    w.Frames(1);
    Input::InjectPointerMove(SliderAt(gc->slider, 0.4f));
    w.Frames(1);
    EXPECT_NEAR(gc->slider->value(), 0.4f, 0.01f);
    Input::InjectPointerMove(PlayWorld::Px({0, -3}));  // up onto the board
    w.Frames(1);
    EXPECT_NEAR(gc->slider->value(), 0.2f, 0.01f) << "back where the press found it";
    EXPECT_FALSE(gc->lineRenderer1->enabled());
    Input::InjectPointerUp(PlayWorld::Px({0, -3}));
    w.Frames(1);
    EXPECT_TRUE(gc->endTurn) << "nothing fired";
    EXPECT_EQ(w.ActiveBalls(), 0);
}

// The fine-aim magnifier: an aim held still for half a second shows it, magnifying the aim's
// first meeting with a brick or wall, on the other side of the board; a fine turn keeps it, a
// wide one, a release or a drag below the line closes it, and an aim that keeps turning never
// shows it.
TEST(FineAim, HeldStillShowsTheMagnifierAndAWideTurnOrTheEndOfTheAimHidesIt) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    auto* lens = gc->GetComponent<FineAimMagnifier>();
    ASSERT_NE(lens, nullptr);
    const Vector2 p = gc->posBallFirst;
    auto at = [&](float deg) {
        float r = deg * Mathf::Deg2Rad;
        return p + 3.0f * Vector2(std::cos(r), std::sin(r));
    };
    auto drag = [&](float deg) {
        Input::InjectPointerMove(PlayWorld::Px(at(deg)));
        w.Frames(1);
    };
    Input::InjectPointerDown(PlayWorld::Px(at(60)));
    w.Frames(1);
    // Turning by 1.5 degrees every 0.1 s: never held still.
    for (int i = 1; i <= 10; ++i) {
        drag(60 + 1.5f * float(i));
        w.Seconds(0.1f);
    }
    EXPECT_FALSE(lens->shown()) << "a turning aim";
    w.Seconds(0.3f);
    EXPECT_FALSE(lens->shown()) << "held for 0.4 s";
    w.Seconds(0.15f);
    ASSERT_TRUE(lens->shown()) << "held for 0.55 s";
    w.Frames(1);
    // It shows a brick's face (the aim meets the ceiling first, then a brick), from the other side.
    EXPECT_TRUE(lens->camera->gameObject->activeInHierarchy());
    EXPECT_TRUE(lens->camera->inset());
    Vector3 c = lens->camera->transform->position();
    EXPECT_FALSE(Physics2D::OverlapCircleAll({c.x, c.y}, 0.02f, Layers::Mask(Layers::Brick)).empty())
        << "at (" << c.x << ", " << c.y << ")";
    EXPECT_LT(c.y, 3.9f) << "past the ceiling";
    EXPECT_NEAR(lens->camera->pixelsPerUnit(), FineAimMagnifier::kZoom * Camera::main()->pixelsPerUnit(), 1e-2f);
    ScreenRect frame = lens->frame->screenRect();
    EXPECT_TRUE(frame.Contains(lens->camera->PixelRect().center()));
    EXPECT_EQ(frame.center().x<Screen::width() / 2.0f, c.x> 0) << "on the other side";

    drag(75 + 2);  // a fine turn keeps it
    w.Seconds(0.2f);
    EXPECT_TRUE(lens->shown());
    drag(75 + 8);  // a wide one closes it, until the aim is held again
    EXPECT_FALSE(lens->shown());
    w.Seconds(0.55f);
    EXPECT_TRUE(lens->shown());
    Input::InjectPointerMove(PlayWorld::Px({p.x, p.y + 0.1f}));  // below the line: the aim is suspended
    w.Frames(2);
    EXPECT_FALSE(lens->shown());
    drag(100);
    w.Seconds(0.6f);
    ASSERT_TRUE(lens->shown());
    Input::InjectPointerUp(PlayWorld::Px(at(100)));
    w.Frames(1);
    EXPECT_FALSE(gc->endTurn) << "the release fired";
    EXPECT_FALSE(lens->shown());
    EXPECT_FALSE(lens->camera->gameObject->activeInHierarchy());
    EXPECT_FALSE(lens->frame->gameObject->activeInHierarchy());
}

// "Through the first brick": the aim's path runs off the walls to the first brick it meets and
// shows the bounce off that brick.
TEST(BrickAim, ThePathGoesOffTheWallsToTheFirstBrickAndBouncesOffIt) {
    TestAssets a;
    a.Map(6, Rows{"1,1,1,1,1,1,1,1,1"}, Rows{"9,9,9,9,9,9,9,9,9"});
    struct Case {
        float deg;
        int walls;  // wall bounces before the brick
    } cases[] = {{90, 0}, {60, 0}, {150, 1}, {28, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        PlayWorld w(6, 3, "", a.dir());
        PlayOptions::Set(PlayOptions::aimThroughBrick, true);
        GameControll* gc = w.gc();
        const Vector2 p = gc->posBallFirst;
        const float r = c.deg * Mathf::Deg2Rad;
        const Vector2 d(std::cos(r), std::sin(r));
        Input::InjectPointerDown(PlayWorld::Px(p + 0.9f * d));
        w.Frames(1);
        Input::InjectPointerMove(PlayWorld::Px(p + 1.2f * d));
        w.Frames(2);
        LineRenderer* path = gc->GetComponent<AimAids>()->brickPath;
        ASSERT_TRUE(path->enabled());
        ASSERT_EQ(path->positionCount(), c.walls + 3);
        for (int i = 1; i <= c.walls; ++i)
            EXPECT_NEAR(std::fabs(path->GetPosition(i).x), PieceSettings::kWallInnerX, 0.02f) << "a wall, point " << i;
        Vector3 brick = path->GetPosition(c.walls + 1), bounce = path->GetPosition(c.walls + 2);
        EXPECT_FALSE(Physics2D::OverlapCircleAll({brick.x, brick.y}, 0.02f, Layers::Mask(Layers::Brick)).empty());
        EXPECT_LT(bounce.y, brick.y) << "off the row's underside";
    }
}
