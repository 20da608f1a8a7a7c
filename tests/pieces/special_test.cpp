// Lasers, the rotator and the extra-ball pickup, crossed by real balls under physics: what
// they fire, what they write into the controller's lists and when they leave the board.
#include "BoardFixture.h"
#include "pieces/Effects.h"
#include "pieces/SpecialPieces.h"
#include "platform/render/Render.h"

namespace {
constexpr int kRow = 4, kCol = 4;  // where the piece under test sits
}

class SpecialTest : public BoardTest {
protected:
    // A special piece from `pool` for cell `cell`, placed and activated as the spawner does.
    template <class T>
    T* Place(ObjectPooler* pool, int code, int row = kRow, int col = kCol) {
        const int cell = CellIndex(row, col);
        GameControll::keysDim[size_t(cell)] = code;
        GameObject* go = pool->GetPooledObject();
        go->transform->SetPosition({Cell(row, col).x, Cell(row, col).y, 0});
        T* piece = go->GetComponent<T>();
        piece->stt = cell;
        go->SetActive(true);
        return piece;
    }

    // Fires a ball straight up through the piece's column; no ceiling, so it passes once.
    BallControll* Through(Component* piece, float below = 1.5f) {
        Vector3 p = piece->transform->position();
        return Fire({p.x, p.y - below}, {0, 1});
    }
    // Steps until the ball is above the piece (it has passed through).
    void Pass(BallControll* ball, Component* piece) {
        const float y = piece->transform->position().y + 0.5f;
        ASSERT_TRUE(RunUntil([&] { return ball->transform->position().y > y; }, 2)) << "the ball never got past";
        Frames(2);
    }
    static void EndTheTurn() { BallControll::eventEndTurn.Invoke(); }

    static int Code(int cell) { return GameControll::keysDim[size_t(cell)]; }
    // Pushes the whole board up into a clearing area above it.
    void MoveIntoClearing() {
        Area("Clearing", Layers::Clearing, {0, 6.0f}, {7, 3});
        Frames(2);
        board->transform->SetPosition({0, 4.0f, 0});
        Frames(2);
    }
};

TEST_F(SpecialTest, CrossLaserCrossedOnceFiresOneBeamEachWayAndPlaysItsStateOnce) {
    Item* inRow = PlaceBrick(pools->squarePooler, CellIndex(kRow, 0), 1, 5, Cell(kRow, 0));
    Item* inColumn = PlaceBrick(pools->squarePooler, CellIndex(1, kCol), 1, 5, Cell(1, kCol));
    Item* elsewhere = PlaceBrick(pools->squarePooler, CellIndex(1, 0), 1, 5, Cell(1, 0));
    auto* laser = Place<ItemLaser>(pools->laserCrossPooler, 20);
    int fired = 0;
    laser->anim->onComplete.Add([&] { fired += laser->anim->currentStateName() == "lazerCross"; });
    Frames(2);
    // From between the column's two bricks, so the ball itself touches none of them.
    Pass(Through(laser, 0.6f), laser);
    Seconds(0.5f);

    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(laser->active);
    EXPECT_EQ(CountSound("lazer"), 1);
    EXPECT_EQ(inRow->value, 4);
    EXPECT_EQ(inColumn->value, 4);
    EXPECT_EQ(elsewhere->value, 5);
    // The beams' places: across at the laser's height, along its column through the middle.
    GameObject* h = pools->effectLazerHorizontalPooler->At(0);
    GameObject* v = pools->effectLazerVerticalPooler->At(0);
    EXPECT_EQ(h->transform->position(), Vector3(0, Cell(kRow, kCol).y, 0));
    EXPECT_EQ(v->transform->position(), Vector3(Cell(kRow, kCol).x, 0.59f, 0));
    EXPECT_EQ(pools->effectLazerHorizontalPooler->At(1)->activeSelf() ||
                  pools->effectLazerVerticalPooler->At(1)->activeSelf(),
              false);
}

