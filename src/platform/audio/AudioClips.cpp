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

AudioClip::AudioClip(std::string name, int sampleRate, int frames, std::function<PcmClip()> make)
    : name_(std::move(name)), make_(std::move(make)) {
    pcm_.sampleRate = sampleRate;
    length_ = sampleRate > 0 ? float(frames) / float(sampleRate) : 0.0f;
    LiveAudioClips().push_back(this);
}

const PcmClip& AudioClip::pcm() const {
    if (make_) {
        pcm_ = make_();
        make_ = nullptr;
    }
    return pcm_;
}

AudioClip::~AudioClip() {
    MixerBackend::FreeChunk(*this);
    auto& v = LiveAudioClips();
    std::erase(v, this);
}

int AudioClip::samples() const {
    const PcmClip& p = pcm();
    return p.channels > 0 ? int(p.samples.size()) / p.channels : 0;
}

namespace {
// Made once per process, never freed: sources point at them across boots.
std::array<AudioClip*, ClipSynth::Count>& Registry() {
    static std::array<AudioClip*, ClipSynth::Count> clips{};
    return clips;
}
bool synthesized = false;

// A clip's samples are synthesized the first time they are needed: silent runs never pay
// for the music, which they only time by its length.
AudioClip* Made(int i) {
    auto& slot = Registry()[size_t(i)];
    const ClipId id = ClipId(i);
    if (!slot)
        slot = new AudioClip(ClipSynth::Name(id), ClipSynth::SampleRate, ClipSynth::Frames(id),
                             [id] { return ClipSynth::Make(id); });
    return slot;
}
}  // namespace

void AudioClips::Init(bool withDevice) {
    auto& r = Registry();
    if (!synthesized) {
        for (int i = 0; i < ClipSynth::Count; ++i) Made(i)->pcm();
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
