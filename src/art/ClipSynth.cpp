/*
 * Makes the game's sounds and its music from code instead of loading recordings. Each maker opens
 * a Track of the length listed for its clip, lays tones and noise hits on it and returns the
 * finished samples. Register announces the clips with their names and frame counts and hands over
 * a callback that runs Make later; Get registers on first use and looks the clip up. The length
 * and name tables are indexed by ClipId, so their order has to follow the enum.
 */
#include "art/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/audio/Audio.h"

using namespace synth;

namespace {

// Frames counts with kRate while Register announces SampleRate; if the two differed, clips would
// play at the wrong speed and length.
static_assert(ClipSynth::SampleRate == kRate, "the clips are made at the synthesizer's rate");

// Tones refer to their wave by pointer, so these tables are function-local statics: built on the
// first call and then at one address until the program ends.
const Wave& Soft() {
    static const Wave w{1.0f, 0.3f, 0.12f, 0.05f};
    return w;
}  // pads, bell body
const Wave& Round() {
    static const Wave w{1.0f, 0.45f, 0.15f, 0.06f};
    return w;
}  // bass
const Wave& Overtones() {
    static const Wave w{0.0f, 1.0f, 0.0f, 0.35f};
    return w;
}  // bell strike
const Wave& Hollow() {
    static const Wave w{1.0f, 0.0f, 0.2f, 0.0f, 0.06f};
    return w;
}
const Wave& Buzz() {
    static const Wave w{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f};
    return w;
}
const Wave& Squareish() {
    static const Wave w{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f};
    return w;
}

// A struck bell or key: body plus a brighter strike that dies away quickly.
void Bell(Track& t, double start, float note, double hold, float amp, float decay = 0.35f, float release = 0.25f) {
    Tone body{.start = start,
              .hold = hold,
              .freq = MidiHz(note),
              .amp = amp,
              .attack = 0.004f,
              .decay = decay,
              .release = release,
              .wave = &Soft()};
    t.Add(body);
    // The strike starts as a copy of the body, so start, pitch, hold, attack and release stay
    // equal and a change to the body reaches both.
    Tone strike = body;
    strike.amp = amp * 0.35f;
    // Caps the strike's decay at 0.12 s without ever making it longer than the body's: a bell with
    // decay 0.35 gets a strike of 0.12, while the extra ball's 0.1 stays 0.1.
    strike.decay = std::min(decay, 0.12f);
    strike.wave = &Overtones();
    t.Add(strike);
}

PcmClip MakeBrickTouch() {
    // Soft-edged and quiet: it plays thousands of times in a level. Long enough (80 ms) that
    // a big volley, which never restarts it while it sounds, gives a patter and not a buzz.
    Track t(ClipSynth::Seconds(ClipId::BrickTouch), false);
    // The pitch sinks by only half a semitone, from about 1319 to 1281 Hz. Hold and release add up
    // to 0.075 s, which fits the clip's 0.08 s.
    t.Add(Tone{.hold = 0.045,
               .freq = MidiHz(88),
               .freqEnd = MidiHz(87.5f),
               .amp = 1.0f,
               .attack = 0.002f,
               .decay = 0.018f,
               .release = 0.03f,
               .wave = &Soft()});
    // Twelve semitones above the main tone, at a fifth of its level and over sooner, so it colours
    // just the onset.
    t.Add(Tone{.hold = 0.03, .freq = MidiHz(100), .amp = 0.2f, .attack = 0.002f, .decay = 0.006f, .release = 0.016f});
    // The smallest value any clip here passes to Finish; raising it would work against the quiet
    // this often repeated sound needs.
    return t.Finish(0.22f);
}

// A click made of a short falling tone and an even shorter burst of noise. The tone's hold and
// release take 0.032 s of the clip's 0.04 s, so there is little room to lengthen it.
PcmClip MakeButton() {
    Track t(ClipSynth::Seconds(ClipId::Button), false);
    t.Add(Tone{.hold = 0.02,
               .freq = 900.0f,
               .freqEnd = 620.0f,
               .amp = 1.0f,
               .attack = 0.001f,
               .decay = 0.008f,
               .release = 0.012f});
    t.Add(NoiseHit{.length = 0.01, .amp = 0.35f, .decay = 0.003f, .lowpass = 0.5f, .highpass = true});
    return t.Finish(0.35f);
}

// Three layers start together: a low tone that falls from 120 to 38 Hz, a long noise whose
// low-pass setting closes from 0.5 to 0.02 so that the rumble darkens, and a short high-passed
// noise for the crack at the front.
PcmClip MakeBoom() {
    Track t(ClipSynth::Seconds(ClipId::Boom), false);
    t.Add(Tone{.hold = 0.35,
               .freq = 120.0f,
               .freqEnd = 38.0f,
               .amp = 1.0f,
               .attack = 0.003f,
               .decay = 0.18f,
               .release = 0.3f});
    t.Add(
        NoiseHit{.length = 0.85, .amp = 0.9f, .attack = 0.002f, .decay = 0.22f, .lowpass = 0.5f, .lowpassEnd = 0.02f});
    t.Add(NoiseHit{.length = 0.12, .amp = 0.3f, .decay = 0.03f, .lowpass = 0.3f, .highpass = true});
    return t.Finish(0.78f);
}

PcmClip MakeLaser() {
    // A falling zap with a fifth above it.
    Track t(ClipSynth::Seconds(ClipId::Laser), false);
    // Both ends of the slide are scaled by the ratio, so the interval holds all the way down: the
    // upper voice falls from 2700 to 390 Hz while the lower one falls from 1800 to 260.
    for (float ratio : {1.0f, 1.5f})
        t.Add(Tone{.hold = 0.18,
                   .freq = 1800.0f * ratio,
                   .freqEnd = 260.0f * ratio,
                   .amp = ratio > 1.0f ? 0.3f : 1.0f,
                   .attack = 0.002f,
                   .decay = 0.12f,
                   .release = 0.05f,
                   .wave = ratio > 1.0f ? nullptr : &Squareish()});
    return t.Finish(0.45f);
}

PcmClip MakeLaserBeam() {
    // A rising buzz with a whine an octave and more above, over a little fizz.
    Track t(ClipSynth::Seconds(ClipId::LaserBeam), false);
    t.Add(Tone{.hold = 0.4,
               .freq = 220.0f,
               .freqEnd = 440.0f,
               .amp = 0.8f,
               .attack = 0.02f,
               .decay = 0.4f,
               .release = 0.05f,
               .wave = &Buzz(),
               .vibratoHz = 28.0f,
               .vibratoDepth = 0.03f});
    // Both ends are four times those of the buzz, so the two voices rise together, two octaves
    // apart. They also share the vibrato's rate and depth; changing it in one alone would pull
    // them apart.
    t.Add(Tone{.hold = 0.4,
               .freq = 880.0f,
               .freqEnd = 1760.0f,
               .amp = 0.3f,
               .attack = 0.02f,
               .decay = 0.4f,
               .release = 0.05f,
               .vibratoHz = 28.0f,
               .vibratoDepth = 0.03f});
    t.Add(NoiseHit{.length = 0.4, .amp = 0.15f, .attack = 0.01f, .decay = 0.15f, .lowpass = 0.3f});
    return t.Finish(0.4f);
}

PcmClip MakeLevelStart() {
    Track t(ClipSynth::Seconds(ClipId::LevelStart), false);
    const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    // Bells enter 0.09 s apart and ring into each other. The last starts at 0.27 s and, with 0.35
    // of hold and 0.3 of release, ends at 0.92 s, just inside the clip's 0.95.
    for (int i = 0; i < 4; ++i) Bell(t, 0.09 * i, notes[i], 0.35, 0.5f, 0.35f, 0.3f);
    // C4 and G4 lie softly under the bells, with a slow attack so that they don't compete with the
    // first strike.
    for (float n : {60.0f, 67.0f})
        t.Add(Tone{.hold = 0.5, .freq = MidiHz(n), .amp = 0.18f, .attack = 0.05f, .release = 0.35f, .wave = &Soft()});
    return t.Finish(0.55f);
}

PcmClip MakeWin() {
    Track t(ClipSynth::Seconds(ClipId::Win), false);
    const float run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    // The run's last note starts at 0.3 s, which puts the chord at 0.45 s half a step later than a
    // fifth note would come.
    for (int i = 0; i < 4; ++i) Bell(t, 0.1 * i, run[i], 0.25, 0.45f, 0.3f, 0.2f);
    // The four chord notes sound at once, so each is softer than a note of the run. They end at
    // 0.45 + 0.8 + 0.55 = 1.8 s, and the clip lasts 1.9.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) Bell(t, 0.45, n, 0.8, 0.32f, 0.8f, 0.55f);
    Bell(t, 0.62, 88, 0.2, 0.18f, 0.15f, 0.2f);  // sparkle on top
    Bell(t, 0.72, 91, 0.2, 0.15f, 0.15f, 0.2f);
    // A bass C3 enters with the chord and is held equally long, so the two have to be moved
    // together.
    t.Add(Tone{.start = 0.45,
               .hold = 0.8,
               .freq = MidiHz(48),
               .amp = 0.35f,
               .attack = 0.01f,
               .decay = 0.9f,
               .release = 0.5f,
               .wave = &Round()});
    return t.Finish(0.6f);
}

PcmClip MakeLoss() {
    // Four falling steps, the last one long and wavering, each doubled an octave below.
    Track t(ClipSynth::Seconds(ClipId::Loss), false);
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // Steps start 0.3 s apart, and the first three take 0.24 of hold plus 0.05 of release, so
        // each is over just before the next begins. Only the last one gets a decay, a vibrato rate
        // and an end pitch, which lies slightly below its start.
        Tone step{.start = 0.3 * i,
                  .hold = last ? 0.7 : 0.24,
                  .freq = MidiHz(notes[i]),
                  .freqEnd = last ? MidiHz(63.6f) : 0.0f,
                  .amp = 0.6f,
                  .attack = 0.015f,
                  .decay = last ? 0.9f : 0.0f,
                  .release = last ? 0.3f : 0.05f,
                  .wave = &Hollow(),
                  .vibratoHz = last ? 5.0f : 0.0f,
                  .vibratoDepth = 0.008f};
        t.Add(step);
        // Turns the same tone into its lower octave. Both pitches are halved so that the last
        // step's slide stays an octave below throughout; for the other steps the end pitch is 0
        // and stays 0.
        step.freq *= 0.5f;
        step.freqEnd *= 0.5f;
        step.amp = 0.25f;
        step.wave = &Soft();
        t.Add(step);
    }
    return t.Finish(0.45f);
}

