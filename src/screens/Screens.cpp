// Stand-ins of the play screen's panels: the least behaviour that keeps a play going.
#include <string>

#include "ads/ApplovinMaxController.h"
#include "pieces/ControlSound.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlContinue.h"
#include "screens/ControlEndgame.h"
#include "screens/SettingPause.h"
#include "services/FirebaseTracking.h"
#include "store/GameConfig.h"

namespace {
// Drives the play screen's panels from the back key to the next level. The continue offer counts
// down and, when it closes, sets ControlEndgame::win to false and opens the end screen, which
// reads win in OnEnable to choose its sound, text and buttons. Next and Retry clear the board, set
// the starting balls and let CallNewLevel start the play. The static BackDeviceGame::status
// follows the open panel and decides whether the back key acts.
void PlayButtonSound() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
}

// Every pooled piece off and the board container back at the origin.
void ResetPools() {
    if (auto* pools = ObjectPoolerManager::Instance()) {
        pools->OffAllObject();
        pools->transform->SetPosition({0, 0, 0});
    }
}

void SetStartBalls() {
    int i = GameConfig::levelPlaying - 1;
    // Levels count from 1 and the list from 0, so level 3 reads startBalls[2]. A level outside the
    // list leaves totalBall as it was.
    if (i >= 0 && i < int(GameControll::startBalls.size())) GameControll::totalBall = GameControll::startBalls[size_t(i)];
}
}  // namespace

// --- back key -----------------------------------------------------------------------------
void BackDeviceGame::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    GameControll* gc = GameControll::instane.get();
    if (!gc) return;
    if (status == 0) {
        gc->ButtonPause();
    } else if (status == 2 && gc->panelPause) {
        // ButContinue itself sets status to 0 and game time to 1, so nothing is left to do here.
        if (auto* pause = gc->panelPause->GetComponent<SettingPause>()) pause->ButContinue();
    }
}

// --- end of level -------------------------------------------------------------------------
void ControlEndgame::SetEndGame() {
    GameControll* gc = GameControll::instane.get();
    if (!gc) return;
    std::string key = std::to_string(GameConfig::levelPlaying);
    // The stored value can only rise: a stored 2 stays when the play earned 1 and becomes 3 when
    // it earned 3. A missing key reads as 0, so a play without stars writes nothing.
    if (PlayerPrefs::GetInt(key, 0) < gc->star) PlayerPrefs::SetInt(key, gc->star);
}

void ControlEndgame::OnEnable() {
    BackDeviceGame::status = 3;
    Vorn::Ad::ApplovinMaxController::Instance()->ShowMREC();
    bool hasNext = Resources::HasText("mapdata" + std::to_string(GameConfig::levelPlaying + 1));
    if (auto* s = ControlSound::instance()) win ? s->PlaySoundWin() : s->PlaySoundEndGameFail();
    if (txtStatus) txtStatus->SetText(win ? "won" : "lost");
    // This condition and the next are exact opposites, so one of the two buttons shows: Next after
    // a win with a level to follow, Replay after a loss or a win on the last level.
    if (butNext) butNext->SetActive(win && hasNext);
    if (butReplay) butReplay->SetActive(!win || !hasNext);
    // Calling it again for the same play changes nothing, as the stored stars are not lowered or
    // rewritten when equal.
    if (win) SetEndGame();
    if (txtStage) txtStage->SetText("Level - " + std::to_string(GameConfig::levelPlaying));
}

// First step of both Next and Retry, so the old pieces are off before CallNewLevel starts the
// play.
void ControlEndgame::ResetBoard() {
    Vorn::Ad::ApplovinMaxController::Instance()->HideMREC();
    PlayButtonSound();
    ResetPools();
}

void ControlEndgame::ButtonNext() {
    ResetBoard();
    // Comes before SetStartBalls, which reads levelPlaying: from level 4 it must take the balls of
    // level 5, at index 4.
    GameConfig::levelPlaying += 1;
    SetStartBalls();
    GameControll* gc = GameControll::instane.get();
    bool after = gc && gc->placementIntersAds == GameControll::PlacementIntersAds::AFTER;
    StartCoroutine(CallNewLevel(after ? 0.2f : 0));
}

