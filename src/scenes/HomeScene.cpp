// The home scene (build index 2, named "Start"): title, the level list, the Play button, the
// settings panel, the quit confirmation and the loading panel that opens the play scene.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/SpriteArt.h"
#include "modes/ModeLaunch.h"
#include "pieces/ControlSound.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "scenes/ModeScreens.h"
#include "scenes/PanelOnStart.h"
#include "scenes/PlayPanels.h"
#include "scenes/SceneSettings.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenArt.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiKit.h"
#include "screens/LanguageSetting.h"
#include "screens/SettingPause.h"
#include "screens/StartGame.h"
#include "services/MoreAppController.h"
#include "store/AccessOptions.h"
#include "store/GameConfig.h"

namespace S = SceneSettings;
using namespace Kit;

namespace {

// The pulsing glow behind the newest unlocked level.
class Pulse final : public Component {
public:
    // The image to pulse, set by BuildRow right after the component is added; while it is null
    // only the scale moves.
    Image* img = nullptr;
    float period = 1.2f;
    void Update() override {
        // Unscaled time keeps the glow pulsing when the game's time scale is 0.
        t_ += Time::unscaledDeltaTime;
        // Maps the sine from -1..1 to 0..1. A quarter of the way through a period, at 0.3 s of
        // 1.2, k is 1: alpha 0.8 and scale 1.06. At k = 0 they are 0.35 and 1.
        float k = 0.5f + 0.5f * std::sin(t_ / period * 2 * Mathf::PI);
        if (img) img->SetAlpha(0.35f + 0.45f * k);
        float s = 1.0f + 0.06f * k;
        transform->SetLocalScale({s, s, 1});
    }

private:
    float t_ = 0;
};

// A tap on a locked level: the tile shakes and a short dull sound plays (the button itself
// stays disabled and never clicks).
class LockedTap final : public UIBehaviour {
public:
    Button* button = nullptr;
    Transform* tile = nullptr;  // what shakes
    bool HandlesPress() const override { return true; }
    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEventData&) override {
        if (!button || button->interactable()) return;
        if (auto* s = ControlSound::instance()) s->PlaySoundLocked();
        if (!AccessOptions::motionReduced) t_ = kSeconds;  // the sound alone with reduce motion
    }
    void Update() override {
        if (t_ <= 0 || !tile) return;
        t_ = std::max(0.0f, t_ - Time::unscaledDeltaTime);
        const float k = t_ / kSeconds;  // 1 at the tap, 0 at rest
        Vector3 p = tile->localPosition();
        tile->SetLocalPosition({kAmplitude * k * std::sin((1 - k) * kSwings * 2 * Mathf::PI), p.y, p.z});
    }
    bool shaking() const { return t_ > 0; }

private:
    static constexpr float kSeconds = 0.35f;  // the shake's length
    static constexpr float kAmplitude = 18;   // canvas units at its start
    static constexpr float kSwings = 3.5f;
    float t_ = 0;
};

// The boss mark of every 25th level's tile, shown while the tile shows such a level.
class BossMark final : public Component {
public:
    SelectLevel* level = nullptr;
    GameObject* mark = nullptr;
    void LateUpdate() override {
        if (level && mark) mark->SetActive(S::IsBossLevel(level->shownLevel()));
    }
};

