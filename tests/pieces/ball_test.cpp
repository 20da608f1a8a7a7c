// The ball: launch, the anti-stuck rule, landing, the glide home, recall and the recall
// wait, speed-ups, the rotator's fling, and balls that never leave the board.
#include <cmath>

#include "BoardFixture.h"

namespace {
// Drives single balls and small volleys through launch, contact, landing, glide home and recall on
// a headless board, then checks the shared counters they leave behind. Balls report through static
// state in BallControll (posEnd, ballEnd, ballEndShow, duplicate) and through gc, so a test sets
// the parts it depends on before firing. The first lander fixes posEnd, later ones glide there,
// and the turn ends once firing is over and the fired balls are home. Where only the glide
// matters, the test skips the landing: it puts the body to sleep, sets end and starts MoveEnd
// itself.
constexpr float kLine = PieceSettings::kLaunchLineY;

// A velocity handed to AntiStuck and the velocity it must return.
struct StuckCase {
    Vector2 in, out;
};
}  // namespace

// A component strictly between -0.5 and 0.5 counts as slow and is pushed to 1 or -1 by its sign,
// with zero going to -1. When both components are slow only the vertical one changes, so (0.3,
// 0.2) becomes (0.3, 1) and not (1, 1).
TEST(AntiStuck, TableOfFixes) {
    const StuckCase cases[] = {
        {{0.3f, 10}, {1, 10}},                                      // slow rightward: pushed to 1
        {{0.3f, 0.2f}, {0.3f, 1}},                                  // both slow: the vertical fix wins, vx kept
        {{0, 10}, {-1, 10}},                                        // vx = 0: rule 2 overrides rule 1
        {{-0.2f, 10}, {-1, 10}},       {{-0.5f, 10}, {-0.5f, 10}},  // the edges are outside the windows
        {{0.5f, 10}, {0.5f, 10}},      {{5, 0}, {5, -1}},           // vy = 0: rule 4 overrides rule 3
        {{5, 0.49f}, {5, 1}},          {{5, -0.3f}, {5, -1}},      {{5, -0.5f}, {5, -0.5f}}, {{0, 0}, {0, -1}},
        {{-3, -7}, {-3, -7}},  // a healthy velocity is left alone
        {{-0.1f, -0.1f}, {-0.1f, -1}},
    };
    for (const StuckCase& c : cases) {
        // Exact comparison is fine here: each expected component is either the input untouched or
        // exactly 1 or -1.
        Vector2 got = BallControll::AntiStuck(c.in);
        EXPECT_EQ(got, c.out) << "(" << c.in.x << ", " << c.in.y << ") gave (" << got.x << ", " << got.y << ")";
    }
}

using BallTest = BoardTest;

// The aim (0.6, 0.8) has length 1, so the components can be compared with force directly.
// Listening goes up with the launch and back down when the ball is switched off.
TEST_F(BallTest, LaunchesAlongTheAimAtForceTimesMultiplierAndJoinsBothEvents) {
    BallControll* ball = Fire({0, kLine}, {0.6f, 0.8f});
    EXPECT_EQ(ball->gameObject->layer, Layers::Ball);
    Vector2 v = ball->rgb->velocity();
    EXPECT_NEAR(v.x, 0.6f * ball->force, 1e-4f);
    EXPECT_NEAR(v.y, 0.8f * ball->force, 1e-4f);
    EXPECT_EQ(BallControll::Listening(), 1);
    ball->gameObject->SetActive(false);
    EXPECT_EQ(BallControll::Listening(), 0);

    // Set before firing, because the multiplier is applied at launch.
    BallControll::duplicate = 4;
    BallControll* fast = Fire({0, kLine}, {0, 1});
    EXPECT_NEAR(fast->rgb->velocity().y, 4 * fast->force, 1e-4f);
}

TEST_F(BallTest, OnlyEveryFifthContactAppliesTheFix) {
    BallControll* ball = Fire({0, 0}, {0, 1});
    GameObject* wall = Solid("Wall", {5, 5}, {1, 1});
    // Hand-built contact: only the struck object is filled in, and the handler is called directly,
    // so the count does not depend on physics steps.
    Collision2D hit;
    hit.gameObject = wall;
    for (int contact = 1; contact <= 10; ++contact) {
        // Put back before each contact, or the fix made at contact 5 would carry over and spoil
        // the expectations for 6 to 9.
        ball->rgb->SetVelocity({0.3f, 0.2f});
        ball->OnCollisionEnter2D(hit);
        Vector2 expect = contact % 5 == 0 ? Vector2(0.3f, 1) : Vector2(0.3f, 0.2f);
        EXPECT_EQ(ball->rgb->velocity(), expect) << "contact " << contact;
    }
    EXPECT_EQ(ball->touch, 10);
    // Reuse starts counting afresh.
    ball->gameObject->SetActive(false);
    // The new ball is not kept: the pool hands back the object just switched off, so the old
    // pointer sees the fresh count.
    Fire({0, 0}, {0, 1});
    EXPECT_EQ(ball->touch, 0);
}

