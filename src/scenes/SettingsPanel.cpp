/*
 * Builds the home screen's settings panel and the language picker that opens over it.
 * BuildSettingsPanel makes the modal, pins four buttons to its top and fills a scroll list below
 * with headings and entries. For the sound switch and the list entries, a settings component on
 * the panel object gets the button's label and its method is bound to the click. FitPanelHeight
 * then keeps resizing the frame to the canvas and the list's content. The panel starts off to the
 * right, and the PanelSettingMove returned to the caller is the one the close button also
 * triggers.
 */
#include "scenes/SettingsPanel.h"

#include <algorithm>
#include <string>

#include "art/SpriteArt.h"
#include "pieces/ControlSound.h"
#include "platform/render/Sprites.h"
#include "platform/ui/UI.h"
#include "scenes/PanelOnStart.h"
#include "scenes/SceneSettings.h"
#include "scenes/UiKit.h"
#include "screens/AccessSettings.h"
#include "screens/ColourBlindSetting.h"
#include "screens/LanguageSetting.h"
#include "screens/PlayAidsSettings.h"
#include "screens/SettingPause.h"
#include "screens/SoundLevelSettings.h"
#include "screens/StartGame.h"

namespace S = SceneSettings;
using namespace Kit;

namespace {

constexpr float kWidth = 920;
constexpr float kEntryWidth = 700;    // every button of the panel: a long translation keeps its size
constexpr float kShortHeight = 1600;  // the box on a 9:16 screen; taller screens get more
constexpr float kScreenMargin = 160;  // canvas units kept free above and below the box
// The lowest pinned button is centred 610 under the top and is 130 tall, so it ends at 675. That
// leaves 25 units before the list. Another pinned button means raising this value too.
constexpr float kListTop = 700;       // the list starts this far under the box's top
constexpr float kListBottom = 30;
constexpr float kListSlack = 10;  // under the last entry when the whole list shows

// Grows the panel with the screen up to the height where nothing needs to scroll, and keeps
// its shadow under it.
class FitPanelHeight final : public Component {
public:
    RectTransform* frame = nullptr;
    RectTransform* shadow = nullptr;
    RectTransform* list = nullptr;  // the list's content
    // Sizes the panel as soon as it is enabled, so its first frame does not show the height given
    // at build time.
    void OnEnable() override { LateUpdate(); }
    // Runs each frame because both inputs can change later: the canvas size and the height of the
    // list's content. Returns early until frame and list are set, since they are filled in only
    // after AddComponent.
    void LateUpdate() override {
        Canvas* c = frame ? frame->canvas() : nullptr;
        if (!c || !list) return;
        const float whole = kListTop + list->sizeDelta().y + kListBottom + kListSlack;
        // On a canvas 2400 high the limit is 2400 - 320 = 2080. A list 1500 high wants 700 + 1500
        // + 30 + 10 = 2240, so the box gets 2080 and the list scrolls. A list 800 high wants 1540
        // and gets just that, even though it is under kShortHeight.
        const float h = std::min(whole, std::max(c->size().y - 2 * kScreenMargin, kShortHeight));
        frame->SetSizeDelta({kWidth, h});
        if (shadow) shadow->SetSizeDelta({kWidth + 18, h + 24});
    }
};

// A section's heading in the list.
void Heading(Transform* list, Str text) {
    Text* t = MakeText("heading", list, text, 40, Rgb(S::kAccent));
    PlaceCentre(t->gameObject, 0, 0, kEntryWidth, 64);
}

// An entry of the list, its label drawn at the size of the others in `same`.
Button* Entry(Transform* parent, const std::string& name, SameTextSize* same, float width = kEntryWidth) {
    // The dash is only a placeholder. Each caller passes the label on to the settings component
    // that owns the entry.
    Button* b = MakeButton(name, parent, "-", {S::kButtonAltColor, 42, 28, 10});
    PlaceCentre(b->gameObject, 0, 0, width, 110);
    EnlargeHit(b, S::kMinHit);
    same->Add(LabelOf(b));
    return b;
}

// The language picker over the panel: every language in its own name, the current one marked,
// its title the entry's own text ("Language: English").
LanguagePicker* BuildLanguagePicker(Transform* root) {
    constexpr float kRow = 110, kGap = 18, kTop = 180, kBottom = 50;
    const int n = int(Lang::Count);
    // The last row has no gap after it, hence the one kGap taken off. Ten languages would give 180
    // + 10 * 128 - 18 + 50 = 1492. The rows do not scroll, so each added language makes the box
    // 128 taller.
    const float height = kTop + n * (kRow + kGap) - kGap + kBottom;
    Transform* box = nullptr;
    GameObject* layer = MakeModal("panelLanguage", root, kWidth, height, box, S::kPanelColor);
    // A wider strip and a smaller font than other titles: "Idioma: Português (Brasil)".
    Text* title = MakeModalTitle(box, height, Str::LanguageIs);
    // Given as a function, not a finished string, so the title can be worked out again with
    // whatever language is current by then.
    Localize(title, [] { return Tr(Str::LanguageIs, {Strings::NativeName(Strings::Current())}); });
    title->SetFontSize(52);
    title->transform->parent()->GetComponent<RectTransform>()->SetSizeDelta({kWidth - 160, 120});
    auto* picker = layer->AddComponent<LanguagePicker>();
    const ButtonStyle plain{S::kButtonAltColor, 48, 34, 12};
    auto* same = layer->AddComponent<SameTextSize>();
    for (int i = 0; i < n; ++i) {
        Button* b = MakeButton(std::string("ButtonLanguage_") + Strings::Code(Lang(i)), box,
                               Strings::NativeName(Lang(i)), plain);
        same->Add(LabelOf(b));
        // Rows are placed by their centre, measured down from the box's top: row 0 at 180 + 55 =
        // 235, row 1 at 363.
        Place(b->gameObject, {0.5f, 1}, {0, -kTop - i * (kRow + kGap) - kRow / 2}, {kEntryWidth, kRow});
        EnlargeHit(b, S::kMinHit);
        b->onClick.Add([picker, i] { picker->Choose(i); });
        // Entries are added in the order of Lang, so an entry's index is the number its button
        // passes to Choose. The pair is the face's image first, then the button's own image, which
        // is the lip.
        picker->entries.push_back(
            {b->transform->Find("face")->gameObject->GetComponent<Image>(), b->gameObject->GetComponent<Image>()});
    }
    // The faces' colours as MakeButton tints them: the lip a darker shade of the face.
    auto lipOf = [](Color c) { return Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a); };
    // The picker gets both colour pairs, because the marked entry can change while the buttons
    // stay the same.
    picker->plainFace = Rgb(S::kButtonAltColor);
    picker->plainLip = lipOf(picker->plainFace);
    picker->markFace = Rgb(S::kButtonColor);
    picker->markLip = lipOf(picker->markFace);
    Button* close = MakeButton("ButtonClose", box, "", {S::kWarnColor, 50, 30, 10}, ArtId::IconClose);
    Place(close->gameObject, {1, 1}, {-10, -10}, {110, 110});
    EnlargeHit(close, S::kMinHit);
    close->onClick.Add(picker, &LanguagePicker::ButtonClose);
    layer->AddComponent<BackLayerStart>()->status = StartBackStatus::kLanguages;
    PanelOnStart::OpenLater("languages", layer);
    return picker;
}

}  // namespace

