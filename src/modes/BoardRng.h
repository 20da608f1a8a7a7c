#pragma once
// The boards' random numbers: splitmix64, the same stream on every platform, compiler and in
// the browser (no std distributions), and the same as tools/levels/make_levels.py's.
#include <cstdint>
#include <utility>
#include <vector>

class BoardRng {
public:
    explicit BoardRng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A double in [0, 1) from the top 53 bits.
    double Random() { return double(Next() >> 11) / double(uint64_t(1) << 53); }
    // low .. high, both included.
    int RandInt(int low, int high) { return low + int(Next() % uint64_t(high - low + 1)); }
    template <class T>
    const T& Choice(const std::vector<T>& items) {
        return items[size_t(Next() % items.size())];
    }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i-- > 1;) {
            size_t j = size_t(Next() % (i + 1));
            std::swap(items[i], items[j]);
        }
    }
    uint64_t state() const { return state_; }

private:
    uint64_t state_;
};
