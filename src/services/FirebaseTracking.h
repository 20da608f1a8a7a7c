#pragma once
// Analytics reporting (stand-ins until the analytics services land): each operation writes
// one log line with the event's name and values.
#include <string>
#include <utility>
#include <vector>

namespace Firebase {

class FirebaseTracking {
public:
    static void TrackingLevelLength(const std::string& spentTime, const std::string& level);
    static void TrackingFinish3Level();
    static void TrackingFinish5Level();
    static void TrackingFinish10Level();
    static void TrackingFinish15Level();
    static void TrackingFinish20Level();
};

}  // namespace Firebase

// The engine's own analytics: named custom events with optional integer values.
class Analytics {
public:
    using Values = std::vector<std::pair<std::string, int>>;
    static void CustomEvent(const std::string& name, const Values& values = {});
};
