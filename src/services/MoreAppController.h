#pragma once
// The cross-promotion panel: other apps' pictures, titles and descriptions; a tap opens the
// app's store page. Opening, closing and taps are reported to the engine's analytics. While
// the panel is really on screen the play screen's back key closes it.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Image;
class Text;

// One entry of the panel.
class AdsItem : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("Loading", Loading);
        w.Need("download", download);
        w.Need("AppImage", AppImage);
        w.Need("AppTitle", AppTitle);
        w.Need("AppDescription", AppDescription);
    }
    GameObject* Loading = nullptr;
    Image* download = nullptr;
    Image* AppImage = nullptr;
    std::string AppStoreUrl;  // empty: the entry ignores taps
    Text* AppTitle = nullptr;
    Text* AppDescription = nullptr;
    int32_t imageindex = 0;
    bool isLoaded = false;
    bool isdone = false;

    void ImageClick();
    void Update() override;
};

class MoreAppController : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("SmartMoreApp", SmartMoreApp); }
    static inline Weak<MoreAppController> instance;
    GameObject* SmartMoreApp = nullptr;  // the panel; active while shown
    std::string AppID;
    std::vector<AdsItem*> adsItems;
    bool isLoaded = false;
    static inline bool isShowing = false;
    // Host is a setting; nothing requests it here (the entries are part of the scene).
    static constexpr const char* kUrlPath = "/product/index.php/Global_advertise/get_android_ad";
    static inline std::string Url = std::string("https://promo.example.invalid") + kUrlPath;

    void Awake() override;
    void OnDestroy() override;
    void ShowSmartMoreApp();
    void HideSmartMoreApp();

private:
    int backStatusBefore_ = 0;  // the back key's status before the panel opened
};

// Opens the panel on request and handles the back key around its view.
class TestMoreApp : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("moreAppView", moreAppView); }
    static inline bool isShowedMoreAppInHome = false;
    GameObject* moreAppView = nullptr;
    bool allowMoreAppAppearManyTime = false;

    void Update() override;
    void ShowMoreApp();
};
