#include "screens/PlayAidsSettings.h"

#include "pieces/ControlSound.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UI.h"
#include "store/PlayOptions.h"

void PlayAidsSettings::OnEnable() { Show(); }

void PlayAidsSettings::Show() {
    textUndo->SetText(PlayOptions::UndoOn() ? "Undo: On" : "Undo: Off");
    textSpeed->SetText(PlayOptions::SpeedFaster() ? "Speed-up: Faster" : "Speed-up: Normal");
    textAim->SetText(PlayOptions::AimThroughBrick() ? "Aim line: Through the first brick" : "Aim line: To the walls");
}

void PlayAidsSettings::Flip(const char* key, bool on) {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    PlayOptions::Set(key, on);
    AnalyticsService::LogEvent("aid_setting", {{"name", std::string(key)}, {"value", int64_t(on ? 1 : 0)}});
    Show();
}

void PlayAidsSettings::ButtonUndo() { Flip(PlayOptions::undoOff, PlayOptions::UndoOn()); }
void PlayAidsSettings::ButtonSpeed() { Flip(PlayOptions::speedFaster, !PlayOptions::SpeedFaster()); }
void PlayAidsSettings::ButtonAim() { Flip(PlayOptions::aimThroughBrick, !PlayOptions::AimThroughBrick()); }