// Two beeps, the second a fourth lower (660 against 880 Hz). The first ends at 0.135 s and the
// second starts at 0.16, and that short gap keeps them apart as two.
PcmClip MakeWarning() {
    Track t(ClipSynth::Seconds(ClipId::Warning), false);
    t.Add(Tone{.hold = 0.11, .freq = 880.0f, .amp = 0.7f, .release = 0.025f, .wave = &Hollow()});
    t.Add(Tone{.start = 0.16, .hold = 0.11, .freq = 660.0f, .amp = 0.7f, .release = 0.025f, .wave = &Hollow()});
    return t.Finish(0.35f);
}

PcmClip MakeBottomTouch() {
    // A heavy low knock and a falling note: a brick has reached the bottom.
    Track t(ClipSynth::Seconds(ClipId::BottomTouch), false);
    // The knock and the noise carry the impact at time 0; the falling note comes in 0.02 s later,
    // so it does not blur the hit.
    t.Add(Tone{.hold = 0.15,
               .freq = 150.0f,
               .freqEnd = 55.0f,
               .amp = 1.0f,
               .attack = 0.002f,
               .decay = 0.12f,
               .release = 0.25f});
    t.Add(NoiseHit{.length = 0.2, .amp = 0.45f, .decay = 0.06f, .lowpass = 0.15f, .lowpassEnd = 0.02f});
    t.Add(Tone{.start = 0.02,
               .hold = 0.4,
               .freq = MidiHz(50),
               .freqEnd = MidiHz(45),
               .amp = 0.4f,
               .attack = 0.01f,
               .decay = 0.3f,
               .release = 0.18f,
               .wave = &Hollow()});  // D3 down to A2
    return t.Finish(0.6f);
}

