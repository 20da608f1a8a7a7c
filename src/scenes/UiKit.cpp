/*
 * Builds the pieces of the game's interface from a few shared shapes, and holds the small
 * components that keep those pieces laid out and moving while they are on screen. The Kit
 * functions stack up: plain images and texts come first, rounded images add sliced corners, and
 * buttons, modal layers and scroll lists are composed from these. The builders then hang
 * components on the result for the per-frame work, such as sinking a pressed button or popping a
 * panel in. Several parts find each other by object name ("face", "label", "frame"), so renaming
 * one breaks its lookup. Layouts and the scroll bar work in LateUpdate, while the pop and the
 * press guard start over in OnEnable.
 */
#include "scenes/UiKit.h"
#include "art/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Sprites.h"
#include "scenes/SceneSettings.h"
#include "store/AccessOptions.h"

namespace S = SceneSettings;

namespace Kit {

Color Rgb(uint32_t rgb, float a) { return Color::FromRGB(rgb, a); }

// Both painted at their first draw in a window, never headless.
Sprite* RoundSprite() {
    // One registration serves every caller: the static pointer keeps Sprites::Add from running
    // again for the same name.
    static Sprite* sprite = nullptr;
    if (!sprite)
        sprite = Sprites::Add("ui_round", Sprites::kSize, Sprites::kSize,
                              [] { return Shapes::RoundedSquare(Sprites::kSize, 0.24f); });
    return sprite;
}

Sprite* GoldStar() {
    static Sprite* sprite = nullptr;
    if (!sprite)
        sprite = Sprites::Add("star_gold", Sprites::kSize, Sprites::kSize, [] {
            // Pixels are packed as red, green, blue, alpha from the high byte down. The star is
            // grey, so red alone gives its brightness: 255 maps to kStarLight, 0 to kStarShade, 51
            // to a fifth of the way between. The low byte is carried over unchanged, which keeps
            // the star's soft edge.
            Pixmap p = SpriteArt::Make(ArtId::StarLit, Sprites::kSize);
            // The grey star's light and shade carried into gold: deep amber in the shade, pale
            // gold in the light.
            const Color deep = Rgb(S::kStarShade), light = Rgb(S::kStarLight);
            for (uint32_t& px : p.pixels) {
                float g = float(px >> 24) / 255.0f;
                Color c = Color::Lerp(deep, light, g);
                // Clamps before scaling and adds a half to round to the nearest step, so 0.5
                // becomes 128 and no channel can spill into its neighbour's byte.
                auto ch = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
                px = (ch(c.r) << 24) | (ch(c.g) << 16) | (ch(c.b) << 8) | (px & 0xFFu);
            }
            return p;
        });
    return sprite;
}

// Both anchors are the same point, so size is the element's true size and does not follow the
// parent's.
void Place(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
    go->GetComponent<RectTransform>()->Place(anchor, anchor, pos, size);
}

Image* MakeImage(const std::string& name, Transform* parent, Sprite* sprite, Color color, bool takesPointer) {
    GameObject* g = UI::CreateElement(name, parent);
    auto* img = g->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetColor(color);
    img->SetRaycastTarget(takesPointer);
    return img;
}

Image* MakeRound(const std::string& name, Transform* parent, Color color, float radius, bool takesPointer) {
    Image* img = MakeImage(name, parent, RoundSprite(), color, takesPointer);
    // Slicing keeps the corners at the given radius whatever the size of the image; a plain
    // stretch of the sprite would distort them.
    img->SetSliced(kRoundShare, radius);
    return img;
}

Text* MakeText(const std::string& name, Transform* parent, const std::string& text, int size, Color color,
               TextAnchor align) {
    GameObject* g = UI::CreateElement(name, parent);
    auto* t = g->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->SetShrinkToFit(true);  // every caption keeps to its box, in any language
    return t;
}

Text* MakeText(const std::string& name, Transform* parent, Str text, int size, Color color, TextAnchor align) {
    Text* t = MakeText(name, parent, Tr(text), size, color, align);
    Localize(t, text);
    return t;
}

namespace {
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// A stacked button's icon, to its font size, and the height of the label's box under it.
constexpr float kIconAbove = 1.35f;
float StackedLabelHeight(const ButtonStyle& style) { return style.fontSize * 1.35f; }
}  // namespace

// Nests lip, face, then shine, icon and label. The Button sits on the lip but tints the face, and
// ButtonPress moves the face, so everything on it travels along. ArtId::Count stands for no icon,
// and an empty label creates no text object at all.
Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, ButtonStyle style,
                   ArtId icon) {
    Color face = Rgb(style.face);
    // The button's own rectangle is the lip; it takes the pointer over the whole button.
    Image* lip = MakeRound(name, parent, Darker(face, 0.55f), style.radius, true);
    Image* top = MakeRound("face", lip->transform, face, style.radius);
    // The face is shorter than the button by the lip and raised by half of it, so the tops meet
    // and the lip shows below. With a height of 120 and a lip of 12, the face covers 12 to 120.
    top->rectTransform()->Place({0, 0}, {1, 1}, {0, style.lip / 2}, {0, -style.lip});
    // A soft light along the upper half of the face.
    Image* shine = MakeRound("shine", top->transform, Color(1, 1, 1, 0.10f), style.radius * 0.8f);
    shine->rectTransform()->Place({0, 0.5f}, {1, 1}, {0, -6}, {-16, -14});
    auto* button = lip->gameObject->AddComponent<Button>();
    button->SetTargetGraphic(top);
    button->colors.pressed = Color(0.86f, 0.86f, 0.86f, 1);
    button->colors.disabled = Color(0.55f, 0.55f, 0.6f, 1);
    float iconSize = 0;
    if (icon != ArtId::Count) {
        Image* glyph = MakeImage("icon", top->transform, icon, Rgb(S::kTextColor));
        glyph->SetPreserveAspect(true);
        if (label.empty()) {
            glyph->rectTransform()->Place({0, 0}, {1, 1}, {0, 0}, {-style.fontSize * 0.9f, -style.fontSize * 0.9f});
        } else if (style.iconAbove) {
            const float size = style.fontSize * kIconAbove;
            // Icon and label meet at the middle of the face. At font size 40 both are 54 high, the
            // icon centred 27 above the middle and the label 27 below it.
            glyph->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, StackedLabelHeight(style) / 2}, {size, size});
        } else {
            iconSize = style.fontSize * 1.15f;
            glyph->rectTransform()->Place({0, 0.5f}, {0, 0.5f}, {style.fontSize * 1.1f, 0}, {iconSize, iconSize});
        }
    }
    if (!label.empty()) {
        Text* t = MakeText("label", top->transform, label, style.fontSize, Rgb(S::kTextColor));
        // Between the icon (or a margin) and a margin at the right, clear of the rounded
        // corners: a long label (another language's, large text) shrinks before it reaches
        // them. A little short of the face's height, so a label that fills it stays on the face.
        const float margin = std::max(style.radius * 0.75f, style.fontSize * 0.45f);
        if (icon != ArtId::Count && style.iconAbove) {
            // Under the icon, as tall as large text needs.
            const float h = StackedLabelHeight(style);
            t->rectTransform()->Place({0, 0.5f}, {1, 0.5f}, {0, -style.fontSize * kIconAbove / 2}, {-2 * margin, h});
        } else {
            // The label starts past the icon's right edge plus a small gap. At font size 40 the
            // icon is 46 wide and centred at 44, so its edge is at 67 and left is 73. With a
            // margin of 27 the box shifts right by 23 and is 100 narrower than the face, running
            // from 73 to 27 short of the right edge.
            const float left = iconSize > 0 ? style.fontSize * 1.1f + iconSize / 2 + style.fontSize * 0.15f : margin;
            t->rectTransform()->Place({0, 0}, {1, 1}, {(left - margin) / 2, 2}, {-(left + margin), -4});
        }
    }
    auto* press = lip->gameObject->AddComponent<ButtonPress>();
    press->button = button;
    press->face = top->rectTransform();
    press->lip = style.lip;
    return button;
}

