#pragma once
// A way to play beside the levels (an endless run, a day's challenge). While one is active the
// play controller takes its board, balls and title from it and saves into its keys: the level
// mode's saved game and progress are never touched. No mode active: the levels, as ever.
#include <memory>
#include <string>
#include <vector>

class GameControll;

// A game in progress as its mode stored it.
struct SavedPlay {
    int balls = 0;
    int score = 0;
    int moveTime = 0;
    float x = 0, y = 0;        // launch point
    std::string keys, values;  // the board, as the level mode's saved game writes it
    int undoState = 0;         // the play's one undo: 0 unused, 1 taken, 2 ended by the continue
    std::string undoPoint;     // the save before the last volley, when an undo may take it back
};

class PlayMode {
public:
    virtual ~PlayMode() = default;
    virtual const char* Name() const = 0;   // "endless" | "daily": the prefix of its events
    virtual std::string Title() const = 0;  // the play's stage text
    virtual int StartBalls() const = 0;
    // The board at the start, as map text.
    virtual std::string MapText() = 0;
    // The rows never run out: every turn steps down, the board is never cleared.
    virtual bool Endless() const { return false; }
    // Before the board's next row enters at cells [loaded, loaded + 9): a mode whose rows are
    // made as the play goes writes them here.
    virtual void RowEnters(std::vector<int>& keys, std::vector<int>& values, int loaded) {}
    // The last cell (one past) worth saving; the level mode saves every cell.
    virtual int SavedCellsEnd(int cells) const { return cells; }
    // Writes the game in progress into the mode's own keys (inside the caller's transaction),
    // the play's undo (gc.undoState, gc.undoPoint) with it.
    virtual void Save(const GameControll& gc, const std::string& keys, const std::string& values) = 0;
    // The game in progress is no longer resumable (a brick reached the bottom line).
    virtual void NotResumable() = 0;
    // The saved game to resume, or false when there is none (or it is damaged: the reason in `why`).
    virtual bool Saved(SavedPlay& out, std::string& why) = 0;
    // After a resumed board is read: the mode's own state for cells [0, cells).
    virtual void Resumed(int cells) {}
    // The mode's own state that an undo puts back with the board (the rows an endless run has
    // made), kept in the undo point as whole number; and putting it back (false: not a state of it).
    virtual int UndoNote() const { return 0; }
    virtual bool Undone(int note) { return note == 0; }
    // A new play of the mode from its start (Retry).
    virtual void Restart() = 0;
    // The play has ended (won is false for a loss); called once, from the end screen.
    virtual void Finished(const GameControll& gc, bool won) = 0;
    // The end screen's headline and the lines under it.
    virtual std::string EndHeadline(bool won) const = 0;
    virtual std::string EndDetail(const GameControll& gc) const = 0;

    static PlayMode* Active() { return active_.get(); }
    static void Set(std::unique_ptr<PlayMode> mode) { active_ = std::move(mode); }
    static void Clear() { active_.reset(); }

private:
    static inline std::unique_ptr<PlayMode> active_;
};
