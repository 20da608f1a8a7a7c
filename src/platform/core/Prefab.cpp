// Building object trees: BuildScope and copying templates.
#include "platform/core/Prefab.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

BuildScope::BuildScope() { ++W().buildDepth; }
BuildScope::~BuildScope() { W().EndBuild(); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: template '" + prefab.name + "' is empty");
        return nullptr;
    }
    // Declared outside the block so that the scope ends, and Awake is delivered, before the caller
    // gets the object.
    GameObject* g;
    {
        BuildScope scope;
        g = prefab.build();
        if (g && parent) g->transform->SetParent(parent, false);
    }
    return g;
}
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Transform* parent) {
    // Leaves the error line and the null result to the other overload.
    if (!prefab) return Instantiate(prefab, parent);
    GameObject* g;
    {
        BuildScope scope;
        g = prefab.build();
        if (g) {
            if (parent) g->transform->SetParent(parent, false);
            // Set after parenting and still inside the scope, so Awake already sees the final
            // place.
            g->transform->SetPosition(position);
        }
    }
    return g;
}
