// World renderers (sprite, text, line), their sorting layers and the drawing order.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/Draw.h"
#include "platform/render/Renderers.h"

namespace {

// List order is drawing order, first name at the back. The first entry also takes in renderers
// whose layer name is unknown.
const std::vector<std::string> kDefaultLayers = {"Default", "Background", "Board", "Balls", "Effects", "UI"};

// Layer names shared by all renderers. `version` starts at 1 and only rises, so a cached version
// of 0 always counts as out of date.
struct Layers {
    std::vector<std::string> names = kDefaultLayers;
    uint64_t version = 1;
    std::set<std::string, std::less<>> warned;
    std::set<std::string, std::less<>> given;  // every name a renderer was given, once
    // Set nodes never move and nothing is erased from `given`, so renderers can keep the returned
    // pointer while more names come in.
    const std::string* Intern(std::string name) { return &*given.insert(std::move(name)).first; }
};
Layers& L() {
    static Layers l;
    return l;
}

// Enabled renderers and the cached drawing list made from them. Changes only set `dirty`; the
// sorting waits until SortedForDrawing is next called.
struct Registry {
    std::vector<Renderer*> live;
    std::vector<Renderer::Drawn> sorted;
    bool dirty = true;
    uint64_t layersSeen = 0;
    uint64_t nextCreation = 0;
};
Registry& R() {
    static Registry r;
    return r;
}

// Text sizes are rasterized at whole pixels, coarser when large, so a text that grows
// in an animation reuses a few rasters instead of making one per frame.
int QuantizeFontPixels(float px) {
    // Up to 40 px the size rounds to a whole pixel, at least 1. Above that it rounds to a multiple
    // of 4, at most 512: 101 becomes 100.
    if (px <= 40) return std::max(1, int(std::lround(px)));
    return std::min(512, int(std::lround(px / 4)) * 4);
}

// Tests the square around a circle of this radius, in screen pixels. One that just touches the
// border still counts as visible.
bool OffScreen(Vector2 c, float radius, const WorldView& v) {
    return c.x + radius < 0 || c.y + radius < 0 || c.x - radius > v.screenSize.x || c.y - radius > v.screenSize.y;
}

}  // namespace

// --- sorting layers --------------------------------------------------------------------

const std::vector<std::string>& SortingLayers::Names() { return L().names; }
void SortingLayers::Set(std::vector<std::string> names) {
    // Unknown layers fall back to index 0 and the warning names the first entry, so the list must
    // never become empty.
    if (names.empty()) {
        Log::Warning("SortingLayers::Set: an empty list was ignored (at least one layer is needed)");
        return;
    }
    L().names = std::move(names);
    // A name still missing from the new list is worth one more warning.
    L().warned.clear();
    // Renderers are not visited here: each looks its index up again when it sees the new version,
    // and the drawing list is rebuilt for the same reason.
    ++L().version;
}
void SortingLayers::Reset() { Set(kDefaultLayers); }
// With duplicate names the first one wins; -1 means the name is not in the list.
int SortingLayers::IndexOf(std::string_view name) {
    auto& n = L().names;
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    return -1;
}
uint64_t SortingLayers::version() { return L().version; }

// --- renderer base ---------------------------------------------------------------------

Renderer::Renderer() : layerName_(L().Intern("Default")), creation_(++R().nextCreation) {}

// Covers a renderer destroyed while still enabled, which would otherwise leave a dangling pointer
// in the live list.
Renderer::~Renderer() { Unregister(); }

// The live list is unordered (drawing sorts by layer, order and creation), so the last entry
// takes the leaver's slot.
void Renderer::Unregister() {
    // Disabling and then destroying a renderer comes through here twice; the second time must do
    // nothing.
    if (!registered_) return;
    registered_ = false;
    auto& v = R().live;
    Renderer* last = v.back();
    // From A, B, C, removing A leaves C, B, and C must learn its new index 0. When the leaver is
    // itself the last entry, it is just written over itself and popped.
    v[size_t(liveIndex_)] = last;
    last->liveIndex_ = liveIndex_;
    v.pop_back();
    liveIndex_ = -1;
    R().dirty = true;
}

void Renderer::OnEnable() {
    // A second entry would draw the renderer twice, and `liveIndex_` could only track one of them.
    if (registered_) return;
    registered_ = true;
    liveIndex_ = int(R().live.size());
    R().live.push_back(this);
    R().dirty = true;
}

void Renderer::OnDisable() { Unregister(); }

