// The volley: firing the balls one after another, the speed-ups, the recall and the turn end.
#include <string>

#include "ads/RemoteSettings.h"
#include "modes/PlayRecords.h"
#include "pieces/BallControll.h"
#include "pieces/Bounds.h"
#include "pieces/ControlSound.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "services/FirebaseTracking.h"
#include "store/GameConfig.h"
#include "store/PlayOptions.h"
#include "store/ScreenState.h"

namespace {
using namespace PlaySettings;
}  // namespace

// Puts the volley's state back to its starting values, then leaves the work to two coroutines that
// run side by side: Duplicated times the speed-ups and ShootBall fires the balls. The speed-up
// delays are chosen before Duplicated starts, because it reads them for its waits.
void GameControll::StartVolley() {
    lineRenderer1->SetEnabled(false);
    lineRenderer2->SetEnabled(false);
    endTurn = false;
    groupBallComeBack->SetActive(true);
    groupShootBall->SetActive(false);
    txtSllBallStart->gameObject->SetActive(false);
    dangreous->SetActive(false);
    const bool faster = PlayOptions::SpeedFaster();
    speedUpFirst = faster ? kFasterFirstSpeedUp : kFirstSpeedUp;
    speedUpSecond = faster ? kFasterSecondSpeedUp : kSecondSpeedUp;
    StartCoroutine(Duplicated());
    posSpawnBall = posBallFirst;
    // ShootBall counts against this copy, so a later change to totalBall alone does not alter how
    // many balls this volley fires.
    totalBallNow = totalBall;
    // Counting the spacing from now makes the first ball wait kShotSpacing too.
    previousTime = Time::time;
    ballDim->SetActive(false);
    ballEnd = false;
    ballShooted = 0;
    PlayRecords::VolleyStarts(score);
    // These counters are static, shared by all balls, so they are cleared before the first ball of
    // the new volley leaves.
    BallControll::ballEnd = 0;
    BallControll::ballEndShow = 0;
    // Must be set before ShootBall starts, since that loop quits as soon as it finds the flag
    // false.
    shotBall = true;
    volleyStartTime = Time::time;
    finishingVolley = false;
    volleyRecalled = false;
    if (butFinishVolley) butFinishVolley->SetActive(false);
    undoTaken.clear();
    if (undoState == 0) UndoTakeSnapshot();
    StartCoroutine(ShootBall());
}

// Checks once per fixed step and fires at most one ball each time, so the real gap between balls
// is kShotSpacing rounded up to a later step. A long frame delays the remaining balls; it does not
// release several at once.
Routine GameControll::ShootBall() {
    for (;;) {
        if (!shotBall) co_return;
        if (ballShooted < totalBallNow) {
            if (Time::time - previousTime > kShotSpacing) {
                ObjectPoolerManager* pools = BV_EXPECT(ObjectPoolerManager::Instance());
                if (pools && BV_EXPECT(pools->ballPooler)) {
                    GameObject* ball = pools->ballPooler->GetPooledObject();
                    ball->transform->SetPosition({posSpawnBall.x, posSpawnBall.y, 0});
                    // Position and direction are in place before the ball is activated, so code
                    // that runs on activation already finds them.
                    BallControll::direction = direction;
                    ball->SetActive(true);
                }
                // Counted even when no pool was available, so the loop still reaches totalBallNow
                // and stops.
                ++ballShooted;
                PlayRecords::BallFired();
                previousTime = Time::time;
            }
            if (ballShooted == totalBallNow) {
                shotBall = false;
                ballImageStart->SetActive(false);
            }
        }
        co_await WaitForFixedUpdate();
    }
}

Routine GameControll::Duplicated() {
    co_await WaitForSeconds(speedUpFirst);
    if (!ballEnd) {
        eventX2.Invoke();
        BallControll::SpeedUpAll();
        ShowSpeedUp("x2");
    }
    BallControll::duplicate = 2;
    StartCoroutine(Duplicated2());
}

