#pragma once
// A laser on the board: every ball that passes through fires beams along its row and/or
// column; a laser that fired during a turn is removed when the turn ends.
#include <array>
#include <cstdint>

#include "pieces/PieceSettings.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Animator;
class ObjectPooler;
class OffGameObject;

class ItemLaser : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("anim", anim); }
    Animator* anim = nullptr;                                  // firing animation, state "lazerCross"
    bool horizontal = false, vertical = false, cross = false;  // beams fired
    bool active = false;                                       // a ball passed through during this turn
    int stt = 0;                                               // cell index

    // World y of the vertical beam's centre: the middle of the board.
    static constexpr float kVerticalBeamY = PieceSettings::kBoardMiddleY;

    void LaserHorizontal();
    void LaserVertical();
    void EndTurn();  // turn-end handler

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void Fire(ObjectPooler* pool, size_t kind, Vector3 at);
    std::array<OffGameObject*, 2> fired_{};  // the beams fired in the current step: horizontal, vertical
    uint64_t firedStep_ = 0, firedFrame_ = 0;
    bool vanished_ = false;  // switched off by the clearing layer: still empties its cell at the turn end
};
