// Links on a desktop: xdg-open at its fixed place (not looked up in PATH), started without a
// shell, its output thrown away, reaped when it ends. A browser page has no desktop (its
// backend opens links in a new tab).
#ifdef __EMSCRIPTEN__
#include "platform/render/WindowBackend.h"

bool OpenLinkWithDesktop(const std::string&) { return false; }
bool OpenLinkWith(const char*, const std::string&) { return false; }
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/core/Log.h"
#include "platform/render/WindowBackend.h"

extern char** environ;

bool OpenLinkWithDesktop(const std::string& url) { return OpenLinkWith("/usr/bin/xdg-open", url); }

bool OpenLinkWith(const char* opener, const std::string& url) {
    // No shell: the link goes to the opener as one argument.
    const char* argv[] = {opener, url.c_str(), nullptr};
    pid_t pid;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, opener, &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        Log::Warning(std::string("OpenURL: cannot start ") + opener);
        return false;
    }
    // The opener may outlive the call (a browser it starts keeps it waiting): reaped off the frame.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
#endif