TEST_F(SpecialTest, HorizontalLaserCrossedByThreeBallsFiresThreeBeamsAndIsGoneAfterTheTurn) {
    Item* brick = PlaceBrick(pools->squarePooler, CellIndex(kRow, 8), 1, 5, Cell(kRow, 8));
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18);
    Frames(2);
    for (int i = 0; i < 3; ++i) {
        Pass(Through(laser), laser);
        Seconds(0.3f);  // each beam has switched itself off before the next one
    }
    EXPECT_EQ(brick->value, 2);
    EXPECT_EQ(CountSound("lazer"), 3);
    EXPECT_EQ(ActiveCount(pools->effectLazerVerticalPooler), 0);
    EXPECT_TRUE(laser->gameObject->activeSelf()) << "stays until the turn ends";

    EndTheTurn();
    EXPECT_FALSE(laser->gameObject->activeSelf());
    EXPECT_EQ(Code(laser->stt), 0);
    EXPECT_EQ(BallControll::eventEndTurn.Count(), 1) << "only the fixture's own counter is left";
}

TEST_F(SpecialTest, BallsCloseTogetherFireABeamEachAtOnce) {
    Item* brick = PlaceBrick(pools->squarePooler, CellIndex(kRow, 0), 1, 9, Cell(kRow, 0));
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18);
    Frames(2);
    for (int i = 0; i < 3; ++i) {
        Through(laser);
        Frames(5);
    }
    Frames(15);
    EXPECT_EQ(brick->value, 6);
    EXPECT_EQ(CountSound("lazer"), 1) << "a laser sound still playing is not restarted";
}

// Balls entering a laser in the same step fire beams on one course: one object stands for
// them, drawn once per beam, and every brick it crosses takes a hit per beam while it stands.
TEST_F(SpecialTest, BeamsFiredInOneStepShareAnObjectThatHitsOncePerBeam) {
    Item* sturdy = PlaceBrick(pools->squarePooler, CellIndex(kRow, 0), 1, 9, Cell(kRow, 0));
    Item* weak = PlaceBrick(pools->squarePooler, CellIndex(kRow, 8), 1, 2, Cell(kRow, 8));
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18);
    Frames(2);
    Vector3 p = laser->transform->position();
    for (float dx : {-0.1f, 0.0f, 0.1f}) Fire({p.x + dx, p.y - 1.5f}, {0, 1});
    ASSERT_TRUE(RunUntil([&] { return ActiveCount(pools->effectLazerHorizontalPooler) > 0; }, 2));
    ASSERT_EQ(ActiveCount(pools->effectLazerHorizontalPooler), 1);
    auto* beam = pools->effectLazerHorizontalPooler->At(0)->GetComponent<OffGameObject>();
    EXPECT_EQ(beam->copies(), 3);
    for (auto* r : beam->gameObject->GetComponentsInChildren<SpriteRenderer>()) EXPECT_EQ(r->copies(), 3);
    Seconds(0.5f);
    EXPECT_EQ(sturdy->value, 6);
    EXPECT_FALSE(weak->gameObject->activeSelf());
    EXPECT_EQ(weak->value, 0) << "no hit after it broke";

    // A later beam is an object of its own, drawn once.
    Pass(Through(laser), laser);
    ASSERT_EQ(ActiveCount(pools->effectLazerHorizontalPooler), 1);
    beam = pools->effectLazerHorizontalPooler->At(0)->GetComponent<OffGameObject>();
    EXPECT_EQ(beam->copies(), 1);
    Seconds(0.5f);
    EXPECT_EQ(sturdy->value, 5);
}

