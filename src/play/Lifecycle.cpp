// Level start and lifecycle: registration, the scene start, the layout, the next or
// repeated level, the pause, the continue and the quit check.
#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "modes/PlayRecords.h"
#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Notice.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "services/FirebaseTracking.h"
#include "services/MoreAppController.h"
#include "store/DBController.h"
#include "store/DataString.h"
#include "store/GameConfig.h"
#include "store/Levels.h"
#include "store/MapText.h"
#include "store/ScreenState.h"
#include "store/Strings.h"

namespace {
ControlSound* Sound() { return ControlSound::instance(); }

RemoteSettingsHandler* Remote() { return RemoteSettingsHandler::remoteSettingsHandler.get(); }

void ShowBanner() { Vorn::Ad::ApplovinMaxController::Instance()->ShowBanner(); }

// The stars of the controller in use kept as the level's best, as the end screen's SetEndGame.
void StoreBestStars() {
    if (GameControll* gc = GameControll::instane.get()) Levels::RecordStars(GameConfig::levelPlaying, gc->star);
}

std::vector<int> ReadBallStarting() { return MapText::ReadBallStarting(Resources::LoadText("ball_starting")); }
}  // namespace

int RoundHalfEven(float v) { return int(std::nearbyint(v)); }

// --- creation -----------------------------------------------------------------------------
void GameControll::Awake() {
    if (!instane) instane = this;
    // A first play's defaults: one transaction, one write to disk.
    PlayerPrefs::Transaction t;
    if (!PlayerPrefs::HasKey(DataString::levelUnlock)) PlayerPrefs::SetInt(DataString::levelUnlock, 1);
    if (!PlayerPrefs::HasKey("1")) PlayerPrefs::SetInt("1", 0);
    t.Commit();
}

void GameControll::OnDestroy() {
    if (instane.get() == this) instane.reset();
}

void GameControll::CountPlay() {
    GameHelper::startTime = RoundHalfEven(Time::time);
    GameHelper::gamePlayNum += 1;
    DBController::Instance()->CountGamePlay();
}

void GameControll::ShowStartEffect() {
    ObjectPoolerManager* pools = BV_EXPECT(ObjectPoolerManager::Instance());
    if (pools && BV_EXPECT(pools->effectStartPooler)) pools->effectStartPooler->Spawn({0, 0, 0});
}

void GameControll::BeginPlay() {
    CountPlay();
    slMoveNext = 0;
    moveTime = 0;  // advances of this play only
    CheckGameEndFail::checkWatchedVideos = false;
    firstLoaded = true;
    imgRunStar->SetFillAmount(0);
    shotBall = false;
}

void GameControll::PlayStartSounds() {
    if (auto* s = Sound()) {
        s->PlayBGMusic(true);  // the end sounds of an earlier play stopped it
        s->PlaySoundStart();
    }
}

void GameControll::PlaceLaunch(Vector2 at) {
    posBallFirst = at;
    BallControll::posEnd = at;
    // A play left in the middle of a volley must not hand its speed-up to the next one.
    BallControll::duplicate = 1;
}

void GameControll::SpawnBoard() {
    GetPositionSpawnItem();
    SpawnItemFirst();
    CalculateMaxScore();
    SetStar();
}

int GameControll::StartBallsOf(int level) {
    int64_t i = int64_t(level) - 1;
    if (i < 0 || i >= int64_t(startBalls.size())) {
        Log::Error("ball_starting has no line for level " + std::to_string(level));
        return startBalls.empty() ? 1 : startBalls.back();
    }
    return startBalls[size_t(i)];
}

// --- the scene start ----------------------------------------------------------------------
void GameControll::Start() {
    const bool firstEntry = !firstLoaded;  // the first play scene of this run
    Invoke(ShowBanner, PlaySettings::kFirstBannerDelay);
    BeginPlay();
    vectorUnit = {0, Yspace + PlaySettings::kBoardStep};

    try {
        startBalls = ReadBallStarting();
    } catch (const AssetError& e) {  // no level can start without it
        startBalls.clear();
        LevelLoadFailed(e.what());
        return;
    }

    if (GameObject* board = GameObject::Find("ObjectPooling")) ObjectPooling = board->transform;
    PlayStartSounds();

    if (PlayMode* mode = PlayMode::Active()) {
        ShowStartEffect();
        totalBall = mode->StartBalls();
        if (!ResumeMode(*mode)) return;
    } else if (GameConfig::levelPlaying != 0) {
        ShowStartEffect();
        totalBall = StartBallsOf(GameConfig::levelPlaying);
        if (!LayOut()) return;
    } else {
        // Home's Play comes here on every press: the panel opens at the first entry of the run only.
        if (firstEntry) Invoke([this] { ShowMoreAppWhenFree(); }, PlaySettings::kMoreAppDelay);
        ShowStartEffect();
        GameConfig::levelPlaying = Levels::Unlocked();
        totalBall = StartBallsOf(GameConfig::levelPlaying);
        if (PlayerPrefs::GetInt(DataString::playing) != 0) {
            if (!Resume()) return;
        } else if (!LayOut()) {
            return;
        }
    }
    ScenePlayStart();
}

