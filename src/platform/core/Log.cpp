#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
bool enabled = true;
bool echo = false;
std::FILE* file = nullptr;
std::string filePath;  // the path `file` was opened at
std::vector<std::string> recent;
constexpr size_t kRecentMax = 256;  // lines kept in memory

std::mutex mu;                     // the service worker logs too
constexpr size_t kLineMax = 2000;  // bytes of one line kept; the rest is cut

// Bytes of the UTF-8 sequence at the start of `s`, 0 when it is not one (a stray or missing
// continuation byte, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8Length(std::string_view s) {
    auto c = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = c(0);
    size_t n = b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    unsigned char lo = b == 0xe0 ? 0xa0 : b == 0xf0 ? 0x90 : 0x80;
    unsigned char hi = b == 0xed ? 0x9f : b == 0xf4 ? 0x8f : 0xbf;
    if (c(1) < lo || c(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (c(i) < 0x80 || c(i) > 0xbf) return 0;
    return n;
}

// One line of text whatever it quotes: control bytes and bytes that are not UTF-8 (a damaged
// file's) are written as \xNN, so log.txt stays one readable text.
std::string Printable(std::string_view line) {
    std::string out;
    out.reserve(std::min(line.size(), kLineMax));
    for (size_t i = 0; i < line.size();) {
        if (out.size() >= kLineMax) {
            out += "...";
            break;
        }
        unsigned char c = static_cast<unsigned char>(line[i]);
        size_t n = c < 0x80 ? (c < 0x20 || c == 0x7f ? 0 : 1) : Utf8Length(line.substr(i));
        if (n == 0) {
            static const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            n = 1;
        } else {
            out.append(line.substr(i, n));
        }
        i += n;
    }
    return out;
}

// Opens the log file for appending: only a plain file of our own. A symbolic link is not
// followed (it could point anywhere), and a FIFO or a device is not written to. Empty: opened.
std::string OpenFile(const std::string& path) {
#ifdef O_NOFOLLOW
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
#else
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
#endif
    if (fd < 0) {
        if (errno == ELOOP) return path + " is a symbolic link; it is not followed and no log is written";
        return "cannot write the log " + path + ": " + std::strerror(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return path + " is not a regular file; no log is written";
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    file = ::fdopen(fd, "a");
    if (!file) ::close(fd);
    filePath = path;
    return {};
}

// Before a line of `bytes` that would take the open file past the cap: the file becomes the
// previous one and a fresh file is opened. Another process that rotated first is followed.
void RotateOpenFile(size_t bytes) {
    struct stat held {
    }, named{};
    if (::fstat(::fileno(file), &held) != 0 || uintmax_t(held.st_size) + bytes <= Log::kRotateBytes) return;
    if (::lstat(filePath.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
        std::rename(filePath.c_str(), (filePath + Log::kPreviousSuffix).c_str());
    std::fclose(file);
    file = nullptr;
    std::string path = filePath;
    if (std::string why = OpenFile(path); !why.empty()) std::fprintf(stderr, "[error] %s\n", why.c_str());
}

void Write(const char* level, std::string_view raw) {
    if (!enabled) return;
    std::string line = Printable(raw);
    std::lock_guard<std::mutex> lock(mu);
    if (recent.size() >= kRecentMax) recent.erase(recent.begin(), recent.begin() + kRecentMax / 2);
    recent.emplace_back(line);
    if (echo) std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
    if (file) RotateOpenFile(std::strlen(level) + line.size() + 4);  // "[level] line\n"
    if (file) {
        std::fprintf(file, "[%s] %s\n", level, line.c_str());
        std::fflush(file);
    }
}
}  // namespace

void Log::SetEnabled(bool on) { enabled = on; }
bool Log::Enabled() { return enabled; }
void Log::SetEcho(bool on) { echo = on; }
std::string Log::SetFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu);
    if (file) std::fclose(file);
    file = nullptr;
    if (path.empty()) return {};
    return OpenFile(path);
}

bool Log::RotateIfFull(const std::string& path, size_t bytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uintmax_t(st.st_size) + bytes <= kRotateBytes)
        return false;
    return std::rename(path.c_str(), (path + kPreviousSuffix).c_str()) == 0;
}
const std::vector<std::string>& Log::Recent() { return recent; }
void Log::ClearRecent() {
    std::lock_guard<std::mutex> lock(mu);
    recent.clear();
}
void Log::Info(std::string_view line) { Write("info", line); }
void Log::Warning(std::string_view line) { Write("warn", line); }
void Log::Error(std::string_view line) { Write("error", line); }
