/*
 * Runs one day's puzzle as a play mode and keeps its record in PlayerPrefs: the current play in
 * one set of keys, and tries, stars and best score in keys that end in the date. Daily::Start
 * decides whether the play counts, books the try and hands the mode over. Save and Saved then
 * carry an attempt across a stop, and Finished turns its end into stars, best score and streak.
 * The counts_ flag gates those records, so a practice takes the same path but leaves them alone.
 * The calendar functions read the same keys back.
 */
#include "modes/Daily.h"

#include <algorithm>

#include "modes/ModeClock.h"
#include "modes/ModeKeys.h"
#include "modes/PlayRecords.h"
#include "platform/store/PlayerPrefs.h"
#include "play/GameControll.h"
#include "services/FirebaseTracking.h"
#include "store/Strings.h"

namespace {
std::string DateKey(const char* prefix, int date) { return prefix + std::to_string(date); }
}  // namespace

DailyMode::DailyMode(int date, bool counts) : date_(date), counts_(counts), recipe_(BoardGen::DailyFor(date)) {}

std::string DailyMode::Title() const { return Tr(Str::DailyTitle, {ModeClock::Short(date_)}); }

std::string DailyMode::MapText() {
    finished_ = false;
    return BoardGen::MapText(BoardGen::DailyBoard(recipe_));
}

// The finished_ test keeps a save made after the end from marking the ended attempt as resumable.
// The other values are written in either case; dailyPlaying alone tells whether they may be used.
void DailyMode::Save(const GameControll& gc, const std::string& keys, const std::string& values) {
    // A practice of another day is not resumed; today's attempt is.
    PlayerPrefs::SetInt(ModeKeys::dailyPlaying, counts_ && !finished_ ? 1 : 0);
    PlayerPrefs::SetInt(ModeKeys::dailyDate, date_);
    PlayerPrefs::SetInt(ModeKeys::dailyBalls, GameControll::totalBall);
    PlayerPrefs::SetInt(ModeKeys::dailyScore, gc.score);
    PlayerPrefs::SetInt(ModeKeys::dailyMoves, gc.moveTime);
    PlayerPrefs::SetFloat(ModeKeys::dailyX, gc.posBallFirst.x);
    PlayerPrefs::SetFloat(ModeKeys::dailyY, gc.posBallFirst.y);
    PlayerPrefs::SetString(ModeKeys::dailyKeys, keys);
    PlayerPrefs::SetString(ModeKeys::dailyValues, values);
    PlayerPrefs::SetInt(ModeKeys::dailyUndoState, gc.undoState);
    PlayerPrefs::SetString(ModeKeys::dailyUndoPoint, gc.undoPoint);
    PlayRecords::Flush();
}

void DailyMode::NotResumable() { PlayerPrefs::SetInt(ModeKeys::dailyPlaying, 0); }

bool DailyMode::Saved(SavedPlay& out, std::string&) {
    // The date has to match as well as the flag, so an attempt left over from yesterday is not
    // loaded onto today's board.
    if (!counts_ || PlayerPrefs::GetInt(ModeKeys::dailyPlaying) != 1 ||
        PlayerPrefs::GetInt(ModeKeys::dailyDate) != date_)
        return false;
    finished_ = false;
    out.balls = PlayerPrefs::GetInt(ModeKeys::dailyBalls);
    out.score = std::max(0, PlayerPrefs::GetInt(ModeKeys::dailyScore));
    out.moveTime = std::max(0, PlayerPrefs::GetInt(ModeKeys::dailyMoves));
    out.x = PlayerPrefs::GetFloat(ModeKeys::dailyX);
    out.y = PlayerPrefs::GetFloat(ModeKeys::dailyY);
    out.keys = PlayerPrefs::GetString(ModeKeys::dailyKeys);
    out.values = PlayerPrefs::GetString(ModeKeys::dailyValues);
    out.undoState = PlayerPrefs::GetInt(ModeKeys::dailyUndoState);
    out.undoPoint = PlayerPrefs::GetString(ModeKeys::dailyUndoPoint);
    return true;
}

void DailyMode::Restart() {
    finished_ = false;
    PlayerPrefs::SetInt(ModeKeys::dailyPlaying, 0);
    // A retry is another attempt at the day only while the day may still be played.
    std::string why;
    // This can turn counts_ off but never on: a retry after midnight goes on as a practice, and a
    // practice stays one.
    counts_ = counts_ && date_ == ModeClock::Today() && Daily::CanPlayToday(why);
    if (counts_) PlayerPrefs::AddInt(DateKey(ModeKeys::dailyTriesPrefix, date_), 1);
}

