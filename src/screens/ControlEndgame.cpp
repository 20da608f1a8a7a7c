// The end-of-level screen.
#include <string>

#include "ads/ApplovinMaxController.h"
#include "pieces/Effects.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Animation.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Resources.h"
#include "platform/ui/Graphics.h"
#include "play/PlayMode.h"
#include "screens/BackDeviceGame.h"
#include "screens/ControlEndgame.h"
#include "screens/NoVideoNotice.h"
#include "screens/ScreenActions.h"
#include "screens/ScreenSettings.h"
#include "services/FirebaseTracking.h"
#include "store/DBController.h"
#include "store/DataString.h"
#include "store/Levels.h"
#include "store/Strings.h"

using namespace ScreenActions;

namespace {
constexpr float kStarInterval = 0.5f;  // seconds between two stars lighting

Vorn::Ad::ApplovinMaxController* Ads() { return Vorn::Ad::ApplovinMaxController::Instance(); }
}  // namespace

// Called from OnEnable for a won level; without a board there are no stars to record.
void ControlEndgame::SetEndGame() {
    if (PlayMode::Active()) return;  // a mode keeps its own results
    if (GameControll* gc = GameControll::instane.get()) Levels::RecordStars(GameConfig::levelPlaying, gc->star);
}

// Fills the screen from `win`, which has to be set before the panel is activated. A running mode
// is handed to ShowModeEnd and returns early, so the next-level check, the milestone event and the
// star record below are for ordinary levels alone. `busy` and `unitStar` are reset because the
// same object is shown again after each level.
void ControlEndgame::OnEnable() {
    busy = false;
    unitStar = 0;
    BackDeviceGame::status = BackStatus::kEndgame;
    Ads()->ShowMREC();
    GameControll* gc = GameControll::instane.get();
    const int level = GameConfig::levelPlaying;
    ControlSound* sound = ControlSound::instance();
    if (PlayMode* mode = PlayMode::Active()) {
        ShowModeEnd(*mode, gc, sound);
        return;
    }
    // No level after the last one: neither Next nor Skip leads there.
    const bool hasNext = Resources::HasText("mapdata" + std::to_string(level + 1));
    if (win) {
        TrackingWinGame();
        if (sound) sound->PlaySoundWin();
        RandomWinImg();
        // Next and Replay exclude each other after a win: on the last level Replay takes Next's
        // place.
        butNext->SetActive(hasNext);
        butReplay->SetActive(!hasNext);
        butSkip->SetActive(false);
        animStatus->SetEnabled(true);
        int star = gc ? gc->star : 0;
        // A count outside 1 to 3 leaves unitStar at 0, and AnimStar then lights nothing. It must
        // be set before the routine starts.
        if (star >= 1 && star <= 3) unitStar = star;
        StartCoroutine(AnimStar());
        SetEndGame();
    } else {
        if (sound) sound->PlaySoundEndGameFail();
        imgStatus->SetSprite(spriteFail);
        butNext->SetActive(false);
        butSkip->SetActive(hasNext);
        butReplay->SetActive(true);
        animStatus->SetEnabled(false);
    }
    if (txtStatus) {
        bool last = win && !hasNext;
        Localize(txtStatus, last ? Str::AllLevelsComplete : win ? Str::LevelComplete : Str::LevelFailed);
        txtStatus->SetColor(win ? winColor : loseColor);
    }
    // The score is copied into the function, so whenever the text is built it shows the score of
    // this opening, not one the board has reached since.
    if (txtScore) Localize(txtScore, [score = gc ? gc->score : 0] { return Tr(Str::ScoreN, {std::to_string(score)}); });
    if (winGroup) winGroup->SetActive(win);
    if (loseGroup) loseGroup->SetActive(!win);
    Localize(txtStage, [level] { return Tr(Str::LevelDash, {std::to_string(level)}); });
}

