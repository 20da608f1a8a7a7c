#include "platform/services/Services.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/Push.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceFiles.h"
#include "platform/services/Social.h"
#include "platform/services/Worker.h"

namespace {
ServicesSystem* current = nullptr;
}

ServicesSystem::ServicesSystem(const ServiceOptions& o) : options_(o) {
    ServiceWorker::Stop();  // nothing of an earlier run completes into this one
    current = this;
    ServiceFiles::SetDataDir(o.dataDir);
    AdNetwork::Reset(o.headless);
    AnalyticsService::Reset();
    AttributionService::Reset(o.deepLink, o.deferred);
    RemoteConfigService::Reset();
    RemoteSettingsService::Reset();
    PushService::Reset(o.pushSender);
    SocialSdk::Reset();
    StoreReview::Reset(o.headless);
    ServiceWorker::Start();
}

ServicesSystem::~ServicesSystem() {
    Shutdown();
    // A newer system may have taken the place already; its pointer must stay.
    if (current == this) current = nullptr;
}

ServicesSystem* ServicesSystem::Instance() { return current; }

// Clicks come before the ticks, so they meet the prompt or ad as it stood before this frame's
// timers could close it.
void ServicesSystem::Input() {
    float dt = Time::unscaledDeltaTime;
    if (!options_.headless)
        for (const PointerEvent& e : Input::pointerEvents())
            if (e.type == PointerEventType::Up) {
                // The prompt is drawn after the ads, on top, so it takes the click alone.
                if (StoreReview::Covering())
                    StoreReview::Click(e.position);
                else
                    AdNetwork::Click(e.position);
            }
    AdNetwork::Tick(dt);
    RemoteSettingsService::Tick(dt);
    PushService::Tick(dt);
    SocialSdk::Tick(dt);
    StoreReview::Tick(dt);
    AttributionService::Tick();
}

bool ServicesSystem::Covering() const { return AdNetwork::Covering() || StoreReview::Covering(); }

void ServicesSystem::DrawOverlay() {
    AdNetwork::Draw();
    StoreReview::Draw();
}

void ServicesSystem::Shutdown() { ServiceWorker::Stop(); }
