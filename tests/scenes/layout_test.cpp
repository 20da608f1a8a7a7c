// The screens laid out at window sizes from a small phone to a large tall one and a landscape
// window: on every screen and panel, no text leaves its box, no control lies under an ad, every
// control takes taps over a thumb's size, no panel touches the screen's edge. The checks walk
// whatever is on screen, so a new panel or a new language is covered by adding it to the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"
#include "play/GameControll.h"
#include "scenes/PlayLayout.h"
#include "scenes/SceneSettings.h"
#include "scenes/UiKit.h"
#include "store/AccessOptions.h"
#include "store/Strings.h"
#include "support/Harness.h"
#include "support/LayoutCheck.h"

namespace S = SceneSettings;

namespace {
std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& l : v) out += "\n  " + l;
    return out;
}
#define EXPECT_NONE(faults)                           \
    do {                                              \
        auto found_ = (faults);                       \
        EXPECT_TRUE(found_.empty()) << Lines(found_); \
    } while (0)

// The screens a player meets: the home screen, a level, and every panel (--panel names).
struct ScreenCase {
    const char* name;
    std::vector<std::string> args;
};
const std::vector<ScreenCase> kScreens = {
    {"home", {}},
    {"play", {"--level", "3"}},
    {"boss", {"--level", "25"}},
    {"pause", {"--panel", "pause"}},
    {"howto", {"--panel", "howto"}},
    {"retry", {"--panel", "retry"}},
    {"levels", {"--panel", "levels"}},
    {"continue", {"--panel", "continue"}},
    {"win", {"--panel", "win"}},
    {"lose", {"--panel", "lose"}},
    {"settings", {"--panel", "settings"}},
    {"quit", {"--panel", "quit"}},
    {"moregames", {"--panel", "moregames"}},
    {"languages", {"--panel", "languages"}},
    {"daily", {"--panel", "daily"}},
    {"records", {"--panel", "records"}},
};

constexpr float kThumb = 44;            // pixels, the smallest tap area
constexpr float kEdgeMargin = 8;        // pixels between a panel and the screen's edge
constexpr float kReadableShare = 0.6f;  // the least share of its size a text may shrink to
constexpr float kLabelShare = 0.72f;    // ... and a button's label, beside its icon or over it
constexpr float kLabelMargin = 0.15f;   // a button's label keeps this share of its height from its sides

class Layout : public ::testing::TestWithParam<const char*> {};

// Every screen at `window`, each on a fresh store holding `settings` (keys set to 1), with
// `extra` options (the run's language).
void CheckEveryScreen(const std::string& window, const std::vector<std::string>& settings = {},
                      const std::vector<std::string>& extra = {}) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(std::string(screen.name) + " at " + window);
        std::vector<std::string> args = screen.args;
        args.insert(args.end(), {"--window", window});
        if (!settings.empty()) args.insert(args.end(), {"--data-dir", MakeDataDirWith(settings)});
        args.insert(args.end(), extra.begin(), extra.end());
        GameHarness h(args);
        // Until the panel is open and has popped in, and the banner is up: no frame of the
        // pop-in puts a panel past the screen's edge.
        std::vector<std::string> offScreen;
        for (int frame = 0; frame < 90; ++frame) {
            h.Frames(1);
            if (offScreen.empty()) offScreen = LayoutCheck::BoxesAtTheEdge(0, false);
        }
        EXPECT_NONE(offScreen);
        EXPECT_NONE(LayoutCheck::TextsOutsideBoxes());
        EXPECT_NONE(LayoutCheck::ShrunkTexts(kReadableShare));
        EXPECT_NONE(LayoutCheck::ShrunkLabels(kLabelShare));
        EXPECT_NONE(LayoutCheck::UnevenSiblings());
        EXPECT_NONE(LayoutCheck::ControlsUnderAds());
        EXPECT_NONE(LayoutCheck::SmallControls(kThumb));
        EXPECT_NONE(LayoutCheck::SmallControlsOnCanvas(S::kMinHit));
        EXPECT_NONE(LayoutCheck::CrampedLabels(kLabelMargin));
        EXPECT_NONE(LayoutCheck::OverlappingControls());
        EXPECT_NONE(LayoutCheck::BoxesAtTheEdge(kEdgeMargin));
    }
}

