#include "ads/ApplovinMaxController.h"

#include "platform/core/Log.h"

namespace Vorn::Ad {

ApplovinMaxController* ApplovinMaxController::Instance() {
    static ApplovinMaxController controller;
    return &controller;
}

void ApplovinMaxController::ShowBanner() { bannerShown = true; }
void ApplovinMaxController::HideBanner() { bannerShown = false; }
void ApplovinMaxController::ShowMREC() { mrecShown = true; }
void ApplovinMaxController::HideMREC() { mrecShown = false; }

void ApplovinMaxController::ShowInterstitial(std::function<void()> onInterAdSucceeded) {
    ++interstitialsRequested;
    Log::Info("ads: interstitial requested");
    if (onInterAdSucceeded) onInterAdSucceeded();
}

void ApplovinMaxController::ShowRewardedAd(std::function<void()> onRewardedAdSucceeded,
                                           std::function<void()> /*onRewardAdNotEarn*/) {
    ++rewardedRequested;
    Log::Info("ads: rewarded video requested, reward granted");
    if (onRewardedAdSucceeded) onRewardedAdSucceeded();
}

}  // namespace Vorn::Ad
