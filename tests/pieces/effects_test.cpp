// The self-contained effects and the templates behind the pools.
#include "pieces/Effects.h"
#include "BoardFixture.h"
#include "pieces/SpecialPieces.h"
#include "platform/audio/Audio.h"
#include "platform/render/Render.h"
#include "screens/SettingPause.h"

using EffectsTest = BoardTest;

namespace {
// Takes effects from their pools, switches them on and steps time in headless frames to check how
// long they last and how they look. Later tests inspect the first object of a pool without showing
// it, to check the flags, layers and colliders built into its template. Switching an object on is
// what starts its effect, so the position is set before that. A pool may hand back an object used
// earlier, and several tests rely on this to see that a second showing starts afresh.
GameObject* Show(ObjectPooler* pool, Vector3 at = {}) {
    GameObject* go = pool->GetPooledObject();
    go->transform->SetPosition(at);
    go->SetActive(true);
    return go;
}
}  // namespace

TEST_F(EffectsTest, TouchFlashHoldsForATenthThenGrowsAndFadesOutOverItsDuration) {
    GameObject* go = Show(pools->effectTouchSquarePooler);
    auto* fx = go->GetComponent<EffectTouch>();
    ASSERT_FLOAT_EQ(fx->timeDuration, 0.2f);
    float visible = 0;
    float lastScale = 1;
    bool grew = false;
    // The one-second limit ends the loop even if the flash never switches itself off.
    while (go->activeSelf() && visible < 1) {
        // Stops a little short of the 0.1 s hold, so rounding at the change to growing cannot
        // upset the check.
        if (visible < 0.09f) {
            EXPECT_EQ(fx->spriteRenderer->color(), Color(1, 1, 1, 1));
            EXPECT_EQ(go->transform->localScale(), Vector3(1, 1, 1));
        }
        EXPECT_GE(fx->scale, lastScale);
        grew = grew || fx->scale > 1;
        lastScale = fx->scale;
        Frames(1);
        visible += Engine::kHeadlessFrame;
    }
    EXPECT_TRUE(grew);
    // A hold of 0.1 s plus the duration of 0.2 s; the tolerance is three frames.
    EXPECT_NEAR(visible, 0.3f, 0.05f);
    // The object is off by now, but its fields keep their last values until it is shown again.
    EXPECT_FLOAT_EQ(fx->scale, 1.7f);
    EXPECT_FLOAT_EQ(fx->colora, 0);
}

// The last frames of the fade, fainter than a few levels over the flash's largest size, are not
// drawn; the flash runs its time all the same and is drawn again when it comes back on.
TEST_F(EffectsTest, TouchFlashIsNotDrawnOnceFainterThanAFewLevels) {
    GameObject* go = Show(pools->effectTouchSquarePooler);
    auto* fx = go->GetComponent<EffectTouch>();
    int hidden = 0;
    while (go->activeSelf()) {
        // Checked on each frame, both ways: drawn at or above the threshold, not drawn below it.
        EXPECT_EQ(fx->spriteRenderer->enabled(), fx->colora >= EffectTouch::kFaintest) << "opacity " << fx->colora;
        hidden += !fx->spriteRenderer->enabled();
        Frames(1);
    }
    EXPECT_GE(hidden, 1);
    EXPECT_FLOAT_EQ(fx->colora, 0) << "the fade ran to its end";
    // The pool returns the same object, so fx still refers to the flash being shown.
    Show(pools->effectTouchSquarePooler);
    EXPECT_TRUE(fx->spriteRenderer->enabled());
}

