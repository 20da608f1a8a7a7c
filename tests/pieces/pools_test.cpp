// The pools and their registry: the 28 pools with their names and order, handing out and
// growing, switching everything off, and pooled copies that sleep until they are used.
#include "BoardFixture.h"

namespace {

// Counts its wake-ups and activations.
class Probe : public Component {
public:
    // Counted apart because they follow different rules: Awake runs once in the life of a
    // component, OnEnable at each activation.
    int awakes = 0, enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};
// Has no behaviour; it only gives the test a second type to recognise among the attached
// components.
class Marker : public Component {};

// The prefab holds a function that builds an object, so a pool gets a new object with its own
// Probe from each call.
Prefab ProbeTemplate() {
    return Prefab{"Probe", [] {
                      GameObject* go = GameObject::Create("Probe");
                      go->AddComponent<Probe>();
                      return go;
                  }};
}

// A bare pool on its own object, built like the registry builds one.
ObjectPooler* MakePool(const char* name, Prefab prefab, int length = 10) {
    GameObject* go = GameObject::Create(name);
    ObjectPooler* pool = go->AddComponent<ObjectPooler>();
    // The template and the length have to be in place before Initialize, which builds the copies
    // from them.
    pool->PooledObject = std::move(prefab);
    pool->PoolLength = length;
    pool->Initialize();
    return pool;
}

}  // namespace

using PoolsTest = BoardTest;

TEST_F(PoolsTest, RegistryBuildsTwentyEightNamedPoolsAsItsChildrenInCreationOrder) {
    ASSERT_EQ(ObjectPoolerManager::Instance(), pools);
    // An ASSERT, because the loop below uses the child index to read the creation table and must
    // not run past its end.
    ASSERT_EQ(board->transform->childCount(), ObjectPoolerManager::kPoolCount);
    const auto& order = ObjectPoolerManager::CreationOrder();
    for (int i = 0; i < board->transform->childCount(); ++i) {
        GameObject* child = board->transform->GetChild(i)->gameObject;
        auto* pool = child->GetComponent<ObjectPooler>();
        ASSERT_NE(pool, nullptr) << child->name;  // every child of the board is a pool
        EXPECT_EQ(child->name, order[size_t(i)].objectName);
        // The same pool must be reached in two ways, as a child of the board and through the
        // registry's field. A swapped row in the table would break one of them.
        EXPECT_EQ(pools->*order[size_t(i)].pool, pool);
        ASSERT_EQ(pool->Count(), 10) << child->name;
        for (int k = 0; k < pool->Count(); ++k) {
            EXPECT_FALSE(pool->At(k)->activeSelf());
            EXPECT_EQ(pool->At(k)->transform->parent(), child->transform);
        }
    }
    // A few names straight from the table, the odd spellings included.
    EXPECT_EQ(pools->effectTouchTgbrPooler->gameObject->name, "effectTouchTgbtPooler");
    // The object names are compared as literal text and need not match the field:
    // effectTouchTgbrPooler above sits on an object named with Tgbt. Correcting a spelling in the
    // table would fail here.
    EXPECT_EQ(pools->effectTouchTgblPlooer->gameObject->name, "effectTouchTgblPlooer");
    EXPECT_EQ(pools->triagleTopLeftPooler->gameObject->name, "triagleTopLeftPooler");
    EXPECT_EQ(pools->triangleBottomLeftPooler->gameObject->name, "triangleBottomLeftPooler");
    EXPECT_EQ(board->transform->GetChild(0)->gameObject->name, "effectTouchTgtrPooler");
    EXPECT_EQ(board->transform->GetChild(27)->gameObject->name, "squareSquareBomPooler");
}

TEST_F(PoolsTest, EleventhBallWhileTenAreActiveIsAppendedAndThePoolKeepsIt) {
    ObjectPooler* balls = pools->ballPooler;
    std::vector<GameObject*> first;
    for (int i = 0; i < 10; ++i) {
        GameObject* b = balls->GetPooledObject();
        EXPECT_EQ(b, balls->At(i));
        // Handing out does not mark an object as taken; only switching it on does. Without this
        // line each round would get the first ball again.
        b->SetActive(true);
    }
    GameObject* eleventh = balls->GetPooledObject();
    ASSERT_EQ(balls->Count(), 11);
    EXPECT_EQ(eleventh, balls->At(10));
    // A ball made on demand arrives inactive and under the pool like the first ten, so the caller
    // treats both kinds alike.
    EXPECT_FALSE(eleventh->activeSelf());
    EXPECT_EQ(eleventh->transform->parent(), balls->transform);
    pools->OffAllObject();
    // Switching everything off does not shrink the pool back to its starting length of 10.
    EXPECT_EQ(balls->Count(), 11);
    EXPECT_FALSE(balls->CheckPoolerObjectActive());
}

