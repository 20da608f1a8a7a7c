// The accessibility settings in play: the left-handed layout of the play controls.
#include <gtest/gtest.h>

#include <fstream>

#include "pieces/Item.h"
#include "platform/render/Render.h"
#include "play/PlayFixture.h"
#include "store/AccessOptions.h"
#include "support/HarnessInput.h"

namespace {
float CentreX(GameObject* g) { return harness::ScreenCentre(g).x; }
}  // namespace

// Left-handed puts pause on the right and the volley's recall and finish buttons on the left;
// taps there reach them, and the other corner's taps do nothing.
TEST(LeftHanded, TheCornerButtonsSwapSidesAndTheirTapsFollow) {
    struct Case {
        bool leftHanded;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.leftHanded ? "left-handed" : "right-handed");
        PlayWorld w(3, 7, c.leftHanded ? MakeDataDirWith({AccessOptions::leftHanded}) : "");
        GameHarness& h = w.harness();
        const float middle = float(Screen::width()) / 2;
        GameObject* pause = h.Find("ButtonPause");
        EXPECT_EQ(CentreX(pause) > middle, c.leftHanded);
        EXPECT_NEAR(CentreX(h.Find("Slider")), middle, 1) << "the slider stays under the board";
        // A tap on the corner pause has left does nothing; a tap on pause pauses.
        const Vector2 other{float(Screen::width()) - harness::ScreenCentre(pause).x, harness::ScreenCentre(pause).y};
        h.PointerDown(other);
        w.Frames(1);
        h.PointerUp(other);
        w.Frames(1);
        EXPECT_FALSE(w.gc()->panelPause->activeSelf());
        h.Click(pause);
        EXPECT_TRUE(w.gc()->panelPause->activeSelf());
        w.gc()->panelPause->GetComponent<SettingPause>()->ButContinue();
        w.Frames(1);

        GameControll::totalBall = 200;  // a long volley: both volley buttons show
        w.Shoot(Vector2(0.3f, 1));
        ASSERT_TRUE(w.RunUntil([&] { return w.gc()->butFinishVolley->activeInHierarchy(); }, 5));
        EXPECT_EQ(CentreX(h.Find("ButtonBallComeBack")) < middle, c.leftHanded);
        EXPECT_EQ(CentreX(w.gc()->butFinishVolley) < middle, c.leftHanded);
        h.Click(h.Find("ButtonBallComeBack"));
        EXPECT_TRUE(w.WaitForAim(5)) << "the recall brought the balls home";
    }
}

// Each accessibility button of the settings panel flips its own key, reports it with its own
// event and shows the new value; the next run finds it.
TEST(AccessSettings, EachButtonFlipsItsKeyAndReportsIt) {
    struct Case {
        const char* button;
        const char* key;
        const char* event;
        const char* shownOn;
    };
    const Case cases[] = {
        {"ButtonLargeText", AccessOptions::largeText, "text_setting", "Large text: On"},
        {"ButtonLeftHanded", AccessOptions::leftHanded, "hand_setting", "Left-handed: On"},
        {"ButtonReduceMotion", AccessOptions::reduceMotion, "motion_setting", "Reduce motion: On"},
    };
    std::string data = MakeTempDir();
    GameHarness h({"--data-dir", data});
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::GetActiveScene().name == "Start"; }, 3));
    h.Find("panelSetting")->SetActive(true);
    h.Seconds(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ScrollRect* list = h.Find("settingsList")->GetComponent<ScrollRect>();
        list->SetVerticalNormalizedPosition(0);  // the list's end, where these stand
        h.Frames(1);
        h.Click(h.Find(c.button));
        h.Frames(2);
        EXPECT_EQ(h.PrefInt(c.key), 1);
        EXPECT_EQ(h.Find(c.button)->GetComponentInChildren<Text>(true)->text(), c.shownOn);
        std::ifstream log(data + "/analytics.jsonl");
        int sent = 0;
        for (std::string l; std::getline(log, l);)
            sent += l.find(std::string("\"") + c.event + "\"") != std::string::npos;
        EXPECT_EQ(sent, 1);
    }
    h.Reopen({"--data-dir", data});
    for (const Case& c : cases) EXPECT_TRUE(AccessOptions::On(c.key)) << c.key;
}

// With reduce motion a panel fades in where it stands: no pop of its size, its texts and
// pictures coming up from clear to their own colours; without it, the box pops.
TEST(ReduceMotion, PanelsFadeInsteadOfPopping) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduce motion" : "as before");
        PlayWorld w(3, 7, calm ? MakeDataDirWith({AccessOptions::reduceMotion}) : "");
        w.gc()->ButtonPause();
        Transform* frame = w.gc()->panelPause->transform->Find("frame");
        Graphic* title = frame->Find("box")->Find("titleStrip")->gameObject->GetComponent<Graphic>();
        const float opaque = 1;
        bool popped = false, faded = false;
        for (int i = 0; i < 20; ++i) {
            w.Frames(1);
            popped = popped || std::fabs(frame->localScale().x - 1) > 0.01f;
            faded = faded || title->alpha() < opaque - 0.01f;
        }
        EXPECT_EQ(popped, !calm);
        EXPECT_EQ(faded, calm);
        EXPECT_FLOAT_EQ(title->alpha(), opaque) << "the fade ends at the box's own colours";
    }
}

// Large text draws the HUD's texts and the bricks' numbers larger (a number still inside its
// brick: the layout check covers the panels).
TEST(LargeText, TheHudAndTheBrickNumbersAreDrawnLarger) {
    struct Seen {
        float title = 0, number = 0;
    };
    auto look = [](const std::string& data) {
        PlayWorld w(3, 7, data);
        w.Frames(2);
        Seen s;
        Text* title = w.gc()->txtStage;
        s.title = title->DrawnRect(title->rectTransform()->frame()).height;
        Item* brick = FindObjectOfType<Item>();
        if (brick) s.number = brick->text->characterSize();
        return s;
    };
    const Seen plain = look(""), large = look(MakeDataDirWith({AccessOptions::largeText}));
    ASSERT_GT(plain.number, 0);
    EXPECT_NEAR(large.title / plain.title, AccessOptions::kLargeTextScale, 0.08f);
    EXPECT_NEAR(large.number / plain.number, AccessOptions::kLargeTextScale, 0.01f);
}
