/*
 * Carries four components that react to events outside the game: remote settings, remote config,
 * the review prompt and the return of focus. RemoteSettingsHandler rereads its fields on each
 * update notice, while FirebaseRemoteConfigController passes through fetch, activate and copy on
 * continuations. The review request is a coroutine that polls two store operations in turn. They
 * share no state with each other; CheckAdsFull touches a static flag of the play screen.
 */
#include "ads/RemoteSettings.h"

#include <map>

#include "platform/services/RemoteConfig.h"
#include "platform/services/Social.h"
#include "play/GameControll.h"
#include "scenes/SceneSettings.h"

// --- remote settings --------------------------------------------------------------------------
RemoteSettingsHandler::RemoteSettingsHandler()
    : admob_banner_id(ServiceSceneSettings::kAdmobBannerId),
      admob_interstitial_id(ServiceSceneSettings::kAdmobInterstitialId),
      fan_banner_id(ServiceSceneSettings::kFanBannerId),
      fan_interstitial_id(ServiceSceneSettings::kFanInterstitialId),
      richadx_banner_id(ServiceSceneSettings::kRichadxBannerId),
      richadx_interstitial_id(ServiceSceneSettings::kRichadxInterstitialId) {}

// Subscribing comes first, then one direct read, so values that are already there apply without
// waiting for a notice. Until Start runs, the fields hold the constructor's and the header's
// defaults.
void RemoteSettingsHandler::Start() {
    subscription_ = RemoteSettingsService::Updated.Add([this] { HandleRemoteUpdate(); });
    HandleRemoteUpdate();
}

// The subscribed lambda holds a bare this, so it has to leave the list before the object goes. A
// subscription_ of 0 means Start never subscribed, and there is nothing to remove.
void RemoteSettingsHandler::OnDestroy() {
    if (subscription_) RemoteSettingsService::Updated.Remove(subscription_);
    subscription_ = 0;
    // Awake makes the newest handler current, so an older one that is destroyed later must not
    // clear the newer one's entry.
    if (remoteSettingsHandler.get() == this) remoteSettingsHandler.reset();
}

// Most fields pass their own current value as the fallback, so a key that disappears keeps the
// last value received. If delay_interstital_time came as 8 and is then absent, it stays 8 and does
// not return to 5; a ball_bonus of 3 does go back to 0.
void RemoteSettingsHandler::HandleRemoteUpdate() {
    using R = RemoteSettingsService;
    display_home_ads = R::GetBool("display_home_ads", true);
    display_banner_ads = R::GetBool("display_banner_ads", true);
    display_interstitial_ads = R::GetBool("display_interstitial_ads", true);
    display_video_ads = R::GetBool("display_video_ads", true);
    admob_banner_id = R::GetString("admob_banner_id", admob_banner_id);
    admob_interstitial_id = R::GetString("admob_interstitial_id", admob_interstitial_id);
    fan_banner_id = R::GetString("fan_banner_id", fan_banner_id);
    fan_interstitial_id = R::GetString("fan_interstitial_id", fan_interstitial_id);
    delay_interstital_time = R::GetFloat("delay_interstital_time", delay_interstital_time);
    admob_banner_ratio = R::GetInt("admob_banner_ratio", admob_banner_ratio);
    fan_banner_ratio = R::GetInt("fan_banner_ratio", fan_banner_ratio);
    admob_interstitial_ratio = R::GetInt("admob_interstitial_ratio", admob_interstitial_ratio);
    fan_interstitial_ratio = R::GetInt("fan_interstitial_ratio", fan_interstitial_ratio);
    ball_bonus = R::GetInt("ball_bonus", 0);
    admob_ratio = R::GetInt("admob_ratio", admob_ratio);
    richadx_ratio = R::GetInt("richadx_ratio", richadx_ratio);
    richadx_banner_id = R::GetString("richadx_banner_id", richadx_banner_id);
    richadx_interstitial_id = R::GetString("richadx_interstitial_id", richadx_interstitial_id);
    inters_ads_before_ratio = R::GetInt("inters_ads_before_ratio", inters_ads_before_ratio);
    inters_ads_after_ratio = R::GetInt("inters_ads_after_ratio", inters_ads_after_ratio);
}

// --- remote config ----------------------------------------------------------------------------
void FirebaseRemoteConfigController::FetchData() { InitRemoteConfig(); }

std::shared_ptr<ServiceTask> FirebaseRemoteConfigController::InitRemoteConfig() {
    std::map<std::string, int32_t> defaults = {{"inter_ads_after_session", 2}, {"show_in_app_review", 7}};
    RemoteConfigService::SetDefaultsAsync(defaults);  // not waited for
#ifndef NDEBUG
    auto fetch = RemoteConfigService::FetchAsync(0.0);  // a debug build always asks the server
#else
    auto fetch = RemoteConfigService::FetchAsync();
#endif
    // Runs on the worker, whatever the outcome (offline: the defaults stand).
    fetch->ContinueWith([this](const ServiceTask&) { ActivateRemoteConfigValues(); });
    return fetch;
}

// The fields change only in the continuation, so a caller that returns from here may still read
// the old numbers. isInitializing turns true first and stays true afterwards.
void FirebaseRemoteConfigController::ActivateRemoteConfigValues() {
    RemoteConfigService::ActivateAsync()->ContinueWith([this](const ServiceTask&) {
        isInitializing = true;
        // The casts keep the low 32 bits of the 64-bit value: 4294967298, which is 2^32 + 2,
        // becomes 2.
        numInterAdsAfterGameSession = int32_t(uint32_t(uint64_t(RemoteConfigService::GetValue("inter_ads_after_session").LongValue())));
        numToShowInAppReview = RemoteConfigService::GetValue("show_in_app_review").LongValue();
    });
}

// --- review prompt ----------------------------------------------------------------------------
void InAppReviewController::ReviewRequest() { StartCoroutine(AnroidReviewRequest()); }

// Waits a frame, then for the request, then for the launch. The launch needs the reviewInfo of a
// finished request, so the two steps cannot be swapped or overlapped.
Routine InAppReviewController::AnroidReviewRequest() {
    co_await NextFrame{};
    std::shared_ptr<ReviewManager> manager = StoreReview::CreateManager();
    std::shared_ptr<ReviewOperation> request = manager->RequestReviewFlow();
    co_await WaitUntil([request] { return request->isDone; });
    if (request->error != 0) co_return;  // nothing shown, nothing reported
    std::shared_ptr<ReviewOperation> launch = manager->LaunchReviewFlow(request->reviewInfo);
    co_await WaitUntil([launch] { return launch->isDone; });
}

// --- return to the app ------------------------------------------------------------------------
void CheckAdsFull::Awake() {
    // A weak entry whose object is gone or already destroyed counts as vacant, so the next
    // component to wake takes the place.
    CheckAdsFull* current = instance.get();
    if (!current || current->IsDestroyed()) instance = this;
    else if (current != this) Destroy(gameObject);
    DontDestroyOnLoad(gameObject);
}

void CheckAdsFull::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && GameControll::finishAdsVideo) GameControll::finishAdsVideo = false;
}