PcmClip MakeLocked() {
    // Two dull knocks, a door that does not open: short and low, never a fault's alarm.
    Track t(ClipSynth::Seconds(ClipId::Locked), false);
    // The second knock is lower and softer: it slides from 230 to 160 Hz at 0.8, after 260 to 180
    // Hz at 0.9. The first is over by 0.045 s, well before the second at 0.08.
    for (int k = 0; k < 2; ++k)
        t.Add(Tone{.start = 0.08 * k,
                   .hold = 0.015,
                   .freq = 260.0f - 30.0f * float(k),
                   .freqEnd = 180.0f - 20.0f * float(k),
                   .amp = 0.9f - 0.1f * float(k),
                   .attack = 0.001f,
                   .decay = 0.02f,
                   .release = 0.03f,
                   .wave = &Hollow()});
    return t.Finish(0.4f);
}

PcmClip MakeExtraBall() {
    Track t(ClipSynth::Seconds(ClipId::ExtraBall), false);
    const float notes[] = {84, 86, 88, 91, 93, 96};  // C6 up the pentatonic to C7
    // Each note is 0.04 softer than the one before, from 0.5 down to 0.3, so the run does not get
    // more piercing as it climbs. The notes start 0.045 s apart and overlap.
    for (int i = 0; i < 6; ++i) Bell(t, 0.045 * i, notes[i], 0.12, 0.5f - 0.04f * i, 0.1f, 0.16f);
    t.Add(NoiseHit{
        .start = 0.05, .length = 0.5, .amp = 0.08f, .attack = 0.05f, .decay = 0.2f, .lowpass = 0.6f, .highpass = true});
    return t.Finish(0.5f);
}

