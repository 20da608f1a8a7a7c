#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modes/Daily.h"
#include "modes/Endless.h"
#include "modes/ModeClock.h"
#include "pieces/Item.h"
#include "pieces/ItemLaser.h"
#include "pieces/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "scenes/SceneSettings.h"
#include "scenes/UiKit.h"
#include "screens/ControlEndgame.h"
#include "screens/SettingPause.h"
#include "screens/StartGame.h"
#include "services/MoreAppController.h"
#include "store/GameConfig.h"

namespace {
constexpr float kAimLength = 40;          // world units followed by the look-ahead
constexpr float kMinAngle = 12;           // degrees above the launch line
constexpr float kPressRise = 0.9f;        // the press lies this far above the launch point
constexpr float kDragRise = 1.8f;         // and the drag this far
constexpr float kFieldHalfWidth = 3.55f;  // presses stay over the board
constexpr float kBottomGrace = 1.0f;      // seconds the bottom line gets to open its panel
constexpr int kBrickMask = 1 << Layers::Brick;
constexpr int kAimMask = 1 << Layers::Aim;
constexpr int kSpecialMask = 1 << Layers::Special;

bool Active(GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

Bot* Bot::Spawn() {
    GameObject* go = GameObject::Create("Bot");
    DontDestroyOnLoad(go);
    return go->AddComponent<Bot>();
}

// Injected pointer positions are screen pixels, the camera's own space.
Vector2 Bot::ToScreen(Vector2 world) {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

namespace {
int BricksIn(Vector2 centre, Vector2 size) { return int(Physics2D::OverlapBoxAll(centre, size, 0, kBrickMask).size()); }

// Bricks a bomb's blast reaches when it goes off: its row, its column, its 3 x 3 square.
int BlastReach(const Item& bomb, Vector2 at) {
    namespace S = SceneSettings;
    namespace T = TemplateSettings;
    int n = 0;
    if (bomb.horizontal || bomb.cross) n += BricksIn({0, at.y}, {2 * S::kWallInnerX, T::kBlastThickness});
    if (bomb.vertical || bomb.cross)
        n += BricksIn({at.x, PieceSettings::kBoardMiddleY}, {T::kBlastThickness, T::kColumnLength});
    if (bomb.square) n += BricksIn(at, {2 * T::kSquareBlastSize, 2 * T::kSquareBlastSize});
    return n;
}

// Hits a laser deals when every ball of the volley crosses it: one per ball and brick in its lines.
int LaserReach(const ItemLaser& laser, Vector2 at) {
    namespace S = SceneSettings;
    namespace T = TemplateSettings;
    int n = 0;
    if (laser.horizontal || laser.cross) n += BricksIn({0, at.y}, {2 * S::kWallInnerX, T::kBeamThickness});
    if (laser.vertical || laser.cross)
        n += BricksIn({at.x, PieceSettings::kBoardMiddleY}, {T::kBeamThickness, T::kColumnLength});
    return n;
}
}  // namespace

// What one brick on the aim's path is worth to a volley of the given balls. Low bricks are
// urgent; bricks the volley can break score, and a bomb that goes off scores every brick its
// blast reaches, which is how the stars are earned.
float Bot::BrickWorth(const Collider2D* brick, Vector2 at, int balls) const {
    float lowness = 4.0f - at.y;  // 0 at the ceiling, about 8 at the bottom line
    float crowd = float(Physics2D::OverlapCircleAll(at, 0.8f, kBrickMask).size());
    float worth = 10 + 2 * lowness + 1.5f * crowd;
    const Item* item = brick->gameObject->GetComponent<Item>();
    if (!item || item->value <= 0) return worth;
    if (item->value <= balls) {
        worth += 8;
        if (item->horizontal || item->vertical || item->cross || item->square)
            worth += 5.0f * float(BlastReach(*item, at));
    } else {
        worth += 8.0f * float(balls) / float(item->value);
    }
    return worth;
}

float Bot::Evaluate(Vector2 launch, Vector2 d) const {
    const int balls = std::max(1, GameControll::totalBall);
    Vector2 pos = launch;
    Vector2 dir = d;
    float left = kAimLength;
    float value = 0;
    float weight = 1;  // later bricks on the path are reached by fewer balls
    for (int bounce = 0; bounce <= reflections; ++bounce) {
        RaycastHit2D hit = Physics2D::Raycast(pos, dir, left, kBrickMask | kAimMask);
        float reach = hit ? hit.distance : left;
        for (const RaycastHit2D& s : Physics2D::RaycastAll(pos, dir, reach, kSpecialMask)) {
            GameObject* piece = s.collider->gameObject;
            if (const ItemLaser* laser = piece->GetComponent<ItemLaser>())
                value +=
                    weight * 0.6f *
                    float(LaserReach(*laser, Vector2(piece->transform->position().x, piece->transform->position().y)) *
                          balls);
            else
                value += weight * 3;  // an extra ball
        }
        if (!hit) return value;
        if (hit.collider->gameObject->layer == Layers::Brick) {
            value += weight * BrickWorth(hit.collider, hit.point, balls) - 3.0f * float(bounce);
            weight *= 0.5f;
        } else if (hit.collider->gameObject->CompareTag("bottom")) {
            return value;
        }
        left -= hit.distance;
        if (left <= 0) return value;
        pos = hit.point + 0.02f * hit.normal;
        dir = Vector2::Reflect(dir, hit.normal).normalized();
    }
    return value + 1;
}

Vector2 Bot::ChooseAim(Vector2 launch) {
    Vector2 best(0, 1);
    float bestValue = -1;
    for (int i = 0; i < angleCount; ++i) {
        float deg = kMinAngle + (180 - 2 * kMinAngle) * float(i) / float(angleCount - 1);
        Vector2 d(std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad));
        // The press must land over the board.
        float x = launch.x + d.x * (kDragRise / d.y);
        if (std::fabs(x) > kFieldHalfWidth) continue;
        float v = Evaluate(launch, d) + Random::Range(0.0f, 1.5f);
        if (v > bestValue) {
            bestValue = v;
            best = d;
        }
    }
    return best;
}

bool Bot::BricksAtBottomLine() const {
    GameObject* line = GameObject::Find("BottomLine");
    if (!line) return false;
    auto* box = line->GetComponent<BoxCollider2D>();
    if (!box) return false;
    Bounds b = box->bounds();
    return !Physics2D::OverlapBoxAll({b.center.x, b.center.y}, {b.size.x, b.size.y}, 0, kBrickMask).empty();
}

bool Bot::PressButton(GameObject* button) {
    if (!Active(button)) return false;
    auto* rt = button->GetComponent<RectTransform>();
    if (!rt) return false;
    buttonAt = rt->screenRect().center();
    Input::InjectPointerDown(buttonAt);
    buttonHeld = true;
    return true;
}

void Bot::NoteVolley(int score) {
    if (score - volleyFrom > bestVolley) bestVolley = score - volleyFrom;
    volleyFrom = score;
}

bool Bot::UseHomeScreen() {
    if (++homeFrames < 3) return false;  // the list binds its rows at its first frame
    if (wantLevel <= 0) return PressButton(GameObject::Find("ButtonPlay"));
    auto* start = FindObjectOfType<StartGame>();
    if (wantLevel > SelectLevel::levelUnlock) {
        GameConfig::levelPlaying = wantLevel;
        if (start && start->panelLoading) start->panelLoading->SetActive(true);
        return true;
    }
    auto* list = FindObjectOfType<DynamicScrollView>();
    if (!list || list->itemSize() <= 0) return false;
    int row = (wantLevel - 1) / 5, i = (wantLevel - 1) % 5;
    if (row % 2 == 1) i = 4 - i;
    // The row into the middle of the view, then the press on its button.
    float h = list->itemSize();
    RectTransform* view = list->scrollRect ? list->scrollRect->viewport() : nullptr;
    if (!view) return false;
    GameObject* rowObject = list->RowObject(row);
    auto* item = rowObject ? rowObject->GetComponent<DynamicScrollViewItemExample>() : nullptr;
    GameObject* button = item && size_t(i) < item->selectLevel.size() && item->selectLevel[size_t(i)]->button
                             ? item->selectLevel[size_t(i)]->button->gameObject
                             : nullptr;
    if (button && view->screenRect().Contains(button->GetComponent<RectTransform>()->screenRect().center()))
        return PressButton(button);
    if (++homeScrolls > 30) {  // never came into view: open it as the list would
        GameConfig::levelPlaying = wantLevel;
        if (start && start->panelLoading) start->panelLoading->SetActive(true);
        return true;
    }
    list->SetScrollOffset(float(row) * h - (view->rect().height - h) / 2);
    return false;
}

void Bot::Finish(const char* result) {
    GameControll* gc = play.get();
    if (gc) NoteVolley(gc->score);
    char line[320];
    if (PlayMode* mode = PlayMode::Active()) {
        // A mode's line names the mode (and the date of a daily) instead of a level.
        std::string what = std::string("\"mode\": \"") + mode->Name() + "\"";
        if (auto* daily = dynamic_cast<DailyMode*>(mode)) {
            int d = daily->date();
            char date[32];
            std::snprintf(date, sizeof date, ", \"date\": \"%04d-%02d-%02d\"", d / 10000, d / 100 % 100, d % 100);
            what += date;
        }
        std::snprintf(line, sizeof line,
                      "{%s, \"result\": \"%s\", \"turns\": %d, \"score\": %d, \"stars\": %d, \"seconds\": %d, "
                      "\"best_volley\": %d, \"balls\": %d}",
                      what.c_str(), result, turns, gc ? gc->score : 0, gc ? gc->star : 0,
                      RoundHalfEven(Time::time - playStart), bestVolley, GameControll::totalBall);
        resultJson = line;
        finished = true;
        return;
    }
    std::snprintf(line, sizeof line,
                  "{\"level\": %d, \"result\": \"%s\", \"turns\": %d, \"score\": %d, \"stars\": %d, \"seconds\": %d, "
                  "\"best_volley\": %d, \"max_score\": %d, \"balls\": %d, \"recalls\": %d}",
                  level, result, turns, gc ? gc->score : 0, gc ? gc->star : 0, RoundHalfEven(Time::time - playStart),
                  bestVolley, gc ? gc->maxScore : 0, GameControll::totalBall, recalls);
    resultJson = line;
    finished = true;
}

void Bot::Update() {
    if (finished) return;
    if (buttonHeld) {  // a button press is released one frame later
        Input::InjectPointerUp(buttonAt);
        buttonHeld = false;
        return;
    }
    if (PressGuard::raised > 0) return;  // a layer is still opening and takes no tap yet
    // The cross-promotion panel lies over every screen while shown: close it as a player would.
    if (MoreAppController* more = MoreAppController::instance.get(); more && Active(more->SmartMoreApp)) {
        if (!PressButton(GameObject::Find("btnClose"))) more->HideSmartMoreApp();
        return;
    }
    // The slides a fresh install sees before its first level: closed as a player would.
    if (HowtoPlay* how = StartGame::homeHowToPlay.get(); how && Active(how->gameObject)) {
        if (!PressButton(GameObject::Find("ButClose"))) how->ButClose();
        return;
    }
    // The level chosen in the list replaces a saved game: the bot means it.
    if (ConfirmReplay* ask = ConfirmReplay::instance.get(); ask && Active(ask->gameObject)) {
        if (!PressButton(ask->butYes)) ask->ButtonYes();
        return;
    }
    if (!homeDone && SceneManager::GetActiveScene().name == "Start") {
        homeDone = UseHomeScreen();
        return;
    }
    GameControll* gc = GameControll::instane.get();
    if (!gc) return;
    if (gc != play.get()) {  // a new scene's controller: a play starts
        play = gc;
        level = GameConfig::levelPlaying;
        playStart = Time::time;
        phase = Phase::Idle;
    }
    if (level != GameConfig::levelPlaying) level = GameConfig::levelPlaying;

    // The end of the play.
    if (Active(gc->panelEndgame)) {
        Finish(ControlEndgame::win ? "won" : "lost");
        return;
    }
    if (Active(gc->panelContinue)) {
        GameObject* button = nullptr;
        if (acceptContinue && !continueUsed) {
            continueUsed = true;
            button = GameObject::Find("ButtonContinue");
        } else {
            button = GameObject::Find("ButtonClose");
        }
        if (!PressButton(button)) Finish("lost");
        return;
    }
    if (BricksAtBottomLine()) {
        if (bottomSince < 0) bottomSince = Time::time;
        if (Time::time - bottomSince > kBottomGrace) Finish("lost");
        return;
    }
    bottomSince = -1;
    // An endless run lasts as long as the bot keeps the bottom line clear.
    if (Time::time - playStart > timeLimit * (PlayMode::Active() && PlayMode::Active()->Endless() ? 30 : 1)) {
        Finish("timeout");
        return;
    }
    if (Time::timeScale == 0) return;

    switch (phase) {
        case Phase::Idle: {
            if (!gc->endTurn) return;
            Vector2 launch = gc->posBallFirst;
            Vector2 d = ChooseAim(launch);
            volleyFrom = gc->score;
            Vector2 press = launch + d * (kPressRise / d.y);
            dragTo = launch + d * (kDragRise / d.y);
            Input::InjectPointerDown(ToScreen(press));
            phase = Phase::Pressed;
            return;
        }
        case Phase::Pressed:
            Input::InjectPointerMove(ToScreen(dragTo));
            phase = Phase::Dragged;
            return;
        case Phase::Dragged:
            Input::InjectPointerUp(ToScreen(dragTo));
            phase = Phase::Released;
            waitFrames = 0;
            return;
        case Phase::Released:
            // The volley starts at the release; a release that fired nothing is tried again.
            if (!gc->endTurn) {
                ++turns;
                phase = Phase::Flying;
                volleyStart = Time::time;
                recalled = false;
            } else if (++waitFrames > 5) {
                phase = Phase::Idle;
            }
            return;
        case Phase::Flying:
            if (gc->endTurn) {
                NoteVolley(gc->score);
                phase = Phase::Idle;
            } else if (finishVolleys && Active(gc->butFinishVolley)) {
                PressButton(gc->butFinishVolley);
            } else if (!recalled && Time::time - volleyStart > recallAfter &&
                       PressButton(GameObject::Find("ButtonBallComeBack"))) {
                recalled = true;
                ++recalls;
            }
            return;
    }
}
