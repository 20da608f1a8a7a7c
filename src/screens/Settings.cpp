// Pause, settings, sound buttons, the how-to-play slide show and the settings slide.
#include <algorithm>
#include <string>

#include "ads/ApplovinMaxController.h"
#include "pieces/ControlSound.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "screens/BackDeviceGame.h"
#include "screens/ScreenActions.h"
#include "screens/ScreenSettings.h"
#include "screens/SettingPause.h"
#include "store/DBController.h"
#include "store/Strings.h"

using ScreenActions::PlayButtonSound;

namespace {
void ShowSound(bool on, Image* img, Text* text, Sprite* soundOn, Sprite* soundOff) {
    img->SetSprite(on ? soundOn : soundOff);
    Localize(text, on ? Str::SoundOn : Str::SoundOff);
}
}  // namespace

// --- pause --------------------------------------------------------------------------------
void SettingPause::OnEnable() {
    // The ad shown here stays up under the how-to-play slides; the continue, level select and menu
    // buttons take it down before they leave the panel.
    Vorn::Ad::ApplovinMaxController::Instance()->ShowMREC();
    ShowSound(sound, imgSound, textSound, soundOn, soundOff);
}

void SettingPause::ButContinue() {
    Vorn::Ad::ApplovinMaxController::Instance()->HideMREC();
    PlayButtonSound();
    BackDeviceGame::status = BackStatus::kPlaying;
    Time::timeScale = 1;
    gameObject->SetActive(false);
}

void SettingPause::ButHowtoPlay() {
    PlayButtonSound();
    panelHowtoPlay->SetActive(true);
}

void SettingPause::ButLevelSelect() {
    Vorn::Ad::ApplovinMaxController::Instance()->HideMREC();
    PlayButtonSound();
    panelBackToLevel->SetActive(true);
}

void SettingPause::ButtonMenu() {
    Vorn::Ad::ApplovinMaxController::Instance()->HideMREC();
    // Time scale is global and would carry over into the next scene, so it goes back to 1 before
    // loading.
    Time::timeScale = 1;
    PlayButtonSound();
    ScreenActions::ResetPools(false);
    SceneManager::LoadScene(ScreenSettings::kEntryScene);
}

// --- settings -----------------------------------------------------------------------------
void SettingStart::OnEnable() { ShowSound(SettingPause::sound, imgSound, textSound, soundOn, soundOff); }

void SettingStart::ButtonSound() {
    // The click sounds only while the sound is still on: switching off clicks, on is silent.
    PlayButtonSound();
    ControlSound* s = ControlSound::instance();
    // The branch goes by SettingPause::sound, while MenuSound goes by the stored setting. The flag
    // is flipped last, and the picture and label are given the new value directly.
    if (SettingPause::sound) {
        ShowSound(false, imgSound, textSound, soundOn, soundOff);
        if (s) s->OffSound();
        SettingPause::sound = false;
    } else {
        ShowSound(true, imgSound, textSound, soundOn, soundOff);
        if (s) s->OnSound();
        SettingPause::sound = true;
    }
}

void SettingStart::ButtonClose() { (panelSetting ? panelSetting : gameObject)->SetActive(false); }

void MenuSound::Start() { soundImg->SetSprite(DBController::Instance()->MUSIC_STATUS() ? soundOn : soundOff); }

// The stored setting is read again at each press, so the button keeps no state of its own.
// SettingPause::sound is left as it is.
void MenuSound::SoundCheck() {
    PlayButtonSound();
    ControlSound* s = ControlSound::instance();
    if (DBController::Instance()->MUSIC_STATUS()) {
        if (s) s->OffSound();
        soundImg->SetSprite(soundOff);
    } else {
        if (s) s->OnSound();
        soundImg->SetSprite(soundOn);
    }
}

// --- how to play --------------------------------------------------------------------------
void HowtoPlay::OnEnable() {
    state = 1;
    ShowPage();
    // Closing returns to the layer it was opened over: the pause panel, or the bare board when
    // it opened by itself.
    statusUnder_ = BackDeviceGame::status == BackStatus::kHowToPlay ? 2 : BackDeviceGame::status;
    // Overwritten only after the old status has been read. If it was how-to-play already, 2 is
    // kept instead, since ButClose would otherwise restore the status of the slides it has just
    // closed.
    BackDeviceGame::status = BackStatus::kHowToPlay;
}

