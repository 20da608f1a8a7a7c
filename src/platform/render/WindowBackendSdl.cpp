// The SDL backend: a window with an SDL2 renderer (accelerated, with a software fallback).
// It owns the window, so it pumps the window's events and feeds them to Input.
#define SDL_MAIN_HANDLED
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SoftwareBlend.h"
#include "platform/render/WindowBackendSdl.h"

namespace {

// The video drivers (Mesa, EGL, X11) keep allocations for the life of the process and are
// unloaded without freeing them; the leak checker of the sanitizer build looks away while
// a window is open. Headless runs, where the game's own code is tested, stay checked.
void IgnoreDriverAllocations(bool on) {
#if defined(__SANITIZE_ADDRESS__)
    if (on)
        __lsan_disable();
    else
        __lsan_enable();
#else
    (void)on;
#endif
}

// Clamps before scaling, because a channel above 1 would wrap round in a byte: 1.2 becomes 255,
// not 50. Halves round up, so 0.5 gives 127.5 and then 128.
SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// --- input ---------------------------------------------------------------------------------

// The finger that drives the pointer and how many fingers are down.
int64_t primaryFinger = -1;
// Both values live outside the backend because FeedSdlEvent is a free function; Open resets them,
// so a finger left over from an earlier window can't hold the pointer.
int fingersDown = 0;

// Several keys fold into one code here: AC Back acts as Escape and keypad Enter as Return. A key
// without a case gives None, which FeedSdlEvent drops.
KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}

// SDL gives mouse positions in window points and fingers normalized to the window; the
// screen is the renderer's output (or, for a renderer drawing into a frame of its own, the
// window's pixels), which is larger on a high-density display.
Vector2 ToScreen(uint32_t windowId, float x, float y, bool normalized) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) return {x, y};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(w);
    if (!r || SDL_GetRendererOutputSize(r, &ow, &oh) != 0) SDL_GetWindowSizeInPixels(w, &ow, &oh);
    if (normalized) return {x * float(ow), y * float(oh)};
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(ow) / float(ww), y * float(oh) / float(wh)};
}

// --- the software renderer's stretched copies ----------------------------------------------
// SDL's software renderer stretches a texture drawn at another size than its own on every
// draw, into a scratch surface that it then blends: most of its frame on a high-density
// screen, where nearly every picture is drawn at a size of its own. Here a part of a texture
// drawn at one size is stretched once (by the same stretch, so the same pixels) into a texture
// of that size, kept while it is drawn, and blended 1:1 from then on.
class StretchedCopies {
public:
    ~StretchedCopies() { Clear(); }

    // The copy of `part` of t (texture pixels) at w x h, made now when there is none; nullptr
    // when it cannot be made or is larger than the whole budget.
    SDL_Texture* For(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& part, int w, int h) {
        const Key key{t, part.x, part.y, part.w, part.h, w, h};
        if (auto it = copies_.find(key); it != copies_.end()) {
            it->second.lastFrame = frame_;
            return it->second.texture;
        }
        const size_t bytes = size_t(w) * size_t(h) * 4;
        if (bytes > kBudgetBytes) return nullptr;
        // Over the budget, the copies drawn longest ago make room: a picture drawn at a new
        // size every frame (a panel growing in) still gets its copy, whose pixels stay the
        // same however its draw is clipped (SDL's stretch of a clipped copy rounds otherwise).
        while (bytes_ + bytes > kBudgetBytes) {
            auto oldest = std::min_element(copies_.begin(), copies_.end(), [](const auto& a, const auto& b) {
                return a.second.lastFrame < b.second.lastFrame;
            });
            Drop(oldest->second);
            copies_.erase(oldest);
        }
        Uint32 format = 0;
        int tw = 0, th = 0;
        SDL_QueryTexture(t, &format, nullptr, &tw, &th);
        void *from = nullptr, *to = nullptr;
        int fromPitch = 0, toPitch = 0;
        SDL_Texture* copy = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!copy) return nullptr;
        bool made = false;
        if (SDL_LockTexture(t, nullptr, &from, &fromPitch) == 0) {
            if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
                SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(from, tw, th, 32, fromPitch, format);
                SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, format);
                made = src && dst && SDL_SoftStretchLinear(src, &part, dst, nullptr) == 0;
                SDL_FreeSurface(src);
                SDL_FreeSurface(dst);
                SDL_UnlockTexture(copy);
            }
            SDL_UnlockTexture(t);
        }
        if (!made) {
            SDL_DestroyTexture(copy);
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        copies_.emplace(key, Copy{copy, frame_, bytes});
        bytes_ += bytes;
        return copy;
    }

    // Copies not drawn for kIdleFrames frames are dropped (looked for every 30 frames).
    void EndFrame() {
        if (++frame_ % 30 != 0) return;
        std::erase_if(copies_, [&](auto& e) { return frame_ - e.second.lastFrame > kIdleFrames && Drop(e.second); });
    }
    // t is going, and its copies with it.
    void Forget(SDL_Texture* t) {
        std::erase_if(copies_, [&](auto& e) { return e.first.texture == t && Drop(e.second); });
    }
    void Clear() {
        for (auto& [k, c] : copies_) Drop(c);
        copies_.clear();
    }

