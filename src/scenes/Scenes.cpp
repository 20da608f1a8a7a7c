#include "scenes/Scenes.h"

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "platform/core/Scene.h"
#include "play/GameControll.h"
#include "scenes/SceneSettings.h"
#include "scenes/Templates.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"
#include "screens/SettingPause.h"
#include "services/MoreAppController.h"
#include "store/GameConfig.h"

namespace {
// The entry scene's loading step: it moves on to the play scene at its first frame.
class EntryLoader : public Component {
public:
    void Start() override { SceneManager::LoadScene(SceneSettings::kPlayScene); }
};
}  // namespace

void BuildEntryScene() {
    Instantiate(Templates::SoundPlayer());  // a second copy removes itself
    BuildEntryServices();
    GameObject::Create("Loading")->AddComponent<EntryLoader>();
}

void RegisterScenes() {
    SceneManager::Register(SceneSettings::kEntryScene, "Loading", BuildEntryScene);
    SceneManager::Register(SceneSettings::kPlayScene, "Play", BuildPlayScene);
}

void ResetGameStatics() {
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
    BackDeviceGame::status = 0;
    SettingPause::sound = true;
    RemoteSettingsHandler::remoteSettingsHandler.reset();
    MoreAppController::instance.reset();
    ResetServiceStatics();
    GameConfig::Reset();
    GameHelper::Reset();
}
