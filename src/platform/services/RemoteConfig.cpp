/*
 * Keeps two sets of values read from JSON files. For the remote config, worker jobs fill the
 * defaults, read the file into the fetched map and copy that to the active map, all under one
 * mutex; GetValue looks in active, then in defaults, so a fetch changes no answer until an
 * activation follows. The remote settings are one JSON object without a lock, kept to the main
 * thread, where Tick polls the file's time and size and raises Updated after a reload.
 */
#include "platform/services/RemoteConfig.h"

#include <sys/stat.h>

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/ServiceFiles.h"
#include "platform/services/Worker.h"

namespace {
using Json = nlohmann::json;

// --- remote config (shared with the worker) ---------------------------------------------------
std::mutex configMu;
std::map<std::string, int64_t> defaults, fetched, active;
bool haveFetched = false;
int fetches = 0;

// False means the value is unusable; `out` may have been written even then, so it counts only
// after true.
bool ToLong(const Json& v, int64_t& out) {
    if (v.is_number_integer()) {
        out = v.is_number_unsigned() ? int64_t(v.get<uint64_t>()) : v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // double(max) rounds up to 2^63, one more than int64_t holds, so the upper test has to be
        // `<` for the cast to stay in range.
        if (d >= double(std::numeric_limits<int64_t>::min()) && d < double(std::numeric_limits<int64_t>::max())) {
            out = int64_t(d);
            return true;
        }
        return false;
    }
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    if (v.is_string()) {
        try {
            size_t used = 0;
            out = std::stoll(v.get<std::string>(), &used);
            // stoll stops at the first character it cannot use, so the count must match the
            // length: "42x" uses 2 of 3 and is refused. Text without a leading number, or out of
            // range, throws instead.
            return used == v.get<std::string>().size();
        } catch (...) {
            return false;
        }
    }
    return false;
}

// The job holds the task, which thus lives until completion even if the caller drops it. work()
// returns before Complete runs, so configMu is free again and a continuation may call GetValue.
std::shared_ptr<ServiceTask> OnWorker(std::function<ServiceTask::Status()> work) {
    auto task = ServiceTask::Make();
    ServiceWorker::Post([task, work = std::move(work)] { task->Complete(work()); });
    return task;
}

// --- remote settings (main thread) ------------------------------------------------------------
Json settings = Json::object();
struct Stamp {
    bool exists = false;
    long long mtime = 0, size = 0;
    bool operator==(const Stamp& o) const { return exists == o.exists && mtime == o.mtime && size == o.size; }
};
Stamp seen;
float sinceCheck = 0;
std::string settingsPath;              // made at Reset: the check every half second allocates nothing
constexpr float kCheckSeconds = 0.5f;  // how often the settings file is looked at
const char* const kSettingsFile = "remote_settings.json";

// A path that is empty or cannot be looked up gives the default stamp. Time is counted in
// nanoseconds (2 s and 5 ns make 2000000005), so two writes within one second can still differ.
Stamp StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return {};
    return {true, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, (long long)st.st_size};
}
}  // namespace

std::shared_ptr<ServiceTask> RemoteConfigService::SetDefaultsAsync(const std::map<std::string, int32_t>& d) {
    // The map is copied into the job, which may run after the caller's is gone. Keys merge: a
    // later call overwrites its own keys and leaves the others.
    return OnWorker([d] {
        std::lock_guard<std::mutex> lock(configMu);
        for (auto& [k, v] : d) defaults[k] = v;
        return ServiceTask::Status::Succeeded;
    });
}

std::shared_ptr<ServiceTask> RemoteConfigService::FetchAsync() { return FetchAsync(12 * 3600.0); }

std::shared_ptr<ServiceTask> RemoteConfigService::FetchAsync(double cacheExpirySeconds) {
    return OnWorker([cacheExpirySeconds] {
        {
            std::lock_guard<std::mutex> lock(configMu);
            if (haveFetched && cacheExpirySeconds > 0) return ServiceTask::Status::Succeeded;  // cached
            ++fetches;
        }
        // Read without the lock, so GetValue on another thread does not wait for the disk.
        std::string path = ServiceFiles::PathOf("remote_config.json");
        if (path.empty() || !StampOf(path).exists) return ServiceTask::Status::Faulted;  // offline
        Json j = ServiceFiles::ReadObject("remote_config.json");
        std::map<std::string, int64_t> got;
        for (auto& [k, v] : j.items()) {
            int64_t n;
            if (ToLong(v, n))
                got[k] = n;
            else
                Log::Error("remote_config.json: '" + k + "' is not a whole number; ignored");
        }
        std::lock_guard<std::mutex> lock(configMu);
        // Replaced whole, so a key gone from the file goes here too; an offline fetch has returned
        // earlier and leaves the last values.
        fetched = std::move(got);
        haveFetched = true;
        return ServiceTask::Status::Succeeded;
    });
}

std::shared_ptr<ServiceTask> RemoteConfigService::ActivateAsync() {
    return OnWorker([] {
        std::lock_guard<std::mutex> lock(configMu);
        if (!haveFetched) return ServiceTask::Status::Faulted;
        active = fetched;
        return ServiceTask::Status::Succeeded;
    });
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(configMu);
    if (auto it = active.find(key); it != active.end()) return {true, it->second};
    if (auto it = defaults.find(key); it != defaults.end()) return {true, it->second};
    return {};
}

void RemoteConfigService::Reset() {
    std::lock_guard<std::mutex> lock(configMu);
    defaults.clear();
    fetched.clear();
    active.clear();
    haveFetched = false;
    fetches = 0;
}

int RemoteConfigService::Fetches() {
    std::lock_guard<std::mutex> lock(configMu);
    return fetches;
}

// --- remote settings --------------------------------------------------------------------------
bool RemoteSettingsService::GetBool(const std::string& key, bool def) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_boolean() ? it->get<bool>() : def;
}
int32_t RemoteSettingsService::GetInt(const std::string& key, int32_t def) {
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_number_integer()) return def;
    int64_t v = it->get<int64_t>();
    // Out of range gives the default, not a cut-off number: 3000000000 is above 2147483647.
    return v < INT32_MIN || v > INT32_MAX ? def : int32_t(v);
}
float RemoteSettingsService::GetFloat(const std::string& key, float def) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_number() ? it->get<float>() : def;
}
std::string RemoteSettingsService::GetString(const std::string& key, const std::string& def) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : def;
}

void RemoteSettingsService::Reset() {
    Updated.Clear();
    settings = Json::object();
    // Left empty although the file is read below, so the first tick finds a difference and raises
    // Updated if the file exists.
    seen = Stamp{};
    sinceCheck = kCheckSeconds;  // the first tick looks at once
    settingsPath = ServiceFiles::PathOf(kSettingsFile);
    // The values of the last session are at hand from the start, as a cache would keep them.
    if (StampOf(settingsPath).exists) settings = ServiceFiles::ReadObject(kSettingsFile);
}

void RemoteSettingsService::Tick(float dt) {
    sinceCheck += dt;
    if (sinceCheck < kCheckSeconds) return;
    sinceCheck = 0;
    Stamp now = StampOf(settingsPath);
    if (now == seen) return;
    // Noted even when the file is gone, so its return counts as a change.
    seen = now;
    if (!now.exists) return;  // gone: the last values stay
    // Replaced before the raise, so handlers read the new values.
    settings = ServiceFiles::ReadObject(kSettingsFile);
    Updated.Raise();
}
