// The level rules: the same steps, in the same order and with the same draws from the random
// stream as tools/levels/make_levels.py, so that ShippedLevel gives the shipped maps.
#include "modes/BoardGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "modes/BoardRng.h"
#include "modes/Designs.h"
#include "modes/ModeClock.h"

namespace BoardGen {
namespace {
using Grid = std::vector<std::array<int, 9>>;
using Spots = std::vector<std::pair<int, int>>;

// The level that shows each kind off first; from then on the kind is mixed in.
const std::map<int, int>& Features() {
    static const std::map<int, int> f = {{11, Square}, {12, TriBL},  {13, Double}, {14, BombH},
                                         {16, BombV},  {18, BombX},  {20, BombQ},  {22, LaserH},
                                         {24, LaserV}, {26, LaserX}, {28, Pickup}, {30, Rotator}};
    return f;
}
// The shape of each showcase level.
const std::map<int, std::string>& FeatureShapes() {
    static const std::map<int, std::string> s = {{11, "symmetric"}, {12, "diamond"}, {13, "checker"}, {14, "stripes"},
                                                 {16, "corridors"}, {18, "cross"},   {20, "invader"}, {22, "stripes"},
                                                 {24, "corridors"}, {26, "ring"},    {28, "frame"},   {30, "ring"}};
    return s;
}
const int kSpecials[] = {LaserH, LaserV, LaserX, Pickup, Rotator};

int Round(double v) { return int(std::nearbyint(v)); }  // half to even, as the tool's round()

int FeatureOf(int level) {
    auto it = Features().find(level);
    return it == Features().end() ? 0 : it->second;
}

std::vector<int> KindsKnown(int level) {
    std::vector<int> kinds;
    for (const auto& [first, kind] : Features())
        if (first <= level) kinds.push_back(kind);
    return kinds;
}

bool Has(const std::vector<int>& kinds, int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }
bool IsSpecial(int kind) { return std::find(std::begin(kSpecials), std::end(kSpecials), kind) != std::end(kSpecials); }

int BlockCount(int level) {
    if (IsBoss(level)) return 2;
    if (WaveFactor(level) < 0.9 || Progress(level) < 0.15) return 1;
    double share = 0.25 + 0.5 * Progress(level);
    return double((int64_t(level) * 7919) % 100) < share * 100 ? 2 : 1;
}

Grid Expand(const Designs::Shape& shape, int level, Spots& spots) {
    const int h = int(shape.size());
    Grid grid(static_cast<size_t>(h), std::array<int, 9>{});
    const std::vector<int> kinds = KindsKnown(level);
    const bool triangles = Has(kinds, TriBL);
    auto filled = [&](int r, int c) {
        if (r < 0 || r >= h || c < 0 || c >= 9) return false;
        char ch = shape[size_t(r)][size_t(c)];
        return ch == '#' || ch == 'D' || ch == 'T';
    };
    spots.clear();
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < 9; ++c) {
            char ch = shape[size_t(r)][size_t(c)];
            int& cell = grid[size_t(r)][size_t(c)];
            if (ch == '#') {
                cell = Square;
            } else if (ch == 'D') {
                cell = Has(kinds, Double) ? Double : Square;
            } else if (ch == 'T') {
                int code = Square;
                if (triangles) {
                    bool up = filled(r - 1, c), down = filled(r + 1, c), left = filled(r, c - 1),
                         right = filled(r, c + 1);
                    if (!up && !left)
                        code = TriBR;
                    else if (!up && !right)
                        code = TriBL;
                    else if (!down && !left)
                        code = TriTR;
                    else if (!down && !right)
                        code = TriTL;
                }
                cell = code;
            } else if (ch == 'o') {
                spots.push_back({r, c});
            }
        }
    return grid;
}

std::vector<int> BricksInRow(const Grid& grid, int r) {
    std::vector<int> cols;
    for (int c = 0; c < 9; ++c)
        if (grid[size_t(r)][size_t(c)] == Square || grid[size_t(r)][size_t(c)] == Double) cols.push_back(c);
    return cols;
}

// Bombs where they chain: a horizontal bomb in a full row with vertical bombs beside it, a
// vertical bomb with a horizontal one in its column, a cross bomb mid-line, square bombs in pairs.
void PlaceBombs(Grid& grid, BoardRng& rng, const std::vector<int>& kinds, int featured) {
    std::vector<int> wanted;
    for (int k : {BombH, BombV, BombX, BombQ})
        if (Has(kinds, k)) wanted.push_back(k);
    if (wanted.empty()) return;
    const int h = int(grid.size());
    int bricks = 0, widest = 0;
    for (const auto& row : grid)
        for (int v : row) bricks += v != 0;
    for (int r = 0; r < h; ++r) widest = std::max(widest, int(BricksInRow(grid, r).size()));
    std::vector<int> rows(static_cast<size_t>(h));
    for (int r = 0; r < h; ++r) rows[size_t(r)] = r;
    std::vector<bool> narrow(static_cast<size_t>(h));
    for (int r = 0; r < h; ++r) narrow[size_t(r)] = double(BricksInRow(grid, r).size()) < 0.6 * widest;
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return narrow[size_t(a)] != narrow[size_t(b)] ? !narrow[size_t(a)] : a < b; });
    int recipes = 1 + (bricks >= 24) + (bricks >= 40);
    std::vector<int> order;
    if (Has(wanted, featured)) order.push_back(featured);
    for (int i = 0; i < recipes; ++i) order.push_back(rng.Choice(wanted));
    std::set<int> used;
    for (int kind : order) {
        std::vector<int> freeRows;
        for (int r : rows)
            if (!used.count(r) && !BricksInRow(grid, r).empty()) freeRows.push_back(r);
        if (freeRows.empty()) return;
        int row = freeRows[0];
        used.insert(row);
        std::vector<int> cols = BricksInRow(grid, row);
        std::vector<int> centre = cols;
        std::stable_sort(centre.begin(), centre.end(), [](int a, int b) {
            return std::abs(a - 4) != std::abs(b - 4) ? std::abs(a - 4) < std::abs(b - 4) : a < b;
        });
        auto& line = grid[size_t(row)];
        if (kind == BombH) {
            int col = rng.Choice(cols);
            line[size_t(col)] = BombH;
            if (Has(kinds, BombV)) {  // the row blast sets off columns
                std::vector<int> others;
                for (int c : cols)
                    if (c != col) others.push_back(c);
                rng.Shuffle(others);
                for (size_t i = 0; i < others.size() && i < 2; ++i) line[size_t(others[i])] = BombV;
            }
        } else if (kind == BombV) {
            int col = centre[0];
            line[size_t(col)] = BombV;
            if (Has(kinds, BombH))  // a horizontal bomb in the same column carries the chain sideways
                for (size_t i = 1; i < freeRows.size(); ++i) {
                    int r = freeRows[i];
                    int v = grid[size_t(r)][size_t(col)];
                    if ((v == Square || v == Double) && BricksInRow(grid, r).size() >= 4) {
                        grid[size_t(r)][size_t(col)] = BombH;
                        used.insert(r);
                        break;
                    }
                }
        } else if (kind == BombX) {
            line[size_t(centre[0])] = BombX;
        } else {  // square bombs side by side, or above one another
            int col = centre[0];
            line[size_t(col)] = BombQ;
            static const int steps[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0, 2}, {0, -2}};
            for (const auto& s : steps) {
                int r2 = row + s[0], c2 = col + s[1];
                if (r2 >= 0 && r2 < h && c2 >= 0 && c2 < 9 && grid[size_t(r2)][size_t(c2)] == Square) {
                    grid[size_t(r2)][size_t(c2)] = BombQ;
                    break;
                }
            }
        }
    }
}

