// Immediate drawing on the bound SDL renderer: quads, fills, lines, dots, cached texts, clips.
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

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinFontPixels = 2;
constexpr int kMaxFontPixels = 512;
// Texts not drawn for this many frames are let go once the cache has grown past kTextKeep.
constexpr uint64_t kTextIdleFrames = 120;
constexpr size_t kTextKeep = 256;

struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastFrame = 0;
};

struct DrawState {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* white = nullptr;
    std::vector<SDL_Rect> clips;
    Draw::Stats stats;
    uint64_t frame = 0;
    bool ttfReady = false;
    bool fontMissing = false;
    std::map<int, TTF_Font*> fonts;
    std::unordered_map<std::string, TextEntry> texts;
    std::string key;      // scratch, reused so lookups allocate nothing once warm
    std::string measure;  // scratch for MeasureText
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
};

DrawState& S() {
    static DrawState s;
    return s;
}

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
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
    TTF_Font* f = TTF_OpenFont(kFontPath, px);
    if (!f) {
        Log::Error(std::string("text: cannot open font ") + kFontPath + ": " + TTF_GetError() +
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
    scratch.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Rasterizes the text white on transparent, lines aligned inside the box.
SDL_Texture* Rasterize(std::string_view text, int px, TextAlign align, int& outW, int& outH) {
    DrawState& s = S();
    TTF_Font* f = Font(px);
    if (!f) return nullptr;
    Vector2 size = Draw::MeasureText(text, px);
    outW = int(size.x);
    outH = int(size.y);
    if (outW <= 0 || outH <= 0) return nullptr;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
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
    SDL_Texture* t = SDL_CreateTextureFromSurface(s.renderer, canvas);
    SDL_FreeSurface(canvas);
    if (!t) {
        Log::Error(std::string("text: texture failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++s.stats.texturesCreated;
    ++s.stats.textRasters;
    return t;
}

void DropTexts() {
    for (auto& [k, e] : S().texts)
        if (e.texture) SDL_DestroyTexture(e.texture);
    S().texts.clear();
}

void ApplyClip() {
    DrawState& s = S();
    if (!s.renderer) return;
    if (s.clips.empty())
        SDL_RenderSetClipRect(s.renderer, nullptr);
    else
        SDL_RenderSetClipRect(s.renderer, &s.clips.back());
}

// Sets tint on a texture; returns false when nothing would show.
bool Tint(SDL_Texture* t, Color c) {
    SDL_Color k = ToSdl(c);
    if (k.a == 0) return false;
    SDL_SetTextureColorMod(t, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t, k.a);
    return true;
}

SDL_Texture* TextureOf(const Sprite* sprite, float w, float h) {
    if (sprite && sprite->hasTexture()) return sprite->TextureFor(w, h);
    return S().white;
}

void Geometry(SDL_Texture* tex) {
    DrawState& s = S();
    if (s.verts.empty()) return;
    SDL_RenderGeometry(s.renderer, tex, s.verts.data(), int(s.verts.size()), s.indices.empty() ? nullptr : s.indices.data(),
                       int(s.indices.size()));
    ++s.stats.quads;
}

SDL_Vertex Vert(Vector2 p, SDL_Color c, Vector2 uv) { return SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}}; }

}  // namespace

namespace Draw {

void Bind(SDL_Renderer* renderer) {
    DrawState& s = S();
    if (s.renderer == renderer) return;
    if (s.renderer) {
        DropTexts();
        if (s.white) SDL_DestroyTexture(s.white);
        s.white = nullptr;
        s.clips.clear();
    }
    s.renderer = renderer;
    if (!renderer) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    s.white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    if (s.white) {
        uint32_t px[16];
        std::fill(std::begin(px), std::end(px), 0xFFFFFFFFu);
        SDL_UpdateTexture(s.white, nullptr, px, 4 * 4);
        SDL_SetTextureBlendMode(s.white, SDL_BLENDMODE_BLEND);
        ++s.stats.texturesCreated;
    }
}

SDL_Renderer* Bound() { return S().renderer; }
bool Active() { return S().renderer != nullptr; }

void BeginFrame() {
    DrawState& s = S();
    ++s.frame;
    if (s.texts.size() <= kTextKeep) return;
    for (auto it = s.texts.begin(); it != s.texts.end();) {
        if (s.frame - it->second.lastFrame > kTextIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = s.texts.erase(it);
        } else {
            ++it;
        }
    }
}

void Quad(const Sprite* sprite, const ScreenRect& r, Color tint, float rotationDeg, bool flipX, bool flipY) {
    DrawState& s = S();
    if (!s.renderer || r.w <= 0 || r.h <= 0) return;
    SDL_Texture* t = TextureOf(sprite, r.w, r.h);
    if (!t || !Tint(t, tint)) return;
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotationDeg == 0 && flip == 0)
        SDL_RenderCopyF(s.renderer, t, nullptr, &dst);
    else
        SDL_RenderCopyExF(s.renderer, t, nullptr, &dst, -double(rotationDeg), nullptr, SDL_RendererFlip(flip));
    ++s.stats.quads;
}

void QuadFilled(const Sprite* sprite, const ScreenRect& r, Color tint, FillMethod method, float amount,
                FillOrigin origin, bool clockwise) {
    DrawState& s = S();
    if (!s.renderer || r.w <= 0 || r.h <= 0) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) return Quad(sprite, r, tint);
    SDL_Texture* t = TextureOf(sprite, r.w, r.h);
    if (!t) return;
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    s.verts.clear();
    s.indices.clear();
    if (method != FillMethod::Radial360) {
        // The visible part as a share of the quad, in uv space (0..1, y down).
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (method == FillMethod::Horizontal) {
            if (origin == FillOrigin::Right) u0 = 1 - amount; else u1 = amount;
        } else {
            if (origin == FillOrigin::Top) v1 = amount; else v0 = 1 - amount;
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
    if (!s.renderer) return;
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len < 1e-4f) return;
    Vector2 n{-d.y / len, d.x / len};
    SDL_Color ca = ToSdl(colorA), cb = ToSdl(colorB);
    if (ca.a == 0 && cb.a == 0) return;
    Vector2 na = n * (std::max(widthA, 0.0f) * 0.5f), nb = n * (std::max(widthB, 0.0f) * 0.5f);
    s.verts.clear();
    s.verts.push_back(Vert(a + na, ca, {0, 0}));
    s.verts.push_back(Vert(b + nb, cb, {1, 0}));
    s.verts.push_back(Vert(b - nb, cb, {1, 1}));
    s.verts.push_back(Vert(a - na, ca, {0, 1}));
    s.indices = {0, 1, 2, 0, 2, 3};
    Geometry(nullptr);
}

void Line(Vector2 a, Vector2 b, Color color, float width) { LineGradient(a, b, width, width, color, color); }

void DottedLine(Vector2 a, Vector2 b, Color color, float dotSize, float spacing, float phase, const Sprite* dot) {
    if (!S().renderer || spacing <= 0 || dotSize <= 0) return;
    if (!dot) dot = Sprites::Get(ArtId::Circle);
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
    if (!s.renderer || text.empty() || scale <= 0) return;
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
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
    if (!e.texture || !Tint(e.texture, color)) return;
    float w = e.w * scale, h = e.h * scale;
    SDL_FRect dst{pos.x - pivot.x * w, pos.y - pivot.y * h, w, h};
    if (rotationDeg == 0) {
        SDL_RenderCopyF(s.renderer, e.texture, nullptr, &dst);
    } else {
        SDL_FPoint centre{pivot.x * w, pivot.y * h};
        SDL_RenderCopyExF(s.renderer, e.texture, nullptr, &dst, -double(rotationDeg), &centre, SDL_FLIP_NONE);
    }
    ++s.stats.quads;
}

void PushClip(const ScreenRect& r) {
    DrawState& s = S();
    SDL_Rect c{int(std::floor(r.x)), int(std::floor(r.y)), std::max(0, int(std::ceil(r.w))),
               std::max(0, int(std::ceil(r.h)))};
    if (!s.clips.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&c, &s.clips.back(), &both)) both = SDL_Rect{c.x, c.y, 0, 0};
        c = both;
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
    if (!s.renderer) return {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
    return {float(w), float(h)};
}

Stats& GetStats() { return S().stats; }

void ReleaseCaches() {
    DrawState& s = S();
    DropTexts();
    for (auto& [px, f] : s.fonts) TTF_CloseFont(f);
    s.fonts.clear();
    if (s.ttfReady) TTF_Quit();
    s.ttfReady = false;
    s.fontMissing = false;
}

}  // namespace Draw