TEST_F(EffectsTest, TouchFlashCutShortStartsAgainFromFullOpacityAndSize) {
    GameObject* go = Show(pools->effectTouchTgblPlooer);
    auto* fx = go->GetComponent<EffectTouch>();
    // The hold takes 0.1 s, so this stops halfway through the growth, with scale and opacity both
    // away from their starting values.
    Seconds(0.2f);
    ASSERT_TRUE(go->activeSelf());
    ASSERT_GT(fx->scale, 1);
    go->SetActive(false);  // the pools are switched off mid-flash
    GameObject* again = Show(pools->effectTouchTgblPlooer);
    ASSERT_EQ(again, go);
    EXPECT_EQ(fx->colora, 1);
    EXPECT_EQ(fx->scale, 1);
    EXPECT_EQ(go->transform->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(fx->spriteRenderer->color().a, 1);
    // Added to the first 0.2 s this passes the 0.3 s life of the old run, while the new one has
    // 0.1 s left.
    Seconds(0.2f);
    EXPECT_TRUE(go->activeSelf());  // the old run was stopped, the new one still has time
}

TEST_F(EffectsTest, DebrisGoesAfterOneSecond) {
    GameObject* go = Show(pools->brokenPooler);
    // The checks at 0.95 s and 1.05 s enclose the one-second life without depending on the exact
    // frame.
    Seconds(0.95f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectsTest, SelfDisablingEffectOnlyGoesOffWhenTimed) {
    GameObject* timed = Show(pools->effectBoomSquarePooler);
    auto* off = timed->GetComponent<OffGameObject>();
    ASSERT_TRUE(off->offTime);
    Seconds(off->timeOff + 0.05f);
    EXPECT_FALSE(timed->activeSelf());

    GameObject* plain = GameObject::Create("Plain");
    // Kept off while the component is added and set up, so it is switched on with timeOff already
    // in place. offTime is left alone, and without it the 0.1 s must have no effect.
    plain->SetActive(false);
    plain->AddComponent<OffGameObject>()->timeOff = 0.1f;
    plain->SetActive(true);
    Seconds(1);
    EXPECT_TRUE(plain->activeSelf());
}

TEST_F(EffectsTest, BeamPlaysItsSoundOnlyWithTheSoundToggleOn) {
    // A silent system lets isPlaying be checked without sound being heard.
    auto audio = AudioSystem::Create(/*silent=*/true);
    Engine::AddSystem(audio.get());
    for (bool on : {true, false}) {
        SettingPause::sound = on;
        GameObject* beam = Show(pools->effectLazerVerticalPooler);
        auto* off = beam->GetComponent<OffGameObject>();
        ASSERT_TRUE(off->lazer);
        ASSERT_NE(off->audioLazer, nullptr);
        EXPECT_EQ(off->audioLazer->isPlaying(), on);
        // Ends this beam before the next round, so that the second one is silent because of the
        // toggle and not because another beam is sounding.
        beam->SetActive(false);
    }
    // The toggle is static and was left false by the loop.
    SettingPause::sound = true;
    // Beams of a volley sound one at a time: fifty balls through a laser are no roar.
    GameObject* first = Show(pools->effectLazerHorizontalPooler);
    GameObject* second = Show(pools->effectLazerVerticalPooler);
    EXPECT_TRUE(first->GetComponent<OffGameObject>()->audioLazer->isPlaying());
    EXPECT_FALSE(second->GetComponent<OffGameObject>()->audioLazer->isPlaying());
    // Must come before the function returns: the engine was given a plain pointer, and audio is
    // destroyed at the end of this scope.
    Engine::RemoveSystem(audio.get());
}

TEST_F(EffectsTest, LevelStartEffectPlaysItsAnimationOnceAndGoesAfterTwoSeconds) {
    GameObject* go = Show(pools->effectStartPooler);
    auto* fx = go->GetComponent<EffectStart>();
    // The entry is read right after showing, while the animation is still current on track 0.
    TrackEntry* entry = fx->skeletonAnimation->state.GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName, fx->anim);
    EXPECT_FALSE(entry->loop);
    Seconds(1.95f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectsTest, CameraWidensOnlyOnScreensNarrowerThanNineBySixteen) {
    struct Case {
        int w, h;
        float expected;  // orthographic size after the fit
    };
    // The fitted size is width * height / width of the screen: 3.2 * 2340 / 1080 = 6.93. At
    // exactly 9:16 the same sum would give 5.69, but the size must stay 5, as the fit applies only
    // to narrower screens.
    const Case cases[] = {{1080, 2340, 3.2f * 2340 / 1080}, {1080, 1920, 5}, {1200, 1920, 5}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        Camera* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(5);
        GameObject* fit = GameObject::Create("Fit");
        // Off until expectedFieldWidth is set, because the fit is made when the object is switched
        // on.
        fit->SetActive(false);
        fit->AddComponent<AutoResize>()->expectedFieldWidth = 3.2f;
        fit->SetActive(true);
        EXPECT_NEAR(cam->orthographicSize(), c.expected, 1e-3f) << c.w << "x" << c.h;
        Destroy(camGo);
        Destroy(fit);
        // Lets the old camera and fit go before the next case creates its own.
        Frames(1);
    }
    // The screen size is shared by later tests.
    Screen::Reset();
}

// --- templates ----------------------------------------------------------------------------

struct BrickKind {
    // A pointer to member, so the table can name pools before any manager exists; it is applied to
    // pools inside the loop.
    ObjectPooler* ObjectPoolerManager::*pool;
    // triangle selects the expected collider. none marks a brick without a blast, and otherwise
    // one of the four after it names the blast's shape.
    bool triangle, none, horizontal, vertical, cross, square;
    // The flash shown on a hit follows the brick's outline, so bomb bricks, being square, expect
    // effectSquare.
    bool effectSquare, effectTgbl, effectTgbr, effectTgtl, effectTgtr;
};

TEST_F(EffectsTest, BrickTemplatesCarryTheirShapeFlagsAndLayer) {
    using M = ObjectPoolerManager;
    const BrickKind kinds[] = {
        {&M::squarePooler, false, true, false, false, false, false, true, false, false, false, false},
        {&M::triangleBottomLeftPooler, true, true, false, false, false, false, false, true, false, false, false},
        {&M::triagleBottomRightPooler, true, true, false, false, false, false, false, false, true, false, false},
        {&M::triagleTopLeftPooler, true, true, false, false, false, false, false, false, false, true, false},
        {&M::triagleTopRightPooler, true, true, false, false, false, false, false, false, false, false, true},
        {&M::squareHorizontalBomPooler, false, false, true, false, false, false, true, false, false, false, false},
        {&M::squareVerticalBomPooler, false, false, false, true, false, false, true, false, false, false, false},
        {&M::squareCrossBomPooler, false, false, false, false, true, false, true, false, false, false, false},
        {&M::squareSquareBomPooler, false, false, false, false, false, true, true, false, false, false, false},
    };
    for (const BrickKind& k : kinds) {
        GameObject* go = (pools->*k.pool)->At(0);
        SCOPED_TRACE((pools->*k.pool)->gameObject->name);
        Item* item = go->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(go->layer, Layers::Brick);
        EXPECT_EQ(go->GetComponent<PolygonCollider2D>() != nullptr, k.triangle);
        // Together with the check above, this demands exactly one of the two collider kinds.
        EXPECT_EQ(go->GetComponent<BoxCollider2D>() != nullptr, !k.triangle);
        if (auto* poly = go->GetComponent<PolygonCollider2D>()) {
            EXPECT_EQ(poly->points().size(), 3u);
        }
        EXPECT_EQ(item->none, k.none);
        EXPECT_EQ(item->horizontal, k.horizontal);
        EXPECT_EQ(item->vertical, k.vertical);
        EXPECT_EQ(item->cross, k.cross);
        EXPECT_EQ(item->square, k.square);
        EXPECT_EQ(item->effectSquare, k.effectSquare);
        EXPECT_EQ(item->effectTgbl, k.effectTgbl);
        EXPECT_EQ(item->effectTgbr, k.effectTgbr);
        EXPECT_EQ(item->effectTgtl, k.effectTgtl);
        EXPECT_EQ(item->effectTgtr, k.effectTgtr);
        EXPECT_NE(item->sprite, nullptr);
        EXPECT_NE(item->text, nullptr);
        // Each of the eight colour indices needs a sprite, or a brick of that colour would have
        // nothing to draw.
        for (int c = 0; c < 8; ++c) EXPECT_NE(item->SpriteForColor(c), nullptr);
    }
}

TEST_F(EffectsTest, PieceAndBlastTemplatesSitOnTheirLayers) {
    struct Case {
        ObjectPooler* ObjectPoolerManager::*pool;
        int layer;
        bool trigger;
    };
    using M = ObjectPoolerManager;
    // The ball is the only solid piece here; the others are triggers, which notice a ball without
    // deflecting it.
    const Case cases[] = {
        {&M::ballPooler, Layers::Ball, false},
        {&M::effectBoomHorizontalPooler, Layers::Blast, true},
        {&M::effectBoomVerticalPooler, Layers::Blast, true},
        {&M::effectBoomSquarePooler, Layers::Blast, true},
        {&M::effectLazerHorizontalPooler, Layers::LaserBeam, true},
        {&M::effectLazerVerticalPooler, Layers::LaserBeam, true},
        {&M::xoayPooler, Layers::Rotator, true},
        {&M::laserHorizontalPooler, Layers::Special, true},
        {&M::laserVerticalPooler, Layers::Special, true},
        {&M::laserCrossPooler, Layers::Special, true},
        {&M::plusBallPooler, Layers::Special, true},
    };
    for (const Case& c : cases) {
        GameObject* go = (pools->*c.pool)->At(0);
        SCOPED_TRACE((pools->*c.pool)->gameObject->name);
        EXPECT_EQ(go->layer, c.layer);
        auto* col = go->GetComponent<Collider2D>();
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->isTrigger(), c.trigger);
    }
    auto* ball = pools->ballPooler->At(0)->GetComponent<BallControll>();
    EXPECT_FLOAT_EQ(ball->circleBox->radius(), 0.1f);
    // Bullet bodies are swept along their path, so a fast ball does not jump over a thin collider
    // between steps.
    EXPECT_TRUE(ball->rgb->isBullet());
    EXPECT_EQ(ball->rgb->gravityScale(), 0);
    // Full bounce, no friction and no gravity let a ball keep its speed from one contact to the
    // next.
    EXPECT_EQ(ball->circleBox->sharedMaterial().bounciness, 1);
    EXPECT_EQ(ball->circleBox->sharedMaterial().friction, 0);

    struct Laser {
        ObjectPooler* ObjectPoolerManager::*pool;
        bool h, v, c;
    };
    for (const Laser& l :
         {Laser{&M::laserHorizontalPooler, true, false, false}, Laser{&M::laserVerticalPooler, false, true, false},
          Laser{&M::laserCrossPooler, false, false, true}}) {
        auto* laser = (pools->*l.pool)->At(0)->GetComponent<ItemLaser>();
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->horizontal, l.h);
        EXPECT_EQ(laser->vertical, l.v);
        EXPECT_EQ(laser->cross, l.c);
        ASSERT_NE(laser->anim, nullptr);
        // Checked for all three kinds, not just the cross laser.
        EXPECT_TRUE(laser->anim->HasState("lazerCross"));
    }
    EXPECT_NE(pools->plusBallPooler->At(0)->GetComponent<ItemPlusBall>(), nullptr);
    EXPECT_NE(pools->xoayPooler->At(0)->GetComponent<ItemXoay>(), nullptr);
    // The argument true includes children that are switched off.
    EXPECT_NE(pools->xoayPooler->At(0)->GetComponentInChildren<InsideItemXoay>(true), nullptr);
}

