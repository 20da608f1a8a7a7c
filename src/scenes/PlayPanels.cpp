// The play scene's panels, built in code with the screens' kit. The end screen and the pause
// panel keep the middle of the screen free: the MREC view sits there while they are open.
#include "scenes/PlayPanels.h"
#include "art/SpriteArt.h"

#include <algorithm>
#include <string>

#include "ads/ApplovinMaxController.h"
#include "pieces/Effects.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprites.h"
#include "platform/ui/UI.h"
#include "play/GameControll.h"
#include "play/PlayAids.h"
#include "scenes/PanelOnStart.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenArt.h"
#include "scenes/UiKit.h"
#include "screens/BackDeviceGame.h"
#include "screens/Confirmations.h"
#include "screens/ControlContinue.h"
#include "screens/ControlEndgame.h"
#include "screens/NoVideoNotice.h"
#include "screens/SettingPause.h"
#include "screens/SoundLevelSettings.h"

namespace S = SceneSettings;
using namespace Kit;

namespace {

constexpr int kPanelCanvasOrder = 10;  // above the HUD, below the cross-promotion panel
// Half the height the MREC view takes in the middle of the screen, and a margin around it.
constexpr float kMrecClear = 400;
// The tall panels around the MREC view: their size, and how far their middle sits above the
// screen's, so the banner strip at the bottom never covers their buttons and their title strips
// keep clear of the screen's top.
constexpr float kTallWidth = 960, kTallHeight = 1680, kTallRaise = 50;

// A phone taller than 9:16 grows a tall panel by its spare height but this much at each end
// (the title strip keeps clear of a notch). What stands above the MREC view's band moves up,
// the more the nearer it is to the top (the rows spread out, none is stretched), what stands
// below it likewise down, and the band stays on the screen's middle, where the view is.
constexpr float kTallKeep = 80;
constexpr float kMrecBand = 200;  // half the band that stays, from the screen's middle

class TallPanelFit final : public Component {
public:
    RectTransform* holder = nullptr;
    RectTransform* shadow = nullptr;
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override {
        Canvas* c = holder ? holder->canvas() : nullptr;
        if (!c) return;
        if (!recorded_) Record(holder->transform->Find("box"));
        const float grow = std::max(0.0f, c->size().y - 1920 - 2 * kTallKeep);
        if (grow == applied_) return;
        applied_ = grow;
        holder->SetSizeDelta({kTallWidth, kTallHeight + grow});
        if (shadow) shadow->SetSizeDelta({kTallWidth + 18, kTallHeight + grow + 24});
        for (auto& [rt, y] : items_)
            if (RectTransform* live = rt.get()) {
                const float d = y + kTallRaise;  // from the screen's middle
                const float up = (d - kMrecBand) / (kTallHeight / 2 + kTallRaise - kMrecBand);
                const float down = (-d - kMrecBand) / (kTallHeight / 2 - kTallRaise - kMrecBand);
                const float shift = grow / 2 * (std::clamp(up, 0.0f, 1.0f) - std::clamp(down, 0.0f, 1.0f));
                live->SetAnchoredPosition({live->anchoredPosition().x, y + shift});
            }
    }

private:
    // What is placed from the box's middle, in it or in a layer stretched over it.
    void Record(Transform* t) {
        recorded_ = true;
        if (!t) return;
        for (Transform* child : t->children()) {
            auto* rt = child->gameObject->GetComponent<RectTransform>();
            if (!rt) continue;
            if (rt->anchorMin().y == 0.5f && rt->anchorMax().y == 0.5f)
                items_.emplace_back(Weak<RectTransform>(rt), rt->anchoredPosition().y);
            else if (rt->anchorMin().y == 0 && rt->anchorMax().y == 1)
                Record(child);
        }
    }
    std::vector<std::pair<Weak<RectTransform>, float>> items_;
    bool recorded_ = false;
    float applied_ = -1;
};

// A tall panel; `box` gets its box, whose children are placed by screen height (y from the
// screen's middle) through At.
GameObject* TallPanel(const std::string& name, Transform* root, Transform*& box) {
    GameObject* panel = MakeModal(name, root, kTallWidth, kTallHeight, box, S::kPanelColor, false);
    Transform* holder = box->parent();
    holder->GetComponent<RectTransform>()->SetAnchoredPosition({0, kTallRaise});
    // Sized before the pop measures the box.
    auto* fit = panel->AddComponent<TallPanelFit>();
    fit->holder = holder->GetComponent<RectTransform>();
    fit->shadow = holder->Find("shadow")->GetComponent<RectTransform>();
    PopIn(panel);
    return panel;
}
constexpr float At(float screenY) { return screenY - kTallRaise; }

// A layer opened over the pause panel: the pause panel's MREC view would cover it, so the view
// goes while the layer is open and comes back when the player returns to the pause panel.
class HidesMrec final : public Component {
public:
    GameObject* pausePanel = nullptr;
    void OnEnable() override { Vorn::Ad::ApplovinMaxController::Instance()->HideMREC(); }
    void OnDisable() override {
        if (BackDeviceGame::status == BackStatus::kPause && pausePanel && pausePanel->activeInHierarchy())
            Vorn::Ad::ApplovinMaxController::Instance()->ShowMREC();
    }
};

ButtonStyle Style(uint32_t face, int font = 52) { return {face, font, 34, 12}; }
// The icon over the label: a button in a row of three.
ButtonStyle Stacked(uint32_t face, int font) { return {face, font, 34, 12, true}; }

// Gives null for a button made without an icon. The callers here use the result unchecked, so they
// must pass buttons built with one.
Image* IconOf(Button* b) {
    Transform* icon = b->transform->GetChild(0)->Find("icon");
    return icon ? icon->gameObject->GetComponent<Image>() : nullptr;
}

// The width of 10 is only nominal: the buttons bring their own widths, and RowLayout deals with
// the spacing between them.
GameObject* Row(const std::string& name, Transform* parent, float y, float height, float spacing = 30) {
    GameObject* row = UI::CreateElement(name, parent);
    PlaceCentre(row, 0, y, 10, height);
    row->AddComponent<RowLayout>()->spacing = spacing;
    return row;
}

template <class Label>
Button* RowButton(Transform* row, const std::string& name, const Label& label, ButtonStyle style, float width,
                  float height, ArtId icon = ArtId::Count) {
    Button* b = MakeButton(name, row, label, style, icon);
    PlaceCentre(b->gameObject, 0, 0, width, height);
    return b;
}

// A star that pops when it lights: small, a little past full size, then at rest.
Animator* StarPop(GameObject* star) {
    auto* anim = star->AddComponent<Animator>();
    // An empty clip, so a star that is not popping has no keys acting on its scale.
    anim->AddState("idle", AnimationClip{});
    AnimationClip pop(0.35f);
    // Grows from 0.4 to 1.25 in 0.2 s and settles at 1 by 0.35 s. The last key has to be 1, or the
    // star would keep a wrong size after the pop.
    pop.Scale(0, {0.4f, 0.4f, 1}).Scale(0.2f, {1.25f, 1.25f, 1}).Scale(0.35f, {1, 1, 1});
    anim->AddState("pop", pop);
    return anim;
}

// --- end of level ---------------------------------------------------------------------------
// "No video right now", hidden on the panel at height y until a video button finds none.
NoVideoNotice* NoVideoLine(GameObject* panel, Transform* box, float y) {
    auto* notice = panel->AddComponent<NoVideoNotice>();
    notice->line = MakeText("txtNoVideo", box, Str::NoVideo, 50, Rgb(S::kWarnColor));
    PlaceCentre(notice->line->gameObject, 0, y, 860, 80);
    notice->line->gameObject->SetActive(false);
    return notice;
}

GameObject* EndScreen(Transform* root) {
    Transform* box = nullptr;
    GameObject* panel = TallPanel("panelEndgame", root, box);
    auto* end = panel->AddComponent<ControlEndgame>();
    end->txtStage = MakeModalTitle(box, kTallHeight, Str::LevelDash);
    Localize(end->txtStage, [] { return Tr(Str::LevelDash, {"1"}); });
    end->txtStatus = MakeText("txtStatus", box, Str::LevelComplete, 86, Rgb(S::kAccent));
    PlaceCentre(end->txtStatus->gameObject, 0, At(700), 900, 110);
    end->winColor = Rgb(S::kAccent);
    end->loseColor = Rgb(S::kWarnColor);

    // The stars of a win, the middle one raised and larger.
    GameObject* winGroup = UI::CreateElement("winGroup", box);
    winGroup->GetComponent<RectTransform>()->Stretch(0);
    const float starX[3] = {-200, 0, 200}, starY[3] = {500, 540, 500}, starSize[3] = {170, 220, 170};
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage("star" + std::to_string(i + 1), winGroup->transform, ArtId::StarUnlit, Color::white());
        img->SetPreserveAspect(true);
        PlaceCentre(img->gameObject, starX[i], At(starY[i]), starSize[i], starSize[i]);
        auto* fx = img->gameObject->AddComponent<EffectStar>();
        fx->img = img;
        fx->rectTransform = img->rectTransform();
        fx->starOn = GoldStar();
        fx->starOff = SpriteArt::Get(ArtId::StarUnlit);
        end->effectStar.push_back(fx);
        end->starPop.push_back(StarPop(img->gameObject));
    }
    Image* glow = MakeImage("glow", winGroup->transform, ArtId::Glow, Rgb(S::kAccent, 0.35f));
    PlaceCentre(glow->gameObject, 0, At(0), 760, 760);
    glow->transform->SetSiblingIndex(0);
    GameObject* loseGroup = UI::CreateElement("loseGroup", box);
    loseGroup->GetComponent<RectTransform>()->Stretch(0);
    Text* why = MakeText("reason", loseGroup->transform, Str::BrickAtBottom, 50, Rgb(S::kDimTextColor));
    PlaceCentre(why->gameObject, 0, At(540), 900, 80);
    end->winGroup = winGroup;
    end->loseGroup = loseGroup;

