#pragma once
// Game clock. Read once per frame by the engine, so every component of a frame sees one value.
#include <cstdint>

struct Time {
    static inline float time = 0;                // scaled game seconds since boot
    static inline float deltaTime = 0;           // scaled frame time (the fixed step during physics)
    static inline float fixedDeltaTime = 0.02f;  // seconds per physics step
    static inline float timeScale = 1;           // 0 freezes physics and every game-time wait
    static inline float unscaledTime = 0;        // real seconds since boot
    static inline float unscaledDeltaTime = 0;
    static inline float fixedTime = 0;  // game time of the last physics step
    static inline uint64_t frameCount = 0;
    static inline uint64_t fixedStepCount = 0;
    static inline bool inFixedTimeStep = false;
    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        frameCount = fixedStepCount = 0;
        inFixedTimeStep = false;
    }
};
