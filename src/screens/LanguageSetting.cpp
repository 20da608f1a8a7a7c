#include "screens/LanguageSetting.h"

#include "pieces/ControlSound.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Graphics.h"
#include "store/LanguageOptions.h"
#include "store/Strings.h"

namespace {
void Click() {
    if (auto* s = ControlSound::instance()) s->PlaySoundButton();
}
}  // namespace

void LanguageSetting::OnEnable() {
    Localize(textLanguage, [] { return Tr(Str::LanguageIs, {Strings::NativeName(Strings::Current())}); });
}

void LanguageSetting::ButtonLanguage() {
    Click();
    if (picker) picker->SetActive(true);
}

void LanguagePicker::Mark() {
    const int current = int(Strings::Current());
    for (int i = 0; i < int(entries.size()); ++i) {
        const bool on = i == current;
        if (entries[i].face) entries[i].face->SetColor(on ? markFace : plainFace);
        if (entries[i].lip) entries[i].lip->SetColor(on ? markLip : plainLip);
    }
}

void LanguagePicker::Choose(int lang) {
    if (lang < 0 || lang >= int(Lang::Count)) return;
    Click();
    // Kept even when it is the one shown: the system's language, chosen, stays when the
    // system's changes.
    const Lang chosen = Lang(lang);
    LanguageOptions::Keep(chosen);
    Strings::SetCurrent(chosen);
    // The code, never the shown name: the event reads the same in every language.
    AnalyticsService::LogEvent("language_setting", {{"name", std::string(LanguageOptions::language)},
                                                    {"value", std::string(Strings::Code(chosen))}});
    gameObject->SetActive(false);
}

void LanguagePicker::ButtonClose() {
    Click();
    gameObject->SetActive(false);
}
