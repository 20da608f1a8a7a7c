// Level map: the map read into the per-cell lists (the reading is store/MapText), the grid, and
// the spawns.
#include <utility>

#include "pieces/BallControll.h"
#include "pieces/Item.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "pieces/SpecialPieces.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/store/Resources.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "store/GameConfig.h"
#include "store/MapText.h"
#include "store/PieceCode.h"

namespace {
using namespace PlaySettings;
// Limits the box test to the brick layer, so balls and pieces on other layers never count as
// bricks in view.
constexpr int kBrickLayerMask = Layers::Mask(Layers::Brick);
}  // namespace

// Replaces the per-cell lists from a mode's own text or, for level 12, from the resource
// "mapdata12". A mode's name serves only as the label for reading and errors.
void GameControll::LoadDataMap() {
    PlayMode* mode = PlayMode::Active();
    std::string name =
        mode ? std::string(mode->Name()) + " board" : "mapdata" + std::to_string(GameConfig::levelPlaying);
    MapText::Map map = MapText::ReadMap(name, mode ? mode->MapText() : Resources::LoadText(name));
    valueData = std::move(map.sections);
    // `keys` is a reference to the static `keysDim`, so this also replaces the list the pieces
    // read.
    keys = std::move(map.keys);
    values = std::move(map.values);
    totalBricks = map.totalBricks;
    // A map with nothing to play (binary, or not a map at all) must not pass for a cleared level.
    if (totalBricks == 0) throw AssetError(name + " holds no piece to play");
}

// Parses the stored first section again. The brick count restarts with the list, since the parser
// reports into it.
void GameControll::GetDataKeys() {
    keys.clear();
    totalBricks = 0;
    int skipped = 0;
    MapText::ParseSection(valueData.size() > 0 ? valueData[0] : std::string(), keys, &totalBricks, skipped);
}

// Passes no counter, so `totalBricks` keeps the count taken from the codes.
void GameControll::GetDataValues() {
    values.clear();
    int skipped = 0;
    MapText::ParseSection(valueData.size() > 1 ? valueData[1] : std::string(), values, nullptr, skipped);
}

// Cell index is row * kRowCells + column. Columns step towards lower x from Xstart and rows step
// up from Ystart, so with 9 cells a row, index 10 is one step left and one up from index 0.
void GameControll::GetPositionSpawnItem() {
    posSpawnItem.clear();
    for (int i = 0; i < kRowCells; ++i)
        for (int j = 0; j < kRowCells; ++j)
            posSpawnItem.push_back({Xstart - (Xspace + 1) * float(j), Ystart + (Yspace + 1) * float(i)});
}

void GameControll::SpawnItemFirst() {
    // A list of 60 cells places 60 and one of 200 places the first 81; `loaded` is then the index
    // of the first cell not yet placed.
    loaded = int(keys.size()) < kGridCells ? int(keys.size()) : kGridCells;
    for (int k = 0; k < loaded; ++k) SpawnItem(k, k);
}

// Scans the whole list, so bricks in rows not yet placed count too.
void GameControll::CheckKeys() {
    checkKey = false;
    for (int code : keysDim)
        if (IsBrick(code)) {
            checkKey = true;
            return;
        }
}

bool GameControll::IsPieceCode(int code) { return IsPiece(code); }

// k picks the code and number, p only the place on the grid. An index outside its list is ignored.
void GameControll::SpawnItem(int k, int p) {
    if (k < 0 || k >= int(keys.size()) || p < 0 || p >= int(posSpawnItem.size())) return;
    ObjectPoolerManager* pools = BV_EXPECT(ObjectPoolerManager::Instance());
    if (!pools) return;
    int code = keys[size_t(k)];
    // A cell without a number counts as 0.
    int number = k < int(values.size()) ? values[size_t(k)] : 0;
    ObjectPooler* pool = nullptr;
    switch (PieceCode(code)) {
        case PieceCode::Square:
        case PieceCode::SquareDouble: pool = pools->squarePooler; break;
        case PieceCode::TriangleBottomLeft: pool = pools->triangleBottomLeftPooler; break;
        case PieceCode::TriangleBottomRight: pool = pools->triagleBottomRightPooler; break;
        case PieceCode::TriangleTopRight: pool = pools->triagleTopRightPooler; break;
        case PieceCode::TriangleTopLeft: pool = pools->triagleTopLeftPooler; break;
        case PieceCode::BombHorizontal: pool = pools->squareHorizontalBomPooler; break;
        case PieceCode::BombVertical: pool = pools->squareVerticalBomPooler; break;
        case PieceCode::BombCross: pool = pools->squareCrossBomPooler; break;
        case PieceCode::BombSquare: pool = pools->squareSquareBomPooler; break;
        case PieceCode::LaserHorizontal: pool = pools->laserHorizontalPooler; break;
        case PieceCode::LaserVertical: pool = pools->laserVerticalPooler; break;
        case PieceCode::LaserCross: pool = pools->laserCrossPooler; break;
        case PieceCode::PlusBall: pool = pools->plusBallPooler; break;
        case PieceCode::Rotator: pool = pools->xoayPooler; break;
        default: return;  // empty cell
    }
    if (!BV_EXPECT(pool)) return;
    GameObject* go = pool->GetPooledObject();
    if (!go) return;
    Vector2 at = posSpawnItem[size_t(p)];
    go->transform->SetPosition({at.x, at.y, 0});
    if (IsBrick(code)) {
        if (Item* item = go->GetComponent<Item>()) {
            // SquareDouble shares the Square pool and differs only here: a number of 15 gives 30.
            item->value = PieceCode(code) == PieceCode::SquareDouble ? 2 * number : number;
            // The list index, not the grid position, ties a piece to its cell; a pooled object may
            // still carry the index of an earlier use.
            item->stt = k;
        }
    } else if (IsLaser(code)) {
        if (auto* laser = go->GetComponent<ItemLaser>()) laser->stt = k;
    } else if (PieceCode(code) == PieceCode::PlusBall) {
        if (auto* plus = go->GetComponent<ItemPlusBall>()) plus->stt = k;
    } else if (auto* xoay = go->GetComponent<ItemXoay>()) {
        xoay->stt = k;
    }
    // Activated last, so whatever runs on activation finds the position, value and index already
    // set.
    go->SetActive(true);
}

bool GameControll::CheckBricksInView() {
    Vector3 c = transform->position();
    Vector2 size = boxCheckAll->size();
    // A cast of zero length is a plain overlap test. The box takes its size from `boxCheckAll` but
    // is centred on this controller.
    hits = Physics2D::BoxCastAll({c.x, c.y}, size, 0, {0, 0}, 0, kBrickLayerMask);
    return !hits.empty();
}

// Both tests are needed: the box misses rows still to come, which the code list holds. Empty lists
// would pass as cleared, hence the callers' check of `boardLaidOut`.
bool GameControll::LevelCleared() {
    if (PlayMode* mode = PlayMode::Active(); mode && mode->Endless()) return false;  // rows never run out
    if (CheckBricksInView()) return false;
    CheckKeys();
    return !checkKey;
}
