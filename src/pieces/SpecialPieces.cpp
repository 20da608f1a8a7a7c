// Lasers, the rotator and the extra-ball pickup. None of them stops a ball: each is a trigger
// that reacts to balls passing through and vanishes in the clearing area.
//
// Lasers and rotators listen to the turn end while they are on the board, and also after
// vanishing in the clearing area, so that one touched in the turn still empties its cell.
// Switched off any other way (the pools emptied for another play) they stop listening: their
// cell belongs to a board that is gone, and they must not empty a cell of the next one.
#include "pieces/SpecialPieces.h"
#include "pieces/BallControll.h"
#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Assert.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "play/GameControll.h"
#include "store/PieceCode.h"

namespace {

void EmptyCell(int stt) {
    auto& keys = GameControll::keysDim;
    if (stt >= 0 && size_t(stt) < keys.size()) keys[size_t(stt)] = int(PieceCode::Empty);
}

// Joins the turn-end event exactly once, however often a pooled piece is reused.
template <class T>
void Listen(T* piece) {
    BallControll::eventEndTurn.Remove(piece, &T::EndTurn);
    BallControll::eventEndTurn.Add(piece, &T::EndTurn);
}
template <class T>
void StopListening(T* piece) {
    BallControll::eventEndTurn.Remove(piece, &T::EndTurn);
}

int LayerOf(Collider2D* c) { return c && c->gameObject ? c->gameObject->layer : -1; }
}  // namespace

// --- laser --------------------------------------------------------------------------------

void ItemLaser::OnEnable() {
    active = false;
    vanished_ = false;
    Listen(this);
}

void ItemLaser::OnDisable() {
    if (!vanished_) StopListening(this);
}

void ItemLaser::OnDestroy() { StopListening(this); }

void ItemLaser::OnTriggerEnter2D(Collider2D* other) {
    const int layer = LayerOf(other);
    if (layer == Layers::Ball) {
        active = true;
        if (ControlSound* s = ControlSound::instance()) s->PlaySoundLazer();
        anim->Play("lazerCross");
        if (horizontal) LaserHorizontal();
        if (vertical) LaserVertical();
        if (cross) {
            LaserHorizontal();
            LaserVertical();
        }
    }
    if (layer == Layers::Clearing) {
        vanished_ = true;
        gameObject->SetActive(false);
    }
}

void ItemLaser::LaserHorizontal() {
    if (ObjectPoolerManager* m = BV_EXPECT(ObjectPoolerManager::Instance()))
        Fire(m->effectLazerHorizontalPooler, 0, {0, transform->position().y, 0});
}

void ItemLaser::LaserVertical() {
    if (ObjectPoolerManager* m = BV_EXPECT(ObjectPoolerManager::Instance()))
        Fire(m->effectLazerVerticalPooler, 1, {transform->position().x, kVerticalBeamY, 0});
}

// Balls pass a laser by the dozen in a big volley. The beams it fires in one physics step lie
// on one another and enter the same bricks at the next, so the step's first beam stands for
// the others (OffGameObject::Join). A new beam is drawn over the fading ones of the steps
// before on the same course, any laser's: they are drawn no more (OffGameObject::Hide), the
// new one as their copies and its own over one another.
void ItemLaser::Fire(ObjectPooler* pool, size_t kind, Vector3 at) {
    if (firedStep_ != Time::fixedStepCount ||
        firedFrame_ != Time::frameCount) {  // kept beams are only looked at in their step
        firedStep_ = Time::fixedStepCount;
        firedFrame_ = Time::frameCount;
        fired_.fill(nullptr);
    }
    OffGameObject*& beam = fired_[kind];
    if (beam && beam->Join(at)) return;
    GameObject* fresh = pool->Spawn(at);
    beam = fresh->GetComponent<OffGameObject>();
    int under = 0;
    for (int i = 0; i < pool->Count(); ++i)
        if (GameObject* o = pool->At(i); o && o != fresh && o->activeInHierarchy() && o->transform->position() == at)
            if (auto* older = o->GetComponent<OffGameObject>()) {
                under += older->copies();
                older->Hide();
            }
    if (under > 0) beam->DrawFor(under);
}

void ItemLaser::EndTurn() {
    if (!active) return;
    EmptyCell(stt);
    StopListening(this);
    gameObject->SetActive(false);
}

// --- extra-ball pickup --------------------------------------------------------------------

void ItemPlusBall::OnEnable() { active = false; }

void ItemPlusBall::OnTriggerEnter2D(Collider2D* other) {
    const int layer = LayerOf(other);
    if (!active && layer == Layers::Ball) {
        EmptyCell(stt);
        GameControll::totalBall += 1;
        BallControll::ballEndShow += 1;
        if (ObjectPoolerManager* m = BV_EXPECT(ObjectPoolerManager::Instance()))
            m->effectPlusBallPooler->Spawn(transform->position());
        active = true;
        if (ControlSound* s = ControlSound::instance()) s->PlaySoundPlusBall();
        gameObject->SetActive(false);
    }
    if (layer == Layers::Clearing) gameObject->SetActive(false);
}

// --- rotator ------------------------------------------------------------------------------

void ItemXoay::OnEnable() {
    active = false;
    vanished_ = false;
    Listen(this);
}

void ItemXoay::OnDisable() {
    if (!vanished_) StopListening(this);
}

void ItemXoay::OnDestroy() { StopListening(this); }

void ItemXoay::OnTriggerEnter2D(Collider2D* other) {
    const int layer = LayerOf(other);
    if (layer == Layers::Clearing) {
        vanished_ = true;
        gameObject->SetActive(false);
    }
    if (layer == Layers::Ball) {
        active = true;
        pop->Play("pop");
    }
}

void ItemXoay::EndTurn() {
    if (!active) return;
    EmptyCell(stt);
    StopListening(this);
    gameObject->SetActive(false);
}

void InsideItemXoay::Update() {
    // Kept within a turn so the angle never loses precision.
    transform->SetLocalRotation(Mathf::Repeat(transform->localRotation() + kDegreesPerSecond * Time::deltaTime, 360));
}
