/*
 * Keeps weak references to pooled objects in creation order, with a bit for each slot whose object
 * is free to hand out. Objects report their own activity changes through the listener, under the
 * slot number they were given, so switching one off is all it takes to return it. A request takes
 * the lowest free slot and appends a new object when there is none.
 */
#include "pieces/ObjectPooler.h"

#include <algorithm>

void ObjectPooler::Initialize() {
    // Objects of an earlier fill are not destroyed here, only detached: their old slot numbers
    // would otherwise flip bits of the new list.
    for (const Weak<GameObject>& w : PooledObjects)
        if (GameObject* go = w.get()) go->SetActivityListener(nullptr, -1);
    PooledObjects.clear();
    used_ = 0;
    free_.clear();
    freeWords_.clear();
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
        size_t slot = PooledObjects.size();
        PooledObjects.emplace_back(go);
        go->SetActivityListener(this, int(slot));
        // The object was switched off before its listener was attached, so the bit is set by hand.
        SetFree(slot, true);
        for (const ComponentType& t : componentsToAdd)
            if (t.add) t.add(go);
        go->transform->SetParent(Parent ? Parent : transform, true);
    }
}

// The slot stays free until the object is activated, so two calls without an activation between
// them return the same object.
GameObject* ObjectPooler::GetPooledObject() {
    // The lowest free slot is the first inactive object in list order. A slot whose object is
    // gone or going is dropped from the free set and the search goes on.
    for (int i = FirstFree(); i >= 0; i = FirstFree()) {
        GameObject* go = PooledObjects[size_t(i)].get();
        if (go && !go->IsDestroyed() && !go->activeInHierarchy()) {
            // A high-water mark: handing out slot 4 makes it at least 5, and it drops only in
            // Initialize.
            used_ = std::max(used_, i + 1);
            return go;
        }
        SetFree(size_t(i), false);
    }
    CreateObjectInPool();
    used_ = Count();
    return PooledObjects.back().get();
}

GameObject* ObjectPooler::Spawn(Vector3 at) {
    GameObject* go = GetPooledObject();
    go->transform->SetPosition(at);
    go->SetActive(true);
    return go;
}

void ObjectPooler::OnActivityChanged(int slot, bool activeInHierarchy) {
    // Activity in the hierarchy counts, so an object under a switched-off parent is free too.
    if (slot >= 0 && size_t(slot) < PooledObjects.size()) SetFree(size_t(slot), !activeInHierarchy);
}

void ObjectPooler::OnDestroy() {
    // Objects parented elsewhere may outlive this pool.
    for (const Weak<GameObject>& w : PooledObjects)
        if (GameObject* go = w.get()) go->SetActivityListener(nullptr, -1);
}

void ObjectPooler::SetFree(size_t i, bool on) {
    // Slot 200 is bit 8 of word 3, and word 3 is bit 3 of group 0; FirstFree turns that back into
    // 3 * 64 + 8.
    size_t word = i / 64, group = word / 64;
    if (word >= free_.size()) free_.resize(word + 1, 0);
    if (group >= freeWords_.size()) freeWords_.resize(group + 1, 0);
    uint64_t bit = uint64_t(1) << (i % 64);
    free_[word] = on ? free_[word] | bit : free_[word] & ~bit;
    uint64_t wbit = uint64_t(1) << (word % 64);
    // The summary bit must be clear when the word is zero, because FirstFree counts trailing zeros
    // and that is undefined for 0.
    freeWords_[group] = free_[word] ? freeWords_[group] | wbit : freeWords_[group] & ~wbit;
}

int ObjectPooler::FirstFree() const {
    for (size_t g = 0; g < freeWords_.size(); ++g) {
        if (!freeWords_[g]) continue;
        size_t word = g * 64 + size_t(__builtin_ctzll(freeWords_[g]));
        return int(word * 64 + size_t(__builtin_ctzll(free_[word])));
    }
    return -1;
}

void ObjectPooler::DisableAllObject() {
    // Tests the object's own switch, so one hidden only by its parent is switched off as well.
    for (const Weak<GameObject>& w : PooledObjects)
        if (GameObject* go = w.get(); go && go->activeSelf()) go->SetActive(false);
}

bool ObjectPooler::CheckPoolerObjectActive() const {
    for (const Weak<GameObject>& w : PooledObjects)
        if (GameObject* go = w.get(); go && go->activeInHierarchy()) return true;
    return false;
}
