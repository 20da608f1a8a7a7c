#pragma once
// Sound: clips made in code, sources that play them, and the system that owns the device.
//
// One AudioSource is one mixer channel with its clip: Play starts from the beginning and
// cuts the source's own previous play, mute keeps it running at volume 0. Headless runs use
// a silent backend (no audio device at all) that answers isPlaying and time from the clip's
// length in game time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

struct Mix_Chunk;
class AudioBackend;
class AudioSystem;

// A sound: its name, its PCM, and (while the mixer is open) the chunk the mixer plays.
class AudioClip {
public:
    AudioClip(std::string name, PcmClip pcm);
    // Made on first use: `make` runs when the samples are first needed (never in a silent
    // run, which needs only the length). `frames` is the number `make` will return. Any
    // thread may ask for the samples; a second asker waits for the first one's result.
    AudioClip(std::string name, int sampleRate, int frames, std::function<PcmClip()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds
    int frequency() const { return pcm().sampleRate; }
    int channels() const { return pcm().channels; }
    int samples() const;  // frames per channel
    const PcmClip& pcm() const;
    bool made() const { return made_.load(std::memory_order_acquire); }  // the samples exist
    // The mixer's copy in the device format; null while no mixer is open.
    Mix_Chunk* chunk() const { return chunk_; }
    // How many sources may sound this clip at once (0: any number). A play beyond that is
    // dropped, so a sound that many pooled copies start together never piles up into a roar.
    int maxVoices() const { return maxVoices_; }
    void SetMaxVoices(int n) { maxVoices_ = n > 0 ? n : 0; }

private:
    friend class MixerBackend;
    std::string name_;
    mutable PcmClip pcm_;
    mutable std::function<PcmClip()> make_;  // set until the samples are made
    mutable std::once_flag makeOnce_;
    mutable std::atomic<bool> made_{false};
    float length_ = 0;
    int maxVoices_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    // What chunk_ points into, in the device format. Written by the clip maker's thread
    // while deviceState_ is Preparing, by the main thread otherwise (see MixerBackend).
    std::vector<uint8_t> deviceBytes_;
    std::atomic<int> deviceState_{0};
    uint64_t deviceFormat_ = 0;  // the format deviceBytes_ is in (MixerBackend's key)
    std::string deviceError_;    // why the clip maker could not convert it
};

// The clips a game registers, synthesized once per process and kept for its whole life.
class AudioClips {
public:
    // A clip made on first use (see AudioClip), kept for the process: sources point at it
    // across boots. A name registered again gives the clip already there.
    static AudioClip* Add(std::string name, int sampleRate, int frames, std::function<PcmClip()> make);
    // With a mixer open: every registered clip not yet in its format is synthesized and
    // converted on a worker thread of low priority, in the order they were registered (a game
    // registers its short clips first, the long ones last), so neither the start nor a first
    // play waits for it. Without threads (the browser) the clips are made one a frame by
    // PrepareNext, from the second frame on.
    static void PrepareForDevice();
    // In the browser, makes the next waiting clip (now: also in the first frame); true while
    // more wait. Elsewhere there is nothing to do here.
    static bool PrepareNext(bool now = false);
    // The clip can be played without making anything on this thread.
    static bool Ready(const AudioClip& clip);
    // By its registered name ("brick_touch", "music", ...); null and a logged warning if unknown.
    static AudioClip* Get(std::string_view name);
};

// Plays one clip on its own channel. Stops when its object is deactivated or destroyed.
class AudioSource : public Component {
public:
    bool playOnAwake = false;  // play each time the source becomes active

    ~AudioSource() override;

    AudioClip* clip() const { return clip_; }
    // A new clip stops what is playing.
    void SetClip(AudioClip* c);
    // From the beginning; a play still running on this source is cut. Ignored (logged) with
    // no clip, on an inactive source or with no audio system; dropped (silently) while other
    // sources already sound the clip its maxVoices times.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Muted: volume 0 but still running, so unmuting goes on from where it has got to.
    bool mute() const { return mute_; }
    void SetMute(bool on);
    // Read when Play starts; a change during a play applies from the next Play.
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float volume() const { return volume_; }
    // Clamped to 0..1; a value that is not a number is refused (logged) and changes nothing.
    void SetVolume(float v);
    // Position in the clip, seconds (0 when not playing).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;  // the system that owns channel_, if it is still the one
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    void Release();

    AudioClip* clip_ = nullptr;
    bool mute_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    int channel_ = -1;
    uint64_t generation_ = 0;
};

// Owns the audio backend and hands out one channel per source.
class AudioSystem final : public EngineSystem {
public:
    // Mixer device settings.
    static constexpr int kFrequency = 44100;    // samples per second
    static constexpr int kChannels = 2;         // stereo out
    static constexpr int kBufferFrames = 1024;  // device buffer, frames (~23 ms at 44.1 kHz)
    static constexpr int kChannelBlock = 16;    // mixer channels are added this many at a time

    // silent: no device, SDL audio never initialised. Otherwise opens SDL_mixer; when the
    // device cannot be opened, logs one line and runs silent. With a device the clips are
    // made on a worker (AudioClips::PrepareForDevice); a play of one not yet made starts when it is.
    static std::unique_ptr<AudioSystem> Create(bool silent);
    ~AudioSystem() override;
    void EndOfFrame() override;  // plays asked for before their clip was ready start now
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The last one made and not yet gone.
    static AudioSystem* Instance();

    bool silent() const;
    const char* backendName() const;
    int channelCount() const { return int(channels_.size()); }
    int channelsInUse() const;
    // Changes with every system made, so a source can tell its channel is from an old one.
    uint64_t generation() const { return generation_; }

    // Channel calls, used by AudioSource.
    int AcquireChannel();
    void ReleaseChannel(int channel);
    // False (and the channel stopped) when the clip already sounds its maxVoices times on
    // other channels.
    bool PlayChannel(int channel, const AudioClip& clip, bool loop, float volume);
    void StopChannel(int channel);
    void SetChannelVolume(int channel, float volume);
    bool ChannelPlaying(int channel) const;
    // Plays started in the engine's silent frames (a fast-forward) run at volume 0, so the
    // channels' state is what it would be; this gives how many there were since the last call.
    int TakeFoldedPlays();
    float ChannelTime(int channel) const;

    // What a channel is doing, on the backend's clock.
    struct Channel {
        bool used = false;
        bool playing = false;
        bool loop = false;
        float length = 0;                 // seconds of the clip
        double start = 0;                 // backend clock at Play
        const AudioClip* clip = nullptr;  // what Play started
    };

private:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    bool Valid(int channel) const { return channel >= 0 && channel < int(channels_.size()); }
    int Voices(const AudioClip& clip, int except) const;  // channels sounding the clip

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Channel> channels_;
    std::vector<int> free_;
    uint64_t generation_ = 0;
    int foldedPlays_ = 0;
};
