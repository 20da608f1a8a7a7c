#pragma once
// The screens' shared values that the board and the services set: whoever opens a panel sets
// what the panel reads. They live here, below the screens, so a folder under the screens sets
// them without including a screen; each screen class carries its own under its given name
// (BackDeviceGame::status, ControlEndgame::win, SettingPause::sound).

// What the play screen's back key closes: the values of BackDeviceGame::status. The status
// stays an int, as the rules number it; a value not listed here makes a press do nothing.
namespace BackStatus {
constexpr int kPlaying = 0;     // nothing open: a press pauses
constexpr int kMoreApps = 1;    // the cross-promotion panel
constexpr int kPause = 2;       // the pause panel
constexpr int kEndgame = 3;     // the end screen
constexpr int kContinue = 4;    // the continue offer
constexpr int kRetry = 5;       // the retry confirmation
constexpr int kBackTo = 6;      // the back-to-menu or back-to-level confirmation (one panel)
constexpr int kHowToPlay = 7;   // the how-to-play slides
constexpr int kLoadFailed = 8;  // the notice of a level that could not be loaded: a press goes home
constexpr int kBusy = 10;       // the play has ended and its panel is on the way: a press does nothing
}  // namespace BackStatus

struct BackDeviceGameState {
    static inline int status = BackStatus::kPlaying;
};

struct ControlEndgameState {
    static inline bool win = false;  // the outcome to show; set by whoever opens the panel
};

struct SettingPauseState {
    // The sound state the settings panels show; set from the stored switch at launch, changed
    // by SettingStart.ButtonSound.
    static inline bool sound = true;
};
