#pragma once
// The ad package's reporter: ad revenue and user actions on ads, to the analytics service.
#include <optional>
#include <string>

namespace Vorn::Ad {

class MobileAnalytic {
public:
    // "user_ad_activity": ad_type, user_action, status (an empty status is sent as a null text).
    static void SendUserActivity(const std::string& adType, const std::string& userAction,
                                 const std::optional<std::string>& status);
    // "max_ad_impression": ad_type, country_code, revenue, ad_network_name, placement.
    static void SendLTV(const std::string& adUnitId, const std::string& adType, const std::string& countryCode,
                        const std::string& adNetwork, const std::string& placement, const std::string& creativeIden,
                        const std::string& revenue);
};

}  // namespace Vorn::Ad
