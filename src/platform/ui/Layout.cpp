// Canvases, rectangles and the frames they are placed by.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/ui/Layout.h"

// --- frames -------------------------------------------------------------------------------

Vector2 UIFrame::LocalToCanvas(Vector2 p) const {
    float a = rotation * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    // Scale first, then turn, then shift: with scale 2 and rotation 90, local (1, 0) becomes (2,
    // 0), then origin + (0, 2).
    Vector2 q{p.x * scale.x, p.y * scale.y};
    return {origin.x + q.x * c - q.y * s, origin.y + q.x * s + q.y * c};
}

Vector2 UIFrame::CanvasToLocal(Vector2 p) const {
    float a = rotation * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    Vector2 d = p - origin;
    // Undoes LocalToCanvas in reverse order; turning by the opposite angle only swaps the signs of
    // the sine terms.
    Vector2 q{d.x * c + d.y * s, -d.x * s + d.y * c};
    // A zero scale collapses the element: nothing maps back into it.
    constexpr float far = std::numeric_limits<float>::max();
    return {scale.x != 0 ? q.x / scale.x : far, scale.y != 0 ? q.y / scale.y : far};
}

namespace {
template <class F>
void Corners(const Rect& r, F&& f) {
    f(Vector2{r.x, r.y});
    f(Vector2{r.x + r.width, r.y});
    f(Vector2{r.x, r.y + r.height});
    f(Vector2{r.x + r.width, r.y + r.height});
}
}  // namespace

Rect UIFrame::canvasRect() const {
    // The bounds start inside out, so the first corner sets both. Taking min and max after mapping
    // keeps the width and height non-negative under rotation or negative scale.
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi = -lo;
    Corners(rect, [&](Vector2 p) {
        Vector2 c = LocalToCanvas(p);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    });
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenRect UIFrame::screenRect() const {
    Rect c = canvasRect();
    // The y axis flips here, so the canvas-space top edge gives the screen rectangle's origin.
    Vector2 topLeft = CanvasToScreen({c.x, c.y + c.height});
    return {topLeft.x, topLeft.y, c.width * canvasScale, c.height * canvasScale};
}

ScreenRect UIFrame::UnrotatedScreenRectOf(Rect local) const {
    Vector2 centre = LocalToScreen({local.x + local.width * 0.5f, local.y + local.height * 0.5f});
    // A mirrored element has a negative scale; the absolute value keeps the box's size positive,
    // and the mirroring is not passed on.
    Vector2 size{std::fabs(local.width * scale.x) * canvasScale, std::fabs(local.height * scale.y) * canvasScale};
    return ScreenRect::Centered(centre, size);
}

ScreenRect UIFrame::unrotatedScreenRect() const { return UnrotatedScreenRectOf(rect); }

// --- canvas -------------------------------------------------------------------------------

namespace {
// `all` keeps creation order, `sorted` is the buffer Sorted() refills, and `next` numbers canvases
// from 1 without reusing a number.
struct CanvasRegistry {
    std::vector<Canvas*> all;
    std::vector<Canvas*> sorted;
    uint64_t next = 0;
};
CanvasRegistry& Canvases() {
    // Built on first use, so it exists before the first canvas registers, whatever the order of
    // static initialisation.
    static CanvasRegistry r;
    return r;
}
}  // namespace

Canvas::Canvas() {
    auto& r = Canvases();
    creation_ = ++r.next;
    r.all.push_back(this);
}

Canvas::~Canvas() {
    auto& v = Canvases().all;
    // Only `all` is updated. A list obtained from Sorted() earlier must be fetched again after a
    // canvas is destroyed.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Canvas::SetReferenceResolution(Vector2 r) {
    if (r.x > 0 && r.y > 0) reference_ = r;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // Sizes that give no usable ratio yield 1, because callers divide by the scale.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float rw = screen.x / reference.x, rh = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Averaged in log space, so halving one side and doubling the other cancels out.
            float m = Mathf::Clamp01(match);
            // With ratios 0.5 and 2 and m = 0.5 this is 2^(-0.5 + 0.5) = 1, where a plain average
            // would give 1.25.
            return std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
        }
    }
}

