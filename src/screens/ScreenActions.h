#pragma once
// Steps every screen takes the same way: the button sound, the board handed back to the
// pools, a level's starting balls.
#include "pieces/ControlSound.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Time.h"
#include "play/GameControll.h"
#include "screens/BackDeviceGame.h"
#include "store/GameConfig.h"

namespace ScreenActions {

inline void PlayButtonSound() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
}

// Every pooled piece off; with `toOrigin` the board container back at the world origin.
inline void ResetPools(bool toOrigin = true) {
    if (auto* pools = ObjectPoolerManager::Instance()) {
        pools->OffAllObject();
        if (toOrigin) pools->transform->SetPosition({0, 0, 0});
    }
}

// totalBall = the starting balls of the level being played.
inline void SetStartBalls() { GameControll::totalBall = GameControll::StartBallsOf(GameConfig::levelPlaying); }

// The level again from its map, from a panel over the play: game time on, the button sound,
// the board reset, the level's starting balls; the back key then pauses the new play.
inline void RestartLevel() {
    Time::timeScale = 1;
    PlayButtonSound();
    ResetPools();
    SetStartBalls();
    if (GameControll* gc = GameControll::instane.get()) gc->StartPlay();
    BackDeviceGame::status = BackStatus::kPlaying;
}

}  // namespace ScreenActions
