// The game in progress: the board, balls, launch point, score and level in the preference
// store, written whole in one transaction, and laid out again on the next start.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "modes/PlayRecords.h"
#include "pieces/BallControll.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "store/DataString.h"
#include "store/GameConfig.h"
#include "store/Levels.h"
#include "store/MapText.h"
#include "store/PlayOptions.h"
#include "store/Strings.h"

// Turns the running play into stored text and back. Saving flattens the board into two comma
// lists, codes and numbers, matched by position, and hands them to the active mode or writes them
// to the level's own keys. Resuming first checks the stored values without changing the play; a
// level or a mode then fills a SavedPlay, and LoadPlay alone puts it into the controller and
// spawns the board. A save that fails its check is reported, and the play is laid out from its
// start instead.
void GameControll::SaveGame() {
    if (PlayMode* mode = PlayMode::Active()) {
        BuildBoardStrings(strKey, strValue, mode->SavedCellsEnd(int(keysDim.size())));
        PlayerPrefs::Transaction t;
        mode->Save(*this, strKey, strValue);
        t.Commit();
        return;
    }
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt(DataString::totalBallPlaying, totalBall);
    PlayerPrefs::SetInt(DataString::levelPlaying, GameConfig::levelPlaying);
    PlayerPrefs::SetInt(DataString::scorePlaying, score);
    PlayerPrefs::SetInt(DataString::maxScorePlaying, maxScore);
    PlayerPrefs::SetFloat(DataString::posXFirstBall, posBallFirst.x);
    PlayerPrefs::SetFloat(DataString::posYFirstBall, posBallFirst.y);
    PlayerPrefs::SetInt(DataString::levelSave, GameConfig::levelPlaying);
    PlayerPrefs::SetInt(DataString::moveTime, moveTime);
    BuildBoardStrings(strKey, strValue);
    PlayerPrefs::SetString(DataString::key, strKey);
    PlayerPrefs::SetString(DataString::value, strValue);
    // The undo of the play lands with the save it belongs to.
    PlayerPrefs::SetInt(PlayOptions::undoState, undoState);
    PlayerPrefs::SetString(PlayOptions::undoPoint, undoPoint);
    // Inside the transaction, so the records counted during play are written with the board they
    // belong to.
    PlayRecords::Flush();
    t.Commit();
}

// Writes the cells from min(end, size) - 1 down to the grid's lowest row, highest cell first. With
// slMoveNext = 2 the loop stops at cell 18, so cells 0 to 17, already below the grid, are left
// out. The rows are thus renumbered: a later load starts from the lowest saved row, with no board
// offset to store.
void GameControll::BuildBoardStrings(std::string& codes, std::string& numbers, int end) const {
    // Cells from the highest down to the one now in the grid's lowest row; cells below
    // cell 0 (after a continue) are written as empty.
    int start = PlaySettings::kRowCells * slMoveNext;
    int n = std::min(end, int(keysDim.size()));
    codes.clear();
    numbers.clear();
    for (int i = n - 1; i >= start; --i) {
        // With slMoveNext = -1 the loop runs on to cell -9. These cells carry their comma in
        // front, because cell 0 wrote none after itself.
        if (i < 0) {
            codes += ",0";
            numbers += ",0";
        } else {
            // A cell without an entry in values is written as 0, which keeps both lists equally
            // long; a resume refuses lists of different lengths.
            int v = i < int(values.size()) ? values[size_t(i)] : 0;
            codes += std::to_string(keysDim[size_t(i)]);
            numbers += std::to_string(v);
            if (i != start && i != 0) {
                codes += ',';
                numbers += ',';
            }
        }
    }
}

// SaveGame alone leaves the playing flag as it is; this also sets it. The outer transaction spans
// both, so that the flag does not announce a board that was not written.
void GameControll::SaveResumable() {
    if (PlayMode::Active()) {  // a mode's save is resumable until its play ends
        SaveGame();
        return;
    }
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt(DataString::playing, 1);
    SaveGame();
    t.Commit();
}

