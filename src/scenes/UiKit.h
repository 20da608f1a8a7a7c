#pragma once
// The look of every screen: rounded nine-slice panels and buttons with a pressed lip, gold
// stars, texts in the palette of the board. The play scene's HUD and panels and the home
// scene are built from these pieces so they read as one game.
#include <string>
#include <utility>
#include <vector>

#include "art/SpriteArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "store/Strings.h"

struct Sprite;

namespace Kit {

Color Rgb(uint32_t rgb, float a = 1);

// Pictures made once: a rounded square with large corners for nine-slice drawing, and the
// lit star in gold.
Sprite* RoundSprite();
Sprite* GoldStar();
// Share of RoundSprite's side taken by a corner (the nine-slice border).
constexpr float kRoundShare = 0.25f;

// Places an element by anchors (0..1 of the parent), its centre at `pos` from that anchor.
void Place(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size);
// Centred in its parent.
inline void PlaceCentre(GameObject* go, float x, float y, float w, float h) { Place(go, {0.5f, 0.5f}, {x, y}, {w, h}); }

Image* MakeImage(const std::string& name, Transform* parent, Sprite* sprite, Color color, bool takesPointer = false);
inline Image* MakeImage(const std::string& name, Transform* parent, ArtId art, Color color, bool takesPointer = false) {
    return MakeImage(name, parent, SpriteArt::Get(art), color, takesPointer);
}
// A rounded rectangle whose corners keep `radius` canvas units at any size.
Image* MakeRound(const std::string& name, Transform* parent, Color color, float radius, bool takesPointer = false);
Text* MakeText(const std::string& name, Transform* parent, const std::string& text, int size, Color color,
               TextAnchor align = TextAnchor::MiddleCenter);
// A text of the string table, kept in the current language.
Text* MakeText(const std::string& name, Transform* parent, Str text, int size, Color color,
               TextAnchor align = TextAnchor::MiddleCenter);

// A button: a darker lip under a rounded face that sinks onto it while pressed. The label is
// a text, or an icon when `icon` is given (both when `label` is not empty as well).
struct ButtonStyle {
    uint32_t face;
    int fontSize = 52;
    float radius = 34;
    float lip = 12;  // canvas units of the lip under the face
    // The icon over the label, both centred: a narrow button in a row of three gives its
    // label the face's whole width (a long translation keeps its size).
    bool iconAbove = false;
};
Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, ButtonStyle style,
                   ArtId icon = ArtId::Count);
Button* MakeButton(const std::string& name, Transform* parent, Str label, ButtonStyle style, ArtId icon = ArtId::Count);
// Makes a control take taps over at least `size` canvas units each way about its centre, its
// picture unchanged: a clear child that takes the pointer for it.
void EnlargeHit(Component* control, float size);

// The label text of a button made by MakeButton (nullptr for an icon-only button).
Text* LabelOf(Button* button);

// A full-screen layer: a dim backdrop that takes the pointer, and a rounded box in the middle
// that pops in when the layer opens. `box` gets the box's transform. Starts inactive.
// `pop` false leaves the opening to the caller (a panel that slides in).
GameObject* MakeModal(const std::string& name, Transform* root, float width, float height, Transform*& box,
                      uint32_t boxColor, bool pop = true);
// The pop a modal opens with, for a layer made with `pop` false that sizes its box first.
void PopIn(GameObject* layer);

// Two-tone title strip at the top of a modal box.
Text* MakeModalTitle(Transform* box, float boxHeight, Str title);

// A list that scrolls up and down when its entries are taller than its view: `view` is the
// clipping view (placed by the caller), `content` takes the entries, which a ColumnLayout
// stacks `spacing` apart from the top; a thin bar at the view's right shows where the list is.
struct ScrollList {
    RectTransform* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};
ScrollList MakeScrollList(const std::string& name, Transform* parent, float spacing);

}  // namespace Kit

// Sinks a button's face onto its lip while the button is held, and dims it when disabled.
class ButtonPress final : public Component {
public:
    Button* button = nullptr;
    RectTransform* face = nullptr;
    float lip = 12;
    void LateUpdate() override;

private:
    bool down_ = false;
};

// Opens a layer with a fade of its backdrop and a short pop of its box (with reduce motion,
// the box fades in where it stands). Runs on real time: the pause panel opens while game time
// stands still.
class PanelPop final : public Component {
public:
    Image* backdrop = nullptr;
    Transform* box = nullptr;
    float backdropAlpha = 0.72f;
    float seconds = 0.18f;
    void OnEnable() override;
    void OnDisable() override { EndFade(); }
    void Update() override;

private:
    // The bounce's largest scale: a tall box (and its title strip) never grows past the screen.
    float MaxScale() const;
    void EndFade();
    float t_ = 0;
    float maxScale_ = 1;
    // The box's pictures and texts with their own opacity, while they fade in.
    std::vector<std::pair<Weak<Graphic>, float>> fading_;
};

// Keeps a layer from taking presses for its first `seconds` of real time (its pop-in): a
// clear shield over the layer takes them and does nothing.
class PressGuard final : public Component {
public:
    GameObject* shield = nullptr;
    float seconds = 0.3f;
    // Layers whose shield is up right now (the bot waits for none before it taps).
    static inline int raised = 0;
    void OnEnable() override;
    void OnDisable() override { Lower(false); }  // the shield goes up again at the next opening
    void Update() override;

private:
    void Lower(bool hideShield);
    float t_ = 0;
    bool up_ = false;
};

// Stacks its active children from its top down, `spacing` apart, each centred and keeping its
// own height, and takes their height as its own: a list whose entries come and go stays closed.
class ColumnLayout final : public Component {
public:
    float spacing = 20;
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};

// The bar beside a scrolling list: as long as the view's share of the list, where the view is;
// hidden while the whole list fits.
class ScrollBarHint final : public Component {
public:
    ScrollRect* scroll = nullptr;
    RectTransform* bar = nullptr;
    void LateUpdate() override;
};

// Draws its texts at one share of their sizes, the smallest any shown one needs to fit its box:
// a column of entries or a row of buttons reads as one size, whatever each label's length.
class SameTextSize final : public Component {
public:
    void Add(Text* t) { texts_.emplace_back(t); }
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;

private:
    std::vector<Weak<Text>> texts_;
};

// Lays its active children out in one row centred in it, `spacing` apart, each keeping its
// own width: a panel whose buttons come and go stays balanced.
class RowLayout final : public Component {
public:
    float spacing = 30;
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};
