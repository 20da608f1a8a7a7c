#pragma once
// The language entry of the settings panel: shows the language the game is drawn in, by its
// own name; a press opens the picker, a list of every language, each in its own name, the
// current one marked. A choice is kept and every shown text follows it at once.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Image;
class Text;

class LanguageSetting : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("textLanguage", textLanguage);
        w.Need("picker", picker);
    }
    Text* textLanguage = nullptr;
    GameObject* picker = nullptr;  // a LanguagePicker's layer

    void OnEnable() override;
    void ButtonLanguage();
};

// The list of languages over the settings panel.
class LanguagePicker : public Component {
public:
    // One entry a language, in the order of Lang: the button's face and lip, tinted to mark
    // the current language.
    struct Entry {
        Image* face = nullptr;
        Image* lip = nullptr;
    };
    std::vector<Entry> entries;
    Color markFace, markLip, plainFace, plainLip;

    void OnEnable() override { Mark(); }
    // Keeps `lang` (a Lang), every shown text follows it, and the picker closes.
    void Choose(int lang);
    void ButtonClose();

private:
    void Mark();
};
