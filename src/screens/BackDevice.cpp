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

void BackDeviceGame::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Press();
}

void BackDeviceGame::Press() {
    switch (status) {
        case 0:
            gameControll->ButtonPause();
            status = 2;
            break;
        case 1:  // the panel puts back the status it found (the pause panel's, or 0)
            if (auto* more = MoreAppController::instance.get(); more && MoreAppController::isShowing)
                more->HideSmartMoreApp();
            else
                status = 0;
            break;
        case 2:
            settingPause->ButContinue();
            status = 0;
            break;
        case 3:
            controlEndgame->ButtonClose();
            break;
        case 4:
            controlContinue->ButtonClose();
            break;
        case 5:
            backToRetry->ButNo();
            status = 2;
            break;
        case 6:
            backToMenu->ButtonNo();
            status = 2;
            break;
        case 7:
            howToPlay->ButClose();  // back to the layer it was opened over
            break;
        case 8:  // a level that could not be loaded: back to the home screen, never out of the game
            ResetPools();
            SceneManager::LoadScene(ScreenSettings::kHomeScene);
            break;
        default:  // 10 (busy) and anything unknown
            break;
    }
}

// --- retry --------------------------------------------------------------------------------
void BackToRetry::OnEnable() { BackDeviceGame::status = 5; }

void BackToRetry::ButRetry() {
    PlayButtonSound();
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
    BackDeviceGame::status = 2;
    gameObject->SetActive(false);
}

// --- back to the level list ---------------------------------------------------------------
void BackToLevel::OnEnable() { BackDeviceGame::status = 6; }

void BackToLevel::ButtonYes() {
    Time::timeScale = 1;
    PlayButtonSound();
    ResetPools();
    SetStartBalls();
    SceneManager::LoadScene(ScreenSettings::kHomeScene);
}

void BackToLevel::ButtonNo() {
    PlayButtonSound();
    BackDeviceGame::status = 2;
    gameObject->SetActive(false);
}

// --- back to the menu ---------------------------------------------------------------------
void BackToMenu::OnEnable() { BackDeviceGame::status = 6; }

void BackToMenu::ButtonYes() {
    Time::timeScale = 1;
    PlayButtonSound();
    ResetPools(false);
    SceneManager::LoadScene(ScreenSettings::kEntryScene);
}

void BackToMenu::ButtonNo() {
    PlayButtonSound();
    BackDeviceGame::status = 2;
    gameObject->SetActive(false);
}
