#pragma once
// The endless run: three rows at the top to begin with, then a new row at the top every turn
// (numbers rising with the turn, +1 balls in most rows, the special pieces mixed in) until a
// brick reaches the bottom line. One continue by video, as in the levels. Its saved game, its
// bests and its events are its own.
#include <cstdint>
#include <vector>

#include "modes/BoardGenerator.h"
#include "play/PlayMode.h"

class EndlessMode : public PlayMode {
public:
    static constexpr int kFirstRows = 3;  // rows on the board at the start (3)

    explicit EndlessMode(uint64_t seed);
    const char* Name() const override { return "endless"; }
    std::string Title() const override;
    int StartBalls() const override { return BoardGen::kEndlessStartBalls; }
    std::string MapText() override;
    bool Endless() const override { return true; }
    void RowEnters(std::vector<int>& keys, std::vector<int>& values, int loaded) override;
    int SavedCellsEnd(int cells) const override { return made_ < cells ? made_ : cells; }
    void Save(const GameControll& gc, const std::string& keys, const std::string& values) override;
    void NotResumable() override;
    bool Saved(SavedPlay& out, std::string& why) override;
    void Resumed(int cells) override { made_ = cells; }
    // An undo puts the rows made back with the board: the turn and the next row are the volley's.
    int UndoNote() const override { return rowsMade_; }
    bool Undone(int rows) override;
    void Restart() override;
    void Finished(const GameControll& gc, bool won) override;
    std::string EndHeadline(bool won) const override;
    std::string EndDetail(const GameControll& gc) const override;

    // The turn being played: 1 at the start, one more with every row that enters.
    int Turn() const { return rowsMade_ - kFirstRows + 1; }
    uint64_t seed() const { return seed_; }
    // A run saved in the store that Play would resume.
    static bool HasSavedRun();

private:
    const BoardGen::Row& RowAt(int k);

    uint64_t seed_;
    int rowsMade_ = 0;  // rows of the run made so far
    int made_ = 0;      // cells of the board's lists that hold made rows
    bool finished_ = false;
    bool newBest_ = false;
    std::vector<BoardGen::Row> rows_;
};
