// The sprite registry: the engine's shapes and the pictures a game registers, made at their
// first draw, plus pictures added in code. Headless runs keep only the records; a window turns
// them into textures with smaller copies (each half the size), so a small brick is drawn from
// a picture near its size.
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Draw.h"
#include "platform/render/Sprites.h"

namespace {

struct Entry {
    Sprite sprite;
    std::function<Pixmap(int)> make;  // registered: made at each window's first draw, not kept
    Pixmap custom;                    // pictures added in code keep their pixels for a later window
    std::function<Pixmap()> paint;    // makes `custom` at the first draw when it is empty
    const Sprite* stackOf = nullptr;  // a stacked picture: its source and how many copies
    int stack = 1;
};

struct Registry {
    std::deque<Entry> entries;  // a deque keeps Sprite* stable as it grows
    Entry* shapes[int(BasicShape::Count)] = {};
    WindowBackend* backend = nullptr;
    std::map<std::pair<const Sprite*, int>, Sprite*> stacked;
};

Entry& RegisteredEntry(Registry& r, std::string name, std::function<Pixmap(int)> make) {
    Entry* e = nullptr;
    for (auto& x : r.entries)
        if (x.make && x.sprite.name == name) e = &x;
    if (!e) {
        e = &r.entries.emplace_back();
        e->sprite.name = std::move(name);
        e->sprite.width = e->sprite.height = Sprites::kSize;
    }
    e->make = std::move(make);
    return *e;
}

// The engine's shapes are registered first.
Registry& R() {
    static Registry r;
    static const bool shapes = [] {
        for (int i = 0; i < int(BasicShape::Count); ++i) {
            const BasicShape shape = BasicShape(i);
            r.shapes[i] =
                &RegisteredEntry(r, Shapes::Name(shape), [shape](int size) { return Shapes::Make(shape, size); });
        }
        return true;
    }();
    (void)shapes;
    return r;
}

// Transparent pixels take the colour of an opaque neighbour, so linear filtering at a
// shape's edge blends towards the shape's colour, not towards black.
void BleedEdges(Pixmap& p) {
    const int w = p.width, h = p.height;
    std::vector<uint32_t> src = p.pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& px = p.at(x, y);
            if (px & 0xFFu) continue;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                uint32_t n = src[size_t(ny) * size_t(w) + size_t(nx)];
                if (n & 0xFFu) {
                    px = n & 0xFFFFFF00u;
                    break;
                }
            }
        }
}

// Half size, each pixel the alpha-weighted mean of four.
Pixmap Halve(const Pixmap& p) {
    Pixmap out;
    out.width = std::max(1, p.width / 2);
    out.height = std::max(1, p.height / 2);
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0, rr = 0, gg = 0, bb = 0;
            for (int k = 0; k < 4; ++k) {
                int sx = std::min(p.width - 1, x * 2 + (k & 1)), sy = std::min(p.height - 1, y * 2 + (k >> 1));
                uint32_t v = p.at(sx, sy);
                float pa = float(v & 255u);
                float pr = float(v >> 24), pg = float((v >> 16) & 255u), pb = float((v >> 8) & 255u);
                r += pr * pa, g += pg * pa, b += pb * pa, a += pa;
                rr += pr, gg += pg, bb += pb;
            }
            if (a > 0)
                r /= a, g /= a, b /= a;
            else
                r = rr / 4, g = gg / 4, b = bb / 4;
            auto q = [](float v) { return uint32_t(std::clamp(std::lround(v), 0l, 255l)); };
            out.at(x, y) = q(r) << 24 | q(g) << 16 | q(b) << 8 | q(a / 4);
        }
    return out;
}

void Drop(WindowBackend* backend, Sprite& s) {
    for (int i = 0; i < s.levelCount; ++i) backend->DestroyTexture(s.levels[i]);
    std::fill(std::begin(s.levels), std::end(s.levels), TextureHandle{});
    std::fill(std::begin(s.outlines), std::end(s.outlines), Sprite::Outline{});
    s.levelCount = 0;
}

// Each pixel's opacity as n copies of it drawn over one another give it.
Pixmap Stack(Pixmap p, int n) {
    uint8_t table[256];
    for (int a = 0; a < 256; ++a) table[a] = uint8_t(std::lround(255.0 * (1.0 - std::pow(1.0 - a / 255.0, double(n)))));
    for (uint32_t& px : p.pixels) px = (px & 0xFFFFFF00u) | table[px & 0xFFu];
    return p;
}