// Adds an invisible child that takes the pointer, so the control reaches at least size in both
// directions without looking bigger. The control's sizeDelta is read as its real size, which holds
// only while its anchors coincide; a stretched control would be measured wrongly.
void EnlargeHit(Component* control, float size) {
    auto* rt = control->GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 now = rt->sizeDelta();
    Image* pad = MakeImage("hitArea", control->transform, SpriteArt::Get(ArtId::Solid), Color(0, 0, 0, 0), true);
    // Drawn first and under the picture; it only widens the pointer's reach.
    pad->transform->SetSiblingIndex(0);
    pad->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                {std::max(0.0f, size - now.x), std::max(0.0f, size - now.y)});
    // With the anchors at the parent's corners, the size set above counts as an excess over the
    // control. For a size of 120, a control of 80 x 140 gets 40 more in width and none in height.
    pad->rectTransform()->SetAnchors({0, 0}, {1, 1});
}

Button* MakeButton(const std::string& name, Transform* parent, Str label, ButtonStyle style, ArtId icon) {
    Button* b = MakeButton(name, parent, Tr(label), style, icon);
    Localize(LabelOf(b), label);
    return b;
}

// Walks down from the button through children named "face" until one level holds a "label".
// Returns null for a button built with an empty caption, since that one has no text object.
Text* LabelOf(Button* button) {
    for (Transform* t = button->transform; t;) {
        Transform* next = nullptr;
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* c = t->GetChild(i);
            if (c->gameObject->name == "label") return c->gameObject->GetComponent<Text>();
            if (c->gameObject->name == "face") next = c;
        }
        t = next;
    }
    return nullptr;
}

