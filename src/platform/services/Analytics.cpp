/*
 * Turns events and user properties into one-line JSON objects and appends them to a shared log
 * file, whichever service they come from. The on/off switch and the forced outcomes are atomics,
 * because callers set them while worker jobs may be reading them. Dependency and
 * installation-identifier requests are posted to the worker and answer through their callback
 * there. A deep link takes another path: Reset stores it, and Tick hands it over once a handler is
 * registered.
 */
#include "platform/services/Analytics.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/Log.h"
#include "platform/services/ServiceFiles.h"
#include "platform/services/Worker.h"

namespace {
using Json = nlohmann::ordered_json;

std::mutex fileMu;
std::atomic<bool> collection{true};
std::atomic<DependencyStatus> dependencyOutcome{DependencyStatus::Available};
std::atomic<bool> installationFails{false};

// The case numbers are positions in the ServiceValue variant, so reordering its alternatives means
// changing them here too. Index 0, the null text, falls to the default and becomes JSON null.
Json ToJson(const ServiceValue& v) {
    switch (v.index()) {
        case 1: return std::get<std::string>(v);
        case 2: return std::get<double>(v);
        case 3: return std::get<int64_t>(v);
        default: return nullptr;
    }
}

void WriteEvent(const char* service, const std::string& name, const ServiceParams& params) {
    Json line = Json::object();
    line["service"] = service;
    line["event"] = name;
    Json list = Json::array();
    // Pairs go into an array rather than an object, so repeated keys survive and the caller's
    // order is kept.
    for (auto& [k, v] : params) list.push_back(Json::array({k, ToJson(v)}));
    line["params"] = std::move(list);
    AnalyticsFile::WriteLine(line.dump());
}

// Attribution state (main thread).
std::function<void(const DeepLinkRecord&)> linkHandler;
DeepLinkRecord pendingLink;
bool linkPending = false;
}  // namespace

namespace AnalyticsFile {
void WriteLine(const std::string& line) {
    std::string path = ServiceFiles::PathOf("analytics.jsonl");
    // With no path the line is dropped silently.
    if (path.empty()) return;
    // Held across both rotation and append, so no other thread can rotate the file or interleave
    // text in between.
    std::lock_guard<std::mutex> lock(fileMu);
    // The extra 1 counts the newline written below.
    Log::RotateIfFull(path, line.size() + 1);
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);  // flushed line by line: a crash loses nothing already sent
    }
}
std::string ValueJson(const ServiceValue& v) { return ToJson(v).dump(); }
}  // namespace AnalyticsFile

void AnalyticsService::LogEvent(const std::string& name, const ServiceParams& params) {
    // The collection switch gates only this service; engine and attribution events are written
    // regardless.
    if (collection) WriteEvent("analytics", name, params);
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (!collection) return;
    Json line = Json::object();
    line["service"] = "analytics";
    line["user_property"] = name;
    line["value"] = value;
    AnalyticsFile::WriteLine(line.dump());
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool on) { collection = on; }
bool AnalyticsService::CollectionEnabled() { return collection; }

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    ServiceWorker::Post([done = std::move(done)] {
        // The outcome is read when the job runs, so a change made after the request was posted
        // still counts.
        if (done) done(dependencyOutcome.load());
    });
}

void AnalyticsService::GetInstallationIdAsync(std::function<void(bool, const std::string&)> done) {
    ServiceWorker::Post([done = std::move(done)] {
        if (installationFails) {
            if (done) done(false, "");
            return;
        }
        std::string path = ServiceFiles::PathOf("installation_id");
        std::string id;
        if (!path.empty()) {
            std::ifstream in(path);
            std::getline(in, id);
        }
        // Reached when the file is absent, its first line is blank or there is no path. In the
        // last case the new identifier is not stored, so the next request makes another.
        if (id.empty()) {
            std::random_device rd;
            const char* hex = "0123456789abcdef";
            for (int i = 0; i < 22; ++i) id += hex[rd() % 16];
            if (!path.empty()) {
                std::ofstream out(path, std::ios::trunc);
                out << id << "\n";
            }
        }
        if (done) done(true, id);
    });
}

void AnalyticsService::Reset() {
    collection = true;
    dependencyOutcome = DependencyStatus::Available;
    installationFails = false;
}
void AnalyticsService::SetDependencyOutcome(DependencyStatus s) { dependencyOutcome = s; }
void AnalyticsService::SetInstallationIdFails(bool f) { installationFails = f; }

void EngineAnalytics::CustomEvent(const std::string& name, const ServiceParams& values) {
    WriteEvent("engine", name, values);
}

void AttributionService::SendEvent(const std::string& name) { WriteEvent("attribution", name, {}); }

void AttributionService::RegisterDeepLinkHandler(std::function<void(const DeepLinkRecord&)> handler) {
    linkHandler = std::move(handler);
}

void AttributionService::Reset(const std::string& deepLink, bool deferred) {
    // Drops the old handler, so one must be registered after Reset for the link to arrive.
    linkHandler = nullptr;
    linkPending = !deepLink.empty();
    pendingLink = DeepLinkRecord{};
    if (linkPending) {
        pendingLink.deepLink = deepLink;
        // What the link carries for the app: its query, after '?'.
        size_t q = deepLink.find('?');
        if (q != std::string::npos) pendingLink.passthrough = deepLink.substr(q + 1);
        pendingLink.isDeferred = deferred;
    }
}

void AttributionService::Tick() {
    if (linkPending && linkHandler) {
        // Cleared before the call so that the link is delivered once, even if the handler
        // re-enters Tick.
        linkPending = false;
        // Calling a copy lets the handler register a replacement without destroying the function
        // being run.
        auto handler = linkHandler;
        handler(pendingLink);
    }
}

const AnalyticsApp* DefaultAnalyticsApp() {
    static const AnalyticsApp app;
    return &app;
}
