#pragma once
// The cross-promotion panel (stand-in until it lands): it never has content, so asking to
// show it leaves it closed.
#include "platform/core/Object.h"

class MoreAppController : public Component {
public:
    static inline Weak<MoreAppController> instance;
    bool isLoaded = false;
    bool isShowing = false;

    void ShowSmartMoreApp() {
        if (isLoaded) isShowing = true;
    }
    void HideSmartMoreApp() { isShowing = false; }
    void Awake() override { instance = this; }
};
