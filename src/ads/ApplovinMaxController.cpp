/*
 * Drives four ad formats from SDK notifications: methods called by the game only ask the SDK to
 * load, show or hide, and the outcome comes back through handlers registered here. Start hooks the
 * SDK-ready event, and that event runs the four Initialize methods, which subscribe first and then
 * load or create their ad. Full-screen ads run in a loop: a load, a show, and a fresh load once
 * the ad is hidden or fails. The caller's actions and the reward flag are members because they
 * must survive from the show call to the later event. OnDestroy undoes the subscriptions.
 */
#include "ads/ApplovinMaxController.h"

#include <charconv>
#include <cmath>

#include "ads/MobileAnalytic.h"
#include "platform/core/Log.h"

namespace Vorn::Ad {

namespace {
// The revenue as text in the general number format: the shortest form that reads back.
std::string RevenueText(double revenue) {
    // The shortest round-trip form of a double is at most 24 characters, so 64 leaves ample room.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, revenue);
    // to_chars writes no terminating zero, so the string is built from the range it filled: 0.0125
    // gives "0.0125", whatever the locale.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

// --- start-up -------------------------------------------------------------------------------
void ApplovinMaxController::Start() {
    // Subscribed before InitializeSdk, so the ready notification can't arrive while nobody
    // listens.
    Subscribe(AdNetwork::OnSdkInitializedEvent, [this](AdSdkConfiguration) { OnSdkReady(); });
    AdNetwork::SetSdkKey(apiKey);
    AdNetwork::InitializeSdk();
}

// The handlers capture this, and the events they sit in belong to AdNetwork, so each must be
// removed before the object goes. Clearing the list makes a second call harmless.
void ApplovinMaxController::OnDestroy() {
    for (auto& leave : unsubscribe_) leave();
    unsubscribe_.clear();
}

void ApplovinMaxController::OnSdkReady() {
    Debug::Log("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
    // Runs last, when the first loads have been requested and the banner and MREC created. The
    // hook is static, so it can be set before a controller exists.
    if (onSdkInitialized) onSdkInitialized();
}

float ApplovinMaxController::RetryDelay(int32_t attempts) {
    // Handlers raise the counter before calling, so the first failure waits 2 s, not 1. A third
    // gives 2^3 = 8 s; a ninth is clamped to 6 and gives 64 s.
    return float(std::pow(2.0, double(std::min(6, attempts))));
}

void ApplovinMaxController::ReportImpression(const std::string& adType, const AdInfo& info) {
    MobileAnalytic::SendLTV(info.adUnitIdentifier, adType, AdNetwork::GetSdkConfiguration().countryCode,
                            info.networkName, info.placement, info.creativeIdentifier, RevenueText(info.revenue));
}

// --- interstitial ---------------------------------------------------------------------------
void ApplovinMaxController::InitializeInterstitialAds() {
    FullscreenAdEvents& e = AdNetwork::Interstitial;
    Subscribe(e.OnAdLoadedEvent, [this](std::string, AdInfo) {
        Debug::Log("Interstitial loaded");
        // A success ends the run of failures, so the next failed load waits 2 s again.
        interstitialRetryAttempt = 0;
    });
    Subscribe(e.OnAdLoadFailedEvent, [this](std::string, AdErrorInfo error) {
        interstitialRetryAttempt += 1;
        float delay = RetryDelay(interstitialRetryAttempt);
        Debug::Log(std::string("Interstitial failed to load with error code: ") + AdErrorName(error.code));
        Invoke([this] { LoadInterstitial(); }, delay);
    });
    Subscribe(e.OnAdDisplayFailedEvent, [this](std::string, AdErrorInfo error, AdInfo) {
        Debug::Log(std::string("Interstitial failed to display with error code: ") + AdErrorName(error.code));
        // A display failure reloads at once and leaves the retry counter alone; only failed loads
        // back off.
        LoadInterstitial();
    });
    Subscribe(e.OnAdHiddenEvent, [this](std::string, AdInfo) {
        Debug::Log("Interstitial dismissed");
        if (OnInterAdSucceeded) {
            auto action = OnInterAdSucceeded;  // stays held; a copy, as the action may replace it
            action();
        }
        LoadInterstitial();
        MobileAnalytic::SendUserActivity("INTERSTITIAL", "CLOSE", std::nullopt);
    });
    Subscribe(e.OnAdDisplayedEvent, [this](std::string, AdInfo info) { ReportImpression("INTERSTITIAL", info); });
    Subscribe(e.OnAdClickedEvent,
              [](std::string, AdInfo) { MobileAnalytic::SendUserActivity("INTERSTITIAL", "CLICK", std::nullopt); });
    LoadInterstitial();
}

void ApplovinMaxController::LoadInterstitial() { AdNetwork::LoadInterstitial(interstitialAdUnitId); }

// Without a loaded ad the action runs immediately, so the caller's flow continues either way. With
// one, it is held until the hidden event, replacing the action of the previous show.
void ApplovinMaxController::ShowInterstitial(std::function<void()> onInterAdSucceeded) {
    if (AdNetwork::IsInterstitialReady(interstitialAdUnitId)) {
        OnInterAdSucceeded = std::move(onInterAdSucceeded);
        // Set before showing, so that regaining focus from this ad isn't taken for a return to the
        // app.
        exceptFocusAd = true;
        AdNetwork::ShowInterstitial(interstitialAdUnitId);
    } else if (onInterAdSucceeded) {
        onInterAdSucceeded();
    }
}

// --- rewarded video -------------------------------------------------------------------------
void ApplovinMaxController::InitializeRewardedAds() {
    FullscreenAdEvents& e = AdNetwork::Rewarded;
    Subscribe(e.OnAdLoadedEvent, [this](std::string, AdInfo) {
        Debug::Log("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
    });
    Subscribe(e.OnAdLoadFailedEvent, [this](std::string, AdErrorInfo error) {
        rewardedRetryAttempt += 1;
        float delay = RetryDelay(rewardedRetryAttempt);
        Debug::Log(std::string("Rewarded ad failed to load with error code: ") + AdErrorName(error.code));
        Invoke([this] { LoadRewardedAd(); }, delay);
    });
    Subscribe(e.OnAdDisplayFailedEvent, [this](std::string, AdErrorInfo error, AdInfo) {
        Debug::Log(std::string("Rewarded ad failed to display with error code: ") + AdErrorName(error.code));
        LoadRewardedAd();
    });
    Subscribe(e.OnAdDisplayedEvent, [](std::string, AdInfo) { Debug::Log("Rewarded ad displayed"); });
    Subscribe(e.OnAdClickedEvent, [](std::string, AdInfo) {
        Debug::Log("Rewarded ad clicked");
        MobileAnalytic::SendUserActivity("REWARD", "CLICK", std::nullopt);
    });
    Subscribe(e.OnAdHiddenEvent, [this](std::string, AdInfo) {
        Debug::Log("Rewarded ad dismissed");
        LoadRewardedAd();
        // The reward event sets the flag before the ad is hidden; if it is still false here, the
        // viewer left without earning.
        if (!isRewardAdCompleted && OnRewardedAdNotEarn) {
            // Copied for the same reason as the interstitial action: it may start another show,
            // which overwrites the member while it runs.
            auto action = OnRewardedAdNotEarn;
            action();
        }
        MobileAnalytic::SendUserActivity("REWARD", "CLOSE", isRewardAdCompleted ? "COMPLETED" : "UNCOMPLETED");
        // Reset only after both reads above, so the next video starts as not earned.
        isRewardAdCompleted = false;
    });
    Subscribe(e.OnAdReceivedRewardEvent, [this](std::string, AdReward, AdInfo info) {
        isRewardAdCompleted = true;
        Debug::Log("Rewarded ad received reward");
        if (OnRewardedAdSucceeded) {
            auto action = OnRewardedAdSucceeded;
            action();
        }
        // Rewarded revenue is reported on the reward, whereas interstitials report on display and
        // banners and MRECs on load.
        ReportImpression("REWARD", info);
    });
    LoadRewardedAd();
}

void ApplovinMaxController::LoadRewardedAd() { AdNetwork::LoadRewardedAd(rewardAdUnitId); }

bool ApplovinMaxController::RewardedAdReady() const { return AdNetwork::IsRewardedAdReady(rewardAdUnitId); }

void ApplovinMaxController::ShowRewardedAd(std::function<void()> onRewardedAdSucceeded,
                                           std::function<void()> onRewardAdNotEarn) {
    if (!AdNetwork::IsRewardedAdReady(rewardAdUnitId)) return;  // nothing runs, nothing loads
    // Set only past the readiness check, so a refused call doesn't use up a focus-ad skip.
    exceptFocusAd = true;
    OnRewardedAdSucceeded = std::move(onRewardedAdSucceeded);
    OnRewardedAdNotEarn = std::move(onRewardAdNotEarn);
    AdNetwork::ShowRewardedAd(rewardAdUnitId);
}

// --- banner and MREC ------------------------------------------------------------------------
void ApplovinMaxController::InitializeBannerAds() {
    Subscribe(AdNetwork::Banner.OnAdLoadedEvent,
              [this](std::string, AdInfo info) { ReportImpression("BANNER", info); });
    Subscribe(AdNetwork::Banner.OnAdClickedEvent,
              [](std::string, AdInfo) { MobileAnalytic::SendUserActivity("BANNER", "CLICK", std::nullopt); });
    AdNetwork::CreateBanner(bannerAdUnitId, AdViewPosition::BottomCenter);
    if (useBannerAdaptive) AdNetwork::SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    // Zero alpha: the area behind the banner is transparent.
    AdNetwork::SetBannerBackgroundColor(bannerAdUnitId, Color(0, 0, 0, 0));
}

void ApplovinMaxController::ShowBanner() { AdNetwork::ShowBanner(bannerAdUnitId); }
void ApplovinMaxController::HideBanner() { AdNetwork::HideBanner(bannerAdUnitId); }

void ApplovinMaxController::InitializeMRecAds() {
    Subscribe(AdNetwork::MRec.OnAdLoadedEvent, [this](std::string, AdInfo info) { ReportImpression("NATIVE", info); });
    Subscribe(AdNetwork::MRec.OnAdClickedEvent,
              [](std::string, AdInfo) { MobileAnalytic::SendUserActivity("NATIVE", "CLICK", std::nullopt); });
    // The position is read once, here; changing mrecPosition afterwards doesn't move the ad.
    AdNetwork::CreateMRec(mrecAdUnitId, mrecPosition);
}

void ApplovinMaxController::ShowMREC() { AdNetwork::ShowMRec(mrecAdUnitId); }
void ApplovinMaxController::HideMREC() { AdNetwork::HideMRec(mrecAdUnitId); }

// --- focus ad -------------------------------------------------------------------------------
void ApplovinMaxController::SetFocusAd(bool isEnable) { enableFocusAd = isEnable; }
void ApplovinMaxController::EnableExceptFocusAd() { exceptFocusAd = true; }

void ApplovinMaxController::OnApplicationFocus(bool hasFocus) {
    // Losing focus must leave exceptFocusAd as it is, since the flag is meant for the return that
    // follows.
    if (!hasFocus) return;
    // An empty action is passed, so if no ad is loaded nothing happens.
    if (!exceptFocusAd && enableFocusAd) ShowInterstitial({});
    // One exception covers one return to the app, whether or not focus ads are enabled.
    exceptFocusAd = false;
}

}  // namespace Vorn::Ad
