// The volley: balls fired apart, the speed-ups, the recall, the landing point and the single
// turn end.
#include "pieces/BallControll.h"
#include "platform/physics/Physics.h"
#include "play/PlayFixture.h"

namespace {
// Watches the ball pool frame by frame: activation times and launch speeds.
struct BallWatch {
    // One flag per pool slot, holding whether its ball was active at the previous step.
    std::vector<bool> was;
    std::vector<float> times;   // game time of each activation
    std::vector<float> speeds;  // launch speed of each, as a share of the template's
    // Call it after every frame: a launch is seen as a slot going from inactive to active, so a
    // ball that left and came back between two calls would be missed.
    void Step(ObjectPooler* pool) {
        // The pool may have grown since the last step; new slots start as inactive, so a ball
        // already flying in one counts as a launch.
        was.resize(size_t(pool->Count()), false);
        for (int i = 0; i < pool->Count(); ++i) {
            GameObject* b = pool->At(i);
            bool on = b->activeInHierarchy();
            if (on && !was[size_t(i)]) {
                auto* ball = b->GetComponent<BallControll>();
                times.push_back(Time::time);
                // Dividing by the ball's own force makes 1 the normal speed, 2 and 4 the sped-up
                // ones.
                speeds.push_back(ball->rgb->velocity().magnitude() / ball->force);
            }
            was[size_t(i)] = on;
        }
    }
};

// Down and up fall in separate frames, so the button sees a press and then a release at its
// centre.
void Press(PlayWorld& w, GameObject* button) {
    Vector2 c = button->GetComponent<RectTransform>()->screenRect().center();
    Input::InjectPointerDown(c);
    w.Frames(1);
    Input::InjectPointerUp(c);
    w.Frames(1);
}
}  // namespace

TEST(Volley, TwelveBallsLeaveMoreThanAStepApart) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    GameControll::totalBall = 12;
    w.Shoot({0.4f, 1});
    BallWatch watch;
    // The frame limit keeps a volley that never stops firing from hanging the test; the count of
    // 12 below would then fail.
    for (int i = 0; i < 120 && gc->shotBall; ++i) {
        watch.Step(w.pools()->ballPooler);
        w.Frames(1);
    }
    // The loop ends as soon as firing does, before the last frame has been sampled, so a ball
    // launched in that frame is picked up here.
    watch.Step(w.pools()->ballPooler);
    ASSERT_EQ(watch.times.size(), 12u);
    for (size_t i = 1; i < watch.times.size(); ++i)
        EXPECT_GT(watch.times[i] - watch.times[i - 1], 0.08f) << "ball " << i;
    EXPECT_EQ(gc->ballShooted, 12);
    EXPECT_FALSE(gc->shotBall);
    EXPECT_FALSE(gc->ballImageStart->activeSelf()) << "the launch marker leaves with the last ball";
}

TEST(Volley, SpeedUpsAtFiveAndTwelveSeconds) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    GameControll::totalBall = 400;  // still firing after 12 s
    w.Shoot({0.3f, 1});
    float t0 = Time::time;
    BallWatch watch;
    // Times are measured from the shot, not from the previous call, so the frame by which one run
    // overshoots doesn't add up in the next.
    auto runTo = [&](float t) {
        while (Time::time < t0 + t) {
            w.Frames(1);
            watch.Step(w.pools()->ballPooler);
        }
    };
    runTo(4.9f);
    EXPECT_FALSE(gc->x2->activeSelf());
    EXPECT_EQ(BallControll::duplicate, 1);
    // Balls launched from here until the x2 check may have either speed, so they are left out of
    // the speed checks.
    size_t before = watch.speeds.size();
    runTo(5.2f);
    EXPECT_TRUE(gc->x2->activeSelf());
    EXPECT_EQ(gc->txtX2->text(), "x2");
    EXPECT_EQ(BallControll::duplicate, 2);
    size_t afterFirst = watch.speeds.size();
    runTo(11.9f);
    EXPECT_EQ(BallControll::duplicate, 2);
    runTo(12.3f);
    EXPECT_EQ(BallControll::duplicate, 4);
    EXPECT_EQ(gc->txtX2->text(), "x4") << "the indicator names the speed";
    for (size_t i = 0; i < before; ++i) EXPECT_NEAR(watch.speeds[i], 1, 1e-3f) << "ball " << i;
    // Guards the indexing below and makes sure the last ball is a different one from the first
    // ball at double speed.
    ASSERT_GT(watch.speeds.size(), afterFirst + 1);
    EXPECT_NEAR(watch.speeds[afterFirst], 2, 1e-3f);
    EXPECT_NEAR(watch.speeds.back(), 4, 1e-3f);
}

