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
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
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

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// --- input ---------------------------------------------------------------------------------

// The finger that drives the pointer and how many fingers are down.
int64_t primaryFinger = -1;
int fingersDown = 0;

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
// screen is the renderer's output, which is larger on a high-density display.
Vector2 ToScreen(uint32_t windowId, float x, float y, bool normalized) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) return {x, y};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(w);
    if (!r || SDL_GetRendererOutputSize(r, &ow, &oh) != 0) ow = ww, oh = wh;
    if (normalized) return {x * float(ow), y * float(oh)};
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(ow) / float(ww), y * float(oh) / float(wh)};
}

// --- the backend ---------------------------------------------------------------------------

class SdlWindowBackend final : public WindowBackend {
public:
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
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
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
        if (renderer_) {
            for (SDL_Texture* t : textures_)
                if (t) SDL_DestroyTexture(t);
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        textures_.clear();
        freeSlots_.clear();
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
                case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    // The textures are gone with the device: the caller makes them again.
                    lost = true;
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
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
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
        if (!t) return;
        if (t == batchTexture_) Flush();
        SDL_DestroyTexture(t);
        textures_[h.id - 1] = nullptr;
        freeSlots_.push_back(h.id - 1);
    }

    void Clear(Color c) override {
        auto ch = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        Flush();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, ch(c.r), ch(c.g), ch(c.b), 255);
        SDL_RenderClear(renderer_);
    }

    void DrawQuad(TextureHandle h, const ScreenRect& r, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                  bool flipY) override {
        SDL_Texture* t = Slot(h);
        if (!t) return;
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
        StartBatch(t, n);
        const int base = int(batchVerts_.size());
        for (int i = 0; i < n; ++i)
            batchVerts_.push_back(
                SDL_Vertex{{v[i].position.x, v[i].position.y}, ToSdl(v[i].color), {v[i].uv.x, v[i].uv.y}});
        if (indexCount > 0)
            for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(base + indices[i]);
        else
            for (int i = 0; i < n; ++i) batchIndices_.push_back(base + i);
        if (!batching_) Flush();
    }

    void SetClip(const ClipRect* c) override {
        Flush();
        if (!c) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        SDL_Rect r{c->x, c->y, c->w, c->h};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    void Present() override {
        Flush();
        SDL_RenderPresent(renderer_);
    }

    Vector2 OutputSize() const override {
        int w = 0, h = 0;
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
        return {float(w), float(h)};
    }

    bool ReadPixels(Pixmap& out, std::string& error) override {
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

    // Hands the batch to the renderer as one geometry call.
    void Flush() {
        if (batchIndices_.empty()) return DropBatch();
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

    // One quad by itself through SDL's copy (with batching off: the reference the batch matches).
    void CopyQuad(SDL_Texture* t, const ScreenRect& r, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                  bool flipY) {
        SDL_Color k = ToSdl(tint);
        SDL_SetTextureColorMod(t, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t, k.a);
        SDL_FRect dst{r.x, r.y, r.w, r.h};
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (rotationDeg == 0 && flip == 0) {
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        } else {
            SDL_FPoint centre{pivot.x, pivot.y};
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -double(rotationDeg), &centre, SDL_RendererFlip(flip));
        }
        ++Draw::GetStats().drawCalls;
    }

    SDL_Texture* Slot(TextureHandle h) const { return h && h.id <= textures_.size() ? textures_[h.id - 1] : nullptr; }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) Screen::SetSize(w, h);
    }

    void HandleWindowEvent(const SDL_Event& e) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocus(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
            case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool ownsVideo_ = false;
    bool driverQuiet_ = false;
    uint64_t lastTicks_ = 0;
    std::vector<SDL_Texture*> textures_;  // by handle id - 1; nullptr in a free slot
    std::vector<uint32_t> freeSlots_;
    // Draws in a row with one texture (or none), sent as one call: thousands of balls cost
    // one draw, not one each.
    static constexpr size_t kBatchVertices = 1 << 16;
    bool batching_ = true;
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
