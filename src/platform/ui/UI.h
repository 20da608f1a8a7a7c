#pragma once
// The user interface: canvases of rectangles laid out by anchors, images, texts, buttons,
// sliders, scroll views and pointer areas, drawn over the world.
//
// Spaces:
//   canvas units  the layout's units; a canvas is 1080 x 1920 of them at the reference size.
//   canvas space  canvas units, origin at the screen's bottom-left corner, y up.
//   local space   an element's own frame: canvas units around its pivot, y up, before the
//                 element's and its parents' transform scale and rotation.
//   screen pixels the renderer's output, origin top-left, y down (pointer positions, Draw).
//
// The UI tree is the ordinary object tree under an object carrying a Canvas; each element
// has a RectTransform. Later siblings and children draw over earlier ones and take the
// pointer first. The UISystem dispatches the pointer at step 1 of the frame and draws every
// canvas in the render system's overlay.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Draw.h"
#include "platform/render/Render.h"

class Canvas;
class RectTransform;
class Graphic;

// Handlers with arguments, called like Event: a raise calls exactly the handlers added
// before it began, in the order added.
template <class... Args>
class ListenerList {
public:
    // Returns an id for RemoveListener.
    int AddListener(std::function<void(Args...)> f) {
        entries_.push_back({++nextId_, std::move(f)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { entries_.clear(); }
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> run = entries_;
        for (auto& e : run) e.fn(args...);
    }
    int Count() const { return int(entries_.size()); }

private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 0;
};

// What a pointer event tells its handler.
struct PointerEventData {
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where this press began, screen pixels
    Vector2 delta;          // movement since the previous event of this press, screen pixels
    int pointerId = 0;      // the one pointer
    bool dragging = false;  // the press has moved past the drag threshold
};

// Where an element sits: its pivot in canvas space, the scale and rotation it inherits, and
// its rectangle in local space. Points map local -> canvas as origin + R(rotation)(scale * p).
struct UIFrame {
    Vector2 origin;
    Vector2 scale{1, 1};
    float rotation = 0;    // degrees counter-clockwise
    Rect rect;             // local space
    float canvasScale = 1; // screen pixels per canvas unit
    float screenHeight = 0;

    Vector2 LocalToCanvas(Vector2 p) const;
    Vector2 CanvasToLocal(Vector2 c) const;
    Vector2 CanvasToScreen(Vector2 c) const { return {c.x * canvasScale, screenHeight - c.y * canvasScale}; }
    Vector2 ScreenToCanvas(Vector2 s) const { return {s.x / canvasScale, (screenHeight - s.y) / canvasScale}; }
    Vector2 LocalToScreen(Vector2 p) const { return CanvasToScreen(LocalToCanvas(p)); }
    Vector2 ScreenToLocal(Vector2 s) const { return CanvasToLocal(ScreenToCanvas(s)); }
    bool ContainsScreenPoint(Vector2 s) const { return rect.Contains(ScreenToLocal(s)); }
    // Axis-aligned bounds of the rectangle's corners.
    Rect canvasRect() const;
    ScreenRect screenRect() const;
    // The box to draw the rectangle in, in screen pixels: its size with the scale applied, about
    // its centre, not turned (the caller passes the rotation on).
    ScreenRect unrotatedScreenRect() const;
    // A sub-rectangle of local space, drawn the same way.
    ScreenRect UnrotatedScreenRectOf(Rect local) const;
};

// --- canvas and layout --------------------------------------------------------------------

enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of width and height ratios (log average) by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole reference area always shows
    Shrink               // the larger ratio: the reference area always fills the screen
};

// Root of a UI tree, scaled with the screen size. By default it matches the height, as the
// camera does (its orthographic size fixes the visible height), so UI laid over the board
// stays over it at any aspect ratio; at 9:16 every mode gives the same scale.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    Vector2 referenceResolution() const { return reference_; }  // 1080 x 1920 unless set
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode screenMatchMode() const { return mode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { mode_ = m; }
    float matchWidthOrHeight() const { return match_; }  // 0 width .. 1 height; 1 unless set
    void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
    // Canvases draw in this order (then by creation), later ones on top.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    // Screen pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale).
    Vector2 size() const;
    UIFrame rootFrame() const;
    Vector2 ScreenToCanvas(Vector2 px) const { return rootFrame().ScreenToCanvas(px); }
    Vector2 CanvasToScreen(Vector2 c) const { return rootFrame().CanvasToScreen(c); }

    static float ScaleFor(Vector2 screenPixels, Vector2 reference, ScreenMatchMode mode, float match);
    // A canvas under another canvas is laid out as an ordinary element of that one.
    bool isRootCanvas() const;
    // Every canvas, live or not, in drawing order (back first). Reused between calls.
    static const std::vector<Canvas*>& Sorted();
    uint64_t creationIndex() const { return creation_; }

private:
    Vector2 reference_{1080, 1920};
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 1;
    int sortingOrder_ = 0;
    uint64_t creation_ = 0;
};

// An element's rectangle, placed in its parent's rectangle as the engine it mimics does:
// the anchors are points of the parent's rectangle (0..1); the element's size is the anchors'
// span plus sizeDelta; its pivot sits at anchoredPosition from the anchors' point at the
// pivot's ratio. The object's Transform adds its local scale and rotation (about the pivot)
// and its local position as an extra offset in the parent's units, so key-framed animation
// of UI objects works as on world objects.
class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a) { anchorMin_ = a; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a) { anchorMax_ = a; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p) { pivot_ = p; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }
    // Anchors, position and size at once (a common way to place an element).
    void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Fills the parent, inset by `margin` canvas units on every side.
    void Stretch(float margin = 0);

    // The rectangle in local space, around the pivot (canvas units).
    Rect rect() const { return frame().rect; }
    // Axis-aligned bounds in canvas space, and in screen pixels.
    Rect canvasRect() const { return frame().canvasRect(); }
    ScreenRect screenRect() const { return frame().screenRect(); }
    bool ContainsScreenPoint(Vector2 px) const { return frame().ContainsScreenPoint(px); }
    Vector2 ScreenToLocalPoint(Vector2 px) const { return frame().ScreenToLocal(px); }
    Vector2 LocalToScreenPoint(Vector2 p) const { return frame().LocalToScreen(p); }
    // The canvas the element lies under (nullptr if none).
    Canvas* canvas() const;

    // Placement now, from the parents up to the canvas.
    UIFrame frame() const;
    // Placement within a parent placed at `parent`.
    UIFrame ComputeFrame(const UIFrame& parent) const;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

// Clips the drawing and the pointer of everything below it to its rectangle.
class RectMask2D final : public Component {};

// --- pointer handling ---------------------------------------------------------------------

// Base of UI components. The UISystem finds a handler by walking up from the element under
// the pointer to the first object with an enabled component that takes that kind of event;
// every such component on that object receives it.
class UIBehaviour : public Component {
public:
    RectTransform* rectTransform() const;

    virtual bool HandlesPress() const { return false; }  // down and up
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesHover() const { return false; }  // enter and exit

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    // At the press, for the drag handler. Returns whether the drag waits for the threshold.
    virtual bool OnInitializePotentialDrag(const PointerEventData&) { return true; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

// Something drawn in the UI. A graphic with raycastTarget takes the pointer over its
// rectangle (even where it is transparent) and hides what lies below.
class Graphic : public UIBehaviour, public Fadeable {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A tint multiplied into the colour, set by the button or slider that drives it.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const;

    virtual void Render(const UIFrame& frame) = 0;

protected:
    explicit Graphic(Color c) : color_(c) {}

private:
    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
};

// Pure geometry of partial fills, in local space (y up).
namespace UIGeometry {
// The filled part of `r` for a horizontal (origin Left or Right) or vertical (Bottom or Top)
// fill of `amount` (clamped 0..1).
Rect FilledRect(Rect r, FillMethod method, FillOrigin origin, float amount);
// A 360-degree sweep about the centre of `r`, starting at the middle of the `origin` edge:
// the filled part as a fan, centre first, then points along the rectangle's border in sweep
// order (corners included). Empty for amount 0; the whole border for 1.
std::vector<Vector2> RadialFillPolygon(Rect r, FillOrigin origin, bool clockwise, float amount);
// Area of a simple polygon (shoelace).
float PolygonArea(const std::vector<Vector2>& points);
// `r` shrunk around its centre to the aspect ratio width/height.
Rect FitAspect(Rect r, float aspect);
}  // namespace UIGeometry

class Image final : public Graphic {
public:
    Image() : Graphic(Color::white()) {}
    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* s) { sprite_ = s; }
    // Fill: 1 shows the whole image.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }
    FillMethod fillMethod() const { return fillMethod_; }
    // Also sets the origin to the method's usual start: Left for Horizontal, Bottom for the
    // others (call SetFillOrigin after it to change it).
    void SetFillMethod(FillMethod m);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    // Keeps the sprite's proportions inside the rectangle (centred).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }

    // The drawn rectangle in local space (the whole rectangle, or the fitted one).
    Rect drawRect(const UIFrame& frame) const;
    // Whether a local point lies on the part that shows. The pointer goes by it: a partly
    // filled image takes the pointer only where it is filled (a full one over its rectangle).
    bool ContainsFilled(Vector2 local, const UIFrame& frame) const;

    void Render(const UIFrame& frame) override;

private:
    Sprite* sprite_ = nullptr;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// A piece of text at one size (canvas units).
struct TextRun {
    std::string text;
    float size = 0;
    friend bool operator==(const TextRun& a, const TextRun& b) { return a.text == b.text && a.size == b.size; }
};

enum class HorizontalWrapMode { Wrap, Overflow };

// A text in the element's rectangle. Rich text: "<size=N>...</size>" draws its part at N
// canvas units (nested tags stack); any other tag, a closing tag with no opening and an
// opening tag never closed are shown as they are written.
class Text final : public Graphic {
public:
    Text() : Graphic(Color(0.196f, 0.196f, 0.196f)) {}
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }  // canvas units; 14 unless set
    void SetFontSize(int s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode w) { wrap_ = w; }
    float lineSpacing() const { return lineSpacing_; }  // share of the line height; 1 unless set
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    // The text as runs of one size each (adjacent runs of one size merged).
    const std::vector<TextRun>& runs() const { return runs_; }
    static std::vector<TextRun> ParseRichText(std::string_view text, float baseSize);

    void Render(const UIFrame& frame) override;

private:
    struct Piece {
        std::string text;
        int pixelSize = 0;
        Vector2 offset;  // top-left of the piece inside the block, pixels, y down
        Vector2 size;    // pixels
    };
    void Reparse();
    void Layout(float canvasScale, float widthPixels);

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
    float lineSpacing_ = 1;
    std::vector<TextRun> runs_;
    // Laid-out pieces, kept until the text or the size it was laid out at changes.
    std::vector<Piece> pieces_;
    Vector2 blockSize_;
    bool layoutValid_ = false;
    float layoutScale_ = 0, layoutWidth_ = -1;
    HorizontalWrapMode layoutWrap_ = HorizontalWrapMode::Wrap;
    float layoutSpacing_ = 1;
    TextAnchor layoutAlignment_ = TextAnchor::UpperLeft;
};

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
class Slider final : public UIBehaviour {
public:
    float value() const { return value_; }
    // Clamps to 0..1; calls onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    ListenerList<float> onValueChanged;
    Event onPointerDown;
    Event onPointerUp;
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

// --- the system ---------------------------------------------------------------------------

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

// --- building -----------------------------------------------------------------------------

namespace UI {
// A root object with a Canvas and its RectTransform.
GameObject* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
// An element under `parent` with a RectTransform (centred, 100 x 100 unless placed).
GameObject* CreateElement(std::string name, Transform* parent);
}  // namespace UI

// The UI part of the demo scene: a title, a button, a slider and a round fill.
void BuildUIShowcase();
