// Camera mapping, drawing order, headless frames, animation timing and a real frame read
// back from a window (SDL's offscreen driver, or Xvfb when that is missing).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "art/SpriteArt.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/Render.h"
#include "platform/render/WindowBackendSdl.h"
#include "support/showcase/Showcase.h"

// POSIX leaves the declaration of environ to the program. Xvfb::Start passes it to posix_spawn, so
// the X server inherits this process's environment.
extern char** environ;

namespace {

// One step at 60 frames a second, about 16.7 ms, for tests where a frame has to run but its exact
// length does not matter.
constexpr float kFrame = 1.0f / 60.0f;

// The largest difference of a colour channel between two pictures of one size, in levels.
int MostLevels(const Pixmap& a, const Pixmap& b) {
    int most = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        for (int shift : {8, 16, 24})
            most = std::max(most, std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255)));
    return most;
}

// Engine, Screen, SortingLayers and Log are reached through static calls, so their state outlives
// a test object. The fixture resets them around a test, and a test may change screen size or
// layers without undoing it.
struct RenderTest : ::testing::Test {
    void SetUp() override {
        Engine::Boot();
        Screen::Reset();
        SortingLayers::Reset();
        Log::ClearRecent();
    }
    void TearDown() override {
        Engine::Shutdown();
        Screen::Reset();
        SortingLayers::Reset();
    }
    // The "MainCamera" tag is what makes Camera::main() prefer this camera over an untagged one.
    // With the default z of -10, a screen point of depth 10 lands on the plane z = 0, where the
    // tests place their objects.
    static Camera* MakeCamera(float ortho, Vector3 pos = {0, 0, -10}) {
        GameObject* g = GameObject::Create("Main Camera");
        g->tag = "MainCamera";
        g->transform->SetPosition(pos);
        auto* c = g->AddComponent<Camera>();
        c->SetOrthographicSize(ortho);
        return c;
    }
    // Looks for a substring in the recent log lines, so tests depend on the part that matters and
    // not on the full wording. SetUp clears the log, which keeps lines of an earlier test from
    // matching.
    static bool Logged(const std::string& part) {
        for (auto& l : Log::Recent())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Compares axis by axis with an absolute tolerance, so a failure tells which coordinate is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// --- camera ------------------------------------------------------------------------------

struct ScreenCase {
    int w, h;
    float ortho;
    Vector3 camera;
};

TEST_F(RenderTest, ScreenCornersAndCentreMapToTheVisibleWorld) {
    const ScreenCase cases[] = {
        {540, 960, 6, {0, 0, -10}},      {1080, 1920, 6, {0, 0, -10}},     {720, 1280, 5, {1.5f, -2, -10}},
        {1280, 720, 4, {0, 0.59f, -10}}, {1080, 2340, 6.93f, {0, 0, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Camera::SetVirtualScreen(c.w, c.h);
        Camera* cam = MakeCamera(c.ortho, c.camera);
        EXPECT_EQ(cam->pixelWidth(), c.w);
        EXPECT_EQ(cam->pixelHeight(), c.h);
        const float aspect = float(c.w) / float(c.h);
        EXPECT_FLOAT_EQ(cam->aspect(), aspect);
        const float hw = c.ortho * aspect, hh = c.ortho;
        const float cx = c.camera.x, cy = c.camera.y;
        // Pixel coordinates run from the top-left corner, y down.
        ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {cx - hw, cy + hh, 0});
        ExpectNear(cam->ScreenToWorldPoint({float(c.w), float(c.h), 10}), {cx + hw, cy - hh, 0});
        ExpectNear(cam->ScreenToWorldPoint({float(c.w), 0, 10}), {cx + hw, cy + hh, 0});
        ExpectNear(cam->ScreenToWorldPoint({c.w * 0.5f, c.h * 0.5f, 10}), {cx, cy, 0});
        // And back, for points inside and outside the view.
        for (Vector3 w : {Vector3{0, 0, 0}, Vector3{cx + 1.25f, cy - 3.5f, 0}, Vector3{-9, 14, 0}}) {
            Vector3 s = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(s.z, 10, 1e-4f);
            ExpectNear(cam->ScreenToWorldPoint(s), w);
        }
        Destroy(cam->gameObject);
        Engine::Frame(kFrame);
    }
}

// The untagged camera exists first, so the tagged one wins by its tag and not by age. Deactivating
// it brings the plain one back, and with that destroyed as well the answer is null, which callers
// of Camera::main() have to expect.
TEST_F(RenderTest, MainCameraPrefersTheTaggedOneAndForgetsDisabledCameras) {
    GameObject* other = GameObject::Create("Other");
    auto* plain = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera(5);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    Destroy(other);
    Engine::Frame(kFrame);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, BadSizesAreRefusedWithAWarning) {
    Camera* cam = MakeCamera(5);
    cam->SetOrthographicSize(0);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 5);
    EXPECT_TRUE(Logged("SetOrthographicSize"));
    // One zero side is enough to refuse the call. The width stays at 540, the value Screen::Reset
    // gives.
    Screen::SetSize(0, 700);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_TRUE(Logged("0 x 700"));
}

// --- drawing order -----------------------------------------------------------------------

SpriteRenderer* MakeRenderer(const std::string& name, const std::string& layer, int order) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    for (const Renderer::Drawn& d : Renderer::SortedForDrawing())
        names.push_back(d.renderer->gameObject->name + (d.renderer->partCount() > 1 ? std::to_string(d.part()) : ""));
    return names;
}

// The order number counts only within a layer: "back" with 100 still comes before the Board
// objects with 2, and "ui" with -5 comes last. "brick b" and "brick a" tie on layer and order, so
// creation decides and not the name.
TEST_F(RenderTest, RenderersDrawByLayerThenOrderThenCreation) {
    MakeRenderer("ui", "UI", -5);
    MakeRenderer("ball", "Balls", 0);
    MakeRenderer("brick b", "Board", 2);
    MakeRenderer("brick a", "Board", 2);
    MakeRenderer("number", "Board", 3);
    MakeRenderer("back", "Background", 100);
    MakeRenderer("default", "Default", 7);
    // Text goes through the same sorted list as sprites, so a TextMesh can sit between two sprite
    // layers.
    auto* text = GameObject::Create("text")->AddComponent<TextMesh>();
    text->SetSortingLayerName("Effects");
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"default", "back", "brick b", "brick a", "number", "ball", "text", "ui"}));

    // Changes of order, layer list and activity take effect at the next draw.
    auto* ball = GameObject::Find("ball")->GetComponent<SpriteRenderer>();
    // The ball leaves its own layer for Background, where -1 puts it ahead of "back" with 100.
    ball->SetSortingLayerName("Background");
    ball->SetSortingOrder(-1);
    GameObject::Find("brick b")->SetActive(false);
    // Renderers keep their layer by name, so replacing the list moves existing ones without
    // touching them: "ui" goes from last to first.
    SortingLayers::Set({"UI", "Effects", "Board", "Background", "Default", "Balls"});
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"ui", "text", "brick a", "number", "ball", "back", "default"}));
    // Find passes over inactive objects, so the hidden brick has to be fetched with
    // FindIncludingInactive.
    GameObject::FindIncludingInactive("brick b")->SetActive(true);
    EXPECT_EQ(DrawOrder()[2], "brick b");  // made before "brick a", so drawn before it again
}

