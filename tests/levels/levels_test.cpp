// The shipped levels: the generator writes exactly the committed assets, and every map reads
// as its author meant it with the game's own token parse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/MapText.h"
#include "store/PieceCode.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {
constexpr int kLevels = 600;
constexpr int kMaxNumber = 999999;  // the largest number a brick shows

const fs::path kAssets = fs::path(BV_SOURCE_DIR) / "assets";

// A file that can't be opened comes back as an empty string, not an error, so callers check for
// the file or for empty text before they trust the content. Binary mode keeps line ends as stored,
// which a byte-for-byte comparison needs.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline yields no part after a final separator, so that empty part is added here: "1,2,"
    // gives "1", "2" and "". Empty text still gives no parts at all.
    if (!text.empty() && text.back() == sep) out.push_back("");
    return out;
}

// Runs the generator into dir; its exit status.
int Generate(const fs::path& dir) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string script = (fs::path(BV_SOURCE_DIR) / "tools/levels/make_levels.py").string();
        std::string out = dir.string();
        freopen("/dev/null", "w", stdout);
        execlp("python3", "python3", script.c_str(), "--out", out.c_str(), (char*)nullptr);
        // Reached only when execlp fails. _exit ends the forked child without running the exit
        // handlers or flushing the stdio buffers it copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A generator killed by a signal has no exit status and gives -1, so it can't pass for a
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsKnown(int code) { return code == 0 || IsPiece(code); }
}  // namespace

TEST(Levels, GeneratorWritesTheCommittedAssetsByteForByte) {
    fs::path dir = MakeTempDir();
    ASSERT_EQ(Generate(dir), 0) << "python3 tools/levels/make_levels.py --out " << dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++files;
        fs::path committed = kAssets / entry.path().filename();
        ASSERT_TRUE(fs::exists(committed)) << entry.path().filename() << " is written but not committed";
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not the
        // contents of both files.
        EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(committed))
            << entry.path().filename() << " differs from the generator's output: run ./run levels make";
    }
    // The loop sees only what was written and would pass on an empty directory; the count catches
    // a generator that stops short. It expects 601 files: one for each of the 600 levels and one
    // more.
    EXPECT_EQ(files, kLevels + 1);
    fs::remove_all(dir);
}

TEST(Levels, EveryMapParsesWithEqualSectionsABrickAndNumbersInRange) {
    for (int level = 1; level <= kLevels; ++level) {
        std::string name = "mapdata" + std::to_string(level) + ".txt";
        std::string text = ReadFile(kAssets / name);
        ASSERT_FALSE(text.empty()) << name;
        std::vector<std::string> sections = Split(text, '.');
        // Fatal because both sections are indexed below. A '.' at the very end fails too, as Split
        // then returns a third, empty section.
        ASSERT_EQ(sections.size(), 2u) << name << ": one '.' between the codes and the numbers";
        std::vector<int> lists[2];
        for (int s = 0; s < 2; ++s) {
            for (const std::string& token : Split(sections[s], ',')) {
                int v = 0;
                ASSERT_TRUE(MapText::ParseWholeNumber(token, v))
                    << name << ": token '" << token << "' would be dropped";
                lists[s].push_back(v);
            }
        }
        const std::vector<int>& codes = lists[0];
        const std::vector<int>& numbers = lists[1];
        // Must hold before the loop below, which uses an index into codes to read numbers.
        ASSERT_EQ(codes.size(), numbers.size()) << name;
        EXPECT_EQ(codes.size() % 9, 0u) << name << ": whole rows of 9";
        EXPECT_GE(codes.size(), 81u) << name << ": at least one board";
        int bricks = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            EXPECT_TRUE(IsKnown(codes[i])) << name << ": code " << codes[i];
            if (IsBrick(codes[i])) {
                ++bricks;
                EXPECT_GE(numbers[i], 1) << name << " token " << i;
                EXPECT_LE(numbers[i], kMaxNumber) << name << " token " << i;
            } else {
                EXPECT_EQ(numbers[i], 0) << name << ": a number on a cell that is no brick, token " << i;
            }
        }
        EXPECT_GE(bricks, 1) << name;
    }
}

TEST(Levels, BallTableHasAPositiveLineForEveryLevel) {
    std::string text = ReadFile(kAssets / "ball_starting.txt");
    std::vector<std::string> lines = Split(text, '\n');
    // A line feed after the last line would make Split return 601 parts.
    ASSERT_EQ(lines.size(), size_t(kLevels)) << "one line a level, no line feed after the last";
    for (size_t i = 0; i < lines.size(); ++i) {
        int v = 0;
        ASSERT_TRUE(MapText::ParseWholeNumber(lines[i], v)) << "line " << i + 1 << ": '" << lines[i] << "'";
        EXPECT_GE(v, 1) << "line " << i + 1;
    }
}
