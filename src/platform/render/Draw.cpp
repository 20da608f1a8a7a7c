// Immediate drawing through the bound window backend: quads, fills, lines, dots, cached texts,
// clips. Texts are rasterized here with SDL_ttf and handed to the backend as textures.
#include "platform/render/Draw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Sprites.h"
#include "platform/render/WindowBackend.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinFontPixels = 2;
constexpr int kMaxFontPixels = 512;
// Texts not drawn for this many frames are let go once the cache has grown past kTextKeep.
constexpr uint64_t kTextIdleFrames = 120;
constexpr size_t kTextKeep = 256;
constexpr uint64_t kTextSweepFrames = 30;

// The box size is the unscaled one. The texture stays empty when rasterizing failed or the box had
// no area.
struct TextEntry {
    TextureHandle texture;
    int w = 0, h = 0;
    uint64_t lastFrame = 0;
};

// The ten digits at one size, side by side in one texture a transparent pixel apart, each as
// the font draws it alone: a number is drawn as its digits' parts of it, so a brick's count
// going down by one costs no new text, and every number of that size is one texture.
struct DigitSet {
    TextureHandle texture;
    bool usable = false;  // every digit stands on its own: no ink left of its pen, no kerning
    int atlasW = 0, h = 0;
    int x[10] = {}, w[10] = {};
    int advance[10] = {};  // in 64ths of a pixel, as the font lays a line out
};

struct DrawState {
    WindowBackend* backend = nullptr;
    TextureHandle white;
    std::vector<ClipRect> clips;
    Draw::Stats stats;
    uint64_t frame = 0;
    bool ttfReady = false;
    bool fontMissing = false;
    std::vector<char> fontFile;  // read once; every size's font reads its glyphs from here
    std::map<int, TTF_Font*> fonts;
    std::unordered_map<std::string, TextEntry> texts;
    std::map<int, DigitSet> digits;  // by pixel size
    std::string key;                 // scratch, reused so lookups allocate nothing once warm
    std::string measure;             // scratch for MeasureText
    std::vector<DrawVertex> verts;
    std::vector<int> indices;
    bool wantLow = false;     // SetLowResolution(true) and not yet off
    bool inLow = false;       // the backend's low-resolution layer is open
    bool lowRefused = false;  // the backend has none: not asked again until the run ends
};

DrawState& S() {
    static DrawState s;
    return s;
}

// Whether a colour shows at all once turned into bytes.
bool Shows(Color c) { return std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f) != 0; }

// The whole file into `out`; what went wrong, or "" when it was read.
std::string ReadFile(const char* path, std::vector<char>& out) {
    SDL_RWops* in = SDL_RWFromFile(path, "rb");
    if (!in) return SDL_GetError();
    Sint64 size = SDL_RWsize(in);
    out.resize(size_t(std::max<Sint64>(size, 0)));
    bool ok = size > 0 && SDL_RWread(in, out.data(), 1, out.size()) == out.size();
    SDL_RWclose(in);
    if (ok) return "";
    out.clear();
    return size > 0 ? "it could not be read whole" : "it is empty";
}

// Before a draw: the low-resolution layer opens at the first draw of a run that asked for it.
// Returns the share of a screen pixel a pixel drawn now costs.
double EnterLayer() {
    DrawState& s = S();
    if (s.wantLow && !s.inLow && !s.lowRefused) {
        s.inLow = s.backend->BeginLowResLayer(Draw::kLowResolutionDivisor);
        s.lowRefused = !s.inLow;
    }
    return s.inLow ? 1.0 / (Draw::kLowResolutionDivisor * Draw::kLowResolutionDivisor) : 1.0;
}

// The layer, if open, is blended onto the frame.
void LeaveLayer() {
    DrawState& s = S();
    if (s.inLow && s.backend) s.backend->EndLowResLayer();
    s.inLow = false;
}

TTF_Font* Font(int px) {
    DrawState& s = S();
    px = std::clamp(px, kMinFontPixels, kMaxFontPixels);
    if (auto it = s.fonts.find(px); it != s.fonts.end()) return it->second;
    if (s.fontMissing) return nullptr;
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("text: font library failed to start: ") + TTF_GetError());
            s.fontMissing = true;
            return nullptr;
        }
        s.ttfReady = true;
    }
    // Glyphs load from memory: read from the file, each one cost a seek and a read (on a
    // slow phone's browser, a noticeable share of the first frames).
    std::string why;
    if (s.fontFile.empty()) why = ReadFile(kFontPath, s.fontFile);
    TTF_Font* f =
        why.empty() ? TTF_OpenFontRW(SDL_RWFromConstMem(s.fontFile.data(), int(s.fontFile.size())), 1, px) : nullptr;
    if (!f) {
        if (why.empty()) why = TTF_GetError();
        Log::Error(std::string("text: cannot open font ") + kFontPath + ": " + why +
                   " (install fonts-dejavu-core); texts are not drawn");
        s.fontMissing = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    s.fonts[px] = f;
    return f;
}

