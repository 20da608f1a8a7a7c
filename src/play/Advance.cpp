// Board advance: one step down after a turn (with the next map row at the top), and four
// steps up after an earned continue.
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "store/DataString.h"
#include "store/ScreenState.h"

namespace {
constexpr float kArrived = 9.9999994e-11f;  // squared distance that counts as at the target
using namespace PlaySettings;

float SqrDistance(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude(); }
}  // namespace

Routine GameControll::ObjectMoveNext() {
    for (;;) {
        if (moveTime < kMaxMoveTime) ++moveTime;
        boardAdvancing = true;
        Vector3 start = ObjectPooling ? ObjectPooling->position() : Vector3();
        Vector2 target = Vector2(start.x, start.y) - vectorUnit;
        co_await WaitForSeconds(kAdvanceDelay);
        while (ObjectPooling) {
            Vector3 p = ObjectPooling->position();
            if (SqrDistance({p.x, p.y}, target) < kArrived) break;
            Vector2 next = Vector2::MoveTowards({p.x, p.y}, target, kAdvanceSpeed * Time::deltaTime);
            ObjectPooling->SetPosition({next.x, next.y, 0});
            co_await NextFrame();
        }
        endTurn = true;
        ++slMoveNext;
        if (PlayMode* mode = PlayMode::Active()) mode->RowEnters(keys, values, loaded);
        if (loaded < int(keys.size())) {
            int end = std::min(int(keys.size()), loaded + kRowCells);
            for (int k = loaded; k < end; ++k) SpawnItem(k, kTopRow + (k - loaded));
            loaded = end;
        }
        boardAdvancing = false;
        const bool inView = CheckBricksInView();
        if (!inView) CheckKeys();
        // Nothing in view yet: step down again. The player aims only once the board has
        // come to rest with a brick in view (or not at all when the level is won).
        const bool stepOn = !inView && checkKey && loaded < int(keys.size());
        {
            // A cleared board's save and its win land together: killed between two commits,
            // the next start would find a resumable play with no brick and the win lost.
            PlayerPrefs::Transaction t;
            // The turn just ended is the one an undo takes back.
            undoPoint = undoState == 0 ? undoTaken : std::string();
            SaveGame();
            if (!inView && !stepOn) RecordWin();
            t.Commit();
        }
        if (inView) co_return;
        endTurn = false;
        if (stepOn) continue;
        // Brick codes left with nothing more to enter belong to no piece on the board: stepping
        // on would never bring one into view, so the play ends as cleared.
        if (checkKey)
            Log::Error("board advance: brick codes left in cells that will never enter; the level counts as cleared");
        AwaitWinScreen();
        if (placementIntersAds == PlacementIntersAds::BEFORE) co_await WaitForSeconds(kAdvanceDelay);
        panelEndgame->SetActive(true);
        co_return;
    }
}

Routine GameControll::ObjectMoveUp() {
    // A continue can be accepted while the advance that carried a brick to the bottom line is
    // still stepping (and its row still to enter): the four steps up start from where that
    // advance comes to rest, or a fifth row would be pushed into the clearing area and lost.
    co_await WaitUntil([this] { return !boardAdvancing; });
    Vector3 start = ObjectPooling ? ObjectPooling->position() : Vector3();
    Vector2 target = Vector2(start.x, start.y) + float(kMoveUpSteps) * vectorUnit;
    co_await WaitForSeconds(kMoveUpDelay);
    while (ObjectPooling) {
        Vector3 p = ObjectPooling->position();
        if (SqrDistance({p.x, p.y}, target) < kArrived) co_return;
        Vector2 next = Vector2::MoveTowards({p.x, p.y}, target, kMoveUpSpeed * Time::deltaTime);
        ObjectPooling->SetPosition({next.x, next.y, 0});
        if (SqrDistance(next, target) < kArrived) {
            slMoveNext -= kMoveUpSteps;
            if (loaded >= kGridCells) loaded -= kRowCells * kMoveUpSteps;
            if (Transform* parent = dangreous->transform->parent()) parent->gameObject->SetActive(true);
            SaveResumable();
        }
        co_await NextFrame();
    }
}
