// Buttons, sliders and scroll views: what they do with the pointer events they are sent.
#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UISystem.h"

// --- button -------------------------------------------------------------------------------

Graphic* Button::targetGraphic() const {
    // An explicitly set target wins; otherwise the graphic on the button's own object is tinted.
    if (Graphic* g = target_.get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so a button enabled again before the release does not look
    // pressed.
    if (!on) down_ = false;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable_) down_ = true;
}
void Button::OnPointerUp(const PointerEventData&) { down_ = false; }
void Button::OnPointerEnter(const PointerEventData&) { inside_ = true; }
void Button::OnPointerExit(const PointerEventData&) { inside_ = false; }
void Button::OnPointerClick(const PointerEventData&) {
    if (interactable_) onClick.Invoke();
}

void Button::OnDisable() {
    down_ = inside_ = false;
    // Resets the colour here too, so the graphic does not keep its pressed or disabled tint while
    // the button is off.
    if (Graphic* g = targetGraphic()) g->SetTint(colors.normal);
}

void Button::LateUpdate() {
    if (Graphic* g = targetGraphic())
        g->SetTint(!interactable_ ? colors.disabled : isPressed() ? colors.pressed : colors.normal);
}

// --- slider -------------------------------------------------------------------------------

namespace {
// The rectangle the value runs along: the handle's (or fill's) parent, as the slide area.
RectTransform* SlideArea(const Slider& s) {
    // The handle is asked before the fill. One parented directly to the slider is passed over, and
    // if neither has a separate parent with a rectangle, the slider's own rectangle serves.
    for (RectTransform* r : {s.handleRect(), s.fillRect()}) {
        if (!r) continue;
        Transform* p = r->transform->parent();
        if (p && p != s.transform)
            if (auto* area = p->gameObject->GetComponent<RectTransform>()) return area;
    }
    return s.rectTransform();
}
}  // namespace

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Clamping comes before the comparison, so asking for 1.5 at value 1 changes nothing and
    // notifies nobody. Value and visuals are updated before the event, so a listener sees the new
    // state.
    v = Mathf::Clamp01(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

// Leaves down_ alone: further drags are ignored, but the release still invokes onPointerUp, which
// closes a press already announced.
void Slider::SetInteractable(bool on) { interactable_ = on; }

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    // Places the new rectangle at once, since Set returns early while the value stays the same.
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

Graphic* Slider::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    if (RectTransform* h = handle_.get())
        if (auto* g = h->GetComponent<Graphic>()) return g;
    return nullptr;
}

void Slider::UpdateVisuals() {
    // Only the x anchors move. At value 0.25 the fill spans 0 to 0.25 of its parent's width, and
    // both handle anchors sit at 0.25.
    if (RectTransform* f = fill_.get()) {
        f->SetAnchorMin({0, f->anchorMin().y});
        f->SetAnchorMax({value_, f->anchorMax().y});
    }
    if (RectTransform* h = handle_.get()) {
        h->SetAnchorMin({value_, h->anchorMin().y});
        h->SetAnchorMax({value_, h->anchorMax().y});
    }
}