// Builds a full-screen layer and hands back two things: the returned object is what callers switch
// on and off, and box is set to the panel that contents go into. The dim takes the pointer, so
// presses beside the panel do not reach what lies behind it.
GameObject* MakeModal(const std::string& name, Transform* root, float width, float height, Transform*& box,
                      uint32_t boxColor, bool pop) {
    Image* dim = MakeImage(name, root, ArtId::Solid, Color(0.02f, 0.03f, 0.06f, S::kDimAlpha), true);
    dim->rectTransform()->Stretch(0);
    // Shadow and box move together: the pop scales their holder.
    GameObject* holder = UI::CreateElement("frame", dim->transform);
    PlaceCentre(holder, 0, 0, width, height);
    Image* shadow = MakeRound("shadow", holder->transform, Color(0, 0, 0, 0.45f), 56);
    // The shadow is a little larger than the box and dropped by 16, so it shows 28 units below the
    // box and 9 at each side, while its top stays 4 under the box's edge.
    PlaceCentre(shadow->gameObject, 0, -16, width + 18, height + 24);
    Image* face = MakeRound("box", holder->transform, Rgb(boxColor), 52);
    face->rectTransform()->Stretch(0);
    Image* rim = MakeRound("rim", face->transform, Rgb(S::kPanelRim, 0.9f), 48);
    rim->rectTransform()->Stretch(6);
    // Covers the rim's middle in the box colour, leaving only a thin line of the rim visible
    // around the panel.
    Image* inner = MakeRound("inner", face->transform, Rgb(boxColor), 44);
    inner->rectTransform()->Stretch(10);
    box = face->transform;
    // Presses in the first moments go nowhere: a thumb on its way to the layer this one
    // replaced must not take one of its buttons.
    Image* shield = MakeImage("pressGuard", dim->transform, ArtId::Solid, Color(0, 0, 0, 0), true);
    shield->rectTransform()->Stretch(0);
    auto* guard = dim->gameObject->AddComponent<PressGuard>();
    guard->shield = shield->gameObject;
    guard->seconds = S::kPanelGuardSeconds;
    if (pop) PopIn(dim->gameObject);
    // The layer is left switched off, so showing it runs OnEnable with the fields of the guard and
    // the pop already filled in.
    dim->gameObject->SetActive(false);
    return dim->gameObject;
}

void PopIn(GameObject* layer) {
    auto* anim = layer->AddComponent<PanelPop>();
    anim->backdrop = layer->GetComponent<Image>();
    // Found by the name MakeModal gives the holder. A layer without a direct child called "frame"
    // fades its backdrop only.
    anim->box = layer->transform->Find("frame");
    anim->backdropAlpha = S::kDimAlpha;
}

ScrollList MakeScrollList(const std::string& name, Transform* parent, float spacing) {
    ScrollList out;
    GameObject* view = UI::CreateElement(name, parent);
    out.view = view->GetComponent<RectTransform>();
    Image* catcher = view->AddComponent<Image>();
    catcher->SetColor(Color(1, 1, 1, 0));  // takes drags between the entries
    view->AddComponent<RectMask2D>();
    out.scroll = view->AddComponent<ScrollRect>();
    out.scroll->SetMovementType(MovementType::Clamped);
    out.content = UI::CreateElement("Content", view->transform);
    auto* contentRt = out.content->GetComponent<RectTransform>();
    // Spans the view's width and hangs from its top edge. With the pivot at the top as well, the
    // height ColumnLayout sets later grows downward and the first entry stays in place.
    contentRt->Place({0, 1}, {1, 1}, {0, 0}, {0, 0});
    contentRt->SetPivot({0.5f, 1});
    out.content->AddComponent<ColumnLayout>()->spacing = spacing;
    out.scroll->SetContent(contentRt);
    // A child of the view and not of the content, so the bar does not scroll away with the
    // entries.
    Image* bar = MakeRound("scrollBar", view->transform, Rgb(S::kDimTextColor, 0.6f), 5);
    Place(bar->gameObject, {1, 1}, {-6, 0}, {10, 60});
    auto* hint = view->AddComponent<ScrollBarHint>();
    hint->scroll = out.scroll;
    hint->bar = bar->rectTransform();
    return out;
}

