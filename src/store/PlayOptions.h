#pragma once
// Settings and stored state of the play aids that sit beside the game's rules: finishing a
// volley at once, one undo a play, the speed-up timing, the aim line and the danger preview.
// Every key here is ours alone; none of the rules' keys is read or written under these names.
#include "platform/store/PlayerPrefs.h"

struct PlayOptions {
    // --- settings (int 0/1), on the settings panel --------------------------------------------
    static constexpr const char* undoOff = "optUndoOff";           // 1: no undo is offered
    static constexpr const char* speedFaster = "optSpeedFaster";   // 1: volleys speed up after 2 s and 5 s
    static constexpr const char* aimThroughBrick = "optAimBrick";  // 1: the aim line bounces off the first brick

    // --- the undo of a play, written with the saved game ---------------------------------------
    // 0: the play may still undo one turn; 1: it has; 2: the continue was taken (no undo after it).
    static constexpr const char* undoState = "undoState";
    // The saved game as it stood before the last volley (JSON), empty when there is none.
    static constexpr const char* undoPoint = "undoPoint";

    static bool UndoOn() { return PlayerPrefs::GetInt(undoOff) == 0; }
    static bool SpeedFaster() { return PlayerPrefs::GetInt(speedFaster) != 0; }
    static bool AimThroughBrick() { return PlayerPrefs::GetInt(aimThroughBrick) != 0; }
    static void Set(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }
};
