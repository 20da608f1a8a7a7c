// Score and stars: points per broken brick, the level's maximum, the stars and the score bar.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "modes/PlayRecords.h"
#include "pieces/Effects.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayMode.h"
#include "play/PlaySettings.h"
#include "services/FirebaseTracking.h"
#include "store/GameConfig.h"

namespace {
using namespace PlaySettings;
}

namespace {
// a + b, held at the largest int: a score never wraps.
int SaturatingAdd(int a, int b) {
    // Adding in 64 bits keeps the sum exact before the clamp: 2147483647 + 10 gives 2147483657,
    // which comes back as 2147483647.
    int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int(sum);
}
}  // namespace

void GameControll::CalculateScore() {
    PlayRecords::BrickBroken();  // one call per broken brick
    score = SaturatingAdd(score, baseScore);
    baseScore = SaturatingAdd(baseScore, kScoreStep);
    SetStar();
}

void GameControll::CalculateMaxScore() {
    constexpr int kFixed = int(std::size(kFirstLevelsMaxScore));
    // A mode's board is generated: its top score follows its bricks, as a generated level's.
    int level = PlayMode::Active() ? kFixed + 1 : GameConfig::levelPlaying;
    if (level >= 1 && level <= kFixed) {
        maxScore = kFirstLevelsMaxScore[level - 1];
        return;
    }
    if (level <= 0) {
        maxScore = 0;
        return;
    }
    float x = float(totalBricks) * kMaxScorePieceShare + kMaxScoreExtraBricks;
    int64_t k = int64_t(std::ceil(x));
    int64_t m = 5 * k * (k + 1);
    maxScore = m > INT32_MAX ? INT32_MAX : int(m);
}

void GameControll::SetStar() {
    ratioScore = maxScore != 0 ? float(score) / float(maxScore) : 0.0f;
    txtScore->SetText(std::to_string(score));
    if (score == 0) {
        for (EffectStar* s : {effectStar1, effectStar2, effectStar3}) s->Reset();
        setFillAmountOneStar = 0;
        txtScore->SetText(std::to_string(score));
    }
    if (score >= kOneStarScore && star <= 0) {
        effectStar1->Win();
        setFillAmountOneStar = kOneStarFill;
        imgRunStar->SetFillAmount(kOneStarFill);
        star = 1;
    }
    int twoStars = int(float(maxScore) * kTwoStarShare);
    if (score >= twoStars && star <= 1) {
        effectStar2->Win();
        star = 2;
        StartCoroutine(RunLineStar());
    }
    if (score >= maxScore && star <= 2) {
        effectStar3->Win();
        star = 3;
    }
    StartCoroutine(RunLineStar());
}

Routine GameControll::RunLineStar() {
    // The bar already stands at the one-star fill, so a ratio at or below it has nothing to
    // animate.
    if (ratioScore <= setFillAmountOneStar) co_return;
    for (;;) {
        float fill = imgRunStar->fillAmount();
        if (fill == ratioScore) co_return;
        // Moves by a share of the remaining gap: at 0.2, aiming for 0.6 with a frame of 0.02 s,
        // the bar goes to 0.208. ratioScore is read again each frame, so a running animation
        // follows a newer score.
        float next = fill + (ratioScore - fill) * Mathf::Clamp01(Time::deltaTime);
        imgRunStar->SetFillAmount(next);
        // The bar stops at 1 and at the last value a float can still step to.
        if (imgRunStar->fillAmount() == fill) co_return;
        co_await NextFrame();
    }
}

void GameControll::TrackingLevelFinish(int level) {
    using Firebase::FirebaseTracking;
    switch (level) {
        case 3: FirebaseTracking::TrackingFinish3Level(); break;
        case 5: FirebaseTracking::TrackingFinish5Level(); break;
        case 10: FirebaseTracking::TrackingFinish10Level(); break;
        case 15: FirebaseTracking::TrackingFinish15Level(); break;
        case 20: FirebaseTracking::TrackingFinish20Level(); break;
        default: break;
    }
}
