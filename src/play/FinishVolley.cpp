// Finishing a volley at once: once a volley has run a while, the rest of it is run ahead in
// the engine's silent frames (the same fixed frames a headless run steps, so the same steps,
// pieces and rules: nothing is drawn and no input is read), its sounds folded into one. The
// turn then ends as it would have, and the board advance is seen as usual.
#include <algorithm>
#include <cmath>

#include "pieces/ControlSound.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayAids.h"
#include "play/PlaySettings.h"
#include "store/GameConfig.h"

bool GameControll::FinishVolleyOffered() const {
    return !ballEnd && !endTurn && !finishingVolley && !volleyRecalled &&
           Time::time - volleyStartTime >= PlaySettings::kFinishOffered && !Engine::FastForwarding();
}

void GameControll::ButtonFinishVolley() {
    if (!FinishVolleyOffered()) return;
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    finishingVolley = true;
    butFinishVolley->SetActive(false);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->TakeFoldedPlays();
    const float from = Time::time;
    const int balls = totalBallNow, fired = ballShooted, scoreFrom = score;
    Weak<GameControll> self = this;
    Engine::FastForward ff;
    ff.done = [self] {
        GameControll* gc = self.get();
        return !gc || gc->ballEnd || !gc->gameObject->activeInHierarchy();
    };
    ff.maxFrames = PlaySettings::kFinishMaxFrames;
    ff.sliceSeconds = Application::isBatchMode ? 0.0f : PlaySettings::kFinishSlice;
    ff.progress = [self](float wall) {
        GameControll* gc = self.get();
        if (!gc) return;
        gc->finishSweep->SetActive(true);
        // The bar runs across and back, a lap a second of waiting.
        if (Transform* bar = gc->finishSweep->transform->Find("bar")) {
            auto* rt = bar->gameObject->GetComponent<RectTransform>();
            float phase = std::fmod(wall, 1.0f);
            float along = phase < 0.5f ? phase * 2 : 2 - phase * 2;
            if (rt) rt->SetAnchors({along * 0.75f, 0}, {along * 0.75f + 0.25f, 1});
        }
    };
    ff.finished = [self, from, balls, fired, scoreFrom](bool reached) {
        GameControll* gc = self.get();
        int folded = 0;
        if (AudioSystem* audio = AudioSystem::Instance()) folded = audio->TakeFoldedPlays();
        if (!gc) return;
        gc->finishSweep->SetActive(false);
        gc->finishingVolley = false;
        // The sounds of the rest of the volley, folded into one.
        if (folded > 0) ControlSound::TouchItem();
        AnalyticsService::LogEvent("volley_finish", {{"level", int64_t(GameConfig::levelPlaying)},
                                                     {"balls", int64_t(balls)},
                                                     {"fired_before", int64_t(fired)},
                                                     {"game_seconds", double(Time::time - from)},
                                                     {"points", int64_t(gc->score - scoreFrom)},
                                                     {"ended", int64_t(reached ? 1 : 0)}});
    };
    Engine::StartFastForward(std::move(ff));
}

void FinishVolleyButton::Update() {
    GameControll* gc = GameControll::instane.get();
    if (!gc || !gc->butFinishVolley) return;
    bool show = gc->FinishVolleyOffered();
    if (gc->butFinishVolley->activeSelf() != show) gc->butFinishVolley->SetActive(show);
}