// Brings the newest unlocked level back into view: shown while the list has been scrolled
// well away from it, its arrow pointing the way; a tap glides the list there.
class ScrollToNewest final : public Component {
public:
    DynamicScrollView* list = nullptr;
    ScrollRect* scroll = nullptr;
    GameObject* button = nullptr;
    RectTransform* arrow = nullptr;
    void Go() {
        if (auto* s = ControlSound::instance()) s->PlaySoundButton();
        if (scroll) scroll->StopMovement();
        gliding_ = true;
    }
    void LateUpdate() override {
        if (!list || !button) return;
        const float target = list->LevelPlayingOffset(), now = list->scrollOffset();
        if (gliding_) {
            // Ease toward the newest level; a drag of the list takes over.
            const float step = std::max(kMinSpeed * Time::unscaledDeltaTime, std::fabs(target - now) * kEase);
            float next = std::fabs(target - now) <= step ? target : now + (target > now ? step : -step);
            if (scroll && scroll->dragging()) next = now;
            list->SetScrollOffset(next);
            gliding_ = next != target && !(scroll && scroll->dragging());
        }
        const bool away = std::fabs(target - list->scrollOffset()) > kAwayRows * list->itemSize();
        button->SetActive(away || gliding_);
        if (arrow) arrow->transform->SetLocalRotation(target > list->scrollOffset() ? 90 : -90);
    }

private:
    static constexpr float kEase = 0.18f;     // share of the way covered each frame
    static constexpr float kMinSpeed = 1500;  // canvas units a second, at least
    static constexpr float kAwayRows = 3;     // shown once the newest level is this many rows off
    bool gliding_ = false;
};

// A level chosen on the command line goes straight to the play scene.
class OpenPlayScene final : public Component {
public:
    void Start() override { SceneManager::LoadScene(S::kPlayScene); }
};

// A row of the list: a path across it, the links to the next row, five level buttons.
GameObject* BuildRow(GameObject* panelLoading) {
    GameObject* row = UI::CreateElement("row", nullptr);
    auto* rt = row->GetComponent<RectTransform>();
    rt->Place({0, 0}, {1, 0}, {0, 0}, {0, S::kLevelRowHeight});
    rt->SetPivot({0.5f, 0});
    auto* item = row->AddComponent<DynamicScrollViewItemExample>();
    const float span = 4 * S::kLevelPitch;
    Image* path = MakeRound("path", row->transform, Rgb(S::kPathColor), 16);
    PlaceCentre(path->gameObject, 0, 0, span, 32);
    for (int side = 0; side < 2; ++side) {
        // Only across the gap between the rows: rows are drawn in any order as the list
        // recycles them, so a link never reaches under (or over) the next row's tile.
        Image* link = MakeRound(side ? "linkLeft" : "linkRight", row->transform, Rgb(S::kPathColor), 16);
        PlaceCentre(link->gameObject, (side ? -span : span) / 2, S::kLevelRowHeight / 2, 32,
                    S::kLevelRowHeight - S::kLevelTile);
        (side ? item->linkLeft : item->linkRight) = link->gameObject;
    }
    for (int i = 0; i < 5; ++i) {
        float x = -span / 2 + float(i) * S::kLevelPitch;
        GameObject* slot = UI::CreateElement("level" + std::to_string(i), row->transform);
        PlaceCentre(slot, x, 0, S::kLevelTile, S::kLevelTile);
        auto* sl = slot->AddComponent<SelectLevel>();
        Image* glow = MakeImage("effect", slot->transform, ArtId::Glow, Rgb(S::kAccent, 0.7f));
        PlaceCentre(glow->gameObject, 0, 0, S::kLevelTile * 1.75f, S::kLevelTile * 1.75f);
        glow->gameObject->AddComponent<Pulse>()->img = glow;
        sl->effect = glow->gameObject;
        Button* b = MakeButton("button", slot->transform, "", {S::kTileColor, 60, 40, 12});
        b->gameObject->GetComponent<RectTransform>()->Stretch(0);
        b->onClick.Add(sl, &SelectLevel::Level);
        sl->button = b;
        Transform* face = b->transform->GetChild(0);
        sl->txtLevel = MakeText("txtLevel", face, "1", 62, Rgb(S::kTextColor));
        sl->txtLevel->rectTransform()->Place({0, 0.5f}, {1, 1}, {0, -6}, {0, 0});
        for (int k = 0; k < 3; ++k) {
            Image* star = MakeImage("star" + std::to_string(k), face, GoldStar(), Color::white());
            star->SetPreserveAspect(true);
            float dy = k == 1 ? 36 : 30;
            star->rectTransform()->Place({0.5f, 0}, {0.5f, 0}, {float(k - 1) * 44, dy}, {42, 42});
            sl->stars.push_back(star);
        }
        sl->starOn = GoldStar();
        sl->starOff = SpriteArt::Get(ArtId::StarUnlit);
        Image* lock = MakeImage("imgLock", face, ArtId::Lock, Rgb(0xc9d1ea));
        lock->SetPreserveAspect(true);
        lock->rectTransform()->Place({0.5f, 0}, {0.5f, 0}, {0, 38}, {50, 50});
        sl->imgLock = lock;
        // Every 25th level is a boss: a red badge over the tile's top edge.
        Image* boss = MakeRound("boss", b->transform, Rgb(S::kBossColor), 18);
        Place(boss->gameObject, {0.5f, 1}, {0, 12}, {120, 40});
        Text* bossText = MakeText("label", boss->transform, Str::Boss, 28, Rgb(S::kTextColor));
        bossText->rectTransform()->Stretch(4);
        auto* bossMark = slot->AddComponent<BossMark>();
        bossMark->level = sl;
        bossMark->mark = boss->gameObject;
        auto* lockedTap = b->gameObject->AddComponent<LockedTap>();
        lockedTap->button = b;
        lockedTap->tile = b->transform;
        sl->panelLoading = panelLoading;
        item->selectLevel.push_back(sl);
    }
    return row;
}