TEST_F(RenderTest, EachPartOfAMultiSpriteRendererDrawsAtItsOwnOrder) {
    MakeRenderer("streak of the launcher", "Balls", 1);
    auto* ball = GameObject::Create("ball")->AddComponent<MultiSpriteRenderer>();
    ball->SetSortingLayerName("Balls");
    EXPECT_EQ(ball->AddPart({}, 2), 0);
    EXPECT_EQ(ball->AddPart({}, 0), 1);
    EXPECT_EQ(ball->AddPart({}, 1), 2);
    EXPECT_EQ(ball->AddPart({}, 3), -1);
    EXPECT_TRUE(Logged("refused a part"));
    MakeRenderer("later", "Balls", 0);
    MakeRenderer("effect", "Effects", -9);
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"ball1", "later", "streak of the launcher", "ball2", "ball0", "effect"}));
    // A part switched off keeps its place; a new order sorts again.
    ball->part(1).enabled = false;
    ball->SetPartOrder(0, -1);
    EXPECT_EQ(DrawOrder(),
              (std::vector<std::string>{"ball0", "ball1", "later", "streak of the launcher", "ball2", "effect"}));
}

// A part off the object's centre stands where a child at that offset and turn would.
TEST_F(RenderTest, APartIsPlacedAsAChildWouldBe) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform->SetPosition({1, 2, 0});
    parent->transform->SetLocalRotation(30);
    parent->transform->SetLocalScale({2, 2, 1});
    auto* multi = parent->AddComponent<MultiSpriteRenderer>();
    MultiSpriteRenderer::Part off;
    off.offset = {0.5f, -0.25f};
    off.rotation = 15;
    const int i = multi->AddPart(off, 0);
    GameObject* child = GameObject::Create("child", parent->transform);
    child->transform->SetLocalPosition({0.5f, -0.25f, 0});
    child->transform->SetLocalRotation(15);
    EXPECT_EQ(multi->PartPosition(i), child->transform->position());
    EXPECT_EQ(multi->PartRotation(i), child->transform->rotation());
    multi->SetAlpha(0.25f);
    EXPECT_EQ(multi->part(i).color.a, 0.25f);
}

// Both renderers have order 0 and "odd" is made second, so it can come first only because its
// misspelled layer counts as the first layer.
TEST_F(RenderTest, AnUnknownLayerDrawsInTheFirstAndIsNamedInTheLog) {
    MakeRenderer("b", "Board", 0);
    MakeRenderer("odd", "Bords", 0);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"odd", "b"}));
    EXPECT_TRUE(Logged("'Bords'"));
}

// --- headless ----------------------------------------------------------------------------

TEST_F(RenderTest, HeadlessFramesDrawNothingAndOpenNoDevice) {
    const uint64_t texturesBefore = Draw::GetStats().texturesCreated;
    RenderSystem rs;
    Engine::AddSystem(&rs);
    {
        BuildScope scope;
        BuildShowcase();
    }
    bool shotOk = true;
    std::string shotError;
    rs.RequestScreenshot("/nonexistent/never.png", [&](bool ok, const std::string& e) {
        shotOk = ok;
        shotError = e;
    });
    for (int i = 0; i < 120; ++i) Engine::Frame(kFrame);

    EXPECT_TRUE(rs.headless());
    EXPECT_EQ(SdlWindowOf(rs.backend()), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(Draw::GetStats().texturesCreated, texturesBefore);
    EXPECT_FALSE(Draw::Active());
    EXPECT_FALSE(shotOk);
    EXPECT_NE(shotError.find("headless"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/never.png"));
    // Pictures exist without textures, with their size.
    Sprite* s = Sprites::Get(BasicShape::RoundedSquare);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->hasTexture());
    EXPECT_EQ(s->width, Sprites::kSize);
    EXPECT_EQ(Sprites::Get("rounded_square"), s);
    EXPECT_EQ(Sprites::Get("no_such_picture"), nullptr);
    EXPECT_TRUE(Logged("no_such_picture"));
    EXPECT_GT(Renderer::SortedForDrawing().size(), 10u);
    Engine::RemoveSystem(&rs);
}

// With a count of 2 the valid indices are 0 and 1. Setting index 2 neither grows the line nor
// changes a stored point, and the log names the object so that it can be found.
TEST_F(RenderTest, LinePositionsOutsideTheCountAreRefused) {
    auto* line = GameObject::Create("aim")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2});
    line->SetPosition(2, {9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    ExpectNear(line->GetPosition(1), {1, 2, 0});
    EXPECT_TRUE(Logged("index 2 is outside 0..1 on 'aim'"));
}

// --- animation ---------------------------------------------------------------------------

struct Sample {
    // Seconds since Play. The loop below only steps forward, so samples have to be listed in
    // rising order.
    float t;
    float scale, alpha, x, rotation;
};

TEST_F(RenderTest, AnimatorInterpolatesKeysInGameTime) {
    GameObject* g = GameObject::Create("pop");
    auto* sr = g->AddComponent<SpriteRenderer>();
    auto* child = GameObject::Create("label", g->transform)->AddComponent<TextMesh>();
    auto* anim = g->AddComponent<Animator>();
    AnimationClip clip(1.0f);
    clip.Scale(0, {1, 1, 1}).Scale(0.5f, {2, 2, 1}).Scale(1, {1.5f, 1.5f, 1});
    clip.Alpha(0, 0).Alpha(0.2f, 1);
    clip.Position(0, {0, 0, 0}).Position(1, {4, 0, 0});
    clip.Rotation(0.5f, 0).Rotation(1, 90);  // before its first key: held at the first value
    anim->AddState("Idle", AnimationClip(1.0f));
    anim->AddState("Pop", clip);
    EXPECT_EQ(anim->currentStateName(), "Idle");  // the first state starts on enable

    anim->Play("Pop");
    const Sample samples[] = {
        {0.0f, 1.0f, 0.0f, 0.0f, 0},  {0.1f, 1.2f, 0.5f, 0.4f, 0},    {0.25f, 1.5f, 1.0f, 1.0f, 0},
        {0.5f, 2.0f, 1.0f, 2.0f, 0},  {0.75f, 1.75f, 1.0f, 3.0f, 45}, {1.0f, 1.5f, 1.0f, 4.0f, 90},
        {1.5f, 1.5f, 1.0f, 4.0f, 90},
    };
    float now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE("t=" + std::to_string(s.t));
        if (s.t > now) Engine::Frame(s.t - now);
        now = s.t;
        EXPECT_NEAR(g->transform->localScale().x, s.scale, 1e-4f);
        EXPECT_NEAR(sr->color().a, s.alpha, 1e-4f);
        EXPECT_NEAR(child->color().a, s.alpha, 1e-4f);  // alpha reaches the object's children
        EXPECT_NEAR(g->transform->localPosition().x, s.x, 1e-4f);
        EXPECT_NEAR(g->transform->localRotation(), s.rotation, 1e-3f);
        if (s.t != 1.0f) {
            EXPECT_EQ(anim->IsPlaying(), s.t < 1.0f);
        }
    }
}

// One clip grows the scale from 1 to 3 in a second, so the scale reads as a clock: 2 means 0.5 s
// and 1.5 means 0.25 s. Each step below checks how far that clock moved.
TEST_F(RenderTest, PlayRestartsTheStateAndAPausedGameFreezesIt) {
    GameObject* g = GameObject::Create("flash");
    auto* anim = g->AddComponent<Animator>();
    anim->AddState("Grow", AnimationClip(1.0f).Scale(0, {1, 1, 1}).Scale(1, {3, 3, 1}));
    int completions = 0;
    anim->onComplete.Add([&] { ++completions; });

    Engine::Frame(0.5f);
    EXPECT_NEAR(g->transform->localScale().x, 2, 1e-4f);
    // The reset to scale 1 shows before another frame runs, so a restarted effect does not keep
    // its old pose for a frame.
    anim->Play("Grow");  // already playing: starts over
    EXPECT_NEAR(g->transform->localScale().x, 1, 1e-4f);
    EXPECT_FLOAT_EQ(anim->stateTime(), 0);

    // With a time scale of 0 the half second below adds nothing to game time, so an animator in
    // Normal mode stays where it is.
    Time::timeScale = 0;
    Engine::Frame(0.5f);
    EXPECT_NEAR(g->transform->localScale().x, 1, 1e-4f);
    anim->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);  // pause-panel animations keep going
    Engine::Frame(0.25f);
    EXPECT_NEAR(g->transform->localScale().x, 1.5f, 1e-4f);
    // Normal mode follows the scaled time, so the scale has to be 1 again or the steps to the
    // clip's end would not move it.
    Time::timeScale = 1;
    anim->SetUpdateMode(AnimatorUpdateMode::Normal);

    // The state stands at 0.25 s, so these two steps carry it to 1.25 s, past the end. The last
    // keys are held at scale 3, and completion is signalled once for the whole run.
    Engine::Frame(0.5f);
    Engine::Frame(0.5f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(g->transform->localScale().x, 3, 1e-4f);
    EXPECT_EQ(completions, 1);

    // An unknown state is logged and leaves the current one in place.
    anim->Play("Missing");
    EXPECT_TRUE(Logged("no state named 'Missing'"));
    EXPECT_EQ(anim->currentStateName(), "Grow");

    // Re-enabling the object (a pooled effect coming back) starts the default state again.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying());
    // No frame has run since the object was enabled, so enabling itself applies the first keys and
    // the old scale of 3 does not show.
    EXPECT_NEAR(g->transform->localScale().x, 1, 1e-4f);
}

TEST_F(RenderTest, LoopingClipsWrapAround) {
    GameObject* g = GameObject::Create("spin");
    auto* anim = g->AddComponent<Animator>();
    // The clip turns 180 degrees a second, so half a second into the second turn is -90. A clip
    // that did not loop would be held at -360.
    anim->AddState("Spin", AnimationClip(2.0f, true).Rotation(0, 0).Rotation(2, -360));
    for (int i = 0; i < 5; ++i) Engine::Frame(0.5f);  // 2.5 s: half a second into the second turn
    EXPECT_NEAR(g->transform->localRotation(), -90, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying());
}

// Tracks find their objects by name below the skeleton's root. "Label" sits under "Banner", so the
// search has to reach deeper than the direct children.
TEST_F(RenderTest, SkeletonPlaysANamedAnimationOnceAndSignalsTheEnd) {
    GameObject* root = GameObject::Create("EffectStart");
    GameObject* banner = GameObject::Create("Banner", root->transform);
    auto* label = GameObject::Create("Label", banner->transform)->AddComponent<TextMesh>();
    auto* skel = root->AddComponent<SkeletonAnimation>();
    SkeletonAnimationData sweep;
    // The banner comes in from 8 to 0 by 0.3 s, rests until 0.9 and leaves to -8 by 1.2. At 0.15 s
    // it is halfway in, at 4, and at 0.75 s it rests at 0.
    sweep.tracks.push_back({"Banner", AnimationClip(1.2f)
                                          .Position(0, {8, 0, 0})
                                          .Position(0.3f, {0, 0, 0})
                                          .Position(0.9f, {0, 0, 0})
                                          .Position(1.2f, {-8, 0, 0})});
    // This track is shorter than the banner's. The entry's duration comes from the longest track,
    // hence 1.2 below.
    sweep.tracks.push_back({"Label", AnimationClip(0.3f).Alpha(0, 0).Alpha(0.3f, 1)});
    skel->AddAnimation("Level", sweep);
    int ends = 0;
    skel->state.Complete.Add([&] { ++ends; });

    TrackEntry* e = skel->state.SetAnimation(0, "Level", false);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->duration, 1.2f);
    EXPECT_NEAR(banner->transform->localPosition().x, 8, 1e-4f);
    Engine::Frame(0.15f);
    EXPECT_NEAR(banner->transform->localPosition().x, 4, 1e-3f);
    EXPECT_NEAR(label->color().a, 0.5f, 1e-3f);
    Engine::Frame(0.6f);
    EXPECT_NEAR(banner->transform->localPosition().x, 0, 1e-3f);
    EXPECT_FALSE(e->IsComplete());
    // Goes well past the end, to about 1.75 s, so a Complete signal raised again on later frames
    // would show in the count.
    for (int i = 0; i < 10; ++i) Engine::Frame(0.1f);
    EXPECT_TRUE(e->IsComplete());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(banner->transform->localPosition().x, -8, 1e-3f);

    // Playing it again replaces the finished entry and runs from the start.
    e = skel->state.SetAnimation(0, "Level", false);
    EXPECT_FALSE(e->IsComplete());
    EXPECT_NEAR(banner->transform->localPosition().x, 8, 1e-4f);

    EXPECT_EQ(skel->state.SetAnimation(0, "Levle", false), nullptr);
    EXPECT_TRUE(Logged("no animation named 'Levle'"));
    // Track 1 is refused with null as the misspelled name is. Neither failed call disturbs what
    // plays on track 0.
    EXPECT_EQ(skel->state.SetAnimation(1, "Level", false), nullptr);
    EXPECT_EQ(skel->state.GetCurrent(0)->animationName, "Level");
}

// --- a real window -----------------------------------------------------------------------

// A private X server for the fallback, stopped when the test ends.
struct Xvfb {
    // Stays -1 while no server has been started. The destructor must test it, because kill with
    // pid -1 would signal every process this user may signal.
    pid_t pid = -1;
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Collects the stopped server, so that it does not remain as a zombie.
            waitpid(pid, nullptr, 0);
        }
    }
    // Returns false when the program is missing, cannot be spawned or does not get ready in time.
    // The display name is filled in before the spawn, so it is meaningful only after a true
    // result.
    bool Start(std::string& display) {
        const char* bin = "/usr/bin/Xvfb";
        if (access(bin, X_OK) != 0) return false;
        // Derives the display number from the process id, in the range 90 to 489, so tests running
        // side by side rarely collide. Process 1234 gives 90 + 34 = 124, display ":124".
        int n = 90 + int(getpid() % 400);
        display = ":" + std::to_string(n);
        std::vector<std::string> args = {bin, display, "-screen", "0", "1280x1280x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay alive and unchanged until
        // posix_spawn returns. The list ends with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, bin, nullptr, nullptr, argv.data(), environ) != 0) return false;
        // The server's socket file serves as the sign that it is up. The loop polls at most 100
        // times 50 ms, about 5 seconds.
        std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100 && !std::filesystem::exists(sock); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::filesystem::exists(sock);
    }
};

// Holds a render system with a real window, or null with a skipReason when neither driver works,
// so each test starts by checking rs. TearDown resets rs by hand: members are destroyed in reverse
// order, and the X server would otherwise stop while the window is still open.
struct WindowTest : RenderTest {
    std::unique_ptr<RenderSystem> rs;
    Xvfb xvfb;
    std::string skipReason;

    void SetUp() override {
        RenderTest::SetUp();
        WindowSettings ws;
        ws.vsync = false;
        std::string offscreenError;
        // SDL reads this variable when video starts, so it has to be set before the RenderSystem
        // is built.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            rs = std::make_unique<RenderSystem>(ws);
            return;
        } catch (const std::exception& e) {
            // Kept so that the skip message can name both failures if the fallback fails too.
            offscreenError = e.what();
        }
        std::string display;
        if (!xvfb.Start(display)) {
            skipReason = "no offscreen video driver (" + offscreenError + ") and no Xvfb to fall back on";
            return;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        try {
            rs = std::make_unique<RenderSystem>(ws);
        } catch (const std::exception& e) {
            skipReason = "offscreen driver failed (" + offscreenError + "), Xvfb failed too (" + e.what() + ")";
        }
    }
    void TearDown() override {
        // rs is null when the test was skipped. Otherwise the engine has to let go of it before it
        // is destroyed.
        if (rs) Engine::RemoveSystem(rs.get());
        RenderTest::TearDown();  // objects go before the renderer and its textures
        rs.reset();
    }
};

// Rows are stepped by the pitch in bytes, which may be larger than the width times 4. The surface
// must have 32-bit pixels, so callers convert to ARGB8888 first.
uint32_t PixelAt(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    return *reinterpret_cast<uint32_t*>(row + x * 4);
}

TEST_F(WindowTest, AFrameShowsARedSquareOnTheDarkBackground) {
    if (!rs) GTEST_SKIP() << skipReason;
    Engine::AddSystem(rs.get());
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Camera* cam = MakeCamera(6);
    cam->SetBackgroundColor(Color::FromRGB(0x12141c));
    auto* square = GameObject::Create("red")->AddComponent<SpriteRenderer>();
    square->SetSprite(Sprites::Get(BasicShape::RoundedSquare));
    square->SetColor(Color::FromRGB(0xff2020));
    square->SetSize({2, 2});
    square->SetSortingLayerName("Board");
    ASSERT_TRUE(square->sprite()->hasTexture());

    const std::string path =
        (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(getpid()) + ".png")).string();
    bool ok = false;
    std::string err;
    rs->RequestScreenshot(path, [&](bool k, const std::string& e) { ok = k, err = e; });
    Engine::Frame(kFrame);
    ASSERT_TRUE(ok) << err;
    EXPECT_FALSE(rs->screenshotPending());

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    auto channels = [&](int x, int y) {
        uint32_t p = PixelAt(shot, x, y);
        return std::array<int, 3>{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    };
    auto centre = channels(270, 480);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 80);
    EXPECT_LT(centre[2], 80);
    // The square is 2 units = 160 pixels wide: just inside its edge still red, outside dark.
    EXPECT_GT(channels(270 + 70, 480)[0], 200);
    auto outside = channels(270 + 90, 480);
    EXPECT_LT(outside[0], 40);
    for (auto [x, y] : {std::pair{2, 2}, {537, 2}, {2, 957}, {537, 957}}) {
        auto c = channels(x, y);
        EXPECT_NEAR(c[0], 0x12, 6);
        EXPECT_NEAR(c[1], 0x14, 6);
        EXPECT_NEAR(c[2], 0x1c, 6);
    }
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST_F(WindowTest, APictureIsBakedAtItsFirstDrawOnly) {
    if (!rs) GTEST_SKIP() << skipReason;
    Engine::AddSystem(rs.get());
    MakeCamera(6);
    // The window is up and nothing is drawn yet: no picture is made.
    for (int i = 0; i < SpriteArt::Count; ++i)
        EXPECT_FALSE(SpriteArt::Get(ArtId(i))->baked()) << SpriteArt::Name(ArtId(i));
    auto* ring = GameObject::Create("ring")->AddComponent<SpriteRenderer>();
    ring->SetSprite(Sprites::Get(BasicShape::Ring));
    ring->SetSize({2, 2});
    EXPECT_TRUE(ring->sprite()->hasTexture());  // one will be there when it is drawn
    auto& stats = Draw::GetStats();
    const uint64_t before = stats.texturesCreated;
    Engine::Frame(kFrame);
    EXPECT_TRUE(Sprites::Get(BasicShape::Ring)->baked());
    EXPECT_FALSE(Sprites::Get(BasicShape::Circle)->baked());
    const uint64_t made = stats.texturesCreated - before;
    EXPECT_GE(made, 1u);
    EXPECT_LE(made, uint64_t(Sprite::kLevels));
    for (int i = 0; i < 3; ++i) Engine::Frame(kFrame);
    EXPECT_EQ(stats.texturesCreated - before, made);  // baked once

    // A painted picture of one's own: painted at its first draw, once, at the size it gave.
    int painted = 0;
    Sprite* page = Sprites::Add("test_page", 60, 40, [&painted] {
        ++painted;
        Pixmap p;
        p.width = 60;
        p.height = 40;
        p.pixels.assign(60 * 40, 0xFFFFFFFFu);
        return p;
    });
    auto* shown = GameObject::Create("page")->AddComponent<SpriteRenderer>();
    shown->SetSize({3, 2});
    Engine::Frame(kFrame);
    EXPECT_EQ(painted, 0);  // not drawn yet
    EXPECT_EQ(page->width, 60);
    shown->SetSprite(page);
    for (int i = 0; i < 3; ++i) Engine::Frame(kFrame);
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(page->baked());
}

TEST_F(WindowTest, ATextIsRasterizedOnlyWhenItChanges) {
    if (!rs) GTEST_SKIP() << skipReason;
    Engine::AddSystem(rs.get());
    MakeCamera(6);
    auto* text = GameObject::Create("score")->AddComponent<TextMesh>();
    text->SetText("Score 1234");
    auto& stats = Draw::GetStats();
    const uint64_t before = stats.textRasters;
    for (int i = 0; i < 5; ++i) Engine::Frame(kFrame);
    EXPECT_EQ(stats.textRasters, before + 1);
    text->SetColor(Color(1, 0, 0, 0.5f));  // a tint, not a new picture
    Engine::Frame(kFrame);
    EXPECT_EQ(stats.textRasters, before + 1);
    text->SetText("Score 1235");
    for (int i = 0; i < 3; ++i) Engine::Frame(kFrame);
    EXPECT_EQ(stats.textRasters, before + 2);
    text->SetText("Score 1234");  // still cached
    Engine::Frame(kFrame);
    EXPECT_EQ(stats.textRasters, before + 2);
    Vector2 size = Draw::MeasureText("1234", 30);
    EXPECT_GT(size.x, 40);
    EXPECT_GT(size.y, 20);
    EXPECT_GT(Draw::MeasureText("12\n34", 30).y, size.y * 1.6f);
}

// A number is drawn from its size's ten digit glyphs: on whole pixels the very pixels of the
// number rasterized whole; between pixels or scaled, filtering at a glyph's sides reads clear
// pixels where the whole text has its neighbour's (or its own edge again), a few levels on a
// few pixels. Numbers of every value cost one raster per size.
TEST_F(WindowTest, NumbersAreDrawnFromOneDigitSetPerSize) {
    if (!rs) GTEST_SKIP() << skipReason;
    auto& stats = Draw::GetStats();
    struct Case {
        const char* number;
        int size;
        Vector2 at;
        float scale;
        double mean;  // levels a channel differs on average, at most
    } cases[] = {
        {"0123456789", 30, {40, 60}, 1, 0},
        {"999998", 17, {40, 61}, 1, 0},
        {"1111", 40, {41, 60}, 1, 0},
        {"7", 12, {40, 60}, 1, 0},
        {"1000000", 24, {40.5f, 60.25f}, 1.37f, 0.5},
        {"42", 33, {40.3f, 60}, 0.71f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto draw = [&](std::string text) {
            rs->backend().Clear(Color(0.1f, 0.2f, 0.3f));
            Draw::Text(text, c.at, c.size, Color(1, 0.9f, 0.2f, 0.9f), {0, 0}, TextAlign::Left, 0, c.scale);
            Pixmap px;
            std::string err;
            EXPECT_TRUE(rs->backend().ReadPixels(px, err)) << err;
            rs->backend().Present();
            return px;
        };
        // A second, empty line makes it a text rasterized whole; its first line lies where the number does.
        const Pixmap whole = draw(std::string(c.number) + "\n");
        const uint64_t rasters = stats.textRasters;
        const Pixmap digits = draw(c.number);
        EXPECT_LE(stats.textRasters, rasters + 1);
        double sum = 0;
        int inked = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) {
            inked += whole.pixels[i] != whole.pixels[0];
            for (int shift : {8, 16, 24})
                sum += std::abs(int((whole.pixels[i] >> shift) & 255) - int((digits.pixels[i] >> shift) & 255));
        }
        EXPECT_GT(inked, 20);
        EXPECT_LE(sum / (3.0 * inked), c.mean) << "mean difference in levels over the inked pixels";
    }
    // Any number at a size drawn before is no new raster.
    const uint64_t before = stats.textRasters;
    for (int n = 0; n < 200; n += 7) Draw::Text(std::to_string(n * 9973), {10, 10}, 30, Color(1, 1, 1));
    EXPECT_EQ(stats.textRasters, before);
}

TEST_F(WindowTest, FillsAndClipsCoverOnlyTheirShare) {
    if (!rs) GTEST_SKIP() << skipReason;
    SDL_Renderer* ren = SdlRendererOf(rs->backend());
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
    SDL_RenderClear(ren);
    // Left: a horizontal fill of 25%; right: a radial fill of a quarter from the top, clockwise
    // (the top-right quadrant); bottom: a quad clipped to its left half.
    Draw::QuadFilled(nullptr, {0, 0, 200, 100}, Color(1, 1, 1), FillMethod::Horizontal, 0.25f);
    Draw::QuadFilled(nullptr, {300, 0, 200, 200}, Color(1, 1, 1), FillMethod::Radial360, 0.25f, FillOrigin::Top);
    Draw::PushClip({0, 300, 100, 100});
    Draw::Quad(nullptr, {0, 300, 200, 100}, Color(1, 1, 1));
    Draw::PopClip();
    Draw::Line({0, 500}, {200, 500}, Color(1, 1, 1), 6);
    std::vector<uint32_t> px(540 * 960);
    ASSERT_EQ(SDL_RenderReadPixels(SdlRendererOf(rs->backend()), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 540 * 4),
              0)
        << SDL_GetError();
    auto lit = [&](int x, int y) { return ((px[size_t(y * 540 + x)] >> 16) & 255) > 128; };
    EXPECT_TRUE(lit(20, 50));
    EXPECT_FALSE(lit(80, 50));
    EXPECT_TRUE(lit(440, 40));    // top-right quadrant
    EXPECT_FALSE(lit(360, 40));   // top-left
    EXPECT_FALSE(lit(440, 160));  // bottom-right
    EXPECT_TRUE(lit(50, 350));
    EXPECT_FALSE(lit(150, 350));
    EXPECT_TRUE(lit(100, 500));
    EXPECT_FALSE(lit(100, 506));
    SDL_RenderPresent(ren);
}

// A camera on a part of the screen draws the world again there, magnified by its own size, over
// its own background and nowhere else; the main camera's picture and mapping stay as they were.
TEST_F(WindowTest, AnInsetCameraDrawsTheWorldAgainInItsPartOnly) {
    if (!rs) GTEST_SKIP() << skipReason;
    Camera* cam = MakeCamera(6);  // 80 pixels a unit
    cam->SetBackgroundColor(Color(0, 0, 0));
    auto* square = GameObject::Create("red")->AddComponent<SpriteRenderer>();
    square->SetSprite(Sprites::Get(BasicShape::Solid));
    square->SetColor(Color(1, 0, 0));
    square->SetSize({1, 1});
    square->SetSortingLayerName("Board");
    square->transform->SetPosition({2, 0, 0});
    GameObject* lens = GameObject::Create("inset");
    lens->transform->SetPosition({2, 0, -10});
    auto* inset = lens->AddComponent<Camera>();
    inset->SetViewport({0, 0, 0.25f, 0.25f});  // 135 x 240 pixels at the top-left
    inset->SetOrthographicSize(0.75f);         // 160 pixels a unit
    inset->SetBackgroundColor(Color(0, 0, 1));
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FLOAT_EQ(inset->pixelsPerUnit(), 160);
    Vector3 mid = inset->ScreenToWorldPoint({67.5f, 120, 0});
    EXPECT_NEAR(mid.x, 2, 1e-4f);
    EXPECT_NEAR(mid.y, 0, 1e-4f);
    inset->SetViewport({0.9f, 0, 0.2f, 1});  // past the screen's edge: refused
    EXPECT_FLOAT_EQ(inset->viewport().w, 0.25f);

    rs->DrawFrame();
    SDL_Renderer* ren = SdlRendererOf(rs->backend());
    std::vector<uint32_t> px(540 * 960);
    ASSERT_EQ(SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 540 * 4), 0) << SDL_GetError();
    auto rgb = [&](int x, int y) { return px[size_t(y * 540 + x)] & 0xffffff; };
    EXPECT_EQ(rgb(430, 480), 0xff0000u) << "the main picture";
    EXPECT_EQ(rgb(430 + 45, 480), 0x000000u);
    EXPECT_EQ(rgb(67, 120), 0xff0000u) << "the inset's middle";
    EXPECT_EQ(rgb(67 + 75, 120), 0x000000u) << "outside the inset";
    EXPECT_EQ(rgb(67 - 75 + 10, 120), 0xff0000u) << "the square is 160 pixels wide there";
    EXPECT_EQ(rgb(67, 120 + 100), 0x0000ffu) << "the inset's background";
    EXPECT_EQ(rgb(67, 250), 0x000000u) << "under the inset";
    SDL_RenderPresent(ren);
}

// A picture with clear margins (a disc, a triangle, a band) is drawn as its outline, not its
// whole square: the same pixels, to a level of rounding, for fewer pixels drawn, in the frame
// and in the low-resolution layer; one that fills its square keeps the plain quad.
TEST_F(WindowTest, APicturesClearMarginsAreNotDrawn) {
    if (!rs) GTEST_SKIP() << skipReason;
    auto picture = [](const char* name, auto covered) {
        Pixmap p;
        p.width = p.height = 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) p.pixels.push_back(covered(x, y) ? 0xF0A03CFFu : 0xF0A03C00u);
        return Sprites::Add(name, p);
    };
    struct Case {
        Sprite* sprite;
        bool outlined;
        float mostArea;  // share of the square drawn, at most
    } cases[] = {
        {picture("outline_disc", [](int x, int y) { return std::hypot(x - 31.5f, y - 31.5f) < 30; }), true, 0.9f},
        {picture("outline_triangle", [](int x, int y) { return x <= y; }), true, 0.6f},
        {picture("outline_band", [](int, int y) { return y >= 24 && y < 40; }), true, 0.35f},
        {picture("outline_full", [](int, int) { return true; }), false, 1},
    };
    const ScreenRect r{100.5f, 200.25f, 301, 257};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite->name);
        auto draw = [&](bool plain, bool layer = false) {
            rs->backend().Clear(Color(0.1f, 0.2f, 0.3f));
            const Draw::Stats before = Draw::GetStats();
            if (layer && plain) rs->backend().BeginLowResLayer(Draw::kLowResolutionDivisor);
            Draw::SetLowResolution(layer && !plain);
            if (plain)
                rs->backend().DrawQuad(c.sprite->TextureFor(r.w, r.h), r, Color(1, 1, 1, 0.8f), 0, {}, false, false);
            else
                Draw::Quad(c.sprite, r, Color(1, 1, 1, 0.8f));
            Draw::SetLowResolution(false);
            if (layer && plain) rs->backend().EndLowResLayer();
            Pixmap px;
            std::string err;
            EXPECT_TRUE(rs->backend().ReadPixels(px, err)) << err;
            rs->backend().Present();
            return std::pair{px, (Draw::GetStats().pixels - before.pixels) / double(r.w * r.h)};
        };
        const Pixmap plain = draw(true).first;
        const auto [outlined, share] = draw(false);
        EXPECT_EQ(c.sprite->outlines[0].corners >= 3, c.outlined);
        EXPECT_LE(share, c.mostArea);
        EXPECT_LE(MostLevels(plain, outlined), 1);
        // In the quarter-resolution layer too (there the outline goes as its box: the same
        // pixels for fewer triangles).
        const Pixmap plainLow = draw(true, true).first, outlinedLow = draw(false, true).first;
        EXPECT_LE(MostLevels(plainLow, outlinedLow), 1) << "in the layer";
    }
}

