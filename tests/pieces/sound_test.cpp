// The sound player: the stored switch on every operation, which sounds restart and which do
// not, muting and unmuting, the end sounds against the music, and one player for the app.
#include "BoardFixture.h"
#include "platform/core/Scene.h"
#include "screens/ControlEndgame.h"
#include "store/DBController.h"
#include "store/DBKey.h"
#include "store/SoundLevels.h"

#include <sqlite3.h>

#include <functional>

// One operation of the sound player and the source it plays.
struct SoundCase {
    // Lambdas that capture nothing convert to this plain function pointer, so a row can name an
    // operation before any player is at hand.
    void (*play)(ControlSound*);
    // A pointer to member, resolved against the live player with sound->*source, so a row picks a
    // field without reading it.
    AudioSource* ControlSound::*source;
    // True if a second call during the play starts the sound over. The switch-off table leaves it
    // out because that test never reads it.
    bool restarts = true;
};

// Runs against the app's one player on a test board, with the music already going when a test body
// begins.
class SoundTest : public BoardTest {
protected:
    ControlSound* sound = nullptr;

    void SetUp() override {
        BoardTest::SetUp();
        sound = ControlSound::instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // pointer without checking it again.
        ASSERT_NE(sound, nullptr);
        Frames(1);  // its first frame starts the music
    }
    // Goes straight to the store, so the switch can be tested apart from the muting that OffSound
    // and OnSound bring.
    static void SetSwitch(bool on) { DBController::Instance()->SetMUSIC_STATUS(on); }
};

TEST_F(SoundTest, MusicStartsWithThePlayerAndLoops) {
    EXPECT_TRUE(sound->bgMusic->isPlaying());
    EXPECT_TRUE(sound->bgMusic->loop());
    // One second past the clip's end, where a play that did not loop would already be over.
    Seconds(sound->bgMusic->clip()->length() + 1);
    EXPECT_TRUE(sound->bgMusic->isPlaying());
}

TEST_F(SoundTest, SwitchOffStartsNothingAndStopsNothing) {
    // Set only after SetUp has started the music, so there is a running sound that the calls below
    // could wrongly stop.
    SetSwitch(false);
    using C = ControlSound;
    const SoundCase cases[] = {
        {[](C* s) { s->PlaySoundStart(); }, &C::soundStart},
        {[](C* s) { s->PlaySoundTouchItem(); }, &C::soundTouchItem},
        {[](C* s) { s->PlaySoundEndGameFail(); }, &C::soundEndGameFail},
        {[](C* s) { s->PlaySoundWarning(); }, &C::soundWarning},
        {[](C* s) { s->PlaySoundButton(); }, &C::soundButton},
        {[](C* s) { s->PlaySoundWin(); }, &C::soundWin},
        {[](C* s) { s->PlaySoundTouchBottom(); }, &C::soundTouchBottom},
        {[](C* s) { s->PlaySoundBoom(); }, &C::soundBoom},
        {[](C* s) { s->PlaySoundPlusBall(); }, &C::soundPlusBall},
        {[](C* s) { s->PlaySoundLazer(); }, &C::soundLazer},
    };
    for (const SoundCase& c : cases) {
        c.play(sound);
        // The parentheses are needed because ->* binds more loosely than the -> after it.
        EXPECT_FALSE((sound->*c.source)->isPlaying()) << (sound->*c.source)->name();
    }
    EXPECT_TRUE(SoundsPlayed().empty());
    // The end sounds did not stop the music either, nor does stopping it directly.
    sound->PlayBGMusic(false);
    EXPECT_TRUE(sound->bgMusic->isPlaying());

    // The music has to be silent first, or the next call could not show that it starts nothing.
    sound->bgMusic->Stop();
    sound->PlayBGMusic(true);
    EXPECT_FALSE(sound->bgMusic->isPlaying());
}