float Canvas::scaleFactor() const {
    return ScaleFor({float(Screen::width()), float(Screen::height())}, reference_, mode_, match_);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

UIFrame Canvas::rootFrame() const {
    UIFrame f;
    f.canvasScale = scaleFactor();
    f.screenHeight = float(Screen::height());
    Vector2 sz{float(Screen::width()) / f.canvasScale, f.screenHeight / f.canvasScale};
    // Local (0, 0) is the screen's centre: a 1080 x 1920 screen at scale 1 has its origin at (540,
    // 960) and x running from -540 to 540.
    f.origin = sz * 0.5f;
    f.rect = {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    return f;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, since the object's own Canvas must not count.
    for (Transform* t = transform->parent(); t; t = t->parent())
        if (t->gameObject->GetComponent<Canvas>()) return false;
    return true;
}

const std::vector<Canvas*>& Canvas::Sorted() {
    auto& r = Canvases();
    r.sorted = r.all;
    std::sort(r.sorted.begin(), r.sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        // std::sort does not keep equal elements in order, so the creation number makes ties
        // repeatable.
        return a->creation_ < b->creation_;
    });
    return r.sorted;
}

// --- rect transform -----------------------------------------------------------------------

void RectTransform::Place(Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size) {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    anchoredPosition_ = pos;
    sizeDelta_ = size;
}

// Reads the current pivot, so set the pivot first. With margin 10 and pivot x 0 the position is 10
// and the size delta -20; with pivot x 1 the position is -10.
void RectTransform::Stretch(float margin) {
    // Both anchors span the parent; the pivot's point moves so every side is inset alike.
    Place({0, 0}, {1, 1}, {margin * (1 - 2 * pivot_.x), margin * (1 - 2 * pivot_.y)}, {-2 * margin, -2 * margin});
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk starts at this object and does not stop at a match, so the outermost canvas wins.
    for (Transform* t = transform; t; t = t->parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>()) found = c;
    return found;
}

UIFrame RectTransform::ComputeFrame(const UIFrame& parent) const {
    const Rect& p = parent.rect;
    Vector2 lo{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    Vector2 hi{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    // Anchors 0 and 1 across a 1080-wide parent with sizeDelta -20 give 1060; when both anchors
    // coincide, the size is sizeDelta alone.
    Vector2 size = hi - lo + sizeDelta_;
    Vector2 ref{lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
    Vector3 lp = transform->localPosition();
    // Summed in the parent's local space, so the parent's scale and rotation also act on the
    // offsets.
    Vector2 at = ref + anchoredPosition_ + Vector2{lp.x, lp.y};
    Vector3 ls = transform->localScale();

    UIFrame f;
    f.origin = parent.LocalToCanvas(at);
    // Scale multiplies per axis and rotation adds. A frame holds one scale and one angle, so a
    // turned child of an unevenly scaled parent is not skewed.
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    f.rotation = parent.rotation + transform->localRotation();
    // Puts the pivot at local (0, 0): size 100 with pivot 0.5 spans -50 to 50.
    f.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    f.canvasScale = parent.canvasScale;
    f.screenHeight = parent.screenHeight;
    return f;
}

namespace {
// A screen-sized frame for elements under no canvas: laid out as a default canvas would be.
UIFrame ScreenFrame() {
    UIFrame f;
    Vector2 screen{float(Screen::width()), float(Screen::height())};
    // These values repeat Canvas's defaults and must change with them. Match 1 uses the height
    // alone, so a 960-pixel-high screen gives 0.5.
    f.canvasScale = Canvas::ScaleFor(screen, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1);
    f.screenHeight = screen.y;
    Vector2 sz = screen / f.canvasScale;
    f.origin = sz * 0.5f;
    f.rect = {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    return f;
}
}  // namespace

UIFrame RectTransform::frame() const {
    // A root canvas fills the screen; its own anchors, size and transform are ignored.
    if (auto* c = gameObject->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rootFrame();
    for (Transform* t = transform->parent(); t; t = t->parent()) {
        GameObject* g = t->gameObject;
        // Recurses to the root on each call, with nothing cached. Ancestors without a
        // RectTransform are skipped, and their transforms do not affect the placement.
        if (auto* rt = g->GetComponent<RectTransform>()) return ComputeFrame(rt->frame());
        // Reached for a root canvas that has no RectTransform of its own.
        if (auto* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) return ComputeFrame(c->rootFrame());
    }
    return ComputeFrame(ScreenFrame());
}

RectTransform* UIBehaviour::rectTransform() const { return gameObject->GetComponent<RectTransform>(); }

namespace UI {
GameObject* CreateCanvas(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return go;
}

GameObject* CreateElement(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    // Descendants look for this component when placed; without it they would be laid out in a
    // higher ancestor's rectangle.
    go->AddComponent<RectTransform>();
    return go;
}
}  // namespace UI
