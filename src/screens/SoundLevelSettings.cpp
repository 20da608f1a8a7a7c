/*
 * Flips the music and effects settings one at a time, logs each change and redraws both labels
 * from the stored values.
 */
#include "screens/SoundLevelSettings.h"

#include "pieces/ControlSound.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UI.h"
#include "store/SoundLevels.h"
#include "store/Strings.h"

namespace {
void Logged(const char* key, bool on) {
    AnalyticsService::LogEvent("sound_setting", {{"name", std::string(key)}, {"value", int64_t(on ? 1 : 0)}});
}
}  // namespace

void SoundLevelSettings::OnEnable() { Show(); }

void SoundLevelSettings::Show() {
    Localize(textMusic, SoundLevels::MusicOn() ? Str::MusicOn : Str::MusicOff);
    Localize(textEffects, SoundLevels::EffectsOn() ? Str::EffectsOn : Str::EffectsOff);
}

void SoundLevelSettings::ButtonMusic() {
    ControlSound* s = ControlSound::instance();
    if (s) s->PlaySoundButton();
    const bool on = !SoundLevels::MusicOn();
    // ControlSound takes the change when there is one; without it the setting is written directly,
    // so the button still works and Show reads the new value.
    if (s)
        s->SetMusicOn(on);
    else
        SoundLevels::SetMusic(on);
    // The key is named for the off state, but the logged value is the new on state: 1 means the
    // music was switched on.
    Logged(SoundLevels::musicOff, on);
    Show();
}

void SoundLevelSettings::ButtonEffects() {
    ControlSound* s = ControlSound::instance();
    // Switching effects off clicks, switching them on is silent (as the sound switch).
    if (s) s->PlaySoundButton();
    const bool on = !SoundLevels::EffectsOn();
    if (s)
        s->SetEffectsOn(on);
    else
        SoundLevels::SetEffects(on);
    Logged(SoundLevels::effectsOff, on);
    Show();
}