TEST_F(PoolsTest, AfterOffAllObjectEveryPoolHandsOutItsFirstObject) {
    for (const auto& slot : ObjectPoolerManager::Slots()) {
        ObjectPooler* pool = pools->*slot.pool;
        // Two objects are active in each pool, so the clearing has to go past the first one for
        // the check below to hold.
        pool->GetPooledObject()->SetActive(true);
        pool->GetPooledObject()->SetActive(true);
    }
    pools->OffAllObject();
    for (const auto& slot : ObjectPoolerManager::Slots()) {
        ObjectPooler* pool = pools->*slot.pool;
        EXPECT_FALSE(pool->CheckPoolerObjectActive()) << slot.objectName;
        EXPECT_EQ(pool->GetPooledObject(), pool->At(0)) << slot.objectName;
    }
}

TEST_F(PoolsTest, ReturnedObjectsAreHandedOutAgainInListOrder) {
    ObjectPooler* pool = pools->brokenPooler;
    for (int i = 0; i < 4; ++i) pool->GetPooledObject()->SetActive(true);
    // Objects 0, 1 and 3 stay active and 4 to 9 were never used, so the lowest free place is 2.
    pool->At(2)->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(), pool->At(2));  // the first free one, not the newest
    pool->DisableAllObject();
    for (int i = 0; i < 3; ++i) {
        GameObject* go = pool->GetPooledObject();
        EXPECT_EQ(go, pool->At(i));
        go->SetActive(true);
    }
}

TEST_F(PoolsTest, PoolWithoutTemplateMakesEmptyObjectsNamedAfterIt) {
    // An empty Prefab has no function to build from, so the pool makes bare objects and names them
    // after its own object.
    ObjectPooler* pool = MakePool("emptyPooler", Prefab{}, 3);
    ASSERT_EQ(pool->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool->At(i)->name, "emptyPooler PooledObject");
        EXPECT_EQ(pool->At(i)->components().size(), 1u);  // its transform only
    }
}

TEST_F(PoolsTest, CopiesSleepUntilTheirUserActivatesThem) {
    ObjectPooler* pool = MakePool("probePooler", ProbeTemplate(), 2);
    Probe* p = pool->At(0)->GetComponent<Probe>();
    // The copies exist since Initialize but were never active, so not even Awake has run. Code
    // that takes a pooled copy cannot count on its Awake work before switching it on.
    EXPECT_EQ(p->awakes, 0);
    EXPECT_EQ(p->enables, 0);
    GameObject* go = pool->GetPooledObject();
    go->SetActive(true);
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 1);
    go->SetActive(false);
    // The object given back is again the first free one, so this wakes the same Probe: its
    // activations rise to 2 while Awake stays at 1.
    pool->GetPooledObject()->SetActive(true);
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 2);
}

TEST_F(PoolsTest, ExtraComponentsAreAttachedInOrderAndParentCanBeElsewhere) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* go = GameObject::Create("extraPooler");
    ObjectPooler* pool = go->AddComponent<ObjectPooler>();
    pool->PoolLength = 2;
    // Set before Initialize, which hangs the copies under this transform. A pool that leaves it
    // unset keeps the copies under itself, as the registry's pools do.
    pool->Parent = holder->transform;
    pool->Initialize({ComponentType::Of<Marker>("Marker"), ComponentType::Of<Probe>("Probe")});
    ASSERT_EQ(pool->Count(), 2);
    // The second copy is looked at, which shows that the extra types are attached to later copies
    // too. Place 0 holds the transform, so the extras start at 1.
    GameObject* made = pool->At(1);
    ASSERT_EQ(made->components().size(), 3u);
    EXPECT_NE(dynamic_cast<Marker*>(made->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Probe*>(made->components()[2].get()), nullptr);
    EXPECT_EQ(made->transform->parent(), holder->transform);
}

TEST_F(PoolsTest, ZeroLengthPoolStartsEmptyAndGrowsOnDemand) {
    ObjectPooler* pool = MakePool("zeroPooler", ProbeTemplate(), 0);
    EXPECT_EQ(pool->Count(), 0);
    // With no copies at all, the first request has to take the growing path.
    GameObject* go = pool->GetPooledObject();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(pool->Count(), 1);
    EXPECT_FALSE(go->activeSelf());
}

// What counts is being active in the hierarchy, not the object's own flag. With the board off, the
// brick is still switched on itself but is free and handed out again; with the board back on it is
// in use once more.
TEST_F(PoolsTest, ObjectUnderAnInactiveParentCountsAsFree) {
    ObjectPooler* pool = pools->squarePooler;
    GameObject* first = pool->GetPooledObject();
    first->SetActive(true);
    board->SetActive(false);
    EXPECT_FALSE(pool->CheckPoolerObjectActive());
    EXPECT_EQ(pool->GetPooledObject(), first);
    board->SetActive(true);
    EXPECT_TRUE(pool->CheckPoolerObjectActive());
}

