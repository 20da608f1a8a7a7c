#pragma once
// The language entry of the settings panel: shows the language the game is drawn in, by its
// own name, and moves on to the next one at each press. The choice is kept and every shown
// text follows it at once.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Text;

class LanguageSetting : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("textLanguage", textLanguage); }
    Text* textLanguage = nullptr;

    void OnEnable() override;
    void ButtonLanguage();
};
