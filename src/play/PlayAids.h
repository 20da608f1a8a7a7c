#pragma once
// Components of the play aids beside the game's rules: the finish button's timing, the undo
// arrow by the launch marker. Each watches the controller and shows its control when it applies.
#include "platform/core/Object.h"

// On the volley controls: shows the finish button once the volley has run long enough.
class FinishVolleyButton final : public Component {
public:
    void Update() override;
};

// The undo arrow: beside the launch marker while an undo is offered.
class UndoArrow final : public Component {
public:
    void LateUpdate() override;
};

// On the pause panel's row of Continue: shows its Undo button while an undo is offered.
class UndoOnPause final : public Component {
public:
    GameObject* button = nullptr;
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};
