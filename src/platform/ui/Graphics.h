#pragma once
// What the UI draws: images (sprite, colour, fill) and texts (rich-text sizes).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Draw.h"
#include "platform/render/Fadeable.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Layout.h"

// Something drawn in the UI. A graphic with raycastTarget takes the pointer over its
// rectangle (even where it is transparent) and hides what lies below.
class Graphic : public UIBehaviour, public Fadeable {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A tint multiplied into the colour, set by the button or slider that drives it.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const;

    virtual void Render(const UIFrame& frame) = 0;

protected:
    explicit Graphic(Color c) : color_(c) {}

private:
    Color color_;
    Color tint_;
    bool raycastTarget_ = true;
};

// Pure geometry of partial fills, in local space (y up).
namespace UIGeometry {
// The filled part of `r` for a horizontal (origin Left or Right) or vertical (Bottom or Top)
// fill of `amount` (clamped 0..1).
Rect FilledRect(Rect r, FillMethod method, FillOrigin origin, float amount);
// A 360-degree sweep about the centre of `r`, starting at the middle of the `origin` edge:
// the filled part as a fan, centre first, then points along the rectangle's border in sweep
// order (corners included). Empty for amount 0; the whole border for 1.
std::vector<Vector2> RadialFillPolygon(Rect r, FillOrigin origin, bool clockwise, float amount);
// Area of a simple polygon (shoelace).
float PolygonArea(const std::vector<Vector2>& points);
// `r` shrunk around its centre to the aspect ratio width/height.
Rect FitAspect(Rect r, float aspect);
}  // namespace UIGeometry

class Image final : public Graphic {
public:
    Image() : Graphic(Color::white()) {}
    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* s) { sprite_ = s; }
    // Fill: 1 shows the whole image.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a) { fillAmount_ = Mathf::Clamp01(a); }
    FillMethod fillMethod() const { return fillMethod_; }
    // Also sets the origin to the method's usual start: Left for Horizontal, Bottom for the
    // others (call SetFillOrigin after it to change it).
    void SetFillMethod(FillMethod m);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    // Keeps the sprite's proportions inside the rectangle (centred).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }

    // Nine-slice drawing: the sprite's outer `borderShare` of its side (0..0.5) is drawn at
    // `borderUnits` canvas units whatever the image's size, so rounded corners never stretch.
    // A share of 0 (the default) stretches the whole sprite. Partial fills stay unsliced.
    void SetSliced(float borderShare, float borderUnits) {
        sliceShare_ = Mathf::Clamp(borderShare, 0.0f, 0.5f);
        sliceUnits_ = borderUnits;
    }
    bool sliced() const { return sliceShare_ > 0 && sliceUnits_ > 0; }
    float sliceShare() const { return sliceShare_; }
    float sliceUnits() const { return sliceUnits_; }

    // The drawn rectangle in local space (the whole rectangle, or the fitted one).
    Rect drawRect(const UIFrame& frame) const;
    // Whether a local point lies on the part that shows. The pointer goes by it: a partly
    // filled image takes the pointer only where it is filled (a full one over its rectangle).
    bool ContainsFilled(Vector2 local, const UIFrame& frame) const;

    void Render(const UIFrame& frame) override;

private:
    Sprite* sprite_ = nullptr;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float sliceShare_ = 0, sliceUnits_ = 0;
};

// A piece of text at one size (canvas units).
struct TextRun {
    std::string text;
    float size = 0;
    friend bool operator==(const TextRun& a, const TextRun& b) { return a.text == b.text && a.size == b.size; }
};

enum class HorizontalWrapMode { Wrap, Overflow };

// A text in the element's rectangle. Rich text: "<size=N>...</size>" draws its part at N
// canvas units (nested tags stack); any other tag, a closing tag with no opening and an
// opening tag never closed are shown as they are written.
class Text final : public Graphic {
public:
    Text() : Graphic(Color(0.196f, 0.196f, 0.196f)) {}
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }  // canvas units; 14 unless set
    // Every text's sizes are drawn this many times larger (a player's larger-text setting, as a
    // phone's own text size); a text that shrinks to fit still keeps to its box. 1 unless set.
    static float SizeScale() { return sizeScale_; }
    static void SetSizeScale(float s) { sizeScale_ = s > 0 ? s : 1; }
    void SetFontSize(int s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode w) { wrap_ = w; }
    // A wrapped text's lines as even as its line count allows (the narrowest width that keeps
    // that count), not a full line over a lone word. Off unless set.
    bool balancedWrap() const { return balanced_; }
    void SetBalancedWrap(bool on) {
        balanced_ = on;
        layoutValid_ = false;
    }
    float lineSpacing() const { return lineSpacing_; }  // share of the line height; 1 unless set
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    // Shrinks the whole text (down to `minShare` of its sizes) until it fits its rectangle: a
    // longer caption or another language never runs out of its box. Off unless set.
    bool shrinkToFit() const { return shrinkMin_ > 0; }
    void SetShrinkToFit(bool on, float minShare = 0.4f) {
        shrinkMin_ = on ? Mathf::Clamp(minShare, 0.05f, 1.0f) : 0;
        layoutValid_ = false;
    }

    // The share of its sizes the text was last laid out at (below 1 when shrunk to fit).
    float fitShare() const { return fit_; }
    // The share it would take by itself, under no cap: what a group of texts drawn at one size
    // compares.
    float ownFitShare() const { return ownFit_; }
    // The largest share it may be drawn at (a group's smallest own share, so its texts read as
    // one size); 1 unless set.
    float fitCap() const { return fitCap_; }
    void SetFitCap(float share);

    // Where the text is drawn in `frame` (local space, before the frame's scale): the laid-out
    // block placed by the alignment. Lays the text out if needed (a font must be at hand).
    Rect DrawnRect(const UIFrame& frame);

    // The text as runs of one size each (adjacent runs of one size merged).
    const std::vector<TextRun>& runs() const { return runs_; }
    static std::vector<TextRun> ParseRichText(std::string_view text, float baseSize);

    void Render(const UIFrame& frame) override;

private:
    struct Piece {
        std::string text;
        int pixelSize = 0;
        Vector2 offset;  // top-left of the piece inside the block, pixels, y down
        Vector2 size;    // pixels
    };
    void Reparse();
    void Layout(float canvasScale, float widthPixels);
    void FitLayout(float canvasScale, float widthPixels);
    void Balance(float canvasScale, float widthPixels);
    void LayoutAt(float canvasScale, float widthPixels, float fit);
    void EnsureLayout(const UIFrame& frame);

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
    float lineSpacing_ = 1;
    float shrinkMin_ = 0;
    float fit_ = 1, ownFit_ = 1, fitCap_ = 1;
    bool balanced_ = false;
    int lineCount_ = 0;
    float layoutHeight_ = -1;
    std::vector<TextRun> runs_;
    // Laid-out pieces, kept until the text or the size it was laid out at changes.
    std::vector<Piece> pieces_;
    Vector2 blockSize_;
    bool layoutValid_ = false;
    float layoutScale_ = 0, layoutWidth_ = -1;
    HorizontalWrapMode layoutWrap_ = HorizontalWrapMode::Wrap;
    float layoutSpacing_ = 1;
    float layoutSizeScale_ = 1;
    static inline float sizeScale_ = 1;
    TextAnchor layoutAlignment_ = TextAnchor::UpperLeft;
};