private:
    static constexpr size_t kBudgetBytes = size_t(96) << 20;  // about eight screens at 3 pixels a point
    static constexpr uint64_t kIdleFrames = 120;

    struct Key {
        SDL_Texture* texture;
        int x, y, w, h, outW, outH;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<SDL_Texture*>()(k.texture);
            for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH}) h = h * 1000003u ^ size_t(uint32_t(v));
            return h;
        }
    };
    struct Copy {
        SDL_Texture* texture;
        uint64_t lastFrame;
        size_t bytes;
    };
    bool Drop(const Copy& c) {
        SDL_DestroyTexture(c.texture);
        bytes_ -= c.bytes;
        return true;
    }

    std::unordered_map<Key, Copy, KeyHash> copies_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
};

// Two triangles (six indices into v) that cover an axis-aligned rectangle of one colour with
// the texture's axes along its sides, as a quad's or a nine-slice part's do: the rectangle and
// its corners' texture coordinates (u0, v0 top-left, u1, v1 bottom-right).
bool AsRectangle(const SDL_Vertex* v, const int* six, SDL_FRect& rect, SDL_FPoint& uv0, SDL_FPoint& uv1) {
    const SDL_Vertex& a = v[six[0]];
    float x0 = a.position.x, x1 = x0, y0 = a.position.y, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        const SDL_FPoint p = v[six[i]].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (!(x1 > x0 && y1 > y0)) return false;
    // Every corner is a rectangle's corner, with that corner's texture point, and the two
    // triangles share the diagonal (so they cover the rectangle, not a part twice).
    bool seen[4] = {};
    for (int i = 0; i < 6; ++i) {
        const SDL_Vertex& c = v[six[i]];
        if (std::memcmp(&c.color, &a.color, sizeof c.color) != 0) return false;
        const bool right = c.position.x == x1, bottom = c.position.y == y1;
        if (!(right || c.position.x == x0) || !(bottom || c.position.y == y0)) return false;
        seen[(right ? 1 : 0) + (bottom ? 2 : 0)] = true;
        if (!right && !bottom) uv0 = c.tex_coord;
        if (right && bottom) uv1 = c.tex_coord;
    }
    if (!(seen[0] && seen[1] && seen[2] && seen[3])) return false;
    for (int i = 0; i < 6; ++i) {
        const SDL_Vertex& c = v[six[i]];
        const float u = c.position.x == x1 ? uv1.x : uv0.x, w = c.position.y == y1 ? uv1.y : uv0.y;
        if (c.tex_coord.x != u || c.tex_coord.y != w) return false;
    }
    // Each triangle has three different corners, two of them on one diagonal.
    auto corner = [&](int i) { return (v[six[i]].position.x == x1 ? 1 : 0) + (v[six[i]].position.y == y1 ? 2 : 0); };
    for (int t = 0; t < 6; t += 3) {
        const int p = corner(t), q = corner(t + 1), r = corner(t + 2);
        if (p == q || q == r || p == r) return false;
    }
    if (corner(0) + corner(1) + corner(2) + corner(3) + corner(4) + corner(5) != 9) return false;
    rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// --- the backend ---------------------------------------------------------------------------

class SdlWindowBackend final : public WindowBackend {
public:
    // Close may run any number of times, so destroying a backend that was closed already, or never
    // opened, does nothing more.
    ~SdlWindowBackend() override { Close(); }

    std::string name() const override {
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "sdl";
        return info.name ? info.name : "?";
    }
    bool draws() const override { return true; }

    bool Open(const WindowSettings& s, std::string& error) override {
        Close();
        IgnoreDriverAllocations(true);
        driverQuiet_ = true;
        primaryFinger = -1;
        fingersDown = 0;
        if (s.width <= 0 || s.height <= 0) {
            error = "window size " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                    " is not valid (both must be above 0)";
            return false;
        }
        SDL_SetMainReady();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start video: ") + SDL_GetError();
            return false;
        }
        ownsVideo_ = true;
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ =
            SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        if (!window_) {
            error = "cannot open a " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                    " window: " + SDL_GetError();
            return false;
        }
        if (!s.forceSoftware) {
            Uint32 rf = SDL_RENDERER_ACCELERATED | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            renderer_ = SDL_CreateRenderer(window_, -1, rf);
            if (!renderer_)
                Log::Info(std::string("render: no accelerated renderer (") + SDL_GetError() + "), using software");
        }
        if (!renderer_) renderer_ = presenter_ ? OpenFrame() : SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The software renderer blits a copy and rasterizes geometry, which sample differently,
        // and a call costs it little: it draws quad by quad.
        batching_ = !software_;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        UpdateScreenSize();
        lastTicks_ = 0;
        Log::Info("render: " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) +
                  " pixels, " + name() + (software_ ? " (software)" : ""));
        return true;
    }

    void Close() override {
        DropBatch();
        copies_.Clear();
        inLayer_ = false;
        if (renderer_) {
            if (layer_) SDL_DestroyTexture(layer_);
            layer_ = nullptr;
            for (SDL_Texture* t : textures_)
                if (t) SDL_DestroyTexture(t);
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = nullptr;
        textures_.clear();
        freeSlots_.clear();
        staleSlots_.clear();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
        if (driverQuiet_) IgnoreDriverAllocations(false);
        driverQuiet_ = false;
    }

    bool PollEvents() override {
        bool lost = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Application::Quit(); break;
                case SDL_WINDOWEVENT:
                    if (HandleWindowEvent(e)) lost = true;
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    // The textures are gone with the device: the caller makes them again, the
                    // layer is made again at its next use.
                    lost = true;
                    if (layer_) SDL_DestroyTexture(layer_);
                    layer_ = nullptr;
                    break;
                default: break;
            }
            FeedSdlEvent(e);
        }
        return lost;
    }

    float FrameSeconds() override {
        auto now = uint64_t(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
        float dt = lastTicks_ ? float(now - lastTicks_) / 1e6f : Engine::kHeadlessFrame;
        lastTicks_ = now;
        return dt;
    }

    TextureHandle CreateTexture(const Pixmap& p) override {
        if (!renderer_ || p.empty()) return {};
        // The software renderer's textures can be read (for their stretched copies).
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888,
                              software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        if (!t) {
            Log::Error(std::string("render: texture failed: ") + SDL_GetError());
            return {};
        }
        SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
            textures_[slot] = t;
        } else {
            slot = uint32_t(textures_.size());
            textures_.push_back(t);
        }
        return {slot + 1};
    }

    void DestroyTexture(TextureHandle h) override {
        SDL_Texture* t = Slot(h);
        if (!t) {  // a texture lost with its renderer: its slot is free now
            if (h && staleSlots_.erase(h.id - 1)) freeSlots_.push_back(h.id - 1);
            return;
        }
        if (t == batchTexture_) Flush();
        copies_.Forget(t);
        SDL_DestroyTexture(t);
        textures_[h.id - 1] = nullptr;
        freeSlots_.push_back(h.id - 1);
    }

    void Clear(Color c) override {
        auto ch = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        EndLowResLayer();
        Flush();
        clip_ = kNoClip;
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, ch(c.r), ch(c.g), ch(c.b), 255);
        SDL_RenderClear(renderer_);
    }

    void DrawQuad(TextureHandle h, const ScreenRect& r, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                  bool flipY) override {
        SDL_Texture* t = Slot(h);
        if (!t) return;
        if (inLayer_) {  // into the layer, at its scale
            const float reach = std::hypot(std::max(pivot.x, r.w - pivot.x), std::max(pivot.y, r.h - pivot.y));
            MarkLayer(
                rotationDeg == 0 ? r : ScreenRect{r.x + pivot.x - reach, r.y + pivot.y - reach, 2 * reach, 2 * reach});
            const float k = layerScale_;
            return DrawQuadAt(t, {r.x * k, r.y * k, r.w * k, r.h * k}, tint, rotationDeg, pivot * k, flipX, flipY);
        }
        DrawQuadAt(t, r, tint, rotationDeg, pivot, flipX, flipY);
    }

    void DrawQuadAt(SDL_Texture* t, const ScreenRect& r, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                    bool flipY) {
        // A turned or flipped quad is drawn by itself: SDL's copy turns it on the GPU, and
        // corners turned here would round some pixels differently.
        if (!batching_ || rotationDeg != 0 || flipX || flipY) {
            Flush();
            return CopyQuad(t, r, tint, rotationDeg, pivot, flipX, flipY);
        }
        // The corners as SDL's own copy makes them (clockwise from the top-left), and its two
        // triangles in the order of the strip a copy draws, so a batched quad gives exactly
        // the pixels a copy would.
        const float x[4] = {r.x, r.x + r.w, r.x + r.w, r.x};
        const float y[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
        const float u[4] = {0, 1, 1, 0};
        const float v[4] = {0, 0, 1, 1};
        const SDL_Color k = ToSdl(tint);
        StartBatch(t, 4);
        const int base = int(batchVerts_.size());
        for (int i = 0; i < 4; ++i) batchVerts_.push_back(SDL_Vertex{{x[i], y[i]}, k, {u[i], v[i]}});
        for (int i : {0, 1, 3, 3, 1, 2}) batchIndices_.push_back(base + i);
    }

    void DrawTriangles(TextureHandle h, const DrawVertex* v, int n, const int* indices, int indexCount) override {
        SDL_Texture* t = Slot(h);
        if (n <= 0) return;
        if (inLayer_ && t && n > 4 && DrawAsBox(t, v, n, indices, indexCount)) return;
        StartBatch(t, n);
        const int base = int(batchVerts_.size());
        const float k = inLayer_ ? layerScale_ : 1;
        for (int i = 0; i < n; ++i)
            batchVerts_.push_back(
                SDL_Vertex{{v[i].position.x * k, v[i].position.y * k}, ToSdl(v[i].color), {v[i].uv.x, v[i].uv.y}});
        if (inLayer_)
            for (int i = 0; i + 2 < (indexCount > 0 ? indexCount : n); i += 3) {
                auto at = [&](int k) { return v[indexCount > 0 ? indices[i + k] : i + k].position; };
                const Vector2 corners[3] = {at(0), at(1), at(2)};
                MarkPolygon(corners, 3);
            }
        // The software renderer draws a rectangle of two triangles as a copy, which cuts its
        // corners down to whole pixels one by one: neighbours sharing an edge (a nine-slice's
        // parts) could leave a seam between them. Corners on whole pixels meet exactly.
        if (software_)
            for (size_t i = size_t(base); i < batchVerts_.size(); ++i)
                batchVerts_[i].position = {std::round(batchVerts_[i].position.x),
                                           std::round(batchVerts_[i].position.y)};
        if (indexCount > 0)
            for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(base + indices[i]);
        else
            for (int i = 0; i < n; ++i) batchIndices_.push_back(base + i);
        if (!batching_) Flush();
    }

    // A picture's outline in the layer (a fan over a convex polygon, one colour, the texture
    // laid on it without turning) is drawn as the polygon's box in two triangles: in the layer
    // a pixel costs a sixteenth, a triangle as much as anywhere. Outside the outline the
    // picture is clear (the outline is a pixel wider than it), so the pixels are the same; the
    // layer's cells are marked along the polygon as ever.
    bool DrawAsBox(SDL_Texture* t, const DrawVertex* v, int n, const int* indices, int indexCount) {
        if (indexCount != 3 * (n - 2)) return false;
        for (int i = 0; i < indexCount; i += 3)
            if (indices[i] != 0 || indices[i + 1] != i / 3 + 1 || indices[i + 2] != i / 3 + 2) return false;
        // The texture's axes along the screen's: u from x alone, v from y alone.
        const Vector2 p0 = v[0].position, t0 = v[0].uv;
        float su = 0, sv = 0;
        for (int i = 1; i < n && (su == 0 || sv == 0); ++i) {
            if (su == 0 && v[i].position.x != p0.x) su = (v[i].uv.x - t0.x) / (v[i].position.x - p0.x);
            if (sv == 0 && v[i].position.y != p0.y) sv = (v[i].uv.y - t0.y) / (v[i].position.y - p0.y);
        }
        if (su == 0 || sv == 0) return false;
        float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
        for (int i = 0; i < n; ++i) {
            const DrawVertex& d = v[i];
            if (!(d.color == v[0].color) || std::fabs(t0.x + (d.position.x - p0.x) * su - d.uv.x) > 1e-4f ||
                std::fabs(t0.y + (d.position.y - p0.y) * sv - d.uv.y) > 1e-4f)
                return false;
            x0 = std::min(x0, d.position.x), x1 = std::max(x1, d.position.x);
            y0 = std::min(y0, d.position.y), y1 = std::max(y1, d.position.y);
        }
        corners_.clear();
        for (int i = 0; i < n; ++i) corners_.push_back(v[i].position);
        MarkPolygon(corners_.data(), n);
        StartBatch(t, 4);
        const int base = int(batchVerts_.size());
        const float k = layerScale_;
        const SDL_Color c = ToSdl(v[0].color);
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            batchVerts_.push_back(SDL_Vertex{{x * k, y * k}, c, {t0.x + (x - p0.x) * su, t0.y + (y - p0.y) * sv}});
        for (int i : {0, 1, 3, 3, 1, 2}) batchIndices_.push_back(base + i);
        if (!batching_) Flush();
        return true;
    }

    void SetClip(const ClipRect* c) override {
        EndLowResLayer();
        Flush();
        clip_ = kNoClip;
        if (!c) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        SDL_Rect r{c->x, c->y, c->w, c->h};
        clip_ = r;
        SDL_RenderSetClipRect(renderer_, &r);
    }

    bool DrawsOutlines() const override { return renderer_ && !software_; }

    bool BeginLowResLayer(int divisor) override {
        if (!renderer_ || software_ || !layerAllowed_ || divisor < 2 || inLayer_) return false;
        Flush();
        const int w = Screen::width(), h = Screen::height();
        const int lw = (w + divisor - 1) / divisor, lh = (h + divisor - 1) / divisor;
        if (!layer_ || lw != layerW_ || lh != layerH_) {
            if (layer_) SDL_DestroyTexture(layer_);
            layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, lw, lh);
            // What the layer holds is premultiplied (blending onto clear pixels makes it so).
            const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            if (layer_ && (SDL_SetTextureBlendMode(layer_, premultiplied) != 0 ||
                           SDL_SetTextureScaleMode(layer_, SDL_ScaleModeLinear) != 0)) {
                SDL_DestroyTexture(layer_);
                layer_ = nullptr;
            }
            if (!layer_) return false;
            layerW_ = lw, layerH_ = lh;
        }
        if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        layerDivisor_ = divisor;
        layerScale_ = 1.0f / float(divisor);
        cellsW_ = (w + kLayerCell - 1) / kLayerCell, cellsH_ = (h + kLayerCell - 1) / kLayerCell;
        occupied_.assign(size_t(cellsW_) * size_t(cellsH_), 0);
        inLayer_ = true;
        return true;
    }

    void EndLowResLayer() override {
        if (!inLayer_) return;
        Flush();
        inLayer_ = false;
        SDL_SetRenderTarget(renderer_, nullptr);
        ApplyClip();
        // The layer over the cells something was drawn in as few rectangles as the rows give:
        // each row's runs of them, a run going on down the rows below that have the same run.
        // Tall rectangles leave the rasterizer whole tiles to fill, not thin strips; one call.
        const int w = Screen::width(), h = Screen::height();
        const float u = 1.0f / float(layerW_ * layerDivisor_), v = 1.0f / float(layerH_ * layerDivisor_);
        const SDL_Color white{255, 255, 255, 255};
        double area = 0;
        auto quad = [&](int cx0, int cx1, int cy0, int cy1) {
            const float x0 = float(cx0 * kLayerCell), x1 = float(std::min(cx1 * kLayerCell, w));
            const float y0 = float(cy0 * kLayerCell), y1 = float(std::min(cy1 * kLayerCell, h));
            StartBatch(layer_, 4);
            const int base = int(batchVerts_.size());
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
                batchVerts_.push_back(SDL_Vertex{{x, y}, white, {x * u, y * v}});
            for (int i : {0, 1, 3, 3, 1, 2}) batchIndices_.push_back(base + i);
            area += double(x1 - x0) * double(y1 - y0);
        };
        auto cell = [&](int cx, int cy) { return occupied_[size_t(cy * cellsW_ + cx)] != 0; };
        for (int cy = 0; cy < cellsH_; ++cy)
            for (int cx = 0; cx < cellsW_;) {
                if (!cell(cx, cy)) {
                    ++cx;
                    continue;
                }
                const int start = cx;
                while (cx < cellsW_ && cell(cx, cy)) ++cx;
                // The same run on the rows below (bounded by free cells or the edge on both
                // sides), cleared as it is taken.
                auto sameRun = [&](int y) {
                    if ((start > 0 && cell(start - 1, y)) || (cx < cellsW_ && cell(cx, y))) return false;
                    for (int x = start; x < cx; ++x)
                        if (!cell(x, y)) return false;
                    return true;
                };
                int end = cy + 1;
                for (; end < cellsH_ && sameRun(end); ++end)
                    std::fill_n(occupied_.begin() + ptrdiff_t(end * cellsW_ + start), cx - start, uint8_t(0));
                quad(start, cx, cy, end);
            }
        Flush();
        Draw::GetStats().pixels += area;
    }

    void Present() override {
        EndLowResLayer();
        Flush();
        if (software_) copies_.EndFrame();
        if (!frame_) return SDL_RenderPresent(renderer_);
        SDL_RenderFlush(renderer_);
        if (!presenter_) return;
        std::vector<ClipRect> parts;
        for (const ClipRect& p : presentedParts_.value_or(std::vector<ClipRect>{{0, 0, frame_->w, frame_->h}})) {
            const SDL_Rect all{0, 0, frame_->w, frame_->h}, want{p.x, p.y, p.w, p.h};
            SDL_Rect in;
            if (!SDL_IntersectRect(&all, &want, &in)) continue;
            MakeOpaque(frame_, in);  // the X byte, as alpha
            parts.push_back({in.x, in.y, in.w, in.h});
        }
        presentedParts_.reset();
        presenter_(static_cast<const uint8_t*>(frame_->pixels), frame_->w, frame_->h, frame_->pitch, parts);
    }

    Vector2 OutputSize() const override {
        int w = 0, h = 0;
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
        return {float(w), float(h)};
    }

    bool ReadPixels(Pixmap& out, std::string& error) override {
        EndLowResLayer();
        Flush();
        int w = Screen::width(), h = Screen::height();
        out.width = w;
        out.height = h;
        out.pixels.assign(size_t(w) * size_t(h), 0);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(), w * 4) != 0) {
            error = std::string("cannot read the frame back: ") + SDL_GetError();
            return false;
        }
        // The back buffer's alpha is not always meaningful: the picture is opaque.
        for (uint32_t& px : out.pixels) px |= 0xFFu;
        return true;
    }

    bool OpenLink(const std::string& url) override { return OpenLinkWithDesktop(url); }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    void SetBatching(bool on) {
        Flush();
        batching_ = on && !software_;
    }
    void SetLowResLayer(bool on) {
        EndLowResLayer();
        layerAllowed_ = on;
    }
    void SetPresenter(SoftwareFramePresenter p) { presenter_ = std::move(p); }
    void SetPresentedParts(std::vector<ClipRect> parts) { presentedParts_ = std::move(parts); }
    // Fills r of the software frame with c, opaque, after what is queued before it.
    void ClearPart(Color c, const ClipRect& r) {
        if (!frame_) return;
        Flush();
        SDL_RenderFlush(renderer_);
        const SDL_Color k = ToSdl(c);
        const SDL_Rect part{r.x, r.y, r.w, r.h};
        // The surface keeps the clip of SDL's last draw: put back after, as SDL left it.
        SDL_Rect kept;
        SDL_GetClipRect(frame_, &kept);
        SDL_SetClipRect(frame_, nullptr);
        SDL_FillRect(frame_, &part, SDL_MapRGB(frame_->format, k.r, k.g, k.b) | 0xFF000000u);
        SDL_SetClipRect(frame_, &kept);
    }

    // Hands the batch to the renderer as one geometry call.
    void Flush() {
        if (batchIndices_.empty()) return DropBatch();
        if (software_ && batchTexture_) return FlushSoftware();
        if (batchTexture_) {  // the software renderer tints geometry by the texture's own tint too
            SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture_, 255);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, batchVerts_.data(), int(batchVerts_.size()), batchIndices_.data(),
                           int(batchIndices_.size()));
        ++Draw::GetStats().drawCalls;
        DropBatch();
    }

