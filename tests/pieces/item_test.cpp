// Bricks and bombs: colours by number, hits and breaks with what they write into the
// controller's lists, blasts and their chains, beams, the clearing layer, and the templates.
#include "BoardFixture.h"
#include "art/SpriteArt.h"
#include "pieces/Effects.h"
#include "platform/render/Draw.h"
#include "platform/render/Render.h"

using ItemTest = BoardTest;

// One row of the colour table: the number given to the brick, the colour index expected, and the
// sprite as a pointer to member, so the table can be written before a brick exists and read later
// with item->*.
struct ColorCase {
    int value;
    int index;
    Sprite* Item::*sprite;  // nullptr: the sprite is left as it was
};

// The index is the C++ remainder of the number by 8, which keeps the sign of the number. So 250
// gives 2 (31 * 8 = 248) and is green, -8 gives 0 and is red, and -3 gives -3, which belongs to no
// colour and must leave the sprite untouched.
TEST_F(ItemTest, ColourFollowsTheNumberByTheEightColourTable) {
    const ColorCase cases[] = {
        {0, 0, &Item::red},     {1, 1, &Item::blue}, {2, 2, &Item::green},    {3, 3, &Item::extremeBlue},
        {4, 4, &Item::orange},  {5, 5, &Item::pink}, {6, 6, &Item::moreBlue}, {7, 7, &Item::yellow},
        {8, 0, &Item::red},     {9, 1, &Item::blue}, {15, 7, &Item::yellow},  {16, 0, &Item::red},
        {250, 2, &Item::green}, {-3, -3, nullptr},   {-8, 0, &Item::red},
    };
    Item* item = PlaceBrick(pools->squarePooler, 0, 1, 1, Cell(0, 0));
    for (const ColorCase& c : cases) {
        // A neutral picture goes in before each row. Without it the -3 row would still show the
        // green left by 250, and an untouched sprite could not be told from a wrongly chosen one.
        Sprite* marker = SpriteArt::Get(ArtId::Solid);
        item->sprite->SetSprite(marker);
        item->value = c.value;
        item->SetColor();
        EXPECT_EQ(item->colorValue, c.index) << "value " << c.value;
        EXPECT_EQ(item->sprite->sprite(), c.sprite ? item->*c.sprite : marker) << "value " << c.value;
    }
}

TEST_F(ItemTest, EightColourSpritesAreDistinct) {
    Item* item = PlaceBrick(pools->squarePooler, 0, 1, 1, Cell(0, 0));
    // Each sprite is compared with those collected before it, so after eight rounds all 28 pairs
    // have been checked.
    std::vector<Sprite*> seen;
    for (int i = 0; i < 8; ++i) {
        Sprite* s = item->SpriteForColor(i);
        ASSERT_NE(s, nullptr);
        for (Sprite* o : seen) EXPECT_NE(s, o);
        seen.push_back(s);
    }
}

// The "colour-blind" palette: each band shows its own marked picture, on every brick shape, and
// the plain one again once the setting is off.
TEST_F(ItemTest, TheColourBlindPaletteShowsEachBandsMarkedPicture) {
    // markBands is static and would stay on for the tests that follow, so a destructor switches it
    // off however the body is left.
    struct Reset {
        ~Reset() { Item::markBands = false; }
    } reset;
    Item* square = PlaceBrick(pools->squarePooler, 0, 1, 1, Cell(0, 0));
    Item* triangle = PlaceBrick(pools->triangleBottomLeftPooler, 1, 1, 1, Cell(0, 1));
    for (Item* item : {square, triangle}) {
        std::vector<Sprite*> seen;
        // The numbers 8 to 15 have the remainders 0 to 7, so each band comes up once.
        for (int value = 8; value < 16; ++value) {
            item->value = value;
            // SetColor runs after each change of the flag, so one brick is checked going to the
            // marked picture and back again for the same number.
            Item::markBands = true;
            item->SetColor();
            Sprite* marked = item->sprite->sprite();
            EXPECT_EQ(marked, item->marked[size_t(value % 8)]) << item->gameObject->name << " " << value;
            EXPECT_NE(marked, item->SpriteForColor(value % 8)) << value;
            for (Sprite* o : seen) EXPECT_NE(marked, o) << value;
            seen.push_back(marked);
            Item::markBands = false;
            item->SetColor();
            EXPECT_EQ(item->sprite->sprite(), item->SpriteForColor(value % 8)) << value;
        }
    }
}

