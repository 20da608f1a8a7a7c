/*
 * Turns command-line words into options, builds the game from them and steps it until something
 * ends the run. RunMain parses the words and gives the host three callbacks that boot, step and
 * finish one shared App. Boot checks the directories, opens the log and the store, creates the
 * systems, writes the options into statics of the game and loads the first scene last. Frame
 * advances the engine, Done says when to stop, and Shutdown undoes a boot. Since the game keeps
 * much of its state in statics, the order inside Boot matters, above all when one process boots
 * more than once.
 */
#include "app/App.h"

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/Bot.h"
#include "app/VolleyProbe.h"
#include "art/ClipSynth.h"
#include "modes/ModeClock.h"
#include "modes/ModeLaunch.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "platform/ui/NoticeBar.h"
#include "platform/ui/UI.h"
#include "scenes/PanelOnStart.h"
#include "scenes/Scenes.h"
#include "screens/StartGame.h"
#include "store/GameConfig.h"
#include "store/LanguageOptions.h"
#include "store/Levels.h"
#include "store/Strings.h"

namespace fs = std::filesystem;

std::string UsageText() {
    // Built on each call, because the default directory depends on the environment and the
    // language codes come from the string table.
    return "usage: brickvolley [--data-dir DIR] [--assets DIR] [--headless] [--seconds S] [--level N]\n"
           "                   [--bot] [--bot-continue] [--bot-finish] [--seed N] [--screenshot FILE --at S]\n"
           "                   [--fullscreen] [--window WxH] [--panel NAME] [--log] [--push-message SENDER] "
           "[--deep-link URL [--deferred]]\n"
           "                   [--probe]\n"
           "                   [--mode endless | --daily YYYY-MM-DD] [--today YYYY-MM-DD] [--language CODE]\n"
           "                   [--help] [--version]\n"
           "\n"
           "  --data-dir DIR     prefs, analytics, log and service settings (default: " +
           (DefaultDataDir().empty() ? std::string("none, as HOME is not set") : DefaultDataDir()) +
           ")\n"
           "  --assets DIR       text assets: level maps and the starting-ball table\n"
           "  --headless         no window, no audio device, fixed 1/60 s frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --level N          open the play scene on level N (1 to 600)\n"
           "  --mode endless     open an endless run (its rows from --seed)\n"
           "  --daily DATE       open the daily challenge of DATE (YYYY-MM-DD); kept only for today\n"
           "  --today DATE       the device's date, as if its clock said DATE\n"
           "  --language CODE    draw the game in this language for the run: " +
           Strings::CodeList() +
           "\n"
           "                     (default: the one chosen in the settings, else the system's)\n"
           "  --bot              a bot plays every turn; prints one JSON result line at the end\n"
           "  --bot-continue     the bot accepts the continue offer\n"
           "  --bot-finish       the bot finishes every volley at once when it may (the same result)\n"
           "  --seed N           seed of the game's random numbers\n"
           "  --screenshot FILE  write the frame drawn after --at S seconds as PNG, then quit\n"
           "  --at S             when to take the screenshot (game seconds, default 0)\n"
           "  --fullscreen       start in full screen\n"
           "  --window WxH       window size in points (default 540x960); headless, the screen's\n"
           "                     size in pixels\n"
           "  --panel NAME       open a panel by itself once its scene is up, to look at it (the\n"
           "                     run writes nothing to the store):\n"
           "                     " +
           std::string(PanelOnStart::Names()) +
           "\n"
           "  --log              print the log on stderr\n"
           "  --push-message S   a push message from sender S arrives after start\n"
           "  --deep-link URL    the attribution SDK hands this link to the game after start\n"
           "  --deferred         the deep link came through a deferred install\n"
           "  --probe            open level 1 to measure frames on (the browser test's): the run\n"
           "                     writes nothing to the store, and the page may put any number of\n"
           "                     balls in flight on the board\n"
           "  --help, --version\n";
}

// XDG_DATA_HOME wins over HOME. An empty result means neither is usable; ParseArgs passes it on
// and Boot turns it into an error that asks for --data-dir.
std::string DefaultDataDir() {
    // Only absolute places: a relative or missing one would land under the working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/brickvolley";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/brickvolley";
    return {};
}

