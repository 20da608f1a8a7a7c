#pragma once
// The world on screen: camera, sprites, renderers (sprite, text, line), sorting, key-framed
// animation and the render system that owns the window.
//
// World units are y up; screen pixels are the renderer's output pixels, origin top-left,
// y down (SDL's mouse coordinates scaled by RenderSystem::pixelScale()).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Draw.h"
#include "platform/render/SpriteArt.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// --- screen and camera --------------------------------------------------------------------

// The size in pixels of what is drawn: the window's drawable size, or a virtual screen in
// headless runs and tests (540 x 960 unless set).
class Screen {
public:
    static int width();
    static int height();
    // Called by the render system on every resize; tests set a virtual screen with it.
    static void SetSize(int w, int h);
    static void Reset();  // back to 540 x 960
};

class Camera final : public Component {
public:
    // The camera tagged "MainCamera", else the first live camera; nullptr if none.
    static Camera* main();
    // Sets the virtual screen (headless runs and tests): Screen::SetSize.
    static void SetVirtualScreen(int w, int h) { Screen::SetSize(w, h); }

    float orthographicSize() const { return orthographicSize_; }  // half the visible height
    void SetOrthographicSize(float s);
    float aspect() const;  // width / height of the screen
    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // Screen pixels (top-left origin, y down) to world; z of the result is the camera's z
    // plus the z given, as in the engine this mimics.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float pixelsPerUnit() const;  // screen pixels per world unit

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float orthographicSize_ = 5;
    Color background_ = Color::FromRGB(0x12141c);
};

// --- sprites ------------------------------------------------------------------------------

// A picture made in code. Exists in headless runs too (with its size), with no texture.
struct Sprite {
    std::string name;
    int width = 0, height = 0;  // pixels of the largest level
    // Textures from largest to smallest (each half the one before); empty headless.
    static constexpr int kLevels = 4;
    SDL_Texture* levels[kLevels] = {};
    int levelCount = 0;
    // The level to draw at a target size in pixels: the smallest one not smaller than it.
    SDL_Texture* TextureFor(float pixelsWide, float pixelsHigh) const;
    bool hasTexture() const { return levelCount > 0; }
};

class Sprites {
public:
    static constexpr int kSize = 256;  // side in pixels of every generated picture
    // Every picture of SpriteArt, by id or by its name ("rounded_square", "circle", ...).
    static Sprite* Get(ArtId id);
    static Sprite* Get(std::string_view name);  // nullptr (and a warning) for an unknown name
    // A picture of one's own, kept under its name (replaces one of the same name).
    static Sprite* Add(std::string name, const Pixmap& pixels);

    // Makes the textures with this renderer (the render system calls it once the window is
    // up); nullptr drops them again.
    static void CreateTextures(SDL_Renderer* renderer);
    static void ReleaseTextures();
};

// --- sorting ------------------------------------------------------------------------------

// Drawing layers by name, back to front.
class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    static void Set(std::vector<std::string> names);  // replaces the list (at start-up)
    static void Reset();                              // the default list
    // Position of the layer in the list, -1 for an unknown name.
    static int IndexOf(std::string_view name);
    static uint64_t version();  // bumped on every change of the list
};

// Anything an Animator can fade: renderers, and UI graphics that choose to.
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
};

// Info the renderers draw with: how the camera maps world onto pixels.
struct WorldView {
    Vector2 center;            // camera position, world
    float pixelsPerUnit = 1;   // screen pixels per world unit
    Vector2 screenSize;        // pixels
    Vector2 ToScreen(Vector3 w) const {
        return {(w.x - center.x) * pixelsPerUnit + screenSize.x * 0.5f,
                (center.y - w.y) * pixelsPerUnit + screenSize.y * 0.5f};
    }
};

// Base of everything drawn in the world, sorted by layer, then order in layer, then creation.
class Renderer : public Component, public Fadeable {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return layerName_; }
    // An unknown name draws in the first layer and logs a warning naming it.
    void SetSortingLayerName(std::string name);
    int sortingLayerIndex() const;
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order);
    uint64_t creationIndex() const { return creation_; }

    // Every live renderer in drawing order (back first). The list is reused between calls.
    static const std::vector<Renderer*>& SortedForDrawing();

    void OnEnable() override;
    void OnDisable() override;

    virtual void Render(const WorldView& view) = 0;

protected:
    // The transform's world pose, re-read only when the transform has moved.
    struct Pose {
        Vector3 position;
        float rotation = 0;
        Vector3 scale{1, 1, 1};
    };
    const Pose& WorldPose() const;

private:
    mutable Pose pose_;
    mutable uint64_t poseStamp_ = 0;
    std::string layerName_ = "Default";
    mutable int layerIndex_ = 0;
    mutable uint64_t layerVersion_ = 0;
    int order_ = 0;
    uint64_t creation_ = 0;
    bool registered_ = false;
};

