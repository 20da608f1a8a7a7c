#pragma once
// What runs the program: a desktop process, which loops over frames itself, or a browser
// page, which calls one frame per animation frame and keeps the data directory in IndexedDB.
// One implementation each (HostDesktop.cpp, HostBrowser.cpp); the game sees only this.
#include <functional>
#include <string>
#include <vector>

namespace Host {

// Runs the program: makes `dataDir` ready (the browser loads it from IndexedDB first), then
// `boot`; if it succeeds, `frame` until it returns false; then `finish`, whose value is the
// exit status. The desktop returns that status. The browser returns 0 at once and goes on in
// the page's animation frames; a non-zero status from `finish` is shown on the page.
int Run(const std::string& dataDir, std::function<bool()> boot, std::function<bool()> frame,
        std::function<int()> finish);

// The data directory holds a newly committed change: the browser writes it back to
// IndexedDB now, so a tab closed right after a save keeps it. Nothing to do on the desktop.
void DataCommitted();

// True in a browser page.
bool InBrowser();

// True while the page is hidden or a phone shows it sideways (the browser's background);
// always false on the desktop. The change arrives as a loss or regain of focus.
bool Away();

// The system's preferred languages, most preferred first, as locale names ("de_AT", "pt_BR",
// "en"): the desktop's from its locale settings, the browser's from navigator.languages (SDL
// reads both). Empty when the system names none.
std::vector<std::string> PreferredLocales();

}  // namespace Host