namespace {
// Accepts a string only if the whole of it is a finite number, and leaves out untouched otherwise.
// errno is cleared first because strtof sets it on overflow but does not reset it. The check of
// *end refuses "1.5s", and isfinite refuses "inf" and "nan", which strtof itself would take.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}
// from_chars takes no leading space or plus sign, and no minus for an unsigned T, so a seed of
// "-1" fails. The pointer check refuses trailing text, but out may be written even then: "12x"
// stores 12 and returns false, so callers must go by the result.
template <class T>
bool ParseInt(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Reads the words from left to right, so the last of a repeated option wins, and --help or
// --version ends the parse before later words are checked. Unless the outcome is Run, o may be
// half filled and only msg is of use.
ParseOutcome ParseArgs(int argc, const char* const* argv, AppOptions& o, std::string& msg) {
    o = AppOptions{};
    bool atGiven = false;
    auto bad = [&](const std::string& why) {
        msg = "brickvolley: " + why + "\n" + UsageText();
        return ParseOutcome::Usage;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word whatever it looks like, even one that starts with dashes, and moves
        // i past it so that the loop does not read it as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            msg = UsageText();
            return ParseOutcome::ExitOk;
        } else if (a == "--version") {
            msg = "brickvolley " + Application::version + "\n";
            return ParseOutcome::ExitOk;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-continue") {
            // The bot's extra options switch the bot on themselves, so --bot need not be given as
            // well.
            o.bot = o.botContinue = true;
        } else if (a == "--bot-finish") {
            o.bot = o.botFinish = true;
        } else if (a == "--probe") {
            o.probe = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--deferred") {
            o.deferred = true;
        } else if (a == "--push-message" || a == "--deep-link") {
            if (!value(v) || v.empty()) return bad(a + (a == "--deep-link" ? " needs a link" : " needs a sender"));
            // The cast matters where char is signed: the bytes of UTF-8 letters would be negative
            // there, fall below 0x20 and be refused as control characters.
            for (char ch : v)
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                    return bad(a + ": control characters are not allowed");
            (a == "--deep-link" ? o.deepLink : o.pushMessage) = v;
        } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot") {
            if (!value(v) || v.empty()) return bad(a + " needs a path");
            (a == "--data-dir" ? o.dataDir : a == "--assets" ? o.assetsDir : o.screenshot) = v;
        } else if (a == "--seconds" || a == "--at") {
            float f;
            if (!value(v)) return bad(a + " needs a number of seconds");
            if (!ParseFloat(v, f) || f < 0) return bad(a + ": '" + v + "' is not a number of seconds >= 0");
            if (a == "--seconds") {
                // Zero is fine for --at, the first frame, but not here: Done takes a limit of 0 or
                // less as no limit, so the run would not stop.
                if (f <= 0) return bad("--seconds: '" + v + "' must be more than 0");
                o.seconds = f;
            } else {
                o.at = f;
                atGiven = true;
            }
        } else if (a == "--window") {
            if (!value(v)) return bad("--window needs a size such as 540x960");
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
            // "960x2" is not a whole number. The limits also keep 0 out, which stands for a size
            // not given.
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.windowWidth) ||
                !ParseInt(v.substr(x + 1), o.windowHeight) || o.windowWidth < 100 || o.windowHeight < 100 ||
                o.windowWidth > 8000 || o.windowHeight > 8000)
                return bad("--window: '" + v + "' is not a size WxH from 100x100 to 8000x8000");
        } else if (a == "--panel") {
            if (!value(v)) return bad("--panel needs a panel name");
            if (!PanelOnStart::IsName(v)) return bad("--panel: '" + v + "' is not one of " + PanelOnStart::Names());
            o.panel = v;
        } else if (a == "--level") {
            if (!value(v)) return bad("--level needs a level number");
            // Level 0 is the mark for no level given, so it must not be accepted as a number here.
            if (!ParseInt(v, o.level) || o.level < 1 || o.level > 600)
                return bad("--level: '" + v + "' is not a level from 1 to 600");
        } else if (a == "--mode") {
            if (!value(v)) return bad("--mode needs a mode: endless");
            if (v != "endless") return bad("--mode: '" + v + "' is not a mode; the one mode is endless");
            o.endless = true;
        } else if (a == "--daily" || a == "--today") {
            if (!value(v)) return bad(a + " needs a date YYYY-MM-DD");
            // A date is kept as one number, year first, so 2031-04-09 becomes 20310409. Zero is
            // the result for text that is no date and also the mark for an option not given.
            int date = ModeClock::Parse(v);
            if (!date) return bad(a + ": '" + v + "' is not a date YYYY-MM-DD");
            (a == "--daily" ? o.daily : o.today) = date;
        } else if (a == "--language") {
            if (!value(v)) return bad("--language needs a language code: one of " + Strings::CodeList());
            o.language = Strings::FromCode(v);
            // Lang::Count is also the default that means no language was asked for, so an unknown
            // code has to be stopped here or it would pass as no option at all.
            if (o.language == Lang::Count)
                return bad("--language: '" + v + "' is not a language of the game; the languages are " +
                           Strings::CodeList());
        } else if (a == "--seed") {
            if (!value(v)) return bad("--seed needs a number");
            if (!ParseInt(v, o.seed)) return bad("--seed: '" + v + "' is not a whole number >= 0");
            // Zero is a valid seed, so a separate flag tells a given 0 from no seed.
            o.seedSet = true;
        } else {
            return bad("unknown option '" + a + "'");
        }
    }
    // Rules between options are checked after the loop, so the order of the words does not matter.
    // atGiven is needed because --at 0 leaves the same value as no --at.
    if (atGiven && o.screenshot.empty()) return bad("--at needs --screenshot FILE");
    // Each comparison counts as 0 or 1: --level 5 with --daily gives 0 + 1 + 1 = 2 and is refused,
    // while none of the three gives 0, the normal flow.
    if (int(o.endless) + int(o.daily != 0) + int(o.level != 0) > 1)
        return bad("--level, --mode and --daily open different plays; give one");
    if (o.deferred && o.deepLink.empty()) return bad("--deferred needs --deep-link URL");
    if (o.headless && !o.screenshot.empty()) return bad("--screenshot needs a window; drop --headless");
    // Defaults are filled in last, so a directory named on the command line is kept.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    if (o.assetsDir.empty()) o.assetsDir = BV_ASSETS_DIR;
    return ParseOutcome::Run;
}

// --- the app -----------------------------------------------------------------------------
// The systems plugged into the frame, in frame order: the renderer (its window backend pumps
// the window's events into the input), input before the UI, physics, audio.
struct App::Systems {
    // Members are destroyed in reverse order, so the services go first and the renderer last.
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<ServicesSystem> services;

    // The UI and the services must exist before the overlay takes plain pointers to them. The
    // systems join the engine only after all of them are built, so a constructor that throws
    // leaves none of them registered.
    void Create(const AppOptions& o) {
        if (o.headless) {
            render = std::make_unique<RenderSystem>();
            // The screen size is static and would otherwise carry over from an earlier boot in the
            // same process.
            Screen::Reset();  // the virtual screen: 540 x 960 unless given
            // Testing the width is enough, as ParseArgs accepts a width only together with a
            // height.
            if (o.windowWidth > 0) Screen::SetSize(o.windowWidth, o.windowHeight);
        } else {
            WindowSettings w;
            w.fullscreen = o.fullscreen;
            if (o.windowWidth > 0) w.width = o.windowWidth, w.height = o.windowHeight;
            render = std::make_unique<RenderSystem>(w);
        }
        input = std::make_unique<InputSystem>();
        ui = std::make_unique<UISystem>();
        ServiceOptions so;
        so.headless = o.headless;
        so.dataDir = o.dataDir;
        so.pushSender = o.pushMessage;
        so.deepLink = o.deepLink;
        so.deferred = o.deferred;
        services = std::make_unique<ServicesSystem>(so);
        // The services' views and screens are drawn over the game's canvases.
        render->SetOverlay([ui = ui.get(), services = services.get()] {
            // The UI's own overlay comes first, so the services' screens end up above it.
            ui->DrawOverlay();
            services->DrawOverlay();
        });
        physics = std::make_unique<PhysicsSystem>();
        ClipSynth::Register();  // before the device, which makes the registered clips for it
        audio = AudioSystem::Create(o.headless);
        // The renderer pumps window events in its Input hook, so it goes first.
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{render.get(), input.get(), services.get(), ui.get(),
                                                                    physics.get(), audio.get()})
            Engine::AddSystem(s);
    }
    // While a service covers the game only these take input; the scene does not tick.
    std::vector<EngineSystem*> Covering() const { return {render.get(), input.get(), services.get()}; }
};

App::App() = default;
// Shutdown returns at once on an app that is not booted, so this also holds after a failed Boot or
// an explicit Shutdown.
App::~App() { Shutdown(); }

// Up to the point where booted_ is set, Shutdown does nothing, so each failure before it has to
// release what it opened by itself. Whoever adds a step there that can fail must do the same.
bool App::Boot(const AppOptions& o, std::string& error) {
    // An App may be booted again; the old run has to let go of the engine, store and log first.
    Shutdown();
    options_ = o;
    std::error_code ec;
    if (o.dataDir.empty()) {
        error = "no data directory: HOME is not set (nor XDG_DATA_HOME); give one with --data-dir DIR";
        return false;
    }
    fs::create_directories(o.dataDir, ec);
    // The second test catches a path that is there but is no directory even when ec reports
    // nothing, hence the two texts.
    if (ec || !fs::is_directory(o.dataDir)) {
        error = "cannot use data directory '" + o.dataDir + "': " + (ec ? ec.message() : "not a directory");
        return false;
    }
    if (!fs::is_directory(o.assetsDir)) {
        error = "assets directory '" + o.assetsDir + "' does not exist";
        return false;
    }
    Log::SetEnabled(true);
    Log::SetEcho(o.log);
    // A log that cannot be written does not stop the game: the reason goes to stderr and the run
    // goes on. The file lies in the data directory, so that has to exist by now.
    if (std::string why = Log::SetFile(o.dataDir + "/log.txt"); !why.empty()) {
        std::fprintf(stderr, "brickvolley: %s\n", why.c_str());
        Log::Warning(why);
    }
    Engine::Boot();
    // With --seed the sequence of random numbers repeats from run to run; without it the clock's
    // tick count makes each start different.
    Random::InitState(o.seedSet ? o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    Application::persistentDataPath = o.dataDir;
    Application::isBatchMode = o.headless;
    Resources::SetAssetsDir(o.assetsDir);
    Levels::CountMaps();
    Notice::Clear();
    // Unlike the log, the store is required: without it the boot fails.
    if (!PlayerPrefs::Open(o.dataDir + "/prefs.sqlite3")) {
        error = "cannot open the preference store '" + o.dataDir + "/prefs.sqlite3': " + PlayerPrefs::LastError();
        // access leaves its reason in errno. A read-only file system gives EROFS; for other
        // refusals, such as missing permission, the next branch calls it again and puts the
        // system's text in the message.
        if (access(o.dataDir.c_str(), W_OK) != 0 && errno == EROFS)
            error += " (the data directory is on a read-only file system; progress cannot be kept)";
        else if (access(o.dataDir.c_str(), W_OK) != 0)
            error += " (the data directory is not writable: " + std::string(std::strerror(errno)) + ")";
        Log::Error(error);
        // Shutdown would skip an app that is not booted, so the log file is closed here, after the
        // error has been written to it.
        Log::SetFile("");
        return false;
    }
    // A look at a panel, or a board to measure, changes no progress.
    PlayerPrefs::SetLookOnly(!o.panel.empty() || o.probe);
    VolleyProbe::Allow(o.probe);
    systems_ = std::make_unique<Systems>();
    try {
        systems_->Create(o);
    } catch (const std::exception& e) {
        // Whatever part of the systems was built is dropped before the store closes, the same
        // order as in Shutdown.
        error = e.what();
        systems_.reset();
        PlayerPrefs::Close();
        return false;
    }
    // From here on Shutdown does its work, so an exception out of the steps below is still cleaned
    // up by it or by the destructor.
    booted_ = true;
    shotRequested_ = false;
    shotDone_ = false;
    // Registry and statics outlive an App. They are cleared before the options are written to them
    // below, so nothing of an earlier boot shows through.
    SceneManager::ClearRegistry();
    ResetGameStatics();
    Bot::ResetStatics();
    Strings::SetCurrent(LanguageOptions::AtStart(o.language, Host::PreferredLocales()));
    RegisterScenes();
    Notice::SetTranslator(&TrPosted);
    NoticeBar::Spawn();
    ModeClock::fixedToday = o.today;
    ModeLaunch::endless = o.endless;
    // Without --seed the run's seed is drawn from the generator started above. With it no number
    // is drawn, so the game's sequence still begins at its first value.
    ModeLaunch::seed = o.seedSet ? o.seed : uint64_t(Random::Range(0, 0x7FFFFFFF));
    ModeLaunch::daily = o.daily;
    // --level opens that level from the home screen, as its button would; the bot presses
    // the button itself when the level is unlocked.
    if (o.bot) {
        Bot::acceptContinue = o.botContinue;
        Bot::finishVolleys = o.botFinish;
        // Zero makes the bot press the play button instead of looking for a level in the list.
        Bot::wantLevel = o.level;
        Bot::Spawn();
    } else {
        // --probe alone opens level 1, --probe --level 7 opens level 7, and with neither option
        // the value stays 0, the normal flow.
        StartGame::openLevel = o.probe && o.level == 0 ? 1 : o.level;
        // A play panel needs a level on the board.
        if (PanelOnStart::InPlayScene(o.panel) && o.level == 0) StartGame::openLevel = 1;
    }
    PanelOnStart::name = o.panel;
    // Loaded last, since objects of the first scene may read the language, mode, bot and panel
    // settings as soon as they wake.
    SceneManager::LoadSceneNow(0);
    return true;
}

// The first entry stands in for the program name, which ParseArgs skips. The pointers borrow from
// args, which outlives the parse. --help and --version count as failed boots too, with their text
// in error.
bool App::Boot(const std::vector<std::string>& args, std::string& error) {
    std::vector<const char*> argv = {"brickvolley"};
    for (auto& a : args) argv.push_back(a.c_str());
    AppOptions o;
    if (ParseArgs(int(argv.size()), argv.data(), o, error) != ParseOutcome::Run) return false;
    return Boot(o, error);
}

void App::Frame() {
    if (!booted_) return;
    // The backend's clock: the fixed frame headless, the real time (clamped) in a window.
    float dt = std::min(systems_->render->FrameSeconds(), Engine::kMaxFrame);
    // Asked anew on each frame, so the scene ticks again as soon as the service stops covering it.
    if (systems_->services->Covering())
        Engine::CoveredFrame(dt, systems_->Covering());
    else
        Engine::Frame(dt);
    PlayerPrefs::Retry();  // writes kept while another process held the store
    // The screenshot is of the first frame drawn once `at` seconds have passed since start
    // (running time, so a paused game or an ad on screen is caught too).
    if (!options_.screenshot.empty() && !shotRequested_ && Time::unscaledTime + 1e-6f >= options_.at) {
        // Set before the request, so only one is made even if the picture is ready some frames
        // later.
        shotRequested_ = true;
        // The callback writes to this App, and a failed picture also sets shotDone_, so the run
        // ends instead of waiting for one that will not come.
        systems_->render->RequestScreenshot(options_.screenshot, [this](bool ok, const std::string& err) {
            shotDone_ = true;
            shotOk_ = ok;
            if (!ok) shotError_ = err;
        });
    }
}

void App::RunFor(float seconds) {
    // Measured in unscaled time, so a paused game still reaches the end. The small margin in the
    // loop absorbs rounding: sixty steps of 1/60 s that add up to just under 1 would otherwise
    // cost a 61st frame.
    float end = Time::unscaledTime + seconds;
    while (Time::unscaledTime + 1e-6f < end && !Done()) Frame();
}

bool App::Done() const {
    // An app that is not booted counts as done; Frame does nothing then, so RunFor would loop
    // without end.
    if (!booted_) return true;
    if (Application::quitRequested()) return true;
    // The default of -1 fails the first test and leaves the run without a limit.
    if (options_.seconds > 0 && Time::unscaledTime + 1e-6f >= options_.seconds) return true;
    if (shotDone_) return true;
    if (options_.bot && Bot::finished) return true;
    return false;
}

std::string App::BotResult() const { return options_.bot && Bot::finished ? Bot::resultJson : std::string(); }
std::string App::ScreenshotError() const { return shotDone_ && !shotOk_ ? shotError_ : std::string(); }

void App::Shutdown() {
    if (!booted_) return;
    // Cleared first, so a second call, such as the destructor's, returns at once.
    booted_ = false;
    if (systems_ && systems_->services) systems_->services->Shutdown();  // no completion runs on a torn-down scene
    // The engine holds plain pointers to the systems, so it must stop using them before they are
    // destroyed. The store closes after both, so teardown code can still write to it, and the log
    // file closes last.
    Engine::Shutdown();
    systems_.reset();
    PlayerPrefs::Close();
    Log::SetFile("");
}

// The exit status is 0 for a good run, --help or --version, 1 for a failed boot or run, and 2 for
// a usage error.
int RunMain(int argc, char** argv) {
    AppOptions o;
    std::string msg;
    switch (ParseArgs(argc, argv, o, msg)) {
        case ParseOutcome::ExitOk: std::fputs(msg.c_str(), stdout); return 0;
        case ParseOutcome::Usage: std::fputs(msg.c_str(), stderr); return 2;
        case ParseOutcome::Run: break;
    }
    // The host calls these: a plain loop on the desktop, the page's animation frames in a
    // browser, where they outlive this function.
    struct Run {
        App app;
        int status = 0;
        void Fail(const std::string& why) {
            Log::Error(why);  // into log.txt too while it is open
            std::fprintf(stderr, "brickvolley: %s\n", why.c_str());
            status = 1;
        }
    };
    // Each callback holds its own share, so the App lives until the last of them is gone. The
    // options are copied into boot for the same reason.
    auto run = std::make_shared<Run>();
    auto boot = [run, o] {
        std::string err;
        try {
            // Errors arrive in two ways, as false with a text or as an exception from a step such
            // as loading the scene; both end in Fail and set the status to 1.
            if (run->app.Boot(o, err)) return true;
            run->Fail(err);
            // No window came up: the player who started the game is told there too.
            if (!o.headless)
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brick Volley",
                                         ("The game cannot start:\n" + err).c_str(), nullptr);
        } catch (const std::exception& e) {
            run->Fail(e.what());
        }
        return false;
    };
    auto frame = [run] {
        try {
            // Tested before the step, so once a limit is reached no further frame runs.
            if (run->app.Done()) return false;
            run->app.Frame();
            return true;
        } catch (const std::exception& e) {
            run->Fail(e.what());
            return false;
        }
    };
    auto finish = [run] {
        // A failure already reported keeps its status, and a bot result is not printed after it.
        // The App's destructor then does the shutdown.
        if (run->status != 0) return run->status;
        std::string result = run->app.BotResult();
        std::string shotError = run->app.ScreenshotError();
        // These are copied out while the app is still up; the checks follow the shutdown, so the
        // app is closed down whichever of them returns.
        std::string failure = Application::failure();
        run->app.Shutdown();
        if (!failure.empty()) {
            run->Fail(failure);
            return run->status;
        }
        if (!shotError.empty()) {
            run->Fail("screenshot failed: " + shotError);
            return run->status;
        }
        // Printed only when nothing failed, so a script that reads stdout gets the result line
        // from good runs alone.
        if (!result.empty()) std::printf("%s\n", result.c_str());
        return 0;
    };
    return Host::Run(o.dataDir, boot, frame, finish);
}
