#pragma once
// One pool of copies of one template. Objects are handed out inactive and come back by
// being deactivated; a pool that runs dry grows by one and never shrinks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

// A component type to attach to every object a pool creates.
struct ComponentType {
    const char* name = "";
    Component* (*add)(GameObject*) = nullptr;
    template <class T>
    static ComponentType Of(const char* name) {
        return {name, [](GameObject* g) -> Component* { return g->AddComponent<T>(); }};
    }
};

class ObjectPooler : public Component, public ActivityListener {
public:
    Transform* Parent = nullptr;                  // parent of created objects; empty: this object
    Prefab PooledObject;                          // template; empty: new empty objects
    std::vector<Weak<GameObject>> PooledObjects;  // every object created, in order
    int PoolLength = 10;                          // objects made by Initialize
    std::vector<ComponentType> componentsToAdd;   // extra components for each object

    void Initialize();
    void Initialize(std::vector<ComponentType> components);
    void CreateObjectInPool();
    // The first inactive object, or a new one when every object is in use. Inactive.
    GameObject* GetPooledObject();
    // The same object put at a world position and switched on.
    GameObject* Spawn(Vector3 at);
    void DisableAllObject();
    bool CheckPoolerObjectActive() const;

    int Count() const { return int(PooledObjects.size()); }
    // Objects handed out at least once: a first hand-out still builds the object's parts
    // (its physics shapes, say), so it is growth too.
    int Used() const { return used_; }
    GameObject* At(int i) const { return PooledObjects.at(size_t(i)).get(); }

    void OnActivityChanged(int slot, bool activeInHierarchy) override;
    void OnDestroy() override;

private:
    // Which objects are inactive, one bit each, and which words have a bit set, so the
    // first inactive object is found in a few instructions whatever the pool's size.
    std::vector<uint64_t> free_;
    std::vector<uint64_t> freeWords_;
    void SetFree(size_t i, bool on);
    int FirstFree() const;
    int used_ = 0;
};