TEST(Volley, ShortTurnHasNoSpeedUp) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    w.Shoot({0, 1});
    bool shown = false;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // Once true it stays true, so an indicator that shows for a moment and is hidden again
            // before the turn ends still fails the test.
            shown = shown || gc->x2->activeSelf() || BallControll::duplicate != 1;
            return gc->turnsPlayed == 1;
        },
        5));
    EXPECT_FALSE(shown);
}

TEST(Volley, RecallAfterThreeOfTen) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    GameControll::totalBall = 10;
    w.Shoot({0.5f, 1});
    // Balls leave one at a time, several frames apart, so polling for exactly three can't skip
    // past it.
    ASSERT_TRUE(w.RunUntil([gc] { return gc->ballShooted == 3; }, 2));
    Press(w, GameObject::Find("ButtonBallComeBack"));
    EXPECT_FALSE(gc->shotBall);
    ASSERT_TRUE(w.RunUntil([gc] { return gc->turnsPlayed == 1; }, 10));
    EXPECT_EQ(gc->ballShooted, 3) << "the other seven are never fired";
    // All ten are counted at the landing point, the three that flew and the seven that stayed
    // behind, and the label agrees.
    EXPECT_EQ(BallControll::ballEndShow, 10);
    EXPECT_EQ(gc->txtSllBallEnd->text(), "x10");
    w.Seconds(1);
    EXPECT_EQ(w.ActiveBalls(), 0);
}

TEST(Volley, FirstLanderFixesTheLaunchPoint) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    w.Shoot({0.45f, 1});
    ASSERT_TRUE(w.RunUntil([gc] { return gc->turnsPlayed == 1; }, 20));
    // Compared exactly: the height is the fixed launch line, not wherever the ball happened to
    // touch down. Only x depends on the shot.
    EXPECT_EQ(gc->posBallFirst.y, -5.445f);
    EXPECT_NE(gc->posBallFirst.x, 0);
    EXPECT_EQ(BallControll::posEnd, gc->posBallFirst);
    Vector3 marker = gc->ballImageEnd->transform->position();
    EXPECT_EQ(Vector2(marker), gc->posBallFirst);
    EXPECT_TRUE(gc->ballImageEnd->activeSelf());
    EXPECT_EQ(gc->txtSllBallEnd->text(), "x3");
    ASSERT_TRUE(w.WaitForAim());
    // Pressed but not released, so the marker is checked while the player is still aiming.
    Input::InjectPointerDown(PlayWorld::Px({0, 0}));
    w.Frames(1);
    EXPECT_EQ(Vector2(gc->ballImageStart->transform->position()), gc->posBallFirst)
        << "the next press puts the launch marker at the landing point";
}

// One way for a volley to end: the number of balls, and when, if at all, the recall is pressed.
struct EndPathCase {
    const char* name;
    int balls;
    int recallAt;  // balls fired when the recall is pressed; -1: no recall, 99: once firing is over
};
void PrintTo(const EndPathCase& c, std::ostream* os) { *os << c.name; }

class TurnEnd : public ::testing::TestWithParam<EndPathCase> {};

TEST_P(TurnEnd, EndsOnce) {
    const EndPathCase& c = GetParam();
    PlayWorld w(1);
    GameControll* gc = w.gc();
    GameControll::totalBall = c.balls;
    int raised = 0;
    BallControll::eventEndTurn.Add([&raised] { ++raised; });
    w.Shoot({0.35f, 1});
    if (c.recallAt >= 0) {
        // With 0 the condition holds at once, so the recall comes before any ball is counted as
        // fired. 99 is a marker, not a count: it waits for firing to stop, so four balls are
        // enough.
        ASSERT_TRUE(w.RunUntil([&] { return c.recallAt == 99 ? !gc->shotBall : gc->ballShooted >= c.recallAt; }, 5));
        Press(w, GameObject::Find("ButtonBallComeBack"));
    }
    // At least one rather than exactly one, so a turn that ended twice gets to the checks below
    // instead of running into the time limit.
    ASSERT_TRUE(w.RunUntil([gc] { return gc->turnsPlayed >= 1; }, 20));
    // Time for a late second end to show up, and for the board to advance before the aiming state
    // is checked.
    w.Seconds(3);
    EXPECT_EQ(gc->turnsPlayed, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(w.ActiveBalls(), 0);
    EXPECT_EQ(BallControll::duplicate, 1);
    EXPECT_TRUE(gc->endTurn) << "the board has advanced and the player aims again";
    EXPECT_TRUE(gc->groupShootBall->activeSelf());
    EXPECT_FALSE(gc->groupBallComeBack->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Paths, TurnEnd,
                         ::testing::Values(EndPathCase{"OneBall", 1, -1}, EndPathCase{"FiveBalls", 5, -1},
                                           EndPathCase{"RecallAfterThree", 10, 3},
                                           EndPathCase{"RecallBeforeTheFirst", 5, 0},
                                           EndPathCase{"RecallOnceAllAreFired", 4, 99}),
                         [](const auto& info) { return std::string(info.param.name); });
