#pragma once
// Remote values that steer the game (stand-ins holding the built-in defaults until the
// remote services land).
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/Singleton.h"

// Values of the engine's remote settings; a scene component, read through the latest one.
class RemoteSettingsHandler : public Component {
public:
    static inline Weak<RemoteSettingsHandler> remoteSettingsHandler;

    bool display_home_ads = true;
    int32_t ball_bonus = 0;
    int32_t inters_ads_before_ratio = 50;
    int32_t inters_ads_after_ratio = 50;

    void Awake() override { remoteSettingsHandler = this; }
};

// Values of the remote-config service.
class FirebaseRemoteConfigController : public Singleton<FirebaseRemoteConfigController> {
public:
    int32_t numInterAdsAfterGameSession = 2;
    int64_t numToShowInAppReview = 7;
    int32_t NumInterAdsAfterGameSession() const { return numInterAdsAfterGameSession; }
    int64_t NumToShowInAppReview() const { return numToShowInAppReview; }
};

// The store review prompt.
class InAppReviewController : public Singleton<InAppReviewController> {
public:
    int requests = 0;
    void ReviewRequest();
};
