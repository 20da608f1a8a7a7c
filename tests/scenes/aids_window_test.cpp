// The play aids in a real window (SDL's offscreen driver): the finish button mid-volley and the
// board after a finish, the undo arrow and the ghost of the last shot, the aim's path through
// the first brick, the fine-aim magnifier, and the danger outlines. BV_AID_SHOTS=DIR keeps the pictures
// there, BV_AID_WINDOW=WxH sets the window's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayAids.h"
#include "play/PlayFixture.h"
#include "screens/SettingPause.h"
#include "store/PlayOptions.h"
#include "support/Harness.h"
#include "support/WindowedApp.h"

namespace {
struct AidsWindow : WindowedApp {
    TestAssets assets;
    std::string dir;
    void SetUp() override {
        dir = MakeTempDir();
        // Six rows of strong bricks over two of weak ones, three rows above the bottom line.
        Rows strong(6, "1,1,1,1,1,1,1,1,1");
        assets.Map(6, strong + Rows{"1,0,2,0,1,0,2,0,1", "0,1,0,21,0,24,0,1,0"},
                   Rows(6, "50,50,50,50,50,50,50,50,50") + Rows{"9,0,6,0,9,0,6,0,9", "0,9,0,1,0,1,0,9,0"});
        std::string err;
        std::vector<std::string> args = {"--data-dir", dir, "--assets", assets.dir(), "--level", "6", "--seed", "3"};
        if (const char* size = std::getenv("BV_AID_WINDOW")) args.insert(args.end(), {"--window", size});
        if (!BootWindow(args, err)) GTEST_SKIP() << "no offscreen window: " << err;
        ASSERT_TRUE(RunUntil([] { return gc() && gc()->endTurn; }, 10));
    }
    void TearDown() override {
        app.Shutdown();
        std::filesystem::remove_all(dir);
    }
    static GameControll* gc() { return GameControll::instane.get(); }
    void Shot(const std::string& name) { WindowedApp::Shot(name, "BV_AID_SHOTS", dir); }
    static Vector2 Px(Vector2 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    void Fire(Vector2 d, int balls) {
        GameControll::totalBall = balls;
        gc()->direction = d.normalized();
        gc()->StartVolley();
    }
    void FinishTurn() {
        RunUntil([] { return gc()->FinishVolleyOffered() || gc()->ballEnd; }, 10);
        gc()->ButtonFinishVolley();  // when the volley lasted long enough
        ASSERT_TRUE(RunUntil([] { return gc()->endTurn || gc()->panelContinue->activeSelf(); }, 20));
    }
};
}  // namespace

TEST_F(AidsWindow, FinishUndoGhostBrickAimAndDanger) {
    Fire({0.3f, 1}, 60);
    ASSERT_TRUE(RunUntil([] { return gc()->butFinishVolley->activeInHierarchy(); }, 10));
    app.Frame();
    Shot("finish_button");
    gc()->ButtonFinishVolley();
    app.Frame();
    EXPECT_TRUE(gc()->ballEnd || Engine::FastForwarding());
    ASSERT_TRUE(RunUntil([] { return !Engine::FastForwarding(); }, 10));
    app.Frame();
    Shot("after_finish");
    EXPECT_TRUE(gc()->ballEnd);

    ASSERT_TRUE(RunUntil([] { return gc()->endTurn; }, 10));
    RunUntil([] { return false; }, 0.3f);
    EXPECT_TRUE(gc()->butUndo->activeInHierarchy());
    EXPECT_TRUE(gc()->GetComponent<AimAids>()->ghost->enabled());
    Shot("undo_and_ghost");
    // The pause panel offers it too, beside Continue.
    gc()->ButtonPause();
    RunUntil([] { return false; }, 0.5f);
    GameObject* undoOnPause = GameObject::Find("ButUndo");
    ASSERT_NE(undoOnPause, nullptr);
    EXPECT_TRUE(undoOnPause->activeInHierarchy());
    Shot("pause_undo");
    gc()->panelPause->GetComponent<SettingPause>()->ButContinue();
    app.Frame();

    PlayOptions::Set(PlayOptions::aimThroughBrick, true);
    Vector2 p = gc()->posBallFirst, d = Vector2(-0.35f, 1).normalized();
    Input::InjectPointerDown(Px(p + d * 0.8f));
    app.Frame();
    Input::InjectPointerMove(Px(p + d * 1.8f));
    app.Frame();
    app.Frame();
    EXPECT_TRUE(gc()->GetComponent<AimAids>()->brickPath->enabled());
    Shot("brick_aim");
    // Held still, the aim shows the magnifier.
    auto* lens = gc()->GetComponent<FineAimMagnifier>();
    ASSERT_TRUE(RunUntil([lens] { return lens->shown(); }, 2));
    app.Frame();
    Shot("magnifier");
    Input::InjectPointerUp(Px(p + d * 1.8f));
    app.Frame();
    ASSERT_FALSE(gc()->endTurn) << "the release fired";
    FinishTurn();

    // Turns until the next advance would bring bricks onto the bottom line.
    auto* danger = FindObjectOfType<DangerPreview>();
    ASSERT_NE(danger, nullptr);
    auto outlined = [danger] {
        for (SpriteRenderer* o : danger->outlines)
            if (o->gameObject->activeSelf()) return true;
        return false;
    };
    for (int t = 0; t < 4 && !outlined(); ++t) {
        RunUntil(outlined, 0.5f);
        if (outlined() || gc()->panelContinue->activeSelf()) break;
        Fire({0.05f, 1}, 3);
        FinishTurn();
    }
    RunUntil([] { return false; }, 0.4f);
    EXPECT_TRUE(outlined());
    Shot("danger");
}
