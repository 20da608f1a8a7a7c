#include "platform/core/Log.h"

#include <cstdio>

namespace {
bool enabled = true;
bool echo = false;
std::FILE* file = nullptr;
std::vector<std::string> recent;
constexpr size_t kRecentMax = 256;  // lines kept in memory

void Write(const char* level, std::string_view line) {
    if (!enabled) return;
    if (recent.size() >= kRecentMax) recent.erase(recent.begin(), recent.begin() + kRecentMax / 2);
    recent.emplace_back(line);
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", level, int(line.size()), line.data());
    if (file) {
        std::fprintf(file, "[%s] %.*s\n", level, int(line.size()), line.data());
        std::fflush(file);
    }
}
}  // namespace

void Log::SetEnabled(bool on) { enabled = on; }
bool Log::Enabled() { return enabled; }
void Log::SetEcho(bool on) { echo = on; }
void Log::SetFile(const std::string& path) {
    if (file) std::fclose(file);
    file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}
const std::vector<std::string>& Log::Recent() { return recent; }
void Log::ClearRecent() { recent.clear(); }
void Log::Info(std::string_view line) { Write("info", line); }
void Log::Warning(std::string_view line) { Write("warn", line); }
void Log::Error(std::string_view line) { Write("error", line); }