// The cross-promotion panel never takes a drag in progress nor covers another layer: it waits
// until the player's finger is up and the bare board shows. The panel sets the back-key status
// itself, and only when it really opens.
void GameControll::ShowMoreAppWhenFree() {
    RemoteSettingsHandler* remote = Remote();
    if (!remote || !remote->display_home_ads) return;
    if (down || shootBySlider || Input::GetMouseButton(0) || BackDeviceGameState::status != BackStatus::kPlaying) {
        Invoke([this] { ShowMoreAppWhenFree(); }, PlaySettings::kMoreAppRetry);
        return;
    }
    if (MoreAppController* more = MoreAppController::instance.get()) more->ShowSmartMoreApp();
}

bool GameControll::LayOut() {
    boardLaidOut = false;
    try {
        Init();
    } catch (const AssetError& e) {
        LevelLoadFailed(e.what());
        return false;
    }
    boardLaidOut = true;
    return true;
}

void GameControll::LevelLoadFailed(const std::string& why) {
    boardLaidOut = false;
    endTurn = false;
    StopAllCoroutines();
    boardAdvancing = false;
    std::string line = "level " + std::to_string(GameConfig::levelPlaying) + " could not be loaded: " + why;
    if (Application::isBatchMode) {
        Application::Fail(line);
        return;
    }
    Log::Error(line);
    groupShootBall->SetActive(false);
    groupBallComeBack->SetActive(false);
    Localize(txtLoadFailed,
             [level = GameConfig::levelPlaying] { return Tr(Str::LevelNNotLoaded, {std::to_string(level)}); });
    bool back = GameConfig::levelPlaying > 1 && !startBalls.empty();
    if (Text* label = butLoadFailedBack->GetComponentInChildren<Text>(true))
        Localize(label, [back, level = std::min(GameConfig::levelPlaying - 1, Levels::Last())] {
            return back ? Tr(Str::PlayLevelN, {std::to_string(level)}) : Tr(Str::Quit);
        });
    panelLoadFailed->SetActive(true);
    BackDeviceGameState::status = BackStatus::kLoadFailed;
}

void GameControll::ButtonLoadFailedBack() {
    if (auto* s = Sound()) s->PlaySoundButton();
    panelLoadFailed->SetActive(false);
    if (GameConfig::levelPlaying <= 1 || startBalls.empty()) {
        Application::Quit();
        return;
    }
    GameConfig::levelPlaying = std::min(GameConfig::levelPlaying - 1, Levels::Last());
    if (auto* pools = BV_EXPECT(ObjectPoolerManager::Instance())) {
        pools->OffAllObject();
        pools->transform->SetPosition({0, 0, 0});
    }
    StartPlay();
}

void GameControll::ScenePlayStart() {
    unlockedBeforeWin = 0;
    PlayMode* mode = PlayMode::Active();
    tutorial->SetActive(!mode && GameConfig::levelPlaying == 1);
    // An endless run has no top score: no score bar and no stars over it.
    const bool stars = !(mode && mode->Endless());
    if (Transform* bar = imgRunStar->transform->parent()) bar->gameObject->SetActive(stars);
    for (EffectStar* s : {effectStar1, effectStar2, effectStar3}) s->gameObject->SetActive(stars);
    endTurn = true;
    int64_t balls = totalBall;
    if (RemoteSettingsHandler* remote = Remote()) balls += remote->ball_bonus;
    // A level always starts with at least one ball, whatever the table and the bonus say.
    totalBall = Levels::InRange(balls, 1, Levels::kMaxBalls, "balls at the level start");
    SaveResumable();
    if (mode) {
        Analytics::CustomEvent(std::string(mode->Name()) + "_play");
    } else {
        Analytics::CustomEvent("game_play");
        Analytics::CustomEvent("game_play_level", {{"level_number", GameConfig::levelPlaying}});
    }
    SetAdsAfterOrBefore();
}