void Renderer::SetSortingLayerName(std::string name) {
    layerName_ = L().Intern(std::move(name));
    // Forces a fresh lookup. An unknown name is accepted here and reported only when its index is
    // first needed.
    layerVersion_ = 0;
    R().dirty = true;
}

// The index is cached per version of the layer list, so the search by name runs only after the
// list or this renderer's layer name has changed.
int Renderer::sortingLayerIndex() const {
    if (layerVersion_ != SortingLayers::version()) {
        layerVersion_ = SortingLayers::version();
        layerIndex_ = SortingLayers::IndexOf(*layerName_);
        if (layerIndex_ < 0) {
            if (L().warned.insert(*layerName_).second)
                Log::Warning("sorting layer '" + *layerName_ + "' is unknown (on '" +
                             (gameObject ? gameObject->name : std::string("?")) + "'); drawn in '" +
                             SortingLayers::Names().front() + "'");
            layerIndex_ = 0;
        }
    }
    return layerIndex_;
}

void Renderer::SetSortingOrder(int order) {
    if (order_ == order) return;
    order_ = order;
    R().dirty = true;
}

void Renderer::OrderChanged() { R().dirty = true; }

// Returns the shared cache, so repeated calls in a frame, such as one per inset camera, cost
// nothing while nothing changes. A later call may refill the list behind the reference.
const std::vector<Renderer::Drawn>& Renderer::SortedForDrawing() {
    Registry& r = R();
    if (r.layersSeen != SortingLayers::version()) {
        r.layersSeen = SortingLayers::version();
        r.dirty = true;
    }
    if (r.dirty) {
        // Each renderer's layer and order read once into a key, so the sort compares plain
        // numbers instead of reaching into thousands of renderers (a big volley enables and
        // disables flashes every frame).
        r.sorted.clear();
        for (Renderer* x : r.live) {
            // The layer fills the high 32 bits of the key, so it outranks any order. Flipping the
            // order's sign bit makes negatives sort first as unsigned: -1 becomes 0x7FFFFFFF, 0
            // becomes 0x80000000.
            const uint64_t layer = uint64_t(uint32_t(x->sortingLayerIndex())) << 32;
            const int parts = x->partCount();
            // The tie is the creation number shifted by three bits plus the part number, so part
            // numbers must stay within 0..7. Creation 5, part 2 gives 42.
            for (int i = 0; i < parts; ++i)
                r.sorted.push_back(
                    {x, layer | (uint32_t(x->partOrder(i)) ^ 0x80000000u), x->creation_ << 3 | uint64_t(i)});
        }
        // Equal keys fall back to creation and then part, so overlapping sprites keep a steady
        // order although std::sort is not stable.
        std::sort(r.sorted.begin(), r.sorted.end(), [](const Renderer::Drawn& a, const Renderer::Drawn& b) {
            return a.key != b.key ? a.key < b.key : a.tie < b.tie;
        });
        r.dirty = false;
    }
    return r.sorted;
}

// Position, rotation and scale are read again only when the transform's change stamp differs from
// the one last seen.
const Renderer::Pose& Renderer::WorldPose() const {
    uint64_t stamp = transform->changeStamp();
    if (stamp != poseStamp_) {
        poseStamp_ = stamp;
        pose_.position = transform->position();
        pose_.rotation = transform->rotation();
        pose_.scale = transform->lossyScale();
    }
    return pose_;
}

// --- sprite ----------------------------------------------------------------------------

Vector2 SpriteRenderer::worldSize() const {
    // Mirroring by a negative scale must not give a negative size. Rotation is not taken into
    // account.
    const Pose& p = WorldPose();
    return {std::fabs(size_.x * p.scale.x), std::fabs(size_.y * p.scale.y)};
}

void SpriteRenderer::DrawAt(const WorldView& view, Sprite* sprite, Color color, Vector2 size, Vector3 position,
                            float rotation, Vector3 scale, bool flipX, bool flipY, int copies) {
    if (!sprite || color.a <= 0) return;
    Vector2 px{size.x * scale.x * view.pixelsPerUnit, size.y * scale.y * view.pixelsPerUnit};
    // A negative scale mirrors the picture, so together with a flip on the same axis the two
    // cancel out.
    bool fx = flipX != (px.x < 0), fy = flipY != (px.y < 0);
    px = {std::fabs(px.x), std::fabs(px.y)};
    if (px.x < 0.05f || px.y < 0.05f) return;
    Vector2 c = view.ToScreen(position);
    // Half the sum of the sides is never less than half the diagonal, so the test holds at any
    // rotation: 100 x 60 gives 80, where the corner is about 58 away.
    if (OffScreen(c, (px.x + px.y) * 0.5f, view)) return;
    const ScreenRect r = ScreenRect::Centered(c, px);
    if (copies == 1) return Draw::Quad(sprite, r, color, rotation, fx, fy);
    // The copies as one draw of a stacked picture, not n draws over the same pixels. At full
    // tint the picture of n. Fading, n copies at tint t turn opacity a into 1 - (1 - t a)^n:
    // the picture of m drawn at tint k matches it where the picture is opaque (k = 1 - (1 -
    // t)^n) and where it is faint (m k = n t), and closely between.
    Color tint = color;
    int stack = copies;
    if (tint.a < 1) {
        // Three copies at tint 0.5 give k = 1 - 0.125 = 0.875, and 3 * 0.5 / 0.875 = 1.71 rounds
        // to a stack of 2. A tint so faint that k comes out as 0 takes a stack of 1 instead of
        // dividing by zero.
        const float k = 1 - std::pow(1 - tint.a, float(copies));
        stack = k > 0 ? std::clamp(int(std::lround(float(copies) * tint.a / k)), 1, copies) : 1;
        tint.a = k;
    }
    Draw::Quad(Sprites::Stacked(sprite, stack), r, tint, rotation, fx, fy);
}

void SpriteRenderer::Render(const WorldView& view) {
    if (!sprite_ || color_.a <= 0) return;
    const Pose& p = WorldPose();
    DrawAt(view, sprite_, color_, size_, p.position, p.rotation, p.scale, flipX_, flipY_, copies_);
}

// --- several sprites -------------------------------------------------------------------

int MultiSpriteRenderer::AddPart(const Part& p, int order) {
    // Parts live in fixed slots. The number returned is the slot that the other part methods take,
    // or -1 when there is no room.
    if (count_ == kMaxParts) {
        Log::Warning("MultiSpriteRenderer::AddPart: refused a part past the " + std::to_string(kMaxParts) + " on '" +
                     name() + "'");
        return -1;
    }
    parts_[size_t(count_)] = p;
    orders_[size_t(count_)] = order;
    // Each part has its own entry in the drawing list, so a new one needs a rebuild.
    OrderChanged();
    return count_++;
}

void MultiSpriteRenderer::SetPartOrder(int i, int order) {
    if (orders_[size_t(i)] == order) return;
    orders_[size_t(i)] = order;
    OrderChanged();
}

// As a child object at the offset and turn would stand (a part off the centre is rare: read
// the transform then, not the cached pose).
Vector3 MultiSpriteRenderer::PartPosition(int i) const {
    const Part& p = parts_[size_t(i)];
    // Without an offset the part sits at the transform's own position, which the cached pose
    // already holds.
    if (p.offset == Vector2()) return WorldPose().position;
    return transform->TransformPoint({p.offset.x, p.offset.y, 0});
}
float MultiSpriteRenderer::PartRotation(int i) const { return parts_[size_t(i)].rotation + WorldPose().rotation; }

void MultiSpriteRenderer::SetAlpha(float a) {
    // Overwrites the alpha of the parts added so far; one added later keeps its own.
    for (int i = 0; i < count_; ++i) parts_[size_t(i)].color.a = a;
}

void MultiSpriteRenderer::RenderPart(const WorldView& view, int i) {
    const Part& p = parts_[size_t(i)];
    if (!p.enabled || !p.sprite || p.color.a <= 0) return;
    SpriteRenderer::DrawAt(view, p.sprite, p.color, p.size, PartPosition(i), PartRotation(i), WorldPose().scale);
}

// Draws in slot order, without regard to the part orders. The frame's sorted drawing calls
// RenderPart for single parts instead.
void MultiSpriteRenderer::Render(const WorldView& view) {
    for (int i = 0; i < count_; ++i) RenderPart(view, i);
}

// --- text ------------------------------------------------------------------------------

