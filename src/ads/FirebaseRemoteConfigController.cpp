#include "ads/FirebaseRemoteConfigController.h"

#include <map>

#include "platform/services/RemoteConfig.h"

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

void FirebaseRemoteConfigController::ActivateRemoteConfigValues() {
    RemoteConfigService::ActivateAsync()->ContinueWith([this](const ServiceTask&) {
        numInterAdsAfterGameSession =
            int32_t(uint32_t(uint64_t(RemoteConfigService::GetValue("inter_ads_after_session").LongValue())));
        numToShowInAppReview = RemoteConfigService::GetValue("show_in_app_review").LongValue();
        isInitializing = true;  // last: whoever sees it set reads the values just written
    });
}
