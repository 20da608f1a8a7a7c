// The running app: checking links before the platform opens them, quit and focus notifications.
#include "platform/core/Application.h"

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
void ForEachLive(const std::function<void(Component*)>& f) {
    // Iterates over a copy, since a callback may enable or remove components and so change the
    // live list. Liveness is read again just before each call, which skips a component switched
    // off by an earlier one.
    auto snapshot = W().live;
    for (auto* c : snapshot)
        if (c && c->isActiveAndEnabled()) f(c);
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    bool ok = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    // Control characters such as a newline refuse the link. Without the unsigned cast, UTF-8 bytes
    // from 0x80 up could be negative and be refused too.
    for (char ch : url)
        if (static_cast<unsigned char>(ch) < 0x20) ok = false;
    if (!ok) {
        Log::Warning("OpenURL: refused link '" + url + "' (only http, https and market links open)");
        return false;
    }
    Log::Info("OpenURL: " + url);
    if (urlOpener) return urlOpener(url);
    if (linkOpener) return linkOpener(url);
    Log::Warning("OpenURL: no platform is up to open '" + url + "'");
    return false;
}
void Application::Quit() { quitRequested_ = true; }
void Application::Fail(const std::string& why) {
    Log::Error(why);
    if (failure_.empty()) failure_ = why;
    quitRequested_ = true;
}
void Application::SetFocus(bool f) {
    if (f == focused_) return;
    focused_ = f;
    ForEachLive([f](Component* c) { c->OnApplicationFocus(f); });
    // Pause is the opposite of focus, and starts only after the whole focus round.
    ForEachLive([f](Component* c) { c->OnApplicationPause(!f); });
}
void Application::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the callbacks, so a handler that gets back here does not start a second round.
    quitNotified_ = true;
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}
void Application::Reset() {
    quitRequested_ = false;
    focused_ = true;
    quitNotified_ = false;
    failure_.clear();
    isPlaying = true;
}