// The startGame pointer is stored as the click target of two buttons, so it must outlive them. The
// how-to-play button comes back without a click handler, and the caller has to add one.
SettingsPanel BuildSettingsPanel(Transform* root, StartGame* startGame) {
    SettingsPanel out;
    Transform* box = nullptr;
    // The height here is only a starting value; FitPanelHeight replaces it. MakeModal also sets
    // box, which the rest of the function builds into.
    GameObject* settings = MakeModal("panelSetting", root, kWidth, kShortHeight, box, S::kPanelColor, false);
    out.panel = settings;
    MakeModalTitle(box, kShortHeight, Str::Settings);
    settings->AddComponent<BackLayerStart>()->status = StartBackStatus::kSettings;

    // The rules' entries, from the box's top.
    auto* setting = settings->AddComponent<SettingStart>();
    setting->soundOn = SpriteArt::Get(ArtId::IconSoundOn);
    setting->soundOff = SpriteArt::Get(ArtId::IconSoundOff);
    Button* soundBtn = MakeButton("ButtonSound", box, Str::SoundOn, {S::kButtonColor, 56, 34, 12}, ArtId::IconSoundOn);
    // The four pinned buttons are 130 tall and their centres are 145 apart, which leaves gaps of
    // 15.
    Place(soundBtn->gameObject, {0.5f, 1}, {0, -175}, {kEntryWidth, 130});
    setting->textSound = LabelOf(soundBtn);
    // The icon lies under the button's first child. The component keeps its Image along with the
    // two sprites set above.
    setting->imgSound = soundBtn->transform->GetChild(0)->Find("icon")->gameObject->GetComponent<Image>();
    soundBtn->onClick.Add(setting, &SettingStart::ButtonSound);
    out.howToPlay = MakeButton("ButHowtoPlay", box, Str::HowToPlay, {S::kButtonAltColor, 52, 34, 12});
    Place(out.howToPlay->gameObject, {0.5f, 1}, {0, -320}, {kEntryWidth, 130});
    Button* more = MakeButton("ButtonMoreGame", box, Str::MoreGames, {S::kButtonAltColor, 52, 34, 12});
    Place(more->gameObject, {0.5f, 1}, {0, -465}, {kEntryWidth, 130});
    more->onClick.Add(startGame, &StartGame::ButtonMoreGame);
    Button* rate = MakeButton("ButtonRate", box, Str::RateUs, {S::kVideoColor, 52, 34, 12}, ArtId::StarLit);
    Place(rate->gameObject, {0.5f, 1}, {0, -610}, {kEntryWidth, 130});
    rate->onClick.Add(startGame, &StartGame::ButtonRate);
    auto* sameTop = settings->AddComponent<SameTextSize>();
    for (Button* b : {soundBtn, out.howToPlay, more, rate}) sameTop->Add(LabelOf(b));
    if (Transform* icon = rate->transform->GetChild(0)->Find("icon")) {
        // The star has its own colours, so the tint goes to white, which leaves a sprite's colours
        // unchanged.
        icon->gameObject->GetComponent<Image>()->SetSprite(GoldStar());
        icon->gameObject->GetComponent<Image>()->SetColor(Color::white());
    }
    Button* closeSet = MakeButton("ButtonClose", box, "", {S::kWarnColor, 50, 30, 10}, ArtId::IconClose);
    Place(closeSet->gameObject, {1, 1}, {-10, -10}, {110, 110});
    EnlargeHit(closeSet, S::kMinHit);

    // Our own settings in a list under them.
    ScrollList list = MakeScrollList("settingsList", box, 24);
    // Stretches with the box. In a box 1600 high the view is 1600 - 730 = 870 high and sits 335
    // below the centre, so it runs from 700 under the top to 30 above the bottom.
    list.view->Place({0, 0}, {1, 1}, {0, (kListBottom - kListTop) / 2}, {-40, -(kListTop + kListBottom)});
    Transform* items = list.content->transform;
    // Two separate groups, so that a long label squeezed into a half-width button does not shrink
    // the text of the full-width entries.
    auto* sameEntries = settings->AddComponent<SameTextSize>();
    auto* sameHalves = settings->AddComponent<SameTextSize>();
    auto* fit = box->parent()->gameObject->AddComponent<FitPanelHeight>();
    fit->frame = box->parent()->GetComponent<RectTransform>();
    fit->shadow = box->parent()->Find("shadow")->GetComponent<RectTransform>();
    fit->list = list.content->GetComponent<RectTransform>();

    Heading(items, Str::SectionSound);
    auto* levels = settings->AddComponent<SoundLevelSettings>();
    GameObject* levelRow = UI::CreateElement("soundLevels", items);
    PlaceCentre(levelRow, 0, 0, kEntryWidth, 110);
    levelRow->AddComponent<RowLayout>()->spacing = 10;
    // Two halves of (700 - 10) / 2 = 345 plus the row's spacing of 10 add up to one full entry.
    // The 10 must match the spacing set above.
    Button* musicBtn = Entry(levelRow->transform, "ButtonMusic", sameHalves, (kEntryWidth - 10) / 2);
    levels->textMusic = LabelOf(musicBtn);
    musicBtn->onClick.Add(levels, &SoundLevelSettings::ButtonMusic);
    Button* effectsBtn = Entry(levelRow->transform, "ButtonEffects", sameHalves, (kEntryWidth - 10) / 2);
    levels->textEffects = LabelOf(effectsBtn);
    effectsBtn->onClick.Add(levels, &SoundLevelSettings::ButtonEffects);

    Heading(items, Str::SectionPlayAids);
    auto* aids = settings->AddComponent<PlayAidsSettings>();
    const char* aidNames[3] = {"ButtonAidUndo", "ButtonAidSpeed", "ButtonAidAim"};
    // The names, methods and label fields are three parallel arrays. Their order must agree, or a
    // button would show one aid and switch another.
    void (PlayAidsSettings::*aidButtons[3])() = {&PlayAidsSettings::ButtonUndo, &PlayAidsSettings::ButtonSpeed,
                                                 &PlayAidsSettings::ButtonAim};
    Text** aidTexts[3] = {&aids->textUndo, &aids->textSpeed, &aids->textAim};
    for (int i = 0; i < 3; ++i) {
        Button* b = Entry(items, aidNames[i], sameEntries);
        *aidTexts[i] = LabelOf(b);
        b->onClick.Add(aids, aidButtons[i]);
    }

    Heading(items, Str::SectionAccessibility);
    auto* language = settings->AddComponent<LanguageSetting>();
    Button* languageBtn = Entry(items, "ButtonLanguage", sameEntries);
    language->textLanguage = LabelOf(languageBtn);
    languageBtn->onClick.Add(language, &LanguageSetting::ButtonLanguage);
    // Built under root and not inside the panel, so the picker does not move along when the panel
    // slides.
    out.languages = BuildLanguagePicker(root);
    language->picker = out.languages->gameObject;
    auto* palette = settings->AddComponent<ColourBlindSetting>();
    Button* paletteBtn = Entry(items, "ButtonColourBlind", sameEntries);
    palette->textColourBlind = LabelOf(paletteBtn);
    paletteBtn->onClick.Add(palette, &ColourBlindSetting::ButtonColourBlind);
    auto* access = settings->AddComponent<AccessSettings>();
    Button* textBtn = Entry(items, "ButtonLargeText", sameEntries);
    access->textLargeText = LabelOf(textBtn);
    textBtn->onClick.Add(access, &AccessSettings::ButtonLargeText);
    Button* handBtn = Entry(items, "ButtonLeftHanded", sameEntries);
    access->textLeftHanded = LabelOf(handBtn);
    handBtn->onClick.Add(access, &AccessSettings::ButtonLeftHanded);
    Button* motionBtn = Entry(items, "ButtonReduceMotion", sameEntries);
    access->textReduceMotion = LabelOf(motionBtn);
    motionBtn->onClick.Add(access, &AccessSettings::ButtonReduceMotion);

    Text* version = MakeText("txtVersion", items, "", 34, Rgb(S::kDimTextColor));
    PlaceCentre(version->gameObject, 0, 0, 600, 60);
    version->gameObject->AddComponent<ApplicationVersion>()->versionTxt = version;

    // Slides in from the right; the close button slides it out.
    auto* slide = box->parent()->gameObject->AddComponent<PanelSettingMove>();
    slide->panelSetting = settings;
    // The panel starts kPanelSlideDistance to the right, so a move of the same distance with a
    // minus sign brings it to 0. The start position set below and this value must change together.
    slide->distance = -S::kPanelSlideDistance;
    slide->speed = S::kPanelSlideSpeed;
    box->parent()->GetComponent<RectTransform>()->SetAnchoredPosition({S::kPanelSlideDistance, 0});
    closeSet->onClick.Add(slide, &PanelSettingMove::Move);
    out.slide = slide;
    return out;
}