// Splits on '\n' without allocating: calls f(line) for each line.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    // An empty text still gives one empty line, and "a\n" gives "a" and then an empty line, so a
    // trailing break adds height.
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        f(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

int LineWidth(TTF_Font* f, std::string_view line, std::string& scratch) {
    if (line.empty()) return 0;
    // SDL_ttf wants a null-terminated string, which a view into a longer text is not; the copy
    // reuses the scratch buffer's memory.
    scratch.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Rasterizes the text white on transparent, lines aligned inside the box.
TextureHandle Rasterize(std::string_view text, int px, TextAlign align, int& outW, int& outH) {
    DrawState& s = S();
    TTF_Font* f = Font(px);
    if (!f) return {};
    Vector2 size = Draw::MeasureText(text, px);
    outW = int(size.x);
    outH = int(size.y);
    if (outW <= 0 || outH <= 0) return {};
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    // White everywhere, clear alpha: filtered edges never darken.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    const int skip = TTF_FontLineSkip(f);
    int y = 0;
    std::string line;
    ForEachLine(text, [&](std::string_view l) {
        if (!l.empty()) {
            line.assign(l);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (glyphs) {
                int x = 0;
                if (align == TextAlign::Center) x = (outW - glyphs->w) / 2;
                if (align == TextAlign::Right) x = outW - glyphs->w;
                SDL_Rect dst{x, y, glyphs->w, glyphs->h};
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
                SDL_FreeSurface(glyphs);
            }
        }
        y += skip;
    });
    Pixmap pixels;
    pixels.width = outW;
    pixels.height = outH;
    pixels.pixels.resize(size_t(outW) * size_t(outH));
    for (int row = 0; row < outH; ++row) {
        const auto* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) + row * canvas->pitch);
        for (int x = 0; x < outW; ++x) pixels.at(x, row) = src[x] << 8 | src[x] >> 24;  // ARGB -> RGBA
    }
    SDL_FreeSurface(canvas);
    TextureHandle t = s.backend->CreateTexture(pixels);
    if (!t) {
        Log::Error("text: no texture for '" + std::string(text) + "'");
        return {};
    }
    ++s.stats.texturesCreated;
    ++s.stats.textRasters;
    return t;
}

void DropTexts() {
    DrawState& s = S();
    for (auto& [k, e] : s.texts) s.backend->DestroyTexture(e.texture);
    s.texts.clear();
    for (auto& [px, d] : s.digits) s.backend->DestroyTexture(d.texture);
    s.digits.clear();
}

void Geometry(TextureHandle tex);

// The digits at `px`, made at their first use; nullptr where they cannot stand for a
// rasterized number (no font, a digit drawn left of its pen).
const DigitSet* Digits(int px) {
    DrawState& s = S();
    if (auto it = s.digits.find(px); it != s.digits.end()) return it->second.usable ? &it->second : nullptr;
    DigitSet& d = s.digits[px];
    TTF_Font* f = Font(px);
    if (!f) return nullptr;
    SDL_Surface* glyph[10] = {};
    bool ok = true;
    for (int i = 0; i < 10 && ok; ++i) {
        const char one[2] = {char('0' + i), 0};
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0, w1 = 0, w65 = 0, h = 0;
        ok = TTF_GlyphMetrics32(f, Uint32(one[0]), &minx, &maxx, &miny, &maxy, &advance) == 0 && minx >= 0;
        for (int j = 0; j < 10 && ok; ++j) ok = TTF_GetFontKerningSizeGlyphs32(f, Uint32(one[0]), Uint32('0' + j)) == 0;
        // The advance to its 64th: 65 of the digit in a row are 64 advances wider than one.
        ok =
            ok && TTF_SizeUTF8(f, one, &w1, &h) == 0 && TTF_SizeUTF8(f, std::string(65, one[0]).c_str(), &w65, &h) == 0;
        d.advance[i] = w65 - w1;
        glyph[i] = ok ? TTF_RenderUTF8_Blended(f, one, SDL_Color{255, 255, 255, 255}) : nullptr;
        ok = ok && glyph[i] && glyph[i]->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (!ok) break;
        d.x[i] = d.atlasW + 1;
        d.w[i] = glyph[i]->w;
        d.atlasW = d.x[i] + d.w[i];
        d.h = std::max(d.h, glyph[i]->h);
    }
    if (ok) {
        // White everywhere, clear alpha around the digits: filtered edges never darken.
        Pixmap atlas;
        atlas.width = ++d.atlasW;
        atlas.height = d.h;
        atlas.pixels.assign(size_t(atlas.width) * size_t(atlas.height), 0xFFFFFF00u);
        for (int i = 0; i < 10; ++i)
            for (int row = 0; row < glyph[i]->h; ++row) {
                const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyph[i]->pixels) +
                                                                    row * glyph[i]->pitch);
                for (int x = 0; x < glyph[i]->w; ++x) atlas.at(d.x[i] + x, row) = src[x] << 8 | src[x] >> 24;
            }
        d.texture = s.backend->CreateTexture(atlas);
        d.usable = bool(d.texture);
        if (d.usable) ++s.stats.texturesCreated, ++s.stats.textRasters;
    }
    for (SDL_Surface* g : glyph) SDL_FreeSurface(g);
    return d.usable ? &d : nullptr;
}