TEST_P(Layout, EveryScreenFitsTheWindow) { CheckEveryScreen(GetParam()); }

// With the accessibility settings on, on a 9:16 phone and a tall one.
TEST(LayoutWithAccess, EveryScreenFitsTheWindow) {
    for (const char* window : {"540x960", "1080x2340"})
        CheckEveryScreen(window, {AccessOptions::largeText, AccessOptions::leftHanded, AccessOptions::reduceMotion});
}

// From a small phone to a large tall one, tablets and a landscape window.
INSTANTIATE_TEST_SUITE_P(Windows, Layout,
                         ::testing::Values("480x800", "540x960", "720x960", "768x1024", "1080x1920", "1080x2340",
                                           "1440x3200", "1440x900"),
                         [](const auto& info) { return std::string("w") + info.param; });

// Every language on a small phone and a tall one, at both text sizes: the same checks with
// its texts.
class LanguageLayout : public ::testing::TestWithParam<std::tuple<Lang, const char*, bool>> {};

TEST_P(LanguageLayout, EveryScreenFitsTheWindow) {
    const auto& [lang, window, large] = GetParam();
    CheckEveryScreen(window, large ? std::vector<std::string>{AccessOptions::largeText} : std::vector<std::string>{},
                     {"--language", Strings::Code(lang)});
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLayout,
                         ::testing::Combine(::testing::Values(Lang::Es, Lang::PtBr, Lang::Fr, Lang::De, Lang::Ru,
                                                              Lang::Vi, Lang::Id, Lang::Tr),
                                            ::testing::Values("540x960", "1080x2340"), ::testing::Bool()),
                         [](const auto& info) {
                             std::string code = Strings::Code(std::get<0>(info.param));
                             code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
                             return code + "_w" + std::get<1>(info.param) + (std::get<2>(info.param) ? "_large" : "");
                         });

// A boss level's badge stands beside the title's drawn text and clear of the corner buttons
// (pause, recall, and finish beside it), whatever the language, the text size or the hand.
TEST(BossBadgeLayout, BesideTheTitleClearOfTheCornerButtons) {
    auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (int lang = 0; lang < int(Lang::Count); ++lang)
        for (const char* window : {"540x960", "1080x2340"})
            for (bool access : {false, true}) {
                SCOPED_TRACE(std::string(Strings::Code(Lang(lang))) + " at " + window + (access ? " large, left" : ""));
                std::vector<std::string> args = {"--level", "25",         "--window",
                                                 window,    "--language", Strings::Code(Lang(lang))};
                if (access) {
                    args.insert(args.end(),
                                {"--data-dir", MakeDataDirWith({AccessOptions::largeText, AccessOptions::leftHanded})});
                }
                GameHarness h(args);
                h.Frames(30);
                GameObject* badge = GameObject::FindIncludingInactive("bossBadge");
                ASSERT_TRUE(badge && badge->activeInHierarchy());
                const ScreenRect b = badge->GetComponent<RectTransform>()->screenRect();
                Text* title = GameControll::instane->txtStage;
                UIFrame f = title->rectTransform()->frame();
                UIFrame drawn = f;
                drawn.rect = title->DrawnRect(f);
                const ScreenRect ink = drawn.screenRect();
                EXPECT_FALSE(overlap(b, ink)) << "the badge over the title";
                EXPECT_LT(std::fabs(ink.x + ink.w / 2 - b.x - b.w / 2), ink.w / 2 + b.w / 2 + 20) << "beside it";
                for (const char* corner : {"ButtonPause", "ButtonBallComeBack", "ButtonFinishVolley"}) {
                    const ScreenRect c =
                        GameObject::FindIncludingInactive(corner)->GetComponent<RectTransform>()->screenRect();
                    EXPECT_FALSE(overlap(b, c)) << "the badge over " << corner;
                    EXPECT_FALSE(overlap(ink, c)) << "the title over " << corner;
                }
            }
}

