/*
 * Simulates an ad service with load delays, failures, rewards and refreshing views. One shared Net
 * holds the settings from ads.json, the ad units and the ad on screen; a unit goes from NotLoaded
 * through Loading to Ready, and a full-screen one on to Showing and back. Load and show calls only
 * change state or post a callback, and Tick moves time on and raises the results as events. Reset
 * comes first, since it drops handlers and state; then a valid key, InitializeSdk and enough Ticks
 * must pass before loads can succeed. Draw and Click read the same state to paint the ads and to
 * answer taps.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprites.h"
#include "platform/services/AdCreatives.h"
#include "platform/services/ServiceFiles.h"

namespace {
const char* const kFile = "ads.json";

struct FormatSettings {
    // The chance from 0 to 1 that a load brings an ad. The random draw stays below 1, so 1 always
    // fills and 0 never does.
    double fill = 1;
    double latency = 1;
    AdErrorCode error = AdErrorCode::NoFill;
    // Set when ads.json names a known display_error; Show then fails even though an ad was ready.
    bool displayFails = false;
    AdErrorCode displayError = AdErrorCode::AdDisplayFailed;
    float seconds = 5;   // full-screen: how long the ad runs
    float refresh = 30;  // views: a new ad this often while shown
};

struct Settings {
    float initSeconds = 0.5f;
    std::string countryCode = "US";
    std::string network = "AppLovin";
    double revenue = 0.0015;
    bool closeEarly = false;  // the viewer closes full-screen ads before their end
    float closeAfter = 2;
    bool viewerClicks = false;
    FormatSettings inter, rewarded, banner, mrec;
};

// A unit's record. `view` is the part that AdNetwork::Unit hands out; the rest stays in here.
struct AdUnit {
    std::string id;
    AdNetwork::UnitView view;
    float timer = 0;       // loading: seconds to the outcome; views: to the next refresh
    // Only CreateView sets this. A banner entry made by setting a colour or extra parameter first
    // is not drawn, clicked or refreshed until then.
    bool created = false;  // views
    double failedAt = -1;  // service clock of the last failed load (-1: none since the last fill)
};

// The one full-screen ad on screen. Show replaces the whole struct, so the flags and the elapsed
// time of the last ad cannot leak into the next.
struct Showing {
    bool active = false;
    // A key rather than a pointer: it is looked up at each use, and a unit that is gone is simply
    // skipped.
    std::string key;  // into units
    bool rewarded = false;
    float elapsed = 0;
    float duration = 0;
    bool rewardGiven = false;
    bool viewerClicked = false;
};

// All of the service's state. Reset assigns a fresh one, so a new field needs a default value that
// suits a new start.
struct Net {
    Settings s;
    bool headless = true;
    bool keyValid = false;
    bool initRequested = false;
    bool initialized = false;
    float initIn = 0;
    // Handlers may add units while a caller holds a reference to one. A std::map keeps its
    // elements in place on insertion; a container that moves them would break this.
    std::map<std::string, AdUnit> units;  // "FORMAT|id"
    Showing show;
    bool debugger = false;
    float debuggerTime = 0;
    int debuggerOpens = 0;
    std::vector<std::function<void()>> posted;  // delivered at the next tick
    double clock = 0;                           // seconds the service has run
    // Fixed, so every Reset repeats the same row of fills and failures. It must not be zero,
    // because shifts and xors would keep it zero for good.
    uint64_t rng = 0x9E3779B97F4A7C15ull;
};
Net& N() {
    static Net n;
    return n;
}

double NextRandom() {  // xorshift64*: the service's own draws, apart from the game's
    uint64_t& x = N().rng;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    // The upper 53 bits of the product fit a double exactly; divided by 2^53 they give a value
    // from 0 up to, but not including, 1.
    return double((x * 2685821657736338717ull) >> 11) / double(1ull << 53);
}

const char* const kFormats[] = {"INTER", "REWARDED", "BANNER", "MREC"};
// Any format name other than the first three gets the MREC settings.
FormatSettings& SettingsOf(const std::string& format) {
    Settings& s = N().s;
    if (format == "INTER") return s.inter;
    if (format == "REWARDED") return s.rewarded;
    if (format == "BANNER") return s.banner;
    return s.mrec;
}

// The format is part of the key, so one identifier used for two formats makes two separate units.
std::string KeyOf(const std::string& format, const std::string& id) { return format + "|" + id; }
// Creates the unit when it is first named. Queries go through FindUnit instead, so that asking
// about an unknown identifier adds no row to the debugger's list.
AdUnit& UnitOf(const std::string& format, const std::string& id) {
    AdUnit& u = N().units[KeyOf(format, id)];
    u.id = id;
    u.view.format = format;
    return u;
}
AdUnit* FindUnit(const std::string& format, const std::string& id) {
    auto it = N().units.find(KeyOf(format, id));
    return it == N().units.end() ? nullptr : &it->second;
}

// Builds a fresh copy from the unit and the settings, which posted callbacks can carry along after
// the unit has changed. The revenue is the same for all formats.
AdInfo InfoOf(const AdUnit& u) {
    AdInfo a;
    a.adUnitIdentifier = u.id;
    a.adFormat = u.view.format;
    a.networkName = N().s.network;
    a.placement = "";
    a.creativeIdentifier = "standin-" + u.view.format;
    a.revenue = N().s.revenue;
    return a;
}

// Whatever is not "INTER" ends up at the rewarded events, so callers check IsView first where the
// format may be a view.
FullscreenAdEvents& FullscreenEvents(const std::string& format) {
    return format == "INTER" ? AdNetwork::Interstitial : AdNetwork::Rewarded;
}
AdViewEvents& ViewEvents(const std::string& format) { return format == "BANNER" ? AdNetwork::Banner : AdNetwork::MRec; }
bool IsView(const std::string& format) { return format == "BANNER" || format == "MREC"; }

const char* FormatName(const std::string& format) {
    return format == "INTER"      ? "interstitial"
           : format == "REWARDED" ? "rewarded"
           : format == "BANNER"   ? "banner"
                                  : "MREC";
}
std::string At() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", N().clock);
    return buf;
}

// Only sets the state and the timer. Tick counts the latency down and calls FinishLoad, so the
// outcome never arrives inside this call, even with a latency of 0.
void StartLoad(AdUnit& u) {
    // Formats are named, ad unit identifiers never. After a failure the line says how long the
    // app waited before asking again.
    std::string line = std::string("ad network: ") + FormatName(u.view.format) + " load requested at " + At();
    // The clock starts at 0, so 0 is a real failure time and -1 marks none. A failure at 3.0 s
    // followed by a request at 8.0 s logs a gap of 5.0 s.
    if (u.failedAt >= 0) {
        char gap[48];
        std::snprintf(gap, sizeof gap, " (%.1f s after the last failure)", N().clock - u.failedAt);
        line += gap;
    }
    Log::Info(line);
    u.view.state = AdNetwork::State::Loading;
    u.timer = float(std::max(0.0, SettingsOf(u.view.format).latency));
}

void RequestLoad(const std::string& format, const std::string& id) {
    AdUnit& u = UnitOf(format, id);
    // Counts requests, including those that are ignored or refused below. CreativeOf picks the
    // picture from this number.
    ++u.view.loads;
    // These requests end without an event of their own: a load under way reports once, however
    // often it was asked for.
    if (u.view.state == AdNetwork::State::Loading || u.view.state == AdNetwork::State::Ready ||
        u.view.state == AdNetwork::State::Showing)
        return;  // one load at a time; a ready ad stays ready
    if (!N().initialized || id.empty()) {
        AdErrorInfo e{AdErrorCode::Unspecified, id.empty() ? "no ad unit identifier" : "SDK not initialized"};
        // Posted rather than raised here, so the caller's handler does not run in the middle of
        // its own load call. The lambda copies its values because this call has long returned by
        // then.
        N().posted.push_back([format, id, e] { FullscreenEvents(format).OnAdLoadFailedEvent.Raise(id, e); });
        return;
    }
    StartLoad(u);
}

// Decides a load's outcome. State and timer are set before the event goes out, because a handler
// may ask for the next load or show at once, and a later assignment would overwrite what that
// request did.
void FinishLoad(AdUnit& u) {
    FormatSettings& fs = SettingsOf(u.view.format);
    // With a fill of 0.3, a draw of 0.29 brings an ad and one of 0.31 does not. The fill is read
    // now, not when the load began.
    bool filled = NextRandom() < fs.fill;
    std::string id = u.id;
    if (filled) {
        u.failedAt = -1;
        u.view.state = AdNetwork::State::Ready;
        // For a view this is the time to its next refresh; full-screen units do not read it while
        // they are ready.
        u.timer = fs.refresh;
        AdInfo info = InfoOf(u);
        if (IsView(u.view.format))
            ViewEvents(u.view.format).OnAdLoadedEvent.Raise(id, info);
        else
            FullscreenEvents(u.view.format).OnAdLoadedEvent.Raise(id, info);
    } else {
        u.view.state = AdNetwork::State::NotLoaded;
        u.failedAt = N().clock;
        u.timer = fs.refresh;  // views try again on their own
        Log::Info(std::string("ad network: ") + FormatName(u.view.format) + " load failed (" + AdErrorName(fs.error) +
                  ") at " + At());
        AdErrorInfo e{fs.error, "no ad to show"};
        if (IsView(u.view.format))
            ViewEvents(u.view.format).OnAdLoadFailedEvent.Raise(id, e);
        else
            FullscreenEvents(u.view.format).OnAdLoadFailedEvent.Raise(id, e);
    }
}

void Show(const std::string& format, const std::string& id) {
    Net& n = N();
    AdUnit& u = UnitOf(format, id);
    // Counts attempts, so shows that fail below are included.
    ++u.view.shows;
    FormatSettings& fs = SettingsOf(format);
    AdErrorInfo failure{AdErrorCode::Unspecified, ""};
    bool fails = false;
    // Comes before the readiness check: showing a unit that is already on screen reports
    // AlreadyShowing, not NotReady.
    if (n.show.active || n.debugger) {
        fails = true;
        failure = {AdErrorCode::FullscreenAdAlreadyShowing, "another ad is on screen"};
    } else if (u.view.state != AdNetwork::State::Ready) {
        fails = true;
        failure = {AdErrorCode::FullscreenAdNotReady, "no ad is ready"};
    } else if (fs.displayFails) {
        fails = true;
        failure = {fs.displayError, "the ad could not be displayed"};
        // This failure uses up the ready ad, so a new load is needed. The two failures above leave
        // the unit as it was.
        u.view.state = AdNetwork::State::NotLoaded;
    }
    AdInfo info = InfoOf(u);
    if (fails) {
        // Like a refused load, the failure is told at the next Tick instead of inside this call.
        n.posted.push_back(
            [format, id, failure, info] { FullscreenEvents(format).OnAdDisplayFailedEvent.Raise(id, failure, info); });
        return;
    }
    u.view.state = AdNetwork::State::Showing;
    n.show = Showing{};
    // Active from this moment, before the displayed event is out, so Covering is true and a second
    // Show in the same frame fails.
    n.show.active = true;
    n.show.key = KeyOf(format, id);
    n.show.rewarded = format == "REWARDED";
    // At least half a second, which also keeps the duration above zero.
    n.show.duration = std::max(0.5f, fs.seconds);
    n.posted.push_back([format, id, info] {
        Application::SetFocus(false);  // the ad's screen is in front now
        FullscreenEvents(format).OnAdDisplayedEvent.Raise(id, info);
    });
}

// Closes the ad on screen: the reward is earned only when it ran to its end.
void CloseShowing() {
    Net& n = N();
    if (!n.show.active) return;
    auto it = n.units.find(n.show.key);
    n.show.active = false;
    if (it == n.units.end()) return;
    AdUnit& u = it->second;
    // The ad is used up. This comes before the hidden event because its handler commonly loads the
    // next ad, and RequestLoad ignores a unit that is still Showing.
    u.view.state = AdNetwork::State::NotLoaded;
    AdInfo info = InfoOf(u);
    std::string id = u.id;
    FullscreenEvents(u.view.format).OnAdHiddenEvent.Raise(id, info);
    // Focus returns after the hidden handlers have run. If one of them shows another ad, its loss
    // of focus is posted and so comes after this line.
    Application::SetFocus(true);
}

// Tick calls this repeatedly while a finished ad lingers in a window; rewardGiven limits it to one
// reward per showing.
void GiveReward() {
    Net& n = N();
    auto it = n.units.find(n.show.key);
    if (n.show.rewardGiven || it == n.units.end()) return;
    n.show.rewardGiven = true;
    AdNetwork::Rewarded.OnAdReceivedRewardEvent.Raise(it->second.id, AdReward{"reward", 1}, InfoOf(it->second));
}

// Reports the click only; the ad keeps running and stays on screen.
void ClickShowing() {
    Net& n = N();
    auto it = n.units.find(n.show.key);
    if (it == n.units.end()) return;
    FullscreenEvents(it->second.view.format).OnAdClickedEvent.Raise(it->second.id, InfoOf(it->second));
}

// Fills one format's settings: `base` first, then the values found in its own section. A missing
// section, or one that is not an object, leaves `base` as it is.
void ReadFormat(const nlohmann::json& root, const char* name, FormatSettings& f, const FormatSettings& base) {
    f = base;
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_object()) {
        Log::Error(std::string(kFile) + ": '" + name + "' must be an object");
        return;
    }
    const nlohmann::json& o = *it;
    std::string file = std::string(kFile) + " " + name;
    f.fill = std::clamp(ServiceFiles::Number(o, "fill", f.fill, file), 0.0, 1.0);
    f.latency = std::max(0.0, ServiceFiles::Number(o, "latency_seconds", f.latency, file));
    // The default is the name of the inherited error, so a missing entry converts back to the same
    // code. An unknown name is logged and changes nothing.
    std::string err = ServiceFiles::Text(o, "error", AdErrorName(f.error), file);
    if (!AdErrorFromName(err, f.error)) Log::Error(file + ": '" + err + "' is no error code name");
    auto de = o.find("display_error");
    // Here presence matters, not just the value: a missing or null display_error means that shows
    // succeed.
    if (de != o.end() && !de->is_null()) {
        std::string d = ServiceFiles::Text(o, "display_error", "AdDisplayFailed", file);
        if (AdErrorFromName(d, f.displayError))
            f.displayFails = true;
        else
            Log::Error(file + ": '" + d + "' is no error code name");
    }
    f.seconds = float(std::max(0.5, ServiceFiles::Number(o, "seconds", f.seconds, file)));
    // The floor of one second keeps a visible view from asking for a new ad at every Tick.
    f.refresh = float(std::max(1.0, ServiceFiles::Number(o, "refresh_seconds", f.refresh, file)));
}

// Reads ads.json in two layers: top-level values apply to every format, then each format's section
// overrides them. The result replaces the old settings as a whole at the end.
void ReadSettings() {
    nlohmann::json j = ServiceFiles::ReadObject(kFile);
    Settings s;
    s.initSeconds = float(std::max(0.0, ServiceFiles::Number(j, "init_seconds", s.initSeconds, kFile)));
    s.countryCode = ServiceFiles::Text(j, "country_code", s.countryCode, kFile);
    s.network = ServiceFiles::Text(j, "network", s.network, kFile);
    s.revenue = ServiceFiles::Number(j, "revenue", s.revenue, kFile);
    // An unknown viewer is logged and treated as "watch".
    std::string viewer = ServiceFiles::Text(j, "viewer", "watch", kFile);
    if (viewer == "close_early")
        s.closeEarly = true;
    else if (viewer != "watch")
        Log::Error(std::string(kFile) + ": 'viewer' is \"watch\" or \"close_early\", not '" + viewer + "'");
    s.closeAfter = float(std::max(0.0, ServiceFiles::Number(j, "close_after_seconds", s.closeAfter, kFile)));
    s.viewerClicks = ServiceFiles::Flag(j, "viewer_clicks", false, kFile);
    FormatSettings base;
    // A value outside the range is pulled in without a log line: 1.5 becomes 1.
    base.fill = std::clamp(ServiceFiles::Number(j, "fill", 1.0, kFile), 0.0, 1.0);
    base.latency = std::max(0.0, ServiceFiles::Number(j, "latency_seconds", 1.0, kFile));
    std::string err = ServiceFiles::Text(j, "error", "NoFill", kFile);
    if (!AdErrorFromName(err, base.error)) Log::Error(std::string(kFile) + ": '" + err + "' is no error code name");
    FormatSettings inter = base, rewarded = base, banner = base, mrec = base;
    // Run times are not taken from the top level of the file; only a format's own section can
    // change these two.
    inter.seconds = 5;
    rewarded.seconds = 15;
    // Views load faster: a top-level latency of 1 becomes 0.5, while 0.2 stays 0.2. A latency in
    // the banner or mrec section still overrides this.
    banner.latency = mrec.latency = std::min(base.latency, 0.5);
    ReadFormat(j, "interstitial", s.inter, inter);
    ReadFormat(j, "rewarded", s.rewarded, rewarded);
    ReadFormat(j, "banner", s.banner, banner);
    ReadFormat(j, "mrec", s.mrec, mrec);
    N().s = s;
}

// The screen in pixels: the renderer's output, or in a headless run the screen's set size, so
// the views have the same places there (layout tests measure them).
Vector2 ScreenPixels() {
    Vector2 out = ::Draw::OutputSize();
    if (out.x > 0 && out.y > 0) return out;
    return {float(Screen::width()), float(Screen::height())};
}

// Views are laid out in density-independent points: a phone screen is at least 360 x 640 of
// them, so a short wide window does not get a banner or MREC taller than a phone's share of it.
float Dp() {
    Vector2 out = ScreenPixels();
    // Without a known size, 1 keeps the views at their size in points instead of shrinking them to
    // nothing.
    if (out.x <= 0 || out.y <= 0) return 1.0f;
    // A 1080 x 1920 screen gives min(3, 3) = 3. A 1920 x 1080 window gives min(5.33, 1.69) = 1.69,
    // so an MREC is about 422 pixels high there.
    return std::min(out.x / 360.0f, out.y / 640.0f);
}
}  // namespace

// These names are also the spelling that ads.json accepts. A new code needs a case here and an
// entry in AdErrorFromName's list.
const char* AdErrorName(AdErrorCode c) {
    switch (c) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    return "Unspecified";
}

// Leaves `out` untouched when no name matches; the settings readers rely on that to keep their
// earlier value.
bool AdErrorFromName(const std::string& name, AdErrorCode& out) {
    for (AdErrorCode c :
         {AdErrorCode::Unspecified, AdErrorCode::NoFill, AdErrorCode::AdLoadFailed, AdErrorCode::AdDisplayFailed,
          AdErrorCode::NetworkError, AdErrorCode::NetworkTimeout, AdErrorCode::NoNetwork,
          AdErrorCode::FullscreenAdAlreadyShowing, AdErrorCode::FullscreenAdNotReady})
        if (name == AdErrorName(c)) {
            out = c;
            return true;
        }
    return false;
}

// --- start-up -------------------------------------------------------------------------------
void AdNetwork::SetSdkKey(const std::string& key) {
    // 86 letters, digits, '-' or '_'. The key itself is never logged.
    bool ok = key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
                  // The cast matters: isalnum is undefined for negative values, which a plain char
                  // can hold.
                  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
              });
    // The latest key counts: an invalid one replaces a valid one set before. Only InitializeSdk
    // looks at this, so a start already requested goes on.
    N().keyValid = ok;
    if (!ok) Log::Error("ad network: the SDK key is not valid (86 letters, digits, '-' or '_' expected)");
}

// Starts the countdown that Tick finishes. Repeated calls are ignored, but a call refused for its
// key leaves no mark, so it can be made again once the key is valid.
void AdNetwork::InitializeSdk() {
    Net& n = N();
    if (n.initRequested) return;
    if (!n.keyValid) {
        Log::Error("ad network: cannot initialise without a valid SDK key");
        return;
    }
    n.initRequested = true;
    n.initIn = n.s.initSeconds;
}

bool AdNetwork::IsInitialized() { return N().initialized; }

AdSdkConfiguration AdNetwork::GetSdkConfiguration() {
    AdSdkConfiguration c;
    c.isSuccessfullyInitialized = N().initialized;
    c.countryCode = N().initialized ? N().s.countryCode : "";
    return c;
}

// --- full-screen ----------------------------------------------------------------------------
void AdNetwork::LoadInterstitial(const std::string& id) { RequestLoad("INTER", id); }
bool AdNetwork::IsInterstitialReady(const std::string& id) {
    AdUnit* u = FindUnit("INTER", id);
    return u && u->view.state == State::Ready;
}
void AdNetwork::ShowInterstitial(const std::string& id) { Show("INTER", id); }
void AdNetwork::LoadRewardedAd(const std::string& id) { RequestLoad("REWARDED", id); }
bool AdNetwork::IsRewardedAdReady(const std::string& id) {
    AdUnit* u = FindUnit("REWARDED", id);
    return u && u->view.state == State::Ready;
}
void AdNetwork::ShowRewardedAd(const std::string& id) { Show("REWARDED", id); }

// --- views ----------------------------------------------------------------------------------
namespace {
// A view starts hidden and loads in the meantime, so it can appear at once when shown. Calling
// this again for the same unit hides it and starts a new load, whatever its state.
void CreateView(const std::string& format, const std::string& id, AdViewPosition pos) {
    AdUnit& u = UnitOf(format, id);
    u.created = true;
    u.view.position = pos;
    u.view.visible = false;
    // Only logged; unlike a refused full-screen load, this raises no failure event.
    if (!N().initialized || id.empty()) {
        Log::Error(std::string("ad network: a ") + (format == "BANNER" ? "banner" : "MREC") +
                   " view needs the SDK started and an ad unit identifier");
        return;
    }
    ++u.view.loads;
    StartLoad(u);
}
void SetViewVisible(const std::string& format, const std::string& id, bool on) {
    AdUnit* u = FindUnit(format, id);
    // Hiding a view that was never created is accepted silently; only showing one gives a warning.
    if (!u || !u->created) {
        if (on)
            Log::Warning(std::string("ad network: show asked for a ") + (format == "BANNER" ? "banner" : "MREC") +
                         " view that was never created");
        return;
    }
    // Only a flag: the view is drawn once its ad is Ready, and its refresh timer stands still
    // while it is hidden.
    u->view.visible = on;
}
}  // namespace

void AdNetwork::CreateBanner(const std::string& id, AdViewPosition pos) { CreateView("BANNER", id, pos); }
void AdNetwork::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    // Pairs are added, not replaced, so a key set twice is in the list twice.
    UnitOf("BANNER", id).view.extras.emplace_back(key, value);
}
void AdNetwork::SetBannerBackgroundColor(const std::string& id, Color c) { UnitOf("BANNER", id).view.background = c; }
void AdNetwork::ShowBanner(const std::string& id) { SetViewVisible("BANNER", id, true); }
void AdNetwork::HideBanner(const std::string& id) { SetViewVisible("BANNER", id, false); }
void AdNetwork::CreateMRec(const std::string& id, AdViewPosition pos) { CreateView("MREC", id, pos); }
void AdNetwork::ShowMRec(const std::string& id) { SetViewVisible("MREC", id, true); }
void AdNetwork::HideMRec(const std::string& id) { SetViewVisible("MREC", id, false); }

void AdNetwork::ShowMediationDebugger() {
    Net& n = N();
    // Counts every call, also when the debugger is already open.
    ++n.debuggerOpens;
    if (n.debugger) return;
    n.debugger = true;
    n.debuggerTime = 0;
}

// --- the platform side ------------------------------------------------------------------------
void AdNetwork::Reset(bool headless) {
    OnSdkInitializedEvent.Clear();
    for (FullscreenAdEvents* e : {&Interstitial, &Rewarded}) *e = FullscreenAdEvents{};
    Banner = AdViewEvents{};
    MRec = AdViewEvents{};
    // The order matters: the new Net resets `headless` to true and the settings to their defaults,
    // so both are filled in after it.
    N() = Net{};
    N().headless = headless;
    ReadSettings();
}

// Moves the service on by `dt` seconds in a fixed order: posted callbacks, start-up, loads and
// refreshes, the ad on screen, the debugger. Handlers run inside these steps, so each step leaves
// the state settled before it raises an event.
void AdNetwork::Tick(float dt) {
    Net& n = N();
    n.clock += dt;
    if (!n.posted.empty()) {
        // Moved out first, because a callback may post another one: that lands in n.posted for the
        // next Tick instead of growing the list being walked.
        auto due = std::move(n.posted);
        n.posted.clear();
        for (auto& f : due) f();
    }
    if (n.initRequested && !n.initialized) {
        n.initIn -= dt;
        if (n.initIn <= 0) {
            // Set before the event, so that its handlers can already load. Such a load has this
            // Tick's dt taken off its latency just below.
            n.initialized = true;
            OnSdkInitializedEvent.Raise(GetSdkConfiguration());
        }
    }
    // Loads and view refreshes (collected first: a handler may ask for new loads).
    std::vector<std::string> due;
    for (auto& [key, u] : n.units) {
        if (u.view.state == State::Loading) {
            u.timer -= dt;
            if (u.timer <= 0) due.push_back(key);
        } else if (u.created && u.view.visible && (u.view.state == State::Ready || u.view.state == State::NotLoaded)) {
            u.timer -= dt;
            if (u.timer <= 0) {
                ++u.view.loads;
                // The view is now Loading and is not drawn until the new ad arrives. StartLoad
                // raises no event, so it can be called inside this loop.
                StartLoad(u);
            }
        }
    }
    for (auto& key : due) {
        // Looked up and checked again, because the handler of an earlier load in this list may
        // have changed the units.
        auto it = n.units.find(key);
        if (it != n.units.end() && it->second.view.state == State::Loading) FinishLoad(it->second);
    }
    // The ad on screen: the viewer watches, clicks or closes early.
    if (n.show.active) {
        n.show.elapsed += dt;
        // The simulated viewer clicks once, when the ad has run for a second.
        if (n.s.viewerClicks && !n.show.viewerClicked && n.show.elapsed >= 1) {
            n.show.viewerClicked = true;
            ClickShowing();
        }
        // The early close comes no later than halfway: with closeAfter 2, a 15-second ad closes at
        // 2 s and a 3-second one at 1.5 s. It is tested before the end, so even one long dt earns
        // no reward here.
        if (n.s.closeEarly && n.show.elapsed >= std::min(n.s.closeAfter, n.show.duration * 0.5f)) {
            CloseShowing();
        } else if (n.show.elapsed >= n.show.duration) {
            // Before the close, so that the reward event comes ahead of the hidden event.
            if (n.show.rewarded) GiveReward();
            // In a window the ad stays a moment after its end, showing that it is over.
            if (n.show.active && (n.headless || n.show.elapsed >= n.show.duration + 1.0f)) CloseShowing();
        }
    }
    if (n.debugger) {
        n.debuggerTime += dt;
        // A headless run has no one to tap it away, so it closes by itself after three seconds; in
        // a window it waits for Click.
        if (n.headless && n.debuggerTime >= 3) n.debugger = false;
    }
}

bool AdNetwork::Covering() { return N().show.active || N().debugger; }

// Returns a copy. An identifier used for several formats gives the first in the order of kFormats,
// and an unknown one gives a default view.
AdNetwork::UnitView AdNetwork::Unit(const std::string& id) {
    for (const char* f : kFormats)
        if (auto* u = FindUnit(f, id)) return u->view;
    return {};
}
float AdNetwork::SecondsLeft() { return N().show.active ? std::max(0.0f, N().show.duration - N().show.elapsed) : 0; }
bool AdNetwork::ShowingRewarded() { return N().show.active && N().show.rewarded; }
bool AdNetwork::DebuggerShown() { return N().debugger; }
// Also affects loads already under way, since FinishLoad reads the fill at the end. It lasts until
// Reset reads the file again.
void AdNetwork::SetFill(double fill) {
    for (FormatSettings* f : {&N().s.inter, &N().s.rewarded, &N().s.banner, &N().s.mrec})
        f->fill = std::clamp(fill, 0.0, 1.0);
}
int AdNetwork::DebuggerOpens() { return N().debuggerOpens; }

// --- the window -------------------------------------------------------------------------------
ScreenRect AdNetwork::ViewRect(const std::string& id) {
    AdUnit* u = FindUnit("BANNER", id);
    // A banner wins if the identifier is used for both view formats.
    if (!u) u = FindUnit("MREC", id);
    if (!u) return {};
    float dp = Dp();
    Vector2 out = ScreenPixels();
    bool adaptive = false;
    // One matching pair is enough; a later adaptive_banner with another value does not undo it.
    for (auto& [k, v] : u->view.extras) adaptive = adaptive || (k == "adaptive_banner" && v == "true");
    // An adaptive banner spans the screen's width; the others are the standard 320 x 50 points.
    Vector2 size =
        u->view.format == "BANNER" ? Vector2{adaptive ? out.x : 320 * dp, 50 * dp} : Vector2{300 * dp, 250 * dp};
    int p = int(u->view.position);
    int col = p == int(AdViewPosition::Centered) ? 1 : 0;
    int row = 0;
    switch (u->view.position) {
        case AdViewPosition::TopLeft:
            col = 0;
            row = 0;
            break;
        case AdViewPosition::TopCenter:
            col = 1;
            row = 0;
            break;
        case AdViewPosition::TopRight:
            col = 2;
            row = 0;
            break;
        case AdViewPosition::Centered:
            col = 1;
            row = 1;
            break;
        case AdViewPosition::CenterLeft:
            col = 0;
            row = 1;
            break;
        case AdViewPosition::CenterRight:
            col = 2;
            row = 1;
            break;
        case AdViewPosition::BottomLeft:
            col = 0;
            row = 2;
            break;
        case AdViewPosition::BottomCenter:
            col = 1;
            row = 2;
            break;
        case AdViewPosition::BottomRight:
            col = 2;
            row = 2;
            break;
    }
    // 0, 1 and 2 mean start, middle and end on each axis. On 1080 x 1920 with dp 3, a standard
    // banner is 960 x 150, so BottomCenter puts it at x = 60, y = 1770.
    float x = col == 0 ? 0 : col == 1 ? (out.x - size.x) / 2 : out.x - size.x;
    float y = row == 0 ? 0 : row == 1 ? (out.y - size.y) / 2 : out.y - size.y;
    return {x, y, size.x, size.y};
}

// Shared by drawing and Click, so the visible button and its tap area stay the same. The 46 points
// are the 32-point button plus a 14-point margin.
ScreenRect AdNetwork::CloseButtonRect() {
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    return {out.x - 46 * dp, 16 * dp, 32 * dp, 32 * dp};
}

// Gives the button of the first banner, in key order, that is really showing an ad; an empty
// rectangle if there is none.
ScreenRect AdNetwork::BannerInstallRect() {
    for (auto& [key, u] : N().units)
        if (u.created && u.view.visible && u.view.state == State::Ready && u.view.format == "BANNER")
            return AdCreatives::BannerInstall(ViewRect(u.id), Dp());
    return {};
}

// Checks from front to back in the order that Draw uses: debugger, full-screen ad, views. The
// first one open takes the tap, so nothing behind it reacts.
void AdNetwork::Click(Vector2 p) {
    Net& n = N();
    if (n.debugger) {
        n.debugger = false;  // any tap closes the debugger
        return;
    }
    if (n.show.active) {
        // Closing is allowed at any time. A rewarded ad closed before its end gives nothing,
        // because only Tick hands out rewards.
        if (CloseButtonRect().Contains(p))
            CloseShowing();
        else
            ClickShowing();
        return;
    }
    for (auto& [key, u] : n.units)
        if (u.created && u.view.visible && u.view.state == State::Ready && ViewRect(u.id).Contains(p)) {
            // Returns right after the event, so the loop does not go on over units that a handler
            // may have changed.
            ViewEvents(u.view.format).OnAdClickedEvent.Raise(u.id, InfoOf(u));
            return;
        }
}

namespace {
const char* StateName(AdNetwork::State s) {
    switch (s) {
        case AdNetwork::State::NotLoaded: return "not loaded";
        case AdNetwork::State::Loading: return "loading";
        case AdNetwork::State::Ready: return "ready";
        case AdNetwork::State::Showing: return "showing";
    }
    return "";
}

// Each fill brings the next creative.
int CreativeOf(const AdUnit& u) { return u.view.loads + (u.view.format == "MREC" ? 1 : 0); }

void DrawViews() {
    float dp = Dp();
    for (auto& [key, u] : N().units) {
        // The same conditions as in Click, so a view takes taps exactly when it is drawn.
        if (!u.created || !u.view.visible || u.view.state != AdNetwork::State::Ready) continue;
        ScreenRect r = AdNetwork::ViewRect(u.id);
        if (u.view.format == "BANNER")
            AdCreatives::DrawBanner(r, dp, CreativeOf(u));
        else
            AdCreatives::DrawMrec(r, dp, CreativeOf(u), float(N().clock));
    }
}

// Adds what the creative leaves out: the countdown, the progress bar and the close button.
void DrawFullscreen() {
    Net& n = N();
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    auto it = n.units.find(n.show.key);
    int creative = it == n.units.end() ? 0 : CreativeOf(it->second);
    AdCreatives::DrawFullscreen({0, 0, out.x, out.y}, dp, creative, n.show.elapsed, n.show.rewarded);
    // Shown rounded up, so 4.2 reads as 5 and the last fraction of a second as 1. It stays at 0
    // while a finished ad lingers.
    float left = std::max(0.0f, n.show.duration - n.show.elapsed);
    std::string line;
    if (n.show.rewarded)
        line = n.show.rewardGiven ? "Reward earned" : "Reward in " + std::to_string(int(std::ceil(left))) + " s";
    else
        line = left > 0 ? "Closes in " + std::to_string(int(std::ceil(left))) + " s" : "";
    // The top of the icon row in AdCreatives::DrawFullscreen: card top, half the screen, then a
    // gap. The text below is placed from it, so the two layouts must change together.
    float infoY = 64 * dp + out.y * 0.5f + 20 * dp;
    if (!line.empty())
        ::Draw::Text(line, {out.x / 2, infoY + 110 * dp}, int(20 * dp),
                     n.show.rewardGiven ? Color::FromRGB(0x6bff9a) : Color::FromRGB(0xffe08a), {0.5f, 0.5f});
    if (n.show.rewarded && !n.show.rewardGiven)
        ::Draw::Text("Closing now gives no reward", {out.x / 2, infoY + 140 * dp}, int(12 * dp),
                     Color::FromRGB(0x8a93ab), {0.5f, 0.5f});
    // Progress of the ad along the bottom.
    float done = n.show.duration > 0 ? std::min(1.0f, n.show.elapsed / n.show.duration) : 1;
    ::Draw::Quad(nullptr, {0, out.y - 6 * dp, out.x, 6 * dp}, Color(1, 1, 1, 0.15f));
    ::Draw::Quad(nullptr, {0, out.y - 6 * dp, out.x * done, 6 * dp}, Color::FromRGB(0xffe08a));
    ScreenRect close = AdNetwork::CloseButtonRect();
    ::Draw::Quad(Sprites::Get(BasicShape::Circle), close, Color(1, 1, 1, 0.22f));
    ::Draw::Quad(Sprites::Get(BasicShape::Cross), ScreenRect::Centered(close.center(), {14 * dp, 14 * dp}),
                 Color(1, 1, 1));
}

Color StateColor(AdNetwork::State s) {
    switch (s) {
        case AdNetwork::State::Ready: return Color::FromRGB(0x1fa855);
        case AdNetwork::State::Loading: return Color::FromRGB(0xe3a21a);
        case AdNetwork::State::Showing: return Color::FromRGB(0x1c6fd1);
        case AdNetwork::State::NotLoaded: break;
    }
    return Color::FromRGB(0x9aa1ad);
}

void DrawDebugger() {
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    const Color ink = Color::FromRGB(0x222222), soft = Color::FromRGB(0x6b7280);
    ::Draw::Quad(nullptr, {0, 0, out.x, out.y}, Color::FromRGB(0xf4f5f7));
    ::Draw::Quad(nullptr, {0, 0, out.x, 56 * dp}, Color::FromRGB(0x1c6fd1));
    ::Draw::Text("Mediation Debugger", {16 * dp, 28 * dp}, int(18 * dp), Color(1, 1, 1), {0, 0.5f});
    Net& n = N();
    float y = 80 * dp;
    ::Draw::Text(std::string("SDK ") + (n.initialized ? "initialised" : "not initialised") + "   Country " +
                     (n.initialized ? n.s.countryCode : "-") + "   Network " + n.s.network,
                 {16 * dp, y}, int(12 * dp), soft, {0, 0.5f});
    y += 24 * dp;
    ::Draw::Text("AD UNITS", {16 * dp, y}, int(11 * dp), soft, {0, 0.5f});
    y += 14 * dp;
    int i = 0;
    // The map sorts by key, so rows come as banner, interstitial, MREC, rewarded. Numbers run on
    // across the formats, and a new unit can shift those after it.
    for (auto& [key, u] : n.units) {
        // Ad units are listed by format and number, never by identifier.
        ScreenRect row{12 * dp, y, out.x - 24 * dp, 46 * dp};
        ::Draw::NineSlice(Sprites::Get(BasicShape::RoundedSquare), row, Color(1, 1, 1), 0.25f, 6 * dp);
        std::string name = FormatName(u.view.format);
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        ::Draw::Text(name + "  #" + std::to_string(++i), {row.x + 12 * dp, row.y + 15 * dp}, int(13 * dp), ink,
                     {0, 0.5f});
        std::string detail = std::to_string(u.view.loads) + " loads, " + std::to_string(u.view.shows) + " shows";
        if (u.created) detail += u.view.visible ? ", on screen" : ", hidden";
        ::Draw::Text(detail, {row.x + 12 * dp, row.y + 33 * dp}, int(10 * dp), soft, {0, 0.5f});
        // The state as a coloured pill on the right.
        std::string state = StateName(u.view.state);
        // Measured from the text, so the pill fits every state name and still ends 10 points from
        // the row's right edge.
        float w = ::Draw::MeasureText(state, int(11 * dp)).x + 18 * dp;
        ScreenRect pill{row.x + row.w - w - 10 * dp, row.y + 12 * dp, w, 22 * dp};
        ::Draw::NineSlice(Sprites::Get(BasicShape::RoundedSquare), pill, StateColor(u.view.state), 0.25f, 11 * dp);
        ::Draw::Text(state, pill.center(), int(11 * dp), Color(1, 1, 1), {0.5f, 0.5f});
        // The row's 46 points plus a gap of 8.
        y += 54 * dp;
    }
    ::Draw::Text("Tap to close", {out.x / 2, out.y - 30 * dp}, int(13 * dp), Color::FromRGB(0x777777), {0.5f, 0.5f});
}
}  // namespace

void AdNetwork::Draw() {
    if (!::Draw::Active()) return;
    Net& n = N();
    // The debugger hides a running ad, and a running ad hides the views; only one of the three is
    // painted per frame.
    if (n.debugger) {
        DrawDebugger();
        return;
    }
    if (n.show.active) {
        DrawFullscreen();
        return;
    }
    DrawViews();
}
