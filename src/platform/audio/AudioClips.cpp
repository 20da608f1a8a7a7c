// Clips and the registry of the clips a game registers.
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

std::vector<AudioClip*>& LiveAudioClips() {
    static std::vector<AudioClip*> clips;
    return clips;
}

AudioClip::AudioClip(std::string name, PcmClip pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {
    made_ = true;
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
    if (!made())
        std::call_once(makeOnce_, [this] {
            pcm_ = make_();
            make_ = nullptr;
            made_.store(true, std::memory_order_release);
        });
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
std::vector<AudioClip*>& Registry() {
    static std::vector<AudioClip*> clips;
    return clips;
}

#ifdef __EMSCRIPTEN__
// No threads in the browser: the claimed clips wait here and are made one a frame from the
// second frame on (AudioClips::PrepareNext), so the page shows the game before the music is
// made.
struct Queued {
    AudioClip* clip;
    uint64_t format;
};
std::vector<Queued> queued;
size_t queuedNext = 0;
int framesSeen = 0;
#else
// The clip maker's thread. Never destroyed: a start that ends before the music is made
// leaves without waiting for it (the clips it writes are never freed either).
std::thread* clipMaker = nullptr;

// Below the main thread, so on a busy or single core the frames come first.
void LowerThisThread() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
}
#endif
}  // namespace

void AudioClips::PrepareForDevice() {
    const uint64_t format = MixerBackend::Format();
    if (!format) return;
#ifdef __EMSCRIPTEN__
    while (PrepareNext(true)) {  // an earlier device's clips (a second open in one process)
    }
#else
    if (clipMaker) {
        clipMaker->join();  // an earlier device's work (a second open in one process)
        delete clipMaker;
        clipMaker = nullptr;
    }
#endif
    // In their order: a button or the level start may sound before the music is made.
    std::vector<AudioClip*> todo = Registry();
    std::erase_if(todo, [](AudioClip* c) { return !MixerBackend::Claim(*c); });
    if (todo.empty()) return;
#ifdef __EMSCRIPTEN__
    queued.clear();
    queuedNext = 0;
    framesSeen = 0;
    for (AudioClip* c : todo) queued.push_back({c, format});
#else
    auto work = [todo, format] {
        for (AudioClip* c : todo) MixerBackend::Prepare(*c, format);
    };
    clipMaker = new std::thread([work] {
        LowerThisThread();
        work();
    });
#endif
}

bool AudioClips::PrepareNext(bool now) {
#ifdef __EMSCRIPTEN__
    if (queuedNext >= queued.size()) return false;
    if (!now && ++framesSeen < 2) return true;  // the first frame is shown without waiting
    const Queued q = queued[queuedNext++];
    MixerBackend::Prepare(*q.clip, q.format);
    return queuedNext < queued.size();
#else
    (void)now;
    return false;
#endif
}

bool AudioClips::Ready(const AudioClip& clip) { return clip.chunk() || !MixerBackend::Preparing(clip); }

AudioClip* AudioClips::Add(std::string name, int sampleRate, int frames, std::function<PcmClip()> make) {
    for (AudioClip* c : Registry())
        if (c->name() == name) return c;
    return Registry().emplace_back(new AudioClip(std::move(name), sampleRate, frames, std::move(make)));
}

AudioClip* AudioClips::Get(std::string_view name) {
    for (AudioClip* c : Registry())
        if (c->name() == name) return c;
    Log::Warning("AudioClips::Get: no clip named '" + std::string(name) + "'");
    return nullptr;
}
