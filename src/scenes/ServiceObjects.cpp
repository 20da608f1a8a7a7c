// The entry scene's service objects: the start-up components, the remote-config, ad and review
// controllers, the focus hook, the test switch and the cross-promotion panel. They are made
// once per run of the app and survive scene changes.
#include <string>

#include "ads/ApplovinMaxController.h"
#include "ads/RemoteSettings.h"
#include "art/SpriteArt.h"
#include "platform/render/Render.h"
#include "platform/services/ServiceFiles.h"
#include "platform/ui/UI.h"
#include "play/CheckAdsFull.h"
#include "scenes/SceneSettings.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"
#include "services/MoreAppController.h"
#include "services/ServiceStartup.h"
#include "store/Strings.h"

namespace S = ServiceSceneSettings;

namespace {
// Makes a named root object that scene changes leave alone. The name matters for
// "Services.Startup", which BuildEntryServices looks up to see whether it has already run.
GameObject* Survivor(const char* name) {
    GameObject* go = GameObject::Create(name);
    DontDestroyOnLoad(go);
    return go;
}

// Reads the ad settings file and copies the key and the ad unit ids into the controller. Each id
// is asked for by its JSON key together with a kDev constant from the scene settings. This object
// is not passed to DontDestroyOnLoad here, as Survivor's are; it gets its own dontDestroyOnLoad
// flag instead.
void BuildAdController() {
    nlohmann::json ads = ServiceFiles::ReadObject(S::kAdsFile);
    auto setting = [&](const char* key, const char* dev) { return ServiceFiles::Text(ads, key, dev, S::kAdsFile); };
    auto* max = GameObject::Create("ApplovinMaxController")->AddComponent<Vorn::Ad::ApplovinMaxController>();
    max->dontDestroyOnLoad = true;
    max->apiKey = setting("sdk_key", S::kDevSdkKey);
    max->bannerAdUnitId = setting("banner_ad_unit", S::kDevBannerAdUnit);
    max->interstitialAdUnitId = setting("interstitial_ad_unit", S::kDevInterstitialAdUnit);
    max->rewardAdUnitId = setting("rewarded_ad_unit", S::kDevRewardedAdUnit);
    max->mrecAdUnitId = setting("mrec_ad_unit", S::kDevMrecAdUnit);
    max->useBannerAdaptive = S::kUseBannerAdaptive;
    max->mrecPosition = AdViewPosition::Centered;
    max->enableFocusAd = S::kEnableFocusAd;
}

// --- the cross-promotion panel --------------------------------------------------------------
using Kit::MakeImage;
using Kit::MakeText;

// Places by the centre, relative to the parent's centre (canvas units).
void At(Component* c, float x, float y, float w, float h) {
    c->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h});
}