// A number (digits only) drawn from its size's digit set over the box a rasterized one would
// take; false when that set cannot stand for it (the caller rasterizes the text).
bool DigitsText(std::string_view text, Vector2 pos, int pixelSize, Color color, Vector2 pivot, float scale) {
    DrawState& s = S();
    const DigitSet* d = Digits(pixelSize);
    if (!d) return false;
    ++s.stats.texts;
    if (!Shows(color)) return true;
    const float w = Draw::MeasureText(text, pixelSize).x * scale, h = float(d->h) * scale;
    const float x0 = pos.x - pivot.x * w, y0 = pos.y - pivot.y * h;
    s.verts.clear();
    s.indices.clear();
    int pen = 0;  // 64ths of a pixel; each digit at the whole pixel its pen falls in
    for (const char c : text) {
        const int g = c - '0';
        const float l = x0 + float(pen >> 6) * scale, r = l + float(d->w[g]) * scale;
        const float u0 = float(d->x[g]) / float(d->atlasW), u1 = float(d->x[g] + d->w[g]) / float(d->atlasW);
        const int base = int(s.verts.size());
        s.verts.push_back(DrawVertex{{l, y0}, color, {u0, 0}});
        s.verts.push_back(DrawVertex{{r, y0}, color, {u1, 0}});
        s.verts.push_back(DrawVertex{{r, y0 + h}, color, {u1, 1}});
        s.verts.push_back(DrawVertex{{l, y0 + h}, color, {u0, 1}});
        for (int k : {0, 1, 3, 3, 1, 2}) s.indices.push_back(base + k);
        pen += d->advance[g];
    }
    Geometry(d->texture);
    return true;
}

void ApplyClip() {
    DrawState& s = S();
    if (!s.backend) return;
    LeaveLayer();  // the layer is blended inside the clip it was drawn in
    s.backend->SetClip(s.clips.empty() ? nullptr : &s.clips.back());
}

// The drawn size is passed on so that the sprite can choose a texture to suit it; without a sprite
// texture the plain white one is used.
TextureHandle TextureOf(const Sprite* sprite, float w, float h) {
    if (sprite && sprite->hasTexture()) return sprite->TextureFor(w, h);
    return S().white;
}

