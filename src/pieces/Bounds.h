#pragma once
// The frame of the board: the bottom line that ends a play, the danger zone ahead of it and
// the flickering walls.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Animator;

// Bottom line: the first brick to reach it ends the play (continue offer, or a loss).
class CheckGameEndFail : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("panelContinue", panelContinue);
        w.Need("panelEndgame", panelEndgame);
        w.Need("dangreous", dangreous);
    }
    GameObject* panelContinue = nullptr;
    GameObject* panelEndgame = nullptr;
    GameObject* dangreous = nullptr;                // danger warning display
    static inline bool checkWatchedVideos = false;  // the continue was used in this play

    Routine ShowEndgame(float delay);
    void OnTriggerEnter2D(Collider2D* other) override;
};

// Danger zone: anything entering shows the warning and plays the warning sound.
class Dangreous : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("showAnim", showAnim); }
    GameObject* showAnim = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override;
};

// A wall flickers when a ball hits it.
class WallControl : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("anim", anim); }
    Animator* anim = nullptr;  // state "wallFlicker"
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static constexpr float kFlickerGap = 0.34f;  // real seconds between two flickers' starts, at least

private:
    bool flickered_ = false;
    float lastFlicker_ = 0;
};
