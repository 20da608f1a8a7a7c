/*
 * Plays an endless run from rows built out of a seed, so a save holds the seed and a row count
 * rather than the rows to come. MapText lays out the opening board, RowEnters appends rows to the
 * board's lists, and the turn number follows from rowsMade_. Saved restores a run instead, leaving
 * made_ for Resumed to set. Finished closes the run and raises the bests that EndDetail reads.
 */
#include "modes/Endless.h"

#include <algorithm>

#include "modes/ModeKeys.h"
#include "modes/PlayRecords.h"
#include "platform/core/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "services/FirebaseTracking.h"
#include "store/Strings.h"

// Keeps the low 31 bits, so the seed fits the signed int that Save stores.
EndlessMode::EndlessMode(uint64_t seed) : seed_(seed & 0x7FFFFFFF) {}

// After Restart no rows are made and Turn() gives 0 - 3 + 1 = -2, hence the floor of 1.
std::string EndlessMode::Title() const { return Tr(Str::TurnN, {std::to_string(std::max(1, Turn()))}); }

// Rebuilds the whole list from the seed when k lies past its end, asking for at least 64 rows more
// than before. This relies on a longer list starting with the same rows. The reference holds only
// until a later call rebuilds the list.
const BoardGen::Row& EndlessMode::RowAt(int k) {
    if (k >= int(rows_.size())) rows_ = BoardGen::EndlessRows(seed_, std::max(k + 1, int(rows_.size()) + 64));
    return rows_[size_t(k)];
}

std::string EndlessMode::MapText() {
    rowsMade_ = kFirstRows;
    // All 9 x 9 cells count as made, blank rows included, so the next row starts at index 81.
    made_ = 81;
    finished_ = false;
    BoardGen::Board board;
    for (int k = kFirstRows - 1; k >= 0; --k) board.push_back(RowAt(k));  // the first row lowest
    while (board.size() < 9) board.push_back(BoardGen::Row{});
    return BoardGen::MapText(board);
}

void EndlessMode::RowEnters(std::vector<int>& keys, std::vector<int>& values, int loaded) {
    bool made = false;
    // Keeps one row ahead of the loaded cells: with loaded and made_ both 81, one row fills cells
    // 81 to 89 and the turn goes from 1 to 2.
    while (made_ < loaded + 9) {
        const BoardGen::Row& row = RowAt(rowsMade_);
        size_t need = size_t(made_ + 9);
        if (keys.size() < need) keys.resize(need, 0);
        if (values.size() < need) values.resize(need, 0);
        // Cell 0 of a row is its rightmost: the map text's last column.
        for (int c = 0; c < 9; ++c) {
            keys[size_t(made_ + 8 - c)] = row[size_t(c)].code;
            values[size_t(made_ + 8 - c)] = row[size_t(c)].number;
        }
        made_ += 9;
        ++rowsMade_;
        made = true;
    }
    if (made)
        if (GameControll* gc = GameControll::instane.get(); gc && gc->txtStage)
            Localize(gc->txtStage, [] {
                PlayMode* m = PlayMode::Active();
                return m ? m->Title() : std::string();
            });
}

void EndlessMode::Save(const GameControll& gc, const std::string& keys, const std::string& values) {
    // A save after Finished must not make the ended run resumable again.
    PlayerPrefs::SetInt(ModeKeys::endlessPlaying, finished_ ? 0 : 1);
    PlayerPrefs::SetInt(ModeKeys::endlessSeed, int(seed_));
    PlayerPrefs::SetInt(ModeKeys::endlessRows, rowsMade_);
    PlayerPrefs::SetInt(ModeKeys::endlessBalls, GameControll::totalBall);
    PlayerPrefs::SetInt(ModeKeys::endlessScore, gc.score);
    PlayerPrefs::SetInt(ModeKeys::endlessMoves, gc.moveTime);
    PlayerPrefs::SetFloat(ModeKeys::endlessX, gc.posBallFirst.x);
    PlayerPrefs::SetFloat(ModeKeys::endlessY, gc.posBallFirst.y);
    PlayerPrefs::SetString(ModeKeys::endlessKeys, keys);
    PlayerPrefs::SetString(ModeKeys::endlessValues, values);
    PlayerPrefs::SetInt(ModeKeys::endlessUndoState, gc.undoState);
    PlayerPrefs::SetString(ModeKeys::endlessUndoPoint, gc.undoPoint);
    PlayRecords::Flush();
}

