#pragma once
// Stand-ins of the analytics platform, the engine's own analytics and the attribution SDK.
// Every event goes to DATA/analytics.jsonl, one JSON object a line, flushed line by line:
//   {"service": "analytics" | "engine" | "attribution", "event": NAME, "params": [[KEY, VALUE], ...]}
//   {"service": "analytics", "user_property": NAME, "value": TEXT}
// in the order sent; values keep their type (a null text stays null). Safe from any thread.
// Past 1 MB the file becomes analytics.jsonl.1 (replacing the one before) and a fresh one starts.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/ServiceEvent.h"

// A parameter value: a null text, a text, a floating-point number or an integer.
using ServiceValue = std::variant<std::monostate, std::string, double, int64_t>;
using ServiceParams = std::vector<std::pair<std::string, ServiceValue>>;

// The outcome of the platform's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableUpdating,
    UnavailableOther
};

class AnalyticsService {
public:
    static void LogEvent(const std::string& name, const ServiceParams& params = {});
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetAnalyticsCollectionEnabled(bool on);
    static bool CollectionEnabled();
    // Checks the platform; `done` runs on the services' worker with the outcome.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // The installation identifier: made once, kept in DATA/installation_id. `done` runs on
    // the worker with success and the identifier.
    static void GetInstallationIdAsync(std::function<void(bool ok, const std::string& id)> done);

    // --- the platform side ----------------------------------------------------------------
    static void Reset();
    // What the next dependency check reports (tests; Available by default).
    static void SetDependencyOutcome(DependencyStatus s);
    // An installation identifier request fails (tests).
    static void SetInstallationIdFails(bool fails);
};

class EngineAnalytics {
public:
    static void CustomEvent(const std::string& name, const ServiceParams& values = {});
};

// A link the attribution SDK resolved.
struct DeepLinkRecord {
    std::string deepLink;
    std::string passthrough;
    bool isDeferred = false;
};

class AttributionService {
public:
    static void SendEvent(const std::string& name);
    // The link handler; a link already resolved reaches it at the next tick.
    static void RegisterDeepLinkHandler(std::function<void(const DeepLinkRecord&)> handler);

    // --- the platform side ----------------------------------------------------------------
    static void Reset(const std::string& deepLink, bool deferred);
    static void Tick();
};

namespace AnalyticsFile {
// Writes one line (any thread).
void WriteLine(const std::string& line);
// The JSON text of a value as the file keeps it.
std::string ValueJson(const ServiceValue& v);
}  // namespace AnalyticsFile

// The analytics platform's default app instance.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};
const AnalyticsApp* DefaultAnalyticsApp();