// Lasers in lines of bricks, pickups and rotators in free spots.
void PlaceSpecials(Grid& grid, const Spots& spots, BoardRng& rng, const std::vector<int>& kinds, int featured) {
    Spots free = spots;
    if (free.empty())
        for (int r = 0; r < int(grid.size()); ++r)
            for (int c = 0; c < 9; ++c)
                if (grid[size_t(r)][size_t(c)] == 0) free.push_back({r, c});
    rng.Shuffle(free);
    std::vector<int> wanted;
    for (int k : kSpecials)
        if (Has(kinds, k)) wanted.push_back(k);
    if (wanted.empty() || free.empty()) return;
    int count = rng.RandInt(0, 2);
    if (IsSpecial(featured)) count = 2;
    for (int n = 0; n < std::min(count, int(free.size())); ++n) {
        int kind = IsSpecial(featured) && n == 0 ? featured : rng.Choice(wanted);
        bool found = false;
        int bestWorth = 0, bestR = 0, bestC = 0;
        for (auto [r, c] : free) {
            if (grid[size_t(r)][size_t(c)]) continue;
            int rowBricks = 0, colBricks = 0;
            for (int v : grid[size_t(r)]) rowBricks += v >= 1 && v <= 10;
            for (const auto& line : grid) colBricks += line[size_t(c)] >= 1 && line[size_t(c)] <= 10;
            int worth = kind == LaserH   ? rowBricks
                        : kind == LaserV ? colBricks
                        : kind == LaserX ? rowBricks + colBricks
                                         : 0;
            if (!found || worth > bestWorth) {
                found = true;
                bestWorth = worth, bestR = r, bestC = c;
            }
        }
        if (found) grid[size_t(bestR)][size_t(bestC)] = kind;
    }
}