// Rows dropped here come again unchanged, as RowAt still uses the same seed. A count below the
// opening three or above the present one is refused and changes nothing.
bool EndlessMode::Undone(int rows) {
    if (rows < kFirstRows || rows > rowsMade_) return false;
    rowsMade_ = rows;
    return true;
}

void EndlessMode::NotResumable() { PlayerPrefs::SetInt(ModeKeys::endlessPlaying, 0); }

bool EndlessMode::HasSavedRun() { return PlayerPrefs::GetInt(ModeKeys::endlessPlaying) == 1; }

bool EndlessMode::Saved(SavedPlay& out, std::string& why) {
    if (!HasSavedRun()) return false;
    int rows = PlayerPrefs::GetInt(ModeKeys::endlessRows);
    // Checked before any member changes, so a refused save leaves this run as it was.
    if (rows < kFirstRows || rows > 1000000) {
        why = "its row count " + std::to_string(rows) + " is out of range";
        return false;
    }
    seed_ = uint64_t(uint32_t(PlayerPrefs::GetInt(ModeKeys::endlessSeed))) & 0x7FFFFFFF;
    rows_.clear();
    rowsMade_ = rows;
    finished_ = false;
    out.balls = PlayerPrefs::GetInt(ModeKeys::endlessBalls);
    out.score = std::max(0, PlayerPrefs::GetInt(ModeKeys::endlessScore));
    out.moveTime = std::max(0, PlayerPrefs::GetInt(ModeKeys::endlessMoves));
    out.x = PlayerPrefs::GetFloat(ModeKeys::endlessX);
    out.y = PlayerPrefs::GetFloat(ModeKeys::endlessY);
    out.keys = PlayerPrefs::GetString(ModeKeys::endlessKeys);
    out.values = PlayerPrefs::GetString(ModeKeys::endlessValues);
    out.undoState = PlayerPrefs::GetInt(ModeKeys::endlessUndoState);
    out.undoPoint = PlayerPrefs::GetString(ModeKeys::endlessUndoPoint);
    return true;
}

void EndlessMode::Restart() {
    seed_ = uint64_t(Random::Range(0, 0x7FFFFFFF));
    rows_.clear();
    rowsMade_ = 0;
    made_ = 0;
    finished_ = false;
    PlayerPrefs::SetInt(ModeKeys::endlessPlaying, 0);
}

void EndlessMode::Finished(const GameControll& gc, bool) {
    // A second call would count the run twice and clear newBest_, the best being raised already.
    if (finished_) return;
    finished_ = true;
    // Must be read before RaiseInt lifts the stored best to this score. An equal score is no new
    // best.
    newBest_ = gc.score > PlayerPrefs::GetInt(ModeKeys::endlessBestScore);
    {
        PlayerPrefs::Transaction t;
        PlayerPrefs::SetInt(ModeKeys::endlessPlaying, 0);
        PlayerPrefs::RaiseInt(ModeKeys::endlessBestScore, gc.score);
        PlayerPrefs::RaiseInt(ModeKeys::endlessBestTurn, Turn());
        PlayerPrefs::AddInt(ModeKeys::endlessRuns, 1);
        PlayRecords::Flush();
        t.Commit();
    }
    Analytics::CustomEvent("endless_end", {{"turns", Turn()}, {"score", gc.score}, {"balls", GameControll::totalBall}});
}

std::string EndlessMode::EndHeadline(bool) const { return Tr(newBest_ ? Str::NewBest : Str::RunOver); }

std::string EndlessMode::EndDetail(const GameControll& gc) const {
    return Tr(Str::EndlessDetail, {std::to_string(gc.score), std::to_string(Turn()),
                                   std::to_string(PlayerPrefs::GetInt(ModeKeys::endlessBestScore)),
                                   std::to_string(PlayerPrefs::GetInt(ModeKeys::endlessBestTurn))});
}
