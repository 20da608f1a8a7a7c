#pragma once
// A mode asked for on the command line (--mode endless, --daily DATE): the entry scene opens it
// at once instead of moving on to the home screen.
#include <cstdint>

struct ModeLaunch {
    static inline bool endless = false;
    static inline uint64_t seed = 0;  // the endless run's rows
    static inline int daily = 0;      // yyyymmdd
    // Makes the asked-for mode the active one; true when there was one.
    static bool Take();
    static void Reset() { endless = false, seed = 0, daily = 0; }
};
