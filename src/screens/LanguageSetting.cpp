#include "screens/LanguageSetting.h"

#include "pieces/ControlSound.h"
#include "platform/services/Analytics.h"
#include "store/LanguageOptions.h"
#include "store/Strings.h"

void LanguageSetting::OnEnable() {
    Localize(textLanguage, [] { return Tr(Str::LanguageIs, {Strings::NativeName(Strings::Current())}); });
}

void LanguageSetting::ButtonLanguage() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
    const Lang next = Lang((int(Strings::Current()) + 1) % int(Lang::Count));
    LanguageOptions::Keep(next);
    Strings::SetCurrent(next);
    // The code, never the shown name: the event reads the same in every language.
    AnalyticsService::LogEvent("language_setting", {{"name", std::string(LanguageOptions::language)},
                                                    {"value", std::string(Strings::Code(next))}});
}
