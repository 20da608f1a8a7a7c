/*
 * Counts bricks, balls, volley points and play time in memory until Flush adds them to the store.
 * A volley's points are the score at VolleyEnds less the score at VolleyStarts, so the two must
 * come in pairs. Read uses stored values alone, so counts not yet flushed are missing from its
 * summary.
 */
#include "modes/PlayRecords.h"

#include <algorithm>

#include "modes/Daily.h"
#include "modes/ModeKeys.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "store/Levels.h"
#include "store/Strings.h"

namespace PlayRecords {
namespace {
int bricks = 0, balls = 0, bestVolley = 0, volleyFrom = 0;
float lastFlush = -1;  // game time of the last flush
}  // namespace

void BrickBroken() { ++bricks; }
void BallFired() { ++balls; }
void VolleyStarts(int score) { volleyFrom = score; }
void VolleyEnds(int score) { bestVolley = std::max(bestVolley, score - volleyFrom); }

void Flush() {
    // Game time stops with the pause and during ads: time played is time at the board.
    float now = Time::time;
    int seconds = 0;
    // The first flush after Reset only sets the starting time. Later, going from 10.0 to 12.7
    // counts 2 seconds and moves lastFlush to 12.0, leaving 0.7 for the next flush.
    if (lastFlush >= 0 && now > lastFlush) {
        seconds = int(now - lastFlush);
        now = lastFlush + float(seconds);  // the fraction carries over
    }
    // A game time below lastFlush counts nothing and becomes the new start.
    if (lastFlush < 0 || seconds > 0 || now < lastFlush) lastFlush = now;
    if (bricks) PlayerPrefs::AddInt(ModeKeys::recBricks, bricks);
    if (balls) PlayerPrefs::AddInt(ModeKeys::recBalls, balls);
    if (seconds) PlayerPrefs::AddInt(ModeKeys::recSeconds, seconds);
    if (bestVolley) PlayerPrefs::RaiseInt(ModeKeys::recBestVolley, bestVolley);
    // Cleared so the next flush adds only new counts; volleyFrom stays for a volley still in
    // flight.
    bricks = balls = bestVolley = 0;
}

void Reset() {
    bricks = balls = bestVolley = volleyFrom = 0;
    lastFlush = -1;
}

Summary Read() {
    Summary s;
    for (int level = 1; level <= Levels::Last(); ++level) {
        int stars = std::clamp(PlayerPrefs::GetInt(std::to_string(level)), 0, 3);
        s.levelsWon += stars > 0;
        s.stars += stars;
        s.threeStarLevels += stars == 3;
    }
    s.bestVolley = PlayerPrefs::GetInt(ModeKeys::recBestVolley);
    s.bricks = PlayerPrefs::GetInt(ModeKeys::recBricks);
    s.balls = PlayerPrefs::GetInt(ModeKeys::recBalls);
    s.seconds = PlayerPrefs::GetInt(ModeKeys::recSeconds);
    s.endlessBestScore = PlayerPrefs::GetInt(ModeKeys::endlessBestScore);
    s.endlessBestTurn = PlayerPrefs::GetInt(ModeKeys::endlessBestTurn);
    s.dailyStreak = Daily::CurrentStreak();
    s.dailyStreakBest = PlayerPrefs::GetInt(ModeKeys::dailyStreakBest);
    return s;
}

std::string Duration(int seconds) {
    if (seconds < 60) return Tr(Str::Seconds, {std::to_string(std::max(0, seconds))});
    int minutes = seconds / 60;
    if (minutes < 60) return Tr(Str::Minutes, {std::to_string(minutes)});
    // 3900 seconds are 65 minutes, shown as 1 and 05.
    int m = minutes % 60;
    return Tr(Str::HoursMinutes, {std::to_string(minutes / 60), (m < 10 ? "0" : "") + std::to_string(m)});
}
}  // namespace PlayRecords
