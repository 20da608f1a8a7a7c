/*
 * Generates the event and key enums from macro lists, so that each name is written once and serves
 * both as the enum member and as the text sent. The FirebaseTracking operations pair keys with
 * values as TrackingParam and send them through TrackingHelper. Analytics and Tenjin stand beside
 * this and take free-form names, which the compiler cannot check against a list. The functions are
 * static or free, so no object has to be created first.
 */
#pragma once
// The game's analytics vocabulary: event names and parameter keys (sent by their member
// names), the helper that sends one event, and one operation per event.
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace Firebase {

// The lists keep their hand-made layout (the formatter cannot settle on one for them).
// clang-format off
#define BV_TRACKING_NAMES(X)                                                                                \
    X(GAMEPLAY_START) X(GAMEPLAY_END) X(GAMEPLAY_LENGTH) X(BEST_SCORE_OF_MONTH) X(BEST_SCORE_OF_YEAR)        \
    X(INTERS_ADS_TRACKING) X(SKIP_TUTORIAL) X(BANNER_AD_STATUS) X(INTER_AD_STATUS) X(REWARD_AD_STATUS)       \
    X(PROP_USE) X(LEVEL_UP) X(SPEND_VIRTUAL_CURRENCY) X(EARN_VIRTUAL_CURRENCY) X(BACKGROUND_UNLOCK)          \
    X(BACKGROUND_CHANGE) X(SHOP_COIN_BUTTON) X(USER_PROFILE_BUTTON) X(EDIT_PROFILE_BUTTON) X(CUSTOMIZE_BUTTON) \
    X(LEADERBOARD_BUTTON) X(MUSIC_BUTTON) X(MUSIC_SELECTION) X(VIBRATION_BUTTON) X(SOUND_BUTTON)             \
    X(RESTART_BUTTON) X(REVIEW_BUTTON) X(LEVEL_LENGTH) X(FINISH_3_LEVEL) X(FINISH_5_LEVEL) X(FINISH_10_LEVEL) \
    X(FINISH_15_LEVEL) X(FINISH_20_LEVEL)

// Adding an entry creates both the member and its text. Renaming one also changes the key that is
// sent, so reports that look for the old key no longer match.
#define BV_TRACKING_KEYS(X)                                                                                    \
    X(GAMEPLAY_START) X(GAMEPLAY_END) X(GAMEPLAY_END_SCORE) X(USER_RANKING) X(START_SCORE) X(END_SCORE)         \
    X(GAMEPLAY_LENGTH) X(GAMEPLAY) X(BEST_SCORE_OF_MONTH) X(MONTH) X(BEST_SCORE_OF_YEAR) X(YEAR) X(INTERS_ADS)  \
    X(STATUS_NAME) X(SKIP_TUTORIAL) X(BANNER_AD) X(EVENT_TYPE) X(INTER_AD) X(REWARD_AD) X(REWARD_AD_STATUS)     \
    X(PROP_USE) X(NAME_OF_PROP) X(LEVEL_ID) X(SPEND_COIN) X(REASON) X(EARN_COIN) X(BACKGROUND_UNLOCK)           \
    X(BACKGROUND_ID) X(BACKGROUND_CHANGE) X(NEW_BACKGROUND_ID) X(SHOP_COIN_BUTTON) X(SCREEN_NAME)               \
    X(USER_PROFILE_BUTTON) X(EDIT_PROFILE_BUTTON) X(CUSTOMIZE_BUTTON) X(LEADERBOARD_BUTTON) X(MUSIC_BUTTON)     \
    X(MUSIC_STATUS) X(MUSIC_ID) X(VIBRATION_STATUS) X(SOUND_BUTTON) X(SOUND_STATUS) X(RESTART_BUTTON)           \
    X(REVIEW_BUTTON) X(LEVEL_LENGTH) X(LEVEL_UP) X(LEVEL_MODE) X(FINISH_3_LEVEL) X(FINISH_5_LEVEL)              \
    X(FINISH_10_LEVEL) X(FINISH_15_LEVEL) X(FINISH_20_LEVEL)

// clang-format on

#define BV_MEMBER(n) n,
// Members get no explicit values, so they number from 0 in list order, which is what lets NameOf
// use them as table indexes.
enum class TrackingName { BV_TRACKING_NAMES(BV_MEMBER) };
// Both enums must be scoped: GAMEPLAY_START, LEVEL_UP and others occur in both lists and would
// clash as plain enumerators.
enum class TrackingKey { BV_TRACKING_KEYS(BV_MEMBER) };
#undef BV_MEMBER

// The member's name as it goes on the wire ("LEVEL_LENGTH").
const char* NameOf(TrackingName n);
// The argument's enum type selects the overload, and with it the table.
const char* NameOf(TrackingKey k);

// The value is text, so callers format numbers first. Being an aggregate, it can be written in
// place as a braced key and value.
struct TrackingParam {
    TrackingKey key;
    std::string value;
};

class TrackingHelper {
public:
    // Sends one event, translating the name and the keys to text; the values go out unchanged.
    static void TrackingEvent(TrackingName name, const std::vector<TrackingParam>& param);
};

// One static call per event, so callers need not know which keys belong to it. Text is a const
// reference, so a literal can be passed: its temporary string lives until the call returns.
class FirebaseTracking {
public:
    using Text = const std::string&;
    // No unit is attached to spentTime, so callers must agree on one for the reports to be
    // comparable.
    static void TrackingLevelLength(Text spentTime, Text level);
    static void TrackingFinish3Level();
    static void TrackingFinish5Level();
    static void TrackingFinish10Level();
    static void TrackingFinish15Level();
    static void TrackingFinish20Level();
    static void TrackingGamePlayStart();
    static void TrackingGamePlayEnd(Text score, Text rank);
    static void TrackingGamePlayLength(Text startScore, Text endScore, Text spendTime);
    // The caller gives only the score; the year, like the month in the next call, comes from the
    // device's clock.
    static void TrackingBestScoreOfYear(Text bestScore);
    static void TrackingBestScoreOfMonth(Text bestScore);
    static void TrackingInterAds(Text placeAdsShow);
    static void TrackingSkipTutorial();
    static void TrackingPropRotateUsed();
    static void TrackingLevelUp(Text level);
    static void TrackingSpendVirtualCurrency(Text spendCoin, Text reason);
    static void TrackingEarnVirtualCurrency(Text earnCoin);
    static void TrackingBackgroundUnlock(Text bgId);
    static void TrackingBackgrouundChange(Text newBgId);
    static void TrackingShopCoinButtonClick(Text screenName);
    static void TrackingUserProfileButtonClick(Text screenName);
    static void TrackingEditProfileButtonClick(Text screenName);
    static void TrackingCustomizeButtonClick(Text screenName);
    static void TrackingLeaderboardButtonClick(Text screenName);
    static void TrackingMusicButtonClick(Text screenName, Text musicStatus);
    static void TrackingMusicSelection(Text musicId);
    static void TrackingVibrationButtonClick(Text screenName);
    static void TrackingSoundButtonClick(Text screenName, Text soundStatus);
    static void TrackingRestartButtonClick(Text screenName);
    static void TrackingReviewButtonClick(Text screenName);
    static void TrackingBannerAdStatus();
    static void TrackingInterAdStatus(Text eventType);
    static void TrackingRewardAdStatus(Text eventType, Text rewardStatus);
    // Unlike the other operations, it takes a number: revenue is not converted to text.
    static void AdsRevenueTracking(Text adUnitId, Text adType, Text countryCode, Text adNetworkName, Text placement,
                                   Text creativeIdentifier, double revenue);
    static void TenjinInstallTracking(Text clickedTenjinLink, Text isFirstSession, Text adNetwork, Text campaignId,
                                      Text campaignName, Text adsId);
    // The current UTC month (1 to 12) and year, in decimal; `now` in seconds since 1970.
    static std::string MonthOf(long long now);
    // Depends only on its argument, not on the clock: 0 gives "1970".
    static std::string YearOf(long long now);
};

}  // namespace Firebase

// The engine's own analytics: named custom events with an optional map of values
// (integers or texts), sent in the order given.
class Analytics {
public:
    // Its constructors are implicit so that a call can list plain values in braces. An int is
    // widened to 64 bits. The const char* form is needed because a literal would otherwise take
    // two user-defined conversions in a row, which C++ does not do implicitly; s must not be null.
    struct Value {
        ServiceValue v;
        Value(int i) : v(int64_t(i)) {}              // NOLINT
        Value(const std::string& s) : v(s) {}        // NOLINT
        Value(const char* s) : v(std::string(s)) {}  // NOLINT
    };
    using Values = std::vector<std::pair<std::string, Value>>;
    // Without values, the event goes out with an empty list.
    static void CustomEvent(const std::string& name, const Values& values = {});
};

// The attribution SDK's events, by name.
class Tenjin {
public:
    // Carries the name alone; there is no place for parameters.
    static void SendEvent(const std::string& name) { AttributionService::SendEvent(name); }
};
