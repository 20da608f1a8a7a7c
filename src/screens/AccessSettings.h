#pragma once
// The accessibility buttons of the settings panel beside the colour-blind one: large text,
// left-handed and reduce motion. Each shows its setting and flips it; the setting is stored at
// once (AccessOptions), reported with an event of its own, and applied where it shows.
#include "platform/core/Object.h"

class Text;

class AccessSettings : public Component {
public:
    Text* textLeftHanded = nullptr;

    void OnEnable() override;
    void ButtonLeftHanded();

private:
    void Show();
};
