#pragma once
// The music and effects buttons of the settings panel, beside the one sound switch: each shows
// its part's setting and flips it; the setting is stored at once and heard at once.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Text;

class SoundLevelSettings : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("textMusic", textMusic);
        w.Need("textEffects", textEffects);
    }
    Text* textMusic = nullptr;
    Text* textEffects = nullptr;

    void OnEnable() override;
    void ButtonMusic();
    void ButtonEffects();

private:
    void Show();
};
