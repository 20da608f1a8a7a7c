// One undo a play: after a turn the board, balls, launch point, score and stars come back as
// they were before the volley; once only; not after the continue, a win or a loss; kept across
// closing and reopening, written in one transaction with its save.
#include <sqlite3.h>

#include "pieces/BallControll.h"
#include "play/UndoFixture.h"
#include "store/PlayOptions.h"

namespace {
std::string LabelText(GameObject* button) {
    Text* t = button ? button->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text() : std::string();
}
}  // namespace

TEST(Undo, AfterATurnPutsEverythingBackOnceAndSurvivesReopening) {
    PlayWorld w(6, 3, "", UndoAssets().dir());
    PlayerPrefs::SetInt("b", 6);  // a player who has reached level 6: only its save is resumed
    GameControll* gc = w.gc();
    EXPECT_FALSE(gc->UndoOffered()) << "nothing to undo before the first turn";
    TurnState before = TurnStateOf(gc);
    PlayTurn(w, {0.25f, 1});
    TurnState after = TurnStateOf(gc);
    ASSERT_NE(after.score, before.score) << "the volley scored";
    ASSERT_TRUE(gc->UndoOffered());
    w.Frames(1);
    EXPECT_TRUE(gc->butUndo->activeInHierarchy()) << "the arrow by the launch marker";
    EXPECT_EQ(PlayerPrefs::GetInt(PlayOptions::undoState), 0);
    EXPECT_NE(PlayerPrefs::GetString(PlayOptions::undoPoint), "") << "stored with the turn's save";

    // Closed and opened again: the undo is still there, and taken back it restores the board.
    w.Reopen(0);
    gc = w.gc();
    ASSERT_TRUE(gc->UndoOffered()) << "the resumed play keeps its undo";
    int commits = 0;
    sqlite3_commit_hook(
        PlayerPrefs::Connection(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    w.harness().Click(gc->butUndo);
    sqlite3_commit_hook(PlayerPrefs::Connection(), nullptr, nullptr);
    EXPECT_EQ(commits, 1) << "the undo, its mark and its save in one transaction";
    EXPECT_EQ(TurnStateOf(gc), before);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayOptions::undoState), 1);
    EXPECT_EQ(PlayerPrefs::GetString(PlayOptions::undoPoint), "");
    EXPECT_EQ(PlayerPrefs::GetInt("d"), before.score);
    EXPECT_EQ(PlayerPrefs::GetInt("f"), before.balls);
    EXPECT_EQ(w.Sent("\"undo_turn\""), 1);

    // A second undo is refused, now and after another turn, and after reopening.
    EXPECT_FALSE(gc->UndoOffered());
    gc->ButtonUndo();
    EXPECT_EQ(TurnStateOf(gc), before);
    PlayTurn(w, {-0.3f, 1});
    EXPECT_FALSE(gc->UndoOffered());
    w.Reopen(0);
    EXPECT_FALSE(w.gc()->UndoOffered());
    EXPECT_EQ(w.Sent("\"undo_turn\""), 1);
}

TEST(Undo, NotOfferedAfterTheContinueAWinOrWithTheSettingOff) {
    {  // the continue taken: the move-up ends the play's undo
        PlayWorld w(6, 3, "", UndoAssets().dir());
        GameControll* gc = w.gc();
        PlayTurn(w, {0.25f, 1});
        ASSERT_TRUE(gc->UndoOffered());
        gc->FinishAds();
        w.RunUntil([gc] { return !gc->boardAdvancing && gc->endTurn; }, 5);
        w.Seconds(1.5f);
        EXPECT_FALSE(gc->UndoOffered());
        EXPECT_EQ(PlayerPrefs::GetInt(PlayOptions::undoState), 2);
        PlayTurn(w, {0.25f, 1});
        EXPECT_FALSE(gc->UndoOffered());
    }
    {  // a win
        PlayWorld w(7, 3, "", UndoAssets().dir());
        GameControll* gc = w.gc();
        w.Shoot({0, 1});
        w.RunUntil([gc] { return gc->panelEndgame->activeSelf(); }, 30);
        ASSERT_TRUE(gc->panelEndgame->activeSelf());
        EXPECT_FALSE(gc->UndoOffered());
    }
    {  // the setting off
        PlayWorld w(6, 3, "", UndoAssets().dir());
        PlayOptions::Set(PlayOptions::undoOff, true);
        PlayTurn(w, {0.25f, 1});
        EXPECT_FALSE(w.gc()->UndoOffered());
        PlayOptions::Set(PlayOptions::undoOff, false);
        EXPECT_TRUE(w.gc()->UndoOffered());
    }
}

