#pragma once
// Settings for players who need the screen another way, beside the rules: larger texts, the
// play controls on the other side for a left hand, and calmer motion (no fast flashing, no
// shake, fewer particles). Keys of their own (int, 1: on); without them all is as before.
#include "platform/store/PlayerPrefs.h"

struct AccessOptions {
    static constexpr const char* largeText = "optLargeText";
    static constexpr const char* leftHanded = "optLeftHanded";
    static constexpr const char* reduceMotion = "optReduceMotion";
    static constexpr float kLargeTextScale = 1.25f;  // texts and brick numbers with large text

    static bool On(const char* key) { return PlayerPrefs::GetInt(key) != 0; }
    static bool LargeText() { return On(largeText); }
    static bool LeftHanded() { return On(leftHanded); }
    static bool ReduceMotion() { return On(reduceMotion); }
    static void Set(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }

    // Reduce motion as it stands now, read once at start and set with the setting: the board
    // asks at every hit, far too often for the store.
    static inline bool motionReduced = false;
};
