#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceFiles.h"

namespace {
const char* const kFile = "ads.json";

struct FormatSettings {
    double fill = 1;
    double latency = 1;
    AdErrorCode error = AdErrorCode::NoFill;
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

struct AdUnit {
    std::string id;
    AdNetwork::UnitView view;
    float timer = 0;      // loading: seconds to the outcome; views: to the next refresh
    bool created = false;  // views
};

struct Showing {
    bool active = false;
    std::string key;  // into units
    bool rewarded = false;
    float elapsed = 0;
    float duration = 0;
    bool rewardGiven = false;
    bool viewerClicked = false;
};

struct Net {
    Settings s;
    bool headless = true;
    bool keyValid = false;
    bool initRequested = false;
    bool initialized = false;
    float initIn = 0;
    std::map<std::string, AdUnit> units;  // "FORMAT|id"
    Showing show;
    bool debugger = false;
    float debuggerTime = 0;
    int debuggerOpens = 0;
    std::vector<std::function<void()>> posted;  // delivered at the next tick
    double clock = 0;                           // seconds the service has run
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
    return double((x * 2685821657736338717ull) >> 11) / double(1ull << 53);
}

const char* const kFormats[] = {"INTER", "REWARDED", "BANNER", "MREC"};
FormatSettings& SettingsOf(const std::string& format) {
    Settings& s = N().s;
    if (format == "INTER") return s.inter;
    if (format == "REWARDED") return s.rewarded;
    if (format == "BANNER") return s.banner;
    return s.mrec;
}

std::string KeyOf(const std::string& format, const std::string& id) { return format + "|" + id; }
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

FullscreenAdEvents& FullscreenEvents(const std::string& format) {
    return format == "INTER" ? AdNetwork::Interstitial : AdNetwork::Rewarded;
}
AdViewEvents& ViewEvents(const std::string& format) { return format == "BANNER" ? AdNetwork::Banner : AdNetwork::MRec; }
bool IsView(const std::string& format) { return format == "BANNER" || format == "MREC"; }

const char* FormatName(const std::string& format) {
    return format == "INTER" ? "interstitial" : format == "REWARDED" ? "rewarded" : format == "BANNER" ? "banner" : "MREC";
}
std::string At() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", N().clock);
    return buf;
}

void StartLoad(AdUnit& u) {
    // Formats are named, ad unit identifiers never.
    Log::Info(std::string("ad network: ") + FormatName(u.view.format) + " load requested at " + At());
    u.view.state = AdNetwork::State::Loading;
    u.timer = float(std::max(0.0, SettingsOf(u.view.format).latency));
}

void RequestLoad(const std::string& format, const std::string& id) {
    AdUnit& u = UnitOf(format, id);
    ++u.view.loads;
    if (u.view.state == AdNetwork::State::Loading || u.view.state == AdNetwork::State::Ready ||
        u.view.state == AdNetwork::State::Showing)
        return;  // one load at a time; a ready ad stays ready
    if (!N().initialized || id.empty()) {
        AdErrorInfo e{AdErrorCode::Unspecified, id.empty() ? "no ad unit identifier" : "SDK not initialized"};
        N().posted.push_back([format, id, e] { FullscreenEvents(format).OnAdLoadFailedEvent.Raise(id, e); });
        return;
    }
    StartLoad(u);
}

void FinishLoad(AdUnit& u) {
    FormatSettings& fs = SettingsOf(u.view.format);
    bool filled = NextRandom() < fs.fill;
    std::string id = u.id;
    if (filled) {
        u.view.state = AdNetwork::State::Ready;
        u.timer = fs.refresh;
        AdInfo info = InfoOf(u);
        if (IsView(u.view.format)) ViewEvents(u.view.format).OnAdLoadedEvent.Raise(id, info);
        else FullscreenEvents(u.view.format).OnAdLoadedEvent.Raise(id, info);
    } else {
        u.view.state = AdNetwork::State::NotLoaded;
        u.timer = fs.refresh;  // views try again on their own
        Log::Info(std::string("ad network: ") + FormatName(u.view.format) + " load failed (" + AdErrorName(fs.error) +
                  ") at " + At());
        AdErrorInfo e{fs.error, "no ad to show"};
        if (IsView(u.view.format)) ViewEvents(u.view.format).OnAdLoadFailedEvent.Raise(id, e);
        else FullscreenEvents(u.view.format).OnAdLoadFailedEvent.Raise(id, e);
    }
}

void Show(const std::string& format, const std::string& id) {
    Net& n = N();
    AdUnit& u = UnitOf(format, id);
    ++u.view.shows;
    FormatSettings& fs = SettingsOf(format);
    AdErrorInfo failure{AdErrorCode::Unspecified, ""};
    bool fails = false;
    if (n.show.active || n.debugger) {
        fails = true;
        failure = {AdErrorCode::FullscreenAdAlreadyShowing, "another ad is on screen"};
    } else if (u.view.state != AdNetwork::State::Ready) {
        fails = true;
        failure = {AdErrorCode::FullscreenAdNotReady, "no ad is ready"};
    } else if (fs.displayFails) {
        fails = true;
        failure = {fs.displayError, "the ad could not be displayed"};
        u.view.state = AdNetwork::State::NotLoaded;
    }
    AdInfo info = InfoOf(u);
    if (fails) {
        n.posted.push_back([format, id, failure, info] { FullscreenEvents(format).OnAdDisplayFailedEvent.Raise(id, failure, info); });
        return;
    }
    u.view.state = AdNetwork::State::Showing;
    n.show = Showing{};
    n.show.active = true;
    n.show.key = KeyOf(format, id);
    n.show.rewarded = format == "REWARDED";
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
    u.view.state = AdNetwork::State::NotLoaded;
    AdInfo info = InfoOf(u);
    std::string id = u.id;
    FullscreenEvents(u.view.format).OnAdHiddenEvent.Raise(id, info);
    Application::SetFocus(true);
}

void GiveReward() {
    Net& n = N();
    auto it = n.units.find(n.show.key);
    if (n.show.rewardGiven || it == n.units.end()) return;
    n.show.rewardGiven = true;
    AdNetwork::Rewarded.OnAdReceivedRewardEvent.Raise(it->second.id, AdReward{"reward", 1}, InfoOf(it->second));
}

void ClickShowing() {
    Net& n = N();
    auto it = n.units.find(n.show.key);
    if (it == n.units.end()) return;
    FullscreenEvents(it->second.view.format).OnAdClickedEvent.Raise(it->second.id, InfoOf(it->second));
}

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
    std::string err = ServiceFiles::Text(o, "error", AdErrorName(f.error), file);
    if (!AdErrorFromName(err, f.error)) Log::Error(file + ": '" + err + "' is no error code name");
    auto de = o.find("display_error");
    if (de != o.end() && !de->is_null()) {
        std::string d = ServiceFiles::Text(o, "display_error", "AdDisplayFailed", file);
        if (AdErrorFromName(d, f.displayError)) f.displayFails = true;
        else Log::Error(file + ": '" + d + "' is no error code name");
    }
    f.seconds = float(std::max(0.5, ServiceFiles::Number(o, "seconds", f.seconds, file)));
    f.refresh = float(std::max(1.0, ServiceFiles::Number(o, "refresh_seconds", f.refresh, file)));
}