// The background tune: 16 bars of 4/4 at 100 beats a minute (38.4 s), four sections over one
// chord progression, with pads, bass, a melody with echo, an arpeggio and light percussion.
PcmClip MakeMusic() {
    // 60 seconds divided by 100 beats.
    constexpr double kBeat = 0.6;
    constexpr double kBar = 4 * kBeat;
    constexpr int kBars = 16;
    // The length comes from the table, not from the constants above. A change of tempo or bar
    // count has to be made in both places: 16 bars of 2.4 s are 38.4 s.
    const double length = ClipSynth::Seconds(ClipId::Music);  // kBars * kBar

    struct Chord {
        int root;    // bass note (MIDI, octave 2)
        int pad[3];  // voicing (MIDI, octaves 3 and 4)
    };
    // Pad notes are listed from low to high, and the arpeggio counts on that: it picks them by
    // index to go up and down the chord.
    const Chord C{36, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, G{43, {55, 59, 62}},
        Em{40, {52, 55, 59}}, Dm{38, {50, 53, 57}};
    // One chord per bar, four bars per section. The two closing bars of G lead back to the C of
    // the first bar when the tune repeats.
    const Chord progression[kBars] = {C, Am, F, G, Am, F, C, G, C, Em, F, G, Dm, F, G, G};

    // Start and length are in beats from the beginning of the bar; interval is in semitones above
    // the chord's root, so one pattern serves all chords.
    struct Hit {
        double beat, beats;
        int interval;
    };
    // One pattern per section, with 7 for the fifth and 12 for the octave. In bar 5 the second
    // pattern over Am (root 45) plays 45, 45, 52, 45.
    const std::vector<Hit> bassPatterns[4] = {
        {{0, 1.5, 0}, {2, 1.5, 0}},
        {{0, 1.5, 0}, {1.5, 0.5, 0}, {2, 1, 7}, {3, 1, 0}},
        {{0, 1.5, 0}, {1.5, 0.5, 0}, {2, 1, 7}, {3, 0.5, 12}, {3.5, 0.5, 7}},
        {{0, 1, 0}, {1, 1, 7}, {2, 1, 12}, {3, 1, 7}},
    };

    // Bars and beats count from 0, and the beat is relative to its bar, so a phrase can be moved
    // by changing its bar numbers alone.
    struct Note {
        int bar;
        double beat, beats;
        int midi;
    };
    const Note melody[] = {
        // A: a simple opening phrase
        {0, 0, 1.5, 76},
        {0, 1.5, 0.5, 74},
        {0, 2, 1, 72},
        {0, 3, 1, 67},
        {1, 0, 1.5, 69},
        {1, 1.5, 0.5, 72},
        {1, 2, 2, 76},
        {2, 0, 1, 77},
        {2, 1, 0.5, 76},
        {2, 1.5, 0.5, 74},
        {2, 2, 1, 72},
        {2, 3, 1, 69},
        {3, 0, 1, 71},
        {3, 1, 1, 74},
        {3, 2, 2, 79},
        // B: higher and more open
        {4, 0, 2, 76},
        {4, 2, 1, 81},
        {4, 3, 1, 79},
        {5, 0, 1.5, 77},
        {5, 1.5, 0.5, 81},
        {5, 2, 2, 84},
        {6, 0, 1, 79},
        {6, 1, 1, 76},
        {6, 2, 1, 72},
        {6, 3, 1, 76},
        {7, 0, 3, 74},
        // A': the opening, answered differently
        {8, 0, 1.5, 76},
        {8, 1.5, 0.5, 79},
        {8, 2, 1, 84},
        {8, 3, 0.5, 83},
        {8, 3.5, 0.5, 79},
        {9, 0, 1.5, 76},
        {9, 1.5, 0.5, 79},
        {9, 2, 2, 83},
        {10, 0, 1, 81},
        {10, 1, 0.5, 79},
        {10, 1.5, 0.5, 77},
        {10, 2, 1, 76},
        {10, 3, 1, 72},
        {11, 0, 2, 74},
        {11, 2, 1, 71},
        {11, 3, 1, 67},
        // C: a turn that leads back to the top
        {12, 0, 1, 77},
        {12, 1, 1, 81},
        {12, 2, 2, 74},
        {13, 0, 1, 72},
        {13, 1, 1, 77},
        {13, 2, 1.5, 81},
        {13, 3.5, 0.5, 79},
        {14, 0, 2, 79},
        {14, 2, 1, 77},
        {14, 3, 1, 74},
        {15, 0, 2, 71},
        {15, 2, 1, 74},
        {15, 3, 1, 77},
    };

    Track mix(length, true);
    // The melody gets a track of its own so that its echo does not touch the pads, bass and drums.
    // Both tracks share length and flag, so a time means the same on each.
    Track lead(length, true);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = progression[bar];
        // Integer division gives 0 to 3, which also indexes bassPatterns; more than 16 bars would
        // need a further pattern.
        const int section = bar / 4;
        const double t0 = bar * kBar;

        // Pads: two slightly detuned voices per chord note, overlapping into the next bar.
        for (int note : chord.pad)
            for (float detune : {0.998f, 1.002f})
                mix.Add(Tone{.start = t0,
                             .hold = kBar,
                             .freq = MidiHz(float(note)) * detune,
                             .amp = 0.09f,
                             .attack = 0.6f,
                             .decay = 4.0f,
                             .release = 1.2f,
                             .wave = &Soft()});

        for (const Hit& h : bassPatterns[section])
            mix.Add(Tone{.start = t0 + h.beat * kBeat,
                         .hold = h.beats * kBeat,
                         .freq = MidiHz(float(chord.root + h.interval)),
                         .amp = 0.32f,
                         .attack = 0.01f,
                         .decay = 0.8f,
                         .release = 0.08f,
                         .wave = &Round()});

        // Arpeggio in the second half: eighths over the chord an octave up.
        if (section >= 2) {
            // Up the chord and back down, twice a bar. A note starts every 0.3 s and is held for
            // 0.15, and the even ones are louder to mark the beat.
            const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int e = 0; e < 8; ++e)
                mix.Add(Tone{.start = t0 + e * kBeat / 2,
                             .hold = kBeat / 4,
                             .freq = MidiHz(float(chord.pad[order[e]] + 12)),
                             .amp = e % 2 == 0 ? 0.05f : 0.035f,
                             .attack = 0.004f,
                             .decay = 0.15f,
                             .release = 0.1f,
                             .wave = &Soft()});
        }

        // Percussion: soft kick, quiet hats on the off-beats, a brush on beat 3 later on.
        for (int beat = 0; beat < 4; beat += 2) {
            // The opening section has a kick on the first beat only, which leaves room for the
            // rhythm to grow.
            if (section == 0 && beat == 2) continue;
            mix.Add(Tone{.start = t0 + beat * kBeat,
                         .hold = 0.16,
                         .freq = 100.0f,
                         .freqEnd = 42.0f,
                         .amp = 0.45f,
                         .attack = 0.002f,
                         .decay = 0.09f,
                         .release = 0.12f});
        }
        for (int e = 0; e < 8; ++e) {
            bool offBeat = e % 2 == 1;
            // The first two sections have hats on the off-beats alone; from the third on, the
            // beats are filled in as well, at half the level.
            if (!offBeat && section < 2) continue;
            mix.Add(NoiseHit{.start = t0 + e * kBeat / 2,
                             .length = 0.05,
                             .amp = offBeat ? 0.06f : 0.03f,
                             .decay = 0.018f,
                             .lowpass = 0.7f,
                             .highpass = true});
        }
        // True for sections 1, 2 and 3, so the brush is missing only from the opening.
        if (section % 2 == 1 || section == 2)
            mix.Add(NoiseHit{.start = t0 + 2 * kBeat,
                             .length = 0.12,
                             .amp = 0.08f,
                             .attack = 0.003f,
                             .decay = 0.035f,
                             .lowpass = 0.35f});
    }

    for (const Note& n : melody) {
        // Bars 4 to 7, the higher section, are played a little softer than the rest.
        float amp = n.bar / 4 == 1 ? 0.17f : 0.2f;
        // Example: {8, 1.5, 0.5, 79} starts at 8 * 2.4 + 1.5 * 0.6 = 20.1 s and is held for 0.3 s.
        Bell(lead, n.bar * kBar + n.beat * kBeat, float(n.midi), n.beats * kBeat, amp, 0.7f, 0.3f);
    }
    // The echo is 0.45 s long, three quarters of a beat, so it falls between the beats. It has to
    // be added before the lead goes into the mix.
    lead.Echo(0.75 * kBeat, 0.3f);
    lead.MixInto(mix, 1.0f);

    return mix.Finish(0.55f);
}

