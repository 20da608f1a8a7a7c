// Clips and the registry of the game's clips.
#include <array>
#include <stdexcept>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

std::vector<AudioClip*>& LiveAudioClips() {
    static std::vector<AudioClip*> clips;
    return clips;
}

AudioClip::AudioClip(std::string name, PcmClip pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {
    length_ = pcm_.Seconds();
    LiveAudioClips().push_back(this);
}

AudioClip::~AudioClip() {
    MixerBackend::FreeChunk(*this);
    auto& v = LiveAudioClips();
    std::erase(v, this);
}

int AudioClip::samples() const { return pcm_.channels > 0 ? int(pcm_.samples.size()) / pcm_.channels : 0; }

namespace {
// Made once per process, never freed: sources point at them across boots.
std::array<AudioClip*, ClipSynth::Count>& Registry() {
    static std::array<AudioClip*, ClipSynth::Count> clips{};
    return clips;
}
bool synthesized = false;

// A clip is synthesized the first time it is needed: headless runs that play nothing (most
// tests) never pay for the music.
AudioClip* Made(int i) {
    auto& slot = Registry()[size_t(i)];
    if (!slot) slot = new AudioClip(ClipSynth::Name(ClipId(i)), ClipSynth::Make(ClipId(i)));
    return slot;
}
}  // namespace

void AudioClips::Init(bool withDevice) {
    auto& r = Registry();
    if (!synthesized) {
        for (int i = 0; i < ClipSynth::Count; ++i) Made(i);
        synthesized = true;
    }
    if (!withDevice || !MixerBackend::open()) return;
    for (auto* c : r) {
        if (c->chunk()) continue;
        std::string error;
        if (!MixerBackend::MakeChunk(*c, error))
            Log::Warning("AudioClips: clip '" + c->name() + "' cannot be made for the mixer: " + error);
    }
}

bool AudioClips::ready() { return synthesized; }

AudioClip* AudioClips::Get(ClipId id) {
    int i = int(id);
    if (i < 0 || i >= ClipSynth::Count)
        throw std::invalid_argument("AudioClips::Get: " + std::to_string(i) + " is not a clip id (0.." +
                                    std::to_string(ClipSynth::Count - 1) + ")");
    return Made(i);
}

AudioClip* AudioClips::Get(std::string_view name) {
    for (int i = 0; i < ClipSynth::Count; ++i)
        if (name == ClipSynth::Name(ClipId(i))) return Made(i);
    Log::Warning("AudioClips::Get: no clip named '" + std::string(name) + "'");
    return nullptr;
}
