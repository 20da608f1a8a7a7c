// SDL_mixer: one mixer channel per source; the mixer cuts a channel's old play when a new
// one starts on it, and reports whether a channel still sounds.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace {
// Plays clips through SDL_mixer and converts their samples to the format the device opened with.
// MakeMixerBackend opens the device and sets mixerOpen, which the MixerBackend functions check
// before they call the mixer. Prepare converts a clip on the clip maker's thread, MakeChunk on the
// main thread if nothing usable was prepared, and deviceState_ says which side may touch the
// bytes. Play starts a ready clip at once or queues it in waiting_; Update starts queued plays
// once their clips are ready.
bool mixerOpen = false;
int mixerChannels = 0;  // channels allocated in the mixer

class SdlMixerBackend final : public AudioBackend {
public:
    // The order matters: channels are halted before their chunks go, and the chunks are freed
    // while mixerOpen is still true, since FreeChunk calls Mix_FreeChunk only then.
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
        // Rounds up to a whole block, so sources arriving one by one do not each cause a
        // reallocation. With a block of 16, a count of 17 gives (17 + 15) / 16 * 16 = 32.
        mixerChannels = (count + block - 1) / block * block;
        Mix_AllocateChannels(mixerChannels);
    }
    void Play(int channel, const AudioClip& clip, bool loop, float volume) override {
        // Forgets a play still waiting on this channel; otherwise Update would later start the old
        // clip over the new one.
        Drop(channel);
        SetVolume(channel, volume);
        if (!AudioClips::Ready(clip)) {
            // Still being made: the channel counts as playing and starts once it is ready.
            Mix_HaltChannel(channel);
            // Only a pointer is kept, so the clip has to stay alive until Update starts it or Drop
            // removes the entry.
            waiting_.push_back({channel, &clip, loop});
            return;
        }
        Start(channel, clip, loop);
    }
    void Halt(int channel) override {
        Drop(channel);
        Mix_HaltChannel(channel);
    }
    void SetVolume(int channel, float volume) override {
        Mix_Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME)));
    }
    bool Playing(int channel, const AudioSystem::Channel&) const override {
        for (auto& w : waiting_)
            if (w.channel == channel) return true;
        return Mix_Playing(channel) != 0;
    }
    void Update() override {
        for (size_t i = 0; i < waiting_.size();) {
            Waiting w = waiting_[i];
            if (!AudioClips::Ready(*w.clip)) {
                ++i;
                continue;
            }
            // The entry was copied to w, so it can be erased before Start. The next entry moves
            // into slot i, which is why i does not advance here.
            waiting_.erase(waiting_.begin() + long(i));
            Start(w.channel, *w.clip, w.loop);
        }
    }
    // The device plays in real time.
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }

private:
    struct Waiting {
        int channel;
        const AudioClip* clip;
        bool loop;
    };
    std::vector<Waiting> waiting_;  // plays held back until their clip is ready

    void Start(int channel, const AudioClip& clip, bool loop) {
        auto& c = const_cast<AudioClip&>(clip);
        std::string error;
        // A ready clip may still have failed to convert. That shows up here, and the channel is
        // halted so an earlier sound does not run on in its place.
        if (!c.chunk() && !MixerBackend::MakeChunk(c, error)) {
            Log::Warning("audio: clip '" + c.name() + "' cannot be played: " + error);
            Mix_HaltChannel(channel);
            return;
        }
        // The mixer counts repeats after the first pass: -1 repeats forever, 0 plays once.
        Mix_PlayChannel(channel, c.chunk(), loop ? -1 : 0);
    }
    void Drop(int channel) {
        std::erase_if(waiting_, [channel](const Waiting& w) { return w.channel == channel; });
    }
};

// Who holds a clip's device bytes.
enum DeviceState : int { kMainThread = 0, kClipMaker = 1 };

// Rate from bit 32 up, sample format in bits 16 to 31, channel count in the low 8; Convert unpacks
// the same layout. 44100 Hz, format 0x8010 and 2 channels give 0x0000AC4480100002.
uint64_t FormatKey(int freq, Uint16 format, int channels) {
    return uint64_t(uint32_t(freq)) << 32 | uint64_t(format) << 16 | uint64_t(uint8_t(channels));
}

// The clip's samples in the device format `key`, into `out`; any thread.
bool Convert(const PcmClip& pcm, uint64_t key, std::vector<uint8_t>& out, std::string& error) {
    if (pcm.channels < 1 || pcm.channels > 8 || pcm.sampleRate <= 0) {
        error = std::to_string(pcm.channels) + " channels at " + std::to_string(pcm.sampleRate) +
                " Hz is not a playable format";
        return false;
    }
    if (pcm.samples.empty()) {
        error = "the clip has no samples";
        return false;
    }
    const int freq = int(key >> 32), channels = int(key & 0xff);
    const Uint16 format = Uint16(key >> 16);
    SDL_AudioCVT cvt;
    int need =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate, format, Uint8(channels), freq);
    if (need < 0) {
        error = SDL_GetError();
        return false;
    }
    size_t bytes = pcm.samples.size() * sizeof(int16_t);
    out.assign(bytes * size_t(need ? cvt.len_mult : 1), 0);
    std::memcpy(out.data(), pcm.samples.data(), bytes);
    size_t outBytes = bytes;
    if (need) {
        cvt.buf = out.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            out.clear();
            return false;
        }
        outBytes = size_t(cvt.len_cvt);
    }
    out.resize(outBytes);  // shrinks in place: a chunk points into it
    return true;
}
}  // namespace

