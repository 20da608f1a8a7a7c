#include "store/Levels.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "store/DataString.h"

namespace fs = std::filesystem;

void Levels::CountMaps() {
    count_ = 0;
    std::error_code ec;
    // Errors go to `ec` instead of being thrown; a listing that breaks off keeps the highest
    // number found so far.
    for (fs::directory_iterator it(Resources::AssetsDir(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        constexpr std::string_view kPrefix = "mapdata", kSuffix = ".txt";
        // The name must be longer than prefix and suffix together, 7 + 4 characters, so `digits`
        // below has at least one character and front() is valid.
        if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
            continue;
        std::string_view digits(name.data() + kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        int32_t n = 0;
        auto [p, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The whole middle part must be a plain number: "mapdata12.txt" gives 12, while
        // "mapdata012.txt" and "mapdata12a.txt" are passed over.
        if (err != std::errc() || p != digits.data() + digits.size() || digits.front() == '0' || n < 1) continue;
        // The highest number counts, not the number of files: maps 1, 2 and 5 give 5.
        if (n > count_) count_ = n;
    }
    if (ec) Log::Error("levels: cannot list the assets directory " + Resources::AssetsDir() + ": " + ec.message());
}

int32_t Levels::Last() { return count_ > 0 ? count_ : 1; }

int32_t Levels::InRange(int64_t value, int32_t lo, int32_t hi, std::string_view what) {
    if (value >= lo && value <= hi) return int32_t(value);
    int32_t put = value < lo ? lo : hi;
    Log::Warning(std::string(what) + ": " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi) + "; using " + std::to_string(put));
    return put;
}

int32_t Levels::LevelInRange(int64_t level, std::string_view what) { return InRange(level, 1, Last(), what); }

int32_t Levels::Unlocked() {
    // Any form SQLite may hold (a hand edit, another program) is read as its number.
    PlayerPrefs::Number b = PlayerPrefs::GetNumber(DataString::levelUnlock);
    if (b.kind == PlayerPrefs::Number::Missing) return 1;
    const std::string what =
        "stored unlocked level \"b\"" +
        (b.stored == std::to_string(b.value) && b.kind == PlayerPrefs::Number::Read ? "" : " = " + b.stored);
    if (b.kind == PlayerPrefs::Number::Read) return LevelInRange(b.value, what);
    // Not a number: moved aside as a damaged file is, never lost; the next win writes "b" anew.
    std::string aside = PlayerPrefs::KeepAside(DataString::levelUnlock);
    Log::Warning(what + " is not a number; " + (aside.empty() ? "left as it is" : "kept aside as \"" + aside + "\"") +
                 "; level 1 is the unlocked level");
    return 1;
}

void Levels::RecordUnlock(int32_t level) {
    // Added in 64 bits so the largest int32 cannot overflow. With 600 maps, winning 599 gives 600,
    // and winning 600 gives 601, cut back to 600.
    int64_t next = int64_t(level) + 1;
    if (next > Last()) next = Last();
    // Never lowered, also by a second process's win: a counter past the last map (an older or a
    // fuller set of maps) is read into range and kept.
    PlayerPrefs::RaiseInt(DataString::levelUnlock, int32_t(next));
}

void Levels::RecordStars(int32_t level, int32_t stars) {
    if (stars > 0) PlayerPrefs::RaiseInt(std::to_string(level), stars);
}
