#pragma once
// The running app: version, links, quit, focus. Focus changes and the quit notification
// are delivered to every live component.
#include <string>

class Application {
public:
    static inline std::string version = BV_VERSION;
    static inline std::string persistentDataPath;  // the data directory (--data-dir)
    static inline bool isPlaying = true;
    static inline bool runInBackground = false;
    static inline bool isBatchMode = false;  // headless: no window, nobody to show a notice to

    // Opens an http(s) or market link with the platform's opener, never through a shell.
    // Returns false (and logs why) for anything else, or when no platform is up to open it.
    static bool OpenURL(const std::string& url);
    static void Quit();
    // Quits because the app cannot go on: the run ends with exit status 1 and `why` (one line,
    // also logged). The first failure of a run is kept.
    static void Fail(const std::string& why);
    static const std::string& failure() { return failure_; }
    static bool quitRequested() { return quitRequested_; }
    static bool isFocused() { return focused_; }
    // Called by the platform (window focus, an ad covering the game).
    static void SetFocus(bool focused);
    // Runs the quit notification once.
    static void NotifyQuit();
    static void Reset();
    // Where OpenURL hands links (tests replace it to record them).
    static inline bool (*urlOpener)(const std::string& url) = nullptr;
    // The platform's opener, set by the render system from its window backend.
    static inline bool (*linkOpener)(const std::string& url) = nullptr;

private:
    static inline bool quitRequested_ = false;
    static inline bool focused_ = true;
    static inline bool quitNotified_ = false;
    static inline std::string failure_;
};