namespace {
// The sound libraries below SDL (ALSA's) print their own lines to stderr while a device is
// looked for: a machine without a sound card gets eight of them. They are held back while the
// device opens; the first one says why there is no sound and goes into the caller's one line.
class HeldStderr {
public:
    HeldStderr() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? dup(2) : -1;
        if (saved_ >= 0) dup2(fileno(file_), 2);
#endif
    }
    ~HeldStderr() { Release(); }
    // Puts stderr back; returns the first line written meanwhile, without its library prefix.
    std::string Release() {
        std::string first;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
            char line[512];
            std::rewind(file_);
            if (std::fgets(line, sizeof line, file_)) first = line;
        }
        if (file_) std::fclose(file_);
        file_ = nullptr;
        while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
        // "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" -> "cannot find card '0'"
        if (size_t at = first.find(") "); first.rfind("ALSA lib ", 0) == 0 && at != std::string::npos)
            first = "ALSA: " + first.substr(at + 2);
#endif
        return first;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error) {
    if (mixerOpen) {
        error = "the mixer is already open for another audio system";
        return nullptr;
    }
    HeldStderr held;
    auto fail = [&held, &error](std::string why) {
        std::string first = held.Release();
        error = first.empty() ? why : why + "; " + first;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail(SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(AudioSystem::kFrequency, AUDIO_S16SYS, AudioSystem::kChannels, AudioSystem::kBufferFrames) != 0) {
        fail(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    held.Release();  // a device opened: what the libraries said on the way is of no use
    // No channels until sources ask for them.
    Mix_AllocateChannels(0);
    mixerChannels = 0;
    mixerOpen = true;
    return std::make_unique<SdlMixerBackend>();
}

bool MixerBackend::open() { return mixerOpen; }

uint64_t MixerBackend::Format() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!mixerOpen || !Mix_QuerySpec(&freq, &format, &channels)) return 0;
    return FormatKey(freq, format, channels);
}

bool MixerBackend::Claim(AudioClip& clip) {
    if (clip.chunk_) return false;
    int expected = kMainThread;
    // Succeeds only from kMainThread, so a second claim before Prepare ends returns false and the
    // clip is not queued twice.
    return clip.deviceState_.compare_exchange_strong(expected, kClipMaker, std::memory_order_acq_rel);
}

void MixerBackend::Prepare(AudioClip& clip, uint64_t format) {
    clip.deviceError_.clear();
    // Bytes already in this format are kept. After a failed conversion they are left empty, with
    // the reason in deviceError_.
    if (clip.deviceBytes_.empty() || clip.deviceFormat_ != format) {
        clip.deviceFormat_ = format;
        if (!Convert(clip.pcm(), format, clip.deviceBytes_, clip.deviceError_)) clip.deviceBytes_.clear();
    }
    // Has to come last: this release store pairs with the acquire load in Preparing, so a main
    // thread that sees the clip handed back also sees its bytes, format and error.
    clip.deviceState_.store(kMainThread, std::memory_order_release);
}

bool MixerBackend::Preparing(const AudioClip& clip) {
    return clip.deviceState_.load(std::memory_order_acquire) == kClipMaker;
}

bool MixerBackend::MakeChunk(AudioClip& clip, std::string& error) {
    if (clip.chunk_) return true;
    if (!mixerOpen) {
        error = "the mixer is not open";
        return false;
    }
    if (Preparing(clip)) {
        error = "the clip is still being made";
        return false;
    }
    const uint64_t format = Format();
    // Converts here if the bytes are for another format or were never made. Empty bytes with a
    // kept error mean Prepare already failed for this format, so that error is reported below
    // instead of trying again.
    if (clip.deviceFormat_ != format || (clip.deviceBytes_.empty() && clip.deviceError_.empty())) {
        clip.deviceFormat_ = format;
        clip.deviceError_.clear();
        if (!Convert(clip.pcm(), format, clip.deviceBytes_, error)) {
            clip.deviceBytes_.clear();
            return false;
        }
    }
    if (clip.deviceBytes_.empty()) {
        error = clip.deviceError_;
        return false;
    }
    // The chunk points into deviceBytes_ without copying, so the vector must not be resized or
    // cleared while the chunk exists.
    clip.chunk_ = Mix_QuickLoad_RAW(clip.deviceBytes_.data(), Uint32(clip.deviceBytes_.size()));
    if (!clip.chunk_) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

void MixerBackend::FreeChunk(AudioClip& clip) {
    if (clip.chunk_ && mixerOpen) Mix_FreeChunk(clip.chunk_);  // QuickLoad: frees the header only
    clip.chunk_ = nullptr;
    if (Preparing(clip)) return;  // the clip maker writes them; it hands the clip back when done
    clip.deviceBytes_.clear();
    clip.deviceBytes_.shrink_to_fit();
    clip.deviceError_.clear();
}
