#include "services/FirebaseTracking.h"

#include "platform/core/Log.h"

namespace Firebase {

namespace {
void Send(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    std::string line = "analytics: " + name;
    for (auto& [k, v] : params) line += " " + k + "=" + v;
    Log::Info(line);
}
}  // namespace

void FirebaseTracking::TrackingLevelLength(const std::string& spentTime, const std::string& level) {
    Send("LEVEL_LENGTH", {{"LEVEL_LENGTH", spentTime}, {"LEVEL_UP", level}});
}
void FirebaseTracking::TrackingFinish3Level() { Send("FINISH_3_LEVEL", {{"FINISH_3_LEVEL", "1"}}); }
void FirebaseTracking::TrackingFinish5Level() { Send("FINISH_5_LEVEL", {{"FINISH_5_LEVEL", "1"}}); }
void FirebaseTracking::TrackingFinish10Level() { Send("FINISH_10_LEVEL", {{"FINISH_10_LEVEL", "1"}}); }
void FirebaseTracking::TrackingFinish15Level() { Send("FINISH_15_LEVEL", {{"FINISH_15_LEVEL", "1"}}); }
void FirebaseTracking::TrackingFinish20Level() { Send("FINISH_20_LEVEL", {{"FINISH_20_LEVEL", "1"}}); }

}  // namespace Firebase

void Analytics::CustomEvent(const std::string& name, const Values& values) {
    std::string line = "engine analytics: " + name;
    for (auto& [k, v] : values) line += " " + k + "=" + std::to_string(v);
    Log::Info(line);
}
