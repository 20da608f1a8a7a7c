// The frame of the board: the bottom line that ends a play, the danger zone and the walls.
#include "BoardFixture.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"

class BoundsTest : public BoardTest {
protected:
    CheckGameEndFail* line = nullptr;
    GameObject* panelContinue = nullptr;
    GameObject* panelEndgame = nullptr;
    GameObject* warning = nullptr;

    void SetUp() override {
        BoardTest::SetUp();
        PlayerPrefs::SetInt("j", 1);
        CheckGameEndFail::checkWatchedVideos = false;
        BackDeviceGame::status = 0;
        ControlEndgame::win = true;
        panelContinue = Hidden("panelContinue");
        panelEndgame = Hidden("panelEndgame");
        warning = GameObject::Create("dangreous");
        GameObject* go = Area("BottomLine", 20, {0, -4.75f}, {6.8f, 0.1f});
        line = go->AddComponent<CheckGameEndFail>();
        line->panelContinue = panelContinue;
        line->panelEndgame = panelEndgame;
        line->dangreous = warning;
        Frames(2);
    }
    // Starts switched off, so finding the object active later proves that the code under test
    // opened it.
    static GameObject* Hidden(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    // A brick of the lowest row, then the board stepped down onto the line.
    void BrickReachesTheLine(int col) {
        PlaceBrick(pools->squarePooler, col, 1, 3, Cell(0, col));
        // Gives the new brick time to build its physics shape before the board is moved.
        Frames(2);
        board->transform->SetPosition(board->transform->position() + Vector3(0, -2.3f, 0));
        Frames(2);
    }
};

TEST_F(BoundsTest, FirstBrickOnTheLineOffersTheContinue) {
    BrickReachesTheLine(4);
    EXPECT_TRUE(panelContinue->activeSelf());
    EXPECT_FALSE(panelEndgame->activeSelf());
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_EQ(CountSound("touch_bottom"), 1);
    // SetUp stored 1, so a 0 here was written when the brick touched the line.
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 0);
    Seconds(1);
    EXPECT_FALSE(panelEndgame->activeSelf());
}

TEST_F(BoundsTest, AfterAContinueTheNextBrickOpensTheEndPanelAsALoss) {
    struct Case {
        GameControll::PlacementIntersAds placement;
        float delay;
    };
    // The placement decides the wait before the end panel: none for AFTER, 0.3 s for BEFORE.
    for (Case c :
         {Case{GameControll::PlacementIntersAds::AFTER, 0}, Case{GameControll::PlacementIntersAds::BEFORE, 0.3f}}) {
        // The helper moves the board down from wherever it stands, so the second case needs the
        // first one's brick and its shift of 2.3 undone.
        pools->OffAllObject();
        board->transform->SetPosition({0, 0, 0});
        panelEndgame->SetActive(false);
        panelContinue->SetActive(false);
        Frames(2);
        gc->placementIntersAds = c.placement;
        CheckGameEndFail::checkWatchedVideos = true;
        BrickReachesTheLine(2);
        EXPECT_FALSE(panelContinue->activeSelf());
        EXPECT_FALSE(ControlEndgame::win);
        EXPECT_EQ(BackDeviceGame::status, 10);
        if (c.delay > 0) {
            // Waits 0.2 s on top of the two frames since the touch, still short of 0.3 s; the 0.1
            // s that follows takes it past.
            Seconds(c.delay - 0.1f);
            EXPECT_FALSE(panelEndgame->activeSelf());
        }
        Seconds(0.1f);  // a wait of 0 s still resumes at the next frame
        EXPECT_TRUE(panelEndgame->activeSelf()) << "delay " << c.delay;
    }
}

TEST_F(BoundsTest, BallCrossingTheLineDoesNothing) {
    Fire({0, -4.0f}, {0, -1});
    // Firing counts as unfinished, so the ball cannot end a turn here.
    gc->shotBall = true;
    Seconds(0.3f);
    EXPECT_FALSE(panelContinue->activeSelf());
    EXPECT_EQ(CountSound("touch_bottom"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("j"), 1);
}

TEST_F(BoundsTest, DangerZoneShowsTheWarningWithItsSound) {
    GameObject* show = Hidden("warningDisplay");
    // Reaches from y = -4.7 up to -3.9, just above the bottom line, so a brick low enough for the
    // line is in the zone as well.
    GameObject* zone = Area("DangerZone", 20, {0, -4.3f}, {6.8f, 0.8f});
    zone->AddComponent<Dangreous>()->showAnim = show;
    Frames(2);
    BrickReachesTheLine(6);  // crosses the zone on the way
    EXPECT_TRUE(show->activeSelf());
    EXPECT_EQ(CountSound("warning"), 1);
}

TEST_F(BoundsTest, WallFlickersWhenABallHitsIt) {
    // Centred at 3.55 with a width of 0.3, its inner face is at x = 3.4, the edge of the board.
    GameObject* wall = Solid("Wall", {3.55f, 0}, {0.3f, 14});
    auto* anim = wall->AddComponent<Animator>();
    AnimationClip idle, flicker;
    flicker.duration = 0.2f;
    flicker.Alpha(0, 1).Alpha(0.2f, 0.5f);
    // A second state to start from, so that the change to wallFlicker can be seen.
    anim->AddState("idle", idle);
    anim->AddState("wallFlicker", flicker);
    wall->AddComponent<WallControl>()->anim = anim;
    gc->shotBall = true;
    Fire({2.0f, 0}, {1, 0});
    ASSERT_TRUE(RunUntil([&] { return anim->currentStateName() == "wallFlicker"; }, 1));
}
