// The play screen's back key and the confirmations of the pause panel.
#include "ads/ApplovinMaxController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/BackDeviceGame.h"
#include "screens/Confirmations.h"
#include "screens/ControlContinue.h"
#include "screens/ControlEndgame.h"
#include "screens/ScreenActions.h"
#include "screens/ScreenSettings.h"
#include "screens/SettingPause.h"
#include "services/MoreAppController.h"

using namespace ScreenActions;

// Turns a press of the Escape key into one step back on the play screen, and carries out the yes
// and no answers of the confirmation panels. The shared static status picks the step. Each
// confirmation sets it in OnEnable, 5 for retry and 6 for the other two, and No puts back 2, so
// the next press continues from the pause panel. Yes either restarts the level in place or loads
// another scene.
void BackDeviceGame::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Press();
}

void BackDeviceGame::Press() {
    switch (status) {
        case BackStatus::kPlaying:
            gameControll->ButtonPause();
            status = BackStatus::kPause;
            break;
        case BackStatus::kMoreApps:
            // The panel puts back the status it found (the pause panel's, or playing).
            if (auto* more = MoreAppController::instance.get(); more && MoreAppController::isShowing)
                more->HideSmartMoreApp();
            else
                status = BackStatus::kPlaying;
            break;
        case BackStatus::kPause:
            settingPause->ButContinue();
            status = BackStatus::kPlaying;
            break;
        case BackStatus::kEndgame: controlEndgame->ButtonClose(); break;
        case BackStatus::kContinue: controlContinue->ButtonClose(); break;
        case BackStatus::kRetry:
            backToRetry->ButNo();
            status = BackStatus::kPause;
            break;
        case BackStatus::kBackTo:
            backToMenu->ButtonNo();
            status = BackStatus::kPause;
            break;
        case BackStatus::kHowToPlay:
            howToPlay->ButClose();  // back to the layer it was opened over
            break;
        case BackStatus::kLoadFailed:
            // A level that could not be loaded: back to the home screen, never out of the game.
            ResetPools();
            SceneManager::LoadScene(ScreenSettings::kHomeScene);
            break;
        default:  // busy, and anything unknown
            break;
    }
}

// --- retry --------------------------------------------------------------------------------
void BackToRetry::OnEnable() { BackDeviceGame::status = BackStatus::kRetry; }

void BackToRetry::ButRetry() {
    PlayButtonSound();
    // Activation runs OnEnable, which gives the back key to this panel.
    gameObject->SetActive(true);
}

void BackToRetry::ButYes() { Retry(); }

void BackToRetry::Retry() {
    RestartLevel();
    // The pause panel goes with its confirmation: the new play must not sit under it.
    Vorn::Ad::ApplovinMaxController::Instance()->HideMREC();
    panelPause->SetActive(false);
    gameObject->SetActive(false);
}

void BackToRetry::ButNo() {
    BackDeviceGame::status = BackStatus::kPause;
    gameObject->SetActive(false);
}

// --- back to the level list ---------------------------------------------------------------
void BackToLevel::OnEnable() { BackDeviceGame::status = BackStatus::kBackTo; }

void BackToLevel::ButtonYes() {
    // The time scale is static and belongs to no panel, so the value left by the pause could
    // otherwise carry over into the next scene.
    Time::timeScale = 1;
    PlayButtonSound();
    ResetPools();
    SetStartBalls();
    SceneManager::LoadScene(ScreenSettings::kHomeScene);
}

void BackToLevel::ButtonNo() {
    PlayButtonSound();
    BackDeviceGame::status = BackStatus::kPause;
    gameObject->SetActive(false);
}

// --- back to the menu ---------------------------------------------------------------------
void BackToMenu::OnEnable() { BackDeviceGame::status = BackStatus::kBackTo; }

void BackToMenu::ButtonYes() {
    Time::timeScale = 1;
    PlayButtonSound();
    // With false the pieces go off but the board container keeps its position, unlike in
    // BackToLevel::ButtonYes.
    ResetPools(false);
    SceneManager::LoadScene(ScreenSettings::kEntryScene);
}

void BackToMenu::ButtonNo() {
    PlayButtonSound();
    BackDeviceGame::status = BackStatus::kPause;
    gameObject->SetActive(false);
}
