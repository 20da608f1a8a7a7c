#pragma once
// Components of the play aids beside the game's rules: the finish button's timing, the undo
// arrow by the launch marker. Each watches the controller and shows its control when it applies.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Render.h"

class BoxCollider2D;
class GameControll;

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

// The aim aids: the last shot's direction as a faint ghost line from the launch point until
// the next aim starts, and with the setting "through the first brick" the aim's path to the
// first brick it meets and the bounce off it, in place of the path to the walls.
class AimAids final : public Component {
public:
    LineRenderer* ghost = nullptr;
    LineRenderer* brickPath = nullptr;  // two points in, the hit and the bounce
    void LateUpdate() override;

private:
    void ShowRulesPreview(bool on);
    // Desktop keys: the arrows turn the ghost by kKeyNudge degrees, Space or Enter fires along it.
    void Keys(GameControll* gc, bool waiting);
    bool volley_ = false;
    bool keyAimed_ = false;  // the ghost was turned by the keys since the last shot
    bool haveLast_ = false;
    Vector2 last_;
    bool rulesHidden_ = false;
    Color saved_[3][2];
};

// At the end of a turn, outlines the bricks the next board advance would bring onto the bottom
// line and plays the danger sound once; the outlines pulse until the next volley.
class DangerPreview final : public Component {
public:
    BoxCollider2D* bottomLine = nullptr;
    std::vector<SpriteRenderer*> outlines;  // made with the scene, used in order
    void LateUpdate() override;

private:
    bool shown_ = false;
    int count_ = 0;
};