enum class Style { Even, Gradient, Alternate, TwoDigits, ThreeDigits };

std::pair<int, int> DigitNumbers(double base) {
    int low = std::max(1, Round(base * 0.9)), high = std::max(2, Round(base * 1.1));
    if (high % 8 == low % 8) high += 1;
    return {low, high};
}

Grid NumbersFor(const Grid& grid, BoardRng& rng, double base, Style style) {
    const int h = int(grid.size());
    Grid values(static_cast<size_t>(h), std::array<int, 9>{});
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < 9; ++c) {
            int code = grid[size_t(r)][size_t(c)];
            if (code < 1 || code > 10) continue;
            double v;
            if (style == Style::TwoDigits || style == Style::ThreeDigits) {
                auto [low, high] = DigitNumbers(base);
                v = ((c / (style == Style::TwoDigits ? 5 : 3)) % 2) ? high : low;
            } else if (style == Style::Gradient) {
                v = base * (0.7 + 0.6 * double(h - 1 - r) / double(std::max(1, h - 1)));
            } else if (style == Style::Alternate) {
                v = base * ((r + c) % 2 ? 1.25 : 0.75);
            } else {
                v = base * (0.8 + 0.4 * rng.Random());
            }
            if (code >= BombH)
                v = base * 0.45;
            else if (code == Double)
                v = base * 0.5;  // shows twice its number
            values[size_t(r)][size_t(c)] = std::max(1, Round(v));
        }
    return values;
}

Row EmptyRow() { return Row{}; }
}  // namespace

bool IsBoss(int level) { return level % 25 == 0; }

double WaveFactor(int level) {
    if (IsBoss(level)) return 1.15;
    static const double wave[] = {1.2, 0.8, 0.87, 0.94, 1.0};
    return wave[((level - kHandmade - 1) % 5 + 5) % 5];
}

double Progress(int level) { return double(level - kHandmade - 1) / double(kLevelCount - kHandmade - 1); }

int StartingBalls(int level) { return 12 + Round(28 * Progress(level)) + (IsBoss(level) ? 3 : 0); }

