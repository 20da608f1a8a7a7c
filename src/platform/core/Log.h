#pragma once
// The engine's log: plain text lines. One switch turns the whole log off.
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
    static std::string SetFile(const std::string& path);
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