private:
    // A draw with texture t joins the batch, which is sent first when it holds another
    // texture or would outgrow what one call takes.
    void StartBatch(SDL_Texture* t, int vertices) {
        if (t != batchTexture_ || batchVerts_.size() + size_t(vertices) > kBatchVertices) Flush();
        batchTexture_ = t;
    }
    void DropBatch() {
        batchVerts_.clear();
        batchIndices_.clear();
        batchTexture_ = nullptr;
    }

    // The software renderer's triangles: rectangles of the texture (a quad's, a nine-slice's
    // parts) are copies (stretched once, see StretchedCopies), the rest SDL's geometry.
    void FlushSoftware() {
        SDL_Texture* t = batchTexture_;
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        std::vector<int>& rest = softwareRest_;
        rest.clear();
        auto drawRest = [&] {
            if (rest.empty()) return;
            SDL_SetTextureColorMod(t, 255, 255, 255);  // geometry is tinted by the texture's tint too
            SDL_SetTextureAlphaMod(t, 255);
            SDL_RenderGeometry(renderer_, t, batchVerts_.data(), int(batchVerts_.size()), rest.data(),
                               int(rest.size()));
            ++Draw::GetStats().drawCalls;
            rest.clear();
        };
        const int n = int(batchIndices_.size());
        int i = 0;
        for (; i + 6 <= n; i += 6) {
            const int* six = batchIndices_.data() + i;
            SDL_FRect rect;
            SDL_FPoint uv0{}, uv1{};
            if (AsRectangle(batchVerts_.data(), six, rect, uv0, uv1)) {
                // The texture part as SDL's software geometry takes it.
                SDL_Rect part{int(uv0.x * float(tw)), int(uv0.y * float(th)), 0, 0};
                part.w = int(uv1.x * float(tw) - float(part.x));
                part.h = int(uv1.y * float(th) - float(part.y));
                if (part.w > 0 && part.h > 0) {
                    drawRest();
                    CopyPart(t, &part, rect, batchVerts_[size_t(six[0])].color);
                    continue;
                }
            }
            rest.insert(rest.end(), six, six + 6);
        }
        rest.insert(rest.end(), batchIndices_.begin() + i, batchIndices_.end());
        drawRest();
        DropBatch();
    }

    // The software renderer's copy of `part` of t (nullptr: all of it) onto dst (whole pixels),
    // through its stretched copy when drawn at another size.
    void CopyPart(SDL_Texture* t, const SDL_Rect* part, const SDL_FRect& dst, SDL_Color k) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const SDL_Rect p = part ? *part : SDL_Rect{0, 0, tw, th};
        const int w = int(dst.w), h = int(dst.h);
        if (w <= 0 || h <= 0) return;
        SDL_Texture* use = t;
        SDL_Rect from = p;
        if (p.w != w || p.h != h)
            if (SDL_Texture* copy = copies_.For(renderer_, t, p, w, h)) use = copy, part = nullptr, from = {0, 0, w, h};
        ++Draw::GetStats().drawCalls;
        // Into a frame of its own, a 1:1 copy is blended here (after what SDL still has queued).
        void* pixels = nullptr;
        int pitch = 0;
        if (frame_ && from.w == w && from.h == h && SDL_LockTexture(use, nullptr, &pixels, &pitch) == 0) {
            SDL_RenderFlush(renderer_);
            BlendOnto(frame_, clip_, static_cast<const uint8_t*>(pixels) + from.y * pitch + from.x * 4, pitch,
                      int(dst.x), int(dst.y), w, h, k);
            SDL_UnlockTexture(use);
            return;
        }
        SDL_SetTextureColorMod(use, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(use, k.a);
        SDL_RenderCopyF(renderer_, use, part, &dst);
    }

    // One quad by itself through SDL's copy (with batching off: the reference the batch matches).
    void CopyQuad(SDL_Texture* t, const ScreenRect& r, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                  bool flipY) {
        SDL_Color k = ToSdl(tint);
        SDL_SetTextureColorMod(t, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t, k.a);
        SDL_FRect dst{r.x, r.y, r.w, r.h};
        if (software_) {  // its copy cuts each position and size down to whole pixels by itself
            dst.x = std::round(r.x), dst.y = std::round(r.y);
            dst.w = std::round(r.x + r.w) - dst.x, dst.h = std::round(r.y + r.h) - dst.y;
        }
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (software_ && rotationDeg == 0 && flip == 0) return CopyPart(t, nullptr, dst, k);
        if (rotationDeg == 0 && flip == 0) {
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        } else {
            SDL_FPoint centre{pivot.x, pivot.y};
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -double(rotationDeg), &centre, SDL_RendererFlip(flip));
        }
        ++Draw::GetStats().drawCalls;
    }

    // The clip set, put back after the layer.
    void ApplyClip() { SDL_RenderSetClipRect(renderer_, SDL_RectEquals(&clip_, &kNoClip) ? nullptr : &clip_); }

    // The layer's cells under a box in output pixels, widened by a layer pixel: scaled up, a
    // screen pixel reads the layer pixels beside its own.
    void MarkLayer(const ScreenRect& r) {
        const float pad = float(layerDivisor_);
        const int x0 = std::max(0, int(std::floor((r.x - pad) / kLayerCell)));
        const int y0 = std::max(0, int(std::floor((r.y - pad) / kLayerCell)));
        const int x1 = std::min(cellsW_ - 1, int(std::floor((r.x + r.w + pad) / kLayerCell)));
        const int y1 = std::min(cellsH_ - 1, int(std::floor((r.y + r.h + pad) / kLayerCell)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) occupied_[size_t(y * cellsW_ + x)] = 1;
    }

    // The same for a convex polygon (corners in order; a triangle), row of cells by row: only
    // the cells beside its own part of each row (a round glow's outline marks no square's
    // corners).
    void MarkPolygon(const Vector2* corners, int n) {
        const float pad = float(layerDivisor_);
        float top = corners[0].y, bottom = corners[0].y;
        for (int i = 1; i < n; ++i) top = std::min(top, corners[i].y), bottom = std::max(bottom, corners[i].y);
        const int y0 = std::max(0, int(std::floor((top - pad) / kLayerCell)));
        const int y1 = std::min(cellsH_ - 1, int(std::floor((bottom + pad) / kLayerCell)));
        for (int y = y0; y <= y1; ++y) {
            // The polygon's x extent over the row's band, widened by the pad both ways.
            const float lo = float(y * kLayerCell) - pad, hi = float((y + 1) * kLayerCell) + pad;
            float left = 1e9f, right = -1e9f;
            for (int e = 0; e < n; ++e) {
                const Vector2 p = corners[e], q = corners[(e + 1) % n];
                if (p.y >= lo && p.y <= hi) left = std::min(left, p.x), right = std::max(right, p.x);
                for (float edge : {lo, hi})
                    if ((p.y - edge) * (q.y - edge) < 0) {
                        const float x = p.x + (q.x - p.x) * (edge - p.y) / (q.y - p.y);
                        left = std::min(left, x), right = std::max(right, x);
                    }
            }
            if (left > right) continue;
            const int x0 = std::max(0, int(std::floor((left - pad) / kLayerCell)));
            const int x1 = std::min(cellsW_ - 1, int(std::floor((right + pad) / kLayerCell)));
            for (int x = x0; x <= x1; ++x) occupied_[size_t(y * cellsW_ + x)] = 1;
        }
    }

    // Gives nullptr for the zero handle, an id past the list and a freed slot, so callers need a
    // single check.
    SDL_Texture* Slot(TextureHandle h) const { return h && h.id <= textures_.size() ? textures_[h.id - 1] : nullptr; }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        // A failed query or an empty output leaves the last good size in place, so Screen doesn't
        // become zero through here.
        if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) Screen::SetSize(w, h);
    }

    // The software renderer over a frame of the window's size in pixels (opaque RGBA bytes).
    SDL_Renderer* OpenFrame() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        // XBGR8888 is R, G, B bytes in memory as the presenter wants them, and SDL has blitters
        // of its own for it (for ABGR8888 it blends through a generic one, several times slower);
        // the fourth byte is made opaque at Present.
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_XBGR8888);
        if (!frame_) return nullptr;
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame_);
        if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);  // as Open sets it
        return r;
    }

    // A frame that no longer has the window's size is made anew with its renderer; the
    // textures go with the old one (their handles stay taken until destroyed, drawing
    // nothing). True when that happened: the caller makes the textures again.
    bool FitFrame() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (!frame_ || (frame_->w == std::max(w, 1) && frame_->h == std::max(h, 1))) return false;
        DropBatch();
        copies_.Clear();
        for (size_t i = 0; i < textures_.size(); ++i)
            if (textures_[i]) {
                SDL_DestroyTexture(textures_[i]);
                textures_[i] = nullptr;
                staleSlots_.insert(uint32_t(i));
            }
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(frame_);
        frame_ = nullptr;
        renderer_ = OpenFrame();
        if (!renderer_) Log::Error(std::string("render: no software frame of the new size: ") + SDL_GetError());
        return true;
    }

    bool HandleWindowEvent(const SDL_Event& e) {
        bool lost = false;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocus(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                lost = FitFrame();
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
            default: break;
        }
        return lost;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SoftwareFramePresenter presenter_;                     // set: the software renderer draws into frame_
    std::optional<std::vector<ClipRect>> presentedParts_;  // what the next Present hands on (none: all)
    SDL_Surface* frame_ = nullptr;
    static constexpr SDL_Rect kNoClip{0, 0, 1 << 20, 1 << 20};
    SDL_Rect clip_ = kNoClip;  // as the renderer has it, for what is blended into frame_ here
    bool software_ = false;
    bool ownsVideo_ = false;
    bool driverQuiet_ = false;
    uint64_t lastTicks_ = 0;
    std::vector<SDL_Texture*> textures_;  // by handle id - 1; nullptr in a free slot
    std::vector<uint32_t> freeSlots_;
    std::unordered_set<uint32_t> staleSlots_;  // lost with a renderer, not yet destroyed
    StretchedCopies copies_;                   // the software renderer's
    std::vector<int> softwareRest_;            // FlushSoftware's triangles that are no rectangle
    // Draws in a row with one texture (or none), sent as one call: thousands of balls cost
    // one draw, not one each.
    static constexpr size_t kBatchVertices = 1 << 16;
    bool batching_ = true;
    // The low-resolution layer: its texture, size, scale, and which cells of kLayerCell output
    // pixels something was drawn in (only those are blended back).
    static constexpr int kLayerCell = 8;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0, layerDivisor_ = 1, cellsW_ = 0, cellsH_ = 0;
    float layerScale_ = 1;
    bool inLayer_ = false, layerAllowed_ = true;
    std::vector<uint8_t> occupied_;
    std::vector<Vector2> corners_;  // DrawAsBox's polygon
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIndices_;
};

}  // namespace

