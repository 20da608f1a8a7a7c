// What the UI draws: images (with partial fills) and texts (with the size tag).
#include <algorithm>
#include <cmath>

#include "platform/ui/Graphics.h"

Color Graphic::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

// --- fill geometry ------------------------------------------------------------------------

namespace UIGeometry {

// A method other than Vertical is cut along x, and an origin that does not fit the axis counts as
// Left or Bottom. With x 10, width 200, origin Right and amount 0.25, w is 50 and the result
// starts at 160, so the right edge stays put.
Rect FilledRect(Rect r, FillMethod method, FillOrigin origin, float amount) {
    amount = Mathf::Clamp01(amount);
    if (method == FillMethod::Vertical) {
        float h = r.height * amount;
        return {r.x, origin == FillOrigin::Top ? r.y + r.height - h : r.y, r.width, h};
    }
    float w = r.width * amount;
    return {origin == FillOrigin::Right ? r.x + r.width - w : r.x, r.y, w, r.height};
}

namespace {
// Direction (degrees, counter-clockwise from +x, y up) of the middle of an edge.
float EdgeAngle(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 90;
        case FillOrigin::Left: return 180;
        case FillOrigin::Bottom:
        default: return 270;
    }
}
// The sweep runs in the rectangle's own square space, as texture coordinates do, so a
// quarter turn always ends at the middle of the next edge whatever the proportions.
Vector2 BorderPoint(Rect r, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    // Dividing by the larger component pushes the unit direction out to a square reaching from -1
    // to 1, which is then stretched over the rectangle. At 45 degrees dx equals dy, giving (1, 1),
    // the corner. m cannot fall below about 0.7, so the division is always defined.
    float m = std::max(std::fabs(dx), std::fabs(dy));
    return {r.x + r.width * 0.5f * (1 + dx / m), r.y + r.height * 0.5f * (1 + dy / m)};
}
}  // namespace

// Builds a fan: the centre, the start point, the corners passed, then the end point. Top,
// clockwise, 0.25 starts at 90 degrees and gives the centre, the top middle, the top right corner
// (45) and the right middle (0). An amount of 0 gives no points; an amount of 1 ends where it
// started.
std::vector<Vector2> RadialFillPolygon(Rect r, FillOrigin origin, bool clockwise, float amount) {
    amount = Mathf::Clamp01(amount);
    std::vector<Vector2> out;
    if (amount <= 0) return out;
    const float start = EdgeAngle(origin);
    const float sweep = 360 * amount;
    const float dir = clockwise ? -1.0f : 1.0f;  // y up: clockwise turns to smaller angles
    out.push_back({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    out.push_back(BorderPoint(r, start));
    // Corners lie at 45 degrees past each edge middle; from an edge middle the first is 45 away.
    for (float past = 45; past < sweep - 1e-3f; past += 90) out.push_back(BorderPoint(r, start + dir * past));
    // The loop stops just short of the sweep's end, so a corner that is itself the end is added
    // once, here: amount 0.125 sweeps 45 degrees and passes no earlier corner.
    out.push_back(BorderPoint(r, start + dir * sweep));
    return out;
}

// Sums cross products around the outline, the last point joining the first. The absolute value
// makes both winding directions give the same area, and an empty list gives 0.
float PolygonArea(const std::vector<Vector2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return float(std::fabs(a) * 0.5);
}

// Gives the largest centred rectangle with this width to height ratio: 200 by 100 at aspect 1
// becomes 100 by 100, moved 50 to the right. Sizes or ratios that are not positive come back
// unchanged, which also keeps the divisions below from meeting a zero.
Rect FitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    float w = r.width, h = r.height;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

}  // namespace UIGeometry

// --- image --------------------------------------------------------------------------------

void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    // The origin is reset on each call, even when the method stays the same, so a caller wanting
    // another origin must set it after the method.
    fillOrigin_ = m == FillMethod::Horizontal ? FillOrigin::Left : FillOrigin::Bottom;
}

Rect Image::drawRect(const UIFrame& f) const {
    if (!preserveAspect_ || !sprite_ || sprite_->height <= 0) return f.rect;
    return UIGeometry::FitAspect(f.rect, float(sprite_->width) / float(sprite_->height));
}