// Returns the first reason the level's stored game can't be resumed, or an empty string when it
// can. It only reads the store, so the caller still has the level it started with.
std::string GameControll::SavedGameFault(int32_t unlocked) const {
    int64_t level = PlayerPrefs::GetInt(DataString::levelPlaying);
    if (level < 1 || level > Levels::Last()) return "its level \"e\" = " + std::to_string(level) + " is not a level";
    // Only a level the player has reached: a save of a locked one would unlock it by a win.
    if (level > unlocked)
        return "its level \"e\" = " + std::to_string(level) + " is not unlocked (the unlocked level is " +
               std::to_string(unlocked) + ")";
    if (int balls = PlayerPrefs::GetInt(DataString::totalBallPlaying); balls < 1)
        return "its ball count \"f\" = " + std::to_string(balls) + " is below 1";
    std::string codes = PlayerPrefs::GetString(DataString::key), numbers = PlayerPrefs::GetString(DataString::value);
    size_t nCodes = 0, nNumbers = 0, nPieces = 0, nOthers = 0;
    if (!MapText::ParseSavedList(codes, nCodes, &nPieces, &nOthers))
        return "its board codes \"h\" are not a list of whole numbers";
    if (!MapText::ParseSavedList(numbers, nNumbers)) return "its board numbers \"i\" are not a list of whole numbers";
    // The lists are paired by position; one missing entry would give bricks the numbers of other
    // cells.
    if (nCodes != nNumbers)
        return "its board has " + std::to_string(nCodes) + " codes but " + std::to_string(nNumbers) + " numbers";
    // A board of empty cells (0), or with no brick but other pieces, is a sound save: the last
    // bricks were below the saved rows, and the next advance ends the level as cleared. Cells
    // that all hold codes of no piece (99, ...) were never written by a play.
    if (nPieces == 0 && nOthers > 0)
        return "its board holds no piece (" + std::to_string(nOthers) + " cells of codes that are no piece)";
    // The finite checks are needed beside the range checks: a comparison with NaN is false, so NaN
    // would pass both limits.
    float x = PlayerPrefs::GetFloat(DataString::posXFirstBall), y = PlayerPrefs::GetFloat(DataString::posYFirstBall);
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > PieceSettings::kWallInnerX ||
        std::fabs(y - PieceSettings::kLaunchLineY) > PlaySettings::kSavedLaunchSlack)
        return "its launch point (\"m\", \"n\") = (" + std::to_string(x) + ", " + std::to_string(y) +
               ") is not on the launch line";
    return {};
}

bool GameControll::Resume() {
    // Taken before LoadGame, which overwrites levelPlaying with the saved level.
    const int32_t unlocked = GameConfig::levelPlaying;  // the home screen's Play opened the unlocked level
    std::string fault = SavedGameFault(unlocked);
    if (fault.empty()) {
        LoadGame();
        // UndoOffered refuses while this is false.
        boardLaidOut = true;
        return true;
    }
    Log::Warning("saved game not resumed: " + fault + "; the level starts from its map");
    Notice::Post("The saved game could not be resumed.\nThe level starts again.");
    // Clears the flag that SaveResumable sets, so the refused save no longer counts as a game in
    // progress.
    PlayerPrefs::SetInt(DataString::playing, 0);
    int64_t level = PlayerPrefs::GetInt(DataString::levelPlaying);
    // The player restarts the level they were in when it is a reachable one. With level 12
    // unlocked, a damaged save of level 7 starts level 7 with its own balls; one naming level 15
    // leaves level 12 in place.
    if (level >= 1 && level <= unlocked) {
        GameConfig::levelPlaying = int32_t(level);
        totalBall = StartBallsOf(GameConfig::levelPlaying);
    }
    return LayOut();
}

