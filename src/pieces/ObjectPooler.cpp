#include "pieces/ObjectPooler.h"

void ObjectPooler::Initialize() {
    PooledObjects.clear();
    PooledObjects.reserve(size_t(PoolLength > 0 ? PoolLength : 0));
    for (int i = 0; i < PoolLength; ++i) CreateObjectInPool();
}

void ObjectPooler::Initialize(std::vector<ComponentType> components) {
    componentsToAdd = std::move(components);
    Initialize();
}

void ObjectPooler::CreateObjectInPool() {
    GameObject* go;
    {
        // Built inside a scope so the copy is switched off before any of its components
        // wakes: a pooled object first wakes when its user activates it.
        BuildScope scope;
        go = PooledObject ? Instantiate(PooledObject) : GameObject::Create(gameObject->name + " PooledObject");
        if (!go) go = GameObject::Create(gameObject->name + " PooledObject");
        go->SetActive(false);
        PooledObjects.emplace_back(go);
        for (const ComponentType& t : componentsToAdd)
            if (t.add) t.add(go);
        go->transform->SetParent(Parent ? Parent : transform, true);
    }
}

GameObject* ObjectPooler::GetPooledObject() {
    for (const Weak<GameObject>& w : PooledObjects) {
        GameObject* go = w.get();
        if (go && !go->IsDestroyed() && !go->activeInHierarchy()) return go;
    }
    CreateObjectInPool();
    return PooledObjects.back().get();
}

void ObjectPooler::DisableAllObject() {
    for (const Weak<GameObject>& w : PooledObjects)
        if (GameObject* go = w.get(); go && go->activeSelf()) go->SetActive(false);
}

bool ObjectPooler::CheckPoolerObjectActive() const {
    for (const Weak<GameObject>& w : PooledObjects)
        if (GameObject* go = w.get(); go && go->activeInHierarchy()) return true;
    return false;
}