std::unique_ptr<WindowBackend> MakeSdlWindowBackend() { return std::make_unique<SdlWindowBackend>(); }

SDL_Window* SdlWindowOf(WindowBackend& b) {
    auto* sdl = dynamic_cast<SdlWindowBackend*>(&b);
    return sdl ? sdl->window() : nullptr;
}
SDL_Renderer* SdlRendererOf(WindowBackend& b) {
    auto* sdl = dynamic_cast<SdlWindowBackend*>(&b);
    if (!sdl) return nullptr;
    sdl->Flush();
    return sdl->renderer();
}
void SetSdlBatching(WindowBackend& b, bool on) {
    if (auto* sdl = dynamic_cast<SdlWindowBackend*>(&b)) sdl->SetBatching(on);
}
void SetSdlLowResLayer(WindowBackend& b, bool on) {
    if (auto* sdl = dynamic_cast<SdlWindowBackend*>(&b)) sdl->SetLowResLayer(on);
}
void SetSdlSoftwareFrame(WindowBackend& b, SoftwareFramePresenter present) {
    if (auto* sdl = dynamic_cast<SdlWindowBackend*>(&b)) sdl->SetPresenter(std::move(present));
}
void SetSdlPresentedParts(WindowBackend& b, std::vector<ClipRect> parts) {
    if (auto* sdl = dynamic_cast<SdlWindowBackend*>(&b)) sdl->SetPresentedParts(std::move(parts));
}
void ClearSdlFramePart(WindowBackend& b, Color c, const ClipRect& part) {
    if (auto* sdl = dynamic_cast<SdlWindowBackend*>(&b)) sdl->ClearPart(c, part);
}

void FeedSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events below carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                                 ToScreen(e.button.windowID, float(e.button.x), float(e.button.y), false));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({flip * float(e.wheel.x), flip * float(e.wheel.y)});
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Input::InjectPointerMove(ToScreen(e.motion.windowID, float(e.motion.x), float(e.motion.y), false));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vector2 px = ToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            int64_t id = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                ++fingersDown;
                Input::InjectTouchCount(fingersDown);
                if (primaryFinger < 0) {
                    primaryFinger = id;
                    Input::InjectPointerDown(px);
                }
            } else if (e.type == SDL_FINGERUP) {
                if (fingersDown > 0) --fingersDown;
                Input::InjectTouchCount(fingersDown);
                if (id == primaryFinger) {
                    primaryFinger = -1;
                    Input::InjectPointerUp(px);
                }
            } else if (id == primaryFinger) {
                Input::InjectPointerMove(px);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            KeyCode k = FromSdl(e.key.keysym.sym);
            if (k == KeyCode::None && e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) k = KeyCode::Escape;
            if (k == KeyCode::None) return;
            if (e.type == SDL_KEYDOWN)
                Input::InjectKeyDown(k);
            else
                Input::InjectKeyUp(k);
            return;
        }
        default: return;
    }
}