Board MakeLevel(int level, uint64_t seed, double factor) {
    BoardRng rng(seed);
    const std::vector<int> kinds = KindsKnown(level);
    const int featured = FeatureOf(level);
    const double ratio = 0.5 + 1.1 * Progress(level);  // numbers per ball
    const double base = double(StartingBalls(level)) * ratio * WaveFactor(level) * factor;
    const int count = BlockCount(level);
    std::string word;
    if (!featured && count == 2 && !IsBoss(level) && rng.Random() < 0.3) word = rng.Choice(Designs::Words());
    std::vector<Designs::Shape> shapes;
    if (IsBoss(level))  // the boss shows its number, the player meeting the first digit first
        shapes.push_back(level < 100 ? Designs::TwoDigits(level) : Designs::ThreeDigits(level));
    for (int index = 0; index < count; ++index) {
        if (!word.empty()) {
            shapes.push_back(Designs::Letter(word[size_t(index)]));
            continue;
        }
        // Stacked shapes stay low, so both fit on the board together.
        const int tallest = count == 1 ? 9 : 6;
        auto showcase = FeatureShapes().find(level);
        std::string name =
            index == 0 && showcase != FeatureShapes().end() ? showcase->second : rng.Choice(Designs::ShapeNames());
        while (count > 1 && Designs::Picture(name) && Designs::Picture(name)->size() > 7)
            name = rng.Choice(Designs::ShapeNames());
        int h = rng.RandInt(4, tallest);
        double density = 0.45 + 0.3 * rng.Random();
        shapes.push_back(Designs::BlockOf(name, h, rng, density));
    }
    std::vector<std::pair<Grid, Grid>> blocks;
    static const std::vector<Style> styles = {Style::Even, Style::Even, Style::Gradient, Style::Alternate};
    for (size_t index = 0; index < shapes.size(); ++index) {
        Spots spots;
        Grid grid = Expand(shapes[index], level, spots);
        int here = index == 0 ? featured : 0;
        PlaceBombs(grid, rng, kinds, here);
        PlaceSpecials(grid, spots, rng, kinds, here);
        Style style = rng.Choice(styles);
        if (IsBoss(level) && index == 0) style = level < 100 ? Style::TwoDigits : Style::ThreeDigits;
        // Later blocks a little harder: the board fills up as the level goes on.
        Grid values = NumbersFor(grid, rng, base * (1 + 0.08 * double(index)), style);
        blocks.push_back({std::move(grid), std::move(values)});
    }
    // The first block the player meets is at the bottom of the text.
    Board rows;
    for (size_t index = 0; index < blocks.size(); ++index) {
        const auto& [grid, values] = blocks[blocks.size() - 1 - index];
        if (index)
            for (int n = rng.RandInt(0, 1); n > 0; --n) rows.push_back(EmptyRow());
        for (size_t r = 0; r < grid.size(); ++r) {
            Row row;
            for (size_t c = 0; c < 9; ++c) row[c] = {grid[r][c], values[r][c]};
            rows.push_back(row);
        }
    }
    // The lowest three rows of the first board start empty; every map has 9 rows or more.
    for (int n = 0; n < 3; ++n) rows.push_back(EmptyRow());
    while (rows.size() < 9) rows.insert(rows.begin(), EmptyRow());
    return rows;
}

Board ShippedLevel(int level, double calibration) {
    return MakeLevel(level, uint64_t(level) * 1000003 + 17, calibration);
}

std::string MapText(const Board& board) {
    std::string text;
    for (int part = 0; part < 2; ++part) {
        for (size_t r = 0; r < board.size(); ++r) {
            for (size_t c = 0; c < 9; ++c) {
                text += std::to_string(part == 0 ? board[r][c].code : board[r][c].number);
                if (c < 8) text += ',';
            }
            if (r + 1 < board.size()) text += ",\n";
        }
        text += part == 0 ? "\n.\n" : "\n";
    }
    return text;
}
}  // namespace BoardGen

