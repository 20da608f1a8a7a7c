#pragma once
// The settings of the play aids beside the rules, on the settings panel: the undo on or off,
// how soon a volley speeds up, and how far the aim line reaches. Each button shows its value
// and flips it; the value is stored at once (PlayOptions) and read at the next volley.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Text;

class PlayAidsSettings : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("textUndo", textUndo);
        w.Need("textSpeed", textSpeed);
        w.Need("textAim", textAim);
    }
    Text* textUndo = nullptr;
    Text* textSpeed = nullptr;
    Text* textAim = nullptr;

    void OnEnable() override;
    void ButtonUndo();
    void ButtonSpeed();
    void ButtonAim();

private:
    void Show();
    void Flip(const char* key, bool on);
};
