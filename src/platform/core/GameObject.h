#pragma once
// GameObject: a named, tagged, layered node of the scene tree that owns its components.
// The world owns every GameObject.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

// Told when an object may have switched on or off in the hierarchy (a pool keeps its list of
// free objects with it instead of scanning). Called before the object's components hear of it.
class ActivityListener {
public:
    virtual void OnActivityChanged(int slot, bool activeInHierarchy) = 0;

protected:
    ~ActivityListener() = default;
};

class GameObject final : public Object {
public:
    int layer = 0;  // first: it fills the room Object's fields leave
    std::string name;
    std::string tag = "Untagged";
    Transform* const transform;

    // A new object, active, at the origin; parent optional (local position kept at zero).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // One listener per object (empty clears it); slot is handed back with every call.
    void SetActivityListener(ActivityListener* listener, int slot) {
        activityListener_ = listener;
        activitySlot_ = slot;
    }
    int sceneId() const { return sceneId_; }
    // Given to Destroy (gone at the end of the frame, children too) or already torn down.
    bool IsDestroyed() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto up = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = up.get();
        Attach(std::move(up));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform->children())
            if (auto* t = ch->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finders over every scene; like the engine it mimics, only active objects are found.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    // Finds by name, inactive objects too.
    static GameObject* FindIncludingInactive(std::string_view name);

    ~GameObject() override;
    explicit GameObject(std::string n);  // use Create()

private:
    friend class World;
    friend class Component;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool inc) const {
        if (!inc && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (auto* ch : transform->children()) ch->gameObject->CollectInChildren<T>(out, inc);
    }
    void Attach(std::unique_ptr<Component> c);
    std::vector<std::unique_ptr<Component>> components_;
    ActivityListener* activityListener_ = nullptr;
    int activitySlot_ = -1;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool doomed_ = false;
    int sceneId_ = 0;
    uint32_t objectIndex_ = 0;  // slot in the world's object list
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}

// Every live component of type T (active objects only unless includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
void ForEachObject(const std::function<void(GameObject*)>& f);
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObject([&](GameObject* g) {
        if (found || (!includeInactive && !g->activeInHierarchy())) return;
        found = g->GetComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::ForEachObject([&](GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy()) return;
        g->GetComponents<T>(out);
    });
    return out;
}
