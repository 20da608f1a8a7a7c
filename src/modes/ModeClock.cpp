/*
 * Does calendar arithmetic by turning yyyymmdd dates into day counts, where 0 is 1 January 1970,
 * and back. AddDays, DaysBetween, Weekday and the validity check in Parse go through that count,
 * so month lengths and leap years are handled in one pair of functions.
 */
#include "modes/ModeClock.h"

#include <cstdint>
#include <ctime>

#include "store/Strings.h"

namespace ModeClock {
namespace {
int64_t DaysFromCivil(int y, int m, int d) {
    // Years start in March here, which puts the leap day last: 2 January 2027 is 307 days after 1
    // March 2026 and gives 20820.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

int CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int y = int(yoe + era * 400 + (m <= 2));
    return y * 10000 + m * 100 + d;
}

int64_t Days(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }
}  // namespace

int Today() {
    if (fixedToday) return fixedToday;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int AddDays(int date, int n) { return CivilFromDays(Days(date) + n); }

int DaysBetween(int a, int b) { return int(Days(b) - Days(a)); }

int Parse(const std::string& t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return 0;
    // Digits are checked first, so stoi meets no sign, space or letter.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return 0;
    int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    if (y < 2000 || y > 2999 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
    int date = y * 10000 + m * 100 + d;
    // A day past the month's end rolls over, so 20270431 comes back as 20270501 and fails.
    return CivilFromDays(Days(date)) == date ? date : 0;  // 31 April and 29 February 2027 are no dates
}

std::string Short(int date) {
    int m = date / 100 % 100;
    return Tr(Str::DayMonth, {std::to_string(date % 100), m >= 1 && m <= 12 ? Tr(Str(int(Str::Jan) + m - 1)) : "?"});
}

// Day 0 was a Thursday, hence the 3; the second % 7 keeps days before 1970 within 0 to 6.
int Weekday(int date) { return int(((Days(date) + 3) % 7 + 7) % 7); }
}  // namespace ModeClock