TEST_F(SoundTest, TouchAndLaserSoundsAreNotRestartedButOthersAre) {
    using C = ControlSound;
    const SoundCase cases[] = {
        {[](C* s) { s->PlaySoundTouchItem(); }, &C::soundTouchItem, false},
        {[](C* s) { s->PlaySoundLazer(); }, &C::soundLazer, false},
        {[](C* s) { s->PlaySoundButton(); }, &C::soundButton, true},
        {[](C* s) { s->PlaySoundBoom(); }, &C::soundBoom, true},
        {[](C* s) { s->PlaySoundPlusBall(); }, &C::soundPlusBall, true},
        {[](C* s) { s->PlaySoundWarning(); }, &C::soundWarning, true},
    };
    for (const SoundCase& c : cases) {
        AudioSource* s = sound->*c.source;
        // The clip must still be sounding at the second call. Had it ended, even a sound that is
        // not restarted would begin again from zero and the comparison below would mislead.
        ASSERT_GT(s->clip()->length(), 2 * Engine::kHeadlessFrame) << s->name();
        c.play(sound);
        Frames(1);
        const float reached = s->time();
        // At zero, no later time could be smaller and a restart would go unseen.
        ASSERT_GT(reached, 0) << s->name();
        c.play(sound);
        // No frame runs between the two readings, so a sound left alone still reads exactly the
        // reached time, while a restarted one has dropped back below it.
        EXPECT_EQ(s->time() < reached, c.restarts) << s->name();
        EXPECT_TRUE(s->isPlaying()) << s->name();
    }
    // Once the touch sound is over, the next hit sounds again.
    Seconds(sound->soundTouchItem->clip()->length());
    // Drops what the loop above played, so the count of one can only come from the next call.
    SoundsPlayed().clear();
    sound->PlaySoundTouchItem();
    EXPECT_EQ(CountSound("touch_item"), 1);
}

TEST_F(SoundTest, OffThenOnMutesEverySourceAndTheMusicGoesOnFromWhereItGot) {
    Seconds(1);
    const float before = sound->bgMusic->time();
    sound->OffSound();
    EXPECT_EQ(PlayerPrefs::GetInt(DBKey::MUSIC_STATUS, -1), 0);
    for (AudioSource* s :
         {sound->soundStart, sound->soundTouchItem, sound->soundButton, sound->soundLazer, sound->bgMusic})
        EXPECT_TRUE(s->mute()) << s->name();
    EXPECT_TRUE(sound->bgMusic->isPlaying()) << "muted music keeps running";

    Seconds(2);
    sound->OnSound();
    EXPECT_EQ(PlayerPrefs::GetInt(DBKey::MUSIC_STATUS, -1), 1);
    for (AudioSource* s :
         {sound->soundStart, sound->soundTouchItem, sound->soundButton, sound->soundLazer, sound->bgMusic})
        EXPECT_FALSE(s->mute()) << s->name();
    EXPECT_NEAR(sound->bgMusic->time(), before + 2, 0.05f);
}

TEST_F(SoundTest, SecondPlayerRemovesItselfAndTheFirstPlaysOn) {
    Seconds(1);
    const float reached = sound->bgMusic->time();
    // The weak handle turns false once the object is destroyed, which a raw pointer could not
    // report.
    Weak<GameObject> copy = Instantiate(Templates::SoundPlayer());
    Frames(2);
    EXPECT_FALSE(copy) << "the copy is gone";
    EXPECT_EQ(ControlSound::instance(), sound);
    // A restart by the copy would have put the time back to about two frames, far below the second
    // already reached.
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

    h.Seconds(0.35f);  // the panel takes taps once it has opened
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
    // The pointer taken before the load is compared afterwards, so a player rebuilt by the new
    // scene would show up as a different object or a second one.
    SceneManager::LoadScene(1);
    h.Frames(3);
    EXPECT_EQ(ControlSound::instance(), sound);
    EXPECT_EQ(int(FindObjectsOfType<ControlSound>(true).size()), 1);
    EXPECT_TRUE(sound->bgMusic->isPlaying());
}

TEST(SoundInPlay, StoredSwitchOffKeepsTheGameSilent) {
    GameHarness h({"--level", "1"});
    h.Frames(2);
    // Written while the first run is open and followed by a reopening, so the player meets the
    // switch already off when it starts.
    PlayerPrefs::SetInt(DBKey::MUSIC_STATUS, 0);
    h.Reopen({"--level", "1"});
    h.Frames(3);
    ControlSound* sound = ControlSound::instance();
    ASSERT_NE(sound, nullptr);
    // With the switch on, the same start has the music playing after three frames, as the win test
    // asserts.
    EXPECT_FALSE(sound->bgMusic->isPlaying());
    EXPECT_FALSE(sound->soundStart->isPlaying());
    EXPECT_FALSE(sound->bgMusic->mute()) << "the stored switch does not mute at start";
}

