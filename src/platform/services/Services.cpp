#include "platform/services/Services.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/ServiceFiles.h"

namespace {
ServicesSystem* current = nullptr;
}

ServicesSystem::ServicesSystem(const ServiceOptions& o) : options_(o) {
    current = this;
    ServiceFiles::SetDataDir(o.dataDir);
    AdNetwork::Reset(o.headless);
}

ServicesSystem::~ServicesSystem() {
    Shutdown();
    if (current == this) current = nullptr;
}

ServicesSystem* ServicesSystem::Instance() { return current; }

void ServicesSystem::Input() {
    float dt = Time::unscaledDeltaTime;
    if (!options_.headless)
        for (const PointerEvent& e : Input::pointerEvents())
            if (e.type == PointerEventType::Up) AdNetwork::Click(e.position);
    AdNetwork::Tick(dt);
}

bool ServicesSystem::Covering() const { return AdNetwork::Covering(); }

void ServicesSystem::DrawOverlay() { AdNetwork::Draw(); }

void ServicesSystem::Shutdown() {}