float Slider::ValueAt(Vector2 px) const {
    RectTransform* area = SlideArea(*this);
    if (!area) return value_;
    UIFrame f = area->frame();
    // An area without width would mean dividing by zero, so the value stays as it is.
    if (f.rect.width <= 0) return value_;
    Vector2 local = f.ScreenToLocal(px);
    // offset_ is how far from the handle's centre it was grabbed. With the area starting at -100,
    // width 200, pointer at 60 and offset 10, the result is (60 - 10 + 100) / 200 = 0.75.
    return Mathf::Clamp01((local.x - offset_ - f.rect.x) / f.rect.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!interactable_) return;
    down_ = true;
    dragged_ = false;
    // Saved before the jump below, so a cancelled drag returns to the value from before the press.
    pressValue_ = value_;
    // Must be cleared before ValueAt runs, which subtracts it; a press beside the handle would
    // otherwise use the last grab's offset.
    offset_ = 0;
    RectTransform* h = handle_.get();
    if (h && h->ContainsScreenPoint(e.position)) {
        // Grabbing the handle keeps it where it is under the pointer.
        if (RectTransform* area = SlideArea(*this)) {
            UIFrame af = area->frame(), hf = h->frame();
            // Handle and area each have their own local space, so the centre goes through canvas
            // space to be comparable with the pointer.
            Vector2 centre = af.CanvasToLocal(hf.LocalToCanvas({hf.rect.x + hf.rect.width * 0.5f, 0}));
            offset_ = af.ScreenToLocal(e.position).x - centre.x;
        }
    } else {
        SetValue(ValueAt(e.position));
    }
    onPointerDown.Invoke();
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!interactable_ || !down_) return;
    UIFrame f = rectTransform()->frame();
    // Once set, dragged_ stays set until the next press, even if the pointer returns to where it
    // started. It does not hold back the value, which follows the pointer below from the first
    // move.
    if (!dragged_ && (e.position - e.pressPosition).magnitude() >= UISystem::kDragThreshold * f.canvasScale)
        dragged_ = true;
    if (cancelDistance_ > 0) {
        const Vector2 local = f.ScreenToLocal(e.position);
        // Distance above or below the slider, negative inside it; sideways distance does not
        // count. For a rectangle from -20 to 20 and a pointer at 75 it is max(-95, 55) = 55.
        const float off = std::max(f.rect.y - local.y, local.y - (f.rect.y + f.rect.height));
        if (off > cancelDistance_) {
            // Clearing down_ makes the rest of the gesture do nothing, so onPointerUp does not
            // follow onCancel. The old value returns without onValueChanged, and listeners must
            // take it up in onCancel.
            down_ = false;
            SetValueWithoutNotify(pressValue_);
            onCancel.Invoke();
            return;
        }
    }
    SetValue(ValueAt(e.position));
}

void Slider::OnPointerUp(const PointerEventData&) {
    if (!down_) return;
    down_ = false;
    onPointerUp.Invoke();
}

void Slider::Awake() { UpdateVisuals(); }

void Slider::OnDisable() {
    down_ = false;
    if (Graphic* g = targetGraphic()) g->SetTint(colors.normal);
}

void Slider::LateUpdate() {
    if (Graphic* g = targetGraphic())
        g->SetTint(!interactable_ ? colors.disabled : down_ ? colors.pressed : colors.normal);
}

// --- scroll view --------------------------------------------------------------------------

namespace {
// The first overload returns a reference, so one axis can be assigned in place; axis 0 is x, any
// other is y.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rectTransform();
}

