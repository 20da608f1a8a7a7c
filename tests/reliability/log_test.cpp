// log.txt stays one readable UTF-8 text whatever a line quotes from a damaged file, and it and
// analytics.jsonl stay within their cap.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceFiles.h"
#include "support/Harness.h"

namespace {
// One row of the table below: `quoted` is handed to Log::Info and `logged` is the exact text
// Log::Recent() must then hold, with no level prefix. `name` becomes the last part of the test's
// name, so it has to be unique and made of letters and digits.
struct LineCase {
    const char* name;
    // A std::string, not a char pointer, because the ControlBytes row has a NUL inside: it is
    // built with its length, 6 (a, NUL, b, newline, c, DEL), and would otherwise end after the
    // "a".
    std::string quoted;
    std::string logged;
};
// GoogleTest finds this by the argument's type, so it must stay in the same namespace as LineCase.
// Without it a failure would dump the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LogLine : public ::testing::TestWithParam<LineCase> {};
}  // namespace

TEST_P(LogLine, KeepsTextAndEscapesTheRest) {
    Log::SetEnabled(true);
    // The recent lines are shared by the whole process; emptied here so that the count of one
    // below holds whatever ran before.
    Log::ClearRecent();
    Log::Info(GetParam().quoted);
    // Fatal on purpose: the next line indexes the first element.
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0], GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LogLine,
    ::testing::Values(LineCase{"Utf8Kept", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80",
                               "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"},
                      LineCase{"ControlBytes", std::string("a\0b\nc\x7f", 6), "a\\x00b\\x0ac\\x7f"},
                      LineCase{"StrayBytes", "\xff\xfe x \x80", "\\xff\\xfe x \\x80"},
                      LineCase{"CutSequence", "\xe2\x9c", "\\xe2\\x9c"},
                      LineCase{"Overlong", "\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},
                      LineCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                      LineCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      LineCase{"LongLineCut", std::string(2500, 'x'), std::string(2000, 'x') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

// log.txt and analytics.jsonl are capped at 1 MB each, one previous file kept: 3 MB of lines
// leave the newest two files, each within the cap and each ending on a whole line.
namespace {
// A file that does not exist reads as an empty string, so callers check for emptiness where that
// matters.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct RotationCase {
    const char* name;
    const char* file;
    // Takes the directory with every line because the rows are built before the test body has made
    // one.
    std::function<void(const std::string& dir, const std::string& line)> write;
    // Lets go of the file once the last line is written, before the test reads and deletes the
    // directory.
    std::function<void()> done;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
class Rotation : public ::testing::TestWithParam<RotationCase> {};
}  // namespace

TEST_P(Rotation, KeepsOnePreviousFileOfAtMostOneMegabyte) {
    const RotationCase& c = GetParam();
    std::string dir = MakeTempDir();
    const std::string path = dir + "/" + c.file, previous = path + Log::kPreviousSuffix;
    const std::string filler(200, 'x');
    int last = 0;
    // Each line is numbered, so the order and completeness across the two files can be checked
    // afterwards.
    for (; last < 15000; ++last) c.write(dir, "line " + std::to_string(last) + " " + filler);
    c.done();
    std::string now = Slurp(path), before = Slurp(previous);
    EXPECT_LE(now.size(), Log::kRotateBytes);
    EXPECT_LE(before.size(), Log::kRotateBytes);
    // A file may stop short of the cap by less than the line that no longer fitted; the texts are
    // at most 211 bytes, so 300 leaves room for what the logger adds.
    EXPECT_GT(before.size(), Log::kRotateBytes - 300) << "rotated before it was full";
    // A previous file must be replaced, not itself moved on to a second suffix.
    EXPECT_FALSE(std::filesystem::exists(previous + Log::kPreviousSuffix));
    // The newest line is last in the file; the previous file ends where the current one begins.
    EXPECT_NE(now.find("line " + std::to_string(last - 1) + " "), std::string::npos);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '\n');
    size_t firstNow = std::stoul(now.substr(now.find("line ") + 5));
    size_t lastBefore = std::stoul(before.substr(before.rfind("line ") + 5));
    EXPECT_EQ(lastBefore + 1, firstNow);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Files, Rotation,
                         ::testing::Values(RotationCase{"log", "log.txt",
                                                        [](const std::string& dir, const std::string& line) {
                                                            // The log is opened on the first call only; SetFile
                                                            // returns an empty string on success, so a failed
                                                            // opening is tried again with the next line.
                                                            static bool opened = false;
                                                            if (!opened)
                                                                opened = Log::SetFile(dir + "/log.txt").empty();
                                                            Log::Info(line);
                                                        },
                                                        [] { Log::SetFile(""); }},
                                           RotationCase{"analytics", "analytics.jsonl",
                                                        [](const std::string& dir, const std::string& line) {
                                                            ServiceFiles::SetDataDir(dir);
                                                            AnalyticsFile::WriteLine(line);
                                                        },
                                                        [] { ServiceFiles::SetDataDir(""); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two processes on one log: the one that rotates second follows the fresh file instead of
// rotating the other's fresh file away.
TEST(Rotation, AFileRotatedByAnotherProcessIsFollowed) {
    std::string dir = MakeTempDir(), path = dir + "/log.txt";
    ASSERT_EQ(Log::SetFile(path), "");
    // The loop below stops with at most 2000 bytes left under the cap, so of the two fillers
    // logged after the rename, one must go past it and set off the logger's own rotation.
    const std::string filler(1000, 'y');
    while (std::filesystem::file_size(path) < Log::kRotateBytes - 2000) Log::Info(filler);
    // The other process rotates and writes its first line.
    std::filesystem::rename(path, path + Log::kPreviousSuffix);
    std::ofstream(path) << "[info] other process\n";
    Log::Info(filler);
    Log::Info(filler);
    Log::Info("after");
    Log::SetFile("");
    std::string now = Slurp(path);
    // rfind with position 0 matches only at the very start, so the other process's line must still
    // be the first one.
    EXPECT_EQ(now.rfind("[info] other process\n", 0), 0u) << "the other process's fresh file was rotated away";
    EXPECT_NE(now.find("after"), std::string::npos);
    // The renamed file held at least the cap less 2000 bytes. Had the short fresh file been moved
    // over it, the size would fall far below this bound.
    EXPECT_GT(std::filesystem::file_size(path + Log::kPreviousSuffix), Log::kRotateBytes - 3000);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
