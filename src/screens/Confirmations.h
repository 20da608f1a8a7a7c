#pragma once
// The confirmations reached from the pause panel: restart the level, leave for the level
// list, leave for the menu. Each sits on its own panel and sets the back-key status when shown.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class BackToRetry : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("panelPause", panelPause); }
    GameObject* panelPause = nullptr;  // closed with a confirmed restart
    void OnEnable() override;
    void ButRetry();  // the pause panel's Retry: shows this confirmation
    void ButYes();
    void Retry();
    void ButNo();
};

class BackToLevel : public Component {
public:
    void OnEnable() override;
    void ButtonYes();
    void ButtonNo();
};

class BackToMenu : public Component {
public:
    void OnEnable() override;
    void ButtonYes();
    void ButtonNo();
};