// After a turn, the undo arrow by the launch marker: a thumb's tap area, clear of the slider
// under the floor and of every other control, and of the presses that aim from just above the
// launch point (the bot's among them), at a 9:16 phone and a tall one.
TEST(UndoArrowLayout, TakesAThumbClearOfTheSlider) {
    for (const char* window : {"540x960", "1080x2340"}) {
        SCOPED_TRACE(window);
        GameHarness h({"--level", "5", "--window", window});
        auto gc = [] { return GameControll::instane.get(); };
        ASSERT_TRUE(h.RunUntil([&] { return gc() && gc()->endTurn && gc()->boardLaidOut; }, 10));
        const Vector2 from = gc()->posBallFirst;
        h.PointerDown(h.WorldToScreen(from + Vector2{0, 0.6f}));
        h.PointerMove(h.WorldToScreen(from + Vector2{0.5f, 1.5f}));
        h.Frames(2);
        h.PointerUp(h.WorldToScreen(from + Vector2{0.5f, 1.5f}));
        ASSERT_TRUE(h.RunUntil([&] { return gc()->butUndo->activeInHierarchy(); }, 60)) << "an undo is offered";
        h.Frames(2);
        EXPECT_NONE(LayoutCheck::SmallControlsOnCanvas(S::kMinHit));
        EXPECT_NONE(LayoutCheck::OverlappingControls());
        EXPECT_NONE(LayoutCheck::ControlsUnderAds());
        for (float dx : {-0.9f, -0.5f, 0.5f, 0.9f}) {
            const Vector2 press = h.WorldToScreen(gc()->posBallFirst + Vector2{dx, 0.9f});
            for (GameObject* g = UISystem::Instance()->Raycast(press); g;
                 g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
                EXPECT_NE(g, gc()->butUndo) << "a press to aim at " << dx << " beside the launch point";
        }
    }
}

// A balanced wrap keeps the greedy wrap's lines and size but evens them out: a line over a lone
// word becomes two lines of about half the text each, each inside the box.
TEST(BalancedWrap, EvensTheLinesAndKeepsTheirCount) {
    GameHarness h({"--window", "540x960"});
    h.Frames(2);
    auto make = [](bool balanced) {
        Text* t = Kit::MakeText(balanced ? "balanced" : "greedy", UI::CreateCanvas("WrapCanvas")->transform,
                                "Glisse pour viser, relache pour tirer", 50, Color::white());
        t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
        t->SetBalancedWrap(balanced);
        Kit::PlaceCentre(t->gameObject, 0, 0, 860, 200);
        return t;
    };
    Text* greedy = make(false);
    Text* balanced = make(true);
    const Rect g = greedy->DrawnRect(greedy->rectTransform()->frame());
    const Rect b = balanced->DrawnRect(balanced->rectTransform()->frame());
    const float cs = greedy->rectTransform()->frame().canvasScale;
    ASSERT_GT(g.height, 1.5f * Draw::LineHeight(int(50 * cs)) / cs) << "the text wraps at all";
    EXPECT_FLOAT_EQ(b.height, g.height) << "as many lines";
    EXPECT_EQ(balanced->fitShare(), greedy->fitShare());
    EXPECT_LT(b.width, 0.8f * g.width) << "the lines even out";
    EXPECT_GT(b.width, 0.45f * g.width);
}

// On a phone taller than 9:16 the panels around the MREC view take the height: the box reaches
// to within a band of the screen's top and bottom (clear of a notch and of the banner), where a
// 9:16 box left a third of the spare height empty at each end.
TEST(TallPanelLayout, UsesTheHeightOfATallPhone) {
    for (const char* window : {"1080x2340", "720x1600", "1440x3200"})
        for (const char* panel : {"pause", "win", "lose", "continue"}) {
            SCOPED_TRACE(std::string(panel) + " at " + window);
            GameHarness h({"--panel", panel, "--window", window});
            h.Frames(90);
            GameObject* strip = nullptr;
            for (const char* name : {"panelPause", "panelEndgame", "panelContinue"}) {
                GameObject* p = GameObject::FindIncludingInactive(name);
                if (p && p->activeInHierarchy())
                    strip = p->transform->Find("frame")->Find("box")->Find("titleStrip")->gameObject;
            }
            ASSERT_TRUE(strip);
            auto* box = strip->transform->parent()->gameObject->GetComponent<RectTransform>();
            const float perUnit = box->frame().canvasScale, screen = float(Screen::height());
            const ScreenRect b = box->screenRect(), t = strip->GetComponent<RectTransform>()->screenRect();
            EXPECT_GE(t.y / perUnit, S::kTallTopInset) << "the title strip under a notch's band";
            EXPECT_LE(b.y / perUnit, 200) << "the box reaches up";
            EXPECT_LE((screen - b.y - b.h) / perUnit, 300) << "the box reaches down";
        }
}

}  // namespace

// A tall phone grows the board to the width, keeps the slider beside it and gives the height
// left over to the top band, a larger HUD and the gaps around the board; 9:16 and wider keep
// the fixed view, so play there is what it always was.
TEST(PlayFit, TallScreensUseTheirWidthAndWiderOnesKeepTheFixedView) {
    for (Vector2 px : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{720, 960}, Vector2{1440, 900}}) {
        PlayFit f = FitPlay(px);
        EXPECT_EQ(f.cameraSize, S::kCameraSize) << px.x << "x" << px.y;
        EXPECT_EQ(f.cameraY, S::kCameraY);
        EXPECT_EQ(f.topSpare + f.bottomSpare + f.boardGap, 0);
        EXPECT_EQ(f.hudScale, 1);
    }
    const float frameBottom = S::kFloorTop - S::kFloorThickness, frameTop = S::kBoardTop + S::kWallThickness;
    PlayFit base = FitPlay({1080, 1920});
    const float hudBand = base.canvas.y - base.CanvasY(frameTop);
    for (Vector2 px : {Vector2{1080, 2340}, Vector2{1440, 3200}, Vector2{720, 1600}}) {
        SCOPED_TRACE(std::to_string(int(px.x)) + "x" + std::to_string(int(px.y)));
        PlayFit tall = FitPlay(px);
        EXPECT_NEAR(2 * S::kFitHalfWidth * tall.perUnit, tall.canvas.x, 0.5f) << "the board's frame fills the width";
        EXPECT_GT(tall.perUnit, S::kCanvasPerUnit * 1.05f);
        // The slider keeps its distance under the frame; the top band, the grown HUD and the
        // gap fill the height above it, with nothing left empty or pushed off.
        EXPECT_NEAR(tall.CanvasY(frameBottom) - tall.bottomSpare, base.CanvasY(frameBottom), 0.5f);
        EXPECT_NEAR(tall.canvas.y - tall.CanvasY(frameTop), tall.topSpare + hudBand * tall.hudScale + tall.boardGap,
                    0.5f);
        EXPECT_EQ(tall.topSpare, S::kTallTopInset) << "room for a phone's status bar and notch";
        EXPECT_NEAR(tall.hudScale, 1 + S::kTallHudGrowth, 1e-4f);
        EXPECT_GE(tall.boardGap, 0);
        EXPECT_GE(tall.bottomSpare, 0);
        EXPECT_LT(tall.boardGap, hudBand / 2) << "the HUD stays by the board";
    }
    // A screen just taller than 9:16 is bound by its height: its little spare height is the
    // top band, the HUD keeps its size and nothing is pushed off.
    PlayFit near = FitPlay({1080, 1940});
    EXPECT_GE(near.topSpare, 0);
    EXPECT_LT(near.hudScale, 1.01f);
    EXPECT_LT(near.perUnit, S::kCanvasPerUnit * 1.02f);
}
