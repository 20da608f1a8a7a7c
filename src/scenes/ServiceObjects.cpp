// The entry scene's service objects: the ad controller with its settings, and the other
// outside services' components. Each sits on its own root object and survives scene changes.
#include "ads/ApplovinMaxController.h"
#include "platform/services/ServiceFiles.h"
#include "scenes/SceneSettings.h"
#include "scenes/Scenes.h"

namespace S = ServiceSceneSettings;

void BuildEntryServices() {
    if (!Vorn::Ad::ApplovinMaxController::instance) {
        nlohmann::json ads = ServiceFiles::ReadObject(S::kAdsFile);
        auto setting = [&](const char* key, const char* dev) { return ServiceFiles::Text(ads, key, dev, S::kAdsFile); };
        GameObject* go = GameObject::Create("ApplovinMaxController");
        auto* max = go->AddComponent<Vorn::Ad::ApplovinMaxController>();
        max->dontDestroyOnLoad = true;
        max->apiKey = setting("sdk_key", S::kDevSdkKey);
        max->bannerAdUnitId = setting("banner_ad_unit", S::kDevBannerAdUnit);
        max->interstitialAdUnitId = setting("interstitial_ad_unit", S::kDevInterstitialAdUnit);
        max->rewardAdUnitId = setting("rewarded_ad_unit", S::kDevRewardedAdUnit);
        max->mrecAdUnitId = setting("mrec_ad_unit", S::kDevMrecAdUnit);
        max->useBannerAdaptive = S::kUseBannerAdaptive;
        max->mrecPosition = AdViewPosition::Centered;
        max->enableFocusAd = S::kEnableFocusAd;
    }
}

void ResetServiceStatics() {
    Vorn::Ad::ApplovinMaxController::onSdkInitialized = nullptr;
}
