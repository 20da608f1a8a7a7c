// The continue offer.
#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ApplovinMaxController.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphics.h"
#include "play/PlayMode.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlContinue.h"
#include "screens/ControlEndgame.h"
#include "screens/NoVideoNotice.h"
#include "screens/ScreenActions.h"
#include "services/FirebaseTracking.h"

using namespace ScreenActions;

// The panel is hidden and shown again as one object, so the flags of the last offer must be
// cleared: a `closing` left true would stop the countdown and every button.
void ControlContinue::OnEnable() {
    isPlayAds = false;
    closing = false;
    BackDeviceGame::status = BackStatus::kContinue;
    timeBuyRuby = timeBuyRubyStart;
    imgTimeRun->SetFillAmount(1);
    ShowSeconds();
    if (PlayMode* mode = PlayMode::Active()) {
        Analytics::CustomEvent(std::string(mode->Name()) + "_out_of_move");
    } else {
        Analytics::CustomEvent("game_out_of_move");
        Analytics::CustomEvent("game_out_of_move_level", {{"level_number", GameConfig::levelPlaying}});
    }
}

void ControlContinue::Update() {
    if (!isPlayAds && !closing) {
        timeBuyRuby -= Time::deltaTime;
        // A start of 0 would divide by zero here; it closes the offer on the first Update instead.
        // With 5 seconds to start and 2 left the fill is 0.4.
        if (timeBuyRubyStart > 0) imgTimeRun->SetFillAmount(timeBuyRuby / timeBuyRubyStart);
    }
    ShowSeconds();
    // `closing` is raised before the routine starts, so the frames of its short wait do not start
    // a second one.
    if (timeBuyRuby <= 0 && !closing) {
        closing = true;
        ControlEndgame::win = false;
        StartCoroutine(ShowEndGame());
    }
}

void ControlContinue::ShowSeconds() {
    // Rounded up, so 4.2 shows 5 and 0.3 still shows 1; the last frame's negative rest shows 0.
    if (txtTime) txtTime->SetText(std::to_string(std::max(0, int(std::ceil(timeBuyRuby)))));
}

Routine ControlContinue::ShowEndGame() {
    co_await WaitForSeconds(0.1f);
    panelEndgame->SetActive(true);
    gameObject->SetActive(false);  // ends this routine: keep it last
}

void ControlContinue::ButtonClose() {
    if (closing) return;
    PlayButtonSound();
    ControlEndgame::win = false;
    closing = true;
    StartCoroutine(ShowEndGame());
}

void ControlContinue::ButtonContinue() {
    if (closing) return;
    PlayButtonSound();
    // No video loaded: the offer stays as it is, its countdown running, the back key working.
    if (noVideo && !noVideo->VideoReady()) return;
    // Holds the countdown while the video is asked for and shown, so the offer cannot run out
    // behind it.
    isPlayAds = true;
    Analytics::CustomEvent("watch_video");
    GameControll::finishAdsVideo = true;
    // Busy before the request: a reward granted at once must leave the status it sets.
    BackDeviceGame::status = BackStatus::kBusy;
    // The answer may come after this panel is gone, so the callback holds it weakly. The second
    // callback lets the countdown go on from where it stood.
    Weak<ControlContinue> self(this);
    Vorn::Ad::ApplovinMaxController::Instance()->ShowRewardedAd(
        [] {
            if (GameControll* gc = GameControll::instane.get()) gc->FinishAds();
        },
        [self] {
            if (ControlContinue* c = self.get()) c->isPlayAds = false;
        });
}

void ControlContinue::ButRetry() {
    if (closing) return;
    RestartLevel();
    gameObject->SetActive(false);
}