// Music and effects each on or off beside the one switch: the switch off silences both, and
// with it on each setting silences its own part only. Set in any order, read the same.
TEST_F(SoundTest, MusicAndEffectsSettingsBesideTheOneSwitch) {
    struct Case {
        bool sw, music, effects;
        bool musicHeard, effectsHeard;
    };
    const Case cases[] = {
        {true, true, true, true, true},     {true, false, true, false, true},  {true, true, false, true, false},
        {true, false, false, false, false}, {false, true, true, false, false}, {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.sw << " music " << c.music << " effects " << c.effects);
        sound->SetMusicOn(c.music);
        sound->SetEffectsOn(c.effects);
        c.sw ? sound->OnSound() : sound->OffSound();
        EXPECT_EQ(PlayerPrefs::GetInt(SoundLevels::musicOff, -1), c.music ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt(SoundLevels::effectsOff, -1), c.effects ? 0 : 1);
        EXPECT_EQ(sound->bgMusic->isPlaying() && !sound->bgMusic->mute(), c.musicHeard);
        SoundsPlayed().clear();
        sound->PlaySoundBoom();
        sound->PlaySoundButton();
        EXPECT_EQ(CountSound("boom") + CountSound("button"), c.effectsHeard ? 2 : 0);
        EXPECT_EQ(sound->soundBoom->mute(), !c.effectsHeard);
        // A won level stops the music only where the music plays.
        sound->PlaySoundWin();
        EXPECT_EQ(CountSound("win"), c.effectsHeard ? 1 : 0);
        if (c.musicHeard) {
            EXPECT_FALSE(sound->bgMusic->isPlaying());
        }
        sound->OnSound();  // the next case starts from a playing music
        Frames(1);
    }
    // Music back on after it was off from the start: it starts.
    sound->bgMusic->Stop();
    sound->SetMusicOn(false);
    sound->PlayBGMusic(true);
    EXPECT_FALSE(sound->bgMusic->isPlaying());
    sound->SetMusicOn(true);
    EXPECT_TRUE(sound->bgMusic->isPlaying());
    EXPECT_FALSE(sound->bgMusic->mute());
}

// The effects and music settings are read from the store once, not at every sound a brick
// plays, and follow every way the stored value changes: a write, a transaction rolled back,
// every key deleted, another store opened.
TEST_F(SoundTest, SettingsAreReadOnceAndFollowEveryChangeOfTheStore) {
    int statements = 0;
    auto count = [](unsigned, void* n, void*, void*) { return ++*static_cast<int*>(n), 0; };
    auto playMany = [&] {
        statements = 0;
        sqlite3_trace_v2(PlayerPrefs::Connection(), SQLITE_TRACE_STMT, count, &statements);
        for (int i = 0; i < 50; ++i) sound->PlaySoundBoom(), sound->PlayBGMusic(true);
        sqlite3_trace_v2(PlayerPrefs::Connection(), 0, nullptr, nullptr);
    };
    SoundLevels::EffectsOn();
    playMany();
    EXPECT_EQ(statements, 0) << "a sound played read the store";

    struct Change {
        const char* what;
        std::function<void()> change;
        bool effectsOn, musicOn;
    };
    const Change changes[] = {
        {"written", [] { PlayerPrefs::SetInt(SoundLevels::effectsOff, 1); }, false, true},
        {"rolled back",
         [] {
             PlayerPrefs::Transaction t;
             PlayerPrefs::SetInt(SoundLevels::effectsOff, 0);
             PlayerPrefs::SetInt(SoundLevels::musicOff, 1);
             EXPECT_TRUE(SoundLevels::EffectsOn());
             EXPECT_FALSE(SoundLevels::MusicOn());
         },
         false, true},
        {"committed", [] { PlayerPrefs::RunInTransaction([] { PlayerPrefs::SetInt(SoundLevels::musicOff, 1); }); },
         false, false},
        {"every key deleted", [] { PlayerPrefs::DeleteAll(); }, true, true},
        {"another store",
         [] {
             const std::string other = PlayerPrefs::Path() + ".other";
             const std::string path = PlayerPrefs::Path();
             ASSERT_TRUE(PlayerPrefs::Open(other));
             PlayerPrefs::SetInt(SoundLevels::effectsOff, 1);
             ASSERT_TRUE(PlayerPrefs::Open(path));
             PlayerPrefs::SetInt(SoundLevels::musicOff, 1);
             ASSERT_TRUE(PlayerPrefs::Open(other));
         },
         false, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(SoundLevels::EffectsOn(), c.effectsOn);
        EXPECT_EQ(SoundLevels::MusicOn(), c.musicOn);
        SoundsPlayed().clear();
        playMany();
        EXPECT_EQ(statements, 0);
        EXPECT_EQ(CountSound("boom"), c.effectsOn ? 50 : 0);
    }
}
