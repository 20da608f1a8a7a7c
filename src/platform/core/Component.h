#pragma once
// Component: a behaviour attached to a GameObject, with the lifecycle the frame delivers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"
#include "platform/core/Weak.h"

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Wiring;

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
    // The base versions do nothing and tell the frame to stop calling them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks (after the step, never inside it). The base versions do nothing and
    // tell the physics to stop calling them.
    virtual void OnCollisionEnter2D(const Collision2D&);
    virtual void OnTriggerEnter2D(Collider2D*);
    virtual void OnTriggerExit2D(Collider2D*);
    enum PhysicsCallback : uint8_t { kCollisionEnter = 1, kTriggerEnter = 2, kTriggerExit = 4 };
    // False once the base version of that callback has run: it does not listen.
    bool Listens(PhysicsCallback c) const { return !(unusedCallbacks_ & c); }
    // Application notifications, delivered to every live component.
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Lists the fields the scene or template must have set (platform/core/Wiring.h).
    virtual void CheckWiring(Wiring&) const {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Live: enabled, awake and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    // Given to Destroy (gone at the end of the frame) or already torn down.
    bool IsDestroyed() const;
    // The same for this component alone, its object and parents not looked at (for walks
    // down a tree whose root was checked).
    bool SelfDestroyed() const { return destroyed_ || doomed_; }

    // Routines: the first step runs at once, up to its first wait. Returns an empty
    // handle (and runs nothing) when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Delayed actions in game time; cancelled when the component is destroyed.
    void Invoke(std::function<void()> action, float delaySeconds);
    void CancelInvoke();

    // Conveniences that forward to the object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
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
    bool doomed_ = false;          // Destroy was called; torn down at the end of the frame
    bool building_ = false;        // made inside a BuildScope that has not ended yet
    int liveIndex_ = -1;           // slot in the world's live list
    int routineCount_ = 0;         // routines it owns that have not ended
    uint8_t unusedPhases_ = 0;     // per-frame calls it does not override (World's flags)
    uint8_t unusedCallbacks_ = 0;  // physics callbacks it does not override (PhysicsCallback)
};