    // The picture, under the MREC view while that is shown.
    end->imgStatus = MakeImage("imgStatus", box, ScreenArt::WinPictures().front(), Color::white());
    end->imgStatus->SetPreserveAspect(true);
    PlaceCentre(end->imgStatus->gameObject, 0, At(0), 520, 520);
    end->winImg = ScreenArt::WinPictures();
    end->spriteFail = ScreenArt::FailPicture();
    auto* bob = end->imgStatus->gameObject->AddComponent<Animator>();
    AnimationClip float_(2.4f, true);
    float_.Scale(0, {1, 1, 1}).Scale(1.2f, {1.05f, 1.05f, 1}).Scale(2.4f, {1, 1, 1});
    bob->AddState("float", float_);
    end->animStatus = bob;

    end->txtScore = MakeText("txtScore", box, Tr(Str::ScoreN, {"0"}), 60, Rgb(S::kTextColor));
    PlaceCentre(end->txtScore->gameObject, 0, At(-kMrecClear - 50), 800, 90);

    // Home, then Retry, then Next or Skip: the panel shows the ones that fit the outcome.
    GameObject* row = Row("buttons", box, At(-kMrecClear - 230), 170);
    Button* close =
        RowButton(row->transform, "ButtonClose", std::string(), Style(S::kButtonAltColor), 170, 170, ArtId::IconHome);
    close->onClick.Add(end, &ControlEndgame::ButtonClose);
    Button* replay =
        RowButton(row->transform, "butReplay", Str::Retry, Stacked(S::kButtonColor, 52), 320, 170, ArtId::IconRetry);
    replay->onClick.Add(end, &ControlEndgame::ButtonRetry);
    end->butReplay = replay->gameObject;
    Button* next = RowButton(row->transform, "butNext", Str::Next, Style(S::kGoColor, 60), 460, 170, ArtId::IconNext);
    next->onClick.Add(end, &ControlEndgame::ButtonNext);
    end->butNext = next->gameObject;
    Button* skip =
        RowButton(row->transform, "butSkip", Str::Skip, Stacked(S::kVideoColor, 52), 340, 170, ArtId::IconPlay);
    skip->onClick.Add(end, &ControlEndgame::ButtonSkip);
    end->butSkip = skip->gameObject;
    auto* sameRow = row->AddComponent<SameTextSize>();
    for (Button* b : {replay, skip}) sameRow->Add(LabelOf(b));
    end->noVideo = NoVideoLine(panel, box, At(-kMrecClear - 370));
    return panel;
}

// --- continue offer -------------------------------------------------------------------------
GameObject* ContinueOffer(Transform* root, GameObject* endPanel) {
    // The end screen replaces this panel when the countdown runs out, with its MREC view in the
    // middle: the buttons here stay below that view, so a late tap never lands on the ad.
    Transform* box = nullptr;
    GameObject* panel = TallPanel("panelContinue", root, box);
    MakeModalTitle(box, kTallHeight, Str::ContinueQuestion);
    auto* cont = panel->AddComponent<ControlContinue>();
    cont->panelEndgame = endPanel;
    cont->timeBuyRubyStart = S::kContinueSeconds;
    Text* ask = MakeText("question", box, Str::WatchToPushBack, 54, Rgb(S::kDimTextColor));
    PlaceCentre(ask->gameObject, 0, At(560), 860, 150);

    Image* ringBack = MakeImage("ring", box, ArtId::Ring, Rgb(0x2a3150));
    PlaceCentre(ringBack->gameObject, 0, At(110), 400, 400);
    Image* ring = MakeImage("imgTimeRun", ringBack->transform, ArtId::Ring, Rgb(S::kAccent));
    ring->rectTransform()->Stretch(0);
    ring->SetFillMethod(FillMethod::Radial360);
    ring->SetFillOrigin(FillOrigin::Top);
    cont->imgTimeRun = ring;
    cont->txtTime = MakeText("txtTime", ringBack->transform, "5", 170, Rgb(S::kTextColor));
    cont->txtTime->rectTransform()->Stretch(0);

    Button* watch = MakeButton("ButtonContinue", box, Str::Continue, Style(S::kVideoColor, 60), ArtId::IconPlay);
    PlaceCentre(watch->gameObject, 0, At(-kMrecClear - 120), 600, 160);
    watch->onClick.Add(cont, &ControlContinue::ButtonContinue);
    GameObject* row = Row("buttons", box, At(-kMrecClear - 300), 130);
    Button* retry =
        RowButton(row->transform, "ButRetry", Str::Retry, Style(S::kButtonColor, 50), 360, 130, ArtId::IconRetry);
    retry->onClick.Add(cont, &ControlContinue::ButRetry);
    Button* close = RowButton(row->transform, "ButtonClose", Str::NoThanks, Style(S::kButtonAltColor, 46), 480, 130);
    close->onClick.Add(cont, &ControlContinue::ButtonClose);
    cont->noVideo = NoVideoLine(panel, box, At(-290));
    return panel;
}

