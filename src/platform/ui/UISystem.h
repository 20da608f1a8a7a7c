#pragma once
// The UI system: pointer dispatch at step 1 of the frame and drawing of every canvas.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Layout.h"

// Dispatches the frame's pointer events (from Input, so register it after the InputSystem)
// and draws every canvas. Wire DrawOverlay to the render system's overlay (AttachTo does it).
class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    static UISystem* Instance();  // the last one made and not yet gone

    void AttachTo(RenderSystem& render) {
        render.SetOverlay([this] { DrawOverlay(); });
    }
    void Input() override;
    void OnSceneUnloaded() override;
    // Draws every live canvas, back first, each in tree order.
    void DrawOverlay();

    // The topmost element that takes the pointer at `px` (a raycast-target graphic or a
    // pointer area, inside every mask above it), nullptr if none.
    GameObject* Raycast(Vector2 px) const;
    // The object that took the current press (nullptr when none is held).
    GameObject* pressed() const { return press_.get(); }
    bool dragging() const { return dragging_; }

    // Movement a press needs before it becomes a drag, canvas units.
    static constexpr float kDragThreshold = 10;

    // Dispatches one pointer change (Input() calls it for each event of the frame).
    void Dispatch(const PointerEvent& e);

private:
    void Press(Vector2 p);
    void Move(Vector2 p);
    void Release(Vector2 p);
    void UpdateHover(GameObject* hit);
    void Forget();

    Weak<GameObject> press_, drag_;
    bool held_ = false, dragging_ = false, useThreshold_ = true, eligibleForClick_ = false;
    float thresholdPixels_ = 5;
    uint64_t batch_ = 0;
    PointerEventData data_;
    std::vector<Weak<GameObject>> hover_;    // the object under the pointer and its ancestors
    std::vector<Weak<GameObject>> scratch_;  // reused by UpdateHover
};