// Builds the whole panel once, hidden, with one row per entry of kMoreApps. The controller sits on
// the canvas and not on the dimmed layer, so it stays active while the panel is switched off.
void BuildMoreAppPanel() {
    GameObject* canvas = UI::CreateCanvas("MoreAppCanvas", S::kMoreAppCanvasOrder);
    canvas->GetComponent<Canvas>()->SetScreenMatchMode(ScreenMatchMode::Expand);  // whole on tall phones
    auto* more = canvas->AddComponent<MoreAppController>();
    more->AppID = S::kMoreAppId;
    more->isLoaded = true;  // the entries are part of the scene

    Image* dim = MakeImage("SmartMoreApp", canvas->transform, ArtId::Solid, Color(0, 0, 0, 0.72f), true);
    dim->rectTransform()->Stretch(0);
    // The controller's handle on the panel: the dimmed layer is the parent of the box and all
    // rows, so switching this one object shows or hides everything.
    more->SmartMoreApp = dim->gameObject;
    // Taken from the table itself, so a new entry adds a row and makes the box taller without
    // other changes.
    const int count = int(sizeof(S::kMoreApps) / sizeof(S::kMoreApps[0]));
    // The 200 is shared out by the row positions below: 170 above the first row for the title, 30
    // between rows and 60 under the last. That is 230 in all, less the one gap that a last row
    // does not need.
    const float boxHeight = 200 + count * (S::kMoreAppRowHeight + 30);
    Image* box = MakeImage("box", dim->transform, ArtId::RoundedSquare, Color::FromRGB(S::kMoreAppBoxColor));
    At(box, 0, 0, S::kMoreAppWidth, boxHeight);
    // The title strip and the close button of every other panel.
    Kit::MakeModalTitle(box->transform, boxHeight, Str::MoreGames);
    Button* close =
        Kit::MakeButton("btnClose", box->transform, "", {SceneSettings::kWarnColor, 50, 30, 10}, ArtId::IconClose);
    Kit::Place(close->gameObject, {1, 1}, {-10, -10}, {110, 110});
    close->onClick.Add(more, &MoreAppController::HideSmartMoreApp);
    Kit::EnlargeHit(close, SceneSettings::kMinHit);

    // Every entry's title, description and GET at the sizes of the others'.
    auto* sameTitles = dim->gameObject->AddComponent<SameTextSize>();
    auto* sameDescriptions = dim->gameObject->AddComponent<SameTextSize>();
    auto* sameGets = dim->gameObject->AddComponent<SameTextSize>();
    for (int i = 0; i < count; ++i) {
        const S::MoreAppEntry& e = S::kMoreApps[i];
        // y grows upward from the box's centre, so this starts at the top edge, skips the 170 of
        // the title, goes half a row down to the row's centre, and then one row and gap further
        // for each entry.
        float y = boxHeight / 2 - 170 - S::kMoreAppRowHeight / 2 - i * (S::kMoreAppRowHeight + 30);
        Image* row = MakeImage(("AdsItem" + std::to_string(i + 1)).c_str(), box->transform, ArtId::RoundedSquare,
                               Color::FromRGB(S::kMoreAppRowColor), true);
        At(row, 0, y, S::kMoreAppWidth - 80, S::kMoreAppRowHeight);
        auto* item = row->gameObject->AddComponent<AdsItem>();
        item->AppStoreUrl = e.storeUrl;
        // The entry's position in kMoreApps, which is also its place in adsItems, as the rows are
        // pushed in table order.
        item->imageindex = i;
        item->isLoaded = true;
        // The row's left edge seen from its centre; -left is the right edge. The picture takes
        // left + 30 to left + 230, so the text can begin at left + 260. GET starts 225 short of
        // the right edge, and the text stops at 240, 15 before it.
        const float left = -(S::kMoreAppWidth - 80) / 2;
        item->AppImage = MakeImage("AppImage", row->transform, ArtId::RoundedSquare, Color::FromRGB(e.color));
        At(item->AppImage, left + 130, 0, 200, 200);
        At(MakeText("initial", item->AppImage->transform, e.initial, 110, Color::FromRGB(0xFFFFFF)), 0, 0, 200, 200);
        // Title and description between the picture and GET, never under it.
        const float textLeft = left + 260, textRight = -left - 240, textWidth = textRight - textLeft;
        item->AppTitle =
            MakeText("AppTitle", row->transform, e.title, 56, Color::FromRGB(0xFFFFFF), TextAnchor::MiddleLeft);
        // The title spans 15 to 95 above the row's centre and the description -125 to 15, so the
        // two boxes meet without overlapping.
        At(item->AppTitle, (textLeft + textRight) / 2, 55, textWidth, 80);
        item->AppDescription = MakeText("AppDescription", row->transform, e.description, 36, Color::FromRGB(0xB8C0DA),
                                        TextAnchor::UpperLeft);
        item->AppDescription->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
        item->AppDescription->SetBalancedWrap(true);
        At(item->AppDescription, (textLeft + textRight) / 2, -55, textWidth, 140);  // three lines, large text too
        item->download =
            MakeImage("download", row->transform, ArtId::RoundedSquare, Color::FromRGB(S::kMoreAppGetColor));
        At(item->download, -left - 125, 0, 200, 90);
        Text* get = MakeText("get", item->download->transform, Str::Get, 44, Color::FromRGB(0xFFFFFF));
        // The text box is 20 narrower than the button, which keeps the word off the rounded ends.
        At(get, 0, 0, 200 - 20, 90);
        sameTitles->Add(item->AppTitle);
        sameDescriptions->Add(item->AppDescription);
        sameGets->Add(get);
        Image* loading = MakeImage("Loading", row->transform, ArtId::Ring, Color::FromRGB(0xFFFFFF, 0.8f));
        At(loading, 0, 0, 90, 90);
        item->Loading = loading->gameObject;
        // The button is on the row itself, so a press on the row opens the entry and GET needs no
        // handler of its own.
        row->gameObject->AddComponent<Button>()->onClick.Add(item, &AdsItem::ImageClick);
        more->adsItems.push_back(item);
    }
    // Hidden only after everything is built and linked.
    dim->gameObject->SetActive(false);
}
}  // namespace

// Makes the service objects on the entry scene's first build and returns at once on later ones.
// The start-up object serves as the marker because it survives scene changes; without the check,
// each return to the entry scene would add a second set of services. The search includes inactive
// objects, so a switched-off marker still counts.
void BuildEntryServices() {
    if (GameObject::FindIncludingInactive("Services.Startup")) return;  // made once per run

    GameObject* startup = Survivor("Services.Startup");
    auto* suite = startup->AddComponent<TestSuilt>();
    suite->logEnabled = S::kLogEnabled;

    // Registered before the dependency check completes, so the start-up finds it.
    auto* remote = GameObject::Create("FirebaseRemoteConfigController")->AddComponent<FirebaseRemoteConfigController>();
    remote->dontDestroyOnLoad = true;
    auto* review = GameObject::Create("InAppReviewController")->AddComponent<InAppReviewController>();
    review->dontDestroyOnLoad = true;
    BuildAdController();

    // Made before the initializer, which is given a pointer to it.
    auto* push = startup->AddComponent<FirebasePush>();
    startup->AddComponent<FirebaseInitializer>()->remoteNotification = push;
    startup->AddComponent<FacebookInit>();
    startup->AddComponent<DeepLinkHandler>();
    Survivor("CheckAdsFull")->AddComponent<CheckAdsFull>();

    BuildMoreAppPanel();
}

// Clears shared values only and destroys no object: while "Services.Startup" is alive,
// BuildEntryServices still makes nothing new. ResetGameStatics calls this and resets
// MoreAppController::instance itself.
void ResetServiceStatics() {
    // Drops the registered callback, so nothing from the previous run is called when the SDK
    // reports in again.
    Vorn::Ad::ApplovinMaxController::onSdkInitialized = nullptr;
    FirebaseInitializer::DependencyStatus = DependencyStatus{};
    MoreAppController::isShowing = false;
    TestMoreApp::isShowedMoreAppInHome = false;
}
