// Headless runs: no device at all. A play lasts its clip's length in game time, so the
// game's "is it still playing" checks behave as with sound, and the same on every run.
#include "platform/audio/AudioBackend.h"
#include "platform/core/Time.h"

namespace {
class SilentBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    void ReserveChannels(int) override {}
    void Play(int, const AudioClip&, bool, float) override {}
    void Halt(int) override {}
    void SetVolume(int, float) override {}
    bool Playing(int, const AudioSystem::Channel& s) const override {
        if (s.length <= 0) return false;
        return s.loop || Now() - s.start < double(s.length);
    }
    // Game time as the frame read it (fixedTime can fall behind it after a long frame).
    double Now() const override { return Time::time; }
};
}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }
