// The command line and a whole run of the binary.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/App.h"
#include "app/VolleyProbe.h"
#include "art/ClipSynth.h"
#include "art/SpriteArt.h"
#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "platform/render/Sprites.h"
#include "play/GameControll.h"
#include "support/Harness.h"

namespace {
// Puts a program name in front, as ParseArgs expects the layout of main's argv. The insertion must
// come before the c_str() calls, because it moves the strings and would leave earlier pointers
// dangling. `args` is a copy that outlives the call, so the pointers hold while parsing runs.
ParseOutcome Parse(std::vector<std::string> args, AppOptions& o, std::string& msg) {
    args.insert(args.begin(), "brickvolley");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseArgs(int(argv.size()), argv.data(), o, msg);
}
}  // namespace

TEST(CommandLine, BadOptionsAreUsageErrorsThatNameTheFault) {
    // `mentions` is a fragment the message must contain, not the whole text, so the wording around
    // it can change freely.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The values sit on the edges of what is accepted: 0 and 601 fall just outside the levels, and
    // 3x starts as a number but has trailing text. An option that comes last has no value to take,
    // and --at is refused without the option it depends on.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--level", "0"}, "--level: '0'"},
        {{"--level", "601"}, "--level: '601'"},
        {{"--level", "3x"}, "--level: '3x'"},
        {{"--level"}, "--level needs"},
        {{"--seconds", "-1"}, "--seconds: '-1'"},
        {{"--seconds", "abc"}, "--seconds: 'abc'"},
        {{"--seed", "-5"}, "--seed: '-5'"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--at", "2"}, "--at needs --screenshot"},
        {{"--language", "klingon"},
         "--language: 'klingon' is not a language of the game; the languages are en, es, "
         "pt-BR, fr, de, ru, vi, id, tr"},
        {{"--language"}, "--language needs a language code"},
    };
    for (const auto& c : cases) {
        // New options for each case, so nothing set by one bad command line carries into the next.
        AppOptions o;
        std::string msg;
        EXPECT_EQ(Parse(c.args, o, msg), ParseOutcome::Usage) << c.args[0];
        EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        EXPECT_NE(msg.find("usage:"), std::string::npos);
    }
}

// Two spellings are worth noting: --bot-continue without --bot must switch on both flags, and
// pt_br in lower case with an underscore must be taken as pt-BR.
TEST(CommandLine, GoodOptions) {
    AppOptions o;
    std::string msg;
    ASSERT_EQ(Parse({"--headless", "--seconds", "2.5", "--level", "7", "--seed", "42", "--bot-continue", "--data-dir",
                     "/tmp/x", "--language", "pt_br"},
                    o, msg),
              ParseOutcome::Run);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.seconds, 2.5f);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.bot && o.botContinue);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.language, Lang::PtBr);
    // ExitOk is a third outcome beside Run and Usage: the command line was fine, but there is
    // nothing left to run.
    EXPECT_EQ(Parse({"--help"}, o, msg), ParseOutcome::ExitOk);
    EXPECT_EQ(Parse({"--version"}, o, msg), ParseOutcome::ExitOk);
}

// Three exit statuses are told apart here: 0 for a finished run or help, 2 for a bad command line,
// and 1 for a run that could not start.
TEST(Binary, ExitStatusesAndTheStoreFile) {
    std::string out, err;
    EXPECT_EQ(RunBinary({"--help"}, &out), 0);
    EXPECT_NE(out.find("usage:"), std::string::npos);
    EXPECT_EQ(RunBinary({"--no-such-option"}, nullptr, &err), 2);
    EXPECT_NE(err.find("unknown option"), std::string::npos);

    std::string dir = MakeTempDir();
    EXPECT_EQ(RunBinary({"--headless", "--seconds", "3", "--data-dir", dir}, &out, &err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.sqlite3"));
    // The folder was never created. The options themselves parse, so this must end with 1 and not
    // with the usage status 2, and the error must name the path.
    EXPECT_EQ(RunBinary({"--headless", "--seconds", "1", "--data-dir", dir, "--assets", dir + "/none"}, &out, &err), 1);
    EXPECT_NE(err.find(dir + "/none"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A headless run never pays for what only a window or a sound device needs.
TEST(Headless, APlayBakesNoPictureAndMakesNoSound) {
    // Read before the harness starts and compared as a difference, so pictures painted earlier in
    // the same process do not count against this run.
    const long painted = paint::Canvas::Made();
    GameHarness h({"--bot", "--level", "1"});  // the bot fires volleys: bricks are hit
    h.Seconds(20);
    // SDL_WasInit returns the mask of those subsystems that are running, so 0 means that neither
    // video nor audio was started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(paint::Canvas::Made(), painted) << "a picture was painted with no window to show it";
    // Looking a sprite or clip up with Get must not produce it either, or this check would fail by
    // its own doing.
    for (int i = 0; i < SpriteArt::Count; ++i)
        EXPECT_FALSE(SpriteArt::Get(ArtId(i))->baked()) << SpriteArt::Name(ArtId(i));
    for (int i = 0; i < ClipSynth::Count; ++i)
        EXPECT_FALSE(ClipSynth::Get(ClipId(i))->made()) << ClipSynth::Name(ClipId(i));
}

// --probe: a board of balls in flight to measure frames on. They never land, the bricks take
// their hits without breaking, and nothing reaches the store; any other run refuses the volley.
TEST(Probe, ABoardOfBallsInFlightThatKeepsNothing) {
    // Counts the objects with exactly this name that are active along with all their parents;
    // inactive ones are left out.
    auto count = [](const char* name) {
        int n = 0;
        detail::ForEachObject([&](GameObject* g) { n += g->activeInHierarchy() && g->name == name; });
        return n;
    };
    // The board counts as open once the controller exists and its `keys` are filled; a volley
    // launched earlier would have no bricks to meet.
    auto levelOpen = [] { return GameControll::instane && !GameControll::instane->keys.empty(); };
    {
        // The inner scope destroys this harness before the probe's one is built, so the two apps
        // never run side by side.
        GameHarness plain({"--level", "1"});
        ASSERT_TRUE(plain.RunUntil(levelOpen, 10));
        EXPECT_EQ(VolleyProbe::Launch(200), 0) << "a run that keeps its play";
    }
    GameHarness h({"--probe"});
    ASSERT_TRUE(h.RunUntil(levelOpen, 10));
    h.Seconds(1);
    // Reads the store as raw bytes, so a change anywhere in the file shows up. A file that cannot
    // be opened reads as an empty string.
    auto stored = [&] {
        std::ifstream f(h.dataDir() + "/prefs.sqlite3", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    // Taken after the level has opened and run for a second, so what start-up writes is already
    // part of the baseline.
    const std::string before = stored();
    const int bricks = count("Square") + count("Triangle");
    ASSERT_GT(bricks, 0);
    // Counts outside the accepted range launch nothing and return 0: zero, a negative number and
    // 20001.
    for (int n : {0, -1, 20001}) EXPECT_EQ(VolleyProbe::Launch(n), 0) << n;
    // The launch may round the count up, so the test asks for at least 300 and not for exactly
    // 300.
    EXPECT_GE(VolleyProbe::Launch(300), 300);
    h.Seconds(8);
    EXPECT_GE(count("Ball"), 300) << "no ball landed";
    EXPECT_EQ(count("Square") + count("Triangle"), bricks) << "no brick broke";
    // Closed before the second read, so anything written at shutdown is caught by the comparison
    // as well.
    h.Close();
    EXPECT_EQ(stored(), before) << "the store is as it was";
}