void ReadSettings() {
    nlohmann::json j = ServiceFiles::ReadObject(kFile);
    Settings s;
    s.initSeconds = float(std::max(0.0, ServiceFiles::Number(j, "init_seconds", s.initSeconds, kFile)));
    s.countryCode = ServiceFiles::Text(j, "country_code", s.countryCode, kFile);
    s.network = ServiceFiles::Text(j, "network", s.network, kFile);
    s.revenue = ServiceFiles::Number(j, "revenue", s.revenue, kFile);
    std::string viewer = ServiceFiles::Text(j, "viewer", "watch", kFile);
    if (viewer == "close_early") s.closeEarly = true;
    else if (viewer != "watch") Log::Error(std::string(kFile) + ": 'viewer' is \"watch\" or \"close_early\", not '" + viewer + "'");
    s.closeAfter = float(std::max(0.0, ServiceFiles::Number(j, "close_after_seconds", s.closeAfter, kFile)));
    s.viewerClicks = ServiceFiles::Flag(j, "viewer_clicks", false, kFile);
    FormatSettings base;
    base.fill = std::clamp(ServiceFiles::Number(j, "fill", 1.0, kFile), 0.0, 1.0);
    base.latency = std::max(0.0, ServiceFiles::Number(j, "latency_seconds", 1.0, kFile));
    std::string err = ServiceFiles::Text(j, "error", "NoFill", kFile);
    if (!AdErrorFromName(err, base.error)) Log::Error(std::string(kFile) + ": '" + err + "' is no error code name");
    FormatSettings inter = base, rewarded = base, banner = base, mrec = base;
    inter.seconds = 5;
    rewarded.seconds = 15;
    banner.latency = mrec.latency = std::min(base.latency, 0.5);
    ReadFormat(j, "interstitial", s.inter, inter);
    ReadFormat(j, "rewarded", s.rewarded, rewarded);
    ReadFormat(j, "banner", s.banner, banner);
    ReadFormat(j, "mrec", s.mrec, mrec);
    N().s = s;
}

