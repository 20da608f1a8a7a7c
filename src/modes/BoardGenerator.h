#pragma once
// Boards made at run time, by the rules that make the shipped levels: waves of five levels and
// a boss every 25th, piece kinds shown one at a time, shapes stacked into blocks, numbers from
// the curve. The same seed gives the same board, byte for byte, on every platform (the random
// numbers are our own splitmix64, the arithmetic plain doubles). The shipped maps are written
// by tools/levels/make_levels.py; ShippedLevel makes the same maps here, which a test checks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace BoardGen {
// Piece codes of the map text.
enum Code : int {
    Empty = 0,
    Square = 1,
    Double = 2,
    TriBL = 3,
    TriBR = 4,
    TriTR = 5,
    TriTL = 6,
    BombH = 7,
    BombV = 8,
    BombX = 9,
    BombQ = 10,
    LaserH = 18,
    LaserV = 19,
    LaserX = 20,
    Pickup = 21,
    Rotator = 24,
};

struct Cell {
    int code = Empty;
    int number = 0;
    bool operator==(const Cell&) const = default;
};
using Row = std::array<Cell, 9>;
using Board = std::vector<Row>;  // highest row first, as in the map text

constexpr int kLevelCount = 600;  // levels of the level mode
constexpr int kHandmade = 10;     // the drawn levels before the generated ones

bool IsBoss(int level);
double WaveFactor(int level);
// 0 at the first generated level, 1 at the last (beyond for a higher level).
double Progress(int level);
// Starting balls of a generated level (level > kHandmade).
int StartingBalls(int level);

// A level built by the level rules for `level` from `seed`, its numbers times `factor`.
Board MakeLevel(int level, uint64_t seed, double factor);
// A shipped level's board (level 11 to 600) with its calibration factor.
Board ShippedLevel(int level, double calibration);
// The map text of a board: codes, a line ".", numbers.
std::string MapText(const Board& board);

// --- the daily challenge: one level a calendar date ----------------------------------------
struct DailyRecipe {
    int level = 0;      // the level whose rules and curve the day's board follows
    uint64_t seed = 0;  // from the date alone
    double factor = 1;  // on the numbers
    int balls = 0;      // starting balls
};
// yyyymmdd: 20270102 for 2 January 2027.
DailyRecipe DailyFor(int yyyymmdd);
Board DailyBoard(const DailyRecipe& recipe);

// --- endless: a row every turn ---------------------------------------------------------------
constexpr int kEndlessStartBalls = 10;  // balls of a new run (10)
// The first `count` rows of run `seed`, in the order they enter (row 0 first). Row k is the
// same whatever `count` is, so a resumed run goes on with the rows it would have had.
std::vector<Row> EndlessRows(uint64_t seed, int count);
}  // namespace BoardGen