TEST_F(BallTest, SingleBallVolleyEndsTheTurnWhenItLands) {
    BuildFrame();
    // Firing is already over, so this ball is both the first to land, which sets posEnd, and the
    // last, which ends the turn.
    gc->shotBall = false;
    BallControll* ball = Fire({1.7f, -3.0f}, {0, -1});
    ASSERT_TRUE(RunUntil([&] { return !ball->gameObject->activeSelf(); }, 2));
    EXPECT_NEAR(BallControll::posEnd.x, 1.7f, 1e-4f);
    // The height is compared exactly: landing records the launch line itself, not wherever the
    // ball happened to touch the floor.
    EXPECT_EQ(BallControll::posEnd.y, kLine);
    EXPECT_EQ(gc->posBallFirst, BallControll::posEnd);
    EXPECT_EQ(BallControll::ballEnd, 1);
    EXPECT_EQ(BallControll::ballEndShow, 1);
    EXPECT_EQ(gc->turnsPlayed, 1);
    EXPECT_TRUE(gc->ballEnd);
    EXPECT_EQ(endTurnEvents, 1);
    EXPECT_EQ(BallControll::Listening(), 0);
    // A further second shows that nothing left running ends the turn again.
    Seconds(1);
    EXPECT_EQ(gc->turnsPlayed, 1);
}

// The starts fix the order of landing: the first two drop from y = -3 and y = -2, while the third
// goes up and must come back down. The turn count has to stay 0 through the first two arrivals and
// become 1 on the third.
TEST_F(BallTest, LaterBallsGlideToTheLandingPointAndTheLastOneEndsTheTurnOnce) {
    BuildFrame();
    gc->ballEnd = false;
    gc->shotBall = true;
    BallControll* first = Fire({-2.0f, -3.0f}, {0, -1});
    BallControll* second = Fire({2.5f, -2.0f}, {0, -1});
    BallControll* third = Fire({1.0f, 2.0f}, {0.3f, 1});
    gc->shotBall = false;  // all three fired
    ASSERT_TRUE(RunUntil([&] { return !first->gameObject->activeSelf(); }, 2));
    EXPECT_NEAR(BallControll::posEnd.x, -2.0f, 1e-4f);
    EXPECT_EQ(gc->turnsPlayed, 0);
    // Landing and being home are separate moments: end is set on touching down, while the object
    // stays active until its glide is finished.
    ASSERT_TRUE(RunUntil([&] { return second->end; }, 2));
    EXPECT_TRUE(second->gameObject->activeSelf());  // landed, gliding
    ASSERT_TRUE(RunUntil([&] { return !second->gameObject->activeSelf(); }, 2));
    // The glide finishes exactly on the landing point, with no leftover distance.
    EXPECT_EQ(Vector2(second->transform->position()), BallControll::posEnd);
    EXPECT_EQ(BallControll::ballEnd, 2);
    EXPECT_EQ(gc->turnsPlayed, 0);
    ASSERT_TRUE(RunUntil([&] { return !third->gameObject->activeSelf(); }, 10));
    EXPECT_EQ(BallControll::ballEnd, 3);
    EXPECT_EQ(BallControll::ballEndShow, 3);
    EXPECT_EQ(gc->turnsPlayed, 1);
    EXPECT_EQ(endTurnEvents, 1);
    EXPECT_EQ(BallControll::duplicate, 1);
    Seconds(1);
    EXPECT_EQ(gc->turnsPlayed, 1);
}

TEST_F(BallTest, GlideHomeMovesAtMostTwentyUnitsPerSecond) {
    // Firing counts as unfinished, so the arrival cannot end a turn in the middle of the
    // measurement.
    gc->shotBall = true;
    BallControll::ballEnd = 1;  // someone has landed already
    BallControll::posEnd = {-3.0f, kLine};
    BallControll* ball = Fire({3.0f, kLine}, {1, 0});
    // Rests the body so that the launch velocity adds nothing to the glide; the routine alone
    // moves the ball.
    ball->rgb->Sleep();
    ball->end = true;
    ball->StartCoroutine(ball->MoveEnd());
    Vector3 start = ball->transform->position();
    Frames(6);  // 0.1 s
    float moved = Vector3::Distance(start, ball->transform->position());
    // Six frames at 20 units a second make 2 units. The tolerance of 0.35 is just over one frame's
    // step of 20 / 60 = 0.33.
    EXPECT_NEAR(moved, 20 * 0.1f, 0.35f);
    // The hard limit allows one step more than the frames run: 20 * 7 / 60 = 2.33 units.
    EXPECT_LE(moved, 20 * (6 + 1) * Engine::kHeadlessFrame);
    ASSERT_TRUE(RunUntil([&] { return !ball->gameObject->activeSelf(); }, 1));
    EXPECT_EQ(ball->transform->position(), Vector3(-3.0f, kLine, 0));
}