void Geometry(TextureHandle tex) {
    DrawState& s = S();
    if (s.verts.empty()) return;
    const double cost = EnterLayer();
    s.backend->DrawTriangles(tex, s.verts.data(), int(s.verts.size()), s.indices.data(), int(s.indices.size()));
    ++s.stats.quads;
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        const Vector2 a = s.verts[size_t(s.indices[i])].position, b = s.verts[size_t(s.indices[i + 1])].position,
                      c = s.verts[size_t(s.indices[i + 2])].position;
        s.stats.pixels += cost * 0.5 * std::fabs(double((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
    }
}

DrawVertex Vert(Vector2 p, Color c, Vector2 uv) { return DrawVertex{p, c, uv}; }

}  // namespace

namespace Draw {

void Bind(WindowBackend* backend) {
    DrawState& s = S();
    if (s.backend == backend) return;
    if (s.backend) {
        LeaveLayer();
        DropTexts();
        s.backend->DestroyTexture(s.white);
        s.white = {};
        s.clips.clear();
    }
    s.wantLow = s.inLow = s.lowRefused = false;
    s.backend = backend;
    if (!backend) return;
    Pixmap white;
    white.width = white.height = 4;
    white.pixels.assign(16, 0xFFFFFFFFu);
    s.white = backend->CreateTexture(white);
    if (s.white) ++s.stats.texturesCreated;
}

WindowBackend* Bound() { return S().backend; }

void SetLowResolution(bool on) {
    DrawState& s = S();
    if (s.wantLow == on) return;
    s.wantLow = on;
    if (on) return;
    LeaveLayer();
    s.lowRefused = false;
}
bool Active() { return S().backend != nullptr; }

void BeginFrame() {
    DrawState& s = S();
    ++s.frame;
    // The look for idle texts walks the whole cache: once every kTextSweepFrames is enough.
    if (s.texts.size() <= kTextKeep || s.frame % kTextSweepFrames != 0) return;
    for (auto it = s.texts.begin(); it != s.texts.end();) {
        if (s.frame - it->second.lastFrame > kTextIdleFrames) {
            s.backend->DestroyTexture(it->second.texture);
            it = s.texts.erase(it);
        } else {
            ++it;
        }
    }
}

void Quad(const Sprite* sprite, const ScreenRect& r, Color tint, float rotationDeg, bool flipX, bool flipY) {
    DrawState& s = S();
    if (!s.backend || r.w <= 0 || r.h <= 0) return;
    TextureHandle t = TextureOf(sprite, r.w, r.h);
    if (!t || !Shows(tint)) return;
    const Sprite::Outline* outline = sprite && sprite->baked() && rotationDeg == 0 && s.backend->DrawsOutlines()
                                         ? &sprite->outlines[sprite->LevelFor(r.w, r.h)]
                                         : nullptr;
    if (outline && outline->corners >= 3) {
        // Only the outline of what the picture covers, as a fan of triangles.
        s.verts.clear();
        s.indices.clear();
        for (int i = 0; i < outline->corners; ++i) {
            const Vector2 uv = outline->uv[i];
            const float x = flipX ? 1 - uv.x : uv.x, y = flipY ? 1 - uv.y : uv.y;
            s.verts.push_back(Vert({r.x + r.w * x, r.y + r.h * y}, tint, uv));
        }
        for (int i = 1; i + 1 < outline->corners; ++i)
            for (int k : {0, i, i + 1}) s.indices.push_back(k);
        return Geometry(t);
    }
    const double cost = EnterLayer();
    s.backend->DrawQuad(t, r, tint, rotationDeg, {r.w * 0.5f, r.h * 0.5f}, flipX, flipY);
    ++s.stats.quads;
    s.stats.pixels += cost * double(r.w) * double(r.h);
}

void NineSlice(const Sprite* sprite, const ScreenRect& r, Color tint, float borderShare, float borderPixels) {
    DrawState& s = S();
    if (!s.backend || r.w <= 0 || r.h <= 0) return;
    borderShare = std::clamp(borderShare, 0.0f, 0.5f);
    // Limited to half of each side so opposite corners can't cross: a 100 x 20 panel asking for 16
    // pixels gets 10.
    float b = std::min({borderPixels, r.w * 0.5f, r.h * 0.5f});
    if (borderShare <= 0 || b <= 0) return Quad(sprite, r, tint);
    // The level whose corner is at least as large as the corner drawn.
    float side = b / borderShare;
    TextureHandle t = TextureOf(sprite, side, side);
    if (!t || !Shows(tint)) return;
    // A 4 x 4 grid of corners: the outer bands keep the corner's size, the middle stretches.
    const float u[4] = {0, borderShare, 1 - borderShare, 1};
    const float x[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const float y[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
    s.verts.clear();
    s.indices.clear();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) s.verts.push_back(Vert({x[i], y[j]}, tint, {u[i], u[j]}));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // k is the cell's top-left vertex in rows of four, so k + 1 is to its right and k + 4
            // below it. Cell 0 gives triangles 0, 1, 5 and 0, 5, 4.
            int k = j * 4 + i;
            for (int v : {k, k + 1, k + 5, k, k + 5, k + 4}) s.indices.push_back(v);
        }
    Geometry(t);
}

void QuadFilled(const Sprite* sprite, const ScreenRect& r, Color tint, FillMethod method, float amount,
                FillOrigin origin, bool clockwise) {
    DrawState& s = S();
    if (!s.backend || r.w <= 0 || r.h <= 0) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) return Quad(sprite, r, tint);
    TextureHandle t = TextureOf(sprite, r.w, r.h);
    if (!t || !Shows(tint)) return;
    const Color c = tint;
    s.verts.clear();
    s.indices.clear();
    if (method != FillMethod::Radial360) {
        // The visible part as a share of the quad, in uv space (0..1, y down).
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (method == FillMethod::Horizontal) {
            if (origin == FillOrigin::Right)
                u0 = 1 - amount;
            else
                u1 = amount;
        } else {
            if (origin == FillOrigin::Top)
                v1 = amount;
            else
                v0 = 1 - amount;
        }
        auto at = [&](float u, float v) { return Vert({r.x + r.w * u, r.y + r.h * v}, c, {u, v}); };
        s.verts = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
        s.indices = {0, 1, 2, 0, 2, 3};
        return Geometry(t);
    }
    // A fan from the centre: start edge, every corner swept past, end edge. The boundary
    // between corners is straight, so these vertices are exact.
    float start = 90;  // degrees, screen space (y down: growing angles turn clockwise)
    switch (origin) {
        case FillOrigin::Bottom: start = 90; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 270; break;
        case FillOrigin::Left: start = 180; break;
    }
    const float sweep = 360.0f * amount * (clockwise ? 1.0f : -1.0f);
    Vector2 c0 = r.center();
    auto edge = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float dx = std::cos(a), dy = std::sin(a);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        float ux = dx / m, uy = dy / m;  // on the square -1..1
        return Vert({c0.x + ux * r.w * 0.5f, c0.y + uy * r.h * 0.5f}, c, {(ux + 1) * 0.5f, (uy + 1) * 0.5f});
    };
    s.verts.push_back(Vert(c0, c, {0.5f, 0.5f}));
    s.verts.push_back(edge(start));
    const float end = start + sweep;
    if (clockwise) {
        for (float k = std::floor((start - 45) / 90) * 90 + 135; k < end; k += 90) s.verts.push_back(edge(k));
    } else {
        for (float k = std::ceil((start - 45) / 90) * 90 - 45; k > end; k -= 90) s.verts.push_back(edge(k));
    }
    s.verts.push_back(edge(end));
    for (int i = 1; i + 1 < int(s.verts.size()); ++i) {
        s.indices.push_back(0);
        s.indices.push_back(i);
        s.indices.push_back(i + 1);
    }
    Geometry(t);
}

