// A new player's first minutes across the screens: the cross-promotion panel at the first
// Play only, the music after a finished level, milestones reached through Next, and panels
// that replace one another under the player's thumb.
#include <gtest/gtest.h>

#include "ads/ApplovinMaxController.h"
#include "pieces/ControlSound.h"
#include "platform/audio/Audio.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Controls.h"
#include "play/PlayFixture.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"
#include "screens/SettingPause.h"
#include "screens/StartGame.h"
#include "services/MoreAppController.h"
#include "store/DataString.h"

namespace {
bool AtHome() { return SceneManager::GetActiveScene().name == "Start"; }
bool InPlay() { return GameControll::instane.get() && GameControll::instane->boardLaidOut; }
std::string LabelText(GameObject* button) {
    Text* t = button->GetComponentInChildren<Text>();
    return t ? t->text() : "";
}
ControlEndgame* End(PlayWorld& w) { return w.gc()->panelEndgame->GetComponent<ControlEndgame>(); }
}  // namespace

// Winning 99, Next, winning 100, Next, winning 101: the 100 milestone is sent once, although
// the home screen last read "b" long before.
TEST(Milestone, ReachedThroughNextIsSentOnce) {
    PlayWorld w(99);
    PlayerPrefs::SetInt(DataString::levelUnlock, 99);
    for (int level : {99, 100, 101}) {
        ASSERT_EQ(GameConfig::levelPlaying, level);
        w.gc()->WinGame();
        w.Frames(1);
        End(w)->ButtonNext();
        ASSERT_TRUE(w.RunUntil([&] { return !w.gc()->panelEndgame->activeSelf(); }, 1));
    }
    EXPECT_EQ(w.Sent("\"FINISH_100_LEVEL\""), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(DataString::levelUnlock), 102);
}

// The win stops the music; the home screen and the next level from the list play it again.
TEST(Music, PlaysAgainAtHomeAndInTheNextLevelAfterAWin) {
    PlayWorld w(2);
    AudioSource* music = ControlSound::instance()->bgMusic;
    ASSERT_TRUE(music->isPlaying());
    ControlEndgame::win = true;
    w.gc()->panelEndgame->SetActive(true);
    w.Frames(1);
    EXPECT_FALSE(music->isPlaying()) << "the win sound plays alone";
    End(w)->ButtonClose();
    ASSERT_TRUE(w.RunUntil(AtHome, 2));
    w.Frames(2);
    EXPECT_TRUE(music->isPlaying()) << "home";
    GameConfig::levelPlaying = 3;
    w.harness().Find("panelLoading")->SetActive(true);
    ASSERT_TRUE(w.RunUntil(InPlay, 3));
    EXPECT_TRUE(music->isPlaying()) << "a level from the list";
    // Switched off, nothing brings it back.
    ControlSound::instance()->OffSound();
    music->Stop();
    w.gc()->ButtonPause();
    w.harness().Find("panelPause")->GetComponent<SettingPause>()->ButtonMenu();
    ASSERT_TRUE(w.RunUntil(AtHome, 2));
    w.Frames(2);
    EXPECT_FALSE(music->isPlaying());
}

// Home's Play, the panel two seconds in, back home, Play again: one panel, one event. A second
// run of the app shows it again once.
TEST(MoreGames, OpensAtTheFirstPlayOfARunOnly) {
    GameHarness h;
    auto playFromHome = [&h] {
        ASSERT_TRUE(h.RunUntil(AtHome, 3));
        h.Frames(2);
        h.Click(h.Find("ButtonPlay"));
        CloseFirstHowToPlay(h);
        ASSERT_TRUE(h.RunUntil(InPlay, 3));
        h.Seconds(2.5f);
    };
    auto shows = [&h] {
        int n = 0;
        for (const std::string& l : h.AnalyticsLines()) n += l.find("\"show_more_app\"") != std::string::npos;
        return n;
    };
    playFromHome();
    EXPECT_TRUE(MoreAppController::isShowing);
    h.BackKey();
    h.Frames(1);
    EXPECT_FALSE(MoreAppController::isShowing);
    GameControll::instane->ButtonPause();
    h.Find("panelPause")->GetComponent<SettingPause>()->ButtonMenu();
    playFromHome();
    EXPECT_FALSE(MoreAppController::isShowing) << "the second Play of the run";
    EXPECT_EQ(shows(), 1);
    h.Reopen();
    playFromHome();
    EXPECT_TRUE(MoreAppController::isShowing) << "a new run";
}