// With nobody landed, posEnd still holds the launch point of this volley, and recalled balls must
// gather there. The recall and the wait for the end of the turn are separate calls, and the turn
// needs the second one to finish.
TEST_F(BallTest, RecallBeforeAnyLandingBringsEveryBallBackToThisVolleysLaunchPoint) {
    BuildFrame();
    GameControll::totalBall = 5;
    gc->ballEnd = false;
    gc->shotBall = true;
    BallControll::posEnd = {0.5f, kLine};
    gc->posBallFirst = {0.5f, kLine};
    std::vector<BallControll*> balls;
    for (float dx : {-0.5f, 0.1f, 0.6f}) balls.push_back(Fire({0.5f, kLine + 0.3f}, {dx, 1}));
    Seconds(0.3f);
    // The player presses the recall button: firing stops, the event goes out, the wait starts.
    gc->shotBall = false;
    BallControll::RecallAll();
    // The wait gets an object of its own: balls switch off on reaching home, which would stop a
    // routine running on them.
    auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(BallControll::CheckEndTurn());
    for (BallControll* b : balls) {
        EXPECT_TRUE(b->end);
        // With its collider off, a recalled ball cannot be stopped by a brick on the way home.
        EXPECT_FALSE(b->circleBox->enabled());
    }
    // Balls owned, plus those home, less those fired: 5 + 0 - 3 = 2 still unfired. The three
    // arrivals then bring the count back to 5.
    EXPECT_EQ(BallControll::ballEndShow, 5 + 0 - 3);
    ASSERT_TRUE(RunUntil([&] { return gc->turnsPlayed > 0; }, 3));
    for (BallControll* b : balls) EXPECT_FALSE(b->gameObject->activeSelf());
    EXPECT_EQ(BallControll::ballEndShow, 5);  // the balls owned for the next volley
    EXPECT_EQ(BallControll::ballEnd, 3);
    EXPECT_EQ(BallControll::posEnd, Vector2(0.5f, kLine));
    EXPECT_EQ(gc->posBallFirst, Vector2(0.5f, kLine));
    Seconds(0.5f);
    EXPECT_EQ(gc->turnsPlayed, 1);
    EXPECT_EQ(endTurnEvents, 1);
}

// Covers a recall with nothing left to bring back. The only ball landed while firing was still
// going on, so its landing could not end the turn, and no later arrival will come to do it.
// CheckEndTurn has to notice this by itself.
TEST_F(BallTest, RecallWithEveryFiredBallHomeEndsTheTurnThroughTheWait) {
    BuildFrame();
    GameControll::totalBall = 4;
    gc->ballEnd = false;
    gc->shotBall = true;  // firing not finished, so no lander could end the turn
    BallControll* ball = Fire({0, -3.0f}, {0, -1});
    ASSERT_TRUE(RunUntil([&] { return !ball->gameObject->activeSelf(); }, 2));
    EXPECT_EQ(gc->turnsPlayed, 0);
    gc->shotBall = false;
    BallControll::RecallAll();  // no ball is listening any more
    auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(BallControll::CheckEndTurn());
    EXPECT_EQ(gc->turnsPlayed, 0);  // one more frame first
    Frames(2);
    EXPECT_EQ(gc->turnsPlayed, 1);
    EXPECT_EQ(endTurnEvents, 1);
    EXPECT_EQ(BallControll::duplicate, 1);
}