// --- layout -------------------------------------------------------------------------------
void GameControll::Init() {
    Localize(txtStage, [level = GameConfig::levelPlaying] {
        PlayMode* m = PlayMode::Active();
        return m ? m->Title() : Tr(Str::LevelN, {std::to_string(level)});
    });
    PlaceLaunch({0, PieceSettings::kLaunchLineY});
    x2->SetActive(false);
    ShowMarkersAtLaunch();
    score = 0;
    star = 0;
    undoState = 0;  // a new play may undo one turn
    undoPoint.clear();
    undoTaken.clear();
    StopAllCoroutines();
    boardAdvancing = false;
    LoadDataMap();
    SpawnBoard();
}

void GameControll::ShowMarkersAtLaunch() {
    Vector2 p = BallControll::posEnd;
    ballImageStart->transform->SetPosition({p.x, p.y, 0});
    ballImageStart->SetActive(true);
    txtSllBallStart->SetText("x" + std::to_string(totalBall));
    txtSllBallStart->gameObject->SetActive(true);
    ballImageEnd->SetActive(false);
}

// --- the next or repeated level -----------------------------------------------------------
void GameControll::StartPlay() {
    int every = FirebaseRemoteConfigController::Instance()->NumInterAdsAfterGameSession();
    if (every != 0 && GameHelper::gamePlayNum % every == 0)
        Vorn::Ad::ApplovinMaxController::Instance()->ShowInterstitial([] {});
    if (firstLoaded) Invoke(ShowBanner, PlaySettings::kNextBannerDelay);
    BeginPlay();
    PlayStartSounds();
    dangreous->SetActive(false);
    if (Transform* parent = dangreous->transform->parent()) parent->gameObject->SetActive(true);
    groupBallComeBack->SetActive(false);
    groupShootBall->SetActive(true);
    ShowStartEffect();
    if (PlayMode* mode = PlayMode::Active()) {
        mode->Restart();
        totalBall = mode->StartBalls();
    } else {
        totalBall = StartBallsOf(GameConfig::levelPlaying);
    }
    if (!LayOut()) return;
    ScenePlayStart();
}

void GameControll::SetAdsAfterOrBefore() {
    RemoteSettingsHandler* remote = Remote();
    int before = remote ? remote->inters_ads_before_ratio : 50;
    int after = remote ? remote->inters_ads_after_ratio : 50;
    int sum = before + after;
    int r = sum > 0 ? Random::Range(0, sum) : 0;
    placementIntersAds = r >= before ? PlacementIntersAds::AFTER : PlacementIntersAds::BEFORE;
}

void GameControll::RecordWin() {
    if (PlayMode* mode = PlayMode::Active()) {
        mode->Finished(*this, true);
        return;
    }
    if (unlockedBeforeWin == 0) unlockedBeforeWin = Levels::Unlocked();
    PlayerPrefs::Transaction t;
    Levels::RecordUnlock(GameConfig::levelPlaying);
    // The best stars land with the unlock: killed before the end screen stores them, the won
    // level would show none.
    if (star > 0) PlayerPrefs::RaiseInt(std::to_string(GameConfig::levelPlaying), star);
    PlayerPrefs::SetInt(DataString::playing, 0);
    PlayRecords::Flush();
    t.Commit();
}

void GameControll::AwaitWinScreen() {
    ControlEndgameState::win = true;
    BackDeviceGameState::status = BackStatus::kBusy;
}

void GameControll::KeepWin() {
    RecordWin();
    StoreBestStars();
}

// --- pause, continue, win, quit -----------------------------------------------------------
void GameControll::ButtonPause() {
    if (auto* s = Sound()) s->PlaySoundButton();
    BackDeviceGameState::status = BackStatus::kPause;
    if (boardLaidOut && LevelCleared()) KeepWin();
    panelPause->SetActive(true);
    Time::timeScale = 0;
}

void GameControll::FinishAds() {
    panelEndgame->SetActive(false);
    panelContinue->SetActive(false);
    dangreous->SetActive(false);
    shotBall = false;
    CheckGameEndFail::checkWatchedVideos = true;
    // No undo once the continue was taken: stored with the move-up's save.
    undoState = 2;
    undoPoint.clear();
    undoTaken.clear();
    BackDeviceGameState::status = BackStatus::kPlaying;
    if (auto* s = Sound()) s->PlayBGMusic(true);
    StartCoroutine(ObjectMoveUp());
}

void GameControll::SkipAds() {
    ControlEndgameState::win = false;
    panelEndgame->SetActive(true);
    dangreous->SetActive(false);
}

void GameControll::WinGame() {
    RecordWin();
    AwaitWinScreen();
    panelEndgame->SetActive(true);
}

void GameControll::OnApplicationQuit() {
    // Only a level that was laid out and then cleared is a win: a failed load leaves an empty board.
    if (!boardLaidOut || !LevelCleared()) return;
    KeepWin();
    ControlEndgameState::win = true;
}
