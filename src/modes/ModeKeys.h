#pragma once
// Store keys of the endless run, the daily challenge and the player's records: names of their
// own, none shared with the level mode's keys ("b", "e" ... "o", "moveTime", "1" ... "600").
struct ModeKeys {
    // The endless run in progress, written whole in one transaction every turn.
    static constexpr const char* endlessPlaying = "endless_playing";  // int: 1 while resumable
    static constexpr const char* endlessSeed = "endless_seed";        // int: the run's rows
    static constexpr const char* endlessRows = "endless_rows";        // int: rows made so far
    static constexpr const char* endlessBalls = "endless_balls";      // int
    static constexpr const char* endlessScore = "endless_score";      // int
    static constexpr const char* endlessMoves = "endless_moves";      // int: board advances
    static constexpr const char* endlessX = "endless_x";              // float: launch point
    static constexpr const char* endlessY = "endless_y";              // float
    static constexpr const char* endlessKeys = "endless_keys";        // text: the board's codes
    static constexpr const char* endlessValues = "endless_values";    // text: the board's numbers
    // The run's one undo, as the level mode's "undoState" (int) and "undoPoint" (text).
    static constexpr const char* endlessUndoState = "endless_undo_state";
    static constexpr const char* endlessUndoPoint = "endless_undo_point";
    // Bests, raised on the file's value.
    static constexpr const char* endlessBestScore = "endless_best_score";  // int
    static constexpr const char* endlessBestTurn = "endless_best_turn";    // int
    static constexpr const char* endlessRuns = "endless_runs";             // int: runs ended

    // The day's challenge in progress (one date at a time).
    static constexpr const char* dailyPlaying = "daily_playing";  // int: 1 while resumable
    static constexpr const char* dailyDate = "daily_date";        // int: yyyymmdd of the save
    static constexpr const char* dailyBalls = "daily_balls";
    static constexpr const char* dailyScore = "daily_score";
    static constexpr const char* dailyMoves = "daily_moves";
    static constexpr const char* dailyX = "daily_x";
    static constexpr const char* dailyY = "daily_y";
    static constexpr const char* dailyKeys = "daily_keys";
    static constexpr const char* dailyValues = "daily_values";
    // The attempt's one undo, as the level mode's "undoState" (int) and "undoPoint" (text).
    static constexpr const char* dailyUndoState = "daily_undo_state";
    static constexpr const char* dailyUndoPoint = "daily_undo_point";
    // The latest date the game has seen: a clock set back to before it opens no day.
    static constexpr const char* dailyLastSeen = "daily_last_seen";      // int: yyyymmdd
    static constexpr const char* dailyLastWon = "daily_last_won";        // int: yyyymmdd
    static constexpr const char* dailyStreak = "daily_streak";           // int: days won in a row up to the last won
    static constexpr const char* dailyStreakBest = "daily_streak_best";  // int
    // Per date: "daily_stars_20270102", "daily_best_20270102" (best score), "daily_tries_20270102".
    static constexpr const char* dailyStarsPrefix = "daily_stars_";
    static constexpr const char* dailyBestPrefix = "daily_best_";
    static constexpr const char* dailyTriesPrefix = "daily_tries_";

    // Records, counted as the play goes and written with the turn's save.
    static constexpr const char* recBricks = "rec_bricks_broken";    // int
    static constexpr const char* recBalls = "rec_balls_fired";       // int
    static constexpr const char* recBestVolley = "rec_best_volley";  // int: the most points one volley scored
    static constexpr const char* recSeconds = "rec_seconds_played";  // int: seconds of play
};