// The brick of 9 shows its number as it is and is blue, as 9 % 8 = 1. With code 2 the stored 5 is
// shown doubled, as 10.
TEST_F(ItemTest, ActivationShowsNumberAndColour) {
    Item* item = PlaceBrick(pools->squarePooler, 4, 1, 9, Cell(0, 4));
    EXPECT_EQ(item->text->text(), "9");
    EXPECT_EQ(item->sprite->sprite(), item->blue);
    Item* doubled = PlaceBrick(pools->squarePooler, 5, 2, 5, Cell(0, 5));
    EXPECT_EQ(doubled->text->text(), "10");
}

// Code 2 stands for twice the stored number, so the brick of 5 starts at 10. The first hit takes
// one off that and stores 9 with code 1; the second leaves the code alone and stores 8.
TEST_F(ItemTest, DoubleBrickBecomesAPlainCellAtItsFirstHit) {
    const int cell = CellIndex(1, 2);
    Item* item = PlaceBrick(pools->squarePooler, cell, 2, 5, Cell(1, 2));
    item->TakeDamage();
    // Code and number have to change together. A 9 stored beside code 2 would be read as 18 by
    // anything that builds a brick from these lists.
    EXPECT_EQ(GameControll::keysDim[size_t(cell)], 1);
    EXPECT_EQ(gc->values[size_t(cell)], 9);
    EXPECT_EQ(item->text->text(), "9");
    item->TakeDamage();
    EXPECT_EQ(GameControll::keysDim[size_t(cell)], 1);
    EXPECT_EQ(gc->values[size_t(cell)], 8);
}

TEST_F(ItemTest, BrickOfOneBreaksAtTheFirstHitWithFlashSoundScoreAndDebris) {
    const int cell = CellIndex(0, 3);
    Item* item = PlaceBrick(pools->squarePooler, cell, 1, 1, Cell(0, 3));
    item->TakeDamage();
    EXPECT_FALSE(item->gameObject->activeSelf());
    // A break by a hit clears both lists, the code and the number. A break by a blast clears only
    // the code, as the cross bomb test shows.
    EXPECT_EQ(GameControll::keysDim[size_t(cell)], 0);
    EXPECT_EQ(gc->values[size_t(cell)], 0);
    EXPECT_EQ(gc->score, 10);
    EXPECT_EQ(ActiveCount(pools->effectTouchSquarePooler), 1);
    ASSERT_EQ(ActiveCount(pools->brokenPooler), 1);
    // The brick is only switched off, not destroyed, so its position can still be read and
    // compared with that of the debris.
    EXPECT_EQ(pools->brokenPooler->At(0)->transform->position(), item->transform->position());
    EXPECT_EQ(CountSound("touch_item"), 1);
    EXPECT_EQ(CountSound("boom"), 0);
    // Broken, it keeps the refreshed number until reused.
    EXPECT_EQ(item->text->text(), "0");
}