// The convex outline (at most 8 corners: the box and its diagonals) of the pixels not fully
// clear, widened by a pixel for filtering; none when it would save little.
Sprite::Outline OutlineOf(const Pixmap& p) {
    Sprite::Outline o;
    const float w = float(p.width), h = float(p.height);
    // Bounds of u, v, u + v and u - v over the covered pixels' squares, a pixel wider.
    float lo[4] = {1e9f, 1e9f, 1e9f, 1e9f}, hi[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
    bool any = false;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!p.AlphaAt(x, y)) continue;
            any = true;
            const float u0 = float(x - 1) / w, u1 = float(x + 2) / w, v0 = float(y - 1) / h, v1 = float(y + 2) / h;
            lo[0] = std::min(lo[0], u0), hi[0] = std::max(hi[0], u1);
            lo[1] = std::min(lo[1], v0), hi[1] = std::max(hi[1], v1);
            lo[2] = std::min(lo[2], u0 + v0), hi[2] = std::max(hi[2], u1 + v1);
            lo[3] = std::min(lo[3], u0 - v1), hi[3] = std::max(hi[3], u1 - v0);
        }
    if (!any) return o;
    // The clamped box cut by the four diagonal lines.
    std::vector<Vector2> poly = {{std::max(lo[0], 0.0f), std::max(lo[1], 0.0f)},
                                 {std::min(hi[0], 1.0f), std::max(lo[1], 0.0f)},
                                 {std::min(hi[0], 1.0f), std::min(hi[1], 1.0f)},
                                 {std::max(lo[0], 0.0f), std::min(hi[1], 1.0f)}};
    auto cut = [&](float a, float b, float c) {  // keeps a u + b v <= c
        std::vector<Vector2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector2 p0 = poly[i], p1 = poly[(i + 1) % poly.size()];
            const float d0 = a * p0.x + b * p0.y - c, d1 = a * p1.x + b * p1.y - c;
            if (d0 <= 0) out.push_back(p0);
            if ((d0 < 0) != (d1 < 0) && d0 != d1) out.push_back(p0 + (p1 - p0) * (d0 / (d0 - d1)));
        }
        poly = std::move(out);
    };
    cut(1, 1, hi[2]);
    cut(-1, -1, -lo[2]);
    cut(1, -1, hi[3]);
    cut(-1, 1, -lo[3]);
    if (poly.size() < 3 || poly.size() > 8) return o;
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    area = std::fabs(area) * 0.5f;
    if (area > 0.9f) return o;  // a polygon's extra triangles would save next to nothing
    o.corners = int(poly.size());
    std::copy(poly.begin(), poly.end(), o.uv);
    o.area = area;
    return o;
}

// The textures of a picture, largest first; a stack above 1 stacks each level after halving, so
// every level is what n copies of the source's own level would show.
void Upload(WindowBackend* backend, Sprite& s, Pixmap pixels, int stack = 1) {
    Drop(backend, s);
    if (pixels.empty()) return;
    s.width = pixels.width;
    s.height = pixels.height;
    BleedEdges(pixels);
    for (int i = 0; i < Sprite::kLevels; ++i) {
        TextureHandle t = backend->CreateTexture(stack > 1 ? Stack(pixels, stack) : pixels);
        if (!t) {
            Log::Error("sprite '" + s.name + "': no texture");
            break;
        }
        ++Draw::GetStats().texturesCreated;
        s.outlines[s.levelCount] = OutlineOf(pixels);
        s.levels[s.levelCount++] = t;
        if (pixels.width < 16 || pixels.height < 16) break;
        pixels = Halve(pixels);
    }
}

Entry* EntryOf(const Sprite& s) {
    for (Entry& e : R().entries)
        if (&e.sprite == &s) return &e;
    return nullptr;
}

// The source's pixels at its largest level, painted if need be.
Pixmap SourcePixels(Entry& e) {
    if (e.make) return e.make(Sprites::kSize);
    if (e.custom.empty() && e.paint) e.custom = e.paint();
    return e.custom;
}

void Build(WindowBackend* backend, Entry& e) {
    if (e.stackOf) {
        Entry* source = EntryOf(*e.stackOf);
        try {
            Pixmap pixels = source ? SourcePixels(*source) : Pixmap();
            Upload(backend, e.sprite, std::move(pixels), e.stack);
        } catch (const std::exception& ex) {
            Log::Error("sprite '" + e.sprite.name + "': " + ex.what());
        }
    } else if (e.make) {
        try {
            Upload(backend, e.sprite, e.make(Sprites::kSize));
        } catch (const std::exception& ex) {
            Log::Error("sprite '" + e.sprite.name + "': " + ex.what());
        }
    } else {
        if (e.custom.empty() && e.paint) {
            try {
                e.custom = e.paint();
            } catch (const std::exception& ex) {
                Log::Error("sprite '" + e.sprite.name + "': " + ex.what());
            }
        }
        Upload(backend, e.sprite, e.custom);
    }
}

// Made at the first draw: registered pictures and painted ones not painted yet.
bool Deferred(const Entry& e) { return e.make || e.stackOf || (e.custom.empty() && e.paint); }

}  // namespace