void LineGradient(Vector2 a, Vector2 b, float widthA, float widthB, Color colorA, Color colorB) {
    DrawState& s = S();
    if (!s.backend) return;
    Vector2 d = b - a;
    float len = d.magnitude();
    // Must come before the division by len below; a line this short has no usable direction.
    if (len < 1e-4f) return;
    Vector2 n{-d.y / len, d.x / len};
    if (!Shows(colorA) && !Shows(colorB)) return;
    // Half the width goes to each side of the line, and a negative width counts as zero.
    Vector2 na = n * (std::max(widthA, 0.0f) * 0.5f), nb = n * (std::max(widthB, 0.0f) * 0.5f);
    s.verts.clear();
    s.verts.push_back(Vert(a + na, colorA, {0, 0}));
    s.verts.push_back(Vert(b + nb, colorB, {1, 0}));
    s.verts.push_back(Vert(b - nb, colorB, {1, 1}));
    s.verts.push_back(Vert(a - na, colorA, {0, 1}));
    s.indices = {0, 1, 2, 0, 2, 3};
    Geometry(TextureHandle{});
}

void Line(Vector2 a, Vector2 b, Color color, float width) { LineGradient(a, b, width, width, color, color); }

void DottedLine(Vector2 a, Vector2 b, Color color, float dotSize, float spacing, float phase, const Sprite* dot) {
    if (!S().backend || spacing <= 0 || dotSize <= 0) return;
    if (!dot) dot = Sprites::Get(BasicShape::Circle);
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len < 1e-4f) return;
    Vector2 u = d / len;
    phase = Mathf::Repeat(phase, spacing);
    for (float t = phase; t <= len + 1e-3f; t += spacing)
        Quad(dot, ScreenRect::Centered(a + u * t, {dotSize, dotSize}), color);
}

float LineHeight(int pixelSize) {
    TTF_Font* f = Font(pixelSize);
    return f ? float(TTF_FontLineSkip(f)) : 0.0f;
}