// Three outcomes: a good save is laid out; no save (Saved is false and why stays empty) starts the
// board silently; a damaged one, whether the mode or the checks here found it, restarts the mode
// with a notice.
bool GameControll::ResumeMode(PlayMode& mode) {
    SavedPlay s;
    std::string why;
    if (mode.Saved(s, why)) {
        size_t nCodes = 0, nNumbers = 0;
        if (s.balls < 1)
            why = "its ball count " + std::to_string(s.balls) + " is below 1";
        else if (!MapText::ParseSavedList(s.keys, nCodes) || !MapText::ParseSavedList(s.values, nNumbers))
            why = "its board is not a list of whole numbers";
        else if (nCodes != nNumbers)
            why = "its board has " + std::to_string(nCodes) + " codes but " + std::to_string(nNumbers) + " numbers";
        else if (!std::isfinite(s.x) || !std::isfinite(s.y) || std::fabs(s.x) > PieceSettings::kWallInnerX ||
                 std::fabs(s.y - PieceSettings::kLaunchLineY) > PlaySettings::kSavedLaunchSlack)
            why = "its launch point is not on the launch line";
        if (why.empty()) {
            LoadPlay(s, mode.Title());
            // Must follow LoadPlay, which fills keys. The 72 empty cells appended on reading are
            // taken off, so the mode hears only of saved cells: 153 keys give 81.
            mode.Resumed(int(keys.size()) - PlaySettings::kAppendedZeros);
            boardLaidOut = true;
            return true;
        }
    }
    if (!why.empty()) {
        Log::Warning(std::string("saved ") + mode.Name() + " game not resumed: " + why + "; it starts again");
        Notice::Post("The saved game could not be resumed.\nIt starts again.");
        mode.Restart();
        totalBall = mode.StartBalls();
    }
    return LayOut();
}

void GameControll::LoadGame() {
    SavedPlay s;
    s.moveTime = int(PlayerPrefs::GetInt(DataString::moveTime));
    // Set before LoadPlay because the title below names this level, and ButtonUndo later accepts
    // an undo point only if its level matches.
    GameConfig::levelPlaying = Levels::LevelInRange(PlayerPrefs::GetInt(DataString::levelPlaying), "saved level \"e\"");
    s.balls = int(
        Levels::InRange(PlayerPrefs::GetInt(DataString::totalBallPlaying), 1, Levels::kMaxBalls, "saved balls \"f\""));
    s.x = PlayerPrefs::GetFloat(DataString::posXFirstBall);
    s.y = PlayerPrefs::GetFloat(DataString::posYFirstBall);
    s.score = int(Levels::InRange(PlayerPrefs::GetInt(DataString::scorePlaying), 0, INT32_MAX, "saved score \"d\""));
    s.keys = PlayerPrefs::GetString(DataString::key);
    s.values = PlayerPrefs::GetString(DataString::value);
    s.undoState = int(PlayerPrefs::GetInt(PlayOptions::undoState));
    s.undoPoint = PlayerPrefs::GetString(PlayOptions::undoPoint);
    LoadPlay(s, Tr(Str::LevelN, {std::to_string(GameConfig::levelPlaying)}));
}

// Shared by levels and modes.
void GameControll::LoadPlay(const SavedPlay& s, const std::string& title) {
    moveTime = Levels::InRange(s.moveTime, 0, kMaxMoveTime, "saved \"moveTime\"");
    ShowStartEffect();
    totalBall = Levels::InRange(s.balls, 1, Levels::kMaxBalls, "saved balls");
    // The lambda keeps its own copy, since title may refer to a temporary of the caller.
    Localize(txtStage, [title] { return title; });
    PlaceLaunch({s.x, s.y});
    ShowMarkersAtLaunch();
    score = Levels::InRange(s.score, 0, INT32_MAX, "saved score");
    // SetStar grants stars upward from this value, so starting at 0 lets one call give back each
    // star the restored score has reached.
    star = 0;
    undoState = s.undoState;
    undoPoint = s.undoPoint;
    // A snapshot taken at a release belongs to the board being replaced.
    undoTaken.clear();
    StopAllCoroutines();
    // A stopped coroutine can't reset this flag itself, and left true it would keep the undo from
    // being offered.
    boardAdvancing = false;
    valueData = {s.keys, s.values};
    GetDataKeys();
    GetDataValues();
    // Needs both lists read, and comes before the spawn so that pieces are made from the checked
    // numbers.
    MapText::NumbersInRange("saved board", keys, values);
    SpawnBoard();
}

// Reads only the board lists back into keys and values; it spawns nothing and leaves score, balls
// and launch point alone.
void GameControll::LoadDataMapPlaying() {
    valueData = {PlayerPrefs::GetString(DataString::key), PlayerPrefs::GetString(DataString::value)};
    GetDataKeys();
    GetDataValues();
    MapText::NumbersInRange("saved board", keys, values);
}
