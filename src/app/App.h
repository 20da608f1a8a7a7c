#pragma once
// The app: command line, boot, windowed or headless loop. Tests boot it in-process.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/Strings.h"

struct AppOptions {
    std::string dataDir;    // prefs, analytics, log, service settings
    std::string assetsDir;  // text assets
    bool headless = false;  // no window, no audio device, fixed 1/60 s frames
    float seconds = -1;     // stop after this much game time (< 0: run until quit)
    int level = 0;          // open the play scene on this level (0: the normal flow)
    bool bot = false;       // our own player plays every turn
    bool botContinue = false;
    bool botFinish = false;  // the bot finishes each volley at once when it may
    uint64_t seed = 0;
    bool seedSet = false;
    std::string screenshot;  // write the frame drawn at `at` seconds as PNG, then quit
    float at = 0;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;  // 0: the window's normal size
    std::string panel;                      // a panel that opens by itself once its scene is up
    bool log = false;                       // echo the log on stderr
    std::string pushMessage;                // sender of a push message that arrives after start
    std::string deepLink;                   // a link the attribution SDK resolves after start
    bool deferred = false;                  // ... through a deferred install
    bool endless = false;                   // --mode endless: open an endless run
    int daily = 0;                          // --daily: open that date's challenge (yyyymmdd)
    int today = 0;                          // --today: the device's date (yyyymmdd; 0: the clock's)
    Lang language = Lang::Count;            // --language: this run's language (Count: the kept or the system's)
    bool probe = false;                     // --probe: level 1 to measure frames on, nothing kept (VolleyProbe.h)
};

enum class ParseOutcome { Run, ExitOk, Usage };
// Parses the command line; `message` gets the text to print (usage, version or the error).
ParseOutcome ParseArgs(int argc, const char* const* argv, AppOptions& out, std::string& message);
std::string UsageText();
std::string DefaultDataDir();

class App {
public:
    App();
    ~App();
    // Sets up the data directory, store, systems and the first scene. False with a message
    // naming the file or value at fault.
    bool Boot(const AppOptions& options, std::string& error);
    // The same from command-line words (without the program name), as tests and benchmarks
    // boot it; a usage error is a failed boot with the usage text as the message.
    bool Boot(const std::vector<std::string>& args, std::string& error);
    // One frame: fixed 1/60 s headless, the real (clamped) frame time in a window.
    void Frame();
    // Headless frames for this many seconds of game time.
    void RunFor(float seconds);
    bool Done() const;
    // The bot's result line, empty if none.
    std::string BotResult() const;
    // Why the screenshot failed, empty if it worked or was not asked for.
    std::string ScreenshotError() const;
    void Shutdown();
    const AppOptions& options() const { return options_; }

private:
    struct Systems;
    std::unique_ptr<Systems> systems_;
    AppOptions options_;
    bool booted_ = false;
    bool shotRequested_ = false, shotDone_ = false, shotOk_ = false;
    std::string shotError_;
};

int RunMain(int argc, char** argv);
