// The shapes, drawn as in tools/levels/designs.py (the shipped levels' own drawings).
#include "modes/Designs.h"

#include <algorithm>
#include <map>

#include "modes/BoardRng.h"

namespace Designs {
namespace {
// Cells in a board row, the same as the length of BoardGen::Row. Every shape handed out by this
// namespace has rows of exactly this width, so a new drawing must be padded to nine characters.
constexpr int kWidth = 9;

// Glyphs five wide and seven high. There is no J or Q and no lower case, and callers look
// characters up with at(), which throws for a missing one.
const std::map<char, Shape>& Font() {
    static const std::map<char, Shape> font = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    };
    return font;
}

// Finished drawings, nine wide and five to nine rows high. The map is built once and lives until
// the program ends, so Picture can hand out pointers into it. Adding or renaming a key also moves
// entries in ShapeNames, which follows the map's order.
const std::map<std::string, Shape>& Pictures() {
    static const std::map<std::string, Shape> pictures = {
        {"invader",
         {"..#...#..", "...#.#...", "..#####..", ".##.#.##.", "#########", "#.#####.#", "#.#...#.#", "...##.##."}},
        {"smiley", {"..TTTTT..", ".T#####T.", "T##o#o##T", "#########", "T#o###o#T", ".T#ooo#T.", "..TTTTT.."}},
        {"skull", {".T#####T.", "#########", "#oo###oo#", "#oo###oo#", "####o####", ".#######.", "..#.#.#.."}},
        {"heart",
         {".TT...TT.", "T##T.T##T", "#########", "#########", "T#######T", ".T#####T.", "..T###T..", "...T#T...",
          "....T...."}},
        {"house",
         {"....T....", "...T#T...", "..T###T..", ".T#####T.", "T#######T", ".##ooo##.", ".##o#o##.", ".##o#o##."}},
        {"tree",
         {"....T....", "...T#T...", "..T###T..", "...###...", "..T###T..", ".T#####T.", "T#######T", "....#....",
          "....#...."}},
        {"fish", {"..T###T..", ".T#####T#", "T#o#####.", "########.", "T#######.", ".T#####T#", "..T###T.."}},
        {"ghost", {"..T###T..", ".#######.", "##oo#oo##", "##oo#oo##", "#########", "#########", "#.##.##.#"}},
        {"mushroom",
         {"..T###T..", ".T#o#o#T.", "T#######T", "#o#####o#", "T#######T", "...###...", "...#o#...", "...###..."}},
        {"star", {"....#....", "...###...", "#########", ".#######.", "..#####..", ".###.###.", "##.....##"}},
        {"cup",
         {"#########", "#.#####.#", "#.#####.#", ".#######.", "..#####..", "...###...", "....#....", "..#####.."}},
        {"rocket",
         {"....T....", "...T#T...", "...###...", "...#o#...", "...###...", "..#####..", ".##.#.##.", ".#..#..#."}},
        {"crown", {"#...#...#", "##.###.##", "#########", "#o##o##o#", "#########"}},
        {"key", {".###.....", "#ooo#....", "#ooo#####", "#ooo#.#.#", ".###..#.#"}},
        {"boat",
         {"....#....", "....##...", "....###..", "....####.", "....#....", "#########", ".T#####T.", "..T###T.."}},
        {"cat", {"#.......#", "##.....##", "#########", "##o###o##", "#########", ".###o###.", "..#####.."}},
        {"diamond",
         {"....T....", "...T#T...", "..T###T..", ".T#####T.", "T#######T", ".T#####T.", "..T###T..", "...T#T...",
          "....T...."}},
        {"anchor",
         {"...###...", "...#o#...", "...###...", "....#....", "..#####..", "....#....", "#...#...#", ".#..#..#.",
          "..#####.."}},
    };
    return pictures;
}

// Glyphs three wide and five high, so that three of them side by side fill the nine columns in
// ThreeDigits.
const std::map<char, Shape>& SmallDigits() {
    static const std::map<char, Shape> digits = {
        {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
        {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
        {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
        {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    };
    return digits;
}

// A negative count gives an empty string; cast straight to size_t it would become a huge length.
std::string Repeat(char c, int n) { return std::string(size_t(std::max(0, n)), c); }

// Four cells on the left give a full row of nine: "##.#" with centre 'o' becomes "##.#o#.##".
std::string Mirror(const std::string& left, char centre) {
    std::string right(left.rbegin(), left.rend());
    return left + centre + right;
}

// Heights outside 5 to 9 are pulled into that range. Below 7 rows the ring is seven wide with one
// empty column on each side: h = 5 gives ".T#####T.", ".##ooo##.", ".#ooooo#.", then the first two
// in reverse order.
Shape Ring(int h) {
    h = std::max(5, std::min(9, h));
    int w = h >= 7 ? 9 : 7;
    int pad = (kWidth - w) / 2;
    Shape rows;
    for (int r = 0; r < h; ++r) {
        std::string body;
        if (r == 0 || r == h - 1)
            body = "T" + Repeat('#', w - 2) + "T";
        else if (r == 1 || r == h - 2)
            body = "##" + Repeat('o', w - 4) + "##";
        else
            body = "#" + Repeat('o', w - 2) + "#";
        rows.push_back(Repeat('.', pad) + body + Repeat('.', pad));
    }
    return rows;
}

// Fixed at nine by nine. The open lane enters at the left of the second row, runs down the right
// side, back along the bottom and up through the 'o' cells to end in the middle, so changing one
// cell can close it.
Shape Spiral() {
    return {"#########", "........#", "#######.#", "#ooooo#.#", "#o###o#.#",
            "#o#..o#.#", "#o#####.#", "#.......#", "#########"};
}

// Phase 0 starts with "#.#.#.#.#", five filled cells, and phase 1 with ".#.#.#.#.", four; the rows
// then alternate.
Shape Checker(int h, int phase) {
    Shape rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < kWidth; ++c) row += (r + c + phase) % 2 == 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The wall pattern is drawn first and the crossing row second; swapping the two draws would change
// the boards a seed gives. The crossing row is never the first or last, which needs h of at least
// 3: with h = 2 the range 1 to 0 makes RandInt divide by zero.
Shape Corridors(int h, BoardRng& rng) {
    static const std::vector<std::string> walls = {"#.#.#.#.#", "##..#..##", "#..###..#", ".##.#.##."};
    std::string cols = rng.Choice(walls);
    int gap = rng.RandInt(1, h - 2);
    Shape rows;
    for (int r = 0; r < h; ++r) rows.push_back(r == gap ? Repeat('o', kWidth) : cols);
    return rows;
}

// The head takes five rows, so the lower limit of 6 leaves at least one row of shaft; the upper
// limit of 9 allows four.
Shape Arrow(int h) {
    h = std::max(6, std::min(9, h));
    Shape rows = {"....T....", "...T#T...", "..T###T..", ".T#####T.", "T#.###.#T"};
    while (int(rows.size()) < h) rows.push_back("...###...");
    return rows;
}

// The four-row pattern repeats from its tip, so a height that is not a multiple of 4 ends in a
// partial chevron: h = 6 gives one whole and the top two rows of the next.
Shape Chevrons(int h) {
    static const char* pat[] = {"....#....", "...#.#...", "..#...#..", ".#.....#."};
    Shape rows;
    for (int r = 0; r < h; ++r) rows.push_back(pat[r % 4]);
    return rows;
}

// One bar pattern is drawn for the whole shape. Bars sit on the even rows, so an even height ends
// in an empty row.
Shape Stripes(int h, BoardRng& rng) {
    static const std::vector<std::string> fulls = {"#########", ".#######.", "##.###.##"};
    std::string full = rng.Choice(fulls);
    Shape rows;
    for (int r = 0; r < h; ++r) rows.push_back(r % 2 == 0 ? full : Repeat('.', kWidth));
    return rows;
}

Shape Zigzag(int h) {
    static const char* pat[] = {"##.......", ".##......", "..##.....", "...##....",
                                "....##...", ".....##..", "......##.", ".......##"};
    Shape rows;
    for (int r = 0; r < h; ++r) {
        // The bar steps right for eight rows and then back, in a cycle of 14 rather than 16 so
        // that neither turning row is doubled: row 7 uses pattern 7, row 8 pattern 6, row 13
        // pattern 1 and row 14 pattern 0 again.
        int k = r % 14;
        rows.push_back(pat[k < 8 ? k : 14 - k]);
    }
    return rows;
}

// The height is held to 4 or 5 so that the base is always nine wide: five rows have widths 1, 3,
// 5, 7, 9, and four rows start at 3.
Shape Pyramid(int h) {
    h = std::max(4, std::min(5, h));
    Shape rows;
    for (int r = 0; r < h; ++r) {
        int w = std::min(h == 5 ? 2 * r + 1 : 2 * r + 3, 9);
        int pad = (kWidth - w) / 2;
        // The tip of width 1 is written out, since the general form always puts down two T corners
        // and would make that row ten characters long.
        rows.push_back(w > 1 ? Repeat('.', pad) + "T" + Repeat('#', w - 2) + "T" + Repeat('.', pad) : "....T....");
    }
    return rows;
}

Shape CrossShape() {
    return {"...###...", "...###...", "...###...", "#########", "####o####",
            "#########", "...###...", "...###...", "...###..."};
}

// Two solid rows enclose h - 2 rows of 'o' cells, after h is held to 5 to 9; h = 5 leaves three
// inner rows.
Shape Frame(int h) {
    h = std::max(5, std::min(9, h));
    Shape rows = {"#########"};
    for (int r = 0; r < h - 2; ++r) rows.push_back("#ooooooo#");
    rows.push_back("#########");
    return rows;
}

// Takes exactly five random numbers a row, four for the left half and one for the centre, whatever
// the density. That fixed use keeps later draws from the same generator in step, so a draw must
// not be skipped. Density 0 fills nothing and 1 fills every cell.
Shape RandomSymmetric(int h, BoardRng& rng, double density) {
    Shape rows;
    for (int r = 0; r < h; ++r) {
        std::string left;
        for (int c = 0; c < 4; ++c) left += rng.Random() < density ? '#' : '.';
        // A centre that misses becomes 'o' and not '.', so no row is entirely '.'.
        char centre = rng.Random() < density ? '#' : 'o';
        rows.push_back(Mirror(left, centre));
    }
    return rows;
}
}  // namespace

// The built-in kinds come first in a fixed order, then the pictures by name, from "anchor" on. The
// order is part of the result for anyone who picks by index, so inserting a name shifts those
// after it. Each name is one that BlockOf understands.
const std::vector<std::string>& ShapeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"symmetric", "ring",   "checker", "corridors", "arrow", "chevrons",
                                      "stripes",   "zigzag", "pyramid", "cross",     "frame", "spiral"};
        for (const auto& [name, shape] : Pictures()) n.push_back(name);  // sorted by name
        return n;
    }();
    return names;
}

// Each word uses only letters that Font holds; one with J or Q would make Letter throw.
const std::vector<std::string>& Words() {
    static const std::vector<std::string> words = {"GO", "HI", "KO", "OK", "UP", "YO", "OH", "NO", "ON", "SO",
                                                   "TO", "AT", "IT", "BY", "MY", "WE", "ME", "ZA", "AX", "OX"};
    return words;
}

// Null for a name that is not a picture, which BlockOf uses to go on to the built-in kinds. The
// map owns the shape.
const Shape* Picture(const std::string& name) {
    auto it = Pictures().find(name);
    return it == Pictures().end() ? nullptr : &it->second;
}

// Two empty columns on each side bring the five-wide glyph to nine.
Shape Letter(char ch) {
    Shape rows;
    for (const std::string& r : Font().at(ch)) rows.push_back(".." + r + "..");
    return rows;
}

// Keeps the last three digits and pads with zeros: 7 becomes "007" and 1234 becomes "234". The
// number must not be negative, as a minus sign has no glyph and at() would throw. The digits
// touch, with no empty column between them.
Shape ThreeDigits(int number) {
    std::string text = std::to_string(number % 1000);
    while (text.size() < 3) text = "0" + text;
    Shape rows;
    for (int r = 0; r < 5; ++r) {
        std::string row;
        for (char ch : text) row += SmallDigits().at(ch)[size_t(r)];
        rows.push_back(row);
    }
    return rows;
}

// Keeps the last two digits, so 107 is drawn as "07"; a negative number would throw at the lookup.
// Two five-wide glyphs and a gap would need eleven columns, so each glyph is narrowed to four,
// which gives 4 + 1 + 4 = 9.
Shape TwoDigits(int number) {
    std::string text = std::to_string(number % 100);
    if (text.size() < 2) text = "0" + text;
    Shape rows;
    for (int r = 0; r < 7; ++r) {
        std::string parts[2];
        for (int i = 0; i < 2; ++i) {
            const std::string& g = Font().at(text[size_t(i)])[size_t(r)];
            // The second and third columns are merged, filled if either is, so that no stroke is
            // lost: "#.#.#" becomes "##.#" and "..##." becomes ".##.".
            char middle = (g[1] == '#' || g[2] == '#') ? '#' : '.';
            parts[i] = g.substr(0, 1) + middle + g.substr(3);
        }
        rows.push_back(parts[0] + "." + parts[1]);
    }
    return rows;
}

// The height h is a wish: pictures, "spiral" and "cross" ignore it, and some kinds limit it, so
// callers must use the number of rows returned. Only "checker", "corridors", "stripes" and the
// symmetric kind advance rng, so changing the kind also changes what later draws give. An unknown
// name is not an error but falls through to the symmetric shape, the one kind that uses density.
Shape BlockOf(const std::string& kind, int h, BoardRng& rng, double density) {
    if (const Shape* p = Picture(kind)) return *p;
    if (kind == "ring") return Ring(h);
    if (kind == "spiral") return Spiral();
    if (kind == "checker") return Checker(h, rng.RandInt(0, 1));
    if (kind == "corridors") return Corridors(h, rng);
    if (kind == "arrow") return Arrow(h);
    if (kind == "chevrons") return Chevrons(h);
    if (kind == "stripes") return Stripes(h, rng);
    if (kind == "zigzag") return Zigzag(h);
    if (kind == "pyramid") return Pyramid(h);
    if (kind == "cross") return CrossShape();
    if (kind == "frame") return Frame(h);
    return RandomSymmetric(h, rng, density);  // "symmetric"
}
}  // namespace Designs