// Beams of later steps on one course: each does what it does (a hit per beam), but only the
// newest is drawn, as the copies of the fading ones under it and its own; once they are gone,
// a beam on the course is drawn by itself again.
TEST_F(SpecialTest, ABeamOverFadingOnesOnItsCourseIsTheOneDrawn) {
    Item* brick = PlaceBrick(pools->squarePooler, CellIndex(kRow, 0), 1, 9, Cell(kRow, 0));
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18);
    Frames(2);
    ObjectPooler* beams = pools->effectLazerHorizontalPooler;
    auto drawn = [](GameObject* beam) {
        int on = 0, copies = 0;
        for (auto* r : beam->GetComponentsInChildren<SpriteRenderer>(true)) {
            on += r->enabled();
            copies = std::max(copies, r->enabled() ? r->copies() : 0);
        }
        return std::pair{on, copies};
    };
    std::vector<GameObject*> order;  // the beams as they came on
    auto note = [&] {
        for (int k = 0; k < beams->Count(); ++k)
            if (GameObject* b = beams->At(k);
                b->activeSelf() && std::find(order.begin(), order.end(), b) == order.end())
                order.push_back(b);
        return ActiveCount(beams) == 3;
    };
    for (int i = 0; i < 3; ++i) {
        Through(laser);
        for (int f = 0; f < 5; ++f, note()) Frames(1);
    }
    ASSERT_TRUE(RunUntil(note, 2));
    ASSERT_EQ(order.size(), 3u);
    ASSERT_EQ(ActiveCount(beams), 3) << "the older beams still stand";
    EXPECT_EQ(drawn(order[0]).first, 0);
    EXPECT_EQ(drawn(order[1]).first, 0);
    EXPECT_EQ(drawn(order[2]), (std::pair{2, 3})) << "the band and its core, as three beams";
    Seconds(0.5f);
    EXPECT_EQ(brick->value, 6) << "a hit per beam";

    Pass(Through(laser), laser);
    ASSERT_EQ(ActiveCount(beams), 1);
    for (int k = 0; k < beams->Count(); ++k)
        if (beams->At(k)->activeSelf()) EXPECT_EQ(drawn(beams->At(k)), (std::pair{2, 1}));
}

TEST_F(SpecialTest, UntouchedPiecesStayThroughTurnEndsWithTheirCells) {
    auto* laser = Place<ItemLaser>(pools->laserVerticalPooler, 19, kRow, 2);
    auto* xoay = Place<ItemXoay>(pools->xoayPooler, 24, kRow, 6);
    Frames(2);
    EndTheTurn();
    EndTheTurn();
    EXPECT_TRUE(laser->gameObject->activeSelf());
    EXPECT_TRUE(xoay->gameObject->activeSelf());
    EXPECT_EQ(Code(laser->stt), 19);
    EXPECT_EQ(Code(xoay->stt), 24);
}

TEST_F(SpecialTest, TouchedPieceThatVanishedInTheClearingAreaStillEmptiesItsCellAtTheTurnEnd) {
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18, kRow, 2);
    auto* xoay = Place<ItemXoay>(pools->xoayPooler, 24, kRow, 6);
    auto* idle = Place<ItemLaser>(pools->laserVerticalPooler, 19, kRow + 1, 0);
    Frames(2);
    Pass(Through(laser), laser);
    Pass(Through(xoay), xoay);
    MoveIntoClearing();
    ASSERT_FALSE(laser->gameObject->activeSelf());
    ASSERT_FALSE(xoay->gameObject->activeSelf());
    ASSERT_FALSE(idle->gameObject->activeSelf());
    EXPECT_EQ(Code(laser->stt), 18) << "vanishing alone leaves the cell";

    EndTheTurn();
    EXPECT_EQ(Code(laser->stt), 0);
    EXPECT_EQ(Code(xoay->stt), 0);
    EXPECT_EQ(Code(idle->stt), 19);
}

TEST_F(SpecialTest, TouchedLaserSwitchedOffWithThePoolsLeavesTheNextBoardAlone) {
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18);
    Frames(2);
    Pass(Through(laser), laser);
    pools->OffAllObject();                // the play is left in the middle of the volley
    GameControll::keysDim.assign(81, 1);  // the next level's board
    EndTheTurn();
    EXPECT_EQ(Code(laser->stt), 1);
}

TEST_F(SpecialTest, ReusedPieceListensToTheTurnEndOnce) {
    auto* laser = Place<ItemLaser>(pools->laserHorizontalPooler, 18);
    Frames(2);
    MoveIntoClearing();  // vanished untouched: still listening
    board->transform->SetPosition({0, 0, 0});
    Frames(2);
    laser->gameObject->SetActive(true);  // handed out again
    EXPECT_EQ(BallControll::eventEndTurn.Count(), 2);
}

