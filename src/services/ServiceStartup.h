#pragma once
// Scene components that bring the outside services to life at start, and the test switch
// that governs the whole log. None of them shows anything.
#include <atomic>

#include "platform/core/Object.h"
#include "platform/services/Analytics.h"
#include "platform/services/Push.h"

class FirebasePush;

// Starts analytics, then the remote-config fetch, push messages and the installation
// identifier, once the platform's dependency check says it is available.
class FirebaseInitializer : public Component {
public:
    Weak<FirebasePush> remoteNotification;
    std::atomic<const AnalyticsApp*> app{nullptr};
    // Written by the check's completion on the services' worker.
    static inline std::atomic<::DependencyStatus> DependencyStatus{};

    void Start() override;
};

// A lighter start-up: only switches analytics collection on.
class FirebaseInit : public Component {
public:
    void Start() override;
};

// Push messages: logs what arrives. The token itself is never logged.
class FirebasePush : public Component {
public:
    void InitFirebaseMessage();
    void OnTokenReceived(const void* sender, const PushToken& token);
    void OnMessageReceived(const void* sender, const PushMessage& message);
};

// The social SDK: starts it, reports app activation, pauses the game while its screen covers it.
class FacebookInit : public Component {
public:
    void Start() override;
    void InitCallback();
    void OnHideGame(bool isGameShown);
};

// Links resolved by the attribution SDK are logged; they change nothing on screen.
class DeepLinkHandler : public Component {
public:
    void Awake() override;
    void DeeplinkResolved(const DeepLinkRecord& link);
};

// The test switch: `logEnabled` turns the game's whole log on or off.
class TestSuilt : public Component {
public:
    bool logEnabled = true;
    bool LogEnabled() const { return logEnabled; }
    void Awake() override;
    // Sends the attribution milestones 100 to 600 0.1 s apart, then opens the mediation debugger.
    Routine SendTenjinEvent();
};
