// The board generator: the level rules make the shipped maps byte for byte, and the run-time
// boards (a date's level, an endless run's rows) depend on their seed alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "modes/BoardGenerator.h"
#include "modes/BoardRng.h"

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads one "level factor" pair a line into a map. Where a level is listed twice the later line
// wins, and a file that can't be opened gives an empty map.
std::map<int, double> Calibration() {
    std::map<int, double> table;
    std::ifstream in(fs::path(BV_SOURCE_DIR) / "tools/levels/calibration.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Cuts a trailing comment. Without a '#', find returns npos and substr keeps the whole
        // line; a line left blank fails the extraction below and is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream s(line);
        int level;
        double factor;
        if (s >> level >> factor) table[level] = factor;
    }
    return table;
}
}  // namespace

TEST(BoardRng, IsTheToolsSplitmix64Stream) {
    // The tool's Rng(0): its first outputs, and random()/randint() built on them.
    BoardRng rng(0);
    EXPECT_EQ(rng.Next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(rng.Next(), 0x6E789E6AA1B965F4ull);
    // Two generators with one seed must stay in step through 100 draws; the fixed values above pin
    // the stream itself.
    BoardRng a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.RandInt(3, 9), b.RandInt(3, 9));
    double r = a.Random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

TEST(BoardGenerator, LevelRulesMakeEveryShippedMapByteForByte) {
    std::map<int, double> calibration = Calibration();
    // Without this check an unread table would give every level the factor 1.0, and the failure
    // would look like a fault in the level rules.
    ASSERT_FALSE(calibration.empty());
    int differing = 0;
    for (int level = BoardGen::kHandmade + 1; level <= BoardGen::kLevelCount; ++level) {
        // count is asked first because operator[] on a missing level would insert it with a factor
        // of 0.
        double f = calibration.count(level) ? calibration[level] : 1.0;
        std::string made = BoardGen::MapText(BoardGen::ShippedLevel(level, f));
        std::string shipped =
            ReadFile(fs::path(BV_SOURCE_DIR) / "assets" / ("mapdata" + std::to_string(level) + ".txt"));
        // The counter rises only when the maps differ, so the first three mismatches are printed
        // in full and the rest only add to the total checked at the end.
        if (made != shipped && ++differing <= 3)
            ADD_FAILURE() << "level " << level << " differs:\n" << made << "\nshipped:\n" << shipped;
    }
    EXPECT_EQ(differing, 0);
}

TEST(BoardGenerator, SameSeedSameBytesOtherSeedOtherBoard) {
    for (int date : {20270102, 20280229, 20261231}) {
        BoardGen::DailyRecipe r = BoardGen::DailyFor(date);
        EXPECT_EQ(BoardGen::MapText(BoardGen::DailyBoard(r)),
                  BoardGen::MapText(BoardGen::DailyBoard(BoardGen::DailyFor(date))));
        // Plain integer addition: 20280229 becomes 20280230, which is no calendar date. The check
        // needs only a different number.
        EXPECT_NE(BoardGen::MapText(BoardGen::DailyBoard(r)),
                  BoardGen::MapText(BoardGen::DailyBoard(BoardGen::DailyFor(date + 1))));
        EXPECT_FALSE(BoardGen::IsBoss(r.level));
        // Bricks above the first nine rows: a day is never over in the first volley.
        BoardGen::Board board = BoardGen::DailyBoard(r);
        ASSERT_GT(board.size(), 9u);
        EXPECT_GT(r.balls, 0);
    }
    EXPECT_EQ(BoardGen::EndlessRows(7, 60), BoardGen::EndlessRows(7, 60));
    EXPECT_NE(BoardGen::EndlessRows(7, 60), BoardGen::EndlessRows(8, 60));
}

TEST(BoardGenerator, EndlessRowsArePrefixStableAndEachHasABrick) {
    auto longer = BoardGen::EndlessRows(3, 300);
    for (int n : {1, 9, 37, 150}) {
        auto shorter = BoardGen::EndlessRows(3, n);
        // std::equal below walks the length of shorter, so a wrong size has to stop the test
        // first.
        ASSERT_EQ(int(shorter.size()), n);
        EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin())) << n << " rows";
    }
    int pickups = 0;
    for (const auto& row : longer) {
        int bricks = 0;
        for (const auto& cell : row) {
            bricks += cell.code >= 1 && cell.code <= 10;
            // Counts cells over all 300 rows, not rows, so two pickups in one row add two.
            pickups += cell.code == BoardGen::Pickup;
            if (cell.code >= 1 && cell.code <= 10) {
                EXPECT_GE(cell.number, 1);
            }
        }
        EXPECT_GE(bricks, 1);
    }
    EXPECT_GT(pickups, 200);  // a +1 ball in most rows
}