TEST_F(ItemTest, EachBrickShowsOnlyTheFlashOfItsOwnShape) {
    // Both fields are pointers to members of the registry, so a row pairs a brick pool with its
    // flash pool and pools->* fetches the real ones.
    struct Case {
        ObjectPooler* ObjectPoolerManager::*brick;
        ObjectPooler* ObjectPoolerManager::*flash;
    };
    const Case cases[] = {
        {&ObjectPoolerManager::squarePooler, &ObjectPoolerManager::effectTouchSquarePooler},
        {&ObjectPoolerManager::triangleBottomLeftPooler, &ObjectPoolerManager::effectTouchTgblPlooer},
        {&ObjectPoolerManager::triagleBottomRightPooler, &ObjectPoolerManager::effectTouchTgbrPooler},
        {&ObjectPoolerManager::triagleTopLeftPooler, &ObjectPoolerManager::effectTouchTgtlPlooer},
        {&ObjectPoolerManager::triagleTopRightPooler, &ObjectPoolerManager::effectTouchTgtrPooler},
    };
    for (const Case& c : cases) {
        // The flash of the previous round must go first, or the zero counts expected of the other
        // four pools would fail.
        pools->OffAllObject();
        // With a number of 5 the brick survives the hit, so the flash is that of a touch and not
        // tied to a break.
        Item* item = PlaceBrick(pools->*c.brick, 0, 1, 5, Cell(2, 2));
        item->TakeDamage();
        for (ObjectPooler* flash :
             {pools->effectTouchSquarePooler, pools->effectTouchTgblPlooer, pools->effectTouchTgbrPooler,
              pools->effectTouchTgtlPlooer, pools->effectTouchTgtrPooler})
            EXPECT_EQ(ActiveCount(flash), flash == pools->*c.flash ? 1 : 0)
                << (pools->*c.brick)->gameObject->name << " / " << flash->gameObject->name;
    }
}

// Hits on one brick within a few frames start their flashes at one spot at nearly one time,
// so one object is drawn once per hit; a hit once that flash is older than the join window, a
// moved brick or another brick takes its own.
TEST_F(ItemTest, HitsOnABrickInAFewFramesShareAFlashDrawnOncePerHit) {
    // The number of 50 outlasts all the hits below, so no break interferes with counting the
    // flashes.
    Item* item = PlaceBrick(pools->squarePooler, CellIndex(2, 2), 1, 50, Cell(2, 2));
    Item* other = PlaceBrick(pools->squarePooler, CellIndex(2, 3), 1, 50, Cell(2, 3));
    // Reads the pool afresh at each call and returns the active flashes in pool order. That order
    // does not say which brick a flash belongs to, so the checks below use sums, maxima and
    // positions instead of fixed places.
    auto shown = [&] {
        std::vector<EffectTouch*> v;
        for (int i = 0; i < pools->effectTouchSquarePooler->Count(); ++i)
            if (GameObject* g = pools->effectTouchSquarePooler->At(i); g->activeSelf())
                v.push_back(g->GetComponent<EffectTouch>());
        return v;
    };
    // Taken before the first hit, so the loop further down measures the age of the first flash
    // from its start.
    const float start = Time::time;
    for (int i = 0; i < 3; ++i) item->TakeDamage();
    other->TakeDamage();
    auto first = shown();
    ASSERT_EQ(first.size(), 2u);
    // Three hits on one brick and one on the other make 4 copies in two objects. The sum of 4 with
    // a maximum of 3 fixes the split as 3 and 1 without knowing which comes first.
    EXPECT_EQ(first[0]->copies() + first[1]->copies(), 4);
    EXPECT_EQ(std::max(first[0]->copies(), first[1]->copies()), 3);
    // Sharing a flash saves objects, not damage: each of the three hits still takes one off, 50 to
    // 47.
    EXPECT_EQ(item->value, 47);

    Frames(1);
    item->TakeDamage();
    ASSERT_EQ(shown().size(), 2u);  // a frame later: still new, it joins
    EXPECT_EQ(std::max(shown()[0]->copies(), shown()[1]->copies()), 4);
    while (Time::time <= start + EffectTouch::kJoin) Frames(1);
    // The first two flashes are still active here, so the count rises to 3. The join window
    // therefore has to be shorter than the life of a flash.
    item->TakeDamage();
    ASSERT_EQ(shown().size(), 3u);  // the earlier one is past its join window
    // The flash of the hit just made is still new, so only the changed position can keep the next
    // hit from joining it.
    item->transform->SetPosition(Cell(3, 2));
    item->TakeDamage();
    auto last = shown();
    ASSERT_EQ(last.size(), 4u);
    // Only the last hit was made at the new place, so the position picks out its flash, which must
    // have started at one copy instead of taking over a count.
    for (EffectTouch* fx : last)
        if (fx->transform->position() == item->transform->position()) {
            EXPECT_EQ(fx->copies(), 1);
        }

    // Back in its pool and out again, a flash is drawn once.
    pools->OffAllObject();
    // The pooled flash used again here had gathered several copies before. Its own count and that
    // of its renderer both have to start over at 1.
    item = PlaceBrick(pools->squarePooler, CellIndex(2, 2), 1, 50, Cell(2, 2));
    item->TakeDamage();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0]->copies(), 1);
    EXPECT_EQ(shown()[0]->spriteRenderer->copies(), 1);
}