// The mode's counterpart of the level part of OnEnable: Next and Skip stay hidden and Replay is
// shown for a win and a loss alike, while the texts come from the mode.
void ControlEndgame::ShowModeEnd(PlayMode& mode, GameControll* gc, ControlSound* sound) {
    if (gc && !win) mode.Finished(*gc, false);  // a win was recorded with the board's last save
    if (win) {
        if (sound) sound->PlaySoundWin();
        RandomWinImg();
        int star = gc ? gc->star : 0;
        if (star >= 1 && star <= 3) unitStar = star;
        StartCoroutine(AnimStar());
    } else {
        if (sound) sound->PlaySoundEndGameFail();
        imgStatus->SetSprite(spriteFail);
    }
    animStatus->SetEnabled(win);
    butNext->SetActive(false);
    butSkip->SetActive(false);
    butReplay->SetActive(true);
    if (txtStatus) {
        // Only the result is captured. The mode is looked up each time the text is built, so one
        // that has ended gives an empty text instead of a dangling reference.
        Localize(txtStatus, [w = win] {
            PlayMode* m = PlayMode::Active();
            return m ? m->EndHeadline(w) : std::string();
        });
        txtStatus->SetColor(win ? winColor : loseColor);
    }
    if (txtScore && gc)
        Localize(txtScore, [] {
            PlayMode* m = PlayMode::Active();
            GameControll* g = GameControll::instane.get();
            return m && g ? m->EndDetail(*g) : std::string();
        });
    if (winGroup) winGroup->SetActive(win);
    if (loseGroup) loseGroup->SetActive(!win);
    Localize(txtStage, [] {
        PlayMode* m = PlayMode::Active();
        return m ? m->Title() : std::string();
    });
}

// Waits before each star, so two stars light at 0.5 and 1 second. The effects list limits the
// count, and an empty slot or a missing pop is passed over without upsetting the rhythm.
Routine ControlEndgame::AnimStar() {
    for (int i = 0; i < unitStar && i < int(effectStar.size()); ++i) {
        co_await WaitForSeconds(kStarInterval);
        if (effectStar[size_t(i)]) effectStar[size_t(i)]->Win();
        if (size_t(i) < starPop.size() && starPop[size_t(i)]) starPop[size_t(i)]->Play("pop");
        if (auto* s = ControlSound::instance()) s->PlaySoundTouchItem();
    }
}

void ControlEndgame::RandomWinImg() {
    // With no pictures the status image keeps the one it has.
    if (winImg.empty()) return;
    // The draw leaves out the last picture of the list; a single one is always shown.
    int count = int(winImg.size());
    int i = count > 1 ? Random::Range(0, count - 1) : 0;
    imgStatus->SetSprite(winImg[size_t(i)]);
}

// Tells whether a level before the current one was skipped. It goes by position in the list: for
// level 100 it looks at indices 0 to 98, or fewer if the list is shorter.
bool ControlEndgame::HaveSkip() {
    const auto& track = DBController::Instance()->SKIP_LEVEL_TRACK().skipLevels;
    const int level = GameConfig::levelPlaying;
    for (int i = 0; i < level - 1 && i < int(track.size()); ++i)
        if (track[size_t(i)].skip) return true;
    return false;
}

// Reports a milestone win, at every hundredth level up to 600, once per level.
void ControlEndgame::TrackingWinGame() {
    const int level = GameConfig::levelPlaying;
    if (level > 600 || level % 100 != 0) return;
    DBController* db = DBController::Instance();
    // `entry` below points into this local object, so the mark set on it is kept only once the
    // whole object is stored again at the end.
    LevelPassSingular passes = db->LEVEL_PASS_SINGULAR();
    LevelPass* entry = nullptr;
    for (LevelPass& p : passes.levelPasses)
        if (p.levelPass == level) {
            entry = &p;
            break;
        }
    // The first pass of a level is the win of the newest unlocked one: compared with "b" as it
    // stood before this win, so a milestone reached through Next counts too.
    GameControll* gc = GameControll::instane.get();
    const int unlocked = gc && gc->unlockedBeforeWin > 0 ? gc->unlockedBeforeWin : Levels::Unlocked();
    Log::Info("level unlock " + std::to_string(unlocked));
    // The event needs a listed milestone that was the newest unlocked level, was not sent before
    // and has no skipped level behind it; at level 200 a skip at level 50 is enough to hold it
    // back.
    if (!entry || level != unlocked || entry->isPushSingular || HaveSkip()) return;
    std::string name = "FINISH_" + std::to_string(level) + "_LEVEL";
    Log::Info("Push Event: " + name);
    AttributionService::SendEvent(name);
    // Marked and stored after sending, so a later win of this level stops at the check above.
    entry->isPushSingular = true;
    db->SetLEVEL_PASS_SINGULAR(passes);
}

