#pragma once
// The ad package's shared pieces: its single-instance base and its constants.
#include "platform/core/Object.h"

namespace Vorn::Utils {

// Single-instance component base. Instance finds the one T in the loaded scenes, or makes an
// object "Controller" with one; a later copy destroys its own object.
template <class T>
class Singleton : public Component {
public:
    // Survive scene changes (set on the scene object).
    bool dontDestroyOnLoad = false;
    static inline Weak<T> instance;

    static T* Instance() {
        if (T* t = instance.get(); t && !t->IsDestroyed()) return t;
        instance.reset();
        if (T* found = FindObjectOfType<T>()) {
            found->Register();
            return instance.get() ? instance.get() : found;
        }
        GameObject* go = GameObject::Create("Controller");
        T* made = go->AddComponent<T>();
        made->Register();  // at once, also when made while a scene is being built
        return made;
    }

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
        } else if (current != self) {
            Destroy(gameObject);
        }
        CustomAwake();
    }
    bool registered_ = false;
};

struct DataHelper {
    static inline const char* const SDK_VERSION = "1.0.0";
    // The build symbol that switches on the package's analytics integration.
    static inline const char* const ANALYTICS_SYMBOL = "VORN_FIREBASE_ANALYTICS";
};

}  // namespace Vorn::Utils
