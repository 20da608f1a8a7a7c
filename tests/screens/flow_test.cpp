// A new player's first minutes across the screens: the cross-promotion panel at the first
// Play only, the music after a finished level, milestones reached through Next, and panels
// that replace one another under the player's thumb.
#include <gtest/gtest.h>

#include "pieces/ControlSound.h"
#include "platform/audio/Audio.h"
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
