#include "pieces/Bounds.h"

#include "pieces/ControlSound.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

// The bottom line's reaction comes with the end-of-play change (it opens the continue offer
// and the end screen); until then a brick reaching it does nothing.
Routine CheckGameEndFail::ShowEndgame(float delay) {
    co_await WaitForSeconds(delay);
    if (panelEndgame) panelEndgame->SetActive(true);
}
void CheckGameEndFail::OnTriggerEnter2D(Collider2D*) {}

void Dangreous::OnTriggerEnter2D(Collider2D*) {
    if (showAnim) showAnim->SetActive(true);
    if (ControlSound* s = ControlSound::instance()) s->PlaySoundWarning();
}

void WallControl::OnCollisionEnter2D(const Collision2D&) {
    if (anim) anim->Play("wallFlicker");
}
