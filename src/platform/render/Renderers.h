#pragma once
// What is drawn in the world: sprite, text and line renderers, sorted by layer and order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Fadeable.h"
#include "platform/render/Sprites.h"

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

// Info the renderers draw with: how the camera maps world onto pixels.
struct WorldView {
    Vector2 center;           // camera position, world
    float pixelsPerUnit = 1;  // screen pixels per world unit
    Vector2 screenSize;       // pixels
    Vector2 shift;            // pixels from the screen's middle to where `center` is drawn (an inset's)
    Vector2 ToScreen(Vector3 w) const {
        return {(w.x - center.x) * pixelsPerUnit + screenSize.x * 0.5f + shift.x,
                (center.y - w.y) * pixelsPerUnit + screenSize.y * 0.5f + shift.y};
    }
};

// Base of everything drawn in the world, sorted by layer, then order in layer, then creation.
class Renderer : public Component, public Fadeable {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return *layerName_; }
    // An unknown name draws in the first layer and logs a warning naming it.
    void SetSortingLayerName(std::string name);
    int sortingLayerIndex() const;
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order);
    uint64_t creationIndex() const { return creation_; }
    // A soft picture (a glow) that may be drawn at a fraction of the screen's resolution:
    // renderers in a row in drawing order that say so share one low-resolution layer
    // (Draw::SetLowResolution). Off unless set.
    bool lowResolution() const { return lowResolution_; }
    void SetLowResolution(bool on) { lowResolution_ = on; }

    // A renderer draws one part, or several, each at its own order in the renderer's layer
    // (MultiSpriteRenderer): the drawing order has an entry for each part.
    struct Drawn {
        Renderer* renderer;
        int part() const { return int(tie & 7); }
        // The sort's keys, read once from the renderer: layer index above, order in layer
        // below (its sign flipped, so it sorts as unsigned); then creation, then the part.
        uint64_t key;
        uint64_t tie;
    };
    // Every live renderer's parts in drawing order (back first). The list is reused between calls.
    static const std::vector<Drawn>& SortedForDrawing();
    virtual int partCount() const { return 1; }
    virtual int partOrder(int) const { return order_; }
    virtual bool partLowResolution(int) const { return lowResolution_; }
    virtual void RenderPart(const WorldView& view, int) { Render(view); }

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
    // The drawing order is sorted again before the next draw (a part's order changed).
    static void OrderChanged();

private:
    // Laid out to leave no holes: thousands of renderers are live in a big volley.
    mutable Pose pose_;
    mutable int layerIndex_ = 0;
    mutable uint64_t poseStamp_ = 0;
    const std::string* layerName_;  // one copy of each name, shared (Renderers.cpp)
    mutable uint64_t layerVersion_ = 0;
    uint64_t creation_ = 0;
    int order_ = 0;
    int liveIndex_ = -1;  // slot in the live list, so leaving it is O(1)
    bool registered_ = false;
    bool lowResolution_ = false;
    void Unregister();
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
    // Times the sprite is shown over itself, for the cost of one object and one draw (1 unless
    // set): n copies give the pixels of n renderers at the same spot, to a few levels of
    // rounding at full tint, closely when fading (Sprites::Stacked).
    int copies() const { return copies_; }
    void SetCopies(int n) { copies_ = n < 1 ? 1 : n; }

    void Render(const WorldView& view) override;
    // A sprite of `size` world units (before the pose's scale) at the pose, with `copies` copies
    // stacked (see copies()); nothing when transparent, tiny or off the screen.
    static void DrawAt(const WorldView& view, Sprite* sprite, Color color, Vector2 size, Vector3 position,
                       float rotation, Vector3 scale, bool flipX = false, bool flipY = false, int copies = 1);

private:
    Sprite* sprite_ = nullptr;
    Color color_;
    bool flipX_ = false, flipY_ = false;
    Vector2 size_{1, 1};
    int copies_ = 1;
};

// Several sprites of one object drawn by one renderer, each at its own order in the renderer's
// layer and with its own offset and turn from the object: a ball's glow, core and streak are
// one object, not three. A part switched off keeps its place in the drawing order, so showing
// it again does not sort the order anew.
class MultiSpriteRenderer : public Renderer {
public:
    static constexpr int kMaxParts = 3;  // at most 8 (Renderer::Drawn keeps the part in 3 bits)
    struct Part {
        Sprite* sprite = nullptr;
        Color color;
        Vector2 size{1, 1};  // world units, before the transform's scale
        Vector2 offset;      // from the object, in its local space
        float rotation = 0;  // degrees, added to the object's
        bool enabled = true;
        bool lowResolution = false;  // as Renderer::SetLowResolution
    };
    // The new part's index; past kMaxParts the part is refused (-1) with a warning.
    int AddPart(const Part& p, int order);
    Part& part(int i) { return parts_[size_t(i)]; }
    const Part& part(int i) const { return parts_[size_t(i)]; }
    void SetPartOrder(int i, int order);
    // Where the part is drawn: its centre in the world and its turn.
    Vector3 PartPosition(int i) const;
    float PartRotation(int i) const;

    // The first part's alpha; setting it sets every part's.
    float alpha() const override { return count_ ? parts_[0].color.a : 1; }
    void SetAlpha(float a) override;

    int partCount() const override { return count_; }
    int partOrder(int i) const override { return orders_[size_t(i)]; }
    bool partLowResolution(int i) const override { return parts_[size_t(i)].lowResolution; }
    void RenderPart(const WorldView& view, int i) override;
    void Render(const WorldView& view) override;  // every part, in turn

private:
    std::array<Part, kMaxParts> parts_;
    std::array<int, kMaxParts> orders_{};
    int count_ = 0;
};

// Which point of the text's box sits on the object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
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
