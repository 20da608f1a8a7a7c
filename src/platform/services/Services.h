#pragma once
// The outside services' stand-ins as one engine system: made at boot (every stand-in starts
// afresh and reads its settings from the data directory), ticked in real time at step 1 of
// every frame, drawn over the game in a window.
#include <memory>
#include <string>

#include "platform/core/Engine.h"

struct ServiceOptions {
    bool headless = true;
    std::string dataDir;     // settings files and DATA/analytics.jsonl
    std::string pushSender;  // a push message from this sender arrives after start (empty: none)
    std::string deepLink;    // a link the attribution SDK resolves after start (empty: none)
    bool deferred = false;   // that link came through a deferred install
};

class ServicesSystem final : public EngineSystem {
public:
    explicit ServicesSystem(const ServiceOptions& options);
    ~ServicesSystem() override;
    ServicesSystem(const ServicesSystem&) = delete;
    ServicesSystem& operator=(const ServicesSystem&) = delete;
    static ServicesSystem* Instance();

    void Input() override;
    // Something of a service is in front of the game (a full-screen ad, the debugger, the
    // rating prompt): the app runs covered frames until it goes.
    bool Covering() const;
    // Banner and MREC boxes, and whatever covers the game (wire it after the UI's overlay).
    void DrawOverlay();
    // Waits for the services' worker to finish (before the scene is torn down).
    void Shutdown();

private:
    ServiceOptions options_;
};
