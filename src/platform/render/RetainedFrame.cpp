#include "platform/render/RetainedFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/core/Hash.h"
#include "platform/render/WindowBackendSdl.h"

namespace {

// A rectangle of pixels [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const Box&) const = default;
    Box operator&(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    ClipRect clip() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

// Pixels a draw between these corners may touch: the software renderer rounds its corners to
// whole pixels, so a pixel more each way.
Box Around(float left, float top, float right, float bottom) {
    return {int(std::floor(left)) - 1, int(std::floor(top)) - 1, int(std::ceil(right)) + 1, int(std::ceil(bottom)) + 1};
}

// One draw of the frame. `what` holds everything that decides its pixels but the triangles'
// corners (in the frame's vertex and index lists): four-byte fields, no padding, compared
// byte by byte.
struct Op {
    enum Kind : uint32_t { kClear, kQuad, kTriangles };
    struct What {
        uint32_t kind;
        uint32_t serial;  // the texture's, 0 for none
        float dst[4], tint[4], rotation, pivot[2];
        uint32_t flips;
        Box clip;  // in effect (the screen when none is set)
    } what;
    Box bounds;  // what it may touch, inside its clip
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    uint64_t hash = 0;
    TextureHandle texture;
};
static_assert(sizeof(Op::What) == 4 * 18, "What is compared as bytes");

// A frame's draws, with the corners and indices of its triangles.
struct List {
    std::vector<Op> draws;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    void clear() {
        draws.clear();
        vertices.clear();
        indices.clear();
    }
};

bool Same(const List& a, const Op& x, const List& b, const Op& y) {
    if (x.hash != y.hash || std::memcmp(&x.what, &y.what, sizeof x.what) != 0) return false;
    if (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
    return std::memcmp(&a.vertices[x.firstVertex], &b.vertices[y.firstVertex], x.vertexCount * sizeof(DrawVertex)) ==
               0 &&
           std::equal(a.indices.begin() + x.firstIndex, a.indices.begin() + x.firstIndex + x.indexCount,
                      b.indices.begin() + y.firstIndex);
}

class RetainedFrame final : public WindowBackend {
public:
    explicit RetainedFrame(WindowBackend& frame) : inner_(frame) {}

    std::string name() const override { return inner_.name(); }
    bool draws() const override { return inner_.draws(); }
    bool Open(const WindowSettings& s, std::string& error) override {
        Reset();
        return inner_.Open(s, error);
    }
    void Close() override {
        Reset();
        DestroyLater();
        inner_.Close();
    }
    bool PollEvents() override {
        const bool lost = inner_.PollEvents();
        if (lost) Reset();  // a frame of a new size, blank
        return lost;
    }
    float FrameSeconds() override { return inner_.FrameSeconds(); }

    // Each texture is known by a serial of its own: a handle made again after its texture
    // went is another picture.
    TextureHandle CreateTexture(const Pixmap& p) override {
        const TextureHandle h = inner_.CreateTexture(p);
        if (h) serials_[h.id] = ++lastSerial_;
        return h;
    }
    // Destroyed after the frame is drawn: the list may still draw it.
    void DestroyTexture(TextureHandle t) override {
        if (!t) return;
        serials_.erase(t.id);
        doomed_.push_back(t);
    }

    void Clear(Color c) override {
        clip_ = Screen();
        Op d = Start(Op::kClear, {});
        d.what.tint[0] = c.r, d.what.tint[1] = c.g, d.what.tint[2] = c.b, d.what.tint[3] = c.a;
        d.bounds = Screen();
        Add(d);
    }
    void DrawQuad(TextureHandle t, const ScreenRect& r, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                  bool flipY) override {
        if (!serials_.count(t.id)) return;  // none, or gone: SDL's draws nothing
        Op d = Start(Op::kQuad, t);
        const float dst[4] = {r.x, r.y, r.w, r.h}, k[4] = {tint.r, tint.g, tint.b, tint.a};
        std::copy(dst, dst + 4, d.what.dst);
        std::copy(k, k + 4, d.what.tint);
        d.what.rotation = rotationDeg;
        d.what.pivot[0] = pivot.x, d.what.pivot[1] = pivot.y;
        d.what.flips = (flipX ? 1u : 0u) | (flipY ? 2u : 0u);
        if (rotationDeg == 0) {
            d.bounds = Around(std::min(r.x, r.x + r.w), std::min(r.y, r.y + r.h), std::max(r.x, r.x + r.w),
                              std::max(r.y, r.y + r.h));
        } else {  // turned about the pivot: within its farthest corner's reach
            const float reach = std::hypot(std::max(std::abs(pivot.x), std::abs(r.w - pivot.x)),
                                           std::max(std::abs(pivot.y), std::abs(r.h - pivot.y)));
            const float cx = r.x + pivot.x, cy = r.y + pivot.y;
            d.bounds = Around(cx - reach, cy - reach, cx + reach, cy + reach);
        }
        Add(d);
    }
    void DrawTriangles(TextureHandle t, const DrawVertex* v, int n, const int* indices, int indexCount) override {
        if (n <= 0) return;
        // A texture that is gone draws the corners' colours alone, as SDL's does.
        Op d = Start(Op::kTriangles, serials_.count(t.id) ? t : TextureHandle{});
        d.firstVertex = uint32_t(cur_.vertices.size()), d.vertexCount = uint32_t(n);
        d.firstIndex = uint32_t(cur_.indices.size()), d.indexCount = uint32_t(std::max(indexCount, 0));
        cur_.vertices.insert(cur_.vertices.end(), v, v + n);
        if (indexCount > 0) cur_.indices.insert(cur_.indices.end(), indices, indices + indexCount);
        float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
        }
        d.bounds = Around(x0, y0, x1, y1);
        d.hash = Fnv1a(v, size_t(n) * sizeof(DrawVertex), d.hash);
        if (indexCount > 0) d.hash = Fnv1a(indices, size_t(indexCount) * sizeof(int), d.hash);
        Add(d);
    }
    void SetClip(const ClipRect* c) override { clip_ = c ? Box{c->x, c->y, c->x + c->w, c->y + c->h} : Screen(); }
    // Into the frame itself: the software frame has no layer.
    bool BeginLowResLayer(int) override { return false; }
    void EndLowResLayer() override {}
    bool DrawsOutlines() const override { return inner_.DrawsOutlines(); }

    void Present() override {
        if (!drawn_) DrawChanges();
        if (checking_) CompareWithWhole();
        SetSdlPresentedParts(inner_, std::move(parts_));
        parts_.clear();
        inner_.Present();
        std::swap(last_, cur_);
        cur_.clear();
        drawn_ = false;
        DestroyLater();
    }

    Vector2 OutputSize() const override { return inner_.OutputSize(); }
    // The frame as drawn so far: the list is drawn now, and Present draws what follows on top.
    bool ReadPixels(Pixmap& out, std::string& error) override {
        if (!drawn_) DrawChanges();
        return inner_.ReadPixels(out, error);
    }
    bool OpenLink(const std::string& url) override { return inner_.OpenLink(url); }

    RedrawCheck CheckRedraws(bool on) {
        const RedrawCheck was = check_;
        if (on && !checking_) check_ = {};
        checking_ = on;
        return was;
    }

private:
    // Dirty cells are this many pixels a side; at most kMostParts rectangles are drawn again.
    static constexpr int kCell = 32;
    static constexpr size_t kMostParts = 48;

    Box Screen() const {
        const Vector2 s = inner_.OutputSize();
        return {0, 0, int(s.x), int(s.y)};
    }
    Op Start(Op::Kind kind, TextureHandle t) const {
        Op d{};
        d.what.kind = kind;
        d.texture = t;
        if (t) d.what.serial = serials_.at(t.id);
        d.what.clip = clip_;
        d.hash = kFnv1aStart;
        return d;
    }
    void Add(Op& d) {
        d.bounds = d.bounds & d.what.clip;
        d.hash = Fnv1a(&d.what, sizeof d.what, d.hash);
        cur_.draws.push_back(d);
        // Drawn after a ReadPixels in the same frame: on top, at once.
        if (drawn_ && !d.bounds.empty()) {
            Replay(cur_.draws.back(), Screen());
            parts_.push_back((d.bounds & Screen()).clip());
            inner_.SetClip(nullptr);
            applied_ = {};
        }
    }

    // The frame drawn in its changed parts, then drawn whole: the pixels that differ, and the
    // box of the first frame's where some did.
    void CompareWithWhole() {
        Pixmap parts, whole;
        std::string error;
        if (!inner_.ReadPixels(parts, error)) return;
        full_ = true;
        DrawChanges();
        if (!inner_.ReadPixels(whole, error) || whole.pixels.size() != parts.pixels.size()) return;
        ++check_.frames;
        const bool first = check_.differ == 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) {
                if (parts.at(x, y) == whole.at(x, y)) continue;
                if (!first) {
                    ++check_.differ;
                } else if (!check_.differ++) {
                    check_.x0 = x, check_.y0 = y, check_.x1 = x, check_.y1 = y;
                } else {
                    check_.x0 = std::min(check_.x0, x), check_.x1 = std::max(check_.x1, x);
                    check_.y0 = std::min(check_.y0, y), check_.y1 = std::max(check_.y1, y);
                }
            }
    }

    void Reset() {
        last_.clear();
        cur_.clear();
        parts_.clear();
        drawn_ = false;
        full_ = true;
        clip_ = Screen();
    }
    void DestroyLater() {
        for (TextureHandle t : doomed_) inner_.DestroyTexture(t);
        doomed_.clear();
    }

    // Draws this frame's list where it differs from the last frame's: the draws of one that
    // are not matched in order in the other mark their pixels.
    void DrawChanges() {
        drawn_ = true;
        const Box screen = Screen();
        cellsW_ = (screen.x1 + kCell - 1) / kCell, cellsH_ = (screen.y1 + kCell - 1) / kCell;
        dirty_.assign(size_t(cellsW_) * size_t(cellsH_), 0);
        applied_ = {};
        if (full_ || last_.draws.empty() || !(screen == lastScreen_)) {
            Mark(screen);
        } else {
            MarkDifferences();
        }
        full_ = false;
        lastScreen_ = screen;
        parts_ = Parts();
        for (const ClipRect& p : parts_) {
            const Box part{p.x, p.y, p.x + p.w, p.y + p.h};
            for (const Op& d : cur_.draws)
                if (!(d.bounds & part).empty()) Replay(d, part);
        }
        inner_.SetClip(nullptr);
        applied_ = {};
    }

    // A common subsequence of the two lists, found greedily: each draw of this frame is
    // matched with the next equal draw of the last after the one matched before it. What
    // is not matched on either side is marked.
    void MarkDifferences() {
        byHash_.clear();
        for (uint32_t i = 0; i < last_.draws.size(); ++i) byHash_[last_.draws[i].hash].push_back(i);
        size_t next = 0;  // the last list's first draw not yet passed
        for (const Op& d : cur_.draws) {
            size_t found = last_.draws.size();
            if (next < last_.draws.size() && Same(cur_, d, last_, last_.draws[next])) {
                found = next;
            } else if (auto it = byHash_.find(d.hash); it != byHash_.end()) {
                auto at = std::lower_bound(it->second.begin(), it->second.end(), uint32_t(next));
                for (; at != it->second.end(); ++at)
                    if (Same(cur_, d, last_, last_.draws[*at])) break;
                if (at != it->second.end()) found = *at;
            }
            if (found == last_.draws.size()) {
                Mark(d.bounds);
                continue;
            }
            for (; next < found; ++next) Mark(last_.draws[next].bounds);
            next = found + 1;
        }
        for (; next < last_.draws.size(); ++next) Mark(last_.draws[next].bounds);
    }

    void Mark(const Box& b) {
        const Box in = b & Box{0, 0, cellsW_ * kCell, cellsH_ * kCell};
        if (in.empty()) return;
        for (int y = in.y0 / kCell; y <= (in.y1 - 1) / kCell; ++y)
            for (int x = in.x0 / kCell; x <= (in.x1 - 1) / kCell; ++x) dirty_[size_t(y * cellsW_ + x)] = 1;
    }

    // The marked cells as rectangles: each row's runs of cells, a run joined to the one right
    // above it of the same width; when that makes too many, each row's span from its first
    // marked cell to its last; when still too many, the box around them all.
    std::vector<ClipRect> Parts() const {
        const Box screen = Screen();
        std::vector<Box> boxes;
        for (bool spans : {false, true}) {
            boxes.clear();
            std::vector<size_t> above, row;  // the boxes that reach the row above; this row's
            for (int y = 0; y < cellsH_; ++y, above.swap(row)) {
                row.clear();
                const uint8_t* cells = &dirty_[size_t(y * cellsW_)];
                for (int x = 0; x < cellsW_;) {
                    if (!cells[x]) {
                        ++x;
                        continue;
                    }
                    const int start = x;
                    x = spans ? cellsW_ : x;
                    if (spans)
                        while (!cells[x - 1]) --x;
                    else
                        while (x < cellsW_ && cells[x]) ++x;
                    const Box run{start * kCell, y * kCell, x * kCell, (y + 1) * kCell};
                    auto same = std::find_if(above.begin(), above.end(),
                                             [&](size_t i) { return boxes[i].x0 == run.x0 && boxes[i].x1 == run.x1; });
                    if (same != above.end()) {
                        boxes[*same].y1 = run.y1;
                        row.push_back(*same);
                    } else {
                        row.push_back(boxes.size());
                        boxes.push_back(run);
                    }
                    if (spans) break;
                }
            }
            if (boxes.size() <= kMostParts) break;
        }
        if (boxes.size() > kMostParts) {
            Box all = boxes.front();
            for (const Box& b : boxes)
                all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
            boxes = {all};
        }
        std::vector<ClipRect> parts;
        for (const Box& b : boxes)
            if (!(b & screen).empty()) parts.push_back((b & screen).clip());
        return parts;
    }

    // One draw, inside `part` and its own clip.
    void Replay(const Op& d, const Box& part) {
        const Box clip = d.what.clip & part;
        if (clip.empty()) return;
        if (d.what.kind == Op::kClear) {
            const Color c(d.what.tint[0], d.what.tint[1], d.what.tint[2], d.what.tint[3]);
            return ClearSdlFramePart(inner_, c, clip.clip());
        }
        if (!(clip == applied_)) {
            const ClipRect r = clip.clip();
            inner_.SetClip(&r);
            applied_ = clip;
        }
        if (d.what.kind == Op::kQuad) {
            const float* r = d.what.dst;
            const float* k = d.what.tint;
            inner_.DrawQuad(d.texture, {r[0], r[1], r[2], r[3]}, Color(k[0], k[1], k[2], k[3]), d.what.rotation,
                            {d.what.pivot[0], d.what.pivot[1]}, (d.what.flips & 1) != 0, (d.what.flips & 2) != 0);
            return;
        }
        inner_.DrawTriangles(d.texture, &cur_.vertices[d.firstVertex], int(d.vertexCount),
                             d.indexCount ? &cur_.indices[d.firstIndex] : nullptr, int(d.indexCount));
    }

    WindowBackend& inner_;
    std::unordered_map<uint32_t, uint32_t> serials_;  // by handle id
    uint32_t lastSerial_ = 0;
    std::vector<TextureHandle> doomed_;
    List cur_, last_;
    Box clip_, lastScreen_, applied_;
    bool drawn_ = false, full_ = true, checking_ = false;
    RedrawCheck check_;
    int cellsW_ = 0, cellsH_ = 0;
    std::vector<uint8_t> dirty_;
    std::vector<ClipRect> parts_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> byHash_;
};

}  // namespace

std::unique_ptr<WindowBackend> MakeRetainedFrameBackend(WindowBackend& softwareFrame) {
    return std::make_unique<RetainedFrame>(softwareFrame);
}

bool CheckRedraws(WindowBackend& retained, bool on, RedrawCheck& sofar) {
    auto* r = dynamic_cast<RetainedFrame*>(&retained);
    if (!r) return false;
    sofar = r->CheckRedraws(on);
    return true;
}
