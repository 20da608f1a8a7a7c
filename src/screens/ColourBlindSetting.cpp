/*
 * Flips a stored option, mirrors it into the static flag on Item, reports it as 1 or 0 and redraws
 * the label from the store.
 */
#include "screens/ColourBlindSetting.h"

#include "pieces/ControlSound.h"
#include "pieces/Item.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UI.h"
#include "store/ColourOptions.h"
#include "store/Strings.h"

void ColourBlindSetting::OnEnable() { Show(); }

void ColourBlindSetting::Show() {
    Localize(textColourBlind, ColourOptions::ColourBlind() ? Str::ColourBlindOn : Str::ColourBlindOff);
}

void ColourBlindSetting::ButtonColourBlind() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    // Taken from the store rather than the label, so the first press is right too.
    const bool on = !ColourOptions::ColourBlind();
    ColourOptions::SetColourBlind(on);
    Item::markBands = on;
    AnalyticsService::LogEvent("palette_setting",
                               {{"name", std::string(ColourOptions::colourBlind)}, {"value", int64_t(on ? 1 : 0)}});
    Show();
}
