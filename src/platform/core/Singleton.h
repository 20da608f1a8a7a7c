#pragma once
// A single-instance component base. Instance finds or makes the one T; a later
// copy destroys its own object (after its CustomAwake has run).
#include <string>

#include "platform/core/Object.h"

template <class T>
class Singleton : public Component {
public:
    // Survive scene changes; set on a scene object, false on one made by Instance.
    bool dontDestroyOnLoad = false;

    static T* Instance() {
        if (T* t = instance.get(); t && !t->IsDestroyed()) return t;
        instance.reset();
        if (T* found = FindObjectOfType<T>()) {
            found->Register();
            instance = found;
            return found;
        }
        GameObject* go = GameObject::Create("Controller");
        T* made = go->AddComponent<T>();
        made->Register();  // runs at once, also when made while a scene is being built
        instance = made;
        return made;
    }
    static bool HasInstance() { return instance.get() != nullptr; }

    void Awake() override { Register(); }

protected:
    virtual void CustomAwake() {}

private:
    void Register() {
        if (registered_) return;
        registered_ = true;
        T* self = static_cast<T*>(this);
        T* current = instance.get();
        if (!current || current->IsDestroyed()) {
            instance = self;
            if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject);
        } else if (current->gameObject != gameObject) {
            Destroy(gameObject);
        }
        CustomAwake();
    }
    bool registered_ = false;
    static inline Weak<T> instance;
};
