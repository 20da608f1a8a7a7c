/*
 * Builds the board's pools from one table that pairs each pool field with its template and names.
 * Awake walks the table in creation order, makes a child object with a pool for each field still
 * null, and stores the pool in that field. The wiring check walks the same table, while switching
 * off goes through the child objects instead, so a pool parented elsewhere is not reached by it.
 */
#include "pieces/ObjectPoolerManager.h"

using M = ObjectPoolerManager;
// Stringizing makes the field's name the pool object's name, so renaming a field renames its
// object too.
#define BV_SLOT(field, prefab) \
    M::PoolSlot { &M::field, &M::prefab, #field, #prefab }

// CreationOrder picks from this table by position, so moving a row changes which pool its indices
// mean. A missing row still compiles but leaves null member pointers at the end, which Awake would
// dereference.
const std::array<M::PoolSlot, M::kPoolCount>& M::Slots() {
    static const std::array<PoolSlot, kPoolCount> slots{{
        BV_SLOT(squarePooler, squarePrefab),
        BV_SLOT(ballPooler, ballPrefab),
        BV_SLOT(triangleBottomLeftPooler, triangleBottomLeftPrefab),
        BV_SLOT(triagleBottomRightPooler, triagleBottomRightPrefab),
        BV_SLOT(triagleTopLeftPooler, triagleTopLeftPrefab),
        BV_SLOT(triagleTopRightPooler, triagleTopRightPrefab),
        BV_SLOT(squareHorizontalBomPooler, squareHorizontalBomPrefab),
        BV_SLOT(squareVerticalBomPooler, squareVerticalBomPrefab),
        BV_SLOT(squareCrossBomPooler, squareCrossBomPrefab),
        BV_SLOT(squareSquareBomPooler, squareSquareBomPrefab),
        BV_SLOT(laserHorizontalPooler, laserHorizontalPrefab),
        BV_SLOT(laserVerticalPooler, laserVerticalPrefab),
        BV_SLOT(laserCrossPooler, laserCrossPrefab),
        BV_SLOT(plusBallPooler, plusBallPrefab),
        BV_SLOT(xoayPooler, xoayPrefab),
        BV_SLOT(effectBoomHorizontalPooler, effectBoomHorizontalPrefab),
        BV_SLOT(effectBoomVerticalPooler, effectBoomVerticalPrefab),
        BV_SLOT(effectBoomSquarePooler, effectBoomSquarePrefab),
        BV_SLOT(effectLazerHorizontalPooler, effectLazerHorizontalPrefab),
        BV_SLOT(effectLazerVerticalPooler, effectLazerVerticalPrefab),
        BV_SLOT(brokenPooler, brokenPrefab),
        BV_SLOT(effectPlusBallPooler, effectPlusBallPrefab),
        BV_SLOT(effectStartPooler, effectStartPrefab),
        BV_SLOT(effectTouchSquarePooler, effectTouchSquarePrefab),
        BV_SLOT(effectTouchTgblPlooer, effectTouchTgblPrefab),
        // The bottom-right flash pool's object carries its historical name.
        M::PoolSlot{&M::effectTouchTgbrPooler, &M::effectTouchTgbrPrefab, "effectTouchTgbtPooler",
                    "effectTouchTgbrPrefab"},
        BV_SLOT(effectTouchTgtlPlooer, effectTouchTgtlPrefab),
        BV_SLOT(effectTouchTgtrPooler, effectTouchTgtrPrefab),
    }};
    return slots;
}
#undef BV_SLOT

const std::array<M::PoolSlot, M::kPoolCount>& M::CreationOrder() {
    // Effects first, pieces last: indices into Slots().
    static const std::array<PoolSlot, kPoolCount> order = [] {
        // Has to name each slot once: a repeated index is skipped in Awake as already set, and the
        // one left out keeps a null pool. Position 0 takes slot 27, position 17 slot 10, position
        // 18 slot 0.
        constexpr int idx[kPoolCount] = {27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                         13, 12, 11, 10, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9};
        std::array<PoolSlot, kPoolCount> out{};
        for (int i = 0; i < kPoolCount; ++i) out[size_t(i)] = Slots()[size_t(idx[i])];
        return out;
    }();
    return order;
}

void ObjectPoolerManager::Awake() {
    // A later manager still builds its own pools, but Instance() keeps giving the first.
    if (!instance_) instance_ = this;
    for (const PoolSlot& slot : CreationOrder()) {
        if (this->*slot.pool) continue;  // set in the scene: its owner initializes it
        GameObject* go = GameObject::Create(slot.objectName);
        ObjectPooler* pool = go->AddComponent<ObjectPooler>();
        // Set before Initialize, which makes its objects from this template.
        pool->PooledObject = this->*slot.prefab;
        go->transform->SetParent(transform, false);
        pool->Initialize();
        this->*slot.pool = pool;
    }
}

void ObjectPoolerManager::CheckWiring(Wiring& w) const {
    // A member's address is never null, so an empty template is turned into nullptr for Need to
    // see it.
    for (const PoolSlot& slot : Slots()) w.Need(slot.prefabName, this->*slot.prefab ? &(this->*slot.prefab) : nullptr);
}

// Lasers and rotators switched off here leave the turn-end event in their OnDisable, unless they
// had already vanished.
void ObjectPoolerManager::OffAllObject() {
    // Every child is a pool; anything else hung here is left alone.
    for (int i = 0; i < transform->childCount(); ++i)
        if (auto* pool = transform->GetChild(i)->gameObject->GetComponent<ObjectPooler>()) pool->DisableAllObject();
}