bool Image::ContainsFilled(Vector2 local, const UIFrame& f) const {
    // A full image answers for its whole rectangle, including margins left by preserveAspect_; a
    // partial one is tested against the rectangle it is drawn in.
    if (fillAmount_ >= 1) return f.rect.Contains(local);
    Rect r = drawRect(f);
    if (fillAmount_ <= 0 || !r.Contains(local)) return false;
    if (fillMethod_ != FillMethod::Radial360)
        return UIGeometry::FilledRect(r, fillMethod_, fillOrigin_, fillAmount_).Contains(local);
    // Inside the fan: the point's sweep from the start edge, measured in the square space.
    Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Half extents scale the point to -1..1 on both axes, the same space BorderPoint uses, so the
    // angle agrees with the drawn fan on a rectangle that is not square.
    float ux = (local.x - c.x) / (r.width * 0.5f), uy = (local.y - c.y) / (r.height * 0.5f);
    // The centre has no angle of its own and belongs to any fan that is not empty.
    if (ux == 0 && uy == 0) return true;
    float deg = std::atan2(uy, ux) * Mathf::Rad2Deg;
    float start = 0;
    switch (fillOrigin_) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 90; break;
        case FillOrigin::Left: start = 180; break;
        case FillOrigin::Bottom: start = 270; break;
    }
    // The angle is measured in the fill's own direction and then wrapped. For Top, clockwise,
    // 0.25, a point at the right has 90 - 0 = 90 and is inside; one at the left has 90 - 180 =
    // -90, which wraps to 270 and is outside.
    float past = fillClockwise_ ? start - deg : deg - start;
    past = Mathf::Repeat(past, 360);
    return past <= 360 * fillAmount_;
}

void Image::Render(const UIFrame& f) {
    Color c = drawColor();
    if (c.a <= 0 || fillAmount_ <= 0) return;
    ScreenRect r = f.UnrotatedScreenRectOf(drawRect(f));
    // NineSlice is given no angle, so a rotated sliced image is drawn as a plain quad instead. The
    // slice units follow the smaller axis scale by magnitude, so mirroring does not make them
    // negative.
    if (fillAmount_ >= 1 && sliced() && f.rotation == 0)
        Draw::NineSlice(sprite_, r, c, sliceShare_,
                        sliceUnits_ * f.canvasScale * std::min(std::fabs(f.scale.x), std::fabs(f.scale.y)));
    else if (fillAmount_ >= 1)
        Draw::Quad(sprite_, r, c, f.rotation, f.scale.x < 0, f.scale.y < 0);
    else
        Draw::QuadFilled(sprite_, r, c, fillMethod_, fillAmount_, fillOrigin_, fillClockwise_);
}

// --- rich text ----------------------------------------------------------------------------

namespace {
// raw points into the string being parsed and is valid only as long as that string. size has a
// meaning for Open tokens alone; matched is set later, when the tags are paired.
struct Token {
    enum Kind { Plain, Open, Close } kind = Plain;
    std::string_view raw;
    float size = 0;
    bool matched = false;
};

// "<size=N>" with N a whole number above zero.
bool ParseOpen(std::string_view s, size_t at, size_t& len, float& size) {
    constexpr std::string_view head = "<size=";
    if (s.compare(at, head.size(), head) != 0) return false;
    size_t i = at + head.size(), digits = i;
    long n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - digits < 6) n = n * 10 + (s[i++] - '0');
    // At most six digits are read, which keeps n from overflowing: a seventh digit stands where
    // '>' must be, and the tag is refused. len and size are written only on success; "<size=40>"
    // gives len 9 and size 40.
    if (i == digits || i >= s.size() || s[i] != '>' || n <= 0) return false;
    len = i + 1 - at;
    size = float(n);
    return true;
}
}  // namespace