class SpriteRenderer final : public Renderer {
public:
    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* s) { sprite_ = s; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    // Size in world units before the transform's scale (1 x 1 unless set).
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) { size_ = s; }
    // The sprite's box in the world: centre, size (scaled) and rotation.
    Vector2 worldSize() const;

    void Render(const WorldView& view) override;

private:
    Sprite* sprite_ = nullptr;
    Color color_;
    bool flipX_ = false, flipY_ = false;
    Vector2 size_{1, 1};
};

// Which point of the text's box sits on the object's position.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// How the lines of a text line up with one another.
enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Renderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // Height of one line's font size in world units is characterSize * fontSize / 10
    // (0.1 x 30 = 0.3 units unless set).
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }

    void Render(const WorldView& view) override;

private:
    std::string text_;
    float characterSize_ = 0.1f;
    int fontSize_ = 30;
    Color color_;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
};

class LineRenderer final : public Renderer {
public:
    int positionCount() const { return int(points_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int i, Vector3 p);  // an index outside 0..count-1 is ignored with a warning
    Vector3 GetPosition(int i) const;
    void SetPositions(const std::vector<Vector3>& ps) { points_ = ps; }
    // Points in world space (default), or in the object's local space.
    bool useWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool w) { worldSpace_ = w; }
    // Widths in world units along the line (0.05 unless set).
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void SetWidth(float start, float end) { startWidth_ = start, endWidth_ = end; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    void SetColor(Color start, Color end) { startColor_ = start, endColor_ = end; }
    float alpha() const override { return startColor_.a; }
    void SetAlpha(float a) override { startColor_.a = endColor_.a = a; }
    // Dotted: round dots as wide as the line, one every dotSpacing world units.
    bool dotted() const { return dotted_; }
    void SetDotted(bool d) { dotted_ = d; }
    float dotSpacing() const { return dotSpacing_; }
    void SetDotSpacing(float s) { dotSpacing_ = s; }
    void SetDotSprite(Sprite* s) { dotSprite_ = s; }

    void Render(const WorldView& view) override;

private:
    std::vector<Vector3> points_;
    bool worldSpace_ = true;
    float startWidth_ = 0.05f, endWidth_ = 0.05f;
    Color startColor_, endColor_;
    bool dotted_ = false;
    float dotSpacing_ = 0.2f;
    Sprite* dotSprite_ = nullptr;
};

// --- key-framed animation -----------------------------------------------------------------

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the clip's start
    T value{};
};

// Key frames of the object's local scale, local position, rotation (degrees) and alpha
// (of every Fadeable on the object and below it), sampled with linear interpolation.
// A property with no keys is left alone.
struct AnimationClip {
    AnimationClip() = default;
    explicit AnimationClip(float seconds, bool looping = false) : duration(seconds), loop(looping) {}

    float duration = 1;  // seconds; a looping clip starts again after this
    bool loop = false;
    std::vector<Keyframe<Vector3>> scale;
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<float>> rotation;
    std::vector<Keyframe<float>> alpha;

    // Builders, chainable: clip.Scale(0, {1,1,1}).Scale(0.5f, {2,2,1}).
    AnimationClip& Scale(float t, Vector3 v) { return Key(scale, t, v); }
    AnimationClip& Position(float t, Vector3 v) { return Key(position, t, v); }
    AnimationClip& Rotation(float t, float deg) { return Key(rotation, t, deg); }
    AnimationClip& Alpha(float t, float a) { return Key(alpha, t, a); }