// Cell takes row and column, so the bomb stands in row 3, column 4. The targets sit at the far
// ends of both lines, and one is a triangle, so the reach and another shape are covered in one go.
TEST_F(ItemTest, CrossBombPlaysOneBoomAndClearsItsRowAndColumn) {
    Item* bomb = PlaceBrick(pools->squareCrossBomPooler, CellIndex(3, 4), 9, 1, Cell(3, 4));
    Item* sameRowLeft = PlaceBrick(pools->squarePooler, CellIndex(3, 0), 1, 40, Cell(3, 0));
    Item* sameRowRight = PlaceBrick(pools->squarePooler, CellIndex(3, 8), 1, 40, Cell(3, 8));
    Item* sameColTop = PlaceBrick(pools->squarePooler, CellIndex(8, 4), 1, 40, Cell(8, 4));
    Item* sameColBottom = PlaceBrick(pools->triangleBottomLeftPooler, CellIndex(0, 4), 3, 40, Cell(0, 4));
    // This brick and the next are off both lines but close by, one to each side, so a blast that
    // is too wide would show up here.
    Item* elsewhere = PlaceBrick(pools->squarePooler, CellIndex(4, 5), 1, 40, Cell(4, 5));
    Item* diagonal = PlaceBrick(pools->squarePooler, CellIndex(2, 3), 1, 40, Cell(2, 3));
    Frames(2);

    bomb->TakeDamage();
    EXPECT_EQ(CountSound("boom"), 1);
    EXPECT_EQ(ActiveCount(pools->effectBoomHorizontalPooler), 1);
    EXPECT_EQ(ActiveCount(pools->effectBoomVerticalPooler), 1);
    GameObject* h = pools->effectBoomHorizontalPooler->At(0);
    GameObject* v = pools->effectBoomVerticalPooler->At(0);
    // The horizontal blast takes only its height from the bomb and is centred at x = 0; the
    // vertical one takes only x and has a fixed height of 0.59. Both span the board wherever the
    // bomb stands.
    EXPECT_EQ(h->transform->position(), Vector3(0, Cell(3, 4).y, 0));
    EXPECT_EQ(v->transform->position(), Vector3(Cell(3, 4).x, 0.59f, 0));
    // The blasts are switched on within TakeDamage, but the bricks they cover are looked at only
    // after a few frames have run.
    Frames(3);

    // Bricks of 40 go at once, so a blast ignores the number. Since the number stays in the list,
    // only the code 0 tells that such a cell is empty.
    for (Item* gone : {sameRowLeft, sameRowRight, sameColTop, sameColBottom}) {
        EXPECT_FALSE(gone->gameObject->activeSelf()) << gone->stt;
        EXPECT_EQ(GameControll::keysDim[size_t(gone->stt)], 0);
        EXPECT_EQ(gc->values[size_t(gone->stt)], 40);  // a blast leaves the number alone
        EXPECT_EQ(gone->value, 40);
    }
    EXPECT_TRUE(elsewhere->gameObject->activeSelf());
    EXPECT_TRUE(diagonal->gameObject->activeSelf());
    EXPECT_EQ(elsewhere->value, 40);
    EXPECT_EQ(CountSound("boom"), 1);
    EXPECT_EQ(CountSound("touch_item"), 1);                     // blasts make no touch sound
    EXPECT_EQ(ActiveCount(pools->effectTouchSquarePooler), 1);  // the bomb's own hit only
    // Each further break pays 10 more than the one before: the bomb 10, then 20, 30, 40 and 50 for
    // the four bricks, 150 in all.
    EXPECT_EQ(gc->score, 10 + 20 + 30 + 40 + 50);
}

