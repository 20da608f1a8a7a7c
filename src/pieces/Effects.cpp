/*
 * Runs the short-lived visuals of play, from star icons and hit flashes to beams, debris and the
 * streak behind a thrown ball, plus two one-time setups for drawing order and camera size. Timed
 * effects start their clock in OnEnable and end by deactivating their object, either from a
 * routine or, for the hit flash, from Update. Flashes and beams can also absorb a twin at the same
 * spot through Join, which raises a copy count instead of using another object.
 */
#include "pieces/Effects.h"

#include <cmath>
#include "pieces/PieceSettings.h"

#include <algorithm>

#include "pieces/Layers.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "store/ScreenState.h"

// --- star icon ----------------------------------------------------------------------------

void EffectStar::Reset() {
    img->SetSprite(starOff);
    // An icon without a home position keeps its present place and rotation; only its picture is
    // reset.
    if (!(startPos == Vector3::zero())) {
        rectTransform->SetAnchoredPosition(startPos);
        transform->SetLocalRotation(0);
    }
}

void EffectStar::Win() { img->SetSprite(starOn); }

void EffectStar::OnEnable() { Reset(); }

// --- level start --------------------------------------------------------------------------

void EffectStart::OnEnable() {
    StartCoroutine(OffLater());
    skeletonAnimation->state.SetAnimation(0, anim, false);
}

Routine EffectStart::OffLater() {
    co_await WaitForSeconds(kLifetime);
    gameObject->SetActive(false);
}

// --- touch flash --------------------------------------------------------------------------

void EffectTouch::OnEnable() {
    spriteRenderer->SetColor(Color(1, 1, 1, 1));
    transform->SetLocalScale({1, 1, 1});
    colora = 1;
    scale = 1;
    holdUntil_ = Time::time + kHold;
    fading_ = false;
    t_ = 0;
    // A reused flash still carries the joins of its last run, and its renderer may have been
    // switched off near the end of the fade, so both are put back.
    copies_ = 1;
    spriteRenderer->SetCopies(1);
    spriteRenderer->SetEnabled(true);
}

bool EffectTouch::Join(Vector3 at) {
    // holdUntil_ - kHold is the time the flash came on, so no separate start time is stored.
    if (!gameObject->activeInHierarchy() || fading_ || holdUntil_ - kHold < Time::time - kJoin ||
        !(transform->position() == at))
        return false;
    spriteRenderer->SetCopies(++copies_);
    return true;
}

void EffectTouch::Update() {
    if (!fading_) {
        if (Time::time < holdUntil_) return;
        fading_ = true;
        t_ = 0;
        // The fade starts from this opacity, not from the 1 held until now.
        colora = PieceSettings::kTouchFadeAlpha;
    }
    // Tested before stepping, so a timeDuration of 0 ends the flash here and Step never divides by
    // it.
    if (t_ >= timeDuration) {
        gameObject->SetActive(false);
        return;
    }
    Step();
}

// One frame of the fade: each step covers a growing share of what is left, so the flash
// ends at exactly 1.7 times its size and opacity 0.
void EffectTouch::Step() {
    t_ += Time::deltaTime;
    // With a fade of 0.2 s and frames of 0.05 s, f runs 0.25, 0.5, 0.75, 1; the scale goes from 1
    // to 1.175, 1.4375, about 1.634 and then 1.7.
    float f = std::min(t_ / timeDuration, 1.0f);
    scale = scale + (PieceSettings::kTouchEndScale - scale) * f;
    colora = colora * (1 - f);
    spriteRenderer->SetColor(Color(1, 1, 1, colora));
    transform->SetLocalScale({scale, scale, 0});
    // Opacity of all copies stacked: at colora 0.01 a single copy gives 0.01 and is hidden, while
    // two give about 0.02 and still show.
    const bool shows = 1 - std::pow(1 - colora, float(copies_)) >= kFaintest;
    if (spriteRenderer->enabled() != shows) spriteRenderer->SetEnabled(shows);
}

// --- self-disabling effect ----------------------------------------------------------------

void OffGameObject::Off() { gameObject->SetActive(false); }

void OffGameObject::Awake() { drawn_ = gameObject->GetComponentsInChildren<SpriteRenderer>(true); }

