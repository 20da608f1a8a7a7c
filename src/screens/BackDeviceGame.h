#pragma once
// The device back key on the play screen: it closes the open layer, one per press. Each panel
// sets `status` (a BackStatus, store/ScreenState.h) when it opens; the table of what a press
// does is in Press.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"
#include "store/ScreenState.h"

class GameControll;
class SettingPause;
class ControlEndgame;
class ControlContinue;
class BackToMenu;
class BackToRetry;
class HowtoPlay;

class BackDeviceGame : public Component, public BackDeviceGameState {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("gameControll", gameControll);
        w.Need("settingPause", settingPause);
        w.Need("controlEndgame", controlEndgame);
        w.Need("controlContinue", controlContinue);
        w.Need("backToMenu", backToMenu);
        w.Need("backToRetry", backToRetry);
        w.Need("howToPlay", howToPlay);
    }
    GameControll* gameControll = nullptr;
    SettingPause* settingPause = nullptr;
    ControlEndgame* controlEndgame = nullptr;
    ControlContinue* controlContinue = nullptr;
    BackToMenu* backToMenu = nullptr;
    BackToRetry* backToRetry = nullptr;
    HowtoPlay* howToPlay = nullptr;  // BackStatus::kBackTo serves two confirmations: one panel carries both

    void Awake() override { status = BackStatus::kPlaying; }
    void Update() override;
    // What one press does in the current status (Update calls it on a key press).
    void Press();
};
