#pragma once
// Stand-ins of the remote-config service (values from DATA/remote_config.json, fetched on
// the services' worker; a missing file is offline: the fetch fails and the defaults stand)
// and of the engine's remote settings (DATA/remote_settings.json, typed reads with a default,
// an update notification shortly after start and again whenever the file changes).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/services/ServiceEvent.h"
#include "platform/services/ServiceTask.h"

struct ConfigValue {
    bool present = false;
    int64_t longValue = 0;
    int64_t LongValue() const { return longValue; }
};

class RemoteConfigService {
public:
    // Defaults answer for keys never fetched. Returns at once; the task ends on the worker.
    static std::shared_ptr<ServiceTask> SetDefaultsAsync(const std::map<std::string, int32_t>& defaults);
    // Fetches with the default cache expiry (12 h: a fresh fetch in this run is reused) or
    // with the expiry given in seconds (0: always from the server).
    static std::shared_ptr<ServiceTask> FetchAsync();
    static std::shared_ptr<ServiceTask> FetchAsync(double cacheExpirySeconds);
    // Makes the last fetched values the active ones.
    static std::shared_ptr<ServiceTask> ActivateAsync();
    // The active value, else the default, else 0 (any thread).
    static ConfigValue GetValue(const std::string& key);

    static void Reset();
    static int Fetches();  // reads of the file so far (tests)
};

class RemoteSettingsService {
public:
    static inline ServiceEvent<> Updated;
    static bool GetBool(const std::string& key, bool def);
    static int32_t GetInt(const std::string& key, int32_t def);
    static float GetFloat(const std::string& key, float def);
    static std::string GetString(const std::string& key, const std::string& def);

    static void Reset();
    // Watches the file; raises Updated when it appears or changes.
    static void Tick(float realSeconds);
};
