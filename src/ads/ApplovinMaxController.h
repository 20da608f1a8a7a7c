#pragma once
// The ad controller (stand-in until the ad package lands): every format answers at once.
// No ad is ever ready, so an interstitial runs its action straight away and a rewarded
// video grants its reward straight away (the flows that wait on one keep going).
#include <functional>

namespace Vorn::Ad {

class ApplovinMaxController {
public:
    static ApplovinMaxController* Instance();

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(std::function<void()> onInterAdSucceeded);
    void ShowRewardedAd(std::function<void()> onRewardedAdSucceeded, std::function<void()> onRewardAdNotEarn);
    void ShowMREC();
    void HideMREC();

    bool bannerShown = false;
    bool mrecShown = false;
    int interstitialsRequested = 0;
    int rewardedRequested = 0;
};

}  // namespace Vorn::Ad