// Views are laid out in density-independent points of a 360-point-wide screen.
float Dp() {
    Vector2 out = ::Draw::OutputSize();
    return out.x > 0 ? out.x / 360.0f : 1.0f;
}
}  // namespace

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

bool AdErrorFromName(const std::string& name, AdErrorCode& out) {
    for (AdErrorCode c : {AdErrorCode::Unspecified, AdErrorCode::NoFill, AdErrorCode::AdLoadFailed,
                          AdErrorCode::AdDisplayFailed, AdErrorCode::NetworkError, AdErrorCode::NetworkTimeout,
                          AdErrorCode::NoNetwork, AdErrorCode::FullscreenAdAlreadyShowing,
                          AdErrorCode::FullscreenAdNotReady})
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
                  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
              });
    N().keyValid = ok;
    if (!ok) Log::Error("ad network: the SDK key is not valid (86 letters, digits, '-' or '_' expected)");
}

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
void CreateView(const std::string& format, const std::string& id, AdViewPosition pos) {
    AdUnit& u = UnitOf(format, id);
    u.created = true;
    u.view.position = pos;
    u.view.visible = false;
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
    if (!u || !u->created) {
        if (on) Log::Warning(std::string("ad network: show asked for a ") + (format == "BANNER" ? "banner" : "MREC") +
                             " view that was never created");
        return;
    }
    u->view.visible = on;
}
}  // namespace

void AdNetwork::CreateBanner(const std::string& id, AdViewPosition pos) { CreateView("BANNER", id, pos); }
void AdNetwork::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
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
    N() = Net{};
    N().headless = headless;
    ReadSettings();
}

void AdNetwork::Tick(float dt) {
    Net& n = N();
    n.clock += dt;
    if (!n.posted.empty()) {
        auto due = std::move(n.posted);
        n.posted.clear();
        for (auto& f : due) f();
    }
    if (n.initRequested && !n.initialized) {
        n.initIn -= dt;
        if (n.initIn <= 0) {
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
                StartLoad(u);
            }
        }
    }
    for (auto& key : due) {
        auto it = n.units.find(key);
        if (it != n.units.end() && it->second.view.state == State::Loading) FinishLoad(it->second);
    }
    // The ad on screen: the viewer watches, clicks or closes early.
    if (n.show.active) {
        n.show.elapsed += dt;
        if (n.s.viewerClicks && !n.show.viewerClicked && n.show.elapsed >= 1) {
            n.show.viewerClicked = true;
            ClickShowing();
        }
        if (n.s.closeEarly && n.show.elapsed >= std::min(n.s.closeAfter, n.show.duration * 0.5f)) {
            CloseShowing();
        } else if (n.show.elapsed >= n.show.duration) {
            if (n.show.rewarded) GiveReward();
            // In a window the ad stays a moment after its end, showing that it is over.
            if (n.show.active && (n.headless || n.show.elapsed >= n.show.duration + 1.0f)) CloseShowing();
        }
    }
    if (n.debugger) {
        n.debuggerTime += dt;
        if (n.headless && n.debuggerTime >= 3) n.debugger = false;
    }
}

bool AdNetwork::Covering() { return N().show.active || N().debugger; }

AdNetwork::UnitView AdNetwork::Unit(const std::string& id) {
    for (const char* f : kFormats)
        if (auto* u = FindUnit(f, id)) return u->view;
    return {};
}
float AdNetwork::SecondsLeft() { return N().show.active ? std::max(0.0f, N().show.duration - N().show.elapsed) : 0; }
bool AdNetwork::ShowingRewarded() { return N().show.active && N().show.rewarded; }
bool AdNetwork::DebuggerShown() { return N().debugger; }
void AdNetwork::SetFill(double fill) {
    for (FormatSettings* f : {&N().s.inter, &N().s.rewarded, &N().s.banner, &N().s.mrec}) f->fill = std::clamp(fill, 0.0, 1.0);
}
int AdNetwork::DebuggerOpens() { return N().debuggerOpens; }

