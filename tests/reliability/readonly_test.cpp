// A data directory the player cannot write (a read-only folder, a copy from read-only media):
// the game does not start, and says why on stderr (no --log needed) and, where it still can,
// in log.txt. Root writes anywhere, so as root the game runs as nobody.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the game on `data` as the player (nobody when we are root); its stderr into `err`.
int RunAsPlayer(const std::string& data, std::string& err) {
    const std::string errFile = data + ".stderr";
    int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 2);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(120);
        execl(BV_BINARY, BV_BINARY, "--headless", "--seconds", "1", "--data-dir", data.c_str(), "--assets",
              BV_SOURCE_DIR "/assets", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    err = Slurp(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ReadOnlyCase {
    const char* name;
    bool playedBefore;  // a store and a log from an earlier start are there
};

class ReadOnlyDataDir : public ::testing::TestWithParam<ReadOnlyCase> {};
}  // namespace

TEST_P(ReadOnlyDataDir, TheGameSaysWhyItCannotStart) {
    const std::string base = MakeTempDir(), data = base + "/data";
    chmod(base.c_str(), 0755);
    fs::create_directory(data);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(data.c_str(), kNobody, kNobody), 0);  // the player's own folder
    }
    std::string err;
    // Made by an earlier start; its files stay writable, only the folder turns read-only.
    if (GetParam().playedBefore) {
        ASSERT_EQ(RunAsPlayer(data, err), 0) << err;
    }
    const std::string storeBefore = Slurp(data + "/prefs.sqlite3");
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);

    EXPECT_EQ(RunAsPlayer(data, err), 1);
    EXPECT_NE(err.find("brickvolley: cannot open the preference store '" + data + "/prefs.sqlite3'"), std::string::npos)
        << err;
    EXPECT_NE(err.find("(the data directory is not writable: Permission denied)"), std::string::npos) << err;
    if (GetParam().playedBefore) {
        std::string log = Slurp(data + "/log.txt");
        EXPECT_NE(log.find("[error] cannot open the preference store"), std::string::npos) << log;
        EXPECT_EQ(Slurp(data + "/prefs.sqlite3"), storeBefore) << "the store was changed";
    } else {
        EXPECT_NE(err.find("cannot write the log " + data + "/log.txt: Permission denied"), std::string::npos) << err;
    }
    chmod(data.c_str(), 0755);
    std::error_code ec;
    fs::remove_all(base, ec);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyDataDir,
                         ::testing::Values(ReadOnlyCase{"Fresh", false}, ReadOnlyCase{"PlayedBefore", true}),
                         [](const auto& info) { return std::string(info.param.name); });
