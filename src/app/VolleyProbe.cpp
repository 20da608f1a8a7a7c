/*
 * Puts a repeatable crowd of balls in flight on the open level so that frames can be measured
 * under a steady load. Launch checks its conditions, makes the active items on the board last,
 * hands over to Spread and then counts what is flying. Spread does not look at the allowed flag,
 * so a caller other than Launch can use it directly.
 */
#include "app/VolleyProbe.h"

#include <cmath>

#include "pieces/BallControll.h"
#include "pieces/Item.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "play/GameControll.h"
#include "scenes/SceneSettings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace VolleyProbe {
namespace {
constexpr int kMostBalls = 20000;
constexpr int kSturdy = 100000;  // hits a probe board's brick takes
bool allowed = false;
}  // namespace

void Allow(bool on) { allowed = on; }

int Launch(int n) {
    GameControll* gc = GameControll::instane.get();
    ObjectPoolerManager* pools = ObjectPoolerManager::Instance();
    GameObject* floor = GameObject::FindIncludingInactive("Floor");
    if (!allowed || n < 1 || n > kMostBalls || !gc || !pools || !floor || gc->keys.empty()) return 0;
    for (const auto& slot : ObjectPoolerManager::Slots()) {
        ObjectPooler* pool = pools->*slot.pool;
        for (int i = 0; pool && i < pool->Count(); ++i)
            if (GameObject* g = pool->At(i); g && g->activeInHierarchy())
                if (auto* item = g->GetComponent<Item>()) {
                    item->value = kSturdy;
                    item->ShowValue();
                }
    }
    Spread(*gc, *pools->ballPooler, n);
    ObjectPooler* balls = pools->ballPooler;
    int flying = 0;
    // Counts the active balls in the pool instead of using Spread's result, so balls already in
    // flight before the call are included.
    for (int i = 0; i < balls->Count(); ++i)
        if (GameObject* b = balls->At(i); b && b->activeInHierarchy()) ++flying;
    return flying;
}

int Spread(GameControll& gc, ObjectPooler& balls, int n) {
    if (GameObject* floor = GameObject::FindIncludingInactive("Floor")) floor->tag = "Untagged";  // no ball lands
    GameControll::totalBall = n;
    gc.ballShooted = n;
    gc.shotBall = false;
    const int solid = Layers::Mask(Layers::Brick) | Layers::Mask(Layers::Aim);
    uint32_t seed = 12345;  // the same numbers everywhere (no library generator)
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and
        // stays below 1.
        return float(seed >> 8) / float(1u << 24);
    };
    int made = 0;
    for (; made < n; ++made) {
        Vector2 p;
        do {
            // x runs from -3.2 to 3.2 and y from 0.15 to 2.75 above the floor. Braces evaluate
            // left to right, so x takes the first number on every compiler.
            p = {-3.2f + 6.4f * rnd(), SceneSettings::kFloorTop + 0.15f + 2.6f * rnd()};
        } while (!Physics2D::OverlapCircleAll(p, 0.12f, solid).empty());
        // Angles run from 20 to 160 degrees, so each ball starts upwards and none starts nearly
        // level.
        const float a = (20.0f + 140.0f * rnd()) * Mathf::Deg2Rad;
        GameObject* ball = balls.GetPooledObject();
        if (!ball) break;
        ball->transform->SetPosition({p.x, p.y, 0});
        // One static direction serves all balls, so it is written anew before each ball is
        // activated.
        BallControll::direction = {std::cos(a), std::sin(a)};
        ball->SetActive(true);
    }
    return made;
}
}  // namespace VolleyProbe

#ifdef __EMSCRIPTEN__
// The page's probe: n balls in flight on a --probe run's board (0: refused).
extern "C" EMSCRIPTEN_KEEPALIVE int bv_probe_volley(int n) { return VolleyProbe::Launch(n); }
#endif