// Seconds of each clip, by id. The music is 16 bars of 4/4 at 100 beats a minute.
constexpr double kSeconds[] = {
    0.95,          // LevelStart
    0.08,          // BrickTouch
    1.75,          // Loss
    0.34,          // Warning
    0.04,          // Button
    1.9,           // Win
    0.65,          // BottomTouch
    0.9,           // Boom
    0.7,           // ExtraBall
    0.24,          // Laser
    0.46,          // LaserBeam
    16 * 4 * 0.6,  // Music
    0.16,          // Locked
};
// Catches a missing or surplus entry but not two swapped ones: a new clip's length has to stand at
// its enum position. The makers size their tracks from this table, so a longer sound needs a
// longer entry too.
static_assert(sizeof(kSeconds) / sizeof(kSeconds[0]) == size_t(ClipId::Count), "one length per clip");

constexpr const char* kNames[] = {
    "level_start", "brick_touch", "loss",  "warning",    "button", "win",    "bottom_touch",
    "boom",        "extra_ball",  "laser", "laser_beam", "music",  "locked",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(ClipId::Count), "one name per clip");

}  // namespace

// An id out of range gives a placeholder name, while Seconds, Make and Get throw, so a name can
// still be asked for when reporting a bad id.
const char* ClipSynth::Name(ClipId id) {
    int i = int(id);
    return i >= 0 && i < Count ? kNames[i] : "unknown";
}

