#pragma once
// The accessibility buttons of the settings panel beside the colour-blind one: large text,
// left-handed and reduce motion. Each shows its setting and flips it; the setting is stored at
// once (AccessOptions), reported with an event of its own, and applied where it shows.
#include "platform/core/Object.h"

class Text;

class AccessSettings : public Component {
public:
    Text* textLargeText = nullptr;
    Text* textLeftHanded = nullptr;
    Text* textReduceMotion = nullptr;

    void OnEnable() override;
    void ButtonLargeText();
    void ButtonLeftHanded();
    void ButtonReduceMotion();

    // Takes the stored large-text and reduce-motion settings into the texts, the bricks and
    // the motion of the board (at start, and when a button changes them).
    static void ApplyStored();

private:
    void Show();
};
