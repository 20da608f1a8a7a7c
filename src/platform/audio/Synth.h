#pragma once
// The synthesizer: sounds made in code from envelopes of tones and noise, mixed on a track.
// Deterministic: the same clip comes out sample for sample on every run. The engine makes
// no sounds of its own; a game writes its clips with this and registers them with AudioClips.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

// 16-bit signed PCM, channels interleaved.
struct PcmClip {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    float Seconds() const {
        return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sampleRate) : 0.0f;
    }
};

namespace synth {

constexpr int kRate = 44100;  // samples a second of every track
constexpr double kTwoPi = 6.283185307179586;

// One cycle of a waveform built from harmonics, read with linear interpolation. Cheaper than
// a sine call per sample, and a timbre costs the same as a pure tone.
class Wave {
public:
    static constexpr int N = 2048;

    // harmonics[k] is the level of harmonic k + 1.
    Wave(std::initializer_list<float> harmonics) {
        float peak = 0.0f;
        for (int i = 0; i <= N; ++i) {
            double s = 0.0;
            int k = 1;
            for (float h : harmonics) s += h * std::sin(kTwoPi * k++ * i / N);
            table[i] = float(s);
            peak = std::max(peak, std::fabs(table[i]));
        }
        for (float& v : table) v /= peak;
    }

    // phase in [0, 1)
    float operator()(float phase) const {
        float x = phase * N;
        int i = int(x);
        float f = x - float(i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }

private:
    std::array<float, N + 1> table{};
};

// The pure tone.
const Wave& Sine();

inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

struct Tone {
    double start = 0.0;    // s
    double hold = 0.1;     // s from the start until the release begins
    float freq = 440.0f;   // Hz
    float freqEnd = 0.0f;  // Hz reached at the end of the hold, gliding evenly in pitch; 0: steady
    float amp = 0.5f;
    float attack = 0.005f;       // s, linear rise
    float decay = 0.0f;          // s, time constant of the fall while held; 0: sustained
    float release = 0.05f;       // s, linear fall to silence
    const Wave* wave = nullptr;  // null: sine
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // share of the frequency
};

struct NoiseHit {
    double start = 0.0;   // s
    double length = 0.1;  // s
    float amp = 0.5f;
    float attack = 0.001f;  // s
    float decay = 0.05f;    // s, time constant
    float lowpass = 1.0f;   // one-pole coefficient at the start (1: open, near 0: dark)
    float lowpassEnd = -1;  // coefficient at the end; negative: same as the start
    bool highpass = false;  // keep what the low-pass removes instead
};

// A float mix. A looping track wraps everything that runs past its end back to its start, so
// the last sample flows into the first as if the tune had been playing round forever.
class Track {
public:
    Track(double seconds, bool loops) : mix(size_t(std::lround(seconds * kRate)), 0.0f), loop(loops) {}

    void Add(const Tone& t);
    void Add(const NoiseHit& h);
    // Adds a copy of the track delayed by seconds, at gain (a simple echo).
    void Echo(double seconds, float gain);
    void MixInto(Track& other, float gain) const;
    // Scales the loudest sample to peak (a share of full scale) and converts.
    PcmClip Finish(float peak) const;

private:
    // Visits n samples from start (s); a looping track wraps, a plain one stops at its end.
    template <class F>
    void Walk(double start, long n, F f);
    float NextNoise();

    std::vector<float> mix;
    bool loop;
    uint32_t rng = 0x2545F491u;  // fixed seed: every run sounds the same
};

}  // namespace synth