void ControlEndgame::ButtonRetry() {
    ResetBoard();
    SetStartBalls();
    GameControll* gc = GameControll::instane.get();
    // The AFTER placement holds the new play back by 0.2 seconds; any other placement, or no game
    // object, gives 0.
    bool after = gc && gc->placementIntersAds == GameControll::PlacementIntersAds::AFTER;
    StartCoroutine(CallNewLevel(after ? 0.2f : 0));
}

Routine ControlEndgame::CallNewLevel(float time) {
    co_await WaitForSeconds(time);
    // During the wait status is still 3, which BackDeviceGame::Update ignores. It becomes 0 once
    // StartPlay has been called, and the back key can pause again.
    if (GameControll* gc = GameControll::instane.get()) gc->StartPlay();
    BackDeviceGame::status = 0;
    gameObject->SetActive(false);  // ends this routine: keep it last
}

// --- continue offer -----------------------------------------------------------------------
void ControlContinue::OnEnable() {
    isPlayAds = false;
    closing = false;
    BackDeviceGame::status = 4;
    timeBuyRuby = timeBuyRubyStart;
    Analytics::CustomEvent("game_out_of_move");
    Analytics::CustomEvent("game_out_of_move_level", {{"level_number", GameConfig::levelPlaying}});
}

void ControlContinue::Update() {
    // The clock stands still while a video is requested, so the offer cannot run out behind it.
    if (!isPlayAds) {
        timeBuyRuby -= Time::deltaTime;
        if (imgTimeRun && timeBuyRubyStart > 0) imgTimeRun->SetFillAmount(timeBuyRuby / timeBuyRubyStart);
    }
    if (timeBuyRuby <= 0 && !closing) {
        // The time stays at or below zero during the wait in ShowEndGame. This flag keeps later
        // frames from starting the routine again.
        closing = true;
        ControlEndgame::win = false;
        StartCoroutine(ShowEndGame());
    }
}

// The end screen reads win as soon as it is activated, so callers must set it before starting this
// routine.
Routine ControlContinue::ShowEndGame() {
    co_await WaitForSeconds(0.1f);
    if (panelEndgame) panelEndgame->SetActive(true);
    gameObject->SetActive(false);
}

void ControlContinue::ButtonClose() {
    PlayButtonSound();
    ControlEndgame::win = false;
    closing = true;
    StartCoroutine(ShowEndGame());
}

void ControlContinue::ButtonContinue() {
    isPlayAds = true;
    Analytics::CustomEvent("watch_video");
    GameControll::finishAdsVideo = true;
    PlayButtonSound();
    // 10 matches no branch of BackDeviceGame::Update, so the back key does nothing during the
    // video. It is set before the request, so a status set by an immediate reward is not
    // overwritten.
    BackDeviceGame::status = 10;
    Weak<ControlContinue> self(this);
    Vorn::Ad::ApplovinMaxController::Instance()->ShowRewardedAd(
        [] {
            // Nothing is captured: the reward goes to whichever game object is current, even if
            // this panel is gone.
            if (GameControll* gc = GameControll::instane.get()) gc->FinishAds();
        },
        [self] {
            // The panel is held weakly and tested, as it may be gone by now. Clearing the flag
            // restarts the countdown.
            if (ControlContinue* c = self.get()) c->isPlayAds = false;
        });
}

void ControlContinue::ButRetry() {
    Time::timeScale = 1;
    PlayButtonSound();
    // The board is emptied and the balls are set before StartPlay, so the new play does not begin
    // with leftovers.
    ResetPools();
    SetStartBalls();
    if (GameControll* gc = GameControll::instane.get()) gc->StartPlay();
    BackDeviceGame::status = 0;
    gameObject->SetActive(false);
}
