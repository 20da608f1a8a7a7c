#pragma once
// The player's records across every mode: bricks broken, balls fired, the best volley and the
// time played are counted as the play goes and land in the store with the turn's save (one
// transaction), so a kill loses at most the turn in flight. Stars and levels come from the
// level mode's own keys; the endless bests and the daily streak from theirs.
#include <string>

namespace PlayRecords {
void BrickBroken();
void BallFired();
void VolleyStarts(int score);
void VolleyEnds(int score);
// Writes what was counted since the last flush (inside the caller's transaction).
void Flush();
void Reset();  // a fresh app: nothing pending

struct Summary {
    int levelsWon = 0, stars = 0, threeStarLevels = 0;
    int bestVolley = 0, bricks = 0, balls = 0, seconds = 0;
    int endlessBestScore = 0, endlessBestTurn = 0;
    int dailyStreak = 0, dailyStreakBest = 0;
};
Summary Read();
// "1 h 05 min", "12 min", "40 s".
std::string Duration(int seconds);
}  // namespace PlayRecords
