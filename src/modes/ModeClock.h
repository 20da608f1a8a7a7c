#pragma once
// Calendar dates as yyyymmdd numbers (20270102): the device's local date, and day arithmetic.
#include <string>

namespace ModeClock {
// The device's local date; `fixedToday` when set (tests and --today).
int Today();
inline int fixedToday = 0;
// The date n days after (or before) `date`.
int AddDays(int date, int n);
// Days from a to b (b - a).
int DaysBetween(int a, int b);
// "2027-01-02" -> 20270102; 0 when it is no real date.
int Parse(const std::string& text);
// 20270102 -> "2 Jan"; and the weekday, 0 Monday .. 6 Sunday.
std::string Short(int date);
int Weekday(int date);
}  // namespace ModeClock