TEST_F(ItemTest, ChainOfTwoBombsSpreadsSilentlyAndScoresEveryBrick) {
    // A horizontal bomb breaks; its blast reaches a vertical bomb in its row, whose own blast
    // then clears that bomb's column.
    Item* first = PlaceBrick(pools->squareHorizontalBomPooler, CellIndex(4, 1), 7, 1, Cell(4, 1));
    Item* second = PlaceBrick(pools->squareVerticalBomPooler, CellIndex(4, 6), 8, 25, Cell(4, 6));
    Item* above = PlaceBrick(pools->squarePooler, CellIndex(7, 6), 1, 30, Cell(7, 6));
    Item* below = PlaceBrick(pools->squarePooler, CellIndex(1, 6), 1, 30, Cell(1, 6));
    // Stands in the column of the first bomb. That bomb is horizontal only, so nothing may reach
    // this brick.
    Item* untouched = PlaceBrick(pools->squarePooler, CellIndex(7, 1), 1, 30, Cell(7, 1));
    Frames(2);

    first->TakeDamage();
    EXPECT_FALSE(first->gameObject->activeSelf());
    // The chain needs frames for each link: the first two carry the blast to the second bomb, the
    // next two carry that bomb's own blast to its column.
    Frames(2);
    EXPECT_FALSE(second->gameObject->activeSelf());
    EXPECT_EQ(GameControll::keysDim[size_t(second->stt)], 0);
    // The second bomb was broken by a blast and not by a hit, so its 25 stays in the list although
    // its code is 0.
    EXPECT_EQ(gc->values[size_t(second->stt)], 25);
    EXPECT_EQ(ActiveCount(pools->effectBoomVerticalPooler), 1);
    Frames(2);
    EXPECT_FALSE(above->gameObject->activeSelf());
    EXPECT_FALSE(below->gameObject->activeSelf());
    EXPECT_TRUE(untouched->gameObject->activeSelf());
    EXPECT_EQ(CountSound("boom"), 1);  // only the bomb broken by a hit booms
    EXPECT_EQ(gc->score, 10 + 20 + 30 + 40);
    // One debris effect for each broken brick: both bombs and the two bricks in the column of the
    // second.
    EXPECT_EQ(ActiveCount(pools->brokenPooler), 4);
}

TEST_F(ItemTest, BrickWithHorizontalAndSquareFlagsReleasesBothWithABoomEach) {
    Item* bomb = PlaceBrick(pools->squarePooler, 0, 1, 1, Cell(2, 2));
    // The flags belong to the brick and not to its pool: set by hand on a plain square they
    // release the blasts. They act independently, so two flags mean two effects and two booms.
    bomb->horizontal = true;
    bomb->square = true;
    bomb->TakeDamage();
    EXPECT_EQ(CountSound("boom"), 2);
    EXPECT_EQ(ActiveCount(pools->effectBoomHorizontalPooler), 1);
    EXPECT_EQ(ActiveCount(pools->effectBoomSquarePooler), 1);
    EXPECT_EQ(pools->effectBoomSquarePooler->At(0)->transform->position(), bomb->transform->position());
    // The brick is a pooled object and keeps its fields when switched off, so the flags are
    // cleared before it can be handed out as a plain square again.
    bomb->horizontal = bomb->square = false;
}