// --- confirmations --------------------------------------------------------------------------
struct Confirm {
    GameObject* panel;
    Button* yes;
    Button* no;
};

Confirm Confirmation(Transform* root, const std::string& name, Str title, Str question, GameObject* pausePanel) {
    Transform* box = nullptr;
    const float h = 640;
    GameObject* panel = MakeModal(name, root, 820, h, box, S::kPanelColor);
    MakeModalTitle(box, h, title);
    Text* ask = MakeText("question", box, question, 54, Rgb(S::kTextColor));
    PlaceCentre(ask->gameObject, 0, 50, 760, 160);
    GameObject* row = Row("buttons", box, -180, 140, 50);
    // Yes gives up the play: red, as every confirmation's destructive choice.
    Button* yes = RowButton(row->transform, "ButtonYes", Str::Yes, Style(S::kWarnColor, 56), 290, 140);
    Button* no = RowButton(row->transform, "ButtonNo", Str::No, Style(S::kButtonColor, 56), 290, 140);
    auto* same = row->AddComponent<SameTextSize>();
    for (Button* b : {yes, no}) same->Add(LabelOf(b));
    panel->AddComponent<HidesMrec>()->pausePanel = pausePanel;
    return {panel, yes, no};
}

}  // namespace

// --- how to play ----------------------------------------------------------------------------
GameObject* BuildHowToPlay(Transform* root, GameObject* pausePanel) {
    Transform* box = nullptr;
    const float h = 1300;
    GameObject* panel = MakeModal("panelHowtoPlay", root, 920, h, box, S::kPanelColor);
    MakeModalTitle(box, h, Str::HowToPlay);
    auto* how = panel->AddComponent<HowtoPlay>();
    how->tutos = ScreenArt::HowToPlayPages();
    how->captions = {Str::HowAim, Str::HowBombs, Str::HowLasers, Str::HowSpinner, Str::HowRings, Str::HowBottom};
    how->imgSlide = MakeImage("imgSlide", box, how->tutos.front(), Color::white());
    how->imgSlide->SetPreserveAspect(true);
    PlaceCentre(how->imgSlide->gameObject, 0, 170, 800, 560);
    // Page 2's bomb carries its number, as a bomb on the board does.
    Text* bombNumber = MakeText("bombNumber", how->imgSlide->transform, "3", 44, TemplateSettings::kBombNumberColor);
    const Vector2 bomb{ScreenArt::kHowToBomb.x, ScreenArt::kHowToBomb.y};
    bombNumber->rectTransform()->Place(bomb, bomb, {0, 0}, {90, 60});
    how->pageMarks = {nullptr, bombNumber->gameObject};
    how->caption = MakeText("caption", box, "", 46, Rgb(S::kTextColor));
    how->caption->SetHorizontalOverflow(HorizontalWrapMode::Wrap);  // a long line wraps, up to four, evenly
    how->caption->SetBalancedWrap(true);
    PlaceCentre(how->caption->gameObject, 0, -265, 860, 240);
    how->text = MakeText("page", box, "1/6", 44, Rgb(S::kDimTextColor));
    PlaceCentre(how->text->gameObject, 0, -480, 200, 70);
    Button* prev = MakeButton("butPrevious", box, "", Style(S::kButtonColor), ArtId::IconNext);
    PlaceCentre(prev->gameObject, -300, -480, 150, 130);
    IconOf(prev)->transform->SetLocalRotation(180);  // the arrow points back
    prev->onClick.Add(how, &HowtoPlay::ButPrevious);
    how->butPrevious = prev->gameObject;
    Button* next = MakeButton("butNext", box, "", Style(S::kButtonColor), ArtId::IconNext);
    PlaceCentre(next->gameObject, 300, -480, 150, 130);
    next->onClick.Add(how, &HowtoPlay::ButNext);
    how->butNext = next->gameObject;
    // The last page closes the slides where Next would go on.
    Button* gotIt = MakeButton("butGotIt", box, Str::GotIt, Style(S::kGoColor, 50));
    PlaceCentre(gotIt->gameObject, 270, -480, 320, 130);
    gotIt->onClick.Add(how, &HowtoPlay::ButClose);
    how->butGotIt = gotIt->gameObject;
    Button* close = MakeButton("ButClose", box, "", Style(S::kWarnColor, 50), ArtId::IconClose);
    Place(close->gameObject, {1, 1}, {-10, -10}, {110, 110});
    EnlargeHit(close, S::kMinHit);
    close->onClick.Add(how, &HowtoPlay::ButClose);
    panel->AddComponent<HidesMrec>()->pausePanel = pausePanel;
    return panel;
}

