#pragma once
#include "platform/core/Object.h"
#include "platform/core/Singleton.h"

// The store review prompt: each request runs its own routine with its own review manager.
class InAppReviewController : public Singleton<InAppReviewController> {
public:
    void ReviewRequest();
    Routine AnroidReviewRequest();
    void ReviewRequestForiOS() {}
};
