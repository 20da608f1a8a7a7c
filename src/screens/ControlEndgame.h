#pragma once
// The end-of-level panel (stand-in): a plain panel that says "won" or "lost", stores the
// best stars of a win, and starts the next level (won) or the same one again (lost).
#include "platform/core/Object.h"

class Text;

class ControlEndgame : public Component {
public:
    static inline bool win = false;  // the outcome to show; set by whoever opens the panel
    Text* txtStatus = nullptr;       // "won" / "lost"
    Text* txtStage = nullptr;        // "Level - N"
    GameObject* butNext = nullptr;
    GameObject* butReplay = nullptr;

    // Stores the stars of the play as the level's best when they are better.
    static void SetEndGame();
    void ButtonNext();
    void ButtonRetry();

    void OnEnable() override;

private:
    Routine CallNewLevel(float time);
    void ResetBoard();
};
