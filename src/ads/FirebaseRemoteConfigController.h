#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Singleton.h"

class ServiceTask;

// Values of the remote-config service. The fetch completes on the services' worker, so the
// fields are atomics: the main thread reads the old or the new value, never a torn one.
class FirebaseRemoteConfigController : public Singleton<FirebaseRemoteConfigController> {
public:
    std::atomic<bool> isInitializing{false};
    std::atomic<int32_t> numInterAdsAfterGameSession{2};
    std::atomic<int64_t> numToShowInAppReview{7};

    bool IsInitializing() const { return isInitializing; }
    int32_t NumInterAdsAfterGameSession() const { return numInterAdsAfterGameSession; }
    int64_t NumToShowInAppReview() const { return numToShowInAppReview; }

    // Start (or restart) a fetch-and-activate cycle; returns at once.
    void FetchData();
    void InitializingRemoteConfig() { FetchData(); }
    // Registers the defaults and starts the fetch (returned, pending).
    std::shared_ptr<class ServiceTask> InitRemoteConfig();
    // Activates the fetched values and copies them in when done.
    void ActivateRemoteConfigValues();
};
