#pragma once
// Music and sound effects each on or off, beside the one sound switch (MUSIC_STATUS): that
// switch off still silences both; with it on, each of these silences its own part. Keys of
// their own (int, 1: off), so a store without them plays everything as before.
#include "platform/store/PlayerPrefs.h"

struct SoundLevels {
    static constexpr const char* musicOff = "optMusicOff";
    static constexpr const char* effectsOff = "optEffectsOff";

    // Read from the store again only once it may have changed: every sound played asks.
    static bool MusicOn() { return On(musicOff, 0); }
    static bool EffectsOn() { return On(effectsOff, 1); }
    static void SetMusic(bool on) { PlayerPrefs::SetInt(musicOff, on ? 0 : 1); }
    static void SetEffects(bool on) { PlayerPrefs::SetInt(effectsOff, on ? 0 : 1); }

private:
    // Each setting as read, with the store's revision then (0: never read; a revision that
    // moves on never comes back, so nothing needs resetting).
    static bool On(const char* key, int slot) {
        static uint64_t revision[2] = {};
        static bool on[2] = {};
        if (revision[slot] != PlayerPrefs::Revision()) {
            on[slot] = PlayerPrefs::GetInt(key) == 0;
            revision[slot] = PlayerPrefs::Revision();
        }
        return on[slot];
    }
};