// --- the window -------------------------------------------------------------------------------
ScreenRect AdNetwork::ViewRect(const std::string& id) {
    AdUnit* u = FindUnit("BANNER", id);
    if (!u) u = FindUnit("MREC", id);
    if (!u) return {};
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    Vector2 size = u->view.format == "BANNER" ? Vector2{320 * dp, 50 * dp} : Vector2{300 * dp, 250 * dp};
    int p = int(u->view.position);
    int col = p == int(AdViewPosition::Centered) ? 1 : 0;
    int row = 0;
    switch (u->view.position) {
        case AdViewPosition::TopLeft: col = 0; row = 0; break;
        case AdViewPosition::TopCenter: col = 1; row = 0; break;
        case AdViewPosition::TopRight: col = 2; row = 0; break;
        case AdViewPosition::Centered: col = 1; row = 1; break;
        case AdViewPosition::CenterLeft: col = 0; row = 1; break;
        case AdViewPosition::CenterRight: col = 2; row = 1; break;
        case AdViewPosition::BottomLeft: col = 0; row = 2; break;
        case AdViewPosition::BottomCenter: col = 1; row = 2; break;
        case AdViewPosition::BottomRight: col = 2; row = 2; break;
    }
    float x = col == 0 ? 0 : col == 1 ? (out.x - size.x) / 2 : out.x - size.x;
    float y = row == 0 ? 0 : row == 1 ? (out.y - size.y) / 2 : out.y - size.y;
    return {x, y, size.x, size.y};
}

ScreenRect AdNetwork::CloseButtonRect() {
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    return {out.x - 46 * dp, 16 * dp, 32 * dp, 32 * dp};
}