namespace BoardGen {
namespace {
// A brick in the rows above the first nine (the rows that enter after the first turn).
bool BricksBeyondFirstBoard(const Board& board) {
    for (size_t r = 0; r + 9 < board.size(); ++r)
        for (const Cell& c : board[r])
            if (c.code >= Square && c.code <= BombQ) return true;
    return false;
}
}  // namespace

// The week climbs: Monday's board follows an early level's curve, Sunday's a later one; the
// date's own draw picks the level within the day's band (never a boss) and the board's seed.
DailyRecipe DailyFor(int yyyymmdd) {
    const int weekday = ModeClock::Weekday(yyyymmdd);  // 0 Monday .. 6 Sunday
    BoardRng rng(uint64_t(yyyymmdd) * 0x9E3779B97F4A7C15ull ^ 0xDA11C0DEull);
    DailyRecipe r;
    r.level = 36 + 22 * weekday + rng.RandInt(0, 14);
    if (IsBoss(r.level)) ++r.level;
    r.factor = 0.75;  // a day has few tries at its numbers: below the levels' curve
    r.balls = StartingBalls(r.level);
    // The day's board is taller than one screen: bricks still to enter after the first turn,
    // so no day is won in one volley. The first seed of the date's stream that gives one.
    for (int tries = 0; tries < 64; ++tries) {
        r.seed = rng.Next();
        if (BricksBeyondFirstBoard(MakeLevel(r.level, r.seed, r.factor))) break;
    }
    return r;
}

Board DailyBoard(const DailyRecipe& recipe) { return MakeLevel(recipe.level, recipe.seed, recipe.factor); }

namespace {
// The turn from which each kind enters the endless rows.
struct EndlessKind {
    int code;
    int fromRow;
};
constexpr EndlessKind kEndlessBricks[] = {{Square, 0}, {TriBL, 6},  {Double, 10}, {BombH, 14},
                                          {BombV, 18}, {BombX, 26}, {BombQ, 34}};
constexpr EndlessKind kEndlessSpecials[] = {{LaserH, 22}, {LaserV, 30}, {LaserX, 40}, {Rotator, 45}};

// The typical number of endless row k: about the balls a run has by then, rising faster.
double EndlessBase(int k) {
    const double t = double(k + 1);
    return (double(kEndlessStartBalls) + 0.8 * t) * (0.55 + t / 140.0);
}

bool Known(int code, int row, const EndlessKind* kinds, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (kinds[i].code == code) return row >= kinds[i].fromRow;
    return false;
}

// One scattered row: 2 to 6 bricks, a +1 ball in most rows, now and then a special piece.
Row ScatterRow(BoardRng& rng, int k, const std::string& mask) {
    Row row;
    std::vector<int> cols;
    for (int c = 0; c < 9; ++c)
        if (mask.empty() ? true : mask[size_t(c)] == '#') cols.push_back(c);
    if (mask.empty()) {
        rng.Shuffle(cols);
        int bricks = rng.RandInt(2, std::min(6, 3 + k / 12));
        cols.resize(size_t(bricks));
    }
    const double base = EndlessBase(k);
    for (int c : cols) {
        int code = Square;
        double roll = rng.Random();
        if (Known(BombH, k, kEndlessBricks, std::size(kEndlessBricks)) && roll < 0.08) {
            std::vector<int> bombs;
            for (int b : {BombH, BombV, BombX, BombQ})
                if (Known(b, k, kEndlessBricks, std::size(kEndlessBricks))) bombs.push_back(b);
            code = rng.Choice(bombs);
        } else if (Known(Double, k, kEndlessBricks, std::size(kEndlessBricks)) && roll < 0.18) {
            code = Double;
        } else if (Known(TriBL, k, kEndlessBricks, std::size(kEndlessBricks)) && roll < 0.3) {
            code = TriBL + rng.RandInt(0, 3);
        }
        double v = base * (0.7 + 0.6 * rng.Random());
        if (code >= BombH)
            v = base * 0.45;
        else if (code == Double)
            v = base * 0.5;
        row[size_t(c)] = {code, std::max(1, Round(v))};
    }
    std::vector<int> empty;
    for (int c = 0; c < 9; ++c)
        if (row[size_t(c)].code == Empty) empty.push_back(c);
    if (!empty.empty() && rng.Random() < 0.85) {
        int c = rng.Choice(empty);
        row[size_t(c)] = {Pickup, 0};
        empty.erase(std::find(empty.begin(), empty.end(), c));
    }
    std::vector<int> specials;
    for (const auto& s : kEndlessSpecials)
        if (k >= s.fromRow) specials.push_back(s.code);
    if (!empty.empty() && !specials.empty() && rng.Random() < 0.12)
        row[size_t(rng.Choice(empty))] = {rng.Choice(specials), 0};
    return row;
}
}  // namespace

std::vector<Row> EndlessRows(uint64_t seed, int count) {
    BoardRng rng(seed * 0xD1B54A32D192ED03ull + 0xE4D1E55ull);
    std::vector<Row> rows;
    while (int(rows.size()) < count) {
        const int k = int(rows.size());
        // Now and then a small mirrored shape of two or three rows, with an empty row after it.
        if (k >= 8 && rng.Random() < 0.12) {
            int h = rng.RandInt(2, 3);
            Designs::Shape shape = Designs::BlockOf("symmetric", h, rng, 0.35);
            for (int r = h - 1; r >= 0 && int(rows.size()) < count; --r) {
                std::string mask = shape[size_t(r)];
                bool any = mask.find('#') != std::string::npos;
                rows.push_back(any ? ScatterRow(rng, int(rows.size()), mask) : ScatterRow(rng, int(rows.size()), ""));
            }
            continue;
        }
        rows.push_back(ScatterRow(rng, k, ""));
    }
    rows.resize(size_t(count));
    return rows;
}
}  // namespace BoardGen
