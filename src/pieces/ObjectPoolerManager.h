#pragma once
// The registry of the play screen's 28 pools. Its object is the board container
// ("ObjectPooling"): every pool is a direct child, every pooled object a child of its pool,
// so moving this object moves the whole board.
#include <array>

#include "pieces/ObjectPooler.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class ObjectPoolerManager : public Component {
public:
    static ObjectPoolerManager* Instance() { return instance_.get(); }

    ObjectPooler* squarePooler = nullptr;
    ObjectPooler* ballPooler = nullptr;
    ObjectPooler* triangleBottomLeftPooler = nullptr;
    ObjectPooler* triagleBottomRightPooler = nullptr;
    ObjectPooler* triagleTopLeftPooler = nullptr;
    ObjectPooler* triagleTopRightPooler = nullptr;
    ObjectPooler* squareHorizontalBomPooler = nullptr;
    ObjectPooler* squareVerticalBomPooler = nullptr;
    ObjectPooler* squareCrossBomPooler = nullptr;
    ObjectPooler* squareSquareBomPooler = nullptr;
    ObjectPooler* laserHorizontalPooler = nullptr;
    ObjectPooler* laserVerticalPooler = nullptr;
    ObjectPooler* laserCrossPooler = nullptr;
    ObjectPooler* plusBallPooler = nullptr;
    ObjectPooler* xoayPooler = nullptr;
    ObjectPooler* effectBoomHorizontalPooler = nullptr;
    ObjectPooler* effectBoomVerticalPooler = nullptr;
    ObjectPooler* effectBoomSquarePooler = nullptr;
    ObjectPooler* effectLazerHorizontalPooler = nullptr;
    ObjectPooler* effectLazerVerticalPooler = nullptr;
    ObjectPooler* brokenPooler = nullptr;
    ObjectPooler* effectPlusBallPooler = nullptr;
    ObjectPooler* effectStartPooler = nullptr;
    ObjectPooler* effectTouchSquarePooler = nullptr;
    ObjectPooler* effectTouchTgblPlooer = nullptr;
    ObjectPooler* effectTouchTgbrPooler = nullptr;
    ObjectPooler* effectTouchTgtlPlooer = nullptr;
    ObjectPooler* effectTouchTgtrPooler = nullptr;

    // Templates, one per pool in the same order (set in the scene).
    Prefab squarePrefab;
    Prefab ballPrefab;
    Prefab triangleBottomLeftPrefab;
    Prefab triagleBottomRightPrefab;
    Prefab triagleTopLeftPrefab;
    Prefab triagleTopRightPrefab;
    Prefab squareHorizontalBomPrefab;
    Prefab squareVerticalBomPrefab;
    Prefab squareCrossBomPrefab;
    Prefab squareSquareBomPrefab;
    Prefab laserHorizontalPrefab;
    Prefab laserVerticalPrefab;
    Prefab laserCrossPrefab;
    Prefab plusBallPrefab;
    Prefab xoayPrefab;
    Prefab effectBoomHorizontalPrefab;
    Prefab effectBoomVerticalPrefab;
    Prefab effectBoomSquarePrefab;
    Prefab effectLazerHorizontalPrefab;
    Prefab effectLazerVerticalPrefab;
    Prefab brokenPrefab;
    Prefab effectPlusBallPrefab;
    Prefab effectStartPrefab;
    Prefab effectTouchSquarePrefab;
    Prefab effectTouchTgblPrefab;
    Prefab effectTouchTgbrPrefab;
    Prefab effectTouchTgtlPrefab;
    Prefab effectTouchTgtrPrefab;

    // Switches every pooled object off, pool by pool in child order.
    void OffAllObject();

    // One pool: its field, its template and the name of its object.
    struct PoolSlot {
        ObjectPooler* ObjectPoolerManager::*pool;
        Prefab ObjectPoolerManager::*prefab;
        const char* objectName;
        const char* prefabName;
    };
    static constexpr int kPoolCount = 28;
    // In the order of the fields.
    static const std::array<PoolSlot, kPoolCount>& Slots();
    // In the order the pools are built.
    static const std::array<PoolSlot, kPoolCount>& CreationOrder();

    void Awake() override;
    // Every template must be set: a pool of an empty one hands out nothing.
    void CheckWiring(Wiring& w) const override;

private:
    static inline Weak<ObjectPoolerManager> instance_;
};
