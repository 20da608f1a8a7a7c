#pragma once
// The few calls the audio system makes to a sound device. Two implementations: SDL_mixer
// (AudioBackendMixer.cpp) and silent for headless runs (AudioBackendSilent.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool silent() const = 0;
    // Channels 0..count-1 exist after this (never fewer than before).
    virtual void ReserveChannels(int count) = 0;
    // Starts the clip on the channel, cutting what the channel was playing.
    virtual void Play(int channel, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Halt(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;  // 0..1
    // Still sounding? `state` is what the system started on it, on Now()'s clock.
    virtual bool Playing(int channel, const AudioSystem::Channel& state) const = 0;
    // The clock a play's position runs on, seconds.
    virtual double Now() const = 0;
    // Once a frame: a backend that holds back plays of clips not yet ready starts them.
    virtual void Update() {}
};

std::unique_ptr<AudioBackend> MakeSilentBackend();
// Null (with `error` set to SDL's reason) when the device cannot be opened.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error);

// Mixer chunks of one clip, in the open device's format (used by AudioClip and AudioClips).
// A clip's device bytes belong to the clip maker's thread from Claim until Prepare ends,
// to the main thread at every other time.
class MixerBackend {
public:
    static bool open();        // a mixer backend is up
    static uint64_t Format();  // the open device's sample format as a key; 0: none
    // Hands the clip to the clip maker: false if it has its chunk or is handed already.
    static bool Claim(AudioClip& clip);
    // On the clip maker's thread: the clip's samples made and converted to `format`, then
    // the clip handed back. Logs nothing (a failure is kept for MakeChunk to report).
    static void Prepare(AudioClip& clip, uint64_t format);
    static bool Preparing(const AudioClip& clip);
    // Main thread: the chunk, from the prepared bytes, or converted here if there are none.
    // False while the clip maker has it.
    static bool MakeChunk(AudioClip& clip, std::string& error);
    static void FreeChunk(AudioClip& clip);
};

// Every AudioClip alive, so closing the mixer can free all their chunks.
std::vector<AudioClip*>& LiveAudioClips();
