#pragma once
// Stand-in of the ad-mediation SDK: initialisation with a key, interstitial and rewarded
// loads with latency and fill, full-screen shows that cover the game, banner and MREC views
// at an anchor, and the mediation debugger. Every notification is delivered on the main
// thread from the services' tick, as the SDK posts its callbacks to the game's thread.
//
// Behaviour comes from DATA/ads.json (all optional; the defaults fill every request):
//   "init_seconds" 0.5, "latency_seconds" 1, "fill" 1 (share of loads that fill),
//   "error" "NoFill" (code of a failed load), "country_code" "US", "network" "AppLovin",
//   "revenue" 0.0015, "viewer" "watch" | "close_early", "close_after_seconds" 2,
//   "viewer_clicks" false, and per format "interstitial" / "rewarded" / "banner" / "mrec":
//   {"fill", "latency_seconds", "error", "display_error", "seconds", "refresh_seconds"}.
// The SDK key and the ad unit identifiers are never written to the log.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Draw.h"
#include "platform/services/ServiceEvent.h"

enum class AdErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
// The code's name as the game prints it ("NoFill").
const char* AdErrorName(AdErrorCode code);
// By name; false when the name is no code.
bool AdErrorFromName(const std::string& name, AdErrorCode& out);

// The nine anchors of a banner or MREC view.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkName;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
};
struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};
struct AdReward {
    std::string label;
    int amount = 0;
};
struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

// Notifications of one full-screen format.
struct FullscreenAdEvents {
    ServiceEvent<std::string, AdInfo> OnAdLoadedEvent;
    ServiceEvent<std::string, AdErrorInfo> OnAdLoadFailedEvent;
    ServiceEvent<std::string, AdErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    ServiceEvent<std::string, AdInfo> OnAdDisplayedEvent;
    ServiceEvent<std::string, AdInfo> OnAdClickedEvent;
    ServiceEvent<std::string, AdInfo> OnAdHiddenEvent;
    ServiceEvent<std::string, AdReward, AdInfo> OnAdReceivedRewardEvent;  // rewarded only
};
// Notifications of one view format.
struct AdViewEvents {
    ServiceEvent<std::string, AdInfo> OnAdLoadedEvent;
    ServiceEvent<std::string, AdErrorInfo> OnAdLoadFailedEvent;
    ServiceEvent<std::string, AdInfo> OnAdClickedEvent;
};

class AdNetwork {
public:
    // Notifications.
    static inline ServiceEvent<AdSdkConfiguration> OnSdkInitializedEvent;
    static inline FullscreenAdEvents Interstitial;
    static inline FullscreenAdEvents Rewarded;
    static inline AdViewEvents Banner;
    static inline AdViewEvents MRec;

    // Start-up.
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();
    static AdSdkConfiguration GetSdkConfiguration();

    // Full-screen formats.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    // Views.
    static void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);

    static void ShowMediationDebugger();

    // --- the platform side --------------------------------------------------------------
    // Forgets every ad and handler, reads DATA/ads.json (boot).
    static void Reset(bool headless);
    // Advances the service by real seconds and delivers what is due.
    static void Tick(float realSeconds);
    // A full-screen ad or the debugger is on screen: the game does not tick.
    static bool Covering();
    // A pointer press released at screen pixel `p` (a window only).
    static void Click(Vector2 p);
    // Draws the views and whatever covers the game (a window only).
    static void Draw();

    // What the stand-in is doing, for tests and the debugger.
    enum class State { NotLoaded, Loading, Ready, Showing };
    struct UnitView {
        std::string format;  // "INTER", "REWARDED", "BANNER", "MREC"
        State state = State::NotLoaded;
        bool visible = false;  // views: shown
        AdViewPosition position = AdViewPosition::BottomCenter;
        std::vector<std::pair<std::string, std::string>> extras;  // banner extra parameters
        Color background{0, 0, 0, 1};
        int loads = 0;  // loads asked for
        int shows = 0;  // shows asked for
    };
    static UnitView Unit(const std::string& adUnitId);
    // Seconds left on the ad on screen (0 when none), and whether it is a rewarded one.
    static float SecondsLeft();
    static bool ShowingRewarded();
    static bool DebuggerShown();
    // Tests: the share of loads of every format that fill from now on (0 to 1).
    static void SetFill(double fill);
    static int DebuggerOpens();
    // Where the views and the close button are drawn, in screen pixels (tests click them).
    static ScreenRect ViewRect(const std::string& adUnitId);
    static ScreenRect CloseButtonRect();
    // The install button of the banner on screen; an empty rectangle when none shows.
    static ScreenRect BannerInstallRect();
};