// Works in three passes: split into tokens, pair the tags, then build runs with a stack of sizes.
// With a base size of 20, "a<size=40>b</size>c" gives a at 20, b at 40 and c at 20.
std::vector<TextRun> Text::ParseRichText(std::string_view s, float baseSize) {
    std::vector<Token> tokens;
    constexpr std::string_view close = "</size>";
    size_t plainStart = 0;
    auto flush = [&](size_t end) {
        if (end > plainStart) tokens.push_back({Token::Plain, s.substr(plainStart, end - plainStart)});
    };
    for (size_t i = 0; i < s.size();) {
        size_t len = 0;
        float size = 0;
        if (s[i] == '<' && ParseOpen(s, i, len, size)) {
            flush(i);
            tokens.push_back({Token::Open, s.substr(i, len), size});
        } else if (s[i] == '<' && s.compare(i, close.size(), close) == 0) {
            flush(i);
            len = close.size();
            tokens.push_back({Token::Close, s.substr(i, len)});
        } else {
            // A '<' that begins no valid tag is stepped over like any other character and stays in
            // the current plain stretch.
            ++i;
            continue;
        }
        i += len;
        plainStart = i;
    }
    flush(s.size());

    // Pair the tags; whatever stays unpaired is shown as written.
    std::vector<size_t> open;
    // A closing tag takes the nearest open one still waiting. In "<size=10>a<size=20>b</size>" it
    // pairs with size 20, so the first tag remains text at the base size.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Close && !open.empty()) {
            tokens[open.back()].matched = tokens[i].matched = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    // The base size stays at the bottom of the stack: a pop happens only for a matched closing
    // tag, whose opening tag has pushed before it.
    std::vector<float> sizes{baseSize};
    auto add = [&](std::string_view t) {
        if (t.empty()) return;
        // Neighbours of equal size are merged, so an unpaired tag joins the text around it in one
        // run.
        if (!runs.empty() && runs.back().size == sizes.back())
            runs.back().text.append(t);
        else
            runs.push_back({std::string(t), sizes.back()});
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Plain || !t.matched)
            add(t.raw);
        else if (t.kind == Token::Open)
            sizes.push_back(t.size);
        else
            sizes.pop_back();
    }
    return runs;
}

// --- text ---------------------------------------------------------------------------------

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Reparse();
}

void Text::SetFontSize(int s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    Reparse();
}

void Text::SetSupportRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    Reparse();
}

// Font size is stored inside the runs, so changing it needs this and not just a new layout. Empty
// text leaves no runs, which Render and DrawnRect check for.
void Text::Reparse() {
    if (richText_)
        runs_ = ParseRichText(text_, float(fontSize_));
    else if (text_.empty())
        runs_.clear();
    else
        runs_ = {TextRun{text_, float(fontSize_)}};
    layoutValid_ = false;
}

namespace {
float HorizontalShare(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return 1;
        default: return 0;
    }
}
float VerticalShare(TextAnchor a) {  // 0 top, 1 bottom
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return 1;
        default: return 0;
    }
}
}  // namespace

// Lines of pieces (one size each) in pixels, y down from the block's top-left. Words wrap at
// spaces when the rectangle is too narrow; a single word too long for it overflows.
void Text::Layout(float canvasScale, float widthPixels) {
    FitLayout(canvasScale, widthPixels);
    // The text's own fit is kept before the cap can replace fit_: with an own fit of 0.8 and a cap
    // of 0.6 the text is laid out at 0.6 while ownFit_ stays 0.8. Balancing comes last because it
    // starts from the final line count and fit.
    ownFit_ = fit_;
    if (fitCap_ < fit_) LayoutAt(canvasScale, widthPixels, fitCap_);
    if (balanced_) Balance(canvasScale, widthPixels);
}

void Text::Balance(float canvasScale, float widthPixels) {
    // Looks by halving for the narrowest width that keeps the same number of lines, which evens
    // out their lengths. A single line has nothing to even out.
    if (wrap_ != HorizontalWrapMode::Wrap || widthPixels <= 0 || lineCount_ < 2) return;
    // Each trial below overwrites lineCount_ and fit_, so the values to keep are copied first.
    const int lines = lineCount_;
    const float fit = fit_;
    float lo = 0, hi = widthPixels;
    for (int i = 0; i < 10 && hi - lo > 1; ++i) {
        const float mid = (lo + hi) / 2;
        LayoutAt(canvasScale, mid, fit);
        (lineCount_ == lines && blockSize_.x <= mid + 0.5f ? hi : lo) = mid;
    }
    // hi is the narrowest width that passed, or the full width if none did. The last trial may
    // have failed, so the layout is made again.
    LayoutAt(canvasScale, hi, fit);
    // LayoutAt has stored the narrowed width; left so, EnsureLayout would see a mismatch and lay
    // the text out again on each call.
    layoutWidth_ = widthPixels;  // laid out for the rectangle's width
}

