/*
 * Turns ad actions and ad impressions into named events with key and value pairs for
 * AnalyticsService. It keeps no state between calls.
 */
#include "ads/MobileAnalytic.h"

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace Vorn::Ad {

void MobileAnalytic::SendUserActivity(const std::string& adType, const std::string& userAction,
                                      const std::optional<std::string>& status) {
    // A missing status still sends the "status" key, with a null value; an empty but present
    // string is sent as text.
    ServiceValue s = status ? ServiceValue(*status) : ServiceValue(std::monostate{});
    AnalyticsService::LogEvent("user_ad_activity", {{"ad_type", adType}, {"user_action", userAction}, {"status", s}});
}

// The unit and creative identifiers are accepted but not sent. Revenue travels as the caller's
// text, not as a number.
void MobileAnalytic::SendLTV(const std::string& /*adUnitId*/, const std::string& adType, const std::string& countryCode,
                             const std::string& adNetwork, const std::string& placement,
                             const std::string& /*creativeIden*/, const std::string& revenue) {
    Debug::Log("Starting tracking ad value...");
    AnalyticsService::LogEvent("max_ad_impression", {{"ad_type", adType},
                                                     {"country_code", countryCode},
                                                     {"revenue", revenue},
                                                     {"ad_network_name", adNetwork},
                                                     {"placement", placement}});
}

}  // namespace Vorn::Ad