std::u32string MissingGlyphs(std::string_view text) {
    TTF_Font* f = Font(kMinFontPixels);
    std::u32string missing;
    for (size_t i = 0; i < text.size();) {
        // One UTF-8 sequence; a broken one stands for U+FFFD.
        auto b = uint8_t(text[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool ok = n > 0 && i + n <= text.size();
        for (int k = 1; ok && k < n; ++k) {
            auto cb = uint8_t(text[i + k]);
            ok = (cb >> 6) == 2;
            c = c << 6 | (cb & 0x3F);
        }
        if (!ok) c = 0xFFFD, n = 1;
        i += size_t(n);
        if (c == '\n') continue;
        if ((!f || !TTF_GlyphIsProvided32(f, Uint32(c))) && missing.find(c) == std::u32string::npos) missing += c;
    }
    return missing;
}

bool FontHasGlyph(char32_t c) {
    TTF_Font* f = Font(32);
    return f && TTF_GlyphIsProvided32(f, Uint32(c));
}

Vector2 MeasureText(std::string_view text, int pixelSize) {
    if (text.empty()) return {};
    TTF_Font* f = Font(pixelSize);
    if (!f) return {};
    int lines = 0, widest = 0;
    ForEachLine(text, [&](std::string_view l) {
        ++lines;
        widest = std::max(widest, LineWidth(f, l, S().measure));
    });
    // The last line is as tall as the font, the others as its line spacing.
    return {float(widest), float((lines - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f))};
}

void Text(std::string_view text, Vector2 pos, int pixelSize, Color color, Vector2 pivot, TextAlign align,
          float rotationDeg, float scale) {
    DrawState& s = S();
    if (!s.backend || text.empty() || scale <= 0) return;
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    if (rotationDeg == 0 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        DigitsText(text, pos, pixelSize, color, pivot, scale))
        return;
    s.key.clear();
    s.key += char('0' + int(align));
    s.key += std::to_string(pixelSize);
    s.key += '|';
    s.key.append(text);
    auto it = s.texts.find(s.key);
    if (it == s.texts.end()) {
        TextEntry e;
        e.texture = Rasterize(text, pixelSize, align, e.w, e.h);
        it = s.texts.emplace(s.key, e).first;
    }
    TextEntry& e = it->second;
    e.lastFrame = s.frame;
    ++s.stats.texts;
    if (!e.texture || !Shows(color)) return;
    float w = e.w * scale, h = e.h * scale;
    const double cost = EnterLayer();
    s.backend->DrawQuad(e.texture, {pos.x - pivot.x * w, pos.y - pivot.y * h, w, h}, color, rotationDeg,
                        {pivot.x * w, pivot.y * h}, false, false);
    ++s.stats.quads;
    s.stats.pixels += cost * double(w) * double(h);
}

void PushClip(const ScreenRect& r) {
    DrawState& s = S();
    ClipRect c{int(std::floor(r.x)), int(std::floor(r.y)), std::max(0, int(std::ceil(r.w))),
               std::max(0, int(std::ceil(r.h)))};
    if (!s.clips.empty()) {
        // The overlap with the clip already pushed; none at all keeps an empty clip here.
        const ClipRect& o = s.clips.back();
        int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        // An empty clip is still pushed, so nothing shows through and the matching PopClip removes
        // the right entry. Otherwise spans 0 to 100 and 80 to 200 leave x 80 with width 20.
        if (c.w <= 0 || c.h <= 0 || o.w <= 0 || o.h <= 0 || x1 <= x0 || y1 <= y0)
            c = ClipRect{c.x, c.y, 0, 0};
        else
            c = ClipRect{x0, y0, x1 - x0, y1 - y0};
    }
    s.clips.push_back(c);
    ApplyClip();
}

void PopClip() {
    DrawState& s = S();
    if (s.clips.empty()) {
        Log::Warning("Draw::PopClip without a matching PushClip");
        return;
    }
    s.clips.pop_back();
    ApplyClip();
}

Vector2 OutputSize() {
    DrawState& s = S();
    if (!s.backend) return {};
    return s.backend->OutputSize();
}

Stats& GetStats() { return S().stats; }

void ReleaseCaches() {
    DrawState& s = S();
    DropTexts();
    for (auto& [px, f] : s.fonts) TTF_CloseFont(f);
    s.fonts.clear();
    s.fontFile = {};
    if (s.ttfReady) TTF_Quit();
    s.ttfReady = false;
    s.fontMissing = false;
}

}  // namespace Draw
