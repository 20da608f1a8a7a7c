// SDL_mixer: one mixer channel per source; the mixer cuts a channel's old play when a new
// one starts on it, and reports whether a channel still sounds.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace {
bool mixerOpen = false;
int mixerChannels = 0;  // channels allocated in the mixer

class SdlMixerBackend final : public AudioBackend {
public:
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto* c : LiveAudioClips()) MixerBackend::FreeChunk(*c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
        mixerChannels = 0;
    }
    const char* name() const override { return "sdl_mixer"; }
    bool silent() const override { return false; }
    void ReserveChannels(int count) override {
        if (count <= mixerChannels) return;
        int block = AudioSystem::kChannelBlock;
        mixerChannels = (count + block - 1) / block * block;
        Mix_AllocateChannels(mixerChannels);
    }
    void Play(int channel, const AudioClip& clip, bool loop, float volume) override {
        auto& c = const_cast<AudioClip&>(clip);
        std::string error;
        if (!c.chunk() && !MixerBackend::MakeChunk(c, error)) {
            Log::Warning("audio: clip '" + c.name() + "' cannot be played: " + error);
            Mix_HaltChannel(channel);
            return;
        }
        SetVolume(channel, volume);
        Mix_PlayChannel(channel, c.chunk(), loop ? -1 : 0);
    }
    void Halt(int channel) override { Mix_HaltChannel(channel); }
    void SetVolume(int channel, float volume) override {
        Mix_Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME)));
    }
    bool Playing(int channel, const AudioSystem::Channel&) const override { return Mix_Playing(channel) != 0; }
    // The device plays in real time.
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error) {
    if (mixerOpen) {
        error = "the mixer is already open for another audio system";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioSystem::kFrequency, AUDIO_S16SYS, AudioSystem::kChannels, AudioSystem::kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // No channels until sources ask for them.
    Mix_AllocateChannels(0);
    mixerChannels = 0;
    mixerOpen = true;
    return std::make_unique<SdlMixerBackend>();
}

bool MixerBackend::open() { return mixerOpen; }

bool MixerBackend::MakeChunk(AudioClip& clip, std::string& error) {
    if (clip.chunk_) return true;
    if (!mixerOpen) {
        error = "the mixer is not open";
        return false;
    }
    const PcmClip& pcm = clip.pcm();
    if (pcm.channels < 1 || pcm.channels > 8 || pcm.sampleRate <= 0) {
        error = std::to_string(pcm.channels) + " channels at " + std::to_string(pcm.sampleRate) +
                " Hz is not a playable format";
        return false;
    }
    if (pcm.samples.empty()) {
        error = "the clip has no samples";
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    SDL_AudioCVT cvt;
    int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate, format, Uint8(channels), freq);
    if (need < 0) {
        error = SDL_GetError();
        return false;
    }
    size_t bytes = pcm.samples.size() * sizeof(int16_t);
    auto& buf = clip.deviceBytes_;
    buf.assign(bytes * size_t(need ? cvt.len_mult : 1), 0);
    std::memcpy(buf.data(), pcm.samples.data(), bytes);
    size_t outBytes = bytes;
    if (need) {
        cvt.buf = buf.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            buf.clear();
            return false;
        }
        outBytes = size_t(cvt.len_cvt);
    }
    buf.resize(outBytes);  // shrinks in place: the chunk below points into buf
    clip.chunk_ = Mix_QuickLoad_RAW(buf.data(), Uint32(outBytes));
    if (!clip.chunk_) {
        error = Mix_GetError();
        buf.clear();
        return false;
    }
    return true;
}

void MixerBackend::FreeChunk(AudioClip& clip) {
    if (clip.chunk_ && mixerOpen) Mix_FreeChunk(clip.chunk_);  // QuickLoad: frees the header only
    clip.chunk_ = nullptr;
    clip.deviceBytes_.clear();
    clip.deviceBytes_.shrink_to_fit();
}
