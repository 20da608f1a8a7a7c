#pragma once
// The language the game is drawn in: chosen on the settings panel and kept under a key of its
// own (text, the language's code such as "de"); without it, the system's preferred language
// when the game ships it, else English. --language picks one for a run without keeping it.
#include <string>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "store/Strings.h"

struct LanguageOptions {
    static constexpr const char* language = "optLanguage";

    // The kept choice; Lang::Count when there is none (or it names no shipped language).
    static Lang Kept() {
        return PlayerPrefs::HasKey(language) ? Strings::FromCode(PlayerPrefs::GetString(language)) : Lang::Count;
    }
    static void Keep(Lang lang) { PlayerPrefs::SetString(language, Strings::Code(lang)); }

    // The language of a run: `given` (from --language) first, then the kept choice, then the
    // first of the system's `locales` that a shipped language serves, then English.
    static Lang AtStart(Lang given, const std::vector<std::string>& locales) {
        if (given != Lang::Count) return given;
        if (Lang kept = Kept(); kept != Lang::Count) return kept;
        return Strings::ForLocales(locales);
    }
};
