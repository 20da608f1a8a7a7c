#pragma once
// Small self-contained effects. The pooled ones reset themselves when activated and switch
// themselves off when done, which hands them back to their pool.
#include <cstdint>
#include <string>
#include <vector>

#include "pieces/PieceSettings.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"
#include "platform/render/Renderers.h"

struct Sprite;
class SpriteRenderer;
class SkeletonAnimation;
class AudioSource;
class Renderer;
class RectTransform;
class Image;
class Rigidbody2D;

// A star icon of the score bar and of the end screen.
class EffectStar : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("rectTransform", rectTransform);
        w.Need("img", img);
        w.Need("starOn", starOn);
        w.Need("starOff", starOff);
    }
    RectTransform* rectTransform = nullptr;  // the icon's placement
    Image* img = nullptr;
    Sprite* starOn = nullptr;
    Sprite* starOff = nullptr;
    Vector3 startPos;  // home position; (0, 0, 0): none
    Vector3 endPos;

    void Reset();
    void Win();
    void OnEnable() override;
};

// The level-start animation: plays once, off after 2 s.
class EffectStart : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("skeletonAnimation", skeletonAnimation); }
    SkeletonAnimation* skeletonAnimation = nullptr;
    std::string anim;  // animation to play

    static constexpr float kLifetime = PieceSettings::kStartEffectSeconds;
    void OnEnable() override;

private:
    Routine OffLater();
};

// The flash on a hit brick: full size for 0.1 s, then grows toward 1.7 and fades out.
// Hits come every frame in a busy volley, so the fade is stepped in Update rather than by a
// routine: starting a routine allocates its frame.
class EffectTouch : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("spriteRenderer", spriteRenderer); }
    SpriteRenderer* spriteRenderer = nullptr;
    float colora = 1;
    float scale = 1;
    float timeDuration = 0.2f;  // seconds of the fade

    static constexpr float kHold = PieceSettings::kTouchHoldSeconds;  // at full size and opacity

    // Another hit at the same spot while this flash came on at most kJoin ago (and so still
    // holds at full size): it is drawn once more over itself, as a second flash over it would
    // be. False once it is older or has moved on; take a new one then.
    static constexpr float kJoin = PieceSettings::kTouchJoinSeconds;
    bool Join(Vector3 at);
    int copies() const { return copies_; }
    // The end of its fade is not drawn: fainter than this (its copies together), it would
    // change no pixel by more than a few levels, over its largest size.
    static constexpr float kFaintest = 4.5f / 255;

    void OnEnable() override;
    void Update() override;

private:
    void Step();
    float holdUntil_ = 0;  // game time the fade starts
    bool fading_ = false;
    float t_ = 0;
    int copies_ = 1;
};

// Switches its object off after `timeOff` (blasts and beams); optional laser sound.
class OffGameObject : public Component {
public:
    bool lazer = false;
    AudioSource* audioLazer = nullptr;
    bool offTime = false;
    float timeOff = 0;

    void Off();
    void Awake() override;
    void OnEnable() override;

    // Another beam fired at the same spot in the same physics step: this object stands for it
    // too. It is drawn once more over itself and each brick it crosses takes one more hit
    // (copies()), which is what a second object on the same course would show and do. False
    // once the step is over; take a new object then.
    bool Join(Vector3 at);
    int copies() const { return copies_; }
    // Another like it came on at the same spot, over it: this one is not drawn for the rest
    // of its time (what it does goes on). Balls pass a laser every physics step in a big
    // volley, and its beams' fading bands lay half a dozen deep over the row.
    void Hide();
    // Drawn for `n` more copies than its own: those of the ones it hides (what it does stays
    // copies()).
    void DrawFor(int n);

private:
    Routine OffLater();
    std::vector<SpriteRenderer*> drawn_;  // the object's sprites, found once
    uint64_t frame_ = 0, step_ = 0;       // when it came on
    float startedAt_ = 0;
    int copies_ = 1;
    int drawnFor_ = 0;  // copies of the hidden ones under it
    bool hidden_ = false;
};

// Debris of a broken brick: gone after 1 s.
class BrokenControl : public Component {
public:
    static constexpr float kLifetime = PieceSettings::kDebrisSeconds;
    void OnEnable() override;
    Routine OffObject();
};

// Sets a renderer's drawing layer and order when created.
class SortLayer : public Component {
public:
    std::string nameSortLayer = "Default";
    int orderInLayer = 0;
    Renderer* rendererSort = nullptr;
    void Awake() override;
};

// Widens the camera on screens narrower than 9:16 so the play field stays in view.
class AutoResize : public Component {
public:
    float expectedFieldWidth = 3.2f;  // half-width of the field, world units
    void Awake() override;
};

// A ball's pictures, one renderer: its glow, its core and a streak behind it after a rotator
// has thrown it. At three times a ball's speed a bare dot jumps a cell a frame, and the streak
// makes the throw read. It lies along the ball's velocity, so it follows a bounce, and
// shortens and fades away.
class BallSprites : public MultiSpriteRenderer {
public:
    void CheckWiring(Wiring& w) const override { w.Need("body", body); }
    Rigidbody2D* body = nullptr;  // the ball's body
    int streakPart = 0;           // hidden while idle; as wide as its part is high

    static constexpr float kSeconds = PieceSettings::kFlingStreakSeconds;
    static constexpr float kReach = PieceSettings::kFlingStreakReach;

    const Part& streak() const { return part(streakPart); }
    bool showing() const { return left_ > 0; }
    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Update() override;

private:
    void Hide();
    float left_ = 0;    // seconds of streak still to show
    Vector2 thrownAt_;  // where the rotator took the ball
};
