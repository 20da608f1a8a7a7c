// log.txt stays one readable UTF-8 text whatever a line quotes from a damaged file.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {
// Each case logs one string and compares it with the single entry Log::Recent then holds, which is
// why the list is cleared first.
struct LineCase {
    const char* name;
    std::string quoted;
    std::string logged;
};
// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LogLine : public ::testing::TestWithParam<LineCase> {};
}  // namespace

TEST_P(LogLine, KeepsTextAndEscapesTheRest) {
    Log::SetEnabled(true);
    Log::ClearRecent();
    Log::Info(GetParam().quoted);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0], GetParam().logged);
}

// ControlBytes passes its length, 6, because a plain literal would end at the NUL. Overlong spells
// '/' in two and three bytes, Surrogate is U+D800 and PastTheLastCodePoint U+110000, none of them
// valid UTF-8. LongLineCut keeps 2000 of 2500 characters, then adds the dots.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LogLine,
    ::testing::Values(LineCase{"Utf8Kept", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"},
                      LineCase{"ControlBytes", std::string("a\0b\nc\x7f", 6), "a\\x00b\\x0ac\\x7f"},
                      LineCase{"StrayBytes", "\xff\xfe x \x80", "\\xff\\xfe x \\x80"},
                      LineCase{"CutSequence", "\xe2\x9c", "\\xe2\\x9c"},
                      LineCase{"Overlong", "\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},
                      LineCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                      LineCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      LineCase{"LongLineCut", std::string(2500, 'x'), std::string(2000, 'x') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });
