// The UI and the pointer as the game's screens use them: layout on any screen, what a press
// reaches, sliders, scroll views, pointer areas, the size tag, and the input path itself.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/render/RetainedFrame.h"
#include "platform/render/WindowBackendSdl.h"
#include "platform/ui/UI.h"
#include "support/showcase/UIShowcase.h"

namespace {
// Fixed time step for the frames these tests run, so results that depend on time can be worked out
// ahead. A scroll speed that falls to 0.135 of itself per second keeps 0.135^(1/60), about 0.967,
// from one frame to the next.
constexpr float kFrame = 1.0f / 60.0f;

// Headless, on the 540 x 960 virtual screen: one canvas unit is half a pixel.
struct UiTest : ::testing::Test {
    // Engine gets plain pointers to these two members, so they must live until TearDown has called
    // Engine::Shutdown.
    InputSystem input;
    UISystem ui;
    Transform* canvas = nullptr;

    // The input system is added before the UI so that events queued by a test are dispatched to
    // elements in the same frame. Swapping the two would make each batch reach the UI one frame
    // later, and the checks made right after Down or Up would fail.
    void SetUp() override {
        Engine::Boot();
        Screen::SetSize(540, 960);
        Engine::AddSystem(&input);
        Engine::AddSystem(&ui);
        canvas = UI::CreateCanvas()->transform;
    }
    // Shutdown comes first, while the systems are still alive. Screen and Input are reached
    // through static calls, so they are reset here to keep one test's window size and pointer
    // state out of the next.
    void TearDown() override {
        Engine::Shutdown();
        Screen::Reset();
        Input::Reset();
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }
    // Canvas units from the canvas centre (y up) to screen pixels.
    static Vector2 Px(float cx, float cy) { return {270 + cx * 0.5f, 480 - cy * 0.5f}; }
    // Each of these three queues one event and runs one frame, so the event has already been
    // dispatched when the call returns. Tests that need several events in one frame call the
    // Input::Inject functions directly and then Frames.
    static void Down(Vector2 p) { Input::InjectPointerDown(p), Frames(); }
    static void MoveTo(Vector2 p) { Input::InjectPointerMove(p), Frames(); }
    static void Up(Vector2 p) { Input::InjectPointerUp(p), Frames(); }

    // A null parent means the canvas. Both anchors sit at the parent's centre, so pos is an offset
    // from that centre with y up, in canvas units. Siblings created later lie on top of earlier
    // ones, so the order of calls decides what a press hits.
    GameObject* Box(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* g = UI::CreateElement(name, parent ? parent : canvas);
        g->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return g;
    }
    // A button with an image; counts its clicks under its name.
    Button* MakeButton(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* g = Box(name, parent, pos, size);
        g->AddComponent<Image>();
        auto* b = g->AddComponent<Button>();
        // The callback outlives this call, so it holds its own string and not the caller's
        // pointer.
        std::string n = name;
        b->onClick.Add([this, n] { clicks.push_back(n); });
        return b;
    }
    // Names in the order the clicks arrived. A test never clears the list, so each later
    // expectation includes the clicks before it; every test starts with an empty one because gtest
    // builds a new fixture object for it.
    std::vector<std::string> clicks;
};

// Compares each axis on its own with a strict bound, so a NaN coordinate counts as not near.
bool Near(Vector2 a, Vector2 b, float eps = 1e-3f) { return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps; }

// --- geometry -----------------------------------------------------------------------------

TEST(UIGeometry, LinearFillsKeepTheirOriginEdge) {
    const Rect r{10, 20, 200, 100};
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect want;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0, {10, 20, 0, 100}},
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {10, 20, 50, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {160, 20, 50, 100}},
        {FillMethod::Horizontal, FillOrigin::Left, 0.5f, {10, 20, 100, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, 1, {10, 20, 200, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {10, 20, 200, 25}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {10, 70, 200, 50}},
        {FillMethod::Horizontal, FillOrigin::Left, 1.5f, {10, 20, 200, 100}},  // clamped
    };
    // These rectangles have y up, with x and y at the lower left corner. Filling from Left or
    // Bottom keeps x and y and shortens the size; filling from Right or Top must also move the
    // corner. For Right at 0.25 the width is 200 * 0.25 = 50 and x is 10 + 200 - 50 = 160.
    for (const Case& c : cases) {
        Rect got = UIGeometry::FilledRect(r, c.method, c.origin, c.amount);
        EXPECT_FLOAT_EQ(got.x, c.want.x) << c.amount;
        EXPECT_FLOAT_EQ(got.y, c.want.y) << c.amount;
        EXPECT_FLOAT_EQ(got.width, c.want.width) << c.amount;
        EXPECT_FLOAT_EQ(got.height, c.want.height) << c.amount;
    }
}

// Checks the fan by its first point, its last point and its area. Each quarter of the fill covers
// one 100 x 50 quarter of the rectangle, 5000 in area, so area stays proportional to the amount
// although the rectangle is not square. An eighth from the top is the triangle (100,50),
// (100,100), (200,100): 100 * 50 / 2 = 2500.
TEST(UIGeometry, RadialFillSweepsQuartersOfTheRectangle) {
    const Rect r{0, 0, 200, 100};  // not square: quarters still end at edge middles
    struct Case {
        FillOrigin origin;
        bool clockwise;
        float amount;
        float area;
        Vector2 end;  // last point of the fan
    } cases[] = {
        {FillOrigin::Top, true, 0.25f, 5000, {200, 50}},
        {FillOrigin::Top, false, 0.25f, 5000, {0, 50}},
        {FillOrigin::Top, true, 0.5f, 10000, {100, 0}},
        {FillOrigin::Bottom, true, 0.5f, 10000, {100, 100}},
        {FillOrigin::Left, true, 0.25f, 5000, {100, 100}},
        {FillOrigin::Right, false, 0.75f, 15000, {100, 0}},
        {FillOrigin::Top, true, 1, 20000, {100, 100}},
        {FillOrigin::Top, true, 0.125f, 2500, {200, 100}},  // an eighth ends in the corner
    };
    for (const Case& c : cases) {
        auto poly = UIGeometry::RadialFillPolygon(r, c.origin, c.clockwise, c.amount);
        // This has to be an ASSERT: it leaves the test before front() and back() are called on a
        // vector that may be empty, which would be undefined.
        ASSERT_GE(poly.size(), 3u);
        EXPECT_TRUE(Near(poly.front(), {100, 50})) << "fan starts at the centre";
        EXPECT_NEAR(UIGeometry::PolygonArea(poly), c.area, 0.5f) << int(c.origin) << " " << c.amount;
        EXPECT_TRUE(Near(poly.back(), c.end, 1e-2f)) << poly.back().x << "," << poly.back().y;
    }
    // An amount of zero gives no points at all, not a fan of zero width, so callers must check for
    // empty before they read a point.
    EXPECT_TRUE(UIGeometry::RadialFillPolygon(r, FillOrigin::Top, true, 0).empty());
}

TEST_F(UiTest, PartlyFilledImageTakesThePointerWhereItShows) {
    GameObject* g = Box("Timer", nullptr, {0, 0}, {200, 200});
    auto* img = g->AddComponent<Image>();
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillOrigin(FillOrigin::Top);
    img->SetFillAmount(0.25f);  // clockwise from the top: the top-right quarter
    // The image is 200 units wide, so offsets of 50 land in the middle of each quarter, well away
    // from the fill's edges. Raycast is called without running a frame, so a changed fill amount
    // has to affect hit testing at once.
    EXPECT_EQ(ui.Raycast(Px(50, 50)), g);
    EXPECT_EQ(ui.Raycast(Px(-50, 50)), nullptr);
    EXPECT_EQ(ui.Raycast(Px(50, -50)), nullptr);
    img->SetFillAmount(0);
    EXPECT_EQ(ui.Raycast(Px(50, 50)), nullptr);
    img->SetFillAmount(1);
    EXPECT_EQ(ui.Raycast(Px(-50, -50)), g);
}

// --- canvas and layout --------------------------------------------------------------------

TEST_F(UiTest, CanvasScalesWithTheScreen) {
    auto* c = canvas->gameObject->GetComponent<Canvas>();
    struct Case {
        int w, h;
        ScreenMatchMode mode;
        float match;
        float scale;
    } cases[] = {
        {540, 960, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5f},
        {1080, 1920, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},  // landscape: fits the height
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0, 1920.0f / 1080},
        {1920, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},  // log average of 16/9 and 9/16
        {1920, 1080, ScreenMatchMode::Expand, 0, 0.5625f},
        {1080, 2400, ScreenMatchMode::Expand, 0, 1},  // a tall phone: the width fits
        {1080, 2400, ScreenMatchMode::Shrink, 0, 1.25f},
    };
    // The reference size is 1080 x 1920. Matching blends the two ratios by their logarithms, so at
    // 0.5 a 1920 x 1080 window gives sqrt(1.778 * 0.5625) = 1. Expand takes the smaller ratio and
    // Shrink the larger: 1080 x 2400 has ratios 1 and 1.25. Whatever the mode, canvas size times
    // scale must give back the window in pixels.
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        c->SetScreenMatchMode(k.mode);
        c->SetMatchWidthOrHeight(k.match);
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h << " mode " << int(k.mode);
        EXPECT_NEAR(c->size().x * c->scaleFactor(), float(k.w), 1e-2f);
        EXPECT_NEAR(c->size().y * c->scaleFactor(), float(k.h), 1e-2f);
    }
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndParents) {
    // Top-right corner, 20 x 30 units in from it.
    GameObject* corner = Box("Corner", nullptr, {-20, -30}, {200, 100});
    auto* rt = corner->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    // The canvas has y up and the screen y down. The pivot lands at canvas (1060, 1890), so the
    // left edge is at 1060 - 200 = 860 units, or 430 pixels, and the top edge is 30 units, or 15
    // pixels, below the top of the screen.
    ScreenRect s = rt->screenRect();
    EXPECT_FLOAT_EQ(s.x, 540 - 110);
    EXPECT_FLOAT_EQ(s.y, 15);
    EXPECT_FLOAT_EQ(s.w, 100);
    EXPECT_FLOAT_EQ(s.h, 50);
    EXPECT_FLOAT_EQ(rt->rect().x, -200);  // local, around the pivot
    EXPECT_FLOAT_EQ(rt->rect().y, -100);

    // A child stretched with a margin, then the parent scaled about its pivot.
    GameObject* inner = UI::CreateElement("Inner", corner->transform);
    inner->GetComponent<RectTransform>()->Stretch(10);
    Rect c = inner->GetComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(c.width, 180);
    EXPECT_FLOAT_EQ(c.height, 80);
    EXPECT_FLOAT_EQ(c.x + c.width, 1080 - 20 - 10);
    EXPECT_FLOAT_EQ(c.y + c.height, 1920 - 30 - 10);
    // Scaling about the top-right pivot leaves the parent's right edge at 1060. The child's margin
    // shrinks with everything else, from 10 to 5 units, so its right edge moves to 1055 and its
    // width from 180 to 90.
    corner->transform->SetLocalScale({0.5f, 0.5f, 1});
    c = inner->GetComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(c.width, 90);
    EXPECT_FLOAT_EQ(c.x + c.width, 1080 - 20 - 5);

    // In a landscape window a stretched element still covers the whole screen.
    Screen::SetSize(1920, 1080);
    GameObject* full = UI::CreateElement("Full", canvas);
    full->GetComponent<RectTransform>()->Stretch();
    ScreenRect f = full->GetComponent<RectTransform>()->screenRect();
    // A fixed tolerance is used because EXPECT_FLOAT_EQ allows only a few units in the last place,
    // which is almost nothing around zero.
    EXPECT_NEAR(f.x, 0, 1e-3f);
    EXPECT_NEAR(f.y, 0, 1e-3f);
    EXPECT_NEAR(f.w, 1920, 1e-2f);
    EXPECT_NEAR(f.h, 1080, 1e-2f);
}

// --- what a press reaches -----------------------------------------------------------------

TEST_F(UiTest, TopmostElementTakesThePress) {
    MakeButton("Back", nullptr, {0, 0}, {400, 400});
    MakeButton("Front", nullptr, {100, 0}, {200, 200});  // later sibling, overlapping
    Button* parent = MakeButton("Parent", nullptr, {0, -500}, {400, 200});
    MakeButton("Child", parent->transform, {100, 0}, {100, 100});
    // A label over a button passes the press up to the button.
    Button* labelled = MakeButton("Labelled", nullptr, {0, 500}, {400, 200});
    Box("Label", labelled->transform, {0, 0}, {300, 100})->AddComponent<Text>()->SetText("Play");

    // The taps pair up: one where two buttons overlap, then one where only the lower button lies.
    // Front covers x from 0 to 200, so x = -150 reaches Back. Child is placed from its parent's
    // centre and covers x from 50 to 150, so x = -150 at that height reaches Parent.
    for (Vector2 at : {Px(100, 0), Px(-150, 0), Px(100, -500), Px(-150, -500), Px(0, 500)}) {
        Down(at);
        Up(at);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back", "Child", "Parent", "Labelled"}));
}

TEST_F(UiTest, NonInteractableButtonBlocksButNeverClicks) {
    MakeButton("Below", nullptr, {0, 0}, {400, 400});
    Button* top = MakeButton("Locked", nullptr, {0, 0}, {200, 200});
    top->SetInteractable(false);
    Down(Px(0, 0));
    EXPECT_EQ(ui.pressed(), top->gameObject) << "the locked button still takes the press";
    EXPECT_FALSE(top->isPressed()) << "but shows no pressed look";
    Up(Px(0, 0));
    EXPECT_TRUE(clicks.empty());
    Frames();
    EXPECT_EQ(top->targetGraphic()->tint(), top->colors.disabled);

    top->SetInteractable(true);
    Down(Px(0, 0));
    EXPECT_TRUE(top->isPressed());
    // isPressed is already true once the press has been dispatched, but the tint is read one frame
    // later, so the check does not depend on whether the button updates before or after the
    // dispatch within a frame.
    Frames();
    EXPECT_EQ(top->targetGraphic()->tint(), top->colors.pressed);
    Up(Px(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Locked"}));
}

// Three elements cover the same point above Below, each left out for a different reason: an
// inactive object, an image that is no raycast target, and a disabled image. Any one of them still
// taking the press would keep Below from clicking.
TEST_F(UiTest, InactiveOrNonTargetElementsTakeNothing) {
    MakeButton("Below", nullptr, {0, 0}, {400, 400});
    Button* hidden = MakeButton("Hidden", nullptr, {0, 0}, {200, 200});
    hidden->gameObject->SetActive(false);
    Box("Glass", nullptr, {0, 0}, {300, 300})->AddComponent<Image>()->SetRaycastTarget(false);
    Button* off = MakeButton("Switched off", nullptr, {0, 0}, {100, 100});
    // The Button component stays enabled here. With its only graphic disabled, the object has
    // nothing left for a press to hit.
    off->GetComponent<Image>()->SetEnabled(false);
    Down(Px(0, 0));
    Up(Px(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    MakeButton("A", nullptr, {-200, 0}, {200, 200});
    MakeButton("B", nullptr, {200, 0}, {200, 200});
    Down(Px(-200, 0));
    MoveTo(Px(200, 0));
    Up(Px(200, 0));
    EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";

    Down(Px(200, 0));
    MoveTo(Px(0, 0));     // leaves B
    MoveTo(Px(210, 10));  // comes back
    Up(Px(210, 10));
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));

    // Press and release in one frame still click.
    Input::InjectPointerDown(Px(-200, 0));
    Input::InjectPointerUp(Px(-200, 0));
    Frames();
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
}

TEST_F(UiTest, EachPointerBatchIsDispatchedOnce) {
    int downs = 0;
    Box("Area", nullptr, {0, 0}, {200, 200})
        ->AddComponent<PointerArea>()
        ->onPointerDown.AddListener([&downs](const PointerEventData&) { ++downs; });
    Down(Px(0, 0));
    Engine::RemoveSystem(&input);  // frames without the input system: nothing new, nothing again
    Frames(3);
    EXPECT_EQ(downs, 1);
    Engine::AddSystem(&input);  // now after the UI: each batch arrives a frame late, still once
    Up(Px(0, 0));
    Down(Px(0, 0));
    Up(Px(0, 0));
    Frames(2);
    EXPECT_EQ(downs, 2);
}

// --- pointer areas ------------------------------------------------------------------------

TEST_F(UiTest, PointerAreaHearsDownDragExitAndUp) {
    GameObject* g = Box("Touch area", nullptr, {0, 0}, {400, 400});  // 200 x 200 pixels
    auto* area = g->AddComponent<PointerArea>();
    std::vector<std::string> seen;
    // Builds one listener per event kind. The listener keeps the label pointer by value, since the
    // parameter is gone once log returns, and refers to seen, which lives as long as the test.
    auto log = [&](const char* what) {
        return [&seen, what](const PointerEventData& e) {
            seen.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)) + " d" + std::to_string(int(e.delta.x)) + " from " +
                           std::to_string(int(e.pressPosition.x)));
        };
    };
    area->onPointerDown.AddListener(log("down"));
    area->onDrag.AddListener(log("drag"));
    area->onPointerUp.AddListener(log("up"));
    area->onPointerExit.AddListener(log("exit"));

    Down({270, 480});
    MoveTo({272, 480});  // under the drag threshold (10 units = 5 pixels): no drag yet
    MoveTo({290, 480});
    MoveTo({400, 480});  // off the area (it ends at x = 370)
    MoveTo({410, 480});  // still dragged while outside
    MoveTo({300, 480});  // back in
    MoveTo({100, 480});  // out again
    Up({100, 480});
    Down({500, 100});  // outside: nothing
    Up({500, 100});
    // The delta is measured from the previous pointer position, not from the press: the first drag
    // reads 290 - 272 = 18, though the pointer is 20 from where it went down. On a move that
    // leaves the area, exit comes before drag. Coming back in logs just a drag, and leaving again
    // gives a second exit. The release repeats the last position, so its delta is 0.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "down 270,480 d0 from 270",
                        "drag 290,480 d18 from 270",
                        "exit 400,480 d110 from 270",
                        "drag 400,480 d110 from 270",
                        "drag 410,480 d10 from 270",
                        "drag 300,480 d-110 from 270",
                        "exit 100,480 d-200 from 270",
                        "drag 100,480 d-200 from 270",
                        "up 100,480 d0 from 270",
                    }));
}

// --- slider -------------------------------------------------------------------------------

struct SliderTest : UiTest {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    // Holds values and press events in one list so that tests can check their order relative to
    // each other.
    std::vector<std::string> seen;
    // The base SetUp must run first because Box needs the canvas. The starting value is set
    // without notifying and before the listeners are added, so seen is empty when a test begins.
    void SetUp() override {
        UiTest::SetUp();
        // 800 units wide = 400 pixels, from x = 70 to 470; the handle is 60 x 60 units.
        GameObject* g = Box("Slider", nullptr, {0, 0}, {800, 60});
        g->AddComponent<Image>();
        fill = Box("Fill", g->transform, {0, 0}, {0, 0})->GetComponent<RectTransform>();
        // Both anchors start at the left edge and span the full height. The slider moves
        // anchorMax.x to the value, and as the box has zero size of its own, the visible fill is
        // exactly that share of the bar.
        fill->SetAnchors({0, 0}, {0, 1});
        handle = Box("Handle", g->transform, {0, 0}, {60, 60})->GetComponent<RectTransform>();
        handle->gameObject->AddComponent<Image>();
        slider = g->AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetValueWithoutNotify(0.5f);
        slider->onValueChanged.AddListener([this](float v) { seen.push_back("value " + std::to_string(v)); });
        slider->onPointerDown.Add([this] { seen.push_back("down"); });
        slider->onPointerUp.Add([this] { seen.push_back("up"); });
    }
};

TEST_F(SliderTest, DraggedToAQuarterReadsAQuarter) {
    Down({270, 480});  // on the handle at 0.5: the value stays
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    MoveTo({200, 480});
    MoveTo({170, 480});  // 100 of 400 pixels from the left end
    Up({170, 480});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The bar runs 400 pixels from x = 70, so 200 gives 130 / 400 = 0.325 and 170 gives 100 / 400
    // = 0.25. Pressing on the handle reports no value, so "down" comes first.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "value 0.325000", "value 0.250000", "up"}));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
    EXPECT_NEAR(handle->screenRect().center().x, 170, 1e-3f);
}

TEST_F(SliderTest, PressOffTheHandleJumpsAndEndsOfTheBarClamp) {
    Down({370, 480});    // three quarters
    MoveTo({600, 480});  // past the right end, and off the slider: still dragged
    Up({600, 470});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"value 0.750000", "down", "value 1.000000", "up"}));

    seen.clear();
    slider->SetInteractable(false);
    Down({170, 480});
    Up({170, 480});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_TRUE(seen.empty()) << "a locked slider hears nothing";
}

// --- scroll view --------------------------------------------------------------------------

// A view 400 units tall (200 pixels) over content 1200 tall hung from its top: the content
// moves from y = 0 (top row showing) to y = 800 (bottom row showing).
struct ScrollTest : UiTest {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = Box("List", nullptr, {0, 0}, {600, 400});
        view->AddComponent<Image>();  // takes the pointer for the view
        view->AddComponent<RectMask2D>();
        GameObject* c = UI::CreateElement("Content", view->transform);
        content = c->GetComponent<RectTransform>();
        // Anchored along the view's top edge. A width of 0 adds nothing to the span between the
        // anchors, so the content is as wide as the view.
        content->Place({0, 1}, {1, 1}, {0, 0}, {0, 1200});
        // With the pivot on the top edge, the anchored y is how far the content's top has moved
        // above the view's top. That is what makes its range run from 0 to 1200 - 400 = 800.
        content->SetPivot({0.5f, 1});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content);
    }
    float y() const { return content->anchoredPosition().y; }
};

TEST_F(ScrollTest, CannotBeDraggedPastEitherEnd) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    Down({270, 480});
    MoveTo({270, 500});  // pulling the content down at the top: it stays
    MoveTo({270, 540});
    EXPECT_FLOAT_EQ(y(), 0);
    MoveTo({270, 300});  // up by 90 pixels past the threshold point = 180 units... and on
    // This position is off the screen, yet the drag goes on. The whole pull is far more than the
    // 400 pixels that would cover the range, so the content must stop at 800.
    MoveTo({270, -400});
    EXPECT_FLOAT_EQ(y(), 800);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Up({270, -400});
    Frames(30);
    EXPECT_FLOAT_EQ(y(), 800);

    // Set past an end by code, it is back in range by the next frame.
    content->SetAnchoredPosition({0, -150});
    // Setting the position directly goes past the scroll view, which corrects it only when a frame
    // runs. SetVerticalNormalizedPosition below takes effect without one, and its value counts
    // from the bottom: y = (1 - 0.5) * 800 = 400.
    Frames();
    EXPECT_FLOAT_EQ(y(), 0);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(y(), 400);
}

TEST_F(ScrollTest, FlingSlowsDownAndStopsWithinTheEnds) {
    Down({270, 500});
    // 24 units a frame at 60 frames a second is 1440 units per second. The check on v0 asks for
    // only 300, so it does not rely on how the scroll view averages the drag's speed.
    for (int i = 1; i <= 6; ++i) MoveTo({270, 500 - 12.0f * i});  // 24 units a frame, upward
    Input::InjectPointerUp({270, 428});
    Frames();
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 300) << "the content keeps the drag's speed";
    float at = y();
    Frames();
    float v1 = scroll->velocity().y;
    EXPECT_LT(v1, v0);
    EXPECT_NEAR(v1, v0 * std::pow(0.135f, kFrame), 1e-2f * v0);
    EXPECT_GT(y(), at) << "and keeps moving after the release";
    // Ten seconds of frames. Geometric decay alone would leave a tiny speed that is not zero, so
    // an exact zero requires the scroll view to cut small speeds off or to have stopped at an end.
    Frames(600);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    EXPECT_GE(y(), 0);
    EXPECT_LE(y(), 800);
    float rest = y();
    Frames(10);
    EXPECT_FLOAT_EQ(y(), rest) << "it has stopped";

    // A hard fling towards the end stops at the end, not past it.
    scroll->SetVelocity({0, 50000});
    Frames(120);
    EXPECT_FLOAT_EQ(y(), 800);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);

    // A touch stops a fling at once.
    scroll->SetVerticalNormalizedPosition(1);
    // Starting at the top leaves 800 units of room. Untouched, this fling would cover under 300
    // units in the six frames that follow and still be moving, so a speed of zero can only come
    // from the touch.
    scroll->SetVelocity({0, 3000});
    Down({270, 480});
    Frames(5);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    Up({270, 480});
}

TEST_F(ScrollTest, ButtonInTheListClicksUnlessThePressBecomesADrag) {
    Button* row = MakeButton("Row", content->transform, {0, 0}, {500, 100});
    row->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->GetComponent<RectTransform>()->SetAnchoredPosition({0, -60});  // near the top: y 140..40 units
    // The row's centre is 60 units below the view's top at y = 200, so the row spans y from 190
    // down to 90 and this point lies inside it.
    Vector2 at = Px(0, 110);
    Down(at);
    Up(at);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row"}));

    Down(at);
    EXPECT_TRUE(row->isPressed());
    // 40 pixels are 80 units, well over the drag threshold of 10. The content follows the pointer,
    // so the row is still under it at release; the missing click comes from the drag, not from
    // where the pointer ended.
    MoveTo({at.x, at.y - 40});
    EXPECT_FALSE(row->isPressed()) << "the drag took the press";
    EXPECT_GT(y(), 0);
    Up({at.x, at.y - 40});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row"}));

    // Rows scrolled out of the view are masked: a press there reaches nothing in the list.
    scroll->SetVerticalNormalizedPosition(0);
    // Scrolled to the bottom, the content has moved up by 800, which puts the row's centre at 140
    // + 800 = 940. The point is still on the screen and right on the row, so only the view's mask
    // can keep the press from it.
    EXPECT_EQ(ui.Raycast(Px(0, 940)), nullptr);
}

// --- rich text ----------------------------------------------------------------------------

TEST(RichText, SizeTagsBecomeRuns) {
    using R = std::vector<TextRun>;
    struct Case {
        const char* text;
        R want;
    } cases[] = {
        {"ver: <size=20>1.2.3</size>", R{{"ver: ", 30}, {"1.2.3", 20}}},
        {"a<size=40>b<size=12>c</size>d</size>e", R{{"a", 30}, {"b", 40}, {"c", 12}, {"d", 40}, {"e", 30}}},
        {"<size=20>open", R{{"<size=20>open", 30}}},                      // never closed: shown as written
        {"x</size>y", R{{"x</size>y", 30}}},                              // closed, never opened
        {"<size=20>a<size=8>b</size>", R{{"<size=20>a", 30}, {"b", 8}}},  // the inner pair holds
        {"<b>bold</b> <size=x>", R{{"<b>bold</b> <size=x>", 30}}},        // other tags are text
        {"<size=30>same</size>", R{{"same", 30}}},
        {"<size=20></size>", R{}},
        {"", R{}},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::ParseRichText(c.text, 30), c.want) << c.text;
}

TEST_F(UiTest, TextKeepsItsRunsInStepWithItsSettings) {
    auto* t = Box("Version", nullptr, {0, 0}, {400, 100})->AddComponent<Text>();
    t->SetFontSize(36);
    t->SetText("ver: <size=20>1.0</size>");
    EXPECT_EQ(t->runs(), (std::vector<TextRun>{{"ver: ", 36}, {"1.0", 20}}));
    t->SetFontSize(40);
    // Only text outside a size tag follows the font size, so the runs must be rebuilt when it
    // changes. With rich text off, the whole string becomes one run at the current size of 40,
    // tags included.
    EXPECT_EQ(t->runs().front(), (TextRun{"ver: ", 40}));
    t->SetSupportRichText(false);
    EXPECT_EQ(t->runs(), (std::vector<TextRun>{{"ver: <size=20>1.0</size>", 40}}));
}

// --- input --------------------------------------------------------------------------------

TEST_F(UiTest, PointerStateLastsOneFrameAndArrivesTheFrameAfter) {
    Input::InjectPointerDown({10, 20});
    EXPECT_FALSE(Input::GetMouseButton(0)) << "queued until the next frame";
    Frames();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Near(Input::mousePosition(), {10, 20}));
    Frames();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerMove({30, 40});
    Input::InjectPointerUp({35, 45});
    // Both events fall in one frame, and the position afterwards is that of the release, the last
    // event, not of the move.
    Frames();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Near(Input::mousePosition(), {35, 45}));
    Frames();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Input::InjectKey(KeyCode::Escape);
    Frames();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frames();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(UiTest, SdlEventsBecomeOnePointerAndTheBackKey) {
    // Zeroing the event matters: the device id stays 0, which differs from SDL_TOUCH_MOUSEID, so
    // this counts as a real mouse.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    FeedSdlEvent(e);
    SDL_Event fromTouch = e;  // the mouse copy SDL makes of a touch is not a second pointer
    fromTouch.type = SDL_MOUSEBUTTONUP;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    FeedSdlEvent(fromTouch);
    SDL_Event right = e;
    right.button.button = SDL_BUTTON_RIGHT;
    right.type = SDL_MOUSEBUTTONUP;
    FeedSdlEvent(right);
    // One press and two releases were queued. Had either the touch copy or the right button's
    // release been taken for the left button, it would no longer be held here.
    Frames();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Near(Input::mousePosition(), {100, 200}));

    SDL_Event up = e;
    up.type = SDL_MOUSEBUTTONUP;
    FeedSdlEvent(up);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    FeedSdlEvent(key);
    SDL_Event repeat = key;
    repeat.key.repeat = 1;
    FeedSdlEvent(repeat);
    Frames();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the device back key is Escape";

    // Fingers: the first drives the pointer, the second only counts.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 5;
    FeedSdlEvent(f);
    f.tfinger.fingerId = 6;
    FeedSdlEvent(f);
    Frames();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    f.type = SDL_FINGERUP;
    // The event is reused and still carries id 6, so the second finger lifts first. The pointer
    // must stay down until finger 5, which drives it, is lifted.
    FeedSdlEvent(f);  // finger 6
    Frames();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    f.tfinger.fingerId = 5;
    FeedSdlEvent(f);
    Frames();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// --- drawing, with a real renderer --------------------------------------------------------

TEST(UIDrawing, ShowcaseDrawsThroughTheOverlayAndFingersMapToPixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Boot();
    std::unique_ptr<RenderSystem> render;
    try {
        WindowSettings w;
        w.vsync = false;
        w.forceSoftware = true;
        render = std::make_unique<RenderSystem>(w);
    } catch (const std::exception& e) {
        Engine::Shutdown();
        GTEST_SKIP() << "no offscreen window: " << e.what();
    }
    InputSystem input;
    UISystem ui;
    ui.AttachTo(*render);
    Engine::AddSystem(render.get());
    Engine::AddSystem(&input);
    Engine::AddSystem(&ui);
    BuildUIShowcase();
    Draw::Stats before = Draw::GetStats();
    Engine::Frame(kFrame);
    Draw::Stats after = Draw::GetStats();
    EXPECT_GT(after.quads, before.quads);
    EXPECT_GE(after.texts - before.texts, 3u) << "title (two sizes), fill label and button label";

    // A finger in the middle of the window lands in the middle of the screen in pixels,
    // through the backend's own event pump.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.windowID = SDL_GetWindowID(SdlWindowOf(render->backend()));
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    ASSERT_EQ(SDL_PushEvent(&f), 1) << SDL_GetError();
    Engine::Frame(kFrame);
    EXPECT_TRUE(Near(Input::mousePosition(), {Screen::width() * 0.5f, Screen::height() * 0.25f}, 0.5f));
    Engine::Shutdown();
    render.reset();
    Screen::Reset();
    Input::Reset();
}

// The software renderer drawing into a frame of its own (the browser's canvas without WebGL):
// the presenter gets the window's pixels, nine-slices at fractional places have no seam
// between their parts, and a resized window gets a frame of its new size with its textures
// made again.
TEST(UIDrawing, SoftwareFrameShowsTheWindowsPixelsWithoutSeams) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<WindowBackend> backend = MakeSdlWindowBackend();
    Pixmap shown;  // the last frame presented
    int presented = 0;
    SetSdlSoftwareFrame(*backend, [&](const uint8_t* rgba, int w, int h, int pitch, const std::vector<ClipRect>&) {
        ++presented;
        shown.width = w, shown.height = h;
        shown.pixels.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = rgba + y * pitch + x * 4;
                shown.at(x, y) = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            }
    });
    WindowSettings ws;
    ws.width = 320, ws.height = 240;
    ws.vsync = false;
    ws.forceSoftware = true;
    std::string err;
    if (!backend->Open(ws, err)) GTEST_SKIP() << "no offscreen window: " << err;
    Draw::Bind(backend.get());
    // White nine-slices on black: every pixel inside the rounded edges is white.
    auto seams = [&](const ScreenRect& r, float border) {
        backend->Clear(Color(0, 0, 0));
        Draw::NineSlice(nullptr, r, Color(1, 1, 1), 0.25f, border);
        backend->Present();
        int dark = 0;
        for (int y = int(std::round(r.y)); y < int(std::round(r.y + r.h)); ++y)
            for (int x = int(std::round(r.x)); x < int(std::round(r.x + r.w)); ++x)
                if (shown.at(x, y) != 0xFFFFFFFFu) ++dark;
        return dark;
    };
    const struct {
        ScreenRect r;
        float border;
    } cases[] = {{{10.6f, 20.3f, 200.7f, 80.45f}, 17.3f},
                 {{0.5f, 0.5f, 99.5f, 49.5f}, 12.5f},
                 {{33.2f, 101.9f, 57.4f, 38.7f}, 9.6f}};
    for (const auto& c : cases) {
        EXPECT_EQ(seams(c.r, c.border), 0) << c.r.x << "," << c.r.y << " " << c.r.w << " x " << c.r.h;
        ASSERT_EQ(shown.width, Screen::width());
        ASSERT_EQ(shown.height, Screen::height());
    }
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(backend->name(), "software");

    // A resize makes the frame anew: the textures are lost (the caller makes them again).
    SDL_SetWindowSize(SdlWindowOf(*backend), 200, 300);
    EXPECT_TRUE(backend->PollEvents());
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 300);
    Draw::Bind(nullptr);  // destroys the lost white texture: its slot is free again
    Draw::Bind(backend.get());
    EXPECT_EQ(seams({20.4f, 30.7f, 150.2f, 60.6f}, 14.2f), 0);
    EXPECT_EQ(shown.width, 200);
    EXPECT_EQ(shown.height, 300);
    EXPECT_EQ(presented, 4);
    Draw::Bind(nullptr);
    backend->Close();
    Screen::Reset();
}

// The frame's own blending of 1:1 and stretched copies gives the pixels SDL's software renderer
// gives in a surface of the frame's format: see-through and tinted pictures too.
TEST(UIDrawing, SoftwareFrameBlendsAsSdlDoes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Pixmap picture;  // red to blue across, clear to opaque down
    picture.width = 40, picture.height = 30;
    picture.pixels.resize(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.at(x, y) =
                uint32_t(255 - x * 6) << 24 | uint32_t(90) << 16 | uint32_t(x * 6) << 8 | uint32_t(y * 255 / 29);
    const struct {
        SDL_FRect at;
        SDL_Color tint;
    } draws[] = {{{10, 10, 40, 30}, {255, 255, 255, 255}},
                 {{60, 10, 40, 30}, {128, 204, 255, 179}},
                 {{10, 60, 97, 55}, {255, 255, 255, 255}},
                 {{120, 60, 23, 71}, {77, 255, 153, 115}}};
    const SDL_Color ground{51, 153, 77, 255};

    // SDL's own: its software renderer over a surface of the frame's format.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 140, 32, SDL_PIXELFORMAT_XBGR8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 40, 30);
    SDL_UpdateTexture(t, nullptr, picture.pixels.data(), 40 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(r, ground.r, ground.g, ground.b, 255);
    SDL_RenderClear(r);
    for (const auto& d : draws) {
        SDL_SetTextureColorMod(t, d.tint.r, d.tint.g, d.tint.b);
        SDL_SetTextureAlphaMod(t, d.tint.a);
        SDL_RenderCopyF(r, t, nullptr, &d.at);
    }
    SDL_RenderPresent(r);
    std::vector<uint32_t> sdl(160 * 140);  // 0x00BBGGRR
    for (int y = 0; y < 140; ++y)
        std::memcpy(&sdl[size_t(y) * 160], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, 160 * 4);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);

    // The backend's, drawing into its frame.
    std::unique_ptr<WindowBackend> b = MakeSdlWindowBackend();
    SetSdlSoftwareFrame(*b, [](const uint8_t*, int, int, int, const std::vector<ClipRect>&) {});
    WindowSettings ws;
    ws.width = 160, ws.height = 140;
    ws.vsync = false;
    ws.forceSoftware = true;
    std::string err;
    if (!b->Open(ws, err)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no offscreen window: " << err;
    }
    auto unit = [](Uint8 v) { return float(v) / 255.0f; };
    TextureHandle h = b->CreateTexture(picture);
    b->Clear(Color(unit(ground.r), unit(ground.g), unit(ground.b)));
    for (const auto& d : draws)
        b->DrawQuad(h, {d.at.x, d.at.y, d.at.w, d.at.h},
                    Color(unit(d.tint.r), unit(d.tint.g), unit(d.tint.b), unit(d.tint.a)), 0, {}, false, false);
    Pixmap own;  // 0xRRGGBBAA
    ASSERT_TRUE(b->ReadPixels(own, err)) << err;
    b->DestroyTexture(h);
    b->Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Screen::Reset();

    ASSERT_EQ(own.pixels.size(), sdl.size());
    int differ = 0;
    for (size_t i = 0; i < sdl.size(); ++i) {
        const uint32_t o = own.pixels[i], s = sdl[i];
        differ += (o >> 24) != (s & 0xFF) || (o >> 16 & 0xFF) != (s >> 8 & 0xFF) || (o >> 8 & 0xFF) != (s >> 16 & 0xFF);
    }
    EXPECT_EQ(differ, 0) << "of " << sdl.size() << " pixels";
}
// A software frame drawn again only where its draws changed shows, frame after frame, the
// pixels of the frame drawn whole: moved, turned, clipped, reordered and remade pictures,
// triangles, a new clear colour, and a read of the frame halfway. A frame like the last one
// presents nothing; one small move, a small part.
TEST(UIDrawing, RetainedFrameShowsTheWholeFramesPixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    constexpr int kW = 200, kH = 150;
    std::vector<uint32_t> canvas(kW * kH, 0), whole(kW * kH, 0);  // what each presenter shows
    long presentedArea = 0;
    auto show = [](std::vector<uint32_t>& to, long* area) {
        return [&to, area](const uint8_t* rgba, int w, int, int pitch, const std::vector<ClipRect>& parts) {
            for (const ClipRect& p : parts) {
                if (area) *area += long(p.w) * p.h;
                for (int y = p.y; y < p.y + p.h; ++y)
                    std::memcpy(&to[size_t(y * w + p.x)], rgba + y * pitch + p.x * 4, size_t(p.w) * 4);
            }
        };
    };
    std::unique_ptr<WindowBackend> sdl = MakeSdlWindowBackend(), reference = MakeSdlWindowBackend();
    SetSdlSoftwareFrame(*sdl, show(canvas, &presentedArea));
    SetSdlSoftwareFrame(*reference, show(whole, nullptr));
    std::unique_ptr<WindowBackend> retained = MakeRetainedFrameBackend(*sdl);
    WindowSettings ws;
    ws.width = kW, ws.height = kH;
    ws.vsync = false;
    ws.forceSoftware = true;
    std::string err;
    if (!retained->Open(ws, err) || !reference->Open(ws, err)) GTEST_SKIP() << "no offscreen window: " << err;

    auto picture = [](uint32_t seed) {  // see-through at its edges
        Pixmap p;
        p.width = 24, p.height = 18;
        p.pixels.resize(24 * 18);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x)
                p.at(x, y) = ((seed * 2654435761u + uint32_t(x * 40503 + y * 977)) & 0xFFFFFF00u) |
                             uint32_t(std::min(255, (x + 1) * (y + 1) * 8));
        return p;
    };
    struct Textures {
        TextureHandle a, b;
    };
    Textures ta{retained->CreateTexture(picture(1)), retained->CreateTexture(picture(2))};
    Textures tr{reference->CreateTexture(picture(1)), reference->CreateTexture(picture(2))};
    struct Scene {
        Color ground{0.2f, 0.3f, 0.4f};
        ScreenRect a{10.3f, 20.7f, 40, 30};
        float turn = 30;
        ClipRect clip{60, 10, 50, 40};
        bool bFirst = false;  // b drawn before a where they overlap
        bool readHalfway = false;
    };
    auto draw = [](WindowBackend& w, const Textures& t, const Scene& s) {
        w.Clear(s.ground);
        const ScreenRect over{s.a.x + 12, s.a.y + 8, 36, 24};
        if (s.bFirst) w.DrawQuad(t.b, over, Color(1, 1, 1), 0, {}, false, false);
        w.DrawQuad(t.a, s.a, Color(1, 0.8f, 0.6f, 0.9f), 0, {}, false, false);
        if (!s.bFirst) w.DrawQuad(t.b, over, Color(1, 1, 1), 0, {}, false, false);
        w.DrawQuad(t.b, {120.5f, 90.2f, 48, 30}, Color(1, 1, 1), s.turn, {24, 15}, false, true);
        Pixmap half;
        std::string e;
        if (s.readHalfway) {
            EXPECT_TRUE(w.ReadPixels(half, e)) << e;
        }
        const DrawVertex v[3] = {{{20, 100}, Color(1, 0, 0, 0.5f), {}},
                                 {{90, 140}, Color(0, 1, 0, 1), {}},
                                 {{10, 145}, Color(0, 0, 1, 0.7f), {}}};
        w.DrawTriangles({}, v, 3, nullptr, 0);
        w.SetClip(&s.clip);
        w.DrawQuad(t.a, {50, 0, 80, 60}, Color(1, 1, 1), 0, {}, false, false);
        w.SetClip(nullptr);
    };
    // Each frame's change, and the most of the screen it may present (all of it: -1).
    Scene s;
    const struct {
        const char* what;
        std::function<void()> change;
        long most;
    } frames[] = {
        {"the first frame", [] {}, -1},
        {"the same again", [] {}, 0},
        {"a picture moved a few pixels", [&] { s.a.x += 3.5f; }, kW * kH / 4},
        {"a picture turned further", [&] { s.turn = 75; }, kW * kH / 3},
        {"the clip moved", [&] { s.clip.x += 20; }, kW * kH / 3},
        {"two pictures drawn the other way round", [&] { s.bFirst = true; }, kW * kH / 3},
        {"the frame read halfway", [&] { s.readHalfway = true; }, -1},
        {"a picture remade with other pixels",
         [&] {
             retained->DestroyTexture(ta.b), reference->DestroyTexture(tr.b);
             ta.b = retained->CreateTexture(picture(3)), tr.b = reference->CreateTexture(picture(3));
             s.readHalfway = false;
         },
         -1},
        {"another clear colour", [&] { s.ground = Color(0.5f, 0.1f, 0.1f); }, -1},
    };
    for (const auto& f : frames) {
        f.change();
        presentedArea = 0;
        draw(*retained, ta, s);
        draw(*reference, tr, s);
        retained->Present();
        reference->Present();
        int differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += (canvas[i] & 0xFFFFFFu) != (whole[i] & 0xFFFFFFu);
        EXPECT_EQ(differ, 0) << f.what;
        if (f.most >= 0) {
            EXPECT_LE(presentedArea, f.most) << f.what;
        }
    }
    // Its own check: frames drawn in parts, then whole, the same.
    RedrawCheck check;
    ASSERT_TRUE(CheckRedraws(*retained, true, check));
    for (int i = 0; i < 2; ++i) {
        s.a.y += 7;
        draw(*retained, ta, s);
        retained->Present();
    }
    ASSERT_TRUE(CheckRedraws(*retained, false, check));
    EXPECT_EQ(check.frames, 2);
    EXPECT_EQ(check.differ, 0);
    EXPECT_FALSE(CheckRedraws(*reference, true, check));
    retained->Close();
    reference->Close();
    Screen::Reset();
}
}  // namespace
