#include "ads/InAppReviewController.h"

#include "platform/services/Social.h"

void InAppReviewController::ReviewRequest() { StartCoroutine(AnroidReviewRequest()); }

Routine InAppReviewController::AnroidReviewRequest() {
    co_await NextFrame{};
    std::shared_ptr<ReviewManager> manager = StoreReview::CreateManager();
    std::shared_ptr<ReviewOperation> request = manager->RequestReviewFlow();
    co_await WaitUntil([request] { return request->isDone; });
    if (request->error != 0) co_return;  // nothing shown, nothing reported
    std::shared_ptr<ReviewOperation> launch = manager->LaunchReviewFlow(request->reviewInfo);
    co_await WaitUntil([launch] { return launch->isDone; });
}