    // Values at time t (t clamped to the keys' range).
    static Vector3 Sample(const std::vector<Keyframe<Vector3>>& keys, float t);
    static float Sample(const std::vector<Keyframe<float>>& keys, float t);
    // Writes every keyed property at time t onto the object.
    void Apply(GameObject* target, float t) const;

private:
    // Keys stay sorted by time; a key at the time of another replaces it.
    template <class T>
    AnimationClip& Key(std::vector<Keyframe<T>>& keys, float t, T v) {
        auto it = keys.begin();
        while (it != keys.end() && it->time < t) ++it;
        if (it != keys.end() && it->time == t)
            it->value = v;
        else
            keys.insert(it, Keyframe<T>{t, v});
        return *this;
    }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays named states (clips) on its object, advancing in Update by the frame time.
class Animator final : public Component {
public:
    // The first state added is the default one: it starts whenever the object is enabled.
    void AddState(std::string name, AnimationClip clip);
    bool HasState(std::string_view name) const;
    // Starts the state from its beginning (even if it is already playing). An unknown name
    // logs a warning naming it and changes nothing.
    void Play(std::string_view name);
    void Stop();
    // A state is running: looping, or not yet at its end.
    bool IsPlaying() const { return playing_; }
    const std::string& currentStateName() const { return current_; }
    float stateTime() const { return time_; }  // seconds into the current state
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return mode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { mode_ = m; }
    // Advances the current state by dt seconds and applies it (Update calls it).
    void Advance(float dt);
    Event onComplete;  // a non-looping state reached its end

    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    int Find(std::string_view name) const;
    std::vector<State> states_;
    std::string current_;
    int currentIndex_ = -1;
    float time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    AnimatorUpdateMode mode_ = AnimatorUpdateMode::Normal;
};

// A skeletal animation player in miniature: a named animation moves "bones" (the object
// itself, or descendants found by name) with key-framed clips.
struct SkeletonBoneTrack {
    std::string bone;  // descendant object's name; empty for the player's own object
    AnimationClip clip;
};
struct SkeletonAnimationData {
    std::vector<SkeletonBoneTrack> tracks;
    float duration() const;  // the longest clip
};

struct TrackEntry {
    std::string animationName;
    bool loop = false;
    float trackTime = 0;
    float duration = 0;
    bool complete = false;  // a non-looping animation reached its end
    bool IsComplete() const { return complete; }
};

class SkeletonAnimation;
class AnimationState {
public:
    // Plays `name` on `track` (only track 0 exists), replacing what it played; returns the
    // entry, or nullptr (with a warning) for an unknown name or track.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);
    float timeScale = 1;
    Event Complete;  // raised when a non-looping animation ends

private:
    friend class SkeletonAnimation;
    SkeletonAnimation* owner_ = nullptr;
    TrackEntry entry_;
    bool active_ = false;
};

class SkeletonAnimation final : public Component {
public:
    SkeletonAnimation() { state.owner_ = this; }
    void AddAnimation(std::string name, SkeletonAnimationData data);
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    AnimationState state;
    // Advances track 0 by dt and poses the bones (Update calls it with the game frame time).
    void Advance(float dt);

    void Update() override;

private:
    friend class AnimationState;
    void Pose(const SkeletonAnimationData& data, float t);
    struct Named {
        std::string name;
        SkeletonAnimationData data;
    };
    std::vector<Named> animations_;
};

// --- the render system --------------------------------------------------------------------

struct WindowSettings {
    std::string title = "brickvolley";
    int width = 540, height = 960;  // window size in points
    bool fullscreen = false;        // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;            // draw at the display's full pixel density
    bool forceSoftware = false;     // skip the accelerated renderer
};

// Draws the world at step 5 of the frame and owns the window. Two backends: a window
// (SDL2 renderer, accelerated with a software fallback) and headless (no window, no
// device, no textures; it draws nothing).
class RenderSystem final : public EngineSystem {
public:
    // Headless.
    RenderSystem();
    // Opens the window; throws std::runtime_error naming what failed (SDL's message).
    explicit RenderSystem(const WindowSettings& settings);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Instance();  // the last one made and not yet gone

    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool softwareRenderer() const { return software_; }
    std::string rendererName() const;
    // Window size in points (SDL's mouse coordinates) and drawable size in pixels.
    int windowWidth() const;
    int windowHeight() const;
    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    // Pixels per point (2 on a doubled display, 1 usually).
    Vector2 pixelScale() const;
    // SDL mouse/touch position in window points -> screen pixels.
    Vector2 WindowToPixels(Vector2 point) const;
    void SetFullscreen(bool on);
    bool fullscreen() const;

    // Drawn after the world, before present (the UI's canvas registers here).
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }
    // Receives every SDL event pumped in Input() (the input module registers here).
    void SetEventHandler(std::function<void(const SDL_Event&)> handler) { events_ = std::move(handler); }

    // Writes the next drawn frame to `path` as PNG. `done` (optional) hears the outcome;
    // failures are logged with the path and reason. Headless runs fail at the next frame.
    void RequestScreenshot(std::string path, std::function<void(bool ok, const std::string& error)> done = {});
    bool screenshotPending() const { return !shotPath_.empty(); }

    // Frame hooks.
    void Input() override;
    void Render() override;

    // Draws the world and the overlay into the bound renderer without presenting
    // (Render calls it; the benchmark times it).
    void DrawFrame();

private:
    void Open(const WindowSettings& s);
    void Close();
    void UpdateScreenSize();
    void HandleWindowEvent(const SDL_Event& e);
    void TakeScreenshot();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool ownsVideo_ = false;
    bool driverQuiet_ = false;
    std::function<void()> overlay_;
    std::function<void(const SDL_Event&)> events_;
    std::string shotPath_;
    std::function<void(bool, const std::string&)> shotDone_;
};

// The demo scene shown until the game's scenes exist: shapes, numbers, a dotted line.
void BuildShowcase();