// A loss: bricks down to the bottom line open the continue offer, and with it no undo.
TEST(Undo, NotOfferedAtALoss) {
    TestAssets a;
    Rows full(9, "1,1,1,1,1,1,1,1,1"), strong(9, "99,99,99,99,99,99,99,99,99");
    a.Map(6, full, strong);
    PlayWorld w(6, 3, "", a.dir());
    GameControll* gc = w.gc();
    bool lost = false;
    for (int t = 0; t < 6 && !lost; ++t) {
        w.Shoot({0.1f, 1});
        lost = w.RunUntil([gc] { return gc->panelContinue->activeSelf() || gc->panelEndgame->activeSelf(); }, 60);
        if (!lost) {
            ASSERT_TRUE(w.WaitForAim(60));
            lost = w.RunUntil([gc] { return gc->panelContinue->activeSelf(); }, 1.5f);
        }
    }
    ASSERT_TRUE(lost) << "the bricks reached the bottom line";
    EXPECT_FALSE(gc->UndoOffered());
}

// The aids' settings: on the settings panel, each flipped by its button, kept across a restart;
// the faster speed-up comes at 2 s and 5 s.
TEST(PlayAidsSettings, FlipPersistAndTheFasterSpeedUp) {
    std::string data = MakeTempDir();
    // Flipped through the panel's buttons.
    GameHarness h({"--data-dir", data});
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("ButtonSetting") && h.Find("ButtonSetting")->activeInHierarchy(); }, 3));
    h.Frames(2);
    h.Click(h.Find("ButtonSetting"));
    h.Seconds(1);
    for (const char* b : {"ButtonAidUndo", "ButtonAidSpeed", "ButtonAidAim"}) {
        h.Click(h.Find(b));
        h.Frames(2);
    }
    EXPECT_EQ(LabelText(h.Find("ButtonAidUndo")), "Undo: Off");
    EXPECT_EQ(LabelText(h.Find("ButtonAidSpeed")), "Speed-up: Faster");
    EXPECT_EQ(LabelText(h.Find("ButtonAidAim")), "Aim line: Through the first brick");
    h.Reopen({"--data-dir", data, "--level", "1"});
    EXPECT_FALSE(PlayOptions::UndoOn());
    EXPECT_TRUE(PlayOptions::SpeedFaster());
    EXPECT_TRUE(PlayOptions::AimThroughBrick());
    ASSERT_TRUE(h.RunUntil([] { return GameControll::instane.get() && GameControll::instane->endTurn; }, 3));
    GameControll* gc = GameControll::instane.get();
    GameControll::totalBall = 200;
    gc->direction = Vector2(0.3f, 1).normalized();
    gc->StartVolley();
    float t0 = Time::time;
    h.RunUntil([] { return BallControll::duplicate == 2; }, 10);
    EXPECT_NEAR(Time::time - t0, 2.0f, 0.05f);
    h.RunUntil([] { return BallControll::duplicate == 4; }, 10);
    EXPECT_NEAR(Time::time - t0, 5.0f, 0.05f);
    h.Close();
    std::filesystem::remove_all(data);
}

// The desktop keys: each frame an arrow is held turns the aim by 0.25 degrees, Space fires along it.
TEST(AimKeys, ArrowsTurnTheAimAndSpaceFires) {
    PlayWorld w(6, 3, "", UndoAssets().dir());
    GameControll* gc = w.gc();
    Input::InjectKeyDown(KeyCode::LeftArrow);
    w.Frames(40);
    Input::InjectKeyUp(KeyCode::LeftArrow);
    w.Frames(1);
    EXPECT_TRUE(gc->endTurn) << "turning fires nothing";
    Input::InjectKey(KeyCode::Space);
    w.Frames(1);
    ASSERT_FALSE(gc->endTurn) << "Space fired";
    float deg = std::atan2(gc->direction.y, gc->direction.x) * Mathf::Rad2Deg;
    EXPECT_NEAR(deg, 90 + 0.25f * 40, 0.3f);
}
