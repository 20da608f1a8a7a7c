#pragma once
// Music and sound effects each on or off, beside the one sound switch (MUSIC_STATUS): that
// switch off still silences both; with it on, each of these silences its own part. Keys of
// their own (int, 1: off), so a store without them plays everything as before.
#include "platform/store/PlayerPrefs.h"

struct SoundLevels {
    static constexpr const char* musicOff = "optMusicOff";
    static constexpr const char* effectsOff = "optEffectsOff";

    static bool MusicOn() { return PlayerPrefs::GetInt(musicOff) == 0; }
    static bool EffectsOn() { return PlayerPrefs::GetInt(effectsOff) == 0; }
    static void SetMusic(bool on) { PlayerPrefs::SetInt(musicOff, on ? 0 : 1); }
    static void SetEffects(bool on) { PlayerPrefs::SetInt(effectsOff, on ? 0 : 1); }
};