void Text::FitLayout(float canvasScale, float widthPixels) {
    LayoutAt(canvasScale, widthPixels, 1);
    if (shrinkMin_ <= 0 || blockSize_.x <= 0 || blockSize_.y <= 0) return;
    // Smaller sizes until the block fits the rectangle (a wrapped text wraps at the full width).
    const float w = widthPixels, h = layoutHeight_;
    float fit = 1;
    // Stops after eight tries or at shrinkMin_, whichever comes first, and the text may then still
    // overflow.
    for (int i = 0; i < 8 && fit > shrinkMin_; ++i) {
        bool wide = w > 0 && blockSize_.x > w + 0.5f, tall = h > 0 && blockSize_.y > h + 0.5f;
        if (!wide && !tall) return;
        // The tighter ratio sets the next size: a block of 400 in a width of 300 gives 0.75. Each
        // step shrinks by at least 3 percent unless shrinkMin_ stops it, because rounding to whole
        // pixels could otherwise leave the size unchanged.
        float k = std::min(wide ? w / blockSize_.x : 1.0f, tall ? h / blockSize_.y : 1.0f);
        fit = std::max(shrinkMin_, fit * std::min(k, 0.97f));
        LayoutAt(canvasScale, widthPixels, fit);
    }
}

void Text::SetFitCap(float share) {
    share = Mathf::Clamp(share, 0.05f, 1.0f);
    // Compared after clamping, so repeating the same cap does not discard the layout.
    if (share == fitCap_) return;
    fitCap_ = share;
    layoutValid_ = false;
}

void Text::EnsureLayout(const UIFrame& f) {
    const float cs = f.canvasScale;
    const float width = f.rect.width * cs, height = f.rect.height * cs;
    // Width matters only when text wraps or shrinks, and height only when it shrinks; other text
    // can be resized without a new layout, since its place in the rectangle is worked out when it
    // is drawn.
    if (!layoutValid_ || layoutScale_ != cs || layoutWrap_ != wrap_ || layoutSpacing_ != lineSpacing_ ||
        layoutAlignment_ != alignment_ || layoutSizeScale_ != sizeScale_ ||
        ((wrap_ == HorizontalWrapMode::Wrap || shrinkMin_ > 0) && layoutWidth_ != width) ||
        (shrinkMin_ > 0 && layoutHeight_ != height)) {
        // Must be set before Layout, because FitLayout reads the height from this field.
        layoutHeight_ = height;
        Layout(cs, width);
    }
}

// Gives the text block in canvas units, laying it out first if needed. Without runs the result is
// an empty rectangle at the centre.
Rect Text::DrawnRect(const UIFrame& f) {
    if (runs_.empty()) return {f.rect.x + f.rect.width / 2, f.rect.y + f.rect.height / 2, 0, 0};
    EnsureLayout(f);
    const float cs = f.canvasScale;
    const Rect& r = f.rect;
    float w = blockSize_.x / cs, h = blockSize_.y / cs;
    float bx = r.x + (r.width - w) * HorizontalShare(alignment_);
    // y points up here, so the share is taken down from the top edge: height 100, block 40 and
    // share 0.5 put the top at 70 and the bottom at 30.
    float top = r.y + r.height - (r.height - h) * VerticalShare(alignment_);
    return {bx, top - h, w, h};
}