TextureHandle Sprite::TextureFor(float pixelsWide, float pixelsHigh) const {
    if (unbaked) Sprites::Bake(*this);
    if (levelCount == 0) return {};
    return levels[LevelFor(pixelsWide, pixelsHigh)];
}

int Sprite::LevelFor(float pixelsWide, float pixelsHigh) const {
    float want = std::max(pixelsWide / float(std::max(1, width)), pixelsHigh / float(std::max(1, height)));
    int i = 0;
    // Level i is 1/2^i of the full size; take the smallest still at least the size drawn.
    while (i + 1 < levelCount && want <= 1.0f / float(2 << i)) ++i;
    return i;
}

Sprite* Sprites::Get(BasicShape shape) {
    if (int(shape) < 0 || int(shape) >= int(BasicShape::Count)) {
        Log::Warning("Sprites::Get: no shape " + std::to_string(int(shape)));
        return nullptr;
    }
    return &R().shapes[int(shape)]->sprite;
}

// Pictures added in code come first (the newest of a name), then registered ones.
Sprite* Sprites::Get(std::string_view name) {
    Registry& r = R();
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it)
        if (!it->make && !it->stackOf && it->sprite.name == name) return &it->sprite;
    for (auto& e : r.entries)
        if (e.make && e.sprite.name == name) return &e.sprite;
    Log::Warning("Sprites::Get: no sprite named '" + std::string(name) + "'");
    return nullptr;
}

Sprite* Sprites::Register(std::string name, std::function<Pixmap(int size)> make) {
    Registry& r = R();
    Entry& e = RegisteredEntry(r, std::move(name), std::move(make));
    if (r.backend) {  // made at its first draw in this window
        Drop(r.backend, e.sprite);
        e.sprite.unbaked = true;
    }
    Restack(e.sprite);
    return &e.sprite;
}

namespace {
Entry& Named(std::string name) {
    Registry& r = R();
    for (auto& x : r.entries)
        if (!x.make && !x.stackOf && x.sprite.name == name) return x;
    Entry& e = r.entries.emplace_back();
    e.sprite.name = std::move(name);
    return e;
}
}  // namespace

Sprite* Sprites::Add(std::string name, const Pixmap& pixels) {
    Entry& e = Named(std::move(name));
    e.custom = pixels;
    e.paint = nullptr;
    e.sprite.width = pixels.width;
    e.sprite.height = pixels.height;
    e.sprite.unbaked = false;
    if (Registry& r = R(); r.backend) Build(r.backend, e);
    Restack(e.sprite);
    return &e.sprite;
}

Sprite* Sprites::Add(std::string name, int width, int height, std::function<Pixmap()> paint) {
    Entry& e = Named(std::move(name));
    e.custom = Pixmap();
    e.paint = std::move(paint);
    e.sprite.width = width;
    e.sprite.height = height;
    if (Registry& r = R(); r.backend) {
        Drop(r.backend, e.sprite);
        e.sprite.unbaked = true;
    }
    Restack(e.sprite);
    return &e.sprite;
}

Sprite* Sprites::Stacked(Sprite* source, int n) {
    n = std::min(n, kMaxStack);
    if (!source || n <= 1) return source;
    Registry& r = R();
    Sprite*& made = r.stacked[{source, n}];
    if (made) return made;
    Entry& e = r.entries.emplace_back();
    e.sprite.name = source->name + " x" + std::to_string(n);
    e.sprite.width = source->width;
    e.sprite.height = source->height;
    e.stackOf = source;
    e.stack = n;
    e.sprite.unbaked = r.backend != nullptr;
    made = &e.sprite;
    return made;
}

// A picture made again: its stacked pictures are made again from it at their next draw.
void Sprites::Restack(const Sprite& source) {
    Registry& r = R();
    for (Entry& e : r.entries)
        if (e.stackOf == &source && r.backend) {
            Drop(r.backend, e.sprite);
            e.sprite.unbaked = true;
        }
}

void Sprites::CreateTextures(WindowBackend* backend) {
    ReleaseTextures();
    Registry& r = R();
    r.backend = backend;
    if (!backend) return;
    for (auto& e : r.entries) {
        if (Deferred(e))
            e.sprite.unbaked = true;
        else
            Build(backend, e);
    }
}

void Sprites::Bake(const Sprite& s) {
    Registry& r = R();
    if (Entry* e = EntryOf(s)) {
        e->sprite.unbaked = false;
        if (r.backend) Build(r.backend, *e);
    }
}

void Sprites::ReleaseTextures() {
    Registry& r = R();
    for (auto& e : r.entries) {
        Drop(r.backend, e.sprite);  // no backend, no levels
        e.sprite.unbaked = false;
    }
    r.backend = nullptr;
}