// The low-resolution layer goes back over the frame only where something was drawn in it, as
// rectangles of its cells: glows of every size, scattered, alone and touching (rows of cells
// whose runs start, end, widen and narrow), show as with the whole layer blended back, to a
// level of rounding.
TEST_F(WindowTest, TheLayerGoesBackOverEveryCellDrawnIn) {
    if (!rs) GTEST_SKIP() << skipReason;
    Pixmap disc;
    disc.width = disc.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            disc.pixels.push_back(std::hypot(x - 31.5f, y - 31.5f) < 30 ? 0x60E0FFFFu : 0x60E0FF00u);
    Sprite* glow = Sprites::Add("layer_cells_disc", disc);
    const ScreenRect glows[] = {{10, 10, 40, 40},    {45, 30, 90, 90},    {200, 100, 16, 16},
                                {300, 20, 200, 120}, {330, 130, 60, 260}, {20, 500, 7, 300},
                                {120, 600, 300, 30}, {500, 900, 60, 80},  {250.5f, 250.25f, 33, 47}};
    auto draw = [&](bool wholeLayer) {
        rs->backend().Clear(Color(0.1f, 0.2f, 0.3f));
        EXPECT_TRUE(rs->backend().BeginLowResLayer(Draw::kLowResolutionDivisor));
        const TextureHandle t = glow->TextureFor(64, 64);
        if (wholeLayer)  // a clear quad over the whole screen: every cell goes back
            rs->backend().DrawQuad(t, {0, 0, float(Screen::width()), float(Screen::height())}, Color(1, 1, 1, 0), 0, {},
                                   false, false);
        for (const ScreenRect& r : glows) rs->backend().DrawQuad(t, r, Color(1, 1, 1, 0.9f), 0, {}, false, false);
        rs->backend().EndLowResLayer();
        Pixmap px;
        std::string err;
        EXPECT_TRUE(rs->backend().ReadPixels(px, err)) << err;
        rs->backend().Present();
        return px;
    };
    const Pixmap cells = draw(false), whole = draw(true);
    ASSERT_EQ(cells.pixels.size(), whole.pixels.size());
    EXPECT_LE(MostLevels(cells, whole), 1);
    for (const ScreenRect& r : glows) {
        const size_t mid = size_t(int(r.y + r.h / 2) * cells.width + int(r.x + r.w / 2));
        EXPECT_NE(cells.pixels[mid], cells.pixels[0]) << "a glow at " << r.x << "," << r.y << " shows";
    }
}

// A sprite shown n times over itself is one draw that gives the pixels of n renderers at the
// same spot (the way a brick's hit flashes of one frame are shown by one object): to a level
// of rounding at full tint, near them when fading, on a hard-edged picture and a soft one.
TEST_F(WindowTest, CopiesOfASpriteBlendLikeThatManyRenderersInOneDraw) {
    if (!rs) GTEST_SKIP() << skipReason;
    Engine::AddSystem(rs.get());
    MakeCamera(6)->SetBackgroundColor(Color::FromRGB(0x203040));
    // A soft disc: opacity falling from 0.6 in the middle to nothing at its rim.
    Pixmap soft;
    soft.width = soft.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f) / 32;
            soft.pixels.push_back(0xFFE0C000u | uint32_t(std::lround(255 * 0.6f * std::max(0.0f, 1 - d))));
        }
    Sprite* softSprite = Sprites::Add("copies_test_soft", soft);
    uint64_t drawn = 0;  // quads in the last frame
    auto frame = [&] {
        Engine::Frame(kFrame);
        const uint64_t before = Draw::GetStats().quads;
        rs->DrawFrame();
        drawn = Draw::GetStats().quads - before;
        Pixmap px;
        std::string err;
        EXPECT_TRUE(rs->backend().ReadPixels(px, err)) << err;
        return px;
    };
    struct Case {
        Sprite* sprite;
        float alpha;
        int copies;
        double meanLevels;  // the mean difference from n renderers, over the pixels covered
    } cases[] = {
        {Sprites::Get(BasicShape::RoundedSquare), 0.3f, 3, 2},
        {softSprite, 1, 12, 3},
        {softSprite, 0.45f, 12, 5},
        {softSprite, 0.1f, 5, 5},
    };
    for (const Case& c : cases) {
        std::vector<SpriteRenderer*> made;
        auto place = [&] {
            auto* r = GameObject::Create("copy")->AddComponent<SpriteRenderer>();
            r->SetSprite(c.sprite);
            r->SetColor(Color(1, 1, 1, c.alpha));
            r->SetSize({2, 2});
            made.push_back(r);
            return r;
        };
        SpriteRenderer* one = place();
        const Pixmap single = frame();
        one->SetCopies(c.copies);
        const Pixmap copied = frame();
        EXPECT_EQ(drawn, 1u) << "the copies are one draw";
        one->SetCopies(1);
        for (int i = 1; i < c.copies; ++i) place();
        const Pixmap many = frame();
        for (SpriteRenderer* r : made) Destroy(r->gameObject);
        Engine::Frame(kFrame);
        ASSERT_EQ(copied.pixels.size(), many.pixels.size());
        // Over the pixels the sprite covers: how far, in levels, the one draw is from the n, and
        // how far a single renderer is.
        auto levels = [](uint32_t a, uint32_t b) {
            int d = 0;
            for (int shift : {8, 16, 24}) d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
            return d;
        };
        const uint32_t background = single.pixels[0];
        int covered = 0;
        double off = 0, oneOff = 0;
        for (size_t i = 0; i < many.pixels.size(); ++i) {
            if (single.pixels[i] == background) continue;
            ++covered;
            off += levels(copied.pixels[i], many.pixels[i]);
            oneOff += levels(single.pixels[i], many.pixels[i]);
        }
        SCOPED_TRACE(c.sprite->name + " at " + std::to_string(c.alpha) + " x" + std::to_string(c.copies));
        ASSERT_GT(covered, 10000);
        EXPECT_LE(off / covered, c.meanLevels);
        EXPECT_LT(off * 3, oneOff) << "the copies show, brighter than one renderer";
    }
}

}  // namespace

// The font check the browser build's test runs over every text: each missing character once,
// in order, newlines not counted.
TEST(DrawText, MissingGlyphsNamesEachCharacterTheFontLacks) {
    struct Case {
        const char* text;
        std::u32string missing;
    } cases[] = {
        {"", U""},
        {"Level 12\nScore: 3,450 x2 \xc3\x97 \xe2\x80\xa6", U""},               // ASCII, x and an ellipsis
        {"\xe4\xb8\x80 a \xe4\xb8\x80 \xf0\x9f\x8e\xae", U"\u4e00\U0001f3ae"},  // CJK and an emoji, once each
    };
    for (const Case& c : cases) EXPECT_EQ(Draw::MissingGlyphs(c.text), c.missing) << c.text;
}
