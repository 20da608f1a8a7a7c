#include "ads/RemoteSettings.h"

#include "platform/core/Log.h"

void InAppReviewController::ReviewRequest() {
    ++requests;
    Log::Info("review: requested");
}
