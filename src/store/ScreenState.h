#pragma once
// The screens' shared values that the board and the services set: whoever opens a panel sets
// what the panel reads. They live here, below the screens, so a folder under the screens sets
// them without including a screen; each screen class carries its own under its given name
// (BackDeviceGame::status, ControlEndgame::win, SettingPause::sound).

struct BackDeviceGameState {
    // 0 playing, 1 cross-promotion, 2 pause, 3 end screen, 4 continue offer, 5 retry
    // confirmation, 6 back-to-menu or back-to-level confirmation, 7 how-to-play, 8 the notice
    // of a level that could not be loaded, 10 busy.
    static inline int status = 0;
};

struct ControlEndgameState {
    static inline bool win = false;  // the outcome to show; set by whoever opens the panel
};

struct SettingPauseState {
    // The sound state the settings panels show; set from the stored switch at launch, changed
    // by SettingStart.ButtonSound.
    static inline bool sound = true;
};