// The view's rectangle and the content's bounds, both in the view's local space. A content
// smaller than the view counts as the view's size, placed by the content's pivot.
bool ScrollRect::ViewAndContent(Bounds& view, Bounds& content) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return false;
    UIFrame vf = v->frame(), cf = c->frame();
    view = {{vf.rect.x, vf.rect.y}, {vf.rect.x + vf.rect.width, vf.rect.y + vf.rect.height}};
    // Starts inside out, so the first corner replaces both limits.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const Rect& r = cf.rect;
    // All four corners are converted, because under rotation any of them can be the outermost.
    for (Vector2 p : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x, r.y + r.height},
                      Vector2{r.x + r.width, r.y + r.height}}) {
        Vector2 q = vf.CanvasToLocal(cf.LocalToCanvas(p));
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    Vector2 size = hi - lo, centre = (lo + hi) * 0.5f;
    Vector2 viewSize = view.max - view.min;
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0) {
            // Puts the spare room on the side away from the pivot. For a view 100 high and content
            // from -20 to 20, pivot 1 moves the centre to -30 and gives -80 to 20: the top edge
            // stays put.
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    content = {centre - size * 0.5f, centre + size * 0.5f};
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    Bounds view, content;
    // The result is the correction to add after moving the content by delta. With a view from 0 to
    // 100 and content from 0 to 300, a delta of 20 opens a gap at the left and gives -20. One side
    // per axis is enough, since ViewAndContent never returns content smaller than the view beyond
    // rounding, which the 0.001 tolerance absorbs.
    if (movement_ == MovementType::Unrestricted || !ViewAndContent(view, content)) return offset;
    if (horizontal_) {
        float lo = content.min.x + delta.x, hi = content.max.x + delta.x;
        if (view.min.x - lo < -0.001f)
            offset.x = view.min.x - lo;  // gap at the left
        else if (view.max.x - hi > 0.001f)
            offset.x = view.max.x - hi;  // gap at the right
    }
    if (vertical_) {
        float lo = content.min.y + delta.y, hi = content.max.y + delta.y;
        if (view.max.y - hi > 0.001f)
            offset.y = view.max.y - hi;  // gap at the top
        else if (view.min.y - lo < -0.001f)
            offset.y = view.min.y - lo;  // gap at the bottom
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    // An axis that does not scroll keeps its position, whatever the caller asks for.
    if (!horizontal_) p.x = cur.x;
    if (!vertical_) p.y = cur.y;
    if (p == cur) return;
    c->SetAnchoredPosition(p);
}

void ScrollRect::ClampContent() {
    RectTransform* c = content_.get();
    if (!c || movement_ != MovementType::Clamped) return;
    Vector2 off = CalculateOffset({});
    if (off == Vector2{}) return;
    SetContentPosition(c->anchoredPosition() + off);
    // Only the axis that met an edge stops, so a diagonal fling goes on along the other.
    if (off.x != 0) velocity_.x = 0;
    if (off.y != 0) velocity_.y = 0;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view, content;
    if (!ViewAndContent(view, content)) return 0;
    float hidden = At(content.max - content.min, axis) - At(view.max - view.min, axis);
    // Content that fits has nothing to scroll, so only the two ends are reported, and no division
    // by a near-zero length takes place.
    if (hidden <= 0.001f) return At(view.min, axis) > At(content.min, axis) + 0.001f ? 1.0f : 0.0f;
    // 0 is the left or bottom end and 1 the right or top. View 0 to 100 with content -50 to 250
    // hides 200, giving 50 / 200 = 0.25.
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float v, int axis) {
    Bounds view, content;
    RectTransform* c = content_.get();
    if (!c || !ViewAndContent(view, content)) return;
    v = Mathf::Clamp01(v);
    float hidden = At(content.max - content.min, axis) - At(view.max - view.min, axis);
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50
    // below the view's.
    float wantMin = At(view.min, axis) - v * std::max(hidden, 0.0f);
    Vector2 p = c->anchoredPosition();
    At(p, axis) += wantMin - At(content.min, axis);
    At(velocity_, axis) = 0;
    // Set directly, because SetContentPosition would ignore an axis that does not scroll.
    c->SetAnchoredPosition(p);
    ClampContent();
}

bool ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity_ = {};  // a touch stops a fling
    return true;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    // From the press point, so the content stays under the finger across the threshold.
    pointerStart_ = v->ScreenToLocalPoint(e.pressPosition);
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!dragging_ || !c || !v) return;
    // Measured from the start of the drag, not from the previous event, so content held at an edge
    // does not lose its place under the pointer.
    Vector2 pos = contentStart_ + (v->ScreenToLocalPoint(e.position) - pointerStart_);
    // CalculateOffset expects a shift from the present position, hence the difference.
    if (movement_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
}

// velocity_ is kept, and LateUpdate carries it on as the fling.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(Vector2 notches) {
    RectTransform* c = content_.get();
    if (!c || dragging_) return;
    StopMovement();
    // A vertical-only view also takes a sideways wheel as a turn along its one axis.
    Vector2 d = notches;
    if (vertical_ && !horizontal_ && std::fabs(d.x) > std::fabs(d.y)) d = {0, d.x};
    // A positive vertical notch lowers the content and shows what lies above: at sensitivity 20,
    // one notch moves it by -20.
    Vector2 pos = c->anchoredPosition() + Vector2{d.x, -d.y} * scrollSensitivity_;
    if (movement_ == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Otherwise the first update after enabling would take any move made meanwhile for a scroll.
    havePrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    // Also entered at rest when the content lies out of bounds, for instance after a resize, so
    // that ClampContent can pull it back.
    if (!dragging_ && dt > 0 && (velocity_ != Vector2{} || CalculateOffset({}) != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity_, axis);
            if (!inertia_) {
                v = 0;
                continue;
            }
            // deceleration_ is the share of speed left after one second, whatever the frame rate.
            // At 0.25, a speed of 800 falls to 400 after half a second and 200 after a full one.
            v *= std::pow(deceleration_, dt);
            // Decay alone would only creep towards zero, so anything slower than one unit a second
            // stops.
            if (std::fabs(v) < 1) v = 0;
            At(pos, axis) += v * dt;
        }
        SetContentPosition(pos);
        ClampContent();
    }
    if (dragging_ && inertia_ && dt > 0 && havePrev_) {
        Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
        // Moves part of the way to the measured speed, a fifth at dt 0.02, which smooths jitter.
        // Holding still before letting go drains the velocity, so no fling follows.
        velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
    }
    Vector2 p = c->anchoredPosition();
    // Catches movement from any source by comparing positions, at most once per update; the first
    // update only records. p was read before the call, so a move made by a listener is reported
    // next time.
    if (havePrev_ && p != prevPosition_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = p;
    havePrev_ = true;
}