// SpeedUpAll changes the balls in flight, while duplicate sets the launch speed of later ones, so
// the test moves both in step. The late ball starts at 2 * force and the second call takes it to 4
// * force, the same as a ball launched afterwards.
TEST_F(BallTest, SpeedUpDoublesFlyingBallsAndLaterBallsStartFaster) {
    std::vector<BallControll*> flying;
    for (float dx : {-1.0f, 0.0f, 1.0f}) flying.push_back(Fire({dx, 0}, {dx, 1}));
    std::vector<float> speeds;
    // Each ball's own speed is recorded, so the check does not depend on the length of the
    // direction it was fired with.
    for (auto* b : flying) speeds.push_back(b->rgb->velocity().magnitude());
    BallControll::SpeedUpAll();
    BallControll::duplicate = 2;
    for (size_t i = 0; i < flying.size(); ++i)
        EXPECT_NEAR(flying[i]->rgb->velocity().magnitude(), 2 * speeds[i], 1e-3f);
    BallControll* late = Fire({0, kLine}, {0, 1});
    EXPECT_NEAR(late->rgb->velocity().magnitude(), 2 * late->force, 1e-3f);
    BallControll::SpeedUpAll();
    BallControll::duplicate = 4;
    EXPECT_NEAR(late->rgb->velocity().magnitude(), 4 * late->force, 1e-3f);
    EXPECT_NEAR(Fire({0, kLine}, {0, 1})->rgb->velocity().magnitude(), 4 * late->force, 1e-3f);
}

// Balls join and leave the listeners as they are switched on and off. Leaving from different
// places must neither drop another ball nor keep a place for one that has gone.
TEST_F(BallTest, BallsLeavingAndRejoiningInAnyPlaceAreEachSpedUpOnce) {
    std::vector<BallControll*> balls;
    for (float dx : {-1.5f, -0.5f, 0.5f, 1.5f}) balls.push_back(Fire({dx, 0}, {0, 1}));
    for (int gone : {0, 2, 3}) balls[size_t(gone)]->gameObject->SetActive(false);  // first, inner, last
    EXPECT_EQ(BallControll::Listening(), 1);
    balls[2]->gameObject->SetActive(true);
    balls[2]->gameObject->SetActive(true);  // already on: still one place
    EXPECT_EQ(BallControll::Listening(), 2);
    const float speed = balls[1]->rgb->velocity().magnitude();
    BallControll::SpeedUpAll();
    // A ball listed twice would be at four times its speed here, and one lost from the list would
    // still be at its old speed.
    for (int on : {1, 2}) EXPECT_NEAR(balls[size_t(on)]->rgb->velocity().magnitude(), 2 * speed, 1e-3f) << on;
    for (int off : {1, 2}) balls[size_t(off)]->gameObject->SetActive(false);
    EXPECT_EQ(BallControll::Listening(), 0);
    BallControll::SpeedUpAll();  // nobody listening
    balls[0]->gameObject->SetActive(true);
    BallControll::SpeedUpAll();
    // Rejoining gives the normal launch speed again, so only the last call counts, not the two
    // made while this ball was off.
    EXPECT_NEAR(balls[0]->rgb->velocity().magnitude(), 2 * speed, 1e-3f);
}

TEST_F(BallTest, NewVolleyAfterTwoSpeedUpsLaunchesAtNormalSpeed) {
    BuildFrame();
    gc->shotBall = false;
    BallControll::duplicate = 4;
    BallControll* ball = Fire({0, -4.0f}, {0, -1});
    ASSERT_TRUE(RunUntil([&] { return gc->turnsPlayed == 1; }, 2));
    EXPECT_EQ(BallControll::duplicate, 1);
    // The finished volley's counters are cleared by hand, so that the next ball starts a volley of
    // its own.
    BallControll::ballEnd = 0;
    gc->ballShooted = 0;
    BallControll* next = Fire({0, kLine}, {0, 1});
    // Being the same object matters: a speed of four times force left over in it would show in the
    // next check.
    EXPECT_EQ(next, ball);  // the same pooled ball, reused
    EXPECT_NEAR(next->rgb->velocity().magnitude(), next->force, 1e-3f);
}

// A rotator carried down to the floor: a ball gliding home through it is not flung, so it
// arrives and the turn can end.
TEST_F(BallTest, BallGlidingHomeThroughARotatorStillArrives) {
    gc->shotBall = true;
    BallControll::ballEnd = 1;  // someone has landed already
    BallControll::posEnd = {-3.0f, kLine};
    // Placed on the launch line halfway along the glide from x = 3 to x = -3, so the ball has to
    // pass through it.
    Area("Rotator", Layers::Rotator, {0, kLine}, {0.5f, 0.5f});
    BallControll* ball = Fire({3.0f, kLine}, {1, 0});
    ball->rgb->Sleep();
    ball->end = true;
    ball->StartCoroutine(ball->MoveEnd());
    ASSERT_TRUE(RunUntil([&] { return !ball->gameObject->activeSelf(); }, 2)) << "flung while gliding home";
    EXPECT_EQ(ball->transform->position(), Vector3(-3.0f, kLine, 0));
}

