// Reading a board's text: level maps, the saved board's lists, the starting-ball table.
#include "store/MapText.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "store/Levels.h"
#include "store/PieceCode.h"

namespace MapText {
namespace {
// Zeros that ParseSection puts after each list; ReadMap takes them off again when it reports
// lengths.
constexpr int kAppendedZeros = MapGrid::kAppendedRows * MapGrid::kRowCells;
constexpr int kRangeLinesPerMap = 10;  // log lines for numbers put back in range, then a summary

// Spelled out because std::isspace depends on the locale and is undefined for negative char
// values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::vector<std::string> Split(const std::string& text, char sep) {
    // Yields one piece more than there are separators, so never an empty list: "1,2," gives "1",
    // "2" and "", and an empty text gives one empty piece.
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

bool ParseWholeNumber(std::string_view t, int& out) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is removed here. Without the
    // second test "+-5" would pass as -5.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return false;
    }
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Both tests are needed: 2147483648 fails as out of range, while "12x" stops early at the x.
    // In the second case `out` already holds 12, so callers may use it only when the result is
    // true.
    return ec == std::errc() && end == t.data() + t.size();
}

void ParseSection(const std::string& section, std::vector<int>& into, int* nonZero, int& skipped) {
    std::vector<std::string> tokens = Split(section, ',');
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        int v;
        if (!ParseWholeNumber(*it, v)) {
            // The empty piece after a trailing comma is not counted. A dropped entry leaves no
            // gap: "7,x,3" gives cell 0 the 3 and cell 1 the 7.
            skipped += !it->empty();
            continue;
        }
        if (nonZero && v != 0) ++*nonZero;
        into.push_back(v);
    }
    into.insert(into.end(), kAppendedZeros, 0);
}

void NumbersInRange(const std::string& name, const std::vector<int>& codes, std::vector<int>& numbers) {
    int moved = 0;
    // Codes and numbers belong together by index, and the lists may still differ in length here,
    // so the loop ends with the shorter one.
    for (size_t k = 0; k < codes.size() && k < numbers.size(); ++k) {
        if (!IsBrick(codes[k])) continue;
        int v = numbers[k];
        if (v >= 1 && v <= Levels::kMaxBrickNumber) continue;
        numbers[k] = v < 1 ? 1 : Levels::kMaxBrickNumber;
        // Every number is corrected, but only the first ten are logged singly: with 13 moved, the
        // summary reports 3 more.
        if (++moved <= kRangeLinesPerMap)
            Log::Warning(name + ": brick number " + std::to_string(v) + " of cell " + std::to_string(k) +
                         " is outside 1.." + std::to_string(Levels::kMaxBrickNumber) + "; using " +
                         std::to_string(numbers[k]));
    }
    if (moved > kRangeLinesPerMap)
        Log::Warning(name + ": " + std::to_string(moved - kRangeLinesPerMap) + " more brick numbers put back in range");
}

Map ReadMap(const std::string& name, const std::string& text) {
    Map m;
    m.sections = Split(text, '.');
    if (m.sections.size() < 2) Log::Error(name + ": no '.' between the codes and the numbers");
    int skipped = 0;
    ParseSection(m.sections.size() > 0 ? m.sections[0] : std::string(), m.keys, &m.totalBricks, skipped);
    ParseSection(m.sections.size() > 1 ? m.sections[1] : std::string(), m.values, nullptr, skipped);
    if (skipped > 0)
        Log::Error(name + ": " + std::to_string(skipped) + " entries are not whole numbers; they are left out");
    // Leaves before the range and length checks, so a map without pieces logs neither.
    if (m.totalBricks == 0) return m;
    // Must precede the padding below: a brick cell that only gets its number from the padding
    // keeps 0 instead of being raised to 1.
    NumbersInRange(name, m.keys, m.values);
    if (m.keys.size() != m.values.size()) {
        Log::Error(name + ": " + std::to_string(m.keys.size() - kAppendedZeros) + " codes but " +
                   std::to_string(m.values.size() - kAppendedZeros) + " numbers");
        // Both lists already end in the same count of zeros, so the padding goes behind those, at
        // the highest cells. With 12 codes and 10 numbers, the numbers gain two zeros.
        size_t n = std::max(m.keys.size(), m.values.size());
        m.keys.resize(n, 0);
        m.values.resize(n, 0);
    }
    return m;
}

bool ParseSavedList(const std::string& text, size_t& count, size_t* pieces, size_t* others) {
    count = 0;
    if (pieces) *pieces = 0;
    if (others) *others = 0;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(',', from);
        int v;
        // An empty entry is no number, so an empty text or a trailing comma fails the whole list.
        // On failure the counters hold what was read up to that point.
        if (!ParseWholeNumber(
                std::string_view(text).substr(from, at == std::string::npos ? std::string::npos : at - from), v))
            return false;
        ++count;
        // Pass `pieces` whenever `others` is passed: without it, piece codes fall through to the
        // second branch and are counted as others.
        if (pieces && IsPiece(v))
            ++*pieces;
        else if (others && v != 0)
            ++*others;
        if (at == std::string::npos) return true;
        from = at + 1;
    }
}

std::vector<int> ReadBallStarting(const std::string& text) {
    constexpr size_t kQuoted = 80;  // bytes of a bad line quoted in the log
    std::vector<int> out;
    std::string firstBad;
    int bad = 0;
    size_t from = 0;
    int line = 1;
    for (;;) {
        size_t at = text.find('\n', from);
        std::string s = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (s.empty() && at == std::string::npos && line > 1) break;  // a final line feed
        int v = 0;
        bool ok = ParseWholeNumber(s, v) && v >= 1;
        // Taken from the results, not the text, so bad lines in a row repeat the last good count:
        // 10, x, 0, 30 becomes 10, 10, 10, 30.
        int fallback = out.empty() ? 1 : out.back();
        if (!ok && bad++ == 0)
            firstBad = "ball_starting line " + std::to_string(line) + ": '" + s.substr(0, kQuoted) +
                       (s.size() > kQuoted ? "..." : "") + "' is not a count of balls; using " +
                       std::to_string(fallback);
        // One entry is added for each line, good or bad, which keeps later lines at their index. A
        // count above the maximum is logged by InRange and does not add to `bad`.
        out.push_back(ok ? Levels::InRange(v, 1, Levels::kMaxBalls, "ball_starting line " + std::to_string(line))
                         : fallback);
        if (at == std::string::npos) break;
        from = at + 1;
        ++line;
    }
    if (bad > 0) {
        Log::Error(firstBad + (bad > 1 ? " (and " + std::to_string(bad - 1) + " more lines like it)" : ""));
        // Static, so reading the table again in the same run logs the error again but does not
        // repeat the notice.
        static bool told = false;
        if (!told) Notice::Post("Some game files are damaged.\nReinstalling the game mends them.");
        told = true;
    }
    return out;
}

}  // namespace MapText