// Breaks the runs into lines, measures the pieces, aligns the lines within the block, then records
// the inputs that EnsureLayout compares. Offsets and sizes are in pixels.
void Text::LayoutAt(float canvasScale, float widthPixels, float fit) {
    fit_ = fit;
    pieces_.clear();
    struct Line {
        size_t first = 0;  // first piece
        float width = 0, height = 0;
    };
    std::vector<Line> lines(1);
    const bool wrap = wrap_ == HorizontalWrapMode::Wrap && widthPixels > 0;
    auto pixels = [&](float size) { return std::max(1, int(std::lround(size * fit * sizeScale_ * canvasScale))); };
    // Starts at the base size so that text without runs still gets a line height at the end.
    int current = pixels(float(fontSize_));
    auto append = [&](std::string_view t, int px, float w) {
        Line& line = lines.back();
        // The first test makes sure the line already has a piece; without it, text opening a new
        // line would be glued to the end of the line before.
        if (pieces_.size() > line.first && pieces_.back().pixelSize == px)
            pieces_.back().text.append(t);
        else
            pieces_.push_back({std::string(t), px, {}, {}});
        line.width += w;
    };
    for (const TextRun& run : runs_) {
        current = pixels(run.size);
        std::string_view rest = run.text;
        while (!rest.empty()) {
            size_t nl = rest.find('\n');
            std::string_view part = rest.substr(0, nl);
            // Words with their trailing spaces.
            while (!part.empty()) {
                size_t end = part.find(' ');
                // The chunk runs up to the next word: "ab  cd" splits into "ab  " and "cd".
                // Leading spaces form a chunk of their own.
                end = end == std::string_view::npos ? part.size() : part.find_first_not_of(' ', end);
                if (end == std::string_view::npos) end = part.size();
                std::string_view chunk = part.substr(0, end);
                part.remove_prefix(end);
                float w = Draw::MeasureText(chunk, current).x;
                // A line that is still empty never wraps, so a word wider than the rectangle does
                // not leave a blank line before it.
                if (wrap && lines.back().width > 0) {
                    size_t word = chunk.find_last_not_of(' ');
                    float wordWidth =
                        word == std::string_view::npos ? 0 : Draw::MeasureText(chunk.substr(0, word + 1), current).x;
                    // Trailing spaces are left out of the test. In a width of 100, a line at 60
                    // takes a word of 38 with a space of 5, as 98 fits even though 103 would not.
                    if (lines.back().width + wordWidth > widthPixels + 0.5f) lines.push_back({pieces_.size()});
                }
                append(chunk, current, w);
                lines.back().height = std::max(lines.back().height, Draw::LineHeight(current));
            }
            // Gives a blank line, as between two newlines, the height of the current size.
            lines.back().height = std::max(lines.back().height, Draw::LineHeight(current));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
            lines.push_back({pieces_.size()});
        }
    }
    // A newline at the very end opens a line that no text reaches; it still counts, at the last
    // size used.
    if (lines.back().height == 0) lines.back().height = Draw::LineHeight(current);

    // Measure the pieces as they will be drawn; spaces at a line's end do not count.
    float blockW = 0, blockH = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].first : pieces_.size();
        float x = 0;
        for (size_t p = lines[li].first; p < end; ++p) {
            Piece& piece = pieces_[p];
            if (p + 1 == end) {
                size_t last = piece.text.find_last_not_of(' ');
                piece.text.resize(last == std::string::npos ? 0 : last + 1);
            }
            // Measured again because chunks were merged and end spaces trimmed since the wrapping
            // pass.
            piece.size = {Draw::MeasureText(piece.text, piece.pixelSize).x, Draw::LineHeight(piece.pixelSize)};
            piece.offset = {x, blockH + lines[li].height - piece.size.y};
            x += piece.size.x;
        }
        lines[li].width = x;
        blockW = std::max(blockW, x);
        // Spacing applies to the last line too: two lines of 20 at spacing 1.5 make a block 60
        // high.
        blockH += lines[li].height * lineSpacing_;
    }
    // Each line placed by the alignment within the block.
    const float h = HorizontalShare(alignment_);
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].first : pieces_.size();
        for (size_t p = lines[li].first; p < end; ++p) pieces_[p].offset.x += (blockW - lines[li].width) * h;
    }
    // Trimming can leave empty pieces. They are removed only now, because the lines refer to
    // pieces by index until the alignment above is done.
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.text.empty(); }),
                  pieces_.end());
    blockSize_ = {blockW, blockH};
    lineCount_ = int(lines.size());
    layoutValid_ = true;
    layoutScale_ = canvasScale;
    layoutWidth_ = widthPixels;
    layoutWrap_ = wrap_;
    layoutSpacing_ = lineSpacing_;
    layoutAlignment_ = alignment_;
    layoutSizeScale_ = sizeScale_;
}

void Text::Render(const UIFrame& f) {
    Color c = drawColor();
    // Checked before EnsureLayout, so nothing is measured when there is nothing to draw or no
    // active drawing.
    if (runs_.empty() || c.a <= 0 || !Draw::Active()) return;
    const float cs = f.canvasScale;
    EnsureLayout(f);
    const Rect& r = f.rect;
    float bx = r.x + (r.width - blockSize_.x / cs) * HorizontalShare(alignment_);
    float by = r.y + r.height - (r.height - blockSize_.y / cs) * VerticalShare(alignment_);
    // pixelSize already contains the canvas scale, so only the object's own scale is passed on,
    // without its sign.
    float scale = std::fabs(f.scale.x);
    for (const Piece& p : pieces_) {
        // Piece offsets are pixels with y down, while the rectangle is in canvas units with y up;
        // hence the division and the subtraction.
        Vector2 at = f.LocalToScreen({bx + p.offset.x / cs, by - p.offset.y / cs});
        Draw::Text(p.text, at, p.pixelSize, c, {0, 0}, TextAlign::Left, f.rotation, scale);
    }
}
