#pragma once
// The cross-promotion panel (stand-in until it lands): it never has content, so asking to
// show it leaves it closed.
#include "platform/core/Object.h"
#include "screens/BackDeviceGame.h"

class MoreAppController : public Component {
public:
    static inline Weak<MoreAppController> instance;
    bool isLoaded = false;
    bool isShowing = false;

    // The back key closes the panel (status 1) only while it is really on screen.
    void ShowSmartMoreApp() {
        if (!isLoaded) return;
        isShowing = true;
        BackDeviceGame::status = 1;
    }
    void HideSmartMoreApp() {
        if (isShowing && BackDeviceGame::status == 1) BackDeviceGame::status = 0;
        isShowing = false;
    }
    void Awake() override { instance = this; }
};
