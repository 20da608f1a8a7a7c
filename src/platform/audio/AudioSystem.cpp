// The audio system: picks the backend and keeps what each channel is playing.
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace {
// The system constructed last, which Instance() hands out; null when there is none.
AudioSystem* current = nullptr;
// Grows by one for each system built in the process, so two systems never share a generation; the
// first gets 1.
uint64_t lastGeneration = 0;
}  // namespace

// A device that fails to open costs a warning and leaves the silent backend, so callers get a
// working system either way.
std::unique_ptr<AudioSystem> AudioSystem::Create(bool silent) {
    std::unique_ptr<AudioBackend> backend;
    if (!silent) {
        std::string error;
        backend = MakeMixerBackend(error);
        if (!backend) Log::Warning("sound is off: no sound device could be opened (" + error + ")");
    }
    if (!backend) backend = MakeSilentBackend();
    // Asked before the move below, which leaves `backend` null.
    bool withDevice = !backend->silent();
    std::unique_ptr<AudioSystem> s(new AudioSystem(std::move(backend)));
    // With a device the clips are made for the mixer on a worker, so neither the start nor
    // a first play waits for them; silent runs make clips only if something asks for samples.
    if (withDevice) AudioClips::PrepareForDevice();
    return s;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), generation_(++lastGeneration) {
    current = this;
}

AudioSystem::~AudioSystem() {
    // A newer system may have taken the place already; destroying the older one must not clear it.
    if (current == this) current = nullptr;
    backend_.reset();  // the mixer closes here
}

AudioSystem* AudioSystem::Instance() { return current; }

void AudioSystem::EndOfFrame() {
    AudioClips::PrepareNext();  // before the update, which starts the plays that waited for a clip
    backend_->Update();
}

bool AudioSystem::silent() const { return backend_->silent(); }
const char* AudioSystem::backendName() const { return backend_->name(); }

int AudioSystem::channelsInUse() const {
    int n = 0;
    for (auto& c : channels_) n += c.used;
    return n;
}

// Reuses the channel released last and grows the table only when none is free: after releasing 2
// and then 5, the next call returns 5. An index stays valid because channels_ never shrinks here.
int AudioSystem::AcquireChannel() {
    int ch;
    if (!free_.empty()) {
        ch = free_.back();
        free_.pop_back();
    } else {
        ch = int(channels_.size());
        channels_.emplace_back();
        backend_->ReserveChannels(int(channels_.size()));
    }
    // Clears the previous owner's clip, loop and start time.
    channels_[size_t(ch)] = Channel{};
    channels_[size_t(ch)].used = true;
    return ch;
}

void AudioSystem::ReleaseChannel(int channel) {
    // A second release is ignored; otherwise the index would sit in free_ twice and go to two
    // owners.
    if (!Valid(channel) || !channels_[size_t(channel)].used) return;
    StopChannel(channel);
    channels_[size_t(channel)].used = false;
    free_.push_back(channel);
}

// Counts channels where the clip still sounds, so finished plays take up no voice. `except` leaves
// out the channel about to be restarted, whose old play is cut anyway.
int AudioSystem::Voices(const AudioClip& clip, int except) const {
    int n = 0;
    for (int i = 0; i < int(channels_.size()); ++i)
        n += i != except && channels_[size_t(i)].clip == &clip && ChannelPlaying(i);
    return n;
}

bool AudioSystem::PlayChannel(int channel, const AudioClip& clip, bool loop, float volume) {
    if (!Valid(channel)) return false;
    // Zero or less means no limit. With a limit of 3 and three other channels sounding the clip,
    // the play is refused, and whatever this channel was playing stops too.
    if (clip.maxVoices() > 0 && Voices(clip, channel) >= clip.maxVoices()) {
        StopChannel(channel);
        return false;
    }
    auto& c = channels_[size_t(channel)];
    c.playing = true;
    c.clip = &clip;
    c.loop = loop;
    c.length = clip.length();
    c.start = backend_->Now();
    // A one-shot in a silent frame still starts, at volume 0, so checks for a playing channel
    // hold; it is counted for TakeFoldedPlays. Loops keep their volume.
    if (Engine::InSilentFrame() && !loop) {
        ++foldedPlays_;
        volume = 0;
    }
    backend_->Play(channel, clip, loop, volume);
    return true;
}

// Reading resets the count, so each folded play is reported once.
int AudioSystem::TakeFoldedPlays() {
    int n = foldedPlays_;
    foldedPlays_ = 0;
    return n;
}

void AudioSystem::StopChannel(int channel) {
    if (!Valid(channel)) return;
    auto& c = channels_[size_t(channel)];
    if (c.playing) backend_->Halt(channel);
    c.playing = false;
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (Valid(channel)) backend_->SetVolume(channel, volume);
}

// `playing` stays set when a clip runs out by itself, so the backend has the last word.
bool AudioSystem::ChannelPlaying(int channel) const {
    if (!Valid(channel)) return false;
    auto& c = channels_[size_t(channel)];
    return c.playing && backend_->Playing(channel, c);
}

float AudioSystem::ChannelTime(int channel) const {
    if (!ChannelPlaying(channel)) return 0;
    auto& c = channels_[size_t(channel)];
    double t = backend_->Now() - c.start;
    if (t < 0 || c.length <= 0) return 0;
    // A 2 s loop started 5 s ago is at 1 s; a one-shot is held at its length instead.
    if (c.loop) t = std::fmod(t, double(c.length));
    return float(std::min(t, double(c.length)));
}
