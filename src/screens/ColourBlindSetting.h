#pragma once
// The "colour-blind" button of the settings panel: shows the setting and flips it; bricks
// shown from then on carry their band's mark.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Text;

class ColourBlindSetting : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("textColourBlind", textColourBlind); }
    Text* textColourBlind = nullptr;

    void OnEnable() override;
    void ButtonColourBlind();

private:
    void Show();
};