double ClipSynth::Seconds(ClipId id) {
    int i = int(id);
    if (i < 0 || i >= Count) throw std::invalid_argument("ClipSynth::Seconds: no clip for id " + std::to_string(i));
    return kSeconds[i];
}

// Rounds to the nearest frame, because a product such as 0.7 times the rate may land just under a
// whole number and a plain cast would lose a frame.
int ClipSynth::Frames(ClipId id) { return int(std::lround(Seconds(id) * kRate)); }

// Synthesizes the clip anew on each call and keeps nothing. ClipId::Count and values cast from
// outside the enum reach the default case and end in the exception.
PcmClip ClipSynth::Make(ClipId id) {
    switch (id) {
        case ClipId::LevelStart: return MakeLevelStart();
        case ClipId::BrickTouch: return MakeBrickTouch();
        case ClipId::Loss: return MakeLoss();
        case ClipId::Warning: return MakeWarning();
        case ClipId::Button: return MakeButton();
        case ClipId::Win: return MakeWin();
        case ClipId::BottomTouch: return MakeBottomTouch();
        case ClipId::Boom: return MakeBoom();
        case ClipId::ExtraBall: return MakeExtraBall();
        case ClipId::Laser: return MakeLaser();
        case ClipId::LaserBeam: return MakeLaserBeam();
        case ClipId::Music: return MakeMusic();
        case ClipId::Locked: return MakeLocked();
        default: break;
    }
    throw std::invalid_argument("ClipSynth::Make: no clip for id " + std::to_string(int(id)));
}