// Pages count from 1 and the vectors from 0: with five pages, state 5 shows tutos[4] and "5/5",
// hides Next and shows the optional closing button. Hiding Previous on page 1 and Next on the last
// page is what keeps state in range, because ButNext and ButPrevious do not check it.
void HowtoPlay::ShowPage() {
    const int count = int(tutos.size());
    if (state >= 1 && state <= count) imgSlide->SetSprite(tutos[size_t(state - 1)]);
    text->SetText(std::to_string(state) + "/" + std::to_string(count));
    if (caption) {
        // There may be fewer captions than pages; a page without one clears the text, or the
        // caption of the page before would stay.
        if (state >= 1 && state <= int(captions.size()))
            Localize(caption, captions[size_t(state - 1)]);
        else
            Localize(caption, [] { return std::string(); });
    }
    for (size_t i = 0; i < pageMarks.size(); ++i)
        if (pageMarks[i]) pageMarks[i]->SetActive(int(i) + 1 == state);
    butPrevious->SetActive(state > 1);
    butNext->SetActive(state != count);
    if (butGotIt) butGotIt->SetActive(state == count);
}

void HowtoPlay::ButNext() {
    PlayButtonSound();
    ++state;
    ShowPage();
}

void HowtoPlay::ButPrevious() {
    PlayButtonSound();
    --state;
    ShowPage();
}

void HowtoPlay::ButClose() {
    PlayButtonSound();
    BackDeviceGame::status = statusUnder_;
    gameObject->SetActive(false);
    // The pointer is cleared before the object opens, so closing the slides another time does not
    // open it again.
    if (GameObject* next = openOnClose) {
        openOnClose = nullptr;
        next->SetActive(true);
    }
}

// --- settings slide -----------------------------------------------------------------------
Vector3 PanelSettingMove::Position() const {
    // A panel with a RectTransform is measured by its anchored position, another by its local
    // position. SetPosition makes the same choice, so a position read here can be stepped and
    // written back.
    if (auto* rt = gameObject->GetComponent<RectTransform>()) {
        Vector2 p = rt->anchoredPosition();
        return {p.x, p.y, 0};
    }
    return transform->localPosition();
}

void PanelSettingMove::SetPosition(Vector3 p) {
    if (auto* rt = gameObject->GetComponent<RectTransform>())
        rt->SetAnchoredPosition({p.x, p.y});
    else
        transform->SetLocalPosition(p);
}

void PanelSettingMove::OnEnable() { StartCoroutine(SlideIn()); }

void PanelSettingMove::Move() {
    // SlideIn may still be running; it would pull the panel toward target while SlideOut pulls it
    // toward posStart.
    StopAllCoroutines();
    StartCoroutine(SlideOut());
}

namespace {
// Returns `to` itself once it is within one step, so the slides can compare positions exactly to
// know they have arrived. At speed 800 and frames of 0.05 s a step is 40: over a distance of 500,
// twelve steps cover 480 and the thirteenth lands on the end. A zero length returns before the
// division.
Vector3 StepToward(Vector3 from, Vector3 to, float maxStep) {
    Vector3 d = to - from;
    float len = d.magnitude();
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}
}  // namespace

Routine PanelSettingMove::SlideIn() {
    // The start is wherever the panel stands when it is enabled. SlideOut brings it back there
    // before hiding it, so the next opening slides over the same stretch.
    posStart = Position();
    target = posStart + Vector3(distance, 0, 0);
    while (Position() != target) {
        co_await NextFrame();
        SetPosition(StepToward(Position(), target, speed * Time::deltaTime));
    }
}

Routine PanelSettingMove::SlideOut() {
    while (true) {
        if (Position() == posStart) {
            // Already home when called there: nothing to hide.
            co_return;
        }
        co_await NextFrame();
        SetPosition(StepToward(Position(), posStart, speed * Time::deltaTime));
        if (Position() == posStart) {
            panelSetting->SetActive(false);
            co_return;
        }
    }
}
