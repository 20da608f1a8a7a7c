/*
 * Copies remote settings into the component's fields, once at start and again on each Updated
 * event of the service. The event's callback captures this object, so the id kept from Start has
 * to be given back in OnDestroy, or a later update would write into a destroyed component.
 */
#include "ads/RemoteSettingsHandler.h"

#include "platform/services/RemoteConfig.h"

void RemoteSettingsHandler::Start() {
    subscription_ = RemoteSettingsService::Updated.Add([this] { HandleRemoteUpdate(); });
    // Reads at once too, so the fields do not stay at their built-in values until an update
    // happens to arrive.
    HandleRemoteUpdate();
}

void RemoteSettingsHandler::OnDestroy() {
    if (subscription_) RemoteSettingsService::Updated.Remove(subscription_);
    subscription_ = 0;
    // A newer handler may have taken the shared pointer in its Awake, so only the handler it still
    // names clears it.
    if (remoteSettingsHandler.get() == this) remoteSettingsHandler.reset();
}

void RemoteSettingsHandler::HandleRemoteUpdate() {
    using R = RemoteSettingsService;
    display_home_ads = R::GetBool("display_home_ads", true);
    display_banner_ads = R::GetBool("display_banner_ads", true);
    display_interstitial_ads = R::GetBool("display_interstitial_ads", true);
    display_video_ads = R::GetBool("display_video_ads", true);
    admob_banner_id = R::GetString("admob_banner_id", admob_banner_id);
    admob_interstitial_id = R::GetString("admob_interstitial_id", admob_interstitial_id);
    fan_banner_id = R::GetString("fan_banner_id", fan_banner_id);
    fan_interstitial_id = R::GetString("fan_interstitial_id", fan_interstitial_id);
    // The field is its own fallback: after an update that sent 8, one without the key leaves 8,
    // not the initial 5.
    delay_interstital_time = R::GetFloat("delay_interstital_time", delay_interstital_time);
    admob_banner_ratio = R::GetInt("admob_banner_ratio", admob_banner_ratio);
    fan_banner_ratio = R::GetInt("fan_banner_ratio", fan_banner_ratio);
    admob_interstitial_ratio = R::GetInt("admob_interstitial_ratio", admob_interstitial_ratio);
    fan_interstitial_ratio = R::GetInt("fan_interstitial_ratio", fan_interstitial_ratio);
    ball_bonus = R::GetInt("ball_bonus", 0);
    admob_ratio = R::GetInt("admob_ratio", admob_ratio);
    richadx_ratio = R::GetInt("richadx_ratio", richadx_ratio);
    richadx_banner_id = R::GetString("richadx_banner_id", richadx_banner_id);
    richadx_interstitial_id = R::GetString("richadx_interstitial_id", richadx_interstitial_id);
    inters_ads_before_ratio = R::GetInt("inters_ads_before_ratio", inters_ads_before_ratio);
    inters_ads_after_ratio = R::GetInt("inters_ads_after_ratio", inters_ads_after_ratio);
}
