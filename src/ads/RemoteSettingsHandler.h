#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Object.h"

// Values of the engine's remote settings: twenty keys, each kept in the field of its name.
// A scene component; other parts read the latest one made.
class RemoteSettingsHandler : public Component {
public:
    static inline Weak<RemoteSettingsHandler> remoteSettingsHandler;

    int32_t inters_ads_before_ratio = 50;
    int32_t inters_ads_after_ratio = 50;
    bool display_home_ads = true;
    bool display_banner_ads = true;
    bool display_interstitial_ads = true;
    bool display_video_ads = true;
    // The ad identifiers start at built-in development values of the usual forms.
    std::string admob_banner_id = "ca-app-pub-0000000000000000/0000000001";
    std::string admob_interstitial_id = "ca-app-pub-0000000000000000/0000000002";
    std::string fan_banner_id = "000000000000001_000000000000001";
    std::string fan_interstitial_id = "000000000000001_000000000000002";
    float delay_interstital_time = 5.0f;
    int32_t admob_banner_ratio = 50;
    int32_t fan_banner_ratio = 50;
    int32_t admob_interstitial_ratio = 50;
    int32_t fan_interstitial_ratio = 50;
    int32_t ball_bonus = 0;
    int32_t admob_ratio = 50;
    int32_t richadx_ratio = 50;
    std::string richadx_banner_id = "/000000001/000000000000001";
    std::string richadx_interstitial_id = "/000000001/000000000000002";

    void Awake() override { remoteSettingsHandler = this; }
    void Start() override;
    void OnDestroy() override;
    // Reads every key again; an absent key keeps the field (ball_bonus falls to 0, the
    // display flags to true).
    void HandleRemoteUpdate();

private:
    int subscription_ = 0;
};
