#pragma once
// Seeded random numbers: one generator for the whole game, reset at boot.
#include <cstdint>
#include <random>

class Random {
public:
    static void InitState(uint64_t seed) { Gen().seed(seed); }
    // Integers: min inclusive, max exclusive (min when the range is empty).
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Gen());
    }
    // Floats: both ends inclusive.
    static float Range(float min, float max) { return min + (max - min) * value(); }
    static float value() { return float(double(Gen()()) / double(std::mt19937_64::max())); }

private:
    static std::mt19937_64& Gen() {
        static std::mt19937_64 g(1);
        return g;
    }
};
