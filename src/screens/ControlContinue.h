#pragma once
// The continue offer (stand-in): a countdown; Continue asks for a rewarded video whose reward
// pushes the board back up, Retry restarts the level, Close or the countdown's end shows the
// end panel as a loss.
#include "platform/core/Object.h"

class Image;

class ControlContinue : public Component {
public:
    GameObject* panelEndgame = nullptr;
    float timeBuyRubyStart = 5;  // seconds of the countdown
    Image* imgTimeRun = nullptr;

    void ButtonContinue();
    void ButRetry();
    void ButtonClose();
    Routine ShowEndGame();

    void OnEnable() override;
    void Update() override;

private:
    float timeBuyRuby = 0;
    bool isPlayAds = false;
    bool closing = false;
};
