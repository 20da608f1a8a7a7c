#pragma once
// The continue offer: a countdown with three ways out. Continue plays a rewarded video whose
// reward pushes the board back up; Retry restarts the level; Close, or the countdown running
// out, shows the end screen as a loss.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Image;
class NoVideoNotice;
class Text;

class ControlContinue : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("panelEndgame", panelEndgame);
        w.Need("imgTimeRun", imgTimeRun);
    }
    GameObject* panelEndgame = nullptr;
    float timeBuyRubyStart = 5;        // seconds of the countdown; set on the scene object
    Image* imgTimeRun = nullptr;       // its fill shows the share of the countdown left
    Text* txtTime = nullptr;           // whole seconds left, in the ring (optional)
    NoVideoNotice* noVideo = nullptr;  // says so when Continue finds no video loaded (optional)

    void ButtonContinue();
    void ButRetry();
    void ButtonClose();
    Routine ShowEndGame();

    void OnEnable() override;
    void Update() override;

    float timeLeft() const { return timeBuyRuby; }
    bool waitingForVideo() const { return isPlayAds; }

private:
    void ShowSeconds();
    float timeBuyRuby = 0;
    bool isPlayAds = false;
    bool closing = false;  // the end screen opens in a moment: no way out is taken twice
};
