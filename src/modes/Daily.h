#pragma once
// The daily challenge: one level a calendar date (the device's local date), made by the board
// generator from the date alone, so every player meets the same board that day. Three stars as
// in the levels; the best result kept per date; a streak of days won in a row. Only today's
// date can be played for the record, and only while the clock is not behind the latest date
// the game has seen: a clock set back opens no day again.
#include <string>

#include "modes/BoardGenerator.h"
#include "play/PlayMode.h"

class DailyMode : public PlayMode {
public:
    // `counts`: the play is today's attempt; otherwise a practice whose result is not kept.
    DailyMode(int date, bool counts);
    const char* Name() const override { return "daily"; }
    std::string Title() const override;
    int StartBalls() const override { return recipe_.balls; }
    std::string MapText() override;
    void Save(const GameControll& gc, const std::string& keys, const std::string& values) override;
    void NotResumable() override;
    bool Saved(SavedPlay& out, std::string& why) override;
    void Restart() override;
    void Finished(const GameControll& gc, bool won) override;
    std::string EndHeadline(bool won) const override;
    std::string EndDetail(const GameControll& gc) const override;

    int date() const { return date_; }
    bool counts() const { return counts_; }

private:
    int date_;
    bool counts_;
    BoardGen::DailyRecipe recipe_;
    bool finished_ = false;
};

namespace Daily {
enum class Day { Open, Won, Lost, Missed, Future, ClockBehind };
// Raises the latest date seen to today (the daily screen and the home screen call it).
void SeeToday();
// Whether today's challenge can be played for the record; why not, in the player's words.
bool CanPlayToday(std::string& why);
// What the calendar shows for a date, seen from today.
Day StateOf(int date);
int StarsOn(int date);
int BestOn(int date);
// Days won in a row up to today (or up to yesterday, while today is still open).
int CurrentStreak();
// The day's challenge (today's for the record when it may be played) as the active mode.
void Start(int date);
}  // namespace Daily
