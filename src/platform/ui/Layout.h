#pragma once
// UI layout: canvases of rectangles placed by anchors, and the base of UI components.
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
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Draw.h"

class Canvas;
class RectTransform;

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
    float rotation = 0;     // degrees counter-clockwise
    Rect rect;              // local space
    float canvasScale = 1;  // screen pixels per canvas unit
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

// Base of UI components. The UISystem finds a handler by walking up from the element under
// the pointer to the first object with an enabled component that takes that kind of event;
// every such component on that object receives it.
class UIBehaviour : public Component {
public:
    RectTransform* rectTransform() const;

    virtual bool HandlesPress() const { return false; }  // down and up
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesHover() const { return false; }   // enter and exit
    virtual bool HandlesScroll() const { return false; }  // the mouse wheel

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
    // The mouse wheel turned `notches` over the element (y > 0: away from the user).
    virtual void OnScroll(Vector2 /*notches*/) {}
};

namespace UI {
// A root object with a Canvas and its RectTransform.
GameObject* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
// An element under `parent` with a RectTransform (centred, 100 x 100 unless placed).
GameObject* CreateElement(std::string name, Transform* parent);
}  // namespace UI
