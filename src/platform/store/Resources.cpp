/*
 * Loads text files from one asset folder and remembers every text it has read. A name is checked
 * before it reaches the cache or the disk; then the cache is tried, and only a miss examines and
 * reads the file. A failed load throws before anything is stored, so the next call looks at the
 * disk again. Folder and cache are shared without a lock, so calls must not overlap across
 * threads.
 */
#include "platform/store/Resources.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace {

#ifdef BV_ASSETS_DIR
std::string assetsDir = BV_ASSETS_DIR;
#else
std::string assetsDir = "assets";
#endif
std::unordered_map<std::string, std::string> cache;  // asset name -> text

void CheckName(std::string_view name) {
    // The length 3 is spelled out because the set ends in a NUL byte, which a plain C string would
    // drop.
    bool plain = !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
                 name.find("..") == std::string_view::npos;
    if (plain) return;
    std::string shown;  // a NUL byte would cut the message short
    for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw AssetError("\"" + shown + "\" is not a valid asset name: assets are plain names without '/', '\\' or \"..\"");
}

std::string PathOf(std::string_view name) { return assetsDir + "/" + std::string(name) + ".txt"; }

}  // namespace

void Resources::SetAssetsDir(std::string dir) {
    assetsDir = std::move(dir);
    // Cache keys hold the name without the folder, so old texts would hide the new folder's files.
    cache.clear();
}

const std::string& Resources::AssetsDir() { return assetsDir; }

std::string Resources::LoadText(std::string_view name) {
    CheckName(name);
    std::string key(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::string path = PathOf(name);
    std::error_code ec;
    // With an error code, a failed lookup ends in the AssetError below instead of a filesystem
    // exception.
    auto st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st))
        throw AssetError("text asset \"" + key + "\" not found (looked for " + path + ")");
    if (!std::filesystem::is_regular_file(st))
        throw AssetError("text asset \"" + key + "\" at " + path + " is " +
                         (std::filesystem::is_directory(st) ? "a directory" : "a device or special file") +
                         ", not a text file");
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxTextBytes)
        throw AssetError("text asset \"" + key + "\" at " + path + " is " + std::to_string(size) +
                         " bytes; a text asset may hold at most " + std::to_string(kMaxTextBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError("text asset \"" + key + "\" could not be opened at " + path + ": " + std::strerror(errno));
    std::string text;
    char buf[16384];
    // The last read usually falls short and fails, yet gcount still reports its bytes: a
    // 20000-byte file gives 16384, then 3616, and the break ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, size_t(in.gcount()));
        if (text.size() > kMaxTextBytes)  // grew while being read
            throw AssetError("text asset \"" + key + "\" at " + path + " holds more than " +
                             std::to_string(kMaxTextBytes) + " bytes");
        if (!in) break;
    }
    if (in.bad()) throw AssetError("text asset \"" + key + "\" could not be read from " + path);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return cache.emplace(std::move(key), std::move(text)).first->second;
}

bool Resources::HasText(std::string_view name) {
    CheckName(name);
    if (cache.contains(std::string(name))) return true;
    std::error_code ec;
    // True promises only a regular file; LoadText can still refuse it for its size.
    return std::filesystem::is_regular_file(PathOf(name), ec);
}
