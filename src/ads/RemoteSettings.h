#pragma once
// Remote values that steer the game and the ads, the return-to-app hook and the review prompt.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Singleton.h"

// Values of the engine's remote settings: twenty keys, each kept in the field of its name.
// A scene component; other parts read the latest one made.
class RemoteSettingsHandler : public Component {
public:
    static inline Weak<RemoteSettingsHandler> remoteSettingsHandler;

    int32_t inters_ads_before_ratio = 50;
    int32_t inters_ads_after_ratio = 50;
    bool display_home_ads = true;
    bool display_banner_ads = true;
    bool display_interstitial_ads = true;
    bool display_video_ads = true;
    std::string admob_banner_id;
    std::string admob_interstitial_id;
    std::string fan_banner_id;
    std::string fan_interstitial_id;
    float delay_interstital_time = 5.0f;
    int32_t admob_banner_ratio = 50;
    int32_t fan_banner_ratio = 50;
    int32_t admob_interstitial_ratio = 50;
    int32_t fan_interstitial_ratio = 50;
    int32_t ball_bonus = 0;
    int32_t admob_ratio = 50;
    int32_t richadx_ratio = 50;
    std::string richadx_banner_id;
    std::string richadx_interstitial_id;

    RemoteSettingsHandler();
    void Awake() override { remoteSettingsHandler = this; }
    void Start() override;
    void OnDestroy() override;
    // Reads every key again; an absent key keeps the field (ball_bonus falls to 0, the
    // display flags to true).
    void HandleRemoteUpdate();

private:
    int subscription_ = 0;
};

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

// The store review prompt: each request runs its own routine with its own review manager.
class InAppReviewController : public Singleton<InAppReviewController> {
public:
    void ReviewRequest();
    Routine AnroidReviewRequest();
    void ReviewRequestForiOS() {}
};

// Clears the play screen's rewarded-video flag when the app regains focus.
class CheckAdsFull : public Component {
public:
    static inline Weak<CheckAdsFull> instance;
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
};
