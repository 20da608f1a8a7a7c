#pragma once
// The game's sounds, made with the engine's synthesizer: short envelopes of tones and noise,
// and a looping tune. Deterministic: the same clip comes out sample for sample on every run.
#include "platform/audio/Synth.h"

class AudioClip;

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

    // Registers every clip with AudioClips (once per process; the short ones first, so a
    // device made after it makes them before the music). The app does it before its audio
    // device opens.
    static void Register();
    // The clip, registered if it was not yet. Throws std::invalid_argument for an id that is
    // not a clip.
    static AudioClip* Get(ClipId id);
};
