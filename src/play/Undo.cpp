// One undo a play: the save as it stood at a volley's release is kept, and stored with the
// save of the turn it began (one transaction). Taking the undo back lays that save out as a
// resume would, keeps the level's maximum score, and marks the play's undo used in the same
// transaction as the save it makes: closed, killed or reopened, a play undoes at most once.
// An endless run and a daily attempt have one undo too, kept with their own saves.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/services/Analytics.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayAids.h"
#include "play/PlayMode.h"
#include "store/DataString.h"
#include "store/GameConfig.h"
#include "store/Levels.h"
#include "store/MapText.h"
#include "store/PlayOptions.h"

namespace {
// The undo point: "level|balls|score|x|y|moveTime|codes|numbers", the board strings as the
// saved game holds them, the launch point's floats to 9 digits (they read back bit for bit).
// A mode's starts with its name in place of the level and ends with "|note", its own state.
struct UndoPoint {
    int level = 0, balls = 0, score = 0, moveTime = 0;
    float x = 0, y = 0;
    std::string codes, numbers;
    std::string mode;  // empty for a level
    int note = 0;
};

std::string Write(const UndoPoint& p) {
    char head[160];
    std::string where = p.mode.empty() ? std::to_string(p.level) : p.mode;
    std::snprintf(head, sizeof head, "%s|%d|%d|%.9g|%.9g|%d|", where.c_str(), p.balls, p.score, double(p.x),
                  double(p.y), p.moveTime);
    std::string text = head + p.codes + "|" + p.numbers;
    if (!p.mode.empty()) text += "|" + std::to_string(p.note);
    return text;
}

template <class T>
bool Number(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads a point of the mode p.mode names (empty: a level's).
bool Read(const std::string& text, UndoPoint& p) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (size_t at; (at = rest.find('|')) != std::string_view::npos; rest.remove_prefix(at + 1))
        parts.push_back(rest.substr(0, at));
    parts.push_back(rest);
    if (parts.size() != (p.mode.empty() ? 8u : 9u)) return false;
    if (p.mode.empty() ? !Number(parts[0], p.level) : parts[0] != p.mode) return false;
    if (!p.mode.empty() && !Number(parts[8], p.note)) return false;
    if (!Number(parts[1], p.balls) || !Number(parts[2], p.score) || !Number(parts[3], p.x) || !Number(parts[4], p.y) ||
        !Number(parts[5], p.moveTime))
        return false;
    if ((p.mode.empty() && (p.level < 1 || p.level > Levels::Last())) || p.balls < 1 || p.score < 0 ||
        !std::isfinite(p.x) || !std::isfinite(p.y) || parts[6].empty() || parts[7].empty())
        return false;
    for (std::string_view s : {parts[6], parts[7]})
        for (char c : s)
            if (!(c == ',' || c == '-' || (c >= '0' && c <= '9'))) return false;
    p.codes = parts[6];
    p.numbers = parts[7];
    return true;
}
}  // namespace

void GameControll::UndoTakeSnapshot() {
    UndoPoint p;
    PlayMode* mode = PlayMode::Active();
    if (mode) {
        p.mode = mode->Name();
        p.note = mode->UndoNote();
    }
    p.level = GameConfig::levelPlaying;
    p.balls = totalBall;
    p.score = score;
    p.x = posBallFirst.x;
    p.y = posBallFirst.y;
    p.moveTime = moveTime;
    BuildBoardStrings(p.codes, p.numbers, mode ? mode->SavedCellsEnd(int(keysDim.size())) : INT32_MAX);
    undoTaken = Write(p);
}

bool GameControll::UndoOffered() const {
    if (undoState != 0 || undoPoint.empty() || !endTurn || !boardLaidOut || boardAdvancing) return false;
    if (CheckGameEndFail::checkWatchedVideos || panelEndgame->activeSelf() || panelContinue->activeSelf()) return false;
    return PlayOptions::UndoOn();
}

void GameControll::ButtonUndo() {
    if (!UndoOffered()) return;
    PlayMode* mode = PlayMode::Active();
    UndoPoint p;
    if (mode) p.mode = mode->Name();
    if (!Read(undoPoint, p) || (!mode && p.level != GameConfig::levelPlaying)) {
        Log::Warning("undo: the stored undo point cannot be read; no undo");
        undoPoint.clear();
        SaveGame();  // the point goes from the store with the save it belongs to
        return;
    }
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    const int scoreBefore = score;
    if (ObjectPoolerManager* pools = BV_EXPECT(ObjectPoolerManager::Instance())) {
        pools->OffAllObject();
        pools->transform->SetPosition({0, 0, 0});
    }
    StopAllCoroutines();
    boardAdvancing = false;
    // The board as a resume lays it out: its lowest saved row in the grid's lowest row.
    slMoveNext = 0;
    moveTime = p.moveTime;
    totalBall = p.balls;
    posBallFirst = {p.x, p.y};
    BallControll::posEnd = posBallFirst;
    BallControll::duplicate = 1;
    x2->SetActive(false);
    ShowMarkersAtLaunch();
    valueData = {p.codes, p.numbers};
    GetDataKeys();
    GetDataValues();
    MapText::NumbersInRange("undo point", keys, values);
    GetPositionSpawnItem();
    SpawnItemFirst();
    if (mode) {
        mode->Resumed(int(keys.size()) - PlaySettings::kAppendedZeros);
        if (!mode->Undone(p.note)) Log::Warning("undo: the mode's own state in the undo point is not its own; kept");
        txtStage->SetText(mode->Title());
    }
    // The score and the star bar as they were; the level's maximum stays the play's own.
    score = p.score;
    star = 0;
    for (EffectStar* fx : {effectStar1, effectStar2, effectStar3}) fx->Reset();
    imgRunStar->SetFillAmount(0);
    SetStar();
    undoState = 1;
    undoPoint.clear();
    undoTaken.clear();
    SaveResumable();
    if (mode)
        AnalyticsService::LogEvent(std::string(mode->Name()) + "_undo_turn",
                                   {{"score_before", int64_t(scoreBefore)}, {"score_after", int64_t(score)}});
    else
        AnalyticsService::LogEvent("undo_turn", {{"level", int64_t(GameConfig::levelPlaying)},
                                                 {"score_before", int64_t(scoreBefore)},
                                                 {"score_after", int64_t(score)}});
}

void UndoArrow::LateUpdate() {
    GameControll* gc = GameControll::instane.get();
    if (!gc || !gc->butUndo) return;
    bool show = gc->UndoOffered();
    if (gc->butUndo->activeSelf() != show) gc->butUndo->SetActive(show);
    if (!show) return;
    // Beside the launch marker, on the side with more room, and a little above the launch line
    // so that its tap area clears the slider's under the floor.
    constexpr float kBeside = 0.8f, kAbove = 0.2f;  // world units from the marker
    Camera* cam = Camera::main();
    auto* rt = gc->butUndo->GetComponent<RectTransform>();
    Transform* parent = gc->butUndo->transform->parent();
    auto* area = parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
    if (!cam || !rt || !area) return;
    Vector2 at = gc->posBallFirst;
    float side = at.x > 0 ? -1.0f : 1.0f;
    Vector3 px = cam->WorldToScreenPoint({at.x + side * kBeside, at.y + kAbove, 0});
    rt->SetAnchoredPosition(area->ScreenToLocalPoint({px.x, px.y}));
}

void UndoOnPause::LateUpdate() {
    GameControll* gc = GameControll::instane.get();
    bool show = gc && gc->UndoOffered();
    if (button && button->activeSelf() != show) button->SetActive(show);
}
