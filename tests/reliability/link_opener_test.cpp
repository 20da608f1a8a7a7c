// Links leave the game through the desktop's opener: started without a shell, whatever the
// link holds it arrives as one argument, the opener is never looked up in PATH, and its
// process is reaped.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/render/WindowBackend.h"
#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

std::string dir;  // the recording opener and what it wrote

// A program that writes each argument it gets, NUL-terminated, to <its path>.args.
std::string MakeRecorder(const std::string& name) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.part\"\n"
                           "mv \"$0.args.part\" \"$0.args\"\n";
    chmod(path.c_str(), 0755);
    return path;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Processes whose parent is this one (running or zombie).
int Children() {
    int n = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the name may hold spaces, so read after its ')'.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::string state, ppid;
        std::istringstream rest(line.substr(close + 1));
        rest >> state >> ppid;
        n += ppid == self;
    }
    return n;
}

// Waits (at most 20 s, for a loaded machine) until every child has ended and been reaped.
bool AllReaped() {
    for (int i = 0; i < 2000 && Children() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Children() == 0;
}

class LinkOpener : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override {
        Application::linkOpener = nullptr;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
}  // namespace

TEST_F(LinkOpener, ShellCharactersArriveAsOneArgumentAndTheOpenerIsReaped) {
    const std::string opener = MakeRecorder("opener");
    const std::string links[] = {
        "https://example.org/a?b=1&c=2;touch " + dir + "/injected",
        "https://example.org/$(touch " + dir + "/injected)`touch " + dir + "/injected` | tee x > y",
        "market://details?id=a b 'quoted' \"double\" \\ * ~ # !",
    };
    for (const std::string& link : links) {
        fs::remove(opener + ".args");
        ASSERT_TRUE(OpenLinkWith(opener.c_str(), link));
        ASSERT_TRUE(AllReaped()) << "the opener was left as a zombie (or never ended): " << link;
        EXPECT_EQ(Slurp(opener + ".args"), link + '\0');
    }
    EXPECT_FALSE(fs::exists(dir + "/injected")) << "a shell ran the link";
}

// Only web and store links reach the opener at all.
TEST_F(LinkOpener, OtherLinksNeverReachIt) {
    static std::string opener;
    opener = MakeRecorder("opener");
    Application::linkOpener = [](const std::string& url) { return OpenLinkWith(opener.c_str(), url); };
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/id", "https://x\n--flag"})
        EXPECT_FALSE(Application::OpenURL(link)) << link;
    ASSERT_TRUE(Application::OpenURL("http://example.org/"));
    ASSERT_TRUE(AllReaped());
    EXPECT_EQ(Slurp(opener + ".args"), std::string("http://example.org/") + '\0');
}

// An xdg-open first in PATH is not the one started: the desktop opener has a fixed place.
TEST_F(LinkOpener, TheDesktopOpenerIsNotLookedUpInPath) {
    const std::string fake = MakeRecorder("xdg-open");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", dir.c_str(), 1);
    OpenLinkWithDesktop("https://example.org/");  // the system's, if installed (it finds no browser here)
    const bool reaped = AllReaped();
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(reaped);
    EXPECT_FALSE(fs::exists(fake + ".args")) << "the xdg-open found in PATH was started";
}
