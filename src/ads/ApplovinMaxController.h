#pragma once
// The one way the game shows ads: banner, interstitial, rewarded video and MREC through the
// ad-mediation SDK. It keeps a full-screen ad of each kind loading or loaded, retries failed
// loads after 2, 4, 8, 16, 32, 64 s (then every 64 s), runs the caller's actions when an ad
// ends, may show an interstitial when the app comes back (the focus ad), and reports every
// impression and user action through MobileAnalytic.
//
// The SDK key and the ad unit identifiers are settings (DATA/ads.json, with development
// values built in) and are never written to the log.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/VornUtils.h"
#include "platform/core/Singleton.h"
#include "platform/services/AdNetwork.h"

namespace Vorn::Ad {

class ApplovinMaxController : public Singleton<ApplovinMaxController> {
public:
    std::string apiKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardAdUnitId;
    std::string mrecAdUnitId;
    bool useBannerAdaptive = false;
    AdViewPosition bannerPosition = AdViewPosition::BottomCenter;  // not consulted: banners sit bottom-centre
    AdViewPosition mrecPosition = AdViewPosition::Centered;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    bool isRewardAdCompleted = false;
    bool exceptFocusAd = false;
    bool enableFocusAd = false;
    static inline std::function<void()> onSdkInitialized;
    std::function<void()> OnRewardedAdSucceeded;
    std::function<void()> OnRewardedAdNotEarn;
    std::function<void()> OnInterAdSucceeded;

    void ShowInterstitial(std::function<void()> onInterAdSucceeded);
    void ShowRewardedAd(std::function<void()> onRewardedAdSucceeded, std::function<void()> onRewardAdNotEarn);
    // A rewarded video is loaded: ShowRewardedAd plays it (else it does nothing).
    bool RewardedAdReady() const;
    void ShowBanner();
    void HideBanner();
    void ShowMREC();
    void HideMREC();
    void SetFocusAd(bool isEnable);
    void EnableExceptFocusAd();
    void LoadInterstitial();
    void LoadRewardedAd();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnSdkReady();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    // Seconds before the next load after `attempts` failures in a row: 2^min(6, attempts).
    static float RetryDelay(int32_t attempts);
    void ReportImpression(const std::string& adType, const AdInfo& info);
    // A destroyed controller leaves the SDK's notification lists.
    template <class E, class H>
    void Subscribe(E& event, H handler) {
        int id = event.Add(std::move(handler));
        unsubscribe_.push_back([&event, id] { event.Remove(id); });
    }
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Vorn::Ad
