#pragma once
// Sounds made in code at start-up: short envelopes of tones and noise, and a looping tune.
// Deterministic: the same clip comes out sample for sample on every run.
#include <cstdint>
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

// One clip per sound of the game's sound player; the comment names the source it goes to.
enum class ClipId {
    LevelStart,   // soundStart
    BrickTouch,   // soundTouchItem: very frequent, so short and quiet
    Loss,         // soundEndGameFail
    Warning,      // soundWarning
    Button,       // soundButton
    Win,          // soundWin
    BottomTouch,  // soundTouchBottom: a brick has reached the bottom line
    Boom,         // soundBoom
    ExtraBall,    // soundPlusBall
    Laser,        // soundLazer: a ball crosses a laser
    LaserBeam,    // the beam effect's own audioLazer
    Music,        // bgMusic: loops seamlessly
    Locked,       // a tap on a locked level: two short dull knocks
    Count
};

class ClipSynth {
public:
    static constexpr int Count = int(ClipId::Count);
    static constexpr int SampleRate = 44100;

    // Mono, 44100 Hz. Throws std::invalid_argument for an id that is not a clip.
    static PcmClip Make(ClipId id);
    // Length of a clip in seconds, and in frames: known without making it. Throws as Make.
    static double Seconds(ClipId id);
    static int Frames(ClipId id);
    // Stable lower_snake name ("brick_touch", "music", ...); "unknown" for a bad id.
    static const char* Name(ClipId id);
};
