// A source: one channel of the audio system, taken at the first play and kept until the
// source is destroyed.
#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace {
// Plays one clip at a time on a channel borrowed from the current AudioSystem. Play takes the
// channel on first use and later plays reuse it; until then stopping or changing the volume
// reaches no device. System() checks channel_ and generation_ before each use of the channel, and
// Release gives it back.
bool warnedNoSystem = false;
}

AudioSource::~AudioSource() { Release(); }

AudioSystem* AudioSource::System() const {
    AudioSystem* s = AudioSystem::Instance();
    // A different generation means the audio system was replaced since the channel was taken. The
    // old number may now belong to another source, so it counts as not held and Play acquires a
    // new one.
    return s && channel_ >= 0 && s->generation() == generation_ ? s : nullptr;
}

void AudioSource::Release() {
    if (auto* s = System()) s->ReleaseChannel(channel_);
    channel_ = -1;
    generation_ = 0;
}

void AudioSource::SetClip(AudioClip* c) {
    if (c == clip_) return;
    // Stops the old clip but does not start the new one; that takes another Play.
    Stop();
    clip_ = c;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource::Play: '" + name() + "' has no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource::Play: '" + name() + "' is not active; nothing played");
        return;
    }
    AudioSystem* s = System();
    if (!s) {
        s = AudioSystem::Instance();
        if (!s) {
            if (!warnedNoSystem) Log::Warning("AudioSource::Play: no audio system; sounds are not played");
            warnedNoSystem = true;
            return;
        }
        channel_ = s->AcquireChannel();
        generation_ = s->generation();
    }
    s->PlayChannel(channel_, *clip_, loop_, EffectiveVolume());
}

void AudioSource::Stop() {
    if (auto* s = System()) s->StopChannel(channel_);
}

bool AudioSource::isPlaying() const {
    auto* s = System();
    return s && s->ChannelPlaying(channel_);
}

float AudioSource::time() const {
    auto* s = System();
    return s ? s->ChannelTime(channel_) : 0.0f;
}

void AudioSource::SetMute(bool on) {
    mute_ = on;
    if (auto* s = System()) s->SetChannelVolume(channel_, EffectiveVolume());
}

void AudioSource::SetVolume(float v) {
    // Caught before the clamp, which would pass a NaN through because its comparisons are all
    // false.
    if (std::isnan(v)) {
        Log::Warning("AudioSource::SetVolume: '" + name() + "' was given a volume that is not a number; kept " +
                     std::to_string(volume_));
        return;
    }
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* s = System()) s->SetChannelVolume(channel_, EffectiveVolume());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }
