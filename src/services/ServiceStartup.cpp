/*
 * Starts analytics, remote config, push, the social SDK and deep links from separate scene
 * components, largely through callbacks that fire after Start or Awake has returned. Callbacks
 * that touch a component hold it as a Weak and look it up when they run, so one that is gone by
 * then is skipped. In FirebaseInitializer the order matters: the dependency check must report
 * Available before collection is switched on, and only then do the config fetch, push and the
 * installation id follow. The remaining components work independently of that chain.
 */
#include "services/ServiceStartup.h"

#include "ads/FirebaseRemoteConfigController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Social.h"
#include "services/FirebaseTracking.h"

// --- analytics start-up -----------------------------------------------------------------------
void FirebaseInitializer::Start() {
    DontDestroyOnLoad(transform->root()->gameObject);
    // Taken here, on the main thread: the completions below run on the worker and only use them.
    Weak<FirebaseRemoteConfigController> remoteConfig = FirebaseRemoteConfigController::Instance();
    Weak<FirebasePush> push = remoteNotification;
    Weak<FirebaseInitializer> self = this;
    AnalyticsService::CheckAndFixDependenciesAsync([self, remoteConfig, push](::DependencyStatus status) {
        // Stored before the test, so a failing status can be read as well. The bare name means the
        // static member, which hides the enum of the same name; the enum therefore needs its
        // leading ::.
        DependencyStatus = status;
        if (status != ::DependencyStatus::Available) return;
        AnalyticsService::SetAnalyticsCollectionEnabled(true);
        if (FirebaseInitializer* me = self.get()) me->app = DefaultAnalyticsApp();
        // Remote config and push are looked up separately, so the absence of one does not keep the
        // other from starting.
        if (FirebaseRemoteConfigController* rc = remoteConfig.get()) rc->FetchData();
        if (FirebasePush* p = push.get()) p->InitFirebaseMessage();
        // Captures nothing: the property is still set if the component is gone when the identifier
        // arrives.
        AnalyticsService::GetInstallationIdAsync([](bool ok, const std::string& id) {
            if (ok) AnalyticsService::SetUserProperty("installation_id", id);
        });
    });
}

void FirebaseInit::Start() {
    AnalyticsService::CheckAndFixDependenciesAsync([](::DependencyStatus) {
        AnalyticsService::SetAnalyticsCollectionEnabled(true);
        Debug::Log("Init");
    });
}

// --- push -------------------------------------------------------------------------------------
void FirebasePush::InitFirebaseMessage() {
    Weak<FirebasePush> self = this;
    PushService::SubscribeTokenReceived([self](const void* sender, PushToken token) {
        if (FirebasePush* p = self.get()) p->OnTokenReceived(sender, token);
    });
    PushService::SubscribeMessageReceived([self](const void* sender, PushMessage message) {
        if (FirebasePush* p = self.get()) p->OnMessageReceived(sender, message);
    });
}

void FirebasePush::OnTokenReceived(const void*, const PushToken&) {
    Debug::Log("Received Registration Token (kept out of the log)");  // a secret of the device
}

void FirebasePush::OnMessageReceived(const void*, const PushMessage& message) {
    // The try covers building the text as well as logging it, so no exception passes back into the
    // push service that called.
    try {
        Debug::Log("Received a new message from: " + message.from);
    } catch (...) {
        // a message that cannot be read or logged is dropped
    }
}

// --- social SDK -------------------------------------------------------------------------------
void FacebookInit::Start() {
    // When the SDK is already up, only the activation is reported and Init is not called again.
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    Weak<FacebookInit> self = this;
    SocialSdk::Init(
        [self] {
            if (FacebookInit* f = self.get()) f->InitCallback();
        },
        [self](bool shown) {
            if (FacebookInit* f = self.get()) f->OnHideGame(shown);
        });
}

void FacebookInit::InitCallback() {
    // Asked again because the callback running does not by itself mean that initialization
    // succeeded.
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        Debug::Log("Failed to Initialize the Facebook SDK");
}

// False stops scaled time at 0; true sets the scale to 1, not to a remembered earlier value.
void FacebookInit::OnHideGame(bool isGameShown) { Time::timeScale = isGameShown ? 1.0f : 0.0f; }

// --- deep links -------------------------------------------------------------------------------
void DeepLinkHandler::Awake() {
    Weak<DeepLinkHandler> self = this;
    AttributionService::RegisterDeepLinkHandler([self](const DeepLinkRecord& link) {
        if (DeepLinkHandler* h = self.get()) h->DeeplinkResolved(link);
    });
}

void DeepLinkHandler::DeeplinkResolved(const DeepLinkRecord& link) {
    Debug::Log("deep link: " + link.deepLink);
    Debug::Log("pass through: " + link.passthrough);
    Debug::Log(std::string("Is Deferred: ") + (link.isDeferred ? "True" : "False"));
}

// --- test switch ------------------------------------------------------------------------------
void TestSuilt::Awake() { Log::SetEnabled(logEnabled); }

Routine TestSuilt::SendTenjinEvent() {
    // Six events, FINISH_100_LEVEL to FINISH_600_LEVEL. The wait also follows the last one, so the
    // debugger opens about 0.6 s after the first.
    for (int level = 100; level <= 600; level += 100) {
        Tenjin::SendEvent("FINISH_" + std::to_string(level) + "_LEVEL");
        co_await WaitForSeconds(0.1f);
    }
    AdNetwork::ShowMediationDebugger();
}
