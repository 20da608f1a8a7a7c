#pragma once
// Objects, components and transforms: the scene tree the game is written against.
//
// Ownership: the world owns every GameObject; a GameObject owns its components.
// Destroy() is carried out at the end of the frame. A Weak<T> reads as empty once its
// object is really gone; use it for any reference that can outlive its target.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Base of everything that can be destroyed: gives out weak handles.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    const std::shared_ptr<char>& LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// A handle that empties itself when its object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}  // NOLINT
    Weak(T* p) : ptr_(p) {   // NOLINT: assign from a raw pointer as from a reference
        if (p) token_ = static_cast<const Object*>(p)->LifeToken();
    }
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() { ptr_ = nullptr; token_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

// A template ("prefab"): a function that builds one object tree and returns its root.
struct Prefab {
    std::string name;
    std::function<GameObject*()> build;
    explicit operator bool() const { return bool(build); }
};

// Handle of a running routine, for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    ~Component() override;

    // Lifecycle, in the order the frame calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks (after the step, never inside it).
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    // Application notifications, delivered to every live component.
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Live: enabled, awake and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    // Given to Destroy (gone at the end of the frame) or already torn down.
    bool IsDestroyed() const;

    // Routines: the first step runs at once, up to its first wait. Returns an empty
    // handle (and runs nothing) when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Delayed actions in game time; cancelled when the component is destroyed.
    void Invoke(std::function<void()> action, float delaySeconds);
    void CancelInvoke();

    // Conveniences that forward to the object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(std::string_view t) const;
    const std::string& name() const;

private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool doomed_ = false;    // Destroy was called; torn down at the end of the frame
    bool building_ = false;  // made inside a BuildScope that has not ended yet
    int liveIndex_ = -1;     // slot in the world's live list
};

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Vector3 position() const;
    void SetPosition(Vector3 p);
    // 2D rotation about z, degrees.
    float localRotation() const { return localAngle_; }
    void SetLocalRotation(float degrees);
    float rotation() const;
    void SetRotation(float degrees);
    Vector3 localEulerAngles() const { return {0, 0, localAngle_}; }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(e.z); }
    Vector3 eulerAngles() const { return {0, 0, rotation()}; }
    void SetEulerAngles(Vector3 e) { SetRotation(e.z); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 lossyScale() const;

    Vector3 up() const;
    Vector3 right() const;
    void Translate(Vector3 d) { SetPosition(position() + d); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;  // direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform or an ancestor (physics and
    // renderers re-read world poses only when it moved).
    uint64_t changeStamp() const;

private:
    friend class GameObject;
    friend class World;
    void Touch();
    Vector3 localPosition_;
    float localAngle_ = 0;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t stamp_ = 1;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform* const transform;

    // A new object, active, at the origin; parent optional (local position kept at zero).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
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
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform->children())
            if (auto* t = ch->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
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
    template <class T> void CollectInChildren(std::vector<T*>& out, bool inc) const {
        if (!inc && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (auto* ch : transform->children()) ch->gameObject->CollectInChildren<T>(out, inc);
    }
    void Attach(std::unique_ptr<Component> c);
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool doomed_ = false;
    int sceneId_ = 0;
};

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

// Copies a template: builds its tree, then delivers Awake/OnEnable to what is active.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Transform* parent = nullptr);
// Destroyed at the end of the frame (children too).
void Destroy(GameObject* go);
void Destroy(Component* c);
// Keeps a root object (and its tree) alive across scene loads.
void DontDestroyOnLoad(GameObject* go);

// Every live component of type T (active objects only unless includeInactive).
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// While one of these lives, new components get no Awake/OnEnable; when the last one ends,
// everything made meanwhile that is active receives them, parents first. Scene builders and
// templates run inside one, so fields are set before Awake, as on a loaded scene.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

namespace detail {
void ForEachObject(const std::function<void(GameObject*)>& f);
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObject([&](GameObject* g) {
        if (found || (!includeInactive && !g->activeInHierarchy())) return;
        found = g->GetComponent<T>();
    });
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::ForEachObject([&](GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy()) return;
        g->GetComponents<T>(out);
    });
    return out;
}
