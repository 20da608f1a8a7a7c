// The sound player: the stored switch on every operation, which sounds restart and which do
// not, muting and unmuting, the end sounds against the music, and one player for the app.
#include "BoardFixture.h"
#include "platform/core/Scene.h"
#include "screens/ControlEndgame.h"
#include "store/DBController.h"
#include "store/DBKey.h"

class SoundTest : public BoardTest {
protected:
    ControlSound* sound = nullptr;

    void SetUp() override {
        BoardTest::SetUp();
        sound = ControlSound::instance();
        ASSERT_NE(sound, nullptr);
        Frames(1);  // its first frame starts the music
    }
    static void SetSwitch(bool on) { DBController::Instance()->SetMUSIC_STATUS(on); }
};

TEST_F(SoundTest, MusicStartsWithThePlayerAndLoops) {
    EXPECT_TRUE(sound->bgMusic->isPlaying());
    EXPECT_TRUE(sound->bgMusic->loop());
    Seconds(sound->bgMusic->clip()->length() + 1);
    EXPECT_TRUE(sound->bgMusic->isPlaying());
}

TEST_F(SoundTest, SwitchOffStartsNothingAndStopsNothing) {
    SetSwitch(false);
    struct Case {
        void (ControlSound::*play)();
        AudioSource* ControlSound::*source;
    };
    using C = ControlSound;
    const Case cases[] = {
        {&C::PlaySoundStart, &C::soundStart},         {&C::PlaySoundTouchItem, &C::soundTouchItem},
        {&C::PlaySoundEndGameFail, &C::soundEndGameFail}, {&C::PlaySoundWarning, &C::soundWarning},
        {&C::PlaySoundButton, &C::soundButton},       {&C::PlaySoundWin, &C::soundWin},
        {&C::PlaySoundTouchBottom, &C::soundTouchBottom}, {&C::PlaySoundBoom, &C::soundBoom},
        {&C::PlaySoundPlusBall, &C::soundPlusBall},   {&C::PlaySoundLazer, &C::soundLazer},
    };
    for (const Case& c : cases) {
        (sound->*c.play)();
        EXPECT_FALSE((sound->*c.source)->isPlaying()) << (sound->*c.source)->name();
    }
    EXPECT_TRUE(SoundsPlayed().empty());
    // The end sounds did not stop the music either, nor does stopping it directly.
    sound->PlayBGMusic(false);
    EXPECT_TRUE(sound->bgMusic->isPlaying());

    sound->bgMusic->Stop();
    sound->PlayBGMusic(true);
    EXPECT_FALSE(sound->bgMusic->isPlaying());
}

TEST_F(SoundTest, TouchAndLaserSoundsAreNotRestartedButOthersAre) {
    struct Case {
        void (ControlSound::*play)();
        AudioSource* ControlSound::*source;
        bool restarts;
    };
    using C = ControlSound;
    const Case cases[] = {
        {&C::PlaySoundTouchItem, &C::soundTouchItem, false}, {&C::PlaySoundLazer, &C::soundLazer, false},
        {&C::PlaySoundButton, &C::soundButton, true},        {&C::PlaySoundBoom, &C::soundBoom, true},
        {&C::PlaySoundPlusBall, &C::soundPlusBall, true},    {&C::PlaySoundWarning, &C::soundWarning, true},
    };
    for (const Case& c : cases) {
        AudioSource* s = sound->*c.source;
        ASSERT_GT(s->clip()->length(), 2 * Engine::kHeadlessFrame) << s->name();
        (sound->*c.play)();
        Frames(1);
        const float reached = s->time();
        ASSERT_GT(reached, 0) << s->name();
        (sound->*c.play)();
        EXPECT_EQ(s->time() < reached, c.restarts) << s->name();
        EXPECT_TRUE(s->isPlaying()) << s->name();
    }
    // Once the touch sound is over, the next hit sounds again.
    Seconds(sound->soundTouchItem->clip()->length());
    SoundsPlayed().clear();
    sound->PlaySoundTouchItem();
    EXPECT_EQ(CountSound("touch_item"), 1);
}

TEST_F(SoundTest, OffThenOnMutesEverySourceAndTheMusicGoesOnFromWhereItGot) {
    Seconds(1);
    const float before = sound->bgMusic->time();
    sound->OffSound();
    EXPECT_EQ(PlayerPrefs::GetInt(DBKey::MUSIC_STATUS, -1), 0);
    for (AudioSource* s : {sound->soundStart, sound->soundTouchItem, sound->soundButton, sound->soundLazer, sound->bgMusic})
        EXPECT_TRUE(s->mute()) << s->name();
    EXPECT_TRUE(sound->bgMusic->isPlaying()) << "muted music keeps running";

    Seconds(2);
    sound->OnSound();
    EXPECT_EQ(PlayerPrefs::GetInt(DBKey::MUSIC_STATUS, -1), 1);
    for (AudioSource* s : {sound->soundStart, sound->soundTouchItem, sound->soundButton, sound->soundLazer, sound->bgMusic})
        EXPECT_FALSE(s->mute()) << s->name();
    EXPECT_NEAR(sound->bgMusic->time(), before + 2, 0.05f);
}

TEST_F(SoundTest, SecondPlayerRemovesItselfAndTheFirstPlaysOn) {
    Seconds(1);
    const float reached = sound->bgMusic->time();
    Weak<GameObject> copy = Instantiate(Templates::SoundPlayer());
    Frames(2);
    EXPECT_FALSE(copy) << "the copy is gone";
    EXPECT_EQ(ControlSound::instance(), sound);
    EXPECT_GT(sound->bgMusic->time(), reached);
}

// In the running game: a won level stops the music for the win sound, and the next level
// brings the music back.
TEST(SoundInPlay, WinStopsTheMusicAndTheNextLevelPlaysItAgain) {
    GameHarness h({"--level", "1"});
    h.Frames(3);
    ControlSound* sound = ControlSound::instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->bgMusic->isPlaying());

    GameObject* panel = h.Find("panelEndgame");
    ASSERT_NE(panel, nullptr);
    ControlEndgame::win = true;
    panel->SetActive(true);
    EXPECT_FALSE(sound->bgMusic->isPlaying());
    EXPECT_TRUE(sound->soundWin->isPlaying());

    h.Click(h.Find("butNext"));
    ASSERT_TRUE(h.RunUntil([&] { return !panel->activeSelf(); }, 2));
    EXPECT_TRUE(sound->bgMusic->isPlaying());
    EXPECT_TRUE(sound->soundStart->isPlaying());
}

TEST(SoundInPlay, OnePlayerServesEveryScene) {
    GameHarness h({"--level", "1"});
    h.Frames(3);
    ControlSound* sound = ControlSound::instance();
    ASSERT_NE(sound, nullptr);
    SceneManager::LoadScene(1);
    h.Frames(3);
    EXPECT_EQ(ControlSound::instance(), sound);
    EXPECT_EQ(int(FindObjectsOfType<ControlSound>(true).size()), 1);
    EXPECT_TRUE(sound->bgMusic->isPlaying());
}

TEST(SoundInPlay, StoredSwitchOffKeepsTheGameSilent) {
    GameHarness h({"--level", "1"});
    h.Frames(2);
    PlayerPrefs::SetInt(DBKey::MUSIC_STATUS, 0);
    h.Reopen({"--level", "1"});
    h.Frames(3);
    ControlSound* sound = ControlSound::instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->bgMusic->isPlaying());
    EXPECT_FALSE(sound->soundStart->isPlaying());
    EXPECT_FALSE(sound->bgMusic->mute()) << "the stored switch does not mute at start";
}
