#include "pieces/BallControll.h"

#include <vector>

#include "pieces/Layers.h"
#include "platform/core/Assert.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "play/GameControll.h"

namespace {
// A ball lives only in the play scene, beside its controller.
GameControll* Controller() { return BV_EXPECT(GameControll::instane.get()); }
}  // namespace

void BallControll::ResetStatics() {
    eventEndTurn.Clear();
    direction = Vector2();
    ballEnd = 0;
    ballEndShow = 0;
    posEnd = Vector2(0, PieceSettings::kLaunchLineY);
    duplicate = 1;
    firstListening_ = lastListening_ = nullptr;
    listeningCount_ = 0;
}

// --- launch and events --------------------------------------------------------------------

void BallControll::OnEnable() {
    end = false;
    circleBox->SetEnabled(true);
    touch = 0;
    rgb->WakeUp();
    rgb->SetVelocity(direction * (force * float(duplicate)));
    if (!listening_) {
        listening_ = true;
        prevListening_ = lastListening_;
        nextListening_ = nullptr;
        (lastListening_ ? lastListening_->nextListening_ : firstListening_) = this;
        lastListening_ = this;
        ++listeningCount_;
    }
}

void BallControll::OnDisable() { LeaveEvents(); }

void BallControll::LeaveEvents() {
    if (!listening_) return;
    listening_ = false;
    (prevListening_ ? prevListening_->nextListening_ : firstListening_) = nextListening_;
    (nextListening_ ? nextListening_->prevListening_ : lastListening_) = prevListening_;
    prevListening_ = nextListening_ = nullptr;
    --listeningCount_;
}

void BallControll::RaiseListening(void (BallControll::*method)()) {
    // The balls listening when the raise starts, in one list shared by every raise (a handler
    // may raise again: each depth keeps its own).
    static std::vector<std::vector<BallControll*>> runs;
    static size_t depth = 0;
    if (depth >= runs.size()) runs.resize(depth + 1);
    std::vector<BallControll*> run = std::move(runs[depth]);
    run.clear();
    for (BallControll* b = firstListening_; b; b = b->nextListening_) run.push_back(b);
    ++depth;
    for (BallControll* b : run) (b->*method)();
    --depth;
    runs[depth] = std::move(run);
}

void BallControll::IncreaVelocity() { rgb->SetVelocity(rgb->velocity() * PieceSettings::kSpeedUpFactor); }

// --- contacts -----------------------------------------------------------------------------

Vector2 BallControll::AntiStuck(Vector2 v) {
    // Each rule is tested on the first reading and sets the whole velocity, so a later rule
    // overrides an earlier one.
    constexpr float slow = PieceSettings::kStuckSpeed;
    // A zero component matches both of its rules and ends up negative: (0, 0) becomes (0, -1),
    // because the y rules put the original x back.
    Vector2 out = v;
    if (0 <= v.x && v.x < slow) out = {1, v.y};
    if (-slow < v.x && v.x <= 0) out = {-1, v.y};
    if (0 <= v.y && v.y < slow) out = {v.x, 1};
    if (-slow < v.y && v.y <= 0) out = {v.x, -1};
    return out;
}

void BallControll::OnCollisionEnter2D(const Collision2D& collision) {
    touch += 1;
    if (touch % 5 == 0) rgb->SetVelocity(AntiStuck(rgb->velocity()));
    if (!collision.gameObject || !collision.gameObject->CompareTag(kTagBottom)) return;

    // Landing.
    rgb->Sleep();
    if (ballEnd != 0) {
        end = true;
        StartCoroutine(MoveEnd());
        return;
    }
    // The first ball home fixes the landing point, which is the next launch point.
    GameControll* gc = Controller();
    ballEnd = 1;
    ballEndShow += 1;
    if (gc) gc->SetTextBall();
    posEnd = Vector2(transform->position().x, PieceSettings::kLaunchLineY);
    if (gc) gc->SetPosBallFirst(posEnd.x, posEnd.y);
    LeaveEvents();
    gameObject->SetActive(false);
    EndTurnIfLast();
}

void BallControll::OnTriggerEnter2D(Collider2D* other) {
    // A ball gliding home (a rotator carried down to the floor) is not flung: its velocity
    // would fight the glide and it would never arrive, so the turn would never end.
    if (end) return;
    if (other && other->gameObject->layer == Layers::Rotator) Fling();
}

void BallControll::Fling() {
    rgb->SetVelocity(Vector2::zero());
    int r = Random::Range(0, 5);
    using PieceSettings::kFlingMax, PieceSettings::kFlingMin;
    float vx = r > 2 ? Random::Range(kFlingMin, kFlingMax) : Random::Range(-kFlingMax, -kFlingMin);
    float vy = Random::Range(kFlingMin, kFlingMax);
    rgb->SetVelocity({vx, vy});
}

// --- going home ---------------------------------------------------------------------------

void BallControll::EndTurnIfLast() {
    GameControll* gc = Controller();
    if (!gc || ballEnd != gc->ballShooted || gc->shotBall) return;
    duplicate = 1;
    gc->EndTurn();
    eventEndTurn.Invoke();
}

Routine BallControll::MoveEnd() {
    while (end) {
        Vector3 target(posEnd.x, posEnd.y, 0);
        Vector3 p = Vector3::MoveTowards(transform->position(), target, PieceSettings::kReturnSpeed * Time::deltaTime);
        p.z = 0;
        transform->SetPosition(p);
        if (Vector2(p) == posEnd) {
            ballEndShow += 1;
            ballEnd += 1;
            if (GameControll* gc = Controller()) gc->SetTextBall();
            EndTurnIfLast();
            LeaveEvents();
            gameObject->SetActive(false);
            co_return;
        }
        co_await NextFrame();
    }
}

void BallControll::BallComeBack() {
    GameControll* gc = Controller();
    circleBox->SetEnabled(false);
    rgb->Sleep();
    end = true;
    if (gc) ballEndShow = GameControll::totalBall + ballEnd - gc->ballShooted;
    if (ballEnd == 0 && gc) gc->SetPosBallFirst(posEnd.x, posEnd.y);
    if (gameObject->activeInHierarchy()) StartCoroutine(MoveEnd());
}

Routine BallControll::CheckEndTurn() {
    co_await WaitUntil([] {
        GameControll* gc = GameControll::instane.get();  // gone when the scene ends
        return !gc || ballEnd == gc->ballShooted;
    });
    co_await NextFrame();
    GameControll* gc = Controller();
    if (gc && !gc->ballEnd) {
        duplicate = 1;
        gc->EndTurn();
        eventEndTurn.Invoke();
    }
}
