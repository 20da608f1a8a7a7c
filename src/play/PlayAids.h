#pragma once
// Components of the play aids beside the game's rules: the finish button's timing, the undo
// arrow by the launch marker. Each watches the controller and shows its control when it applies.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Render.h"

class BoxCollider2D;
class Camera;
class GameControll;
class RectTransform;
class Text;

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
    // The path from `from` along d, off up to kBrickPathWalls walls, to the first brick and the
    // bounce off it, into brickPath; returns its number of points.
    int DrawBrickPath(Vector2 from, Vector2 d);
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

// The fine-aim magnifier: an aim held still for kHold seconds shows, in a framed inset at the
// top of the board, the place where the aim (off the walls) first meets a brick, or its first
// wall when it meets none, magnified kZoom times, with the aim's angle under it. It stays while
// the aim is turned finely and goes when the aim turns further than kLeave degrees from where it
// appeared, or the aim ends.
class FineAimMagnifier final : public Component {
public:
    static constexpr float kHold = 0.5f;          // seconds the aim is held still (0.5)
    static constexpr float kStill = 1.0f;         // degrees the aim may turn and still count as held (1)
    static constexpr float kLeave = 5.0f;         // degrees that close it again (5)
    static constexpr float kZoom = 3.0f;          // magnification (3)
    static constexpr float kSideInset = 40;       // canvas units from the board's side (40)
    static constexpr float kFramePixels = 0.06f;  // share of the frame's side that is its border (0.06)
    Camera* camera = nullptr;                     // the inset camera, on an object of its own
    RectTransform* frame = nullptr;               // where it shows, on the canvas
    Text* angle = nullptr;                        // "72.4°" (optional)
    bool shown() const { return shown_; }
    void LateUpdate() override;

private:
    void Show(bool on);
    bool tracking_ = false;
    bool shown_ = false;
    float anchorDeg_ = 0;
    float since_ = 0;
};