Text* MakeModalTitle(Transform* box, float boxHeight, Str title) {
    Image* strip = MakeRound("titleStrip", box, Rgb(S::kTitleStrip), 40);
    // Centred 20 below the box's top edge and 120 high, the strip stands 40 units over the box.
    // PanelPop::MaxScale allows for this overhang, so a taller or higher strip needs a larger
    // kOverhang there.
    Place(strip->gameObject, {0.5f, 1}, {0, -20}, {620, 120});
    Text* t = MakeText("title", strip->transform, title, 68, Rgb(S::kTextColor));
    t->rectTransform()->Place({0, 0}, {1, 1}, {0, 0}, {-80, 0});  // clear of the strip's round ends
    (void)boxHeight;
    return t;
}

}  // namespace Kit

// Moves the face only when the state changes, by three quarters of the lip down and the same
// distance back up, so the steps cancel out. A button that stops being interactable while held
// also comes back up.
void ButtonPress::LateUpdate() {
    if (!button || !face) return;
    bool down = button->isPressed() && button->interactable();
    if (down != down_) {
        down_ = down;
        Vector2 p = face->anchoredPosition();
        face->SetAnchoredPosition({p.x, p.y + (down ? -lip * 0.75f : lip * 0.75f)});
    }
}

// Restarts the animation each time the layer is enabled. With reduced motion the box keeps its
// full size and its graphics fade in; otherwise it starts at 86 % and Update scales it up.
void PanelPop::OnEnable() {
    t_ = 0;
    if (backdrop) backdrop->SetAlpha(0);
    fading_.clear();
    if (box && AccessOptions::motionReduced) {  // the box and its shadow fade in at full size
        box->SetLocalScale({1, 1, 1});
        for (Graphic* g : box->gameObject->GetComponentsInChildren<Graphic>(true)) {
            // The present alpha is remembered as the fade's target before it is zeroed; in the
            // other order each graphic would end up invisible. The weak reference lets a graphic
            // be destroyed during the fade.
            fading_.emplace_back(Weak<Graphic>(g), g->alpha());
            g->SetAlpha(0);
        }
        return;
    }
    if (box) box->SetLocalScale({0.86f, 0.86f, 1});
    maxScale_ = MaxScale();
}

void PanelPop::EndFade() {
    for (auto& [g, alpha] : fading_)
        if (Graphic* live = g.get()) live->SetAlpha(alpha);
    fading_.clear();
}

// Limits the overshoot so a tall panel does not bounce past the canvas edge. On a canvas 1920
// high, a centred box of 1800 has a half of 900 + 48 = 948 and room for 960, which gives about
// 1.013. One of 1700 would have room for more and gets the full 1.04.
float PanelPop::MaxScale() const {
    constexpr float kBounce = 1.04f, kOverhang = 48;  // a title strip stands 40 units over the box
    auto* rt = box ? box->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!rt || !canvas) return kBounce;
    UIFrame f = rt->frame();
    const float sy = std::fabs(f.scale.y) > 0 ? std::fabs(f.scale.y) : 1;
    Rect r = f.canvasRect();
    // Dividing by the scale gives the box's full-size height, because OnEnable has already shrunk
    // it to 0.86 when this runs.
    const float centre = r.y + r.height / 2, half = r.height / 2 / sy + kOverhang;
    const float room = std::min(canvas->size().y - centre, centre);
    return std::clamp(room / half, 1.0f, kBounce);
}

void PanelPop::Update() {
    if (t_ >= seconds) return;
    // Unscaled time keeps the pop running while the game's time scale is zero.
    t_ = std::min(seconds, t_ + Time::unscaledDeltaTime);
    float k = seconds > 0 ? t_ / seconds : 1;
    // Ease out with a small overshoot so the box lands with a bounce.
    float e = 1 - (1 - k) * (1 - k);
    // The sine is zero at both ends, so the scale starts at 0.86 and settles on 1. Halfway, with
    // the full 1.04, it is 0.86 + 0.105 + 0.04 = 1.005. A maxScale_ of 1 never takes it over full
    // size.
    float s = 0.86f + 0.14f * e + (maxScale_ - 1) * std::sin(k * 3.14159f);
    if (backdrop) backdrop->SetAlpha(backdropAlpha * e);
    // A filled list means the reduced-motion fade is running, so the scale is left alone. EndFade
    // puts back the exact alphas and empties the list.
    if (!fading_.empty()) {
        for (auto& [g, alpha] : fading_)
            if (Graphic* live = g.get()) live->SetAlpha(alpha * k);
        if (k >= 1) EndFade();
        return;
    }
    if (box) box->SetLocalScale({s, s, 1});
}