void DailyMode::Finished(const GameControll& gc, bool won) {
    // An end is recorded once; finished_ stays set until MapText, Saved or Restart clears it. The
    // clock is not asked again here, so an attempt begun before midnight still scores for its own
    // date_.
    if (finished_) return;
    finished_ = true;
    {
        PlayerPrefs::Transaction t;
        PlayerPrefs::SetInt(ModeKeys::dailyPlaying, 0);
        if (counts_) {
            if (won) {
                // A win stores at least one star, because StateOf knows a won day by its stars
                // being above 0.
                PlayerPrefs::RaiseInt(DateKey(ModeKeys::dailyStarsPrefix, date_), std::max(1, gc.star));
                int last = PlayerPrefs::GetInt(ModeKeys::dailyLastWon);
                // A second win on the same date leaves the streak alone. With last at 20270102, a
                // win for 20270103 is one day on and adds 1, while a win for 20270105 starts again
                // at 1, as does the first win, where last is 0.
                if (last != date_) {
                    int streak = last > 0 && ModeClock::DaysBetween(last, date_) == 1
                                     ? PlayerPrefs::GetInt(ModeKeys::dailyStreak) + 1
                                     : 1;
                    PlayerPrefs::SetInt(ModeKeys::dailyStreak, streak);
                    PlayerPrefs::RaiseInt(ModeKeys::dailyStreakBest, streak);
                    PlayerPrefs::SetInt(ModeKeys::dailyLastWon, date_);
                }
            }
            PlayerPrefs::RaiseInt(DateKey(ModeKeys::dailyBestPrefix, date_), gc.score);
        }
        PlayRecords::Flush();
        t.Commit();
    }
    Analytics::CustomEvent("daily_end", {{"date", date_},
                                         {"won", won ? 1 : 0},
                                         {"stars", won ? gc.star : 0},
                                         {"score", gc.score},
                                         {"counts", counts_ ? 1 : 0}});
}

std::string DailyMode::EndHeadline(bool won) const { return Tr(won ? Str::DailyComplete : Str::DailyFailed); }

// Best and streak are read from the stored records, so Finished has to run first for them to
// include this play.
std::string DailyMode::EndDetail(const GameControll& gc) const {
    std::string text = Tr(Str::ScoreN, {std::to_string(gc.score)});
    if (!counts_) return text + "\n" + Tr(Str::PracticeNotKept);
    return text + "  -  " + Tr(Str::BestN, {std::to_string(Daily::BestOn(date_))}) + "\n" +
           TrCount(Str::StreakDays, Daily::CurrentStreak());
}

namespace Daily {
void SeeToday() { PlayerPrefs::RaiseInt(ModeKeys::dailyLastSeen, ModeClock::Today()); }

bool CanPlayToday(std::string& why) {
    int seen = PlayerPrefs::GetInt(ModeKeys::dailyLastSeen);
    if (seen > ModeClock::Today()) {
        why = Tr(Str::ClockBehind, {ModeClock::Short(seen)});
        return false;
    }
    return true;
}

int StarsOn(int date) { return std::clamp(PlayerPrefs::GetInt(DateKey(ModeKeys::dailyStarsPrefix, date)), 0, 3); }
int BestOn(int date) { return PlayerPrefs::GetInt(DateKey(ModeKeys::dailyBestPrefix, date)); }

// Stars are tested first, so a won day shows as Won even when the clock now stands before it. A
// try without stars reads as Lost, also while today's attempt is still under way.
Day StateOf(int date) {
    const int today = ModeClock::Today();
    if (StarsOn(date) > 0) return Day::Won;
    if (date > today) return Day::Future;
    if (date == today) {
        std::string why;
        if (!CanPlayToday(why)) return Day::ClockBehind;
        return PlayerPrefs::GetInt(DateKey(ModeKeys::dailyTriesPrefix, date)) > 0 ? Day::Lost : Day::Open;
    }
    return PlayerPrefs::GetInt(DateKey(ModeKeys::dailyTriesPrefix, date)) > 0 ? Day::Lost : Day::Missed;
}

int CurrentStreak() {
    int last = PlayerPrefs::GetInt(ModeKeys::dailyLastWon);
    if (last <= 0) return 0;
    int gap = ModeClock::DaysBetween(last, ModeClock::Today());
    // The stored streak is not reset here; a gap of two days or more, or a last win later than
    // today's date, just reads as 0.
    return gap == 0 || gap == 1 ? PlayerPrefs::GetInt(ModeKeys::dailyStreak) : 0;
}

void Start(int date) {
    SeeToday();
    std::string why;
    bool counts = date == ModeClock::Today() && CanPlayToday(why);
    auto mode = std::make_unique<DailyMode>(date, counts);
    // A saved attempt of the day resumes (its try was counted when it began).
    bool resumes =
        counts && PlayerPrefs::GetInt(ModeKeys::dailyPlaying) == 1 && PlayerPrefs::GetInt(ModeKeys::dailyDate) == date;
    // The resume test has to agree with the one in DailyMode::Saved. If they differed, a resumed
    // attempt would be booked as a second try, or a fresh one not booked.
    if (counts && !resumes) PlayerPrefs::AddInt(DateKey(ModeKeys::dailyTriesPrefix, date), 1);
    PlayMode::Set(std::move(mode));
}
}  // namespace Daily