TEST_F(EffectsTest, BlastsAndBeamsSpanTheWholeRowAndColumnOfTheBoardAndNoMore) {
    // Bricks lie between the walls (x = +/-3.4), and from the bottom line (-4.75) to the top
    // of the highest row (3.59 + 0.34). Vertical ones sit at y = 0.59 and must not reach over
    // the ceiling at y = 4, where the top wall and the score band are.
    using M = ObjectPoolerManager;
    struct Case {
        ObjectPooler* M::*pool;
        bool vertical;
    };
    for (const Case& c : {Case{&M::effectBoomHorizontalPooler, false}, Case{&M::effectBoomVerticalPooler, true},
                          Case{&M::effectLazerHorizontalPooler, false}, Case{&M::effectLazerVerticalPooler, true}}) {
        GameObject* go = (pools->*c.pool)->At(0);
        SCOPED_TRACE(go->name);
        // The box is measured in board coordinates, so a vertical effect has to stand at its real
        // height first.
        go->transform->SetPosition({0, c.vertical ? 0.59f : 0.0f, 0});
        auto* box = go->GetComponent<BoxCollider2D>();
        const Vector2 centre = Vector2(go->transform->position()) + box->offset();
        const Vector2 half = box->size() * 0.5f;
        const float across = c.vertical ? box->size().x : box->size().y;
        // The next brick's near edge is 0.75 - 0.34 = 0.41 from the centre line, so the full
        // thickness must stay under 0.82.
        EXPECT_LT(across, 0.75f + 0.75f - 0.68f);  // never reaches the next row or column
        if (!c.vertical) {
            EXPECT_GE(box->size().x, 6.8f);
            continue;
        }
        // From y = 0.59 the box must reach up about 3.4 but down at least 5.34, so a centred box
        // cannot fit: its offset has to shift it downwards.
        EXPECT_GE(centre.y + half.y, 3.59f + 0.34f);
        EXPECT_LE(centre.y + half.y, 4.0f);
        EXPECT_LE(centre.y - half.y, -4.75f);
        for (auto* sr : go->GetComponentsInChildren<SpriteRenderer>(true)) {
            // The longer side is used because a sprite may be turned to lie along the column. That
            // gives its reach upwards whichever way it was drawn.
            const float drawnHalf = std::max(sr->size().x, sr->size().y) * 0.5f;
            EXPECT_LE(sr->transform->position().y + drawnHalf, 4.0f + 0.01f) << sr->gameObject->name;
        }
    }
}
