// GameObject: creation, activation, attaching components and the finders.
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

// The Transform allocated in the initialiser list passes straight into components_, which owns it
// from then on; the transform member is only a pointer to it. It is wired by hand instead of
// through Attach, so it never goes through Refresh or the build list and has to be marked awoken
// here.
GameObject::GameObject(std::string n) : name(std::move(n)), transform(new Transform()) {
    components_.emplace_back(transform);
    transform->gameObject = this;
    transform->transform = transform;
    transform->awoken_ = true;
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string n, Transform* parent) {
    auto up = std::make_unique<GameObject>(std::move(n));
    GameObject* g = up.get();
    g->sceneId_ = W().activeSceneId;
    // Taken before the push, so it equals the slot the object is about to fill: with 5 objects in
    // the list it is 5.
    g->objectIndex_ = uint32_t(W().objects.size());
    W().objects.push_back(std::move(up));
    if (W().buildDepth > 0) W().built.push_back(g);
    if (parent) g->transform->SetParent(parent, false);
    return g;
}

bool Component::IsDestroyed() const { return destroyed_ || doomed_ || (gameObject && gameObject->IsDestroyed()); }

bool GameObject::IsDestroyed() const {
    // Walks up to the root, so marking one object counts for its whole subtree without touching
    // the children.
    for (const Transform* t = transform; t; t = t->parent_)
        if (t->gameObject->destroyed_ || t->gameObject->doomed_) return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform; t; t = t->parent_)
        if (!t->gameObject->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // Under an inactive parent the flag changes but the effective state does not, so nothing is
    // propagated.
    if (was != activeInHierarchy() && !destroyed_) W().Propagate(this, was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = transform;
    components_.push_back(std::move(c));
    if (W().buildDepth > 0) {
        raw->building_ = true;
        // An object given several components while building is listed just once.
        if (std::find(W().built.begin(), W().built.end(), this) == W().built.end()) W().built.push_back(this);
        return;
    }
    W().Refresh(raw, false);
}

namespace detail {
void ForEachObject(const std::function<void(GameObject*)>& f) {
    auto& objs = W().objects;
    // Indexing and rereading size() let f create objects: growth would invalidate iterators, and
    // the new objects are visited too.
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i] && !objs[i]->IsDestroyed()) f(objs[i].get());
}
}  // namespace detail

GameObject* GameObject::Find(std::string_view n) {
    for (auto& o : W().objects)
        if (o && !o->destroyed_ && o->name == n && o->activeInHierarchy()) return o.get();
    return nullptr;
}
GameObject* GameObject::FindWithTag(std::string_view t) {
    for (auto& o : W().objects)
        if (o && !o->destroyed_ && o->tag == t && o->activeInHierarchy()) return o.get();
    return nullptr;
}
GameObject* GameObject::FindIncludingInactive(std::string_view n) {
    for (auto& o : W().objects)
        if (o && !o->destroyed_ && o->name == n) return o.get();
    return nullptr;
}
