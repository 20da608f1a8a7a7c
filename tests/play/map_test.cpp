// The level map laid out: the cell lists, the grid, and the first layout (the reading of the
// text is tested with the parser, in tests/store).
#include "pieces/Item.h"
#include "pieces/SpecialPieces.h"
#include "play/PlayFixture.h"

namespace {
// Active pieces of every piece pool (bricks and special pieces).
std::vector<GameObject*> PiecesOnBoard(ObjectPoolerManager* m) {
    std::vector<GameObject*> out;
    // Pooled objects stay in their pool when switched off, so only active ones count. A piece
    // whose pool is missing from this list would go unnoticed by the tests that count pieces.
    for (ObjectPooler* pool :
         {m->squarePooler, m->triangleBottomLeftPooler, m->triagleBottomRightPooler, m->triagleTopLeftPooler,
          m->triagleTopRightPooler, m->squareHorizontalBomPooler, m->squareVerticalBomPooler, m->squareCrossBomPooler,
          m->squareSquareBomPooler, m->laserHorizontalPooler, m->laserVerticalPooler, m->laserCrossPooler,
          m->plusBallPooler, m->xoayPooler})
        for (int i = 0; i < pool->Count(); ++i)
            if (GameObject* g = pool->At(i); g && g->activeInHierarchy()) out.push_back(g);
    return out;
}

// Lays out the given sections as a level start would, on a cleared board.
void Layout(GameControll* gc, const std::string& codes, const std::string& numbers) {
    // The world has already laid out its own level, and its pieces would be counted with the new
    // ones.
    ObjectPoolerManager::Instance()->OffAllObject();
    gc->valueData = {codes, numbers};
    // The order matters: the spawn comes last because it works from the codes, numbers and
    // positions that the three calls before it prepare.
    gc->GetDataKeys();
    gc->GetDataValues();
    gc->GetPositionSpawnItem();
    gc->SpawnItemFirst();
}

}  // namespace

// Cells are numbered from the end of the text, so the first of nine entries lands in cell 8 and
// the last in cell 0. The 72 empty cells added above them make 81 loaded.
TEST(MapLayout, OneRowBrickSitsInCellEight) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Layout(gc, "1,0,0,0,0,0,0,0,0", "7,0,0,0,0,0,0,0,0");
    EXPECT_EQ(gc->loaded, 81);
    auto pieces = PiecesOnBoard(w.pools());
    ASSERT_EQ(pieces.size(), 1u);
    Item* item = pieces[0]->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, 7);
    EXPECT_EQ(item->stt, 8);
    Vector3 p = pieces[0]->transform->position();
    // Cell 0 is at Xstart and each further cell of the row lies one step of Xspace + 1 to the
    // left.
    EXPECT_FLOAT_EQ(p.x, gc->Xstart - 8 * (gc->Xspace + 1));
    EXPECT_FLOAT_EQ(p.y, gc->Ystart);
}