void AdNetwork::Click(Vector2 p) {
    Net& n = N();
    if (n.debugger) {
        n.debugger = false;  // any tap closes the debugger
        return;
    }
    if (n.show.active) {
        if (CloseButtonRect().Contains(p)) CloseShowing();
        else ClickShowing();
        return;
    }
    for (auto& [key, u] : n.units)
        if (u.created && u.view.visible && u.view.state == State::Ready && ViewRect(u.id).Contains(p)) {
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

void DrawViews() {
    float dp = Dp();
    for (auto& [key, u] : N().units) {
        if (!u.created || !u.view.visible || u.view.state != AdNetwork::State::Ready) continue;
        ScreenRect r = AdNetwork::ViewRect(u.id);
        bool banner = u.view.format == "BANNER";
        ::Draw::Quad(nullptr, r, Color::FromRGB(banner ? 0x2b3a55 : 0x3a2b55));
        ::Draw::Quad(nullptr, {r.x + 2 * dp, r.y + 2 * dp, r.w - 4 * dp, r.h - 4 * dp}, Color::FromRGB(0xf3f1e8));
        ::Draw::Quad(nullptr, {r.x + 2 * dp, r.y + 2 * dp, 22 * dp, 12 * dp}, Color::FromRGB(0xf2b233));
        ::Draw::Text("Ad", {r.x + 13 * dp, r.y + 8 * dp}, int(9 * dp), Color::FromRGB(0x222222), {0.5f, 0.5f});
        ::Draw::Text(banner ? "Banner ad" : "MREC ad", r.center(), int((banner ? 16 : 22) * dp),
                   Color::FromRGB(0x2b3a55), {0.5f, 0.5f});
    }
}

void DrawFullscreen() {
    Net& n = N();
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    ::Draw::Quad(nullptr, {0, 0, out.x, out.y}, Color::FromRGB(0x101522));
    ::Draw::Text("Advertisement", {out.x / 2, 34 * dp}, int(16 * dp), Color::FromRGB(0xd8dce6), {0.5f, 0.5f});
    // The creative: a made-up app's trailer frame (tiles falling into a well).
    ScreenRect card{20 * dp, 70 * dp, out.x - 40 * dp, out.y * 0.5f};
    Color base = Color::FromRGB(n.show.rewarded ? 0x1d5c8f : 0x7a3b1f);
    ::Draw::Quad(nullptr, card, base);
    const uint32_t tiles[] = {0xffc43d, 0x38e1ff, 0xff5d73, 0x6bff9a, 0xb18cff};
    float cell = card.w / 8;
    float phase = std::fmod(n.show.elapsed * 0.8f, 1.0f);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 8; ++col) {
            if ((row * 3 + col * 5) % 4 == 0) continue;
            float y = card.y + card.h - (row + 1) * cell;
            ::Draw::Quad(nullptr, {card.x + col * cell + 3 * dp, y + 3 * dp, cell - 6 * dp, cell - 6 * dp},
                         Color::FromRGB(tiles[(row + col) % 5]));
        }
    float fallY = card.y + 20 * dp + phase * (card.h - 5 * cell);
    ::Draw::Quad(nullptr, {card.x + 3 * cell + 3 * dp, fallY, cell - 6 * dp, cell - 6 * dp}, Color::FromRGB(0xffffff));
    ::Draw::Text(n.show.rewarded ? "Watch to earn your reward" : "Sponsored", {card.x + 14 * dp, card.y + 22 * dp},
                 int(13 * dp), Color(1, 1, 1, 0.9f), {0, 0.5f});
    // The app advertised and its button.
    float infoY = card.y + card.h + 18 * dp;
    ::Draw::Quad(nullptr, {24 * dp, infoY, 56 * dp, 56 * dp}, Color::FromRGB(0xffc43d));
    ::Draw::Text("TS", {52 * dp, infoY + 28 * dp}, int(20 * dp), Color::FromRGB(0x101522), {0.5f, 0.5f});
    ::Draw::Text("Tile Storm", {92 * dp, infoY + 16 * dp}, int(18 * dp), Color(1, 1, 1), {0, 0.5f});
    ::Draw::Text("Puzzle  *****  Free", {92 * dp, infoY + 42 * dp}, int(12 * dp), Color::FromRGB(0xa9b1c7), {0, 0.5f});
    ScreenRect install{out.x - 132 * dp, infoY + 10 * dp, 108 * dp, 38 * dp};
    ::Draw::Quad(nullptr, install, Color::FromRGB(0x35c46a));
    ::Draw::Text("INSTALL", install.center(), int(14 * dp), Color(1, 1, 1), {0.5f, 0.5f});
    float left = std::max(0.0f, n.show.duration - n.show.elapsed);
    std::string line;
    if (n.show.rewarded)
        line = n.show.rewardGiven ? "Reward earned" : "Reward in " + std::to_string(int(std::ceil(left))) + " s";
    else
        line = left > 0 ? "Closes in " + std::to_string(int(std::ceil(left))) + " s" : "";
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
    ::Draw::Quad(nullptr, close, Color(1, 1, 1, 0.2f));
    ::Draw::Text("X", close.center(), int(18 * dp), Color(1, 1, 1), {0.5f, 0.5f});
}

void DrawDebugger() {
    float dp = Dp();
    Vector2 out = ::Draw::OutputSize();
    ::Draw::Quad(nullptr, {0, 0, out.x, out.y}, Color::FromRGB(0xf4f5f7));
    ::Draw::Quad(nullptr, {0, 0, out.x, 56 * dp}, Color::FromRGB(0x1c6fd1));
    ::Draw::Text("Mediation Debugger", {16 * dp, 28 * dp}, int(18 * dp), Color(1, 1, 1), {0, 0.5f});
    Net& n = N();
    float y = 76 * dp;
    ::Draw::Text(std::string("SDK: ") + (n.initialized ? "initialised" : "not initialised") + "   country: " +
                   (n.initialized ? n.s.countryCode : "-"),
               {16 * dp, y}, int(13 * dp), Color::FromRGB(0x333333), {0, 0.5f});
    y += 30 * dp;
    int i = 0;
    for (auto& [key, u] : n.units) {
        // Ad units are listed by format and number, not by identifier.
        std::string label = u.view.format + " unit " + std::to_string(++i) + ": " + StateName(u.view.state);
        if (u.created) label += u.view.visible ? ", shown" : ", hidden";
        ::Draw::Quad(nullptr, {12 * dp, y - 14 * dp, out.x - 24 * dp, 28 * dp}, Color(1, 1, 1));
        ::Draw::Text(label, {20 * dp, y}, int(13 * dp), Color::FromRGB(0x222222), {0, 0.5f});
        y += 34 * dp;
    }
    ::Draw::Text("Tap to close", {out.x / 2, out.y - 30 * dp}, int(13 * dp), Color::FromRGB(0x777777), {0.5f, 0.5f});
}
}  // namespace

void AdNetwork::Draw() {
    if (!::Draw::Active()) return;
    Net& n = N();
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
