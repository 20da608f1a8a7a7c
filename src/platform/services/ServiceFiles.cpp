/*
 * Reads small JSON files from one data directory and hands out typed values with defaults.
 * ReadObject turns whatever it finds into an object, empty when the file is missing or unusable,
 * so the typed readers need no error path of their own. Nothing is cached: a read opens the file
 * again.
 */
#include "platform/services/ServiceFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace ServiceFiles {
namespace {
// Has no lock, though worker jobs read it through PathOf, so it must be set while the worker is
// stopped.
std::string dataDir;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;  // a settings file is a few hundred bytes
}  // namespace

void SetDataDir(const std::string& dir) { dataDir = dir; }
const std::string& DataDir() { return dataDir; }
// Without a directory the path is empty, which callers take as no file; joining anyway would point
// at the root directory.
std::string PathOf(const std::string& fileName) { return dataDir.empty() ? std::string() : dataDir + "/" + fileName; }

nlohmann::json ReadObject(const std::string& fileName) {
    std::string path = PathOf(fileName);
    if (path.empty()) return nlohmann::json::object();
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return nlohmann::json::object();  // offline: the defaults stand
    // Tested before opening, since opening a named pipe, for one, can block until somebody writes
    // to it.
    if (!fs::is_regular_file(st)) {
        Log::Error(fileName + ": " + (fs::is_directory(st) ? "a directory" : "a device or special file") +
                   " is in its place, not a file; its settings are ignored");
        return nlohmann::json::object();
    }
    // A file of exactly 1048576 bytes still passes. If the size cannot be told, the open below
    // decides.
    if (auto size = fs::file_size(path, ec); !ec && size > kMaxFileBytes) {
        Log::Error(fileName + ": " + std::to_string(size) + " bytes, more than a settings file may hold (" +
                   std::to_string(kMaxFileBytes) + "); its settings are ignored");
        return nlohmann::json::object();
    }
    std::ifstream in(path);
    if (!in) {
        Log::Error(fileName + ": cannot be read; its settings are ignored");
        return nlohmann::json::object();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns exceptions off: bad text, an empty file included, comes back as a
    // discarded value.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(fileName + ": not a JSON object; its settings are ignored");
        return nlohmann::json::object();
    }
    return j;
}

double Number(const nlohmann::json& obj, const char* key, double def, const std::string& file) {
    auto it = obj.find(key);
    // An explicit null counts as missing and is not logged, here and in the two readers below.
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_number()) {
        Log::Error(file + ": '" + key + "' must be a number; using " + std::to_string(def));
        return def;
    }
    return it->get<double>();
}

bool Flag(const nlohmann::json& obj, const char* key, bool def, const std::string& file) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_boolean()) {
        Log::Error(file + ": '" + key + "' must be true or false; using " + (def ? "true" : "false"));
        return def;
    }
    return it->get<bool>();
}

std::string Text(const nlohmann::json& obj, const char* key, const std::string& def, const std::string& file) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return def;
    if (!it->is_string()) {
        Log::Error(file + ": '" + key + "' must be a text; the built-in value is used");
        return def;
    }
    return it->get<std::string>();
}

std::string SettingText(const std::string& fileName, const char* key, const std::string& def) {
    return Text(ReadObject(fileName), key, def, fileName);
}

}  // namespace ServiceFiles
