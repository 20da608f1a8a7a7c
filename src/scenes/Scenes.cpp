/*
 * Registers the scene builders, builds the entry scene and puts the game's shared statics back to
 * their starting values. BuildEntryScene makes the sound player and the services first, then
 * copies the stored settings into the statics, and opens the entry screen last, so that screen is
 * built with the settings already in place. ResetGameStatics works on statics alone and builds
 * nothing.
 */
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "modes/ModeLaunch.h"
#include "modes/PlayRecords.h"
#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/Item.h"
#include "platform/core/Scene.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "scenes/SceneSettings.h"
#include "scenes/Templates.h"
#include "screens/AccessSettings.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"
#include "screens/SettingPause.h"
#include "screens/StartGame.h"
#include "services/MoreAppController.h"
#include "store/ColourOptions.h"
#include "store/DBController.h"
#include "store/GameConfig.h"

void BuildEntryScene() {
    Instantiate(Templates::SoundPlayer());  // a second copy removes itself
    BuildEntryServices();
    // The panels show the stored sound switch from the start, so they never read "Sound On"
    // over a silent game.
    SettingPause::sound = DBController::Instance()->MUSIC_STATUS();
    Item::markBands = ColourOptions::ColourBlind();
    AccessSettings::ApplyStored();
    EntryScreen();
}

void RegisterScenes() {
    SceneManager::Register(SceneSettings::kEntryScene, "Loading", BuildEntryScene);
    SceneManager::Register(SceneSettings::kPlayScene, "Play", BuildPlayScene);
    SceneManager::Register(SceneSettings::kHomeScene, "Start", BuildHomeScene);
}

// A new static is not picked up by itself: it needs a line here, or in one of the reset functions
// called below, or its value carries over into the next run.
void ResetGameStatics() {
    PressGuard::raised = 0;
    GameControll::eventBallComeBack.Clear();
    GameControll::eventX2.Clear();
    GameControll::instane.reset();
    GameControll::totalBall = 0;
    GameControll::startBalls.clear();
    GameControll::keysDim.clear();
    GameControll::firstLoaded = false;
    GameControll::finishAdsVideo = false;
    BallControll::ResetStatics();
    CheckGameEndFail::checkWatchedVideos = false;
    ControlEndgame::win = false;
    BackDeviceGame::status = BackStatus::kPlaying;
    // This holds only until BuildEntryScene copies the stored switch over it.
    SettingPause::sound = true;
    SelectLevel::levelUnlock = 1;
    BackDeviceStart::status = StartBackStatus::kNothing;
    StartGame::openLevel = 0;
    RemoteSettingsHandler::remoteSettingsHandler.reset();
    MoreAppController::instance.reset();
    ResetServiceStatics();
    GameConfig::Reset();
    GameHelper::Reset();
    PlayMode::Clear();
    ModeLaunch::Reset();
    PlayRecords::Reset();
}
