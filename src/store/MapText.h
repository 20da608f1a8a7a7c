#pragma once
// The text forms of a board, read apart from any scene: a level map (its codes, '.', its
// numbers) and the saved board's two lists, each a comma list whose last entry is cell 0; and
// the starting-ball table, one count a line. Faults are logged naming the text read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace MapText {

// A signed 32-bit decimal integer with optional white space (line ends included) around it.
bool ParseWholeNumber(std::string_view text, int& out);

// `text` cut at every `sep`; empty pieces are kept.
std::vector<std::string> Split(const std::string& text, char sep);

// One section into `into`: its entries from the last to the first (the last is cell 0), then
// the 8 empty rows read after the last map row. An entry that is not a whole number is left
// out and, unless empty, counted in `skipped`; `nonZero`, when given, counts entries other than 0.
void ParseSection(const std::string& section, std::vector<int>& into, int* nonZero, int& skipped);

// Brick numbers (cells with brick codes) into 1 .. Levels::kMaxBrickNumber, so hits, doubles and
// scores stay in range; a log line for each number moved (the first few, then a count).
void NumbersInRange(const std::string& source, const std::vector<int>& codes, std::vector<int>& numbers);

// A level map as the play controller lays it out.
struct Map {
    std::vector<std::string> sections;  // the text cut at '.': codes, numbers, anything after
    std::vector<int> keys;              // one code a cell, cell 0 first, then the empty rows
    std::vector<int> values;            // one number a cell, likewise
    int totalBricks = 0;                // cells with a code other than 0
};

// Reads the map `name` ("mapdata3"): logs a missing '.' and entries that are not whole numbers.
// A map with no piece comes back as read, totalBricks 0: it must not be played. Otherwise brick
// numbers are put in range, and lists of two lengths are logged and the shorter one filled with
// empty entries (a hit on a cell without a number is still recorded and saved).
Map ReadMap(const std::string& name, const std::string& text);

// A saved board list, strictly: every entry a whole number. `count` is the number of entries;
// `pieces` counts those that are piece codes, `others` those that are neither a piece nor empty.
bool ParseSavedList(const std::string& text, size_t& count, size_t* pieces = nullptr, size_t* others = nullptr);

// The starting-ball table: a line that is not a count of balls (not a number, or below 1) takes
// the count of the line above it (1 on the first line), so a level always starts with balls and
// the lines after it keep their levels; the first such line is logged with how many more there
// are, and the player is told once that game files are damaged. Counts above the most a volley
// holds are cut to it.
std::vector<int> ReadBallStarting(const std::string& text);

}  // namespace MapText
