/*
 * Renders tones and filtered noise into a float buffer and turns the result into 16-bit mono PCM.
 * Both Add overloads compute one sample at a time and leave placement to Walk, which sums into
 * `mix` and wraps or stops at the end depending on `loop`. Echo and MixInto work on what the
 * buffer holds at that moment, so sounds added later are not affected. Finish comes last: it
 * scales by the loudest sample without changing the track. Noise draws advance the shared `rng`,
 * so the order of noise hits is part of the sound.
 */
#include "platform/audio/Synth.h"

#include <algorithm>

namespace synth {

const Wave& Sine() {
    static const Wave w{1.0f};
    return w;
}

// Calls f(i, sample) for n samples from `start`. In a loop of 100 samples, index 250 becomes 50
// and -30 becomes 70, so a tail that runs past the end lands at the beginning; without a loop it
// is cut off.
template <class F>
void Track::Walk(double start, long n, F f) {
    const long size = long(mix.size());
    if (size == 0) return;
    long idx = std::lround(start * kRate);
    if (loop) idx = ((idx % size) + size) % size;
    for (long i = 0; i < n; ++i, ++idx) {
        if (idx >= size) {
            if (!loop) return;
            idx -= size;
        }
        f(i, mix[size_t(idx)]);
    }
}

// Xorshift: each call moves the state on and gives a value from -1 to 1. A state of zero would
// stay zero.
float Track::NextNoise() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return float(int32_t(rng)) / 2147483648.0f;
}

void Track::Add(const Tone& t) {
    const Wave& wave = t.wave ? *t.wave : Sine();
    // At least one sample each, since these lengths are divided by below.
    const long holdN = std::max(1L, std::lround(t.hold * kRate));
    const long attackN = std::max(1L, std::lround(t.attack * kRate));
    const long releaseN = std::max(1L, std::lround(t.release * kRate));
    // Factor per sample: the level falls to 1/e in `decay` seconds. Zero keeps it steady.
    const float fall = t.decay > 0.0f ? float(std::exp(-1.0 / (double(t.decay) * kRate))) : 1.0f;
    // An equal ratio per sample, so pitch glides evenly to the ear: from 200 to 800 Hz it passes
    // 400 halfway through the hold.
    const float glide = t.freqEnd > 0.0f ? float(std::pow(double(t.freqEnd) / t.freq, 1.0 / double(holdN))) : 1.0f;
    const float vibratoStep = t.vibratoHz / kRate;
    float freq = t.freq, phase = 0.0f, vibratoPhase = 0.0f, level = 1.0f, env = 0.0f, releaseFrom = 0.0f;
    Walk(t.start, holdN + releaseN, [&](long i, float& out) {
        if (i < holdN) {
            env = (i < attackN ? float(i) / float(attackN) : 1.0f) * level;
            level *= fall;
            // The release fades from the level actually reached, even if the hold ended during the
            // attack, so there is no jump.
            releaseFrom = env;
            freq *= glide;
        } else {
            env = releaseFrom * (1.0f - float(i - holdN) / float(releaseN));
        }
        float f = freq;
        if (vibratoStep > 0.0f) {
            // Applied to a copy, so the vibrato does not build up in the glide.
            f *= 1.0f + t.vibratoDepth * Sine()(vibratoPhase);
            vibratoPhase += vibratoStep;
            if (vibratoPhase >= 1.0f) vibratoPhase -= 1.0f;
        }
        out += t.amp * env * wave(phase);
        // Summing phase step by step keeps the wave continuous while the frequency changes.
        phase += f / kRate;
        if (phase >= 1.0f) phase -= std::floor(phase);
    });
}

void Track::Add(const NoiseHit& h) {
    const long n = std::max(1L, std::lround(h.length * kRate));
    const long attackN = std::max(1L, std::lround(h.attack * kRate));
    const float fall = float(std::exp(-1.0 / (double(h.decay) * kRate)));
    // A negative end value keeps the filter constant.
    const float lpEnd = h.lowpassEnd < 0.0f ? h.lowpass : h.lowpassEnd;
    const float lpStep = (lpEnd - h.lowpass) / float(n);
    const long fadeN = std::min(n, long(kRate / 500));  // 2 ms so a cut tail never clicks
    float level = 1.0f, lp = h.lowpass, low = 0.0f;
    Walk(h.start, n, [&](long i, float& out) {
        float white = NextNoise();
        // One-pole lowpass: `low` moves a fraction `lp` towards each new sample. Subtracting it
        // from the noise leaves the highs.
        low += lp * (white - low);
        lp += lpStep;
        float s = h.highpass ? white - low : low;
        float env = (i < attackN ? float(i) / float(attackN) : 1.0f) * level;
        if (i >= n - fadeN) env *= float(n - i) / float(fadeN);
        level *= fall;
        out += h.amp * env * s;
    });
}

// Adds one delayed copy. It reads from `dry`, because reading from `mix` would echo the echoes.
void Track::Echo(double seconds, float gain) {
    const size_t d = size_t(std::lround(seconds * kRate)), n = mix.size();
    if (d == 0 || d >= n) return;
    std::vector<float> dry = mix;
    for (size_t i = 0; i < n; ++i) {
        if (i >= d)
            mix[i] += gain * dry[i - d];
        else if (loop)
            mix[i] += gain * dry[n - d + i];
    }
}

// Starts at sample 0 of both tracks and stops at the shorter end, without wrapping.
void Track::MixInto(Track& other, float gain) const {
    for (size_t i = 0; i < mix.size() && i < other.mix.size(); ++i) other.mix[i] += gain * mix[i];
}

PcmClip Track::Finish(float peak) const {
    float loudest = 0.0f;
    for (float v : mix) loudest = std::max(loudest, std::fabs(v));
    // Brings the loudest sample to `peak` of full scale; a silent track gets 0 instead of a
    // division by zero. The clamp below still caps it: a peak of 0.9 would give about 29490 and
    // comes out as 28000.
    const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
    PcmClip clip;
    clip.sampleRate = kRate;
    clip.channels = 1;
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        clip.samples[i] = int16_t(std::clamp(std::lround(mix[i] * scale), -28000L, 28000L));
    if (!loop) {
        // Whatever is still sounding at the very end fades over the last 3 ms.
        const size_t fade = std::min(clip.samples.size(), size_t(kRate * 3 / 1000));
        // Runs backwards from the last sample, which becomes 0. Loops skip this, as it would leave
        // a dip at the seam.
        for (size_t k = 0; k < fade; ++k) {
            size_t i = clip.samples.size() - 1 - k;
            clip.samples[i] = int16_t(std::lround(clip.samples[i] * (float(k) / float(fade))));
        }
    }
    return clip;
}

}  // namespace synth