// The locked look: a level button's face colour follows its lock.
class TileLook final : public Component {
public:
    // The three fields are filled by BuildRowWithLook. A missing lip or label is skipped, while a
    // missing level, face or lock image leaves the tile as it is.
    SelectLevel* level = nullptr;
    Image* face = nullptr;
    Image* lip = nullptr;
    // LateUpdate comes after the frame's Update calls, so a lock switched there is seen in the
    // same frame. Polling the lock means that whoever shows or hides it need not know about the
    // colours.
    void LateUpdate() override {
        if (!level || !face || !level->imgLock) return;
        bool locked = level->imgLock->gameObject->activeSelf();
        Color c = Rgb(locked ? S::kTileLocked : S::kTileColor);
        face->SetColor(c);
        // The lip is the face colour at 55 percent, so it stays a darker shade of the same hue in
        // both states.
        if (lip) lip->SetColor(Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1));
        if (level->txtLevel) level->txtLevel->SetColor(Rgb(locked ? S::kDimTextColor : S::kTextColor));
    }
};

// Both the list's prototype and its template go through here, so that the rows look alike
// whichever of them they come from.
GameObject* BuildRowWithLook(GameObject* panelLoading) {
    GameObject* row = BuildRow(panelLoading);
    for (SelectLevel* sl : row->GetComponent<DynamicScrollViewItemExample>()->selectLevel) {
        auto* look = sl->gameObject->AddComponent<TileLook>();
        look->level = sl;
        // The face image is on the button's first child, the lip image on the button object
        // itself; swapping the two would shade the wrong part.
        look->face = sl->button->transform->GetChild(0)->gameObject->GetComponent<Image>();
        look->lip = sl->button->gameObject->GetComponent<Image>();
    }
    return row;
}

GameObject* LoadingPanel(Transform* root, Str caption) {
    Image* back = MakeImage("panelLoading", root, ArtId::Solid, Rgb(S::kHomeBottom), true);
    back->rectTransform()->Stretch(0);
    Image* fade = MakeImage("fade", back->transform, ScreenArt::VerticalFade(), Rgb(S::kHomeTop));
    fade->rectTransform()->Place({0, 0.3f}, {1, 1}, {0, 0}, {0, 0});
    Text* t = MakeText("caption", back->transform, caption, 64, Rgb(S::kDimTextColor));
    PlaceCentre(t->gameObject, 0, -40, 800, 100);
    Text* title = MakeText("title", back->transform, Str::GameTitle, 110, Rgb(S::kTextColor));
    PlaceCentre(title->gameObject, 0, 120, 1000, 160);
    back->gameObject->AddComponent<Loading>()->sceneBtn = false;
    return back->gameObject;
}

}  // namespace

