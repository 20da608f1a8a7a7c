// Level map: parsing the two sections into the per-cell lists, the grid, and the spawns.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "pieces/BallControll.h"
#include "pieces/Item.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "pieces/SpecialPieces.h"
#include "platform/core/Log.h"
#include "platform/store/Resources.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "store/GameConfig.h"
#include "store/Levels.h"
#include "store/PieceCode.h"

namespace {
using namespace PlaySettings;
constexpr int kBrickLayerMask = Layers::Mask(Layers::Brick);

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

int skippedEntries = 0;  // tokens of the map being read that are not whole numbers

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool ParseWholeNumber(std::string_view t, int& out) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return false;
    }
    if (t.empty()) return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size();
}

namespace {
// Tokens from the last to the first (the last token is cell 0), then the empty rows.
void ParseSection(const std::string& section, std::vector<int>& into, int* nonZero, int& skipped) {
    std::vector<std::string> tokens = Split(section, ',');
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        int v;
        if (!ParseWholeNumber(*it, v)) {
            skipped += !it->empty();
            continue;
        }
        if (nonZero && v != 0) ++*nonZero;
        into.push_back(v);
    }
    into.insert(into.end(), kAppendedZeros, 0);
}
}  // namespace

namespace {
constexpr int kRangeLinesPerMap = 10;  // log lines for numbers put back in range, then a summary
}

void NumbersInRange(const std::string& name, const std::vector<int>& codes, std::vector<int>& numbers) {
    int moved = 0;
    for (size_t k = 0; k < codes.size() && k < numbers.size(); ++k) {
        if (!IsBrick(codes[k])) continue;
        int v = numbers[k];
        if (v >= 1 && v <= Levels::kMaxBrickNumber) continue;
        numbers[k] = v < 1 ? 1 : Levels::kMaxBrickNumber;
        if (++moved <= kRangeLinesPerMap)
            Log::Warning(name + ": brick number " + std::to_string(v) + " of cell " + std::to_string(k) +
                         " is outside 1.." + std::to_string(Levels::kMaxBrickNumber) + "; using " +
                         std::to_string(numbers[k]));
    }
    if (moved > kRangeLinesPerMap)
        Log::Warning(name + ": " + std::to_string(moved - kRangeLinesPerMap) + " more brick numbers put back in range");
}

void GameControll::LoadDataMap() {
    PlayMode* mode = PlayMode::Active();
    std::string name = mode ? std::string(mode->Name()) + " board" : "mapdata" + std::to_string(GameConfig::levelPlaying);
    std::string text = mode ? mode->MapText() : Resources::LoadText(name);
    valueData = Split(text, '.');
    if (valueData.size() < 2) Log::Error(name + ": no '.' between the codes and the numbers");
    skippedEntries = 0;
    GetDataKeys();
    GetDataValues();
    if (skippedEntries > 0)
        Log::Error(name + ": " + std::to_string(skippedEntries) + " entries are not whole numbers; they are left out");
    // A map with nothing to play (binary, or not a map at all) must not pass for a cleared level.
    if (totalBricks == 0) throw AssetError(name + " holds no piece to play");
    NumbersInRange(name, keys, values);
    if (keys.size() != values.size()) {
        Log::Error(name + ": " + std::to_string(keys.size() - kAppendedZeros) + " codes but " +
                   std::to_string(values.size() - kAppendedZeros) + " numbers");
        // The shorter list is filled with empty entries: a hit on a cell without a number is
        // still recorded and saved, and a number without a code is kept like any other.
        size_t n = std::max(keys.size(), values.size());
        keys.resize(n, 0);
        values.resize(n, 0);
    }
}

void GameControll::GetDataKeys() {
    keys.clear();
    totalBricks = 0;
    ParseSection(valueData.size() > 0 ? valueData[0] : std::string(), keys, &totalBricks, skippedEntries);
}

void GameControll::GetDataValues() {
    values.clear();
    ParseSection(valueData.size() > 1 ? valueData[1] : std::string(), values, nullptr, skippedEntries);
}

void GameControll::GetPositionSpawnItem() {
    posSpawnItem.clear();
    for (int i = 0; i < kRowCells; ++i)
        for (int j = 0; j < kRowCells; ++j)
            posSpawnItem.push_back({Xstart - (Xspace + 1) * float(j), Ystart + (Yspace + 1) * float(i)});
}

void GameControll::SpawnItemFirst() {
    loaded = int(keys.size()) < kGridCells ? int(keys.size()) : kGridCells;
    for (int k = 0; k < loaded; ++k) SpawnItem(k, k);
}

void GameControll::CheckKeys() {
    checkKey = false;
    for (int code : keysDim)
        if (IsBrick(code)) {
            checkKey = true;
            return;
        }
}

bool GameControll::IsPieceCode(int code) {
    return (code >= 1 && code <= 10) || (code >= 18 && code <= 21) || code == 24;
}

void GameControll::SpawnItem(int k, int p) {
    if (k < 0 || k >= int(keys.size()) || p < 0 || p >= int(posSpawnItem.size())) return;
    ObjectPoolerManager* pools = ObjectPoolerManager::Instance();
    if (!pools) return;
    int code = keys[size_t(k)];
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
    if (!pool) return;
    GameObject* go = pool->GetPooledObject();
    if (!go) return;
    Vector2 at = posSpawnItem[size_t(p)];
    go->transform->SetPosition({at.x, at.y, 0});
    if (IsBrick(code)) {
        if (Item* item = go->GetComponent<Item>()) {
            item->value = PieceCode(code) == PieceCode::SquareDouble ? 2 * number : number;
            item->stt = k;
        }
    } else if (IsLaser(code)) {
        if (auto* laser = go->GetComponent<ItemLaser>()) laser->stt = k;
    } else if (PieceCode(code) == PieceCode::PlusBall) {
        if (auto* plus = go->GetComponent<ItemPlusBall>()) plus->stt = k;
    } else if (auto* xoay = go->GetComponent<ItemXoay>()) {
        xoay->stt = k;
    }
    go->SetActive(true);
}

bool GameControll::CheckBricksInView() {
    Vector3 c = transform->position();
    Vector2 size = boxCheckAll->size();
    hits = Physics2D::BoxCastAll({c.x, c.y}, size, 0, {0, 0}, 0, kBrickLayerMask);
    return !hits.empty();
}

bool GameControll::LevelCleared() {
    if (PlayMode* mode = PlayMode::Active(); mode && mode->Endless()) return false;  // rows never run out
    if (CheckBricksInView()) return false;
    CheckKeys();
    return !checkKey;
}
