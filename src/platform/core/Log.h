#pragma once
// The engine's log: plain text lines. One switch turns the whole log off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Log {
public:
    // Master switch (the game's test component flips it). Off: nothing is written anywhere.
    static void SetEnabled(bool on);
    static bool Enabled();
    // Also print lines to stderr (--log).
    static void SetEcho(bool on);
    // Append lines to this file as well (DATA/log.txt); empty path: no file. A symbolic link,
    // a directory, a FIFO or a device is refused: the result then says why (empty: in use).
    // The file is rotated: a line that would take it past kRotateBytes goes to a fresh one.
    static std::string SetFile(const std::string& path);

    // Files the game appends to for ever (log.txt, analytics.jsonl) are capped: once the next
    // line would take one past this size, it is renamed to NAME.1 (replacing the one before).
    static constexpr uintmax_t kRotateBytes = 1u << 20;
    static constexpr const char* kPreviousSuffix = ".1";
    // Renames the plain file `path` to its previous name when `bytes` more would take it past
    // the cap; true when it was renamed.
    static bool RotateIfFull(const std::string& path, size_t bytes);
    // Keep the last lines in memory for tests to read.
    static const std::vector<std::string>& Recent();
    static void ClearRecent();

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
};

// Unity-style spelling used by the game code.
struct Debug {
    static void Log(std::string_view line) { ::Log::Info(line); }
    static void LogWarning(std::string_view line) { ::Log::Warning(line); }
    static void LogError(std::string_view line) { ::Log::Error(line); }
};