void TextMesh::Render(const WorldView& view) {
    if (text_.empty() || color_.a <= 0 || fontSize_ <= 0) return;
    const Pose& p = WorldPose();
    // Character size 1, font size 20 and scale 1 at 50 pixels per unit give 100 px.
    float px = characterSize_ * float(fontSize_) * 0.1f * std::fabs(p.scale.y) * view.pixelsPerUnit;
    if (px < 1) return;
    int q = QuantizeFontPixels(px);
    int a = int(anchor_);
    // The anchor counts row by row, three to a row: 5 is column 2, row 1, so the pivot is (1,
    // 0.5).
    Vector2 pivot{float(a % 3) * 0.5f, float(a / 3) * 0.5f};
    TextAlign align = alignment_ == TextAlignment::Left    ? TextAlign::Left
                      : alignment_ == TextAlignment::Right ? TextAlign::Right
                                                           : TextAlign::Center;
    Vector2 c = view.ToScreen(p.position);
    // A generous reach that needs no text measuring: 10 bytes at 20 px give 240 px.
    if (OffScreen(c, px * float(text_.size() + 2), view)) return;
    // The last argument scales the raster back to the exact size, so growth stays smooth between
    // raster sizes: 101 px uses the 100 px raster at 1.01.
    Draw::Text(text_, c, q, color_, pivot, align, p.rotation, px / float(q));
}

// --- line ------------------------------------------------------------------------------

void LineRenderer::SetPositionCount(int n) {
    // A negative count would turn into a huge size_t in the resize.
    if (n < 0) {
        Log::Warning("LineRenderer::SetPositionCount: ignored " + std::to_string(n) + " on '" + name() + "'");
        return;
    }
    points_.resize(size_t(n));
}

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i < 0 || i >= positionCount()) {
        Log::Warning("LineRenderer::SetPosition: index " + std::to_string(i) + " is outside 0.." +
                     std::to_string(positionCount() - 1) + " on '" + name() + "'");
        return;
    }
    points_[size_t(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) {
        Log::Warning("LineRenderer::GetPosition: index " + std::to_string(i) + " is outside 0.." +
                     std::to_string(positionCount() - 1) + " on '" + name() + "'");
        return {};
    }
    return points_[size_t(i)];
}

void LineRenderer::Render(const WorldView& view) {
    const int n = positionCount();
    if (n < 2 || (startColor_.a <= 0 && endColor_.a <= 0)) return;
    auto world = [&](int i) {
        return worldSpace_ ? points_[size_t(i)] : transform->TransformPoint(points_[size_t(i)]);
    };
    // The whole length, in x and y only, is needed first, because width and colour follow each
    // point's share of it.
    float total = 0;
    for (int i = 1; i < n; ++i) total += Vector2::Distance(world(i - 1), world(i));
    // All points coincide: there is nothing to draw, and the shares below would divide by zero.
    if (total <= 0) return;
    const float ppu = view.pixelsPerUnit;
    auto widthAt = [&](float f) { return Mathf::Lerp(startWidth_, endWidth_, f) * ppu; };
    auto colorAt = [&](float f) { return Color::Lerp(startColor_, endColor_, f); };
    Sprite* dot = dotSprite_ ? dotSprite_ : Sprites::Get(BasicShape::Circle);
    float done = 0;
    // Dotted: distance along the line to the next dot, carried across corners.
    float nextDot = 0;
    // The floor keeps the dot loop advancing when the spacing is zero or negative.
    const float spacing = std::max(dotSpacing_, 1e-3f);
    for (int i = 1; i < n; ++i) {
        Vector3 a = world(i - 1), b = world(i);
        float len = Vector2::Distance(a, b);
        // Repeated points add no length, and `k` below divides by it.
        if (len <= 0) continue;
        Vector2 sa = view.ToScreen(a), sb = view.ToScreen(b);
        float f0 = done / total, f1 = (done + len) / total;
        if (dotted_) {
            // `nextDot` is not reset per segment. With spacing 1 and segments of 2.5 and 2, dots
            // fall at 0, 1 and 2, then at 3, a quarter of the way into the second. The small
            // tolerance keeps a dot due exactly at the end from being lost to rounding.
            for (; nextDot <= done + len + 1e-4f; nextDot += spacing) {
                float f = nextDot / total;
                float k = (nextDot - done) / len;
                Vector2 at = sa + (sb - sa) * k;
                float w = widthAt(f);
                Draw::Quad(dot, ScreenRect::Centered(at, {w, w}), colorAt(f));
            }
        } else {
            Draw::LineGradient(sa, sb, widthAt(f0), widthAt(f1), colorAt(f0), colorAt(f1));
            // Round the joint so thick bends have no notch.
            if (i + 1 < n) {
                float w = widthAt(f1);
                // Thin lines show no notch, and on a translucent line the overlapping dot would
                // stand out as a denser spot.
                if (w > 2.5f && colorAt(f1).a > 0.99f) Draw::Quad(dot, ScreenRect::Centered(sb, {w, w}), colorAt(f1));
            }
        }
        done += len;
    }
}