void OffGameObject::OnEnable() {
    frame_ = Time::frameCount;
    step_ = Time::fixedStepCount;
    startedAt_ = Time::time;
    // The sprites are touched only if the last run changed them; otherwise they still have one
    // copy each.
    if (copies_ != 1 || drawnFor_ != 0) {
        copies_ = 1;
        drawnFor_ = 0;
        for (SpriteRenderer* r : drawn_) r->SetCopies(1);
    }
    if (hidden_) {
        hidden_ = false;
        for (SpriteRenderer* r : drawn_) r->SetEnabled(true);
    }
    // Without offTime the object stays on until something else switches it off.
    if (offTime) StartCoroutine(OffLater());
    // The beam's own sound follows the pause panel's sound toggle, not the sound player.
    if (lazer && SettingPauseState::sound && audioLazer) audioLazer->Play();
}

bool OffGameObject::Join(Vector3 at) {
    // Both counters are compared because one frame can hold several physics steps, and several
    // frames can pass without one.
    if (!gameObject->activeInHierarchy() || frame_ != Time::frameCount || step_ != Time::fixedStepCount ||
        startedAt_ != Time::time || !(transform->position() == at))
        return false;
    ++copies_;
    // Joined and hidden copies are counted apart and summed only for drawing, so Join and DrawFor
    // can come in either order.
    for (SpriteRenderer* r : drawn_) r->SetCopies(copies_ + drawnFor_);
    return true;
}

void OffGameObject::DrawFor(int n) {
    drawnFor_ += n;
    for (SpriteRenderer* r : drawn_) r->SetCopies(copies_ + drawnFor_);
}

void OffGameObject::Hide() {
    if (hidden_) return;
    hidden_ = true;
    // Only the sprites go off; the object stays active, so its OffLater routine still runs to its
    // end.
    for (SpriteRenderer* r : drawn_) r->SetEnabled(false);
}

Routine OffGameObject::OffLater() {
    co_await WaitForSeconds(timeOff);
    Off();
}

// --- debris -------------------------------------------------------------------------------

void BrokenControl::OnEnable() { StartCoroutine(OffObject()); }

Routine BrokenControl::OffObject() {
    co_await WaitForSeconds(kLifetime);
    gameObject->SetActive(false);
}

// --- drawing order and camera fit ---------------------------------------------------------

void SortLayer::Awake() {
    // An assigned renderer wins over one on this object; with neither, nothing is set.
    Renderer* r = rendererSort ? rendererSort : GetComponent<Renderer>();
    if (!r) return;
    r->SetSortingLayerName(nameSortLayer);
    r->SetSortingOrder(orderInLayer);
}

void AutoResize::Awake() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (cam->aspect() < PieceSettings::kNarrowestAspect)
        cam->SetOrthographicSize(expectedFieldWidth * float(Screen::height()) / float(Screen::width()));
}

// --- a ball's pictures, the streak of a throw ------------------------------------------

void BallSprites::OnEnable() {
    MultiSpriteRenderer::OnEnable();
    // A reused ball must not show the streak of its last flight.
    Hide();
}

void BallSprites::Hide() {
    left_ = 0;
    if (streakPart < partCount()) part(streakPart).enabled = false;
}

void BallSprites::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject->layer != Layers::Rotator) return;
    // Another rotator on the way restarts the full time and measures the length from the new spot.
    left_ = kSeconds;
    thrownAt_ = transform->position();
}

void BallSprites::Update() {
    if (left_ <= 0 || !body || streakPart >= partCount()) return;
    left_ -= Time::deltaTime;
    const Vector2 v = body->velocity();
    const float speed = v.magnitude();
    // Gone, or not thrown after all (a ball gliding home passes rotators untouched).
    if (left_ <= 0 || speed < PieceSettings::kFlingMin) {
        Hide();
        return;
    }
    const float f = left_ / kSeconds;  // 1 at the throw, 0 at the end
    // Never longer than the way flown since the throw.
    const float length = std::min(speed * kReach * f, Vector2::Distance(transform->position(), thrownAt_));
    // Half the streak's length against the velocity, which puts its middle behind the ball and its
    // front end on it: velocity (10, 0) and length 2 give (-1, 0).
    const Vector2 back = v * (-0.5f * length / speed);
    Part& s = part(streakPart);
    s.enabled = true;
    s.size.x = length;
    s.color.a = f;
    s.offset = back;
    // Degrees from the x axis, along which the length was set: a ball flying straight up gives 90.
    s.rotation = Mathf::Atan2(v.y, v.x) * Mathf::Rad2Deg;
}