struct SpawnCase {
    const char* name;
    int code, number;
    int shown;  // Item value, or -1 for a piece without a number
    bool spawned;
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class MapSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(MapSpawn, PieceOfCode) {
    const SpawnCase& c = GetParam();
    PlayWorld w(1);
    GameControll* gc = w.gc();
    // A single entry is also the last of its text, hence cell 0 in the checks below.
    Layout(gc, std::to_string(c.code), std::to_string(c.number));
    auto pieces = PiecesOnBoard(w.pools());
    // The assertion stops the test on a wrong count, so that pieces[0] is not read from an empty
    // list.
    ASSERT_EQ(pieces.size(), c.spawned ? 1u : 0u);
    EXPECT_EQ(gc->values[0], c.number) << "the number is kept whatever the piece";
    EXPECT_EQ(gc->keys[0], c.code);
    if (!c.spawned) return;
    GameObject* g = pieces[0];
    if (c.shown >= 0) {
        ASSERT_NE(g->GetComponent<Item>(), nullptr);
        EXPECT_EQ(g->GetComponent<Item>()->value, c.shown);
        EXPECT_EQ(g->GetComponent<Item>()->stt, 0);
    } else {
        EXPECT_EQ(g->GetComponent<Item>(), nullptr);
    }
}

// Code 2 doubles its number, 5 becoming 10. The laser shows none, yet its 9 stays in the values,
// and codes that make no piece still keep both entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapSpawn,
    ::testing::Values(SpawnCase{"Square", 1, 5, 5, true}, SpawnCase{"DoubleSquare", 2, 5, 10, true},
                      SpawnCase{"Triangle", 4, 3, 3, true}, SpawnCase{"SquareBomb", 10, 2, 2, true},
                      SpawnCase{"LaserKeepsItsNumber", 18, 9, -1, true}, SpawnCase{"Rotator", 24, 0, -1, true},
                      SpawnCase{"Code11", 11, 4, 0, false}, SpawnCase{"Code22", 22, 0, 0, false},
                      SpawnCase{"Negative", -3, 0, 0, false}, SpawnCase{"Code25", 25, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapLayout, FiveEntriesFillSeventySevenCells) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    Layout(gc, "1,1,1,1,1", "2,2,2,2,2");
    EXPECT_EQ(gc->keys.size(), 77u);
    // 5 entries and the 72 added cells make 77, fewer than the 81 of a full grid, so the loading
    // stops at the end of the list.
    EXPECT_EQ(gc->loaded, 77);
    EXPECT_EQ(PiecesOnBoard(w.pools()).size(), 5u);
}

TEST(MapLayout, NinetyEntriesBringTheirFirstLineWithTheFirstAdvance) {
    TestAssets assets;
    // Ten rows: the first line (cells 81 to 89) holds bricks, the first board one brick low.
    assets.Map(1, Rows{"1,1,1,1,1,1,1,1,1"} + EmptyRows(7) + Rows{"0,0,0,0,1,0,0,0,0"} + EmptyRows(1),
               Rows{"1,1,1,1,1,1,1,1,1"} + EmptyRows(7) + Rows{"0,0,0,0,9,0,0,0,0"} + EmptyRows(1));
    PlayWorld w(1, 7, "", assets.dir());
    GameControll* gc = w.gc();
    // 90 entries plus 72 make 162 cells, of which the first layout takes 81. The low brick is
    // entry 76 counted from zero, so it sits in cell 89 - 76 = 13.
    EXPECT_EQ(gc->keys.size(), 162u);
    EXPECT_EQ(gc->loaded, 81);
    EXPECT_EQ(PiecesOnBoard(w.pools()).size(), 1u);
    w.Shoot({1, 0.15f});  // low along the board, away from the brick
    ASSERT_TRUE(w.RunUntil([gc] { return gc->turnsPlayed == 1; }, 30));
    ASSERT_TRUE(w.WaitForAim());
    EXPECT_EQ(gc->loaded, 90);
    auto pieces = PiecesOnBoard(w.pools());
    // Nine new bricks and the low one, which the shot has to leave standing for this count to
    // hold.
    EXPECT_EQ(pieces.size(), 10u);
    int topRow = 0;
    for (GameObject* g : pieces)
        if (std::fabs(g->transform->position().y - gc->posSpawnItem[72].y) < 1e-4f) ++topRow;
    // The grid's top row starts at cell 72, so the new cells 81 to 89 enter at that height.
    EXPECT_EQ(topRow, 9) << "the new row enters at the grid's top row";
}

TEST(MapKeys, BrickCodeTest) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    EXPECT_EQ(&GameControll::keysDim, &gc->keys) << "one list, two names";
    // A laser, a rotator and a code without a piece are not bricks, so a list holding only such
    // codes counts as free of them.
    gc->keys.assign({0, 18, 24, 0, 21, 11});
    gc->CheckKeys();
    EXPECT_FALSE(gc->checkKey);
    gc->keys.resize(200, 0);
    // Index 150 lies beyond the 81 cells of the first layout, so a check of the visible grid alone
    // would miss this square bomb, which counts as a brick.
    gc->keys[150] = 10;  // in a row not yet on the board
    gc->CheckKeys();
    EXPECT_TRUE(gc->checkKey);
}
