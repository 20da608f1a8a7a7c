#pragma once
// Templates ("prefabs") and copying them; BuildScope holds back Awake/OnEnable while a tree
// is being built.
#include <functional>
#include <string>

#include "platform/core/Math.h"

class GameObject;
class Transform;

// A template ("prefab"): a function that builds one object tree and returns its root.
struct Prefab {
    std::string name;
    std::function<GameObject*()> build;
    explicit operator bool() const { return bool(build); }
};

// Copies a template: builds its tree, then delivers Awake/OnEnable to what is active.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Transform* parent = nullptr);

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