// Started by Duplicated once its own wait is over, so this speed-up comes speedUpFirst +
// speedUpSecond seconds after the launch.
Routine GameControll::Duplicated2() {
    co_await WaitForSeconds(speedUpSecond);
    if (!ballEnd) {
        eventX2.Invoke();
        BallControll::SpeedUpAll();
        ShowSpeedUp("x4");  // four times the launch speed now
    }
    BallControll::duplicate = 4;
}

void GameControll::ShowSpeedUp(const char* label) {
    if (txtX2) txtX2->SetText(label);
    x2->SetActive(true);
}

void GameControll::ButtonBallComeBack() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    // Balls not yet fired stay unfired.
    shotBall = false;
    Vector2 p = BallControll::posEnd;
    ballImageEnd->transform->SetPosition({p.x, p.y, 0});
    ballImageEnd->SetActive(true);
    txtSllBallEnd->gameObject->SetActive(true);
    ballImageStart->SetActive(false);
    if (butFinishVolley) butFinishVolley->SetActive(false);
    volleyRecalled = true;
    // Ends the firing and any pending speed-up. It has to come before CheckEndTurn is started
    // below, or that coroutine would be stopped as well.
    StopAllCoroutines();
    // A coroutine stopped midway cannot clear this flag itself, so it is cleared by hand.
    boardAdvancing = false;
    eventBallComeBack.Invoke();
    BallControll::RecallAll();
    StartCoroutine(BallControll::CheckEndTurn());
}

void GameControll::EndTurn() {
    groupBallComeBack->SetActive(false);
    if (butFinishVolley) butFinishVolley->SetActive(false);
    groupShootBall->SetActive(true);
    ballEnd = true;
    slider->SetValue(0.5f);
    StopAllCoroutines();
    boardAdvancing = false;
    ++turnsPlayed;
    PlayRecords::VolleyEnds(score);
    StartCoroutine(EndTurnWait());
    x2->SetActive(false);
}

// Chooses between another turn and the win. Endless play, or bricks still in view, leads straight
// to the next turn; otherwise the level is won only when no entry of values is 1 or more. With
// values 0, 0, 3 play goes on; with 0, 0, 0 it is won.
Routine GameControll::EndTurnWait() {
    PlayMode* mode = PlayMode::Active();
    if ((mode && mode->Endless()) || CheckBricksInView()) {
        StartCoroutine(ObjectMoveNext());
        co_return;
    }
    bool numbersLeft = false;
    for (int v : values)
        if (v >= 1) {
            numbersLeft = true;
            break;
        }
    if (numbersLeft) {
        Debug::Log("Next Turn");
        StartCoroutine(ObjectMoveNext());
        co_return;
    }
    Debug::Log("Next LVL");
    // Only ordinary levels are tracked; a mode that is not endless skips this but still records
    // its win below.
    if (!mode) {
        TrackingLevelFinish(GameConfig::levelPlaying);
        Firebase::FirebaseTracking::TrackingLevelLength(
            std::to_string(RoundHalfEven(Time::time - float(GameHelper::startTime))),
            std::to_string(GameConfig::levelPlaying));
    }
    RecordWin();
    AwaitWinScreen();
    // With this placement the end panel opens at once, without the review request or the delay.
    if (placementIntersAds == PlacementIntersAds::AFTER) {
        panelEndgame->SetActive(true);
        co_return;
    }
    int64_t every = FirebaseRemoteConfigController::Instance()->NumToShowInAppReview();
    // Zero turns the request off and must be tested first, as it would otherwise be a division by
    // zero. With every at 5, game 10 asks and game 12 does not.
    if (every != 0 && GameHelper::gamePlayNum % every == 0) InAppReviewController::Instance()->ReviewRequest();
    co_await WaitForSeconds(kEndPanelDelay);
    panelEndgame->SetActive(true);
}
