/*
 * Each button passes its new value to Flip, which stores and logs it, then Show redraws the three
 * labels from the stored options.
 */
#include "screens/PlayAidsSettings.h"

#include "pieces/ControlSound.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UI.h"
#include "store/PlayOptions.h"
#include "store/Strings.h"

void PlayAidsSettings::OnEnable() { Show(); }

void PlayAidsSettings::Show() {
    Localize(textUndo, PlayOptions::UndoOn() ? Str::UndoOn : Str::UndoOff);
    Localize(textSpeed, PlayOptions::SpeedFaster() ? Str::SpeedFaster : Str::SpeedNormal);
    Localize(textAim, PlayOptions::AimThroughBrick() ? Str::AimThrough : Str::AimWalls);
}

void PlayAidsSettings::Flip(const char* key, bool on) {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    PlayOptions::Set(key, on);
    AnalyticsService::LogEvent("aid_setting", {{"name", std::string(key)}, {"value", int64_t(on ? 1 : 0)}});
    Show();
}

// The key names the off state, so the current value goes in without a negation: with undo on, Flip
// stores and logs 1 under undoOff.
void PlayAidsSettings::ButtonUndo() { Flip(PlayOptions::undoOff, PlayOptions::UndoOn()); }
void PlayAidsSettings::ButtonSpeed() { Flip(PlayOptions::speedFaster, !PlayOptions::SpeedFaster()); }
void PlayAidsSettings::ButtonAim() { Flip(PlayOptions::aimThroughBrick, !PlayOptions::AimThroughBrick()); }
