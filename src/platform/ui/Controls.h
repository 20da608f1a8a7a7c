#pragma once
// UI controls: button, slider, scroll view and a bare pointer area.
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListenerList.h"

// Tint a button or slider gives its graphic.
struct ColorBlock {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// A click: press and release on the same button. While pressed (and under the pointer) its
// graphic is tinted darker. A non-interactable button still takes the press (nothing below
// it gets it) but never clicks.
class Button final : public UIBehaviour {
public:
    Event onClick;
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The graphic tinted by the button's state; the Graphic on its own object unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    ColorBlock colors;
    bool isPressed() const { return down_ && inside_; }

    bool HandlesPress() const override { return true; }
    bool HandlesClick() const override { return true; }
    bool HandlesHover() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Weak<Graphic> target_;
    bool interactable_ = true;
    bool down_ = false, inside_ = false;
};

// A value from 0 (left) to 1 (right). A press anywhere on it moves the value to the pointer
// (a press on the handle keeps the handle's offset from the pointer); dragging follows the
// pointer's x along the slider's rectangle. The fill and handle rectangles, when set, are
// re-anchored to show the value. Order at a press: value change (if any), then onPointerDown.
// With a cancel distance, a drag that leaves the slider that far up or down lets go: the value
// goes back to where the press found it, onCancel is called, and the release calls nothing.
class Slider final : public UIBehaviour {
public:
    float value() const { return value_; }
    // Clamps to 0..1; calls onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    ListenerList<float> onValueChanged;
    Event onPointerDown;
    Event onPointerUp;
    Event onCancel;
    // Canvas units above or below the slider's rectangle where a drag lets go (0: never).
    float cancelDistance() const { return cancelDistance_; }
    void SetCancelDistance(float d) { cancelDistance_ = d; }
    // The pointer has moved past the drag threshold since the press (a tap has not).
    bool dragged() const { return dragged_; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Stretched from the left edge to the value.
    RectTransform* fillRect() const { return fill_; }
    void SetFillRect(RectTransform* r);
    // Anchored (x) at the value.
    RectTransform* handleRect() const { return handle_; }
    void SetHandleRect(RectTransform* r);
    // Tinted while pressed (the handle's graphic unless set).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    ColorBlock colors;
    bool isPressed() const { return down_; }

    // The value under a pointer at `px` (the handle's press offset taken off).
    float ValueAt(Vector2 px) const;

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    bool OnInitializePotentialDrag(const PointerEventData&) override { return false; }
    void OnDrag(const PointerEventData&) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float value_ = 0;
    bool interactable_ = true;
    bool down_ = false;
    bool dragged_ = false;
    float cancelDistance_ = 0;
    float pressValue_ = 0;
    float offset_ = 0;  // local x of the pointer from the handle's centre at the press
    Weak<RectTransform> fill_, handle_;
    Weak<Graphic> target_;
};

enum class MovementType {
    Unrestricted,  // the content goes anywhere
    Clamped        // the content never moves past either end
};

// A view that drags its content. On release the content keeps the drag's speed, slowing by
// velocity *= decelerationRate ^ seconds (unscaled time), and stops at either end. The
// content's ends are its rectangle's; a content smaller than the view rests as its pivot
// puts it. The pointer reaches the view through a graphic in it (usually the viewport's
// image); buttons in the content still click unless the press turns into a drag.
class ScrollRect final : public UIBehaviour {
public:
    RectTransform* content() const { return content_; }
    void SetContent(RectTransform* c) { content_ = c; }
    // The visible area; the scroll view's own rectangle unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }  // false unless set
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }  // true unless set
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return deceleration_; }  // 0.135 unless set
    void SetDecelerationRate(float r) { deceleration_ = Mathf::Clamp01(r); }
    // Canvas units the content moves for one notch of the mouse wheel; 100 unless set.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
    Vector2 velocity() const { return velocity_; }  // canvas units per second
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 at the bottom (left) end, 1 at the top (right) end.
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    // Moves the content at once into its range (the frame does it too).
    void ClampContent();

    // The content position changed (drag, fling, clamp or a new normalized position).
    ListenerList<Vector2> onValueChanged;

    bool HandlesDrag() const override { return true; }
    bool OnInitializePotentialDrag(const PointerEventData&) override;
    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    // A wheel turned away from the user brings what lies above (or at the right) into view.
    bool HandlesScroll() const override { return true; }
    void OnScroll(Vector2 notches) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    bool ViewAndContent(Bounds& view, Bounds& content) const;
    // How far the content must move (in its own units) to be back in range after a move of `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float v, int axis);
    void SetContentPosition(Vector2 p);

    Weak<RectTransform> content_, viewport_;
    bool horizontal_ = false, vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float scrollSensitivity_ = 100;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 prevPosition_;
    bool havePrev_ = false;
};

// Pointer events on an area, for code that wants the raw press, drag, release and exit.
// It takes the pointer over its own rectangle (no image needed) unless raycastTarget is off.
// Drags start once the pointer has moved past the drag threshold; the pressed area hears the
// drag and the release wherever the pointer goes, and an exit each time the pointer leaves it.
class PointerArea final : public UIBehaviour {
public:
    ListenerList<const PointerEventData&> onPointerDown;
    ListenerList<const PointerEventData&> onDrag;
    ListenerList<const PointerEventData&> onPointerUp;
    ListenerList<const PointerEventData&> onPointerExit;
    ListenerList<const PointerEventData&> onPointerEnter;
    ListenerList<const PointerEventData&> onPointerClick;
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    bool HandlesPress() const override { return true; }
    bool HandlesClick() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool HandlesHover() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }

private:
    bool raycastTarget_ = true;
};