PlayPanels BuildPlayPanels(GameControll* gc, BackDeviceGame* backKey) {
    GameObject* canvas = UI::CreateCanvas("PanelCanvas", kPanelCanvasOrder);
    // The whole 1080 x 1920 area shows on any screen: a tall phone gets room above and below.
    canvas->GetComponent<Canvas>()->SetScreenMatchMode(ScreenMatchMode::Expand);
    Transform* root = canvas->transform;
    PlayPanels out;

    out.endgame = EndScreen(root);
    out.continueOffer = ContinueOffer(root, out.endgame);

    // Pause: Continue and the sound switch above the MREC view, the ways out below it.
    Transform* box = nullptr;
    out.pause = TallPanel("panelPause", root, box);
    MakeModalTitle(box, kTallHeight, Str::Paused);
    auto* pause = out.pause->AddComponent<SettingPause>();
    pause->soundOn = SpriteArt::Get(ArtId::IconSoundOn);
    pause->soundOff = SpriteArt::Get(ArtId::IconSoundOff);
    // Continue, and beside it Undo while the play may take its last turn back.
    GameObject* resumeRow = Row("resume", box, At(680), 170);
    Button* resume = RowButton(resumeRow->transform, "ButContinue", Str::Continue, Style(S::kGoColor, 64), 560, 170,
                               ArtId::IconPlay);
    resume->onClick.Add(pause, &SettingPause::ButContinue);
    Button* undo = RowButton(resumeRow->transform, "ButUndo", Str::Undo, Style(S::kButtonAltColor, 52), 300, 170,
                             ArtId::IconRecall);
    undo->onClick.Add([pause, gc] {
        gc->ButtonUndo();
        pause->ButContinue();
    });
    // The recall's arc turned the other way: back over the last shot (Retry's circle is the level's).
    if (Image* icon = IconOf(undo)) icon->transform->SetLocalScale({-1, 1, 1});
    resumeRow->AddComponent<UndoOnPause>()->button = undo->gameObject;
    GameObject* top = Row("options", box, At(490), 130);
    Button* sound = RowButton(top->transform, "ButtonSound", Str::SoundOn, Style(S::kButtonAltColor, 46), 440, 130,
                              ArtId::IconSoundOn);
    pause->textSound = LabelOf(sound);
    pause->imgSound = IconOf(sound);
    // The same button switches the sound, as the home screen's settings do.
    auto* soundSwitch = sound->gameObject->AddComponent<SettingStart>();
    soundSwitch->textSound = pause->textSound;
    soundSwitch->imgSound = pause->imgSound;
    soundSwitch->soundOn = pause->soundOn;
    soundSwitch->soundOff = pause->soundOff;
    sound->onClick.Add(soundSwitch, &SettingStart::ButtonSound);
    Button* howBtn = RowButton(top->transform, "ButHowtoPlay", Str::HowToPlay, Style(S::kButtonAltColor, 46), 440, 130);
    howBtn->onClick.Add(pause, &SettingPause::ButHowtoPlay);
    auto* sameOptions = top->AddComponent<SameTextSize>();
    for (Button* b : {sound, howBtn}) sameOptions->Add(LabelOf(b));
    GameObject* bottom = Row("leave", box, At(-kMrecClear - 100), 150, 20);
    Button* retryBtn =
        RowButton(bottom->transform, "ButRetry", Str::Retry, Stacked(S::kButtonColor, 44), 290, 150, ArtId::IconRetry);
    Button* levels = RowButton(bottom->transform, "ButLevelSelect", Str::Levels, Stacked(S::kButtonColor, 44), 290, 150,
                               ArtId::IconHome);
    IconOf(levels)->SetSprite(ScreenArt::LevelGrid());
    levels->onClick.Add(pause, &SettingPause::ButLevelSelect);
    Button* menu =
        RowButton(bottom->transform, "ButtonMenu", Str::Menu, Stacked(S::kButtonColor, 44), 290, 150, ArtId::IconHome);
    menu->onClick.Add(pause, &SettingPause::ButtonMenu);
    auto* sameLeave = bottom->AddComponent<SameTextSize>();
    for (Button* b : {retryBtn, levels, menu}) sameLeave->Add(LabelOf(b));
    // Music and effects each on or off, as on the home screen's settings panel.
    auto* soundLevels = out.pause->AddComponent<SoundLevelSettings>();
    GameObject* levelsRow = Row("soundLevels", box, At(-kMrecClear - 245), 110, 20);
    Button* musicBtn = RowButton(levelsRow->transform, "ButtonMusic", "-", Style(S::kButtonAltColor, 38), 330, 110);
    EnlargeHit(musicBtn, S::kMinHit);
    soundLevels->textMusic = LabelOf(musicBtn);
    musicBtn->onClick.Add(soundLevels, &SoundLevelSettings::ButtonMusic);
    Button* effectsBtn = RowButton(levelsRow->transform, "ButtonEffects", "-", Style(S::kButtonAltColor, 38), 330, 110);
    EnlargeHit(effectsBtn, S::kMinHit);
    soundLevels->textEffects = LabelOf(effectsBtn);
    effectsBtn->onClick.Add(soundLevels, &SoundLevelSettings::ButtonEffects);
    auto* sameLevels = levelsRow->AddComponent<SameTextSize>();
    for (Button* b : {musicBtn, effectsBtn}) sameLevels->Add(LabelOf(b));
    Text* paused = MakeText("note", box, Str::BoardWaits, 38, Rgb(S::kDimTextColor));
    PlaceCentre(paused->gameObject, 0, At(-kMrecClear - 340), 900, 46);

    // The layers over the pause panel.
    GameObject* how = BuildHowToPlay(root, out.pause);
    pause->panelHowtoPlay = how;
    Confirm retry = Confirmation(root, "panelBackToRetry", Str::Retry, Str::RetryQuestion, out.pause);
    auto* backToRetry = retry.panel->AddComponent<BackToRetry>();
    backToRetry->panelPause = out.pause;
    retry.yes->onClick.Add(backToRetry, &BackToRetry::ButYes);
    retry.no->onClick.Add(backToRetry, &BackToRetry::ButNo);
    retryBtn->onClick.Add(backToRetry, &BackToRetry::ButRetry);
    // One panel serves both the back-to-level and the back-to-menu confirmation.
    Confirm level = Confirmation(root, "panelBackToLevel", Str::Levels, Str::LeaveLevelQuestion, out.pause);
    auto* backToLevel = level.panel->AddComponent<BackToLevel>();
    auto* backToMenu = level.panel->AddComponent<BackToMenu>();
    level.yes->onClick.Add(backToLevel, &BackToLevel::ButtonYes);
    level.no->onClick.Add(backToLevel, &BackToLevel::ButtonNo);
    pause->panelBackToLevel = level.panel;

    backKey->gameControll = gc;
    backKey->settingPause = pause;
    backKey->controlEndgame = out.endgame->GetComponent<ControlEndgame>();
    backKey->controlContinue = out.continueOffer->GetComponent<ControlContinue>();
    backKey->backToRetry = backToRetry;
    backKey->backToMenu = backToMenu;
    backKey->howToPlay = how->GetComponent<HowtoPlay>();
    // A level whose map cannot be loaded: the notice and the way back.
    const float fh = 700;
    GameObject* failed = MakeModal("panelLoadFailed", root, 860, fh, box, S::kPanelColor);
    MakeModalTitle(box, fh, Str::Oops);
    gc->txtLoadFailed = MakeText("txtLoadFailed", box, Str::LevelNotLoaded, 56, Rgb(S::kTextColor));
    PlaceCentre(gc->txtLoadFailed->gameObject, 0, 60, 780, 200);
    Button* failedBack = MakeButton("butLoadFailedBack", box, Str::Back, Style(S::kButtonColor, 56));
    PlaceCentre(failedBack->gameObject, 0, -190, 580, 140);
    failedBack->onClick.Add(gc, &GameControll::ButtonLoadFailedBack);
    gc->butLoadFailedBack = failedBack->gameObject;
    gc->panelLoadFailed = failed;

    AddPlayPanelOpener(gc, how, retry.panel, level.panel);
    return out;
}