// Gives the end buttons a wait only when the board places its interstitial after the end screen;
// otherwise, or with no board, they act without one.
float ControlEndgame::Delay() const {
    GameControll* gc = GameControll::instane.get();
    return gc && gc->placementIntersAds == GameControll::PlacementIntersAds::AFTER ? ScreenSettings::kEndButtonDelay
                                                                                   : 0;
}

// Tests and takes the flag in one call: the first caller gets false and may go on, later ones get
// true. Only OnEnable clears it, so call it once the action is certain to go ahead.
bool ControlEndgame::Busy() {
    if (busy) return true;
    busy = true;
    return false;
}

void ControlEndgame::ButtonNext() {
    if (Busy()) return;
    Ads()->HideMREC();
    PlayButtonSound();
    ResetPools();
    // Raised before the routine starts the play, so that StartPlay finds the next level's number;
    // ButtonRetry is the same path without this step.
    GameConfig::levelPlaying += 1;
    SetStartBalls();
    StartCoroutine(CallNewLevel(Delay()));
}

void ControlEndgame::ButtonRetry() {
    if (Busy()) return;
    Ads()->HideMREC();
    PlayButtonSound();
    ResetPools();
    SetStartBalls();
    StartCoroutine(CallNewLevel(Delay()));
}

void ControlEndgame::ButtonClose() {
    if (Busy()) return;
    Ads()->HideMREC();
    PlayButtonSound();
    ResetPools();
    StartCoroutine(CallSceneMenu(Delay()));
}

void ControlEndgame::ButtonSkip() {
    // Only looks at the flag. NextLevelAds takes it when the reward arrives, so a video that ends
    // without a reward leaves the other buttons working.
    if (busy) return;
    PlayButtonSound();
    if (noVideo && !noVideo->VideoReady()) return;  // the screen stays as it is
    Ads()->HideMREC();
    // The screen may be gone when the reward comes; the weak reference then turns it into nothing.
    Weak<ControlEndgame> self(this);
    Ads()->ShowRewardedAd(
        [self] {
            if (ControlEndgame* c = self.get()) c->NextLevelAds();
        },
        nullptr);
}

// Runs on the skip video's reward: marks the level as skipped, unlocks onward and starts the next
// one. The last-level check comes before Busy, so returning there does not lock the buttons.
void ControlEndgame::NextLevelAds() {
    const int level = GameConfig::levelPlaying;
    if (!Resources::HasText("mapdata" + std::to_string(level + 1))) return;  // the last level
    if (Busy()) return;
    DBController* db = DBController::Instance();
    SkipLevelTrack track = db->SKIP_LEVEL_TRACK();
    // Changes a local copy, written back in the transaction below. A level missing from the list
    // is left unmarked, but the unlock still goes ahead.
    for (SkipLevel& s : track.skipLevels)
        if (s.level == level) {
            s.skip = true;
            break;
        }
    {
        // One transaction, and the unlock raised on the file's value, as a win's: a second
        // window's progress is kept and a kill leaves the skip whole or not at all.
        PlayerPrefs::Transaction t;
        db->SetSKIP_LEVEL_TRACK(track);
        Levels::RecordUnlock(level);
        // The key is the bare level number, "12" for level 12.
        PlayerPrefs::SetInt(std::to_string(level), 3);
        t.Commit();
    }
    ResetPools();
    GameConfig::levelPlaying += 1;
    SetStartBalls();
    StartCoroutine(CallNewLevel(0));
}

// Shared by Next, Retry and the skip. The status is set back to playing so that the next back
// press pauses the new play instead of closing this screen.
Routine ControlEndgame::CallNewLevel(float time) {
    co_await WaitForSeconds(time);
    if (GameControll* gc = GameControll::instane.get()) gc->StartPlay();
    BackDeviceGame::status = BackStatus::kPlaying;
    gameObject->SetActive(false);  // ends this routine: keep it last
}

Routine ControlEndgame::CallSceneMenu(float time) {
    co_await WaitForSeconds(time);
    SceneManager::LoadScene(ScreenSettings::kHomeScene);
}
