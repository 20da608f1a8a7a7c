/*
 * Shows a line for a while when no rewarded video is loaded, counting down in real time so that a
 * paused game still hides it.
 */
#include "screens/NoVideoNotice.h"

#include "ads/ApplovinMaxController.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"

bool NoVideoNotice::VideoReady() {
    if (Vorn::Ad::ApplovinMaxController::Instance()->RewardedAdReady()) return true;
    // A repeated press starts the full time again.
    left = kSeconds;
    if (line) line->gameObject->SetActive(true);
    return false;
}

bool NoVideoNotice::Showing() const { return line && line->gameObject->activeSelf(); }

void NoVideoNotice::OnEnable() {
    left = 0;
    if (line) line->gameObject->SetActive(false);
}

void NoVideoNotice::Update() {
    if (left <= 0) return;
    left -= Time::unscaledDeltaTime;
    if (left <= 0 && line) line->gameObject->SetActive(false);
}