// The bomb is surrounded by a 5 by 5 block without its centre, 24 bricks in all. The 8 at a
// distance of one row or column must go, and the 16 on the outer ring must stay.
TEST_F(ItemTest, SquareBlastReachesTheEightNeighboursOnly) {
    Item* bomb = PlaceBrick(pools->squareSquareBomPooler, CellIndex(4, 4), 10, 1, Cell(4, 4));
    std::vector<Item*> near, far;
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            if (!dr && !dc) continue;
            Item* b = PlaceBrick(pools->squarePooler, CellIndex(4 + dr, 4 + dc), 1, 50, Cell(4 + dr, 4 + dc));
            (std::abs(dr) <= 1 && std::abs(dc) <= 1 ? near : far).push_back(b);
        }
    Frames(2);
    bomb->TakeDamage();
    Frames(3);
    for (Item* b : near) EXPECT_FALSE(b->gameObject->activeSelf()) << b->stt;
    for (Item* b : far) EXPECT_TRUE(b->gameObject->activeSelf()) << b->stt;
}

TEST_F(ItemTest, BrickOnTheClearingLayerVanishesAndLeavesItsCellAlone) {
    const int cell = CellIndex(8, 3);
    Item* item = PlaceBrick(pools->squarePooler, cell, 2, 6, Cell(8, 3));
    // The area starts above the brick. The check before the move proves it does not reach that
    // far, so the vanishing can only come from the move.
    Area("Clearing", Layers::Clearing, {0, 5.5f}, {7, 3});
    Frames(2);
    EXPECT_TRUE(item->gameObject->activeSelf());
    board->transform->SetPosition({0, 2.0f, 0});  // a move-up pushes the top row into the area
    Frames(2);
    EXPECT_FALSE(item->gameObject->activeSelf());
    // The brick is switched off without going through a break: code 2 and number 6 stay as placed,
    // and there is no score, debris or sound. Whoever empties the cell has to do it elsewhere.
    EXPECT_EQ(GameControll::keysDim[size_t(cell)], 2);
    EXPECT_EQ(gc->values[size_t(cell)], 6);
    EXPECT_EQ(gc->score, 0);
    EXPECT_EQ(ActiveCount(pools->brokenPooler), 0);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ItemTest, LaserBeamHitsEveryBrickOfItsRowOnce) {
    Item* a = PlaceBrick(pools->squarePooler, CellIndex(5, 0), 1, 3, Cell(5, 0));
    Item* b = PlaceBrick(pools->triagleTopRightPooler, CellIndex(5, 7), 5, 3, Cell(5, 7));
    Item* other = PlaceBrick(pools->squarePooler, CellIndex(6, 7), 1, 3, Cell(6, 7));
    Frames(2);
    GameObject* beam = pools->effectLazerHorizontalPooler->GetPooledObject();
    // Placed before it is switched on, so the beam is never active at an old position. Only the
    // height of the row matters; the column 3 passed to Cell plays no part.
    beam->transform->SetPosition({0, Cell(5, 3).y, 0});
    beam->SetActive(true);
    // The beam lies over the bricks for several frames, yet each loses only one: 3 to 2, not one
    // per frame.
    Frames(5);
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(b->value, 2);
    EXPECT_EQ(other->value, 3);
    EXPECT_EQ(gc->values[size_t(a->stt)], 2);
    Seconds(0.5f);
    EXPECT_FALSE(beam->activeSelf());  // beams switch themselves off
}

