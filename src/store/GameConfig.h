#pragma once
// Values shared by every screen during one run of the app (not stored).
#include <cstdint>

struct GameConfig {
    static inline int32_t levelPlaying = 0;  // level being played, 1-based; 0 until chosen
    static void Reset() { levelPlaying = 0; }
};

struct GameHelper {
    static inline int32_t startTime = 0;    // game clock, whole seconds, when the play started
    static inline int32_t gamePlayNum = 0;  // plays started since launch
    static void Reset() { startTime = gamePlayNum = 0; }
};
