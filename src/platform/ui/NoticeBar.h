#pragma once
// Shows the notices (platform/core/Notice.h) one after another in a strip at the top of the
// window, above every scene, for a few seconds each (real time: a paused game shows them too).
// It takes no pointer, so play goes on under it.
#include "platform/core/Object.h"

class GameObject;
class Text;

class NoticeBar : public Component {
public:
    static constexpr float kSeconds = 6;  // on screen, each
    // The bar on its own canvas, kept across scene loads.
    static NoticeBar* Spawn();
    void Update() override;

private:
    GameObject* strip = nullptr;
    Text* text = nullptr;
    float shownAt = 0;
};
