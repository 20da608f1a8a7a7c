// Pointer dispatch and drawing over every canvas tree.
//
// A press goes to the first object, from the topmost element under the pointer up through its
// parents, with a component that takes presses; the drag goes to the first that takes drags
// (they may differ: a button in a scroll view). The pressed object hears the release wherever
// the pointer is; it clicks when the release lands on the same object. A press that turns
// into a drag of another object is released at once and cannot click.
#include <algorithm>

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UISystem.h"

namespace {
UISystem* instance = nullptr;

enum class Want { Press, Click, Drag, Hover, Scroll };

bool Takes(const UIBehaviour* b, Want w) {
    switch (w) {
        case Want::Press: return b->HandlesPress();
        case Want::Click: return b->HandlesClick();
        case Want::Drag: return b->HandlesDrag();
        case Want::Hover: return b->HandlesHover();
        case Want::Scroll: return b->HandlesScroll();
    }
    return false;
}

bool HasHandler(const GameObject* g, Want w) {
    if (!g->activeInHierarchy()) return false;
    for (auto& c : g->components())
        if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->isActiveAndEnabled() && Takes(b, w)) return true;
    return false;
}

// The first object from `g` up with a component taking `w`.
GameObject* HandlerOf(GameObject* g, Want w) {
    for (; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
        if (HasHandler(g, w)) return g;
    return nullptr;
}

// Calls `f` on every live component of `g` taking `w`. Handlers run game code, so the
// components are gathered first.
template <class F>
void Send(GameObject* g, Want w, F&& f) {
    if (!g || g->IsDestroyed() || !g->activeInHierarchy()) return;
    UIBehaviour* found[8];
    int n = 0;
    for (auto& c : g->components())
        if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->isActiveAndEnabled() && Takes(b, w) && n < 8)
            found[n++] = b;
    for (int i = 0; i < n; ++i)
        if (found[i]->isActiveAndEnabled()) f(found[i]);
}

bool Intersect(const ScreenRect& a, const ScreenRect& b, ScreenRect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

bool MaskOn(const GameObject* g) {
    auto* m = g->GetComponent<RectMask2D>();
    return m && m->isActiveAndEnabled();
}

// Walks one canvas tree in drawing order, keeping the last element that takes the pointer.
void RaycastNode(GameObject* g, const UIFrame& f, Vector2 px, bool clipped, const ScreenRect& clip, GameObject*& hit) {
    if (clipped && !clip.Contains(px)) return;  // a mask above hides this whole branch here
    Vector2 local = f.ScreenToLocal(px);
    for (auto& c : g->components()) {
        if (auto* img = dynamic_cast<Image*>(c.get())) {
            if (img->isActiveAndEnabled() && img->raycastTarget() && img->ContainsFilled(local, f)) hit = g;
        } else if (auto* gr = dynamic_cast<Graphic*>(c.get())) {
            if (gr->isActiveAndEnabled() && gr->raycastTarget() && f.rect.Contains(local)) hit = g;
        } else if (auto* area = dynamic_cast<PointerArea*>(c.get())) {
            if (area->isActiveAndEnabled() && area->raycastTarget() && f.rect.Contains(local)) hit = g;
        }
    }
    ScreenRect inner = clip;
    bool innerClipped = clipped;
    if (MaskOn(g)) {
        ScreenRect mine = f.screenRect();
        if (clipped) {
            if (!Intersect(clip, mine, inner)) return;
        } else {
            inner = mine;
        }
        innerClipped = true;
        if (!inner.Contains(px)) return;
    }
    for (Transform* ch : g->transform->children()) {
        GameObject* cg = ch->gameObject;
        if (!cg->activeSelf()) continue;
        auto* rt = cg->GetComponent<RectTransform>();
        RaycastNode(cg, rt ? rt->ComputeFrame(f) : f, px, innerClipped, inner, hit);
    }
}

void DrawNode(GameObject* g, const UIFrame& f) {
    for (auto& c : g->components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled()) gr->Render(f);
    bool mask = MaskOn(g);
    if (mask) Draw::PushClip(f.screenRect());
    for (Transform* ch : g->transform->children()) {
        GameObject* cg = ch->gameObject;
        if (!cg->activeSelf()) continue;
        auto* rt = cg->GetComponent<RectTransform>();
        DrawNode(cg, rt ? rt->ComputeFrame(f) : f);
    }
    if (mask) Draw::PopClip();
}

bool LiveRoot(const Canvas* c) { return c->isActiveAndEnabled() && !c->IsDestroyed() && c->isRootCanvas(); }
}  // namespace

UISystem::UISystem() { instance = this; }
UISystem::~UISystem() {
    if (instance == this) instance = nullptr;
}
UISystem* UISystem::Instance() { return instance; }

GameObject* UISystem::Raycast(Vector2 px) const {
    GameObject* hit = nullptr;
    for (Canvas* c : Canvas::Sorted())
        if (LiveRoot(c)) RaycastNode(c->gameObject, c->rootFrame(), px, false, {}, hit);
    return hit;
}