namespace Screens {
// A camera that clears to the home colour and a canvas on which the whole 1080 x 1920 area
// always shows (taller screens get more room); returns the canvas.
Transform* CameraAndCanvas() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    // Set back along z, so that objects at z 0 lie in front of the camera.
    camGo->transform->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(S::kCameraSize);
    cam->SetBackgroundColor(Rgb(S::kHomeBottom));
    GameObject* canvas = UI::CreateCanvas("Canvas");
    canvas->GetComponent<Canvas>()->SetScreenMatchMode(ScreenMatchMode::Expand);
    return canvas->transform;
}

// The backdrop of the home screens: navy fading to the board's black, with a few bricks
// drifting in the dark.
void HomeBackdrop(Transform* root) {
    Image* base = MakeImage("backdrop", root, ArtId::Solid, Rgb(S::kHomeBottom));
    base->rectTransform()->Stretch(0);
    Image* fade = MakeImage("fade", root, ScreenArt::VerticalFade(), Rgb(S::kHomeTop));
    fade->rectTransform()->Place({0, 0.25f}, {1, 1}, {0, 0}, {0, 0});
    struct Deco {
        float x, y, size, angle;
        int color;
    };
    const Deco decos[] = {{0.08f, 0.93f, 90, 18, 0}, {0.9f, 0.9f, 70, -24, 1},   {0.16f, 0.74f, 54, 40, 4},
                          {0.86f, 0.7f, 100, 12, 7}, {0.05f, 0.45f, 60, -30, 2}, {0.95f, 0.4f, 64, 28, 5}};
    for (const Deco& d : decos) {
        Image* b = MakeRound("deco", root, TemplateSettings::kBrickColors[d.color], 14);
        b->SetAlpha(0.16f);
        Place(b->gameObject, {d.x, d.y}, {0, 0}, {d.size, d.size});
        b->transform->SetLocalRotation(d.angle);
    }
}
}  // namespace Screens

