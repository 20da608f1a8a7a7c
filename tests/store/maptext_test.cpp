// Reading a board's text without a scene: the sections of a map or a saved board, a whole map
// with its faults, the saved lists, and the starting-ball table.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "store/Levels.h"
#include "store/MapText.h"

namespace {
// Joins n copies of a token with commas and puts none at either end, so Repeat("1", 3) gives
// "1,1,1". A trailing comma would add an empty entry to the text under test.
std::string Repeat(const std::string& token, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + token;
    return s;
}

// Matches the text as a substring of a recent log line, so a test can name just the part it cares
// about. Tests that call this clear the log first, or an older line could answer for a new one.
bool Logged(const std::string& line) {
    for (auto& l : Log::Recent())
        if (l.find(line) != std::string::npos) return true;
    return false;
}
}  // namespace

struct ParseCase {
    const char* name;
    std::string codes, numbers;
    std::vector<int> firstKeys;    // keys from cell 0 on
    std::vector<int> firstValues;  // values from cell 0 on
    size_t count;                  // entries in each list, appended zeros included
    int totalBricks;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ParseCase. A failure then prints the case's name instead of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class SectionParse : public ::testing::TestWithParam<ParseCase> {};

// The parser lists entries backwards, the last in the text first, and then appends 72 zeros.
// "1,0,0,0,0,0,0,0,0" therefore puts its 1 in cell 8 and gives 9 + 72 = 81 entries. A dropped
// entry takes no cell: "3,,4" gives 4, 3 and then zeros, 74 in total. The brick total counts
// nonzero codes, even a negative one such as -3.
TEST_P(SectionParse, ListsAndCounts) {
    const ParseCase& c = GetParam();
    std::vector<int> keys, values;
    int totalBricks = 0, skipped = 0;
    MapText::ParseSection(c.codes, keys, &totalBricks, skipped);
    // Brick numbers go through the same parser, but only codes may add to the brick total, hence
    // the null pointer.
    MapText::ParseSection(c.numbers, values, nullptr, skipped);
    // These two size checks stop the test on failure, because the loops below index both lists
    // without checking bounds.
    ASSERT_EQ(keys.size(), c.count);
    ASSERT_EQ(values.size(), c.count);
    for (size_t i = 0; i < c.firstKeys.size(); ++i) EXPECT_EQ(keys[i], c.firstKeys[i]) << "cell " << i;
    for (size_t i = 0; i < c.firstValues.size(); ++i) EXPECT_EQ(values[i], c.firstValues[i]) << "cell " << i;
    // The count is unsigned, so a case with fewer than 72 entries would wrap this start to a huge
    // index and the loop would check nothing.
    for (size_t i = c.count - 72; i < c.count; ++i) ASSERT_EQ(keys[i], 0) << "appended row cell " << i;
    EXPECT_EQ(totalBricks, c.totalBricks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionParse,
    ::testing::Values(
        ParseCase{"OneRow",
                  "1,0,0,0,0,0,0,0,0",
                  "7,0,0,0,0,0,0,0,0",
                  {0, 0, 0, 0, 0, 0, 0, 0, 1},
                  {0, 0, 0, 0, 0, 0, 0, 0, 7},
                  81,
                  1},
        ParseCase{"EmptyTokenDropped", "3,,4", "1,,2", {4, 3, 0}, {2, 1, 0}, 74, 2},
        ParseCase{"WhiteSpaceAndLineBreaks", " 5 ,\n 6\r\n, 7 ", "1,\n2,\n3", {7, 6, 5}, {3, 2, 1}, 75, 3},
        ParseCase{"CodesThatPlaceNothingStillCount", "11,22,23,25,-3", "0,0,0,0,0", {-3, 25, 23, 22, 11}, {}, 77, 5},
        ParseCase{"NotANumberDropped", "1,x,2,1.5,+3", "4,x,5,4.5,6", {3, 2, 1}, {6, 5, 4}, 75, 3},
        ParseCase{"OutOfRangeDropped",
                  "2147483648,-2147483648,2147483647",
                  "9999999999,1,1",
                  {2147483647, -2147483648},
                  {},
                  74,
                  2},
        ParseCase{"TextAfterSecondStopIgnored", "1,2", "5,6", {2, 1}, {6, 5}, 74, 2},
        ParseCase{"NinetyEntries", Repeat("1", 90), Repeat("2", 90), {1, 1}, {2, 2}, 162, 90}),
    [](const auto& info) { return std::string(info.param.name); });

// The first full stop splits the text into codes "1,2" and numbers "5,6", and the 9 after the
// second is ignored. Reading backwards puts 6 in cell 0 and 5 in cell 1.
TEST(MapRead, SecondFullStopEndsTheNumbers) {
    MapText::Map m = MapText::ReadMap("mapdata1", "1,2.5,6.9,9");
    EXPECT_EQ(m.keys.size(), 74u);
    EXPECT_EQ(m.values[0], 6);
    EXPECT_EQ(m.values[1], 5);
}

struct BadMapCase {
    const char* name;
    std::string text;
    const char* error;        // part of the error line, or empty for a sound map
    std::vector<int> values;  // from cell 0 on
    int totalBricks;
};
void PrintTo(const BadMapCase& c, std::ostream* os) { *os << c.name; }

class MapReadErrors : public ::testing::TestWithParam<BadMapCase> {};

// A malformed map is named in an error and still gives two lists of one length, so every
// cell's number can be kept and saved; a map with no piece comes back with none to play.
TEST_P(MapReadErrors, NamedAndListsKeptEven) {
    // A cell left without a number gets 1, so three codes with "5,6" read as 6, 5, 1. A number
    // outside 1..999999 moves to the nearer bound: 1000000 becomes 999999 and 0 becomes 1.
    const BadMapCase& c = GetParam();
    // The cases share the name "mapdata1", so a line left by an earlier case could satisfy or
    // break the log checks below.
    Log::ClearRecent();
    MapText::Map m = MapText::ReadMap("mapdata1", c.text);
    EXPECT_EQ(m.totalBricks, c.totalBricks);
    if (m.totalBricks > 0) {
        EXPECT_EQ(m.values.size(), m.keys.size());
    }
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(m.values[i], c.values[i]) << "cell " << i;
    if (*c.error)
        EXPECT_TRUE(Logged(std::string("mapdata1: ") + c.error));
    else
        EXPECT_FALSE(Logged("mapdata1: "));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapReadErrors,
    ::testing::Values(
        BadMapCase{"Sound", "1,1,1.4,5,6", "", {6, 5, 4}, 3},
        BadMapCase{"FewerNumbers", "1,1,1.5,6", "3 codes but 2 numbers", {6, 5, 1}, 3},
        BadMapCase{"NoNumberSection", "1,1,1", "no '.'", {1, 1, 1}, 3},
        BadMapCase{"MoreNumbers", "1,1.4,5,6", "2 codes but 3 numbers", {6, 5, 4}, 2},
        BadMapCase{"NotNumbers", "1,x,1.4,y,5", "2 entries are not whole numbers", {5, 4}, 2},
        BadMapCase{
            "NumberOutOfRange", "1,1.0,1000000", "brick number 1000000 of cell 0 is outside 1..999999", {999999, 1}, 2},
        BadMapCase{"NoPiece", "0,0.1,1", "", {1, 1}, 0},
        BadMapCase{"Binary", std::string("\x00\x01\xff", 3), "no '.'", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a map section, where a bad entry is dropped, one bad entry refuses the whole saved list.
// An empty entry is bad too, so the trailing comma in "1," is enough to fail.
TEST(SavedList, EveryEntryAWholeNumber) {
    struct Case {
        const char* text;
        bool ok;
        size_t count;
    };
    for (const Case& c : {Case{"0", true, 1}, Case{"1,0,24", true, 3}, Case{" 7 ,\n8", true, 2}, Case{"", false, 0},
                          Case{"1,,2", false, 0}, Case{"1,x", false, 0}, Case{"1.5", false, 0}, Case{"1,", false, 0}}) {
        // Starts at a count no case expects, so a parse that succeeds without setting it is
        // caught.
        size_t count = 99;
        EXPECT_EQ(MapText::ParseSavedList(c.text, count), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(count, c.count) << "'" << c.text << "'";
        }
    }
}

// The 'x' has no line above it and falls back to 1, and the 0 takes the 3 before it. The 2000000
// is cut to the maximum instead of replaced, so the "1 more" in the log stands for the 0 alone.
TEST(BallStarting, BadLinesTakeTheLineAbovesCountAndAreLoggedOnce) {
    Log::ClearRecent();
    std::vector<int> balls = MapText::ReadBallStarting("x\n3\n0\n2000000\n 5 \r\n");
    EXPECT_EQ(balls, (std::vector<int>{1, 3, 3, Levels::kMaxBalls, 5}));
    EXPECT_TRUE(Logged("ball_starting line 1: 'x' is not a count of balls; using 1 (and 1 more lines like it)"));
}
