#pragma once
// The levels that exist, and level numbers and counts from the store or the assets read into
// their sound range. The maps are counted once at start; the unlocked counter "b" never points
// past the last of them.
#include <cstdint>
#include <string_view>

struct Levels {
    static constexpr int32_t kMaxBalls = 10000;         // balls of a volley, at most
    static constexpr int32_t kMaxBrickNumber = 999999;  // a brick's number, at most

    // Counts the level maps of the assets directory: the highest n with a "mapdata<n>" asset.
    static void CountMaps();
    // The last level (at least 1, so a set without maps still names mapdata1 when it fails).
    static int32_t Last();

    // `value` put into [lo, hi]; one log line naming `what` when it had to be moved.
    static int32_t InRange(int64_t value, int32_t lo, int32_t hi, std::string_view what);
    // A level number into 1 .. Last().
    static int32_t LevelInRange(int64_t level, std::string_view what);
    // The unlocked level: "b" read as a number in any stored form, into range (a missing key
    // reads as level 1; a value that is no number is kept aside and reads as level 1).
    static int32_t Unlocked();
    // A win of `level`: "b" raised to the next level, never past the last one (and never lowered).
    static void RecordUnlock(int32_t level);
    // The stars of a play of `level` stored as its best when they are better (raised on the
    // file's value: a better result from a second window is never lowered).
    static void RecordStars(int32_t level, int32_t stars);

    static void Reset() { count_ = 0; }

private:
    static inline int32_t count_ = 0;
};