namespace {
// The braces start all pointers as null, which Register relies on to tell whether it has run.
std::array<AudioClip*, ClipSynth::Count>& Registered() {
    static std::array<AudioClip*, ClipSynth::Count> clips{};
    return clips;
}
}  // namespace

void ClipSynth::Register() {
    auto& clips = Registered();
    // Entry 0 doubles as the mark that registration is done, so repeated calls add nothing twice.
    if (clips[0]) return;
    // A clip's samples are synthesized the first time they are needed: silent runs never pay
    // for the music, which they only time by its length.
    auto add = [&](ClipId id) {
        // The callback captures only the id, by value, because it can run long after Register has
        // returned.
        clips[size_t(id)] = AudioClips::Add(Name(id), SampleRate, Frames(id), [id] { return Make(id); });
    };
    // The loop leaves the music out, and it is added after all the others whatever its place in
    // the enum. Each pointer is still stored under its own id, so look-ups don't depend on this
    // order.
    for (int i = 0; i < Count; ++i)
        if (ClipId(i) != ClipId::Music) add(ClipId(i));
    add(ClipId::Music);
}

// The range is checked before the array is indexed, and registration happens here if needed, so
// callers don't have to call Register first. Samples are not made at this point.
AudioClip* ClipSynth::Get(ClipId id) {
    int i = int(id);
    if (i < 0 || i >= Count)
        throw std::invalid_argument("ClipSynth::Get: " + std::to_string(i) + " is not a clip id (0.." +
                                    std::to_string(Count - 1) + ")");
    Register();
    return Registered()[size_t(i)];
}