// Centres the active children as one row, in sibling order, and closes the gaps of hidden ones.
// Widths of 100 and 60 with a spacing of 20 start at -90 and put the centres at -40 and 60. Each
// active child needs a RectTransform.
void RowLayout::LateUpdate() {
    float total = 0;
    int n = 0;
    for (int i = 0; i < transform->childCount(); ++i) {
        GameObject* c = transform->GetChild(i)->gameObject;
        if (!c->activeSelf()) continue;
        total += c->GetComponent<RectTransform>()->sizeDelta().x;
        ++n;
    }
    if (n == 0) return;
    float x = -(total + spacing * float(n - 1)) / 2;
    for (int i = 0; i < transform->childCount(); ++i) {
        GameObject* c = transform->GetChild(i)->gameObject;
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        float w = rt->sizeDelta().x;
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({x + w / 2, 0});
        x += w + spacing;
    }
}

// Draws a group of texts at one common size, that of the text that must shrink most: shares of 1,
// 0.8 and 0.9 cap all three at 0.8. Hidden and empty texts have no say in the share but still
// receive the cap.
void SameTextSize::LateUpdate() {
    float share = 1;
    for (const Weak<Text>& w : texts_) {
        Text* t = w.get();
        if (!t || !t->isActiveAndEnabled() || t->text().empty()) continue;
        t->DrawnRect(t->rectTransform()->frame());  // laid out at its box's size now
        share = std::min(share, t->ownFitShare());
    }
    for (const Weak<Text>& w : texts_)
        if (Text* t = w.get()) t->SetFitCap(share);
}

// Stacks the active children downward from the top and sets its own height to the sum, which is
// what a scroll list scrolls by. Heights of 100 and 60 with a spacing of 20 give centres at -50
// and -150 and a height of 180. With no active child the height becomes 0.
void ColumnLayout::LateUpdate() {
    auto* own = GetComponent<RectTransform>();
    float y = 0;
    bool first = true;
    for (int i = 0; i < transform->childCount(); ++i) {
        GameObject* c = transform->GetChild(i)->gameObject;
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!first) y += spacing;
        first = false;
        const float h = rt->sizeDelta().y;
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->SetAnchoredPosition({0, -(y + h / 2)});
        y += h;
    }
    if (own) own->SetSizeDelta({own->sizeDelta().x, y});
}

void ScrollBarHint::LateUpdate() {
    if (!scroll || !bar || !scroll->content()) return;
    const float view = scroll->viewport()->rect().height, all = scroll->content()->rect().height;
    const bool scrolls = all > view + 1;
    if (bar->gameObject->activeSelf() != scrolls) bar->gameObject->SetActive(scrolls);
    if (!scrolls) return;
    // The bar is to the view as the view is to the content, but at least 60 so it stays visible in
    // a long list. A view of 600 over 1800 gives 200, with its centre running from -100 at the top
    // to -500 at the bottom.
    const float length = std::max(view * view / all, 60.0f);
    // 1 at the top end, 0 at the bottom end.
    const float at = Mathf::Clamp01(scroll->verticalNormalizedPosition());
    bar->SetSizeDelta({bar->sizeDelta().x, length});
    bar->SetAnchoredPosition({bar->anchoredPosition().x, -(1 - at) * (view - length) - length / 2});
}

void PressGuard::OnEnable() {
    t_ = 0;
    if (!shield) return;
    shield->transform->SetAsLastSibling();  // over the buttons added after it
    shield->SetActive(true);
    // raised counts the guards now up. up_ makes each guard count once, even if it is enabled
    // again before it was lowered.
    if (!up_) ++raised;
    up_ = true;
}

void PressGuard::Update() {
    if (!up_) return;
    t_ += Time::unscaledDeltaTime;
    if (t_ >= seconds) Lower(true);
}

// Takes this guard out of the count, at most once per raise, so repeated calls are harmless. With
// hideShield false only the count changes and the shield object is left as it is.
void PressGuard::Lower(bool hideShield) {
    if (!up_) return;
    up_ = false;
    --raised;
    if (hideShield && shield) shield->SetActive(false);
}
