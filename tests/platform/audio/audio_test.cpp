// Audio sources as the sound player uses them: restart, is-playing, mute, loop, and the
// silent backend's game-time clock; plus the SDL_mixer backend on SDL's dummy driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "art/ClipSynth.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace {
// Each step fed to Engine::Frame is this fixed length, so a test's timings count frames and do not
// depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTol = 0.02f;  // a frame and a bit

// The sample count follows from PcmClip's own default rate, so the clip lasts the seconds asked
// for. The samples are all zero because the tests using it look at timing, not at sound.
PcmClip Silence(float seconds) {
    PcmClip p;
    p.samples.assign(size_t(std::lround(seconds * float(p.sampleRate))), 0);
    return p;
}

// Fixture for the silent backend. The two clips are members, so they are fresh for each test and
// outlive the sources that point at them: TearDown shuts the engine down before the members are
// destroyed.
struct AudioSilent : ::testing::Test {
    AudioClip half{"half", Silence(0.5f)};
    AudioClip oneSecond{"one_second", Silence(1.0f)};
    std::unique_ptr<AudioSystem> audio;

    // The log is cleared so that Logged finds only lines of the running test. The engine is handed
    // a plain pointer to the system, while the fixture keeps the ownership.
    void SetUp() override {
        Engine::Boot();
        Log::ClearRecent();
        ClipSynth::Register();
        audio = AudioSystem::Create(true);
        Engine::AddSystem(audio.get());
    }
    // The engine goes first, while the system it points to still exists; only then is the system
    // destroyed.
    void TearDown() override {
        Engine::Shutdown();
        audio.reset();
    }
    // Runs whole frames, rounding to the nearest: 0.3 s is 18 frames, 0.18 s is 11 and 0.04 s is
    // 2. Expectations near a clip's end have to be worked out in frames, not in the seconds
    // written.
    static void Seconds(float s) {
        int n = int(std::lround(s / kFrame));
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }
    // Outside a BuildScope the source is already awake when this returns, so a playOnAwake set
    // afterwards does not start it until the object is activated again. The name is what the log
    // lines quote.
    static AudioSource* Source(AudioClip* clip, const std::string& name = "source") {
        auto* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    static bool Logged(const std::string& part) {
        for (auto& l : Log::Recent())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};
}  // namespace

TEST_F(AudioSilent, PlayLastsTheClipsLengthInGameTime) {
    auto* s = Source(&half);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Seconds(0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, kTol);
    // 18 and 11 frames make 29, or 0.483 s, just short of the clip's 0.5 s. The next 2 frames make
    // 31, or 0.517 s, just past it. Frame 30, where rounding could decide either way, is not
    // tested.
    Seconds(0.18f);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.04f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSilent, PlayAgainCutsAndRestartsFromTheBeginning) {
    auto* s = Source(&oneSecond);
    s->Play();
    Seconds(0.6f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // 1.5 s after the first play: only the second one can still be sounding.
    Seconds(0.9f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.9f, kTol);
    // 54 and 9 frames make 1.05 s since the second play, past the clip's one second.
    Seconds(0.15f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSilent, MutedSourceKeepsRunningAndGoesOnFromWhereItGot) {
    auto* s = Source(ClipSynth::Get(ClipId::Music));
    // The test runs 1.5 s in all. A shorter clip could loop within that time, and the difference
    // of the two times below would then be wrong.
    ASSERT_GT(s->clip()->length(), 2.0f);
    s->SetLoop(true);
    s->Play();
    Seconds(0.5f);
    float before = s->time();
    s->SetMute(true);
    EXPECT_TRUE(s->mute());
    Seconds(1.0f);
    EXPECT_TRUE(s->isPlaying());
    s->SetMute(false);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time() - before, 1.0f, kTol);
}

TEST_F(AudioSilent, MutedShortClipStillEndsOnTime) {
    auto* s = Source(&half);
    s->SetMute(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.55f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSilent, LoopingSourcePlaysPastItsLengthUntilStopped) {
    auto* s = Source(&half);
    s->SetLoop(true);
    s->Play();
    Seconds(1.3f);
    EXPECT_TRUE(s->isPlaying());
    // The time is the place within the current round, not the total since Play: 1.3 s less two
    // full rounds of 0.5 s.
    EXPECT_NEAR(s->time(), 0.3f, kTol);  // third time round
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSilent, LoopIsReadWhenPlayStarts) {
    auto* s = Source(&half);
    s->SetLoop(true);
    s->Play();
    // Clearing the loop does not touch the play already running, which is still going at 0.8 s of
    // a 0.5 s clip. The next Play takes up the new setting and ends by itself.
    s->SetLoop(false);
    Seconds(0.8f);
    EXPECT_TRUE(s->isPlaying());
    s->Play();
    Seconds(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSilent, TimeScaleZeroFreezesThePlay) {
    auto* s = Source(&half);
    s->Play();
    Seconds(0.2f);
    float at = s->time();
    // The source's clock follows scaled time, so the 2 s of frames at scale 0 add nothing. After
    // that, 12 and 15 frames make 0.45 s, still playing, and 6 more make 0.55 s, over.
    Time::timeScale = 0;
    Seconds(2.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), at);
    Time::timeScale = 1;
    Seconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

// Each way of taking a source out of play must silence its channel, whether it is done to the
// source, to its object or to the parent above it.
TEST_F(AudioSilent, DeactivationOrDestructionStopsTheSource) {
    struct Case {
        const char* what;
        void (*act)(AudioSource*);
    };
    const Case cases[] = {
        {"object deactivated", [](AudioSource* s) { s->gameObject->SetActive(false); }},
        {"parent deactivated", [](AudioSource* s) { s->transform->parent()->gameObject->SetActive(false); }},
        {"source disabled", [](AudioSource* s) { s->SetEnabled(false); }},
        {"object destroyed", [](AudioSource* s) { Destroy(s->gameObject); }},
        {"parent destroyed", [](AudioSource* s) { Destroy(s->transform->parent()->gameObject); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Held weakly because the last case destroys the parent itself; the pointer then tests
        // false and the cleanup below is skipped.
        Weak<GameObject> parent = GameObject::Create("parent");
        auto* s = Source(&oneSecond);
        s->transform->SetParent(parent->transform);
        s->SetLoop(true);
        s->Play();
        Engine::Frame(kFrame);
        ASSERT_TRUE(s->isPlaying());
        // The channel is looked up while the source still lives, since in the destroying cases the
        // source cannot be asked afterwards. Only one source plays at a time here, so the channel
        // found playing is its own.
        int ch = -1;
        for (int i = 0; i < audio->channelCount(); ++i)
            if (audio->ChannelPlaying(i)) ch = i;
        ASSERT_GE(ch, 0);
        c.act(s);
        Engine::Frame(kFrame);  // destruction happens at the end of the frame
        EXPECT_FALSE(audio->ChannelPlaying(ch));
        if (parent) Destroy(parent.get());
        Engine::Frame(kFrame);
    }
    // Every destroyed source gave its channel back.
    EXPECT_EQ(audio->channelsInUse(), 0);
}

TEST_F(AudioSilent, ReactivatedSourceStaysStoppedUnlessPlayOnAwake) {
    auto* plain = Source(&half, "plain");
    auto* onAwake = Source(&half, "on_awake");
    // Set after the source woke, so nothing has started yet; it is the reactivation below that
    // starts it. The plain source was playing when switched off and still does not resume.
    onAwake->playOnAwake = true;
    plain->Play();
    plain->gameObject->SetActive(false);
    onAwake->gameObject->SetActive(false);
    plain->gameObject->SetActive(true);
    onAwake->gameObject->SetActive(true);
    EXPECT_FALSE(plain->isPlaying());
    EXPECT_TRUE(onAwake->isPlaying());
}

TEST_F(AudioSilent, PlayOnAwakeStartsWhenTheObjectIsBuilt) {
    AudioSource* s;
    {
        // The scope holds Awake back until its closing brace. Without it the source would wake
        // inside Source, before the flag is set, and stay silent.
        BuildScope scope;
        s = Source(&half);
        s->playOnAwake = true;  // set before Awake, as a scene sets it
    }
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSilent, SourcesPlayOnTheirOwnChannels) {
    auto* a = Source(&half, "a");
    auto* b = Source(&half, "b");
    a->Play();
    Seconds(0.3f);
    b->Play();
    Seconds(0.3f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // A source keeps its channel after its clip has ended: the first one is over by now and still
    // counts.
    EXPECT_EQ(audio->channelsInUse(), 2);
}

TEST_F(AudioSilent, ClipWithAVoiceLimitDropsPlaysBeyondIt) {
    // The limit belongs to the clip, not to a source, so it counts plays across all the sources
    // sharing it.
    half.SetMaxVoices(2);
    auto* a = Source(&half, "a");
    auto* b = Source(&half, "b");
    auto* c = Source(&half, "c");
    auto* other = Source(&oneSecond, "other");
    a->Play();
    Seconds(0.2f);
    b->Play();
    c->Play();
    other->Play();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(c->isPlaying()) << "a third voice of the clip";
    EXPECT_TRUE(other->isPlaying()) << "other clips are not counted";
    // 12 and 21 frames put the first source at 0.55 s, past its end, and the second at 0.35 s.
    Seconds(0.35f);  // a has finished, b sounds on: one voice is free again
    ASSERT_FALSE(a->isPlaying());
    c->Play();
    EXPECT_TRUE(c->isPlaying());
    // Both voices are taken again, by this source and the third one, so the restart passes only
    // because its own voice is not counted against it.
    b->Play();  // a source restarting its own play takes no extra voice
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FLOAT_EQ(b->time(), 0.0f);
}

TEST_F(AudioSilent, PlayIsRefusedWithoutClipOrWhenInactive) {
    auto* none = Source(nullptr, "no_clip");
    none->Play();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_TRUE(Logged("'no_clip' has no clip"));

    auto* off = Source(&half, "off");
    off->gameObject->SetActive(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(Logged("'off' is not active"));
}

// At 0.55 s only the shorter clip can be over, so the last check also shows that the second play
// used the new clip.
TEST_F(AudioSilent, NewClipStopsThePlay) {
    auto* s = Source(&oneSecond);
    s->Play();
    s->SetClip(&half);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    Seconds(0.55f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSilent, VolumeIsClampedAndNotANumberIsRefused) {
    auto* s = Source(&half, "vol");
    const struct { float in, out; } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (auto c : cases) {
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.out) << "given " << c.in;
    }
    // A value away from both limits, so a volume wrongly clamped to 0 or 1 would show.
    s->SetVolume(0.25f);
    s->SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_TRUE(Logged("'vol' was given a volume that is not a number"));
}

TEST_F(AudioSilent, HeadlessOpensNoAudioDevice) {
    auto* s = Source(ClipSynth::Get(ClipId::Button));
    s->Play();
    Seconds(0.1f);
    EXPECT_TRUE(audio->silent());
    // SDL_WasInit gives back the subsystems of the mask that are running, so 0 means SDL's audio
    // was not started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(ClipSynth::Get(ClipId::Button)->chunk(), nullptr);
}

TEST_F(AudioSilent, ClipsAreMadeOncePerProcessAndFoundByIdOrName) {
    for (int i = 0; i < ClipSynth::Count; ++i) {
        auto id = ClipId(i);
        AudioClip* c = ClipSynth::Get(id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), ClipSynth::Name(id));
        EXPECT_GT(c->length(), 0.0f) << c->name();
        EXPECT_EQ(AudioClips::Get(c->name()), c);
    }
    AudioClip* before = ClipSynth::Get(ClipId::Win);
    // Close and open the app: the same clips serve the next boot.
    Engine::Shutdown();
    audio.reset();
    Engine::Boot();
    audio = AudioSystem::Create(true);
    Engine::AddSystem(audio.get());
    // The same address, not just an equal clip: clips belong to the process, and Register is not
    // called again after the second boot.
    EXPECT_EQ(ClipSynth::Get(ClipId::Win), before);

    EXPECT_EQ(AudioClips::Get("no_such_clip"), nullptr);
    EXPECT_TRUE(Logged("no clip named 'no_such_clip'"));
    EXPECT_THROW(ClipSynth::Get(ClipId::Count), std::invalid_argument);
}

TEST_F(AudioSilent, SilentRunsTimeClipsByLengthWithoutMakingThem) {
    AudioClip* music = ClipSynth::Get(ClipId::Music);
    auto* s = Source(music);
    s->SetLoop(true);
    s->Play();
    Seconds(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, kTol);
    // Checked before the loop below, which asks for the samples of every clip and so makes them.
    EXPECT_FALSE(music->made()) << "a silent run never needs the samples";
    // The length known up front is the length of what is made, for every clip.
    for (int i = 0; i < ClipSynth::Count; ++i) {
        AudioClip* c = ClipSynth::Get(ClipId(i));
        // Read before samples() makes the clip, so this is the length known up front. The
        // comparison after it is exact, with no tolerance.
        const float known = c->length();
        EXPECT_EQ(c->samples(), ClipSynth::Frames(ClipId(i))) << c->name();
        EXPECT_TRUE(c->made());
        EXPECT_EQ(c->pcm().Seconds(), known) << c->name();
    }
}

TEST_F(AudioSilent, SourceFromAnOldSystemPlaysOnTheNewOne) {
    auto* s = Source(&half);
    s->Play();
    // The old system is taken out of the engine before the assignment below destroys it, or the
    // engine would be left with a dead pointer. The source lives through the change and must get a
    // new channel.
    Engine::RemoveSystem(audio.get());
    audio = AudioSystem::Create(true);
    Engine::AddSystem(audio.get());
    EXPECT_FALSE(s->isPlaying());  // its channel belonged to the old system
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->channelsInUse(), 1);
}

// --- SDL_mixer backend ---------------------------------------------------------------------

namespace {
struct AudioMixer : ::testing::Test {
    void SetUp() override {
        Engine::Boot();
        Log::ClearRecent();
        ClipSynth::Register();  // as the app does, before the device
    }
    void TearDown() override { Engine::Shutdown(); }

    // The mixer on SDL's dummy driver, or null (the test skipped) if it cannot open here.
    static std::unique_ptr<AudioSystem> OpenDummy() {
        // SDL reads the variable when it opens audio, so it has to be set before Create. It stays
        // set for the process, so a test wanting another driver sets its own.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto audio = AudioSystem::Create(false);
        // Create does not fail outright when no device opens but gives a silent system, so that is
        // the sign to look for. Such a system is dropped here without reaching the engine.
        if (!audio->silent()) {
            Engine::AddSystem(audio.get());
            return audio;
        }
        return nullptr;
    }
    // Frames of real time until the condition holds; false after 20 s.
    template <class F>
    static bool FramesUntil(F done) {
        // The mixer and the making of clips run in real time, so each round also waits 10 ms; 2000
        // rounds make the 20 s. The condition is asked once more after the loop and so must bear
        // repeated calls.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Engine::Frame(kFrame);
            SDL_Delay(10);
        }
        return done();
    }
};
}  // namespace

TEST_F(AudioMixer, DummyDriverPlaysThroughTheMixer) {
    auto audio = OpenDummy();
    if (!audio) GTEST_SKIP() << "the mixer did not open on the dummy driver: " << Log::Recent().back();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    AudioClip* clip = ClipSynth::Get(ClipId::Win);
    // Waiting here lets the chunk be checked straight after Play; a clip not yet made would leave
    // the play pending.
    ASSERT_TRUE(FramesUntil([&] { return AudioClips::Ready(*clip); }));
    auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->Play();
    EXPECT_NE(clip->chunk(), nullptr);
    EXPECT_TRUE(s->isPlaying());
    s->SetMute(true);
    EXPECT_TRUE(s->isPlaying());
    s->Play();  // restart on the same channel
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // The engine is shut down while the system still exists, then the reset closes the device and
    // frees the chunk. The clip itself lives on and can still be asked. TearDown calls Shutdown a
    // second time, which it has to bear.
    Engine::Shutdown();
    audio.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(clip->chunk(), nullptr);
}

// The music takes long to make: the device opens without waiting for it, a play asked for
// meanwhile counts as playing and sounds once it is made; one stopped meanwhile never does.
TEST_F(AudioMixer, APlayBeforeTheMusicIsMadeSoundsOnceItIs) {
    auto audio = OpenDummy();
    if (!audio) GTEST_SKIP() << "the mixer did not open on the dummy driver: " << Log::Recent().back();
    AudioClip* music = ClipSynth::Get(ClipId::Music);
    EXPECT_FALSE(AudioClips::Ready(*music)) << "the music was made before the device open returned";
    auto* early = GameObject::Create("early")->AddComponent<AudioSource>();
    auto* stopped = GameObject::Create("stopped")->AddComponent<AudioSource>();
    for (auto* s : {early, stopped}) {
        s->SetClip(music);
        s->SetLoop(true);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
    }
    stopped->Stop();
    EXPECT_FALSE(stopped->isPlaying());
    // Mix_Playing(-1) counts the channels sounding in the mixer itself. It is 0 although the early
    // source says it is playing, because that play is still waiting for its samples.
    EXPECT_EQ(Mix_Playing(-1), 0);
    ASSERT_TRUE(FramesUntil([&] { return AudioClips::Ready(*music); }));
    // The clip may have become ready during the last wait, after that round's frame, so one more
    // frame is run to let the pending play start.
    Engine::Frame(kFrame);
    EXPECT_NE(music->chunk(), nullptr);
    EXPECT_TRUE(early->isPlaying());
    EXPECT_FALSE(stopped->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the play not stopped sounds";
    EXPECT_EQ(music->samples(), ClipSynth::Frames(ClipId::Music));
}

// Closed while the music is still being made, and opened again: it plays on the new device.
TEST_F(AudioMixer, ADeviceClosedWhileClipsAreMadeLeavesThemToTheNextOne) {
    auto audio = OpenDummy();
    if (!audio) GTEST_SKIP() << "the mixer did not open on the dummy driver: " << Log::Recent().back();
    Engine::Shutdown();
    audio.reset();
    Engine::Boot();
    audio = OpenDummy();
    // Not a skip this time: the driver opened a moment ago, so failing to open again is an error.
    ASSERT_NE(audio, nullptr);
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->SetClip(ClipSynth::Get(ClipId::Music));
    s->Play();
    ASSERT_TRUE(FramesUntil([&] { return Mix_Playing(-1) == 1; }));
    EXPECT_TRUE(s->isPlaying());
}

// The sound libraries under SDL write nothing of their own to stderr: without a sound card
// the one log line says that the sound is off and why (ALSA's first complaint).
TEST_F(AudioMixer, TheLibrariesLinesStayOutOfStderr) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    Log::ClearRecent();
    // The capture works on the stderr file descriptor, so it also catches what C libraries print
    // without going through the Log.
    testing::internal::CaptureStderr();
    auto audio = AudioSystem::Create(false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    int lines = 0;
    for (auto& l : Log::Recent()) lines += l.find("sound is off") != std::string::npos;
    // Holds on machines with and without a sound card: one line if the system fell back to silent,
    // none if the device opened.
    EXPECT_EQ(lines, audio->silent() ? 1 : 0);
    audio.reset();
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioMixer, DeviceThatCannotOpenFallsBackToSilentWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto audio = AudioSystem::Create(false);
    EXPECT_TRUE(audio->silent());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    int lines = 0;
    // Comparing with 0 asks that the line begins with this text, not merely contains it.
    for (auto& l : Log::Recent()) lines += l.find("sound is off: no sound device could be opened (") == 0;
    EXPECT_EQ(lines, 1);
    // Still answers from the clip's length.
    Engine::AddSystem(audio.get());
    auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
    s->SetClip(ClipSynth::Get(ClipId::Button));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Engine::Shutdown();
}