TEST_F(PoolsTest, PoolSetInTheSceneIsLeftToItsOwnerAndSecondRegistryDoesNotTakeOver) {
    ObjectPoolerManager* second = nullptr;
    ObjectPooler* preset = MakePool("presetPooler", ProbeTemplate(), 1);
    GameObject* other;
    {
        BuildScope scope;
        other = GameObject::Create("OtherPooling");
        second = other->AddComponent<ObjectPoolerManager>();
        Templates::Assign(*second);
        // Filled inside the build scope, before the registry sets up its pools. It then finds this
        // field taken, keeps the preset pool and builds the other 27.
        second->ballPooler = preset;
    }
    EXPECT_EQ(ObjectPoolerManager::Instance(), pools);
    EXPECT_FALSE(other->IsDestroyed());
    EXPECT_EQ(second->ballPooler, preset);
    EXPECT_EQ(preset->Count(), 1);
    EXPECT_EQ(other->transform->childCount(), ObjectPoolerManager::kPoolCount - 1);
    // Destroying takes effect only with a frame, so the second registry is checked once more after
    // one has passed.
    Frames(1);
    EXPECT_FALSE(other->IsDestroyed());
}

TEST_F(PoolsTest, OffAllObjectLeavesAStrayChildAloneAndStillClearsThePools) {
    // This child carries no ObjectPooler, so the clearing must get past it without switching it
    // off.
    GameObject* stray = GameObject::Create("Stray", board->transform);
    pools->squarePooler->GetPooledObject()->SetActive(true);
    pools->OffAllObject();
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_FALSE(pools->squarePooler->CheckPoolerObjectActive());
}

TEST_F(PoolsTest, MovingTheBoardContainerMovesPooledPieces) {
    GameObject* brick = pools->squarePooler->GetPooledObject();
    brick->transform->SetPosition({1.5f, 2.0f, 0});
    brick->SetActive(true);
    board->transform->SetPosition({0, -0.74f, 0});
    // The piece is moved by its parent: 2.0 - 0.74 = 1.26, while x stays as it was.
    EXPECT_NEAR(brick->transform->position().y, 1.26f, 1e-5f);
    EXPECT_NEAR(brick->transform->position().x, 1.5f, 1e-5f);
}

// The hand-out follows the rule "first inactive object in list order" through any mix of
// switching on and off, switching off through the parent, growing past one word of the free
// set, and objects destroyed under the pool.
TEST_F(PoolsTest, HandOutIsAlwaysTheFirstInactiveObjectInListOrder) {
    ObjectPooler* pool = MakePool("orderPooler", Prefab{}, 0);
    // The rule written as a plain scan, against which the pool's quicker search is compared. It
    // passes over empty places and destroyed objects, which are never to be handed out.
    auto firstInactive = [&]() -> GameObject* {
        for (int i = 0; i < pool->Count(); ++i) {
            GameObject* go = pool->At(i);
            if (go && !go->IsDestroyed() && !go->activeInHierarchy()) return go;
        }
        return nullptr;
    };
    // A fixed seed repeats the same sequence in each run, so a step number in a failure message
    // can be reproduced.
    Random::InitState(5);
    for (int step = 0; step < 6000; ++step) {
        int r = Random::Range(0, 10);
        if (r < 6) {  // take one
            // Worked out before the request, since that may lengthen the list. If nothing is free,
            // the object handed out must be the new last one.
            GameObject* expected = firstInactive();
            GameObject* got = pool->GetPooledObject();
            if (expected)
                ASSERT_EQ(got, expected) << "step " << step;
            else
                ASSERT_EQ(got, pool->At(pool->Count() - 1)) << "step " << step;
            // Taking outweighs giving back and destroying, with 6 draws of 10 against 3 and 1, so
            // the pool keeps growing over the run.
            got->SetActive(true);
        } else if (r < 9 && pool->Count() > 0) {  // give one back
            GameObject* go = pool->At(Random::Range(0, pool->Count()));
            if (go) go->SetActive(false);
        } else if (pool->Count() > 0) {  // destroy one
            GameObject* go = pool->At(Random::Range(0, pool->Count()));
            if (go) Destroy(go);
        }
        if (step % 500 == 250) {  // the pool's own object off and on: all free, then as before
            // With the pool's object off, even copies that are switched on count as free. The one
            // handed out is not activated, so switching the pool on again restores the earlier
            // state.
            pool->gameObject->SetActive(false);
            ASSERT_EQ(pool->GetPooledObject(), firstInactive());
            pool->gameObject->SetActive(true);
        }
        if (step % 97 == 0) Frames(1);  // destroys take effect
    }
    // Makes sure the run was long enough: with 64 objects or fewer the free set would fit into one
    // word, and the step to the next would go untested.
    EXPECT_GT(pool->Count(), 64);
}
