#pragma once
// The rotator: a ball that enters it is flung upward at random (the fling is the ball's);
// a rotator touched during a turn is removed when the turn ends.
#include "pieces/PieceSettings.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Animator;

class ItemXoay : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("pop", pop); }
    bool active = false;  // a ball entered during this turn
    Vector2 force;
    int stt = 0;              // cell index
    Animator* pop = nullptr;  // its picture pops (state "pop") as it flings a ball

    void EndTurn();  // turn-end handler

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    bool vanished_ = false;  // switched off by the clearing layer: still empties its cell at the turn end
};

// The rotator's spinning picture.
class InsideItemXoay : public Component {
public:
    static constexpr float kDegreesPerSecond = PieceSettings::kRotatorSpin;
    void Update() override;
};