// The fling is random, so twelve seeds are tried. The sideways part may go either way, with a size
// from 25 to 35; the upward part stays positive within the same range.
TEST_F(BallTest, RotatorFlingsUpwardWithComponentsBetweenTwentyFiveAndThirtyFive) {
    bool sawLeft = false, sawRight = false;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        GameObject* spinner = Area("Rotator", Layers::Rotator, {0, 0}, {0.5f, 0.5f});
        BallControll* ball = Fire({0, -1.5f}, {0, 1});
        // 20 lies below the smallest fling of 25, so the wait ends on any valid fling and the
        // exact range is checked afterwards.
        ASSERT_TRUE(RunUntil([&] { return ball->rgb->velocity().y > 20; }, 1)) << "seed " << seed;
        Vector2 v = ball->rgb->velocity();
        EXPECT_GE(std::fabs(v.x), 25.0f);
        EXPECT_LE(std::fabs(v.x), 35.0f);
        EXPECT_GE(v.y, 25.0f);
        EXPECT_LE(v.y, 35.0f);
        (v.x > 0 ? sawRight : sawLeft) = true;
        ball->gameObject->SetActive(false);
        Destroy(spinner);
        // Lets the destroyed rotator go before the next seed puts a new one in the same place.
        Frames(1);
    }
    // Both directions must turn up among the twelve seeds, which a fling with a fixed sign would
    // fail.
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
}

TEST_F(BallTest, BallsAtFourTimesTheirSpeedNeverLeaveTheBoard) {
    BuildFrame(/*floorIsBottom=*/false);  // a floor they bounce off, so they fly the whole time
    // Squares on even rows and triangles on odd ones give both straight and slanted bounces. Their
    // value of 100000 keeps them in place for the whole run.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; c += 2)
            if ((r + c) % 3 == 0)
                PlaceBrick(r % 2 ? pools->triagleTopLeftPooler : pools->squarePooler, r * 9 + c, 1, 100000,
                           {3.0f - 0.75f * float(c), -2.41f + 0.75f * float(r)});
    gc->shotBall = true;
    BallControll::duplicate = 4;
    std::vector<BallControll*> balls;
    for (int i = 0; i < 24; ++i) {
        // Runs from 0.15 to 2.99 radians, so the outer balls fly nearly level and the middle ones
        // nearly straight up.
        float a = 0.15f + 2.84f * float(i) / 23.0f;  // fan of angles across the upper half
        balls.push_back(Fire({-2.5f + 5.0f * float(i) / 23.0f, kLine + 0.2f}, {std::cos(a), std::sin(a)}));
    }
    // The limits apply to ball centres. With a radius of 0.1, a centre beyond x = 3.4 or y = 4 is
    // already inside the wall or ceiling.
    const float maxX = 3.4f, maxY = 4.0f, minY = -5.545f;
    // Eight seconds, checked frame by frame, so a ball that slips out and comes back is caught
    // too.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Frames(1);
        for (BallControll* b : balls) {
            Vector3 p = b->transform->position();
            ASSERT_LE(std::fabs(p.x), maxX) << "frame " << frame;
            ASSERT_LE(p.y, maxY) << "frame " << frame;
            ASSERT_GE(p.y, minY) << "frame " << frame;
        }
    }
}

TEST_F(BallTest, RecallOfABallAlreadyGlidingHomeBringsItBackAtTwiceTheSpeed) {
    gc->shotBall = false;
    BallControll::ballEnd = 1;  // another ball has landed
    BallControll::posEnd = {-3.0f, kLine};
    BallControll* ball = Fire({3.0f, kLine}, {1, 0});
    // Set after firing. With one ball home and this one on its way, a third outstanding keeps this
    // arrival from ending the turn.
    gc->ballShooted = 3;  // a third ball is still out
    ball->rgb->Sleep();
    ball->end = true;
    ball->StartCoroutine(ball->MoveEnd());
    Frames(3);
    BallControll::RecallAll();  // the second routine takes its first step at once
    // Measured after the recall, which leaves out the step its routine takes at once.
    Vector3 before = ball->transform->position();
    Frames(3);
    float moved = Vector3::Distance(before, ball->transform->position());
    // Two routines now move the same ball, each at 20 units a second: 2 * 20 * 3 / 60 = 2 units in
    // three frames. The whole way is 6 units, so the ball is still gliding when this is measured.
    EXPECT_NEAR(moved, 2 * 20 * 3 * Engine::kHeadlessFrame, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return !ball->gameObject->activeSelf(); }, 1));
    // Both routines run towards the same arrival, yet the count goes only from 1 to 2.
    EXPECT_EQ(BallControll::ballEnd, 2);  // counted home once
}
