// Transform: local and world poses, parenting and sibling order.
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace {
// Turns counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float deg) {
    float r = deg * Mathf::Deg2Rad;
    // Unturned (most parents): the cosine is 1 and the sine the zero itself, the same sums
    // without the trigonometry.
    float c = r == 0 ? 1.0f : std::cos(r), s = r == 0 ? r : std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Transform::Touch() { stamp_ = ++W().stampCounter; }
// The newest stamp on the path to the root. A moved parent thus counts as a change of its children
// without touching them: own stamp 5 and parent stamp 9 give 9.
uint64_t Transform::changeStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}
void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float d) {
    localAngle_ = d;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}
Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then turn, then shift: with scale 2, angle 90 and position (5, 0), the point (1, 0)
    // becomes (2, 0), (0, 2) and finally (5, 2). InverseTransformPoint undoes these in reverse
    // order, outermost parent first.
    Vector2 v = Rotate({p.x * localScale_.x, p.y * localScale_.y}, localAngle_);
    Vector3 out{v.x + localPosition_.x, v.y + localPosition_.y, p.z * localScale_.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(out) : out;
}
Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(w) : w;
    Vector2 v = Rotate({p.x - localPosition_.x, p.y - localPosition_.y}, -localAngle_);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(p.z - localPosition_.z, localScale_.z)};
}
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
float Transform::rotation() const { return localAngle_ + (parent_ ? parent_->rotation() : 0.0f); }
// Angles add up along the parents: for a world angle of 90 under a parent at 30, the local angle
// becomes 60.
void Transform::SetRotation(float d) { SetLocalRotation(d - (parent_ ? parent_->rotation() : 0.0f)); }
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}
Vector3 Transform::up() const { return Vector3(Rotate({0, 1}, rotation())); }
Vector3 Transform::right() const { return Vector3(Rotate({1, 0}, rotation())); }

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // A parent below this transform would close a loop, and the walks up the parents would never
    // end.
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    GameObject* g = gameObject;
    // Activity and world pose depend on the parents, so they are read before the link changes.
    bool wasActive = g->activeInHierarchy();
    Vector3 wp = position();
    float wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    // A child lives in its parent's scene.
    if (p) W().MarkScene(this, p->gameObject->sceneId_);
    if (worldPositionStays) {
        Vector3 ps = p ? p->lossyScale() : Vector3(1, 1, 1);
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // Keeps the world scale: 1 under a parent scaled by 2 becomes a local 0.5.
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        localAngle_ = wr - (p ? p->rotation() : 0.0f);
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    }
    // Needed even when the local values are kept, because the new parent changes the world pose
    // and may carry an older stamp.
    Touch();
    // Comes last, when links and pose are final, and only if the move changed whether the object
    // is active.
    if (wasActive != g->activeInHierarchy() && !g->destroyed_) W().Propagate(g, wasActive);
}
// Looks at direct children only; the first match in sibling order wins.
Transform* Transform::Find(std::string_view n) const {
    for (auto* c : children_)
        if (c->gameObject->name == n) return c;
    return nullptr;
}
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}
void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The index counts the list without this transform: moving A to 1 in A, B, C gives B, A, C.
    i = std::clamp(i, 0, int(v.size()));
    v.insert(v.begin() + i, this);
}
// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}
// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}