void UISystem::DrawOverlay() {
    for (Canvas* c : Canvas::Sorted())
        if (LiveRoot(c)) DrawNode(c->gameObject, c->rootFrame());
}

void UISystem::Input() {
    // Each batch once, also in a frame the input system did not run.
    if (::Input::pointerBatch() == batch_) return;
    batch_ = ::Input::pointerBatch();
    for (const PointerEvent& e : ::Input::pointerEvents()) Dispatch(e);
    // The wheel goes to the first element under the pointer, up through its parents, that takes it.
    if (Vector2 notches = ::Input::mouseScrollDelta(); notches != Vector2{}) {
        GameObject* g = HandlerOf(Raycast(::Input::mousePosition()), Want::Scroll);
        Send(g, Want::Scroll, [notches](UIBehaviour* b) { b->OnScroll(notches); });
    }
}

void UISystem::OnSceneUnloaded() { Forget(); }

void UISystem::Forget() {
    press_.reset();
    drag_.reset();
    hover_.clear();
    dragging_ = false;
    eligibleForClick_ = false;
}

void UISystem::Dispatch(const PointerEvent& e) {
    switch (e.type) {
        case PointerEventType::Down: Press(e.position); break;
        case PointerEventType::Move: Move(e.position); break;
        case PointerEventType::Up: Release(e.position); break;
    }
}

// Sends exit to what the pointer left and enter to what it reached (objects and ancestors).
void UISystem::UpdateHover(GameObject* hit) {
    scratch_.clear();
    for (GameObject* g = hit; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
        scratch_.push_back(g);
    auto contains = [](const std::vector<Weak<GameObject>>& v, GameObject* g) {
        return std::any_of(v.begin(), v.end(), [g](const Weak<GameObject>& w) { return w.get() == g; });
    };
    hover_.swap(scratch_);  // hover_: now; scratch_: before
    for (auto& w : scratch_)
        if (GameObject* g = w.get(); g && !contains(hover_, g))
            Send(g, Want::Hover, [this](UIBehaviour* b) { b->OnPointerExit(data_); });
    for (auto& w : hover_)
        if (GameObject* g = w.get(); g && !contains(scratch_, g))
            Send(g, Want::Hover, [this](UIBehaviour* b) { b->OnPointerEnter(data_); });
}

void UISystem::Press(Vector2 p) {
    Forget();
    held_ = true;
    data_ = {};
    data_.position = data_.pressPosition = p;
    GameObject* hit = Raycast(p);
    UpdateHover(hit);

    GameObject* press = HandlerOf(hit, Want::Press);
    if (!press) press = HandlerOf(hit, Want::Click);
    press_ = press;
    eligibleForClick_ = true;
    drag_ = HandlerOf(hit, Want::Drag);
    thresholdPixels_ = kDragThreshold;
    if (hit)
        if (auto* rt = hit->GetComponent<RectTransform>()) thresholdPixels_ = kDragThreshold * rt->frame().canvasScale;

    Send(press, Want::Press, [this](UIBehaviour* b) { b->OnPointerDown(data_); });
    useThreshold_ = true;
    Send(drag_.get(), Want::Drag, [this](UIBehaviour* b) {
        if (!b->OnInitializePotentialDrag(data_)) useThreshold_ = false;
    });
}

void UISystem::Move(Vector2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    if (!held_) return;
    UpdateHover(Raycast(p));
    GameObject* drag = drag_.get();
    if (!drag) return;
    if (!dragging_ && (!useThreshold_ || (p - data_.pressPosition).magnitude() >= thresholdPixels_)) {
        dragging_ = data_.dragging = true;
        Send(drag, Want::Drag, [this](UIBehaviour* b) { b->OnBeginDrag(data_); });
        // The drag belongs to another object: the press ends here, without a click.
        if (GameObject* press = press_.get(); press && press != drag) {
            Send(press, Want::Press, [this](UIBehaviour* b) { b->OnPointerUp(data_); });
            press_.reset();
            eligibleForClick_ = false;
        }
    }
    if (dragging_) Send(drag_.get(), Want::Drag, [this](UIBehaviour* b) { b->OnDrag(data_); });
}

void UISystem::Release(Vector2 p) {
    if (!held_) return;
    if (p != data_.position) Move(p);
    data_.delta = {};
    GameObject* hit = Raycast(p);
    GameObject* press = press_.get();
    Send(press, Want::Press, [this](UIBehaviour* b) { b->OnPointerUp(data_); });
    if (press && eligibleForClick_ && HandlerOf(hit, Want::Click) == press)
        Send(press, Want::Click, [this](UIBehaviour* b) { b->OnPointerClick(data_); });
    if (dragging_) Send(drag_.get(), Want::Drag, [this](UIBehaviour* b) { b->OnEndDrag(data_); });
    held_ = false;
    Forget();
}