TEST_F(ItemTest, BallHittingABrickTakesOneNumberOffPerContact) {
    BuildFrame();
    Item* item = PlaceBrick(pools->squarePooler, CellIndex(4, 4), 1, 3, Cell(4, 4));
    Frames(2);
    Fire({Cell(4, 4).x, -1.0f}, {0, 1});
    gc->shotBall = true;  // keeps the volley open: the landing must not end a turn here
    // Stops at the first change of the number. A contact counted twice within a step would show as
    // 1 instead of the expected 2.
    RunUntil([&] { return item->value < 3; }, 2);
    EXPECT_EQ(item->value, 2);
    EXPECT_EQ(ActiveCount(pools->effectTouchSquarePooler), 1);
}

// Four shapes on eight sides make 32 rounds. A triangle fills only part of its cell, so on some
// sides it turns its slanted edge to the bomb, where a blast is most likely to miss it.
TEST_F(ItemTest, SquareBlastReachesATriangleNeighbourOfEveryShapeAndSide) {
    struct Kind {
        ObjectPooler* ObjectPoolerManager::*pool;
        int code;
    };
    const Kind kinds[] = {
        {&ObjectPoolerManager::triangleBottomLeftPooler, 3},
        {&ObjectPoolerManager::triagleBottomRightPooler, 4},
        {&ObjectPoolerManager::triagleTopRightPooler, 5},
        {&ObjectPoolerManager::triagleTopLeftPooler, 6},
    };
    for (const Kind& k : kinds)
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (!dr && !dc) continue;
                // The pieces of the last round are switched off and a frame passes before new ones
                // are placed, so no earlier blast can break the next neighbour.
                pools->OffAllObject();
                Frames(1);
                Item* bomb = PlaceBrick(pools->squareSquareBomPooler, CellIndex(4, 4), 10, 1, Cell(4, 4));
                Item* n = PlaceBrick(pools->*k.pool, CellIndex(4 + dr, 4 + dc), k.code, 50, Cell(4 + dr, 4 + dc));
                Frames(2);
                bomb->TakeDamage();
                Frames(3);
                EXPECT_FALSE(n->gameObject->activeSelf()) << "code " << k.code << " at (" << dr << ", " << dc << ")";
            }
}

TEST_F(ItemTest, NumbersOfAnyLengthFitTheirBrick) {
    struct Case {
        ObjectPooler* ObjectPoolerManager::*pool;
        int code;
    };
    using M = ObjectPoolerManager;
    for (const Case& c : {Case{&M::squarePooler, 1}, Case{&M::triagleTopRightPooler, 5}}) {
        Item* item = PlaceBrick(pools->*c.pool, 0, c.code, 1, Cell(0, 0));
        SCOPED_TRACE(item->gameObject->name);
        // The size chosen for the number 1 serves as full size, the upper limit for the numbers
        // that follow.
        const float full = item->text->characterSize();
        float previous = full;
        // The numbers grow from one digit to seven, so the size may stay or shrink from one to the
        // next but must never grow.
        for (int value : {7, 42, 250, 1000, 12345, 1234567}) {
            item->value = value;
            item->ShowValue();
            const float size = item->text->characterSize();
            const float height = size * float(item->text->fontSize()) * 0.1f;
            // The text is measured at size 100 and scaled down to its real height, as width grows
            // in proportion to height. The factor 1.001 in the check leaves room for float
            // rounding.
            const float width = Draw::MeasureText(item->text->text(), 100).x / 100.0f * height;
            EXPECT_LE(width, item->numberWidth * 1.001f) << value;
            EXPECT_LE(size, previous) << value;
            previous = size;
        }
        if (c.code == 1) {
            item->value = 42;
            item->ShowValue();
            EXPECT_EQ(item->text->characterSize(), full) << "two digits keep their size on a square";
        }
        // After seven digits the size has to come back. It must be worked out from full size each
        // time; shrinking the current size would leave a reused brick with tiny numbers.
        item->value = 3;
        item->ShowValue();
        EXPECT_EQ(item->text->characterSize(), full) << "a short number is drawn full size again";
    }
}
