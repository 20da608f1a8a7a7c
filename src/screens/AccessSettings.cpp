/*
 * Runs several on/off buttons from one table: each Entry ties a storage key to its two labels and
 * its event, so Flip and ShowOn work for any of them. A press flips the stored value and reports
 * it, then ApplyStored copies the store into the static values that texts, bricks and motion use,
 * and Show redraws the labels from the store.
 */
#include "screens/AccessSettings.h"

#include "pieces/ControlSound.h"
#include "pieces/Item.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UI.h"
#include "store/AccessOptions.h"
#include "store/Strings.h"

namespace {
// A setting's button: its label for each value and the event that reports a change.
struct Entry {
    const char* key;
    Str on, off;
    const char* event;
};
constexpr Entry kLargeText{AccessOptions::largeText, Str::LargeTextOn, Str::LargeTextOff, "text_setting"};
constexpr Entry kLeftHanded{AccessOptions::leftHanded, Str::LeftHandedOn, Str::LeftHandedOff, "hand_setting"};
constexpr Entry kReduceMotion{AccessOptions::reduceMotion, Str::ReduceMotionOn, Str::ReduceMotionOff, "motion_setting"};

void ShowOn(Text* t, const Entry& e) {
    // A label that is not wired is skipped, so its button still flips the setting.
    if (t) Localize(t, AccessOptions::On(e.key) ? e.on : e.off);
}

void Flip(const Entry& e) {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    const bool on = !AccessOptions::On(e.key);
    AccessOptions::Set(e.key, on);
    AnalyticsService::LogEvent(e.event, {{"name", std::string(e.key)}, {"value", int64_t(on ? 1 : 0)}});
}
}  // namespace

void AccessSettings::OnEnable() { Show(); }

// Reads the store, not the button, so a handler has to call Flip first or the old value is applied
// again.
void AccessSettings::ApplyStored() {
    const float scale = AccessOptions::LargeText() ? AccessOptions::kLargeTextScale : 1;
    Text::SetSizeScale(scale);
    Item::numberScale = scale;
    AccessOptions::motionReduced = AccessOptions::ReduceMotion();
}

void AccessSettings::Show() {
    ShowOn(textLargeText, kLargeText);
    ShowOn(textLeftHanded, kLeftHanded);
    ShowOn(textReduceMotion, kReduceMotion);
}

// No ApplyStored here: it does not deal with this setting.
void AccessSettings::ButtonLeftHanded() {
    Flip(kLeftHanded);
    Show();
}

void AccessSettings::ButtonReduceMotion() {
    Flip(kReduceMotion);
    ApplyStored();
    Show();
}

void AccessSettings::ButtonLargeText() {
    Flip(kLargeText);
    ApplyStored();
    Show();
}