TEST_F(SpecialTest, PickupCollectedByTheFirstBallOnlyAddsOneBall) {
    GameControll::totalBall = 5;
    BallControll::ballEndShow = 1;
    auto* plus = Place<ItemPlusBall>(pools->plusBallPooler, 21);
    Frames(2);
    BallControll* first = Through(plus);
    Frames(3);
    BallControll* second = Through(plus);
    Pass(first, plus);
    Pass(second, plus);

    EXPECT_EQ(GameControll::totalBall, 6);
    EXPECT_EQ(BallControll::ballEndShow, 2);
    EXPECT_EQ(Code(plus->stt), 0);
    EXPECT_FALSE(plus->gameObject->activeSelf());
    EXPECT_EQ(CountSound("plus_ball"), 1);
    ASSERT_EQ(ActiveCount(pools->effectPlusBallPooler), 1);
    EXPECT_EQ(pools->effectPlusBallPooler->At(0)->transform->position(), plus->transform->position());
    EXPECT_GT(second->rgb->velocity().y, 10) << "a pickup never stops a ball";
}

TEST_F(SpecialTest, PickupInTheClearingAreaVanishesAndKeepsItsCode) {
    GameControll::totalBall = 5;
    auto* plus = Place<ItemPlusBall>(pools->plusBallPooler, 21);
    MoveIntoClearing();
    EXPECT_FALSE(plus->gameObject->activeSelf());
    EXPECT_EQ(Code(plus->stt), 21);
    EXPECT_EQ(GameControll::totalBall, 5);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(SpecialTest, RotatorEnteredFlingsTheBallUpAndIsGoneAfterTheTurn) {
    auto* xoay = Place<ItemXoay>(pools->xoayPooler, 24);
    Frames(2);
    BallControll* ball = Through(xoay);
    ASSERT_TRUE(RunUntil([&] { return xoay->active; }, 2));
    Vector2 v = ball->rgb->velocity();
    EXPECT_GE(v.y, 25);
    EXPECT_LE(v.y, 35);
    EXPECT_GE(std::fabs(v.x), 25);
    EXPECT_LE(std::fabs(v.x), 35);
    EXPECT_TRUE(xoay->gameObject->activeSelf());

    EndTheTurn();
    EXPECT_FALSE(xoay->gameObject->activeSelf());
    EXPECT_EQ(Code(xoay->stt), 0);
}

TEST_F(SpecialTest, ThrownBallTrailsAStreakBehindItThatFadesAway) {
    auto* xoay = Place<ItemXoay>(pools->xoayPooler, 24);
    Frames(2);
    BallControll* ball = Through(xoay);
    auto* fx = ball->GetComponent<BallSprites>();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->streak().enabled) << "no streak before the throw";
    ASSERT_TRUE(RunUntil([&] { return xoay->active; }, 2));
    Frames(3);
    ASSERT_TRUE(fx->streak().enabled);
    // Behind the ball, along its flight, no longer than the way flown since the rotator.
    const Vector2 v = ball->rgb->velocity().normalized();
    const Vector2 back = Vector2(fx->PartPosition(fx->streakPart)) - Vector2(ball->transform->position());
    EXPECT_LT(Vector2::Dot(back.normalized(), v), -0.99f);
    EXPECT_LE(fx->streak().size.x, Vector2::Distance(ball->transform->position(), xoay->transform->position()) + 0.3f);
    Seconds(BallSprites::kSeconds);
    EXPECT_FALSE(fx->streak().enabled);

    // A ball launched at a normal speed never streaks.
    BallControll* plain = Fire({-2, -4}, {0, 1});
    Frames(10);
    EXPECT_FALSE(plain->GetComponent<BallSprites>()->streak().enabled);
}

TEST_F(SpecialTest, RotatorPictureSpinsAt800DegreesASecond) {
    auto* xoay = Place<ItemXoay>(pools->xoayPooler, 24);
    auto* inside = xoay->GetComponentInChildren<InsideItemXoay>();
    ASSERT_NE(inside, nullptr);
    inside->transform->SetLocalRotation(0);
    Frames(30);  // half a second
    EXPECT_NEAR(inside->transform->localRotation(), 400 - 360, 0.01f);
}