// A drag that is held when the panel is due keeps it back until the finger is up.
TEST(MoreGames, WaitsForAHeldDragToEnd) {
    PlayWorld w(0);
    GameControll* gc = w.gc();
    Vector2 from = gc->posBallFirst + Vector2{0, 1.5f};
    Input::InjectPointerDown(PlayWorld::Px(from));
    w.Frames(1);
    Input::InjectPointerMove(PlayWorld::Px(from + Vector2{0.5f, 1}));
    w.Seconds(3);
    EXPECT_FALSE(MoreAppController::isShowing) << "the drag is held";
    EXPECT_TRUE(gc->down);
    Input::InjectPointerUp(PlayWorld::Px(from + Vector2{0.5f, 1}));
    w.Frames(1);
    EXPECT_FALSE(gc->endTurn) << "the release fired the volley";
    w.Seconds(0.3f);
    EXPECT_TRUE(MoreAppController::isShowing) << "after the release";
}

// The continue offer runs out under the player's thumb and the end screen takes its place: a
// tap in the end screen's first 0.3 s does nothing, and its MREC view lies under none of the
// offer's buttons, at any window size. After the pop-in the end screen's buttons work.
TEST(PanelSwap, ALateTapOnTheReplacedContinueOfferDoesNothing) {
    for (const char* window : {"480x800", "540x960", "720x960", "1080x2340", "1440x900"}) {
        SCOPED_TRACE(window);
        GameHarness h({"--panel", "continue", "--window", window});
        ASSERT_TRUE(h.RunUntil([] { return InPlay() && GameControll::instane->panelContinue->activeSelf(); }, 3));
        GameObject* offer = GameControll::instane->panelContinue;
        h.Seconds(0.5f);
        std::vector<ScreenRect> buttons;
        for (Button* b : offer->GetComponentsInChildren<Button>())
            buttons.push_back(b->GetComponent<RectTransform>()->screenRect());
        const Vector2 thumb = h.Find("ButtonContinue")->GetComponent<RectTransform>()->screenRect().center();
        GameObject* end = h.Find("panelEndgame");
        ASSERT_TRUE(h.RunUntil([end] { return end->activeSelf(); }, 6));
        // The thumb arrives just too late, on the offer's Continue and on the end screen's Retry.
        for (Vector2 at : {thumb, h.Find("butReplay")->GetComponent<RectTransform>()->screenRect().center()}) {
            h.PointerDown(at);
            h.Frames(1);
            h.PointerUp(at);
            h.Frames(1);
        }
        EXPECT_TRUE(end->activeSelf());
        EXPECT_EQ(BackDeviceGame::status, 3) << "no button of the end screen took the tap";
        EXPECT_EQ(GameConfig::levelPlaying, 1);

        auto* max = Vorn::Ad::ApplovinMaxController::Instance();
        ASSERT_TRUE(AdNetwork::Unit(max->mrecAdUnitId).visible);
        ScreenRect ad = AdNetwork::ViewRect(max->mrecAdUnitId);
        for (const ScreenRect& r : buttons) {
            bool meets = r.x < ad.x + ad.w && ad.x < r.x + r.w && r.y < ad.y + ad.h && ad.y < r.y + r.h;
            EXPECT_FALSE(meets) << "a button of the offer at " << r.x << "," << r.y << " lies under the MREC view";
        }

        h.Seconds(0.3f);
        h.Click(h.Find("butReplay"));
        EXPECT_TRUE(h.RunUntil([end] { return !end->activeSelf(); }, 1)) << "the end screen takes taps once open";
    }
}

// A fresh install's first Play shows the slides by themselves; their last page's Got it opens
// the first level. They are not shown by themselves again.
TEST(HowToPlayFirst, AFreshInstallSeesTheSlidesOnceBeforeItsFirstLevel) {
    GameHarness h;
    ASSERT_TRUE(h.RunUntil(AtHome, 3));
    h.Frames(2);
    h.Click(h.Find("ButtonPlay"));
    h.Seconds(0.5f);
    HowtoPlay* how = StartGame::homeHowToPlay.get();
    ASSERT_TRUE(how && how->gameObject->activeSelf());
    EXPECT_FALSE(GameControll::instane.get()) << "the level waits for the slides";
    const int pages = int(how->tutos.size());
    EXPECT_FALSE(how->butGotIt->activeSelf());
    for (int i = 1; i < pages; ++i) {
        h.Click(how->butNext);
        h.Frames(1);
    }
    EXPECT_FALSE(how->butNext->activeSelf());
    ASSERT_TRUE(how->butGotIt->activeSelf()) << "the last page ends with Got it";
    EXPECT_EQ(LabelText(how->butGotIt), "Got it");
    h.Click(how->butGotIt);
    ASSERT_TRUE(h.RunUntil(InPlay, 3));
    EXPECT_EQ(GameConfig::levelPlaying, 1);
    h.Reopen();
    ASSERT_TRUE(h.RunUntil(AtHome, 3));
    h.Frames(2);
    h.Click(h.Find("ButtonPlay"));
    ASSERT_TRUE(h.RunUntil(InPlay, 3)) << "no slides the second time";
}
