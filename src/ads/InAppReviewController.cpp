#include "ads/InAppReviewController.h"

#include "platform/services/Social.h"

void InAppReviewController::ReviewRequest() { StartCoroutine(AnroidReviewRequest()); }

Routine InAppReviewController::AnroidReviewRequest() {
    co_await NextFrame{};
    std::shared_ptr<ReviewManager> manager = StoreReview::CreateManager();
    // The locals keep the operations alive; the waits look through plain pointers, because
    // g++ 12 may destroy a co_await operand's lambda twice (a shared_ptr copy in it would
    // drop the operation early: the sanitizer caught it).
    std::shared_ptr<ReviewOperation> request = manager->RequestReviewFlow();
    const ReviewOperation* req = request.get();
    co_await WaitUntil([req] { return req->isDone; });
    if (request->error != 0) co_return;  // nothing shown, nothing reported
    std::shared_ptr<ReviewOperation> launch = manager->LaunchReviewFlow(request->reviewInfo);
    const ReviewOperation* lau = launch.get();
    co_await WaitUntil([lau] { return lau->isDone; });
}
