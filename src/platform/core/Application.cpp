// The running app: opening links without a shell, quit and focus notifications.
#include "platform/core/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

extern char** environ;

namespace {
bool SpawnOpener(const std::string& url) {
    // No shell: the link goes to the opener as one argument.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        Log::Warning("OpenURL: cannot start xdg-open");
        return false;
    }
    int status;
    waitpid(pid, &status, WNOHANG);
    return true;
}
void ForEachLive(const std::function<void(Component*)>& f) {
    auto snapshot = W().live;
    for (auto* c : snapshot)
        if (c && c->isActiveAndEnabled()) f(c);
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    bool ok = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) < 0x20) ok = false;
    if (!ok) {
        Log::Warning("OpenURL: refused link '" + url + "' (only http, https and market links open)");
        return false;
    }
    Log::Info("OpenURL: " + url);
    return urlOpener ? urlOpener(url) : SpawnOpener(url);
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
    ForEachLive([f](Component* c) { c->OnApplicationPause(!f); });
}
void Application::NotifyQuit() {
    if (quitNotified_) return;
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
