#pragma once
// Stand-ins of the social SDK (initialisation, app activation, the hide handler) and of the
// store review flow (request and launch; in a window a small rating prompt covers the game).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

class SocialSdk {
public:
    static bool IsInitialized();
    // `onInit` runs when initialisation ends; `onHide(isGameShown)` whenever the SDK's own
    // screen covers (false) or uncovers (true) the game.
    static void Init(std::function<void()> onInit, std::function<void(bool)> onHide);
    static void ActivateApp();
    static int Activations();

    static void Reset();
    static void Tick(float realSeconds);
    // Tests: make the SDK cover and uncover the game; make the next initialisation fail.
    static void SimulateHide(bool isGameShown);
    static void SetInitFails(bool fails);
};

// One step of the review flow; `error` 0 means no error.
struct ReviewOperation {
    bool isDone = false;
    int error = 0;
    int reviewInfo = 0;  // the record handed to the launch
    float left = 0;      // seconds until done
    bool launch = false;
};

class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(int reviewInfo);
};

class StoreReview {
public:
    static std::shared_ptr<ReviewManager> CreateManager();
    static void Reset(bool headless);
    static void Tick(float realSeconds);
    static bool Covering();  // the rating prompt is on screen
    static void Click(Vector2 p);
    static void Draw();
    // Tests: what the next requests end with, and what happened so far.
    static void SetRequestError(int error);
    static int Requests();
    static int Launches();
};