void BuildHomeScene() {
    Transform* root = Screens::CameraAndCanvas();
    Screens::HomeBackdrop(root);

    GameObject* services = GameObject::Create("Services");
    services->AddComponent<MoreAppController>();

    // Title.
    Text* brick = MakeText("titleBrick", root, Str::TitleBrick, 150, Rgb(S::kTextColor));
    Place(brick->gameObject, {0.5f, 1}, {0, -200}, {900, 170});
    Text* volley = MakeText("titleVolley", root, Str::TitleVolley, 150, Rgb(S::kAccent));
    Place(volley->gameObject, {0.5f, 1}, {0, -350}, {900, 170});

    // The level list: rows climb from the bottom of the view.
    GameObject* view = UI::CreateElement("LevelList", root);
    view->GetComponent<RectTransform>()->Place({0, 0}, {1, 1}, {0, (S::kHomeListBottom - S::kHomeListTop) / 2},
                                               {0, -(S::kHomeListBottom + S::kHomeListTop)});
    Image* viewImg = view->AddComponent<Image>();
    viewImg->SetColor(Color(1, 1, 1, 0));  // catches drags between the buttons
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetMovementType(MovementType::Unrestricted);
    GameObject* content = UI::CreateElement("Content", view->transform);
    auto* contentRt = content->GetComponent<RectTransform>();
    contentRt->Place({0, 0}, {1, 0}, {0, 0}, {0, 0});
    contentRt->SetPivot({0.5f, 0});
    scroll->SetContent(contentRt);
    // The list's top edge fades into the backdrop under the title: a row scrolled up goes out of
    // sight softly instead of being cut. Its colour is the backdrop's there (the backdrop's fade
    // covers the top three quarters of a 1920-unit canvas; a taller one differs unseen).
    const float shade = 1 - S::kHomeListTop / (0.75f * 1920);
    Image* edge = MakeImage("ListTopFade", root, ScreenArt::VerticalFade(),
                            Color::Lerp(Rgb(S::kHomeBottom), Rgb(S::kHomeTop), shade));
    edge->rectTransform()->Place({0, 1}, {1, 1}, {0, -S::kHomeListTop - S::kHomeListFade / 2}, {0, S::kHomeListFade});

    // Play.
    Button* play = MakeButton("ButtonPlay", root, Str::Play, {S::kGoColor, 84, 60, 18}, ArtId::IconPlay);
    Place(play->gameObject, {0.5f, 0}, {0, S::kBannerStrip + 40 + 95}, {640, 190});  // clear of the banner

    // Settings gear, top left.
    Button* gear = MakeButton("ButtonSetting", root, "", {S::kButtonAltColor, 70, 34, 10});
    Place(gear->gameObject, {0, 1}, {100, -100}, {130, 130});
    Image* gearIcon = MakeImage("icon", gear->transform->GetChild(0), ScreenArt::Gear(), Rgb(S::kTextColor));
    gearIcon->rectTransform()->Stretch(26);

    Text* version = MakeText("txtVersion", root, "", 30, Rgb(S::kDimTextColor), TextAnchor::MiddleRight);
    Place(version->gameObject, {1, 1}, {-190, -50}, {340, 50});
    version->gameObject->AddComponent<ApplicationVersion>()->versionTxt = version;

    auto* startGame = root->gameObject->AddComponent<StartGame>();
    startGame->urlMoregame = S::kMoreGamesLink;
    StartGame::storeLink = S::kStoreLink;
    SettingsPanel settingsPanel = BuildSettingsPanel(root, startGame);
    GameObject* settings = settingsPanel.panel;
    Button* howBtn = settingsPanel.howToPlay;
    PanelSettingMove* slide = settingsPanel.slide;
    Transform* box = nullptr;
    gear->onClick.Add([settings] {
        if (auto* s = ControlSound::instance()) s->PlaySoundButton();
        settings->SetActive(true);
    });

    // How to play, over the settings panel.
    GameObject* how = BuildHowToPlay(root, nullptr);
    how->AddComponent<BackLayerStart>()->status = StartBackStatus::kHowToPlay;
    StartGame::homeHowToPlay = how->GetComponent<HowtoPlay>();
    howBtn->onClick.Add([how] {
        if (auto* s = ControlSound::instance()) s->PlaySoundButton();
        how->SetActive(true);
    });

    // Quit confirmation.
    GameObject* quit = MakeModal("panelOutGame", root, 800, 620, box, S::kPanelColor);
    MakeModalTitle(box, 620, Str::Quit);
    Text* ask = MakeText("question", box, Str::LeaveGame, 60, Rgb(S::kTextColor));
    PlaceCentre(ask->gameObject, 0, 40, 700, 100);
    auto* outGame = quit->AddComponent<OutGame>();
    Button* yes = MakeButton("ButtonYes", box, Str::Yes, {S::kWarnColor, 56, 34, 12});
    PlaceCentre(yes->gameObject, -180, -170, 300, 130);
    yes->onClick.Add(outGame, &OutGame::ButtonYes);
    Button* no = MakeButton("ButtonNo", box, Str::No, {S::kButtonColor, 56, 34, 12});
    PlaceCentre(no->gameObject, 180, -170, 300, 130);
    no->onClick.Add(outGame, &OutGame::ButtonNo);

    // Asked before a level from the list replaces a saved game in progress.
    const float askHeight = 700;
    GameObject* replay = MakeModal("panelConfirmReplay", root, 860, askHeight, box, S::kPanelColor);
    MakeModalTitle(box, askHeight, Str::Replay);
    auto* confirm = replay->AddComponent<ConfirmReplay>();
    ConfirmReplay::instance = confirm;
    replay->AddComponent<BackLayerStart>()->status = StartBackStatus::kReplay;
    confirm->question = MakeText("question", box, "", 50, Rgb(S::kTextColor));
    PlaceCentre(confirm->question->gameObject, 0, 60, 800, 220);
    Button* replayYes = MakeButton("ButtonYes", box, Str::Yes, {S::kWarnColor, 56, 34, 12});
    PlaceCentre(replayYes->gameObject, -180, -200, 300, 130);
    replayYes->onClick.Add(confirm, &ConfirmReplay::ButtonYes);
    confirm->butYes = replayYes->gameObject;
    Button* replayNo = MakeButton("ButtonNo", box, Str::No, {S::kButtonColor, 56, 34, 12});
    PlaceCentre(replayNo->gameObject, 180, -200, 300, 130);
    replayNo->onClick.Add(confirm, &ConfirmReplay::ButtonNo);

    // Loading, on top of everything; hidden until a level is chosen.
    GameObject* loading = LoadingPanel(root, Str::Loading);
    loading->SetActive(false);
    startGame->panelOutGame = quit;
    startGame->panelLoading = loading;
    confirm->panelLoading = loading;
    play->onClick.Add(startGame, &StartGame::ButtonPlay);

    // Back to the newest level, beside Play.
    Button* newest = MakeButton("ButtonNewest", root, "", {S::kButtonAltColor, 60, 34, 10});
    Place(newest->gameObject, {0.5f, 0}, {320 + 40 + 65, S::kBannerStrip + 40 + 95}, {130, 130});
    Image* arrow = MakeImage("icon", newest->transform->GetChild(0), ArtId::IconNext, Rgb(S::kTextColor));
    arrow->SetPreserveAspect(true);
    arrow->rectTransform()->Stretch(30);

    // The list, bound once the layout above is in place.
    GameObject* proto = BuildRowWithLook(loading);
    proto->transform->SetParent(content->transform, false);
    proto->name = "itemPrototype";
    auto* list = view->AddComponent<DynamicVScrollView>();
    list->totalItemCount = S::kLevelRows;
    list->itemPrototype = proto;
    list->itemTemplate = Prefab{"LevelRow", [loading] { return BuildRowWithLook(loading); }};
    list->scrollRect = scroll;
    list->content = contentRt;
    scroll->SetScrollSensitivity(S::kLevelRowHeight / 2);   // half a row a notch of the wheel
    auto* toNewest = view->AddComponent<ScrollToNewest>();  // on the list: it hides the button
    toNewest->list = list;
    toNewest->scroll = scroll;
    toNewest->button = newest->gameObject;
    toNewest->arrow = arrow->rectTransform();
    newest->onClick.Add(toNewest, &ScrollToNewest::Go);

    AddHomePanelOpener(settings, quit);
    AddModeEntries(root, loading);
    // The layers stay over every entry of the home screen, the mode entries made last included.
    for (GameObject* layer : {settings, settingsPanel.languages->gameObject, how, quit})
        layer->transform->SetAsLastSibling();

    // Its own object: a second MoreAppController destroys the object it sits on.
    auto* back = GameObject::Create("BackDevice")->AddComponent<BackDeviceStart>();
    back->startGame = startGame;
    back->outGame = outGame;
    back->settingsSlide = slide;
    back->howToPlay = how->GetComponent<HowtoPlay>();
    back->confirmReplay = confirm;
    back->languagePicker = settingsPanel.languages;
}

void EntryScreen() {
    GameObject* panel = LoadingPanel(Screens::CameraAndCanvas(), Str::Loading);  // moves on to the home scene at once
    if (ModeLaunch::Take()) {
        panel->GetComponent<Loading>()->sceneBtn = true;
        panel->AddComponent<OpenPlayScene>();
    } else if (StartGame::openLevel > 0) {
        GameConfig::levelPlaying = StartGame::openLevel;
        StartGame::openLevel = 0;
        panel->GetComponent<Loading>()->sceneBtn = true;  // this panel only shows
        panel->AddComponent<OpenPlayScene>();
    }
}
