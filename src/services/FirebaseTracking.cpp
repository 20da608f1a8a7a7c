/*
 * Turns each typed tracking call into a named event with its parameters and hands it to
 * AnalyticsService. Most calls pass through Send to TrackingHelper::TrackingEvent, which looks up
 * the text of each enum value in tables built from the same lists as the enums. AdsRevenueTracking
 * and TenjinInstallTracking skip that path and log literal names directly. Analytics::CustomEvent
 * is separate again and goes to EngineAnalytics. No call keeps state here, so how often an event
 * is sent is up to the caller.
 */
#include "services/FirebaseTracking.h"

#include <ctime>

namespace Firebase {

namespace {
// Turns a list entry into its own spelling plus a comma, so X(LEVEL_UP) yields "LEVEL_UP", as one
// array element.
#define BV_TEXT(n) #n,
const char* const kNames[] = {BV_TRACKING_NAMES(BV_TEXT)};
// Keys need their own table because a shared member sits at different positions: GAMEPLAY_LENGTH
// is 2 among the names but 6 among the keys.
const char* const kKeys[] = {BV_TRACKING_KEYS(BV_TEXT)};
#undef BV_TEXT

using K = TrackingKey;
using N = TrackingName;
void Send(N name, std::vector<TrackingParam> params) { TrackingHelper::TrackingEvent(name, params); }

// Works in UTC, so the same instant gives the same month and year in every time zone. gmtime_r
// fills the local tm instead of a buffer shared between callers.
std::tm UtcOf(long long now) {
    std::time_t t = std::time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}
long long Now() { return (long long)std::time(nullptr); }
}  // namespace

// The index is not checked, so n must be a declared member. The result points to a string literal
// and never needs freeing.
const char* NameOf(TrackingName n) { return kNames[int(n)]; }
const char* NameOf(TrackingKey k) { return kKeys[int(k)]; }

// Parameters keep the caller's order, and a repeated key is not merged. An empty list still sends
// the event.
void TrackingHelper::TrackingEvent(TrackingName name, const std::vector<TrackingParam>& param) {
    ServiceParams list;
    for (const TrackingParam& p : param) list.emplace_back(NameOf(p.key), p.value);
    AnalyticsService::LogEvent(NameOf(name), list);
}

// tm_mon counts from 0, so January becomes "1", without a leading zero.
std::string FirebaseTracking::MonthOf(long long now) { return std::to_string(UtcOf(now).tm_mon + 1); }
// tm_year counts from 1900: 1970 is held as 70 and comes out as "1970".
std::string FirebaseTracking::YearOf(long long now) { return std::to_string(UtcOf(now).tm_year + 1900); }

// The time goes under the key that shares the event's name, and the level under LEVEL_UP, whereas
// TrackingLevelUp sends its level under LEVEL_ID.
void FirebaseTracking::TrackingLevelLength(Text spentTime, Text level) {
    Send(N::LEVEL_LENGTH, {{K::LEVEL_LENGTH, spentTime}, {K::LEVEL_UP, level}});
}
// The milestone is carried by the event name, and "1" is a constant marker. Nothing here counts
// levels or stops a repeat, so the caller decides when a milestone is reached.
void FirebaseTracking::TrackingFinish3Level() { Send(N::FINISH_3_LEVEL, {{K::FINISH_3_LEVEL, "1"}}); }
void FirebaseTracking::TrackingFinish5Level() { Send(N::FINISH_5_LEVEL, {{K::FINISH_5_LEVEL, "1"}}); }
void FirebaseTracking::TrackingFinish10Level() { Send(N::FINISH_10_LEVEL, {{K::FINISH_10_LEVEL, "1"}}); }
void FirebaseTracking::TrackingFinish15Level() { Send(N::FINISH_15_LEVEL, {{K::FINISH_15_LEVEL, "1"}}); }
void FirebaseTracking::TrackingFinish20Level() { Send(N::FINISH_20_LEVEL, {{K::FINISH_20_LEVEL, "1"}}); }
void FirebaseTracking::TrackingGamePlayStart() { Send(N::GAMEPLAY_START, {{K::GAMEPLAY_START, "1"}}); }
void FirebaseTracking::TrackingGamePlayEnd(Text score, Text rank) {
    Send(N::GAMEPLAY_END, {{K::GAMEPLAY_END, "1"}, {K::GAMEPLAY_END_SCORE, score}, {K::USER_RANKING, rank}});
}
// The duration takes the GAMEPLAY_LENGTH key, so the constant marker goes under GAMEPLAY instead.
void FirebaseTracking::TrackingGamePlayLength(Text startScore, Text endScore, Text spendTime) {
    Send(N::GAMEPLAY_LENGTH,
         {{K::START_SCORE, startScore}, {K::END_SCORE, endScore}, {K::GAMEPLAY_LENGTH, spendTime}, {K::GAMEPLAY, "1"}});
}
// The year is read from the clock at sending time, so a score reported just after New Year in UTC
// counts for the new year.
void FirebaseTracking::TrackingBestScoreOfYear(Text bestScore) {
    Send(N::BEST_SCORE_OF_YEAR, {{K::BEST_SCORE_OF_YEAR, bestScore}, {K::YEAR, YearOf(Now())}});
}
void FirebaseTracking::TrackingBestScoreOfMonth(Text bestScore) {
    // The month is sent without its year: "1" stands for January of whichever year the event
    // arrives in.
    Send(N::BEST_SCORE_OF_MONTH, {{K::BEST_SCORE_OF_MONTH, bestScore}, {K::MONTH, MonthOf(Now())}});
}
// The place where the ad was shown travels under STATUS_NAME.
void FirebaseTracking::TrackingInterAds(Text placeAdsShow) {
    Send(N::INTERS_ADS_TRACKING, {{K::INTERS_ADS, "1"}, {K::STATUS_NAME, placeAdsShow}});
}
void FirebaseTracking::TrackingSkipTutorial() { Send(N::SKIP_TUTORIAL, {{K::SKIP_TUTORIAL, "1"}}); }
void FirebaseTracking::TrackingPropRotateUsed() {
    Send(N::PROP_USE, {{K::PROP_USE, "1"}, {K::NAME_OF_PROP, "ROTATE"}});
}
void FirebaseTracking::TrackingLevelUp(Text level) { Send(N::LEVEL_UP, {{K::LEVEL_ID, level}}); }
void FirebaseTracking::TrackingSpendVirtualCurrency(Text spendCoin, Text reason) {
    Send(N::SPEND_VIRTUAL_CURRENCY, {{K::SPEND_COIN, spendCoin}, {K::REASON, reason}});
}
void FirebaseTracking::TrackingEarnVirtualCurrency(Text earnCoin) {
    Send(N::EARN_VIRTUAL_CURRENCY, {{K::EARN_COIN, earnCoin}});
}
void FirebaseTracking::TrackingBackgroundUnlock(Text bgId) {
    Send(N::BACKGROUND_UNLOCK, {{K::BACKGROUND_UNLOCK, "1"}, {K::BACKGROUND_ID, bgId}});
}
void FirebaseTracking::TrackingBackgrouundChange(Text newBgId) {
    Send(N::BACKGROUND_CHANGE, {{K::BACKGROUND_CHANGE, "1"}, {K::NEW_BACKGROUND_ID, newBgId}});
}
// The button events from here on share a pattern: a constant "1" as marker, and SCREEN_NAME to
// tell apart the same button on different screens.
void FirebaseTracking::TrackingShopCoinButtonClick(Text screenName) {
    Send(N::SHOP_COIN_BUTTON, {{K::SHOP_COIN_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingUserProfileButtonClick(Text screenName) {
    Send(N::USER_PROFILE_BUTTON, {{K::USER_PROFILE_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingEditProfileButtonClick(Text screenName) {
    Send(N::EDIT_PROFILE_BUTTON, {{K::EDIT_PROFILE_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingCustomizeButtonClick(Text screenName) {
    Send(N::CUSTOMIZE_BUTTON, {{K::CUSTOMIZE_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingLeaderboardButtonClick(Text screenName) {
    Send(N::LEADERBOARD_BUTTON, {{K::LEADERBOARD_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingMusicButtonClick(Text screenName, Text musicStatus) {
    Send(N::MUSIC_BUTTON, {{K::MUSIC_BUTTON, "1"}, {K::SCREEN_NAME, screenName}, {K::MUSIC_STATUS, musicStatus}});
}
void FirebaseTracking::TrackingMusicSelection(Text musicId) { Send(N::MUSIC_SELECTION, {{K::MUSIC_ID, musicId}}); }
void FirebaseTracking::TrackingVibrationButtonClick(Text screenName) {
    Send(N::VIBRATION_BUTTON, {{K::VIBRATION_STATUS, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingSoundButtonClick(Text screenName, Text soundStatus) {
    Send(N::SOUND_BUTTON, {{K::SOUND_BUTTON, "1"}, {K::SCREEN_NAME, screenName}, {K::SOUND_STATUS, soundStatus}});
}
void FirebaseTracking::TrackingRestartButtonClick(Text screenName) {
    Send(N::RESTART_BUTTON, {{K::RESTART_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
void FirebaseTracking::TrackingReviewButtonClick(Text screenName) {
    Send(N::REVIEW_BUTTON, {{K::REVIEW_BUTTON, "1"}, {K::SCREEN_NAME, screenName}});
}
// The event type is fixed to "CLICK" here, while the interstitial and reward versions below take
// it from the caller.
void FirebaseTracking::TrackingBannerAdStatus() {
    Send(N::BANNER_AD_STATUS, {{K::BANNER_AD, "1"}, {K::EVENT_TYPE, "CLICK"}});
}
void FirebaseTracking::TrackingInterAdStatus(Text eventType) {
    Send(N::INTER_AD_STATUS, {{K::INTER_AD, "1"}, {K::EVENT_TYPE, eventType}});
}
void FirebaseTracking::TrackingRewardAdStatus(Text eventType, Text rewardStatus) {
    Send(N::REWARD_AD_STATUS, {{K::REWARD_AD, "1"}, {K::EVENT_TYPE, eventType}, {K::REWARD_AD_STATUS, rewardStatus}});
}

// Revenue is passed as a double, which the text-only TrackingParam could not carry, so this event
// builds its parameters directly.
void FirebaseTracking::AdsRevenueTracking(Text adUnitId, Text adType, Text countryCode, Text adNetworkName,
                                          Text placement, Text creativeIdentifier, double revenue) {
    AnalyticsService::LogEvent("max_ad_impression", {{"ad_unit_id", adUnitId},
                                                     {"ad_type", adType},
                                                     {"country_code", countryCode},
                                                     {"ad_network_name", adNetworkName},
                                                     {"placement", placement},
                                                     {"creative_identifier", creativeIdentifier},
                                                     {"revenue", revenue}});
}

// The arguments are forwarded as the texts received, flags included; none is parsed or checked.
void FirebaseTracking::TenjinInstallTracking(Text clickedTenjinLink, Text isFirstSession, Text adNetwork,
                                             Text campaignId, Text campaignName, Text adsId) {
    AnalyticsService::LogEvent("tenjin_install", {{"clicked_tenjin_link", clickedTenjinLink},
                                                  {"is_first_session", isFirstSession},
                                                  {"ad_network", adNetwork},
                                                  {"campaign_id", campaignId},
                                                  {"campaign_name", campaignName},
                                                  {"advertising_id", adsId}});
}

}  // namespace Firebase

// Unwraps each Value to the ServiceValue inside it, keeping the order and any repeated names.
void Analytics::CustomEvent(const std::string& name, const Values& values) {
    ServiceParams list;
    for (auto& [k, v] : values) list.emplace_back(k, v.v);
    EngineAnalytics::CustomEvent(name, list);
}
