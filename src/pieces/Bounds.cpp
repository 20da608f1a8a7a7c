#include "pieces/Bounds.h"

#include "pieces/ControlSound.h"
#include "pieces/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "store/AccessOptions.h"
#include "store/DataString.h"
#include "store/ScreenState.h"

Routine CheckGameEndFail::ShowEndgame(float delay) {
    co_await WaitForSeconds(delay);
    panelEndgame->SetActive(true);
}

void CheckGameEndFail::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject->layer != Layers::Brick) return;
    // The saved game is no longer resumable.
    if (PlayMode* mode = PlayMode::Active())
        mode->NotResumable();
    else
        PlayerPrefs::SetInt(DataString::playing, 0);
    dangreous->SetActive(false);
    if (ControlSound* s = ControlSound::instance()) s->PlaySoundTouchBottom();
    if (!checkWatchedVideos) {
        panelContinue->SetActive(true);
        return;
    }
    BackDeviceGameState::status = BackStatus::kBusy;
    ControlEndgameState::win = false;
    GameControll* gc = GameControll::instane.get();
    bool after = gc && gc->placementIntersAds == GameControll::PlacementIntersAds::AFTER;
    StartCoroutine(ShowEndgame(after ? 0.0f : PlaySettings::kEndPanelDelay));
}

void Dangreous::OnTriggerEnter2D(Collider2D*) {
    showAnim->SetActive(true);
    if (ControlSound* s = ControlSound::instance()) s->PlaySoundWarning();
}

void WallControl::OnCollisionEnter2D(const Collision2D&) {
    // A wall lights up at most three times a second, however many balls hit it, and not at all
    // with reduce motion: a long wall flashing fast is what brings on seizures.
    if (AccessOptions::motionReduced) return;
    if (flickered_ && Time::unscaledTime - lastFlicker_ < kFlickerGap) return;
    flickered_ = true;
    lastFlicker_ = Time::unscaledTime;
    anim->Play("wallFlicker");
}
