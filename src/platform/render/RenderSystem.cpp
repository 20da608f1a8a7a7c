// The render system: a window with an SDL renderer, or nothing at all in headless runs.
// It pumps the window's events (it owns the window), draws the world sorted for drawing,
// then the overlay (the UI), then presents; screenshots read the frame back before present.
#define SDL_MAIN_HANDLED
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <algorithm>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Draw.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprites.h"

namespace {
RenderSystem* instance = nullptr;
}

RenderSystem* RenderSystem::Instance() { return instance; }

RenderSystem::RenderSystem() { instance = this; }

RenderSystem::RenderSystem(const WindowSettings& settings) {
    Open(settings);
    instance = this;
}

RenderSystem::~RenderSystem() {
    Close();
    if (instance == this) instance = nullptr;
}

namespace {
// The video drivers (Mesa, EGL, X11) keep allocations for the life of the process and are
// unloaded without freeing them; the leak checker of the sanitizer build looks away while
// a window is open. Headless runs, where the game's own code is tested, stay checked.
void IgnoreDriverAllocations(bool on) {
#if defined(__SANITIZE_ADDRESS__)
    if (on) __lsan_disable();
    else __lsan_enable();
#else
    (void)on;
#endif
}
}  // namespace

void RenderSystem::Open(const WindowSettings& s) {
    IgnoreDriverAllocations(true);
    driverQuiet_ = true;
    if (s.width <= 0 || s.height <= 0)
        throw std::runtime_error("window size " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                                 " is not valid (both must be above 0)");
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        Close();
        throw std::runtime_error("cannot open a " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                                 " window: " + why);
    }
    if (!s.forceSoftware) {
        Uint32 rf = SDL_RENDERER_ACCELERATED | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rf);
        if (!renderer_) Log::Info(std::string("render: no accelerated renderer (") + SDL_GetError() + "), using software");
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::string why = SDL_GetError();
        Close();
        throw std::runtime_error("cannot create a renderer: " + why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateScreenSize();
    Draw::Bind(renderer_);
    Sprites::CreateTextures(renderer_);
    Log::Info("render: " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) + " pixels, " +
              rendererName() + (software_ ? " (software)" : ""));
}

void RenderSystem::Close() {
    if (renderer_) {
        Sprites::ReleaseTextures();
        Draw::Bind(nullptr);
        Draw::ReleaseCaches();
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
    if (driverQuiet_) IgnoreDriverAllocations(false);
    driverQuiet_ = false;
}

std::string RenderSystem::rendererName() const {
    if (!renderer_) return "headless";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.name ? info.name : "?";
}

int RenderSystem::windowWidth() const {
    if (!window_) return Screen::width();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int RenderSystem::windowHeight() const {
    if (!window_) return Screen::height();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

Vector2 RenderSystem::pixelScale() const {
    int ww = windowWidth(), wh = windowHeight();
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {float(Screen::width()) / float(ww), float(Screen::height()) / float(wh)};
}

Vector2 RenderSystem::WindowToPixels(Vector2 p) const {
    Vector2 k = pixelScale();
    return {p.x * k.x, p.y * k.y};
}

void RenderSystem::SetFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("render: fullscreen switch failed: ") + SDL_GetError());
    UpdateScreenSize();
}

bool RenderSystem::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void RenderSystem::UpdateScreenSize() {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) Screen::SetSize(w, h);
}

void RenderSystem::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocus(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        default: break;
    }
}

void RenderSystem::Input() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures are gone with the device: make them again.
                Draw::Bind(nullptr);
                Draw::Bind(renderer_);
                Sprites::CreateTextures(renderer_);
                break;
            default: break;
        }
        if (events_) events_(e);
    }
}

void RenderSystem::DrawFrame() {
    if (!renderer_) return;
    Camera* cam = Camera::main();
    SDL_Color bg{0, 0, 0, 255};
    if (cam) {
        Color c = cam->backgroundColor();
        auto ch = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        bg = {ch(c.r), ch(c.g), ch(c.b), 255};
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    if (cam) {
        WorldView view;
        Vector3 p = cam->transform->position();
        view.center = {p.x, p.y};
        view.pixelsPerUnit = cam->pixelsPerUnit();
        view.screenSize = {float(Screen::width()), float(Screen::height())};
        for (Renderer* r : Renderer::SortedForDrawing()) r->Render(view);
    }
    if (overlay_) overlay_();
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool, const std::string&)> done) {
    if (path.empty()) {
        Log::Error("screenshot: no file name given");
        if (done) done(false, "no file name given");
        return;
    }
    shotPath_ = std::move(path);
    shotDone_ = std::move(done);
}

void RenderSystem::TakeScreenshot() {
    std::string path = std::move(shotPath_);
    auto done = std::move(shotDone_);
    shotPath_.clear();
    shotDone_ = nullptr;
    std::string error;
    if (!renderer_) {
        error = "no window in a headless run";
    } else {
        int w = Screen::width(), h = Screen::height();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) {
            error = std::string("no memory for the picture: ") + SDL_GetError();
        } else {
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
                error = std::string("cannot read the frame back: ") + SDL_GetError();
            } else {
                // The back buffer's alpha is not always meaningful: the picture is opaque.
                for (int y = 0; y < h; ++y) {
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
                    for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
                }
#ifdef __EMSCRIPTEN__
                error = "the browser build writes no PNG files; capture the page instead";
#else
                if (IMG_SavePNG(shot, path.c_str()) != 0) error = std::string("cannot write it: ") + IMG_GetError();
#endif
            }
            SDL_FreeSurface(shot);
        }
    }
    if (error.empty())
        Log::Info("screenshot: wrote " + path);
    else
        Log::Error("screenshot '" + path + "': " + error);
    if (done) done(error.empty(), error);
}

void RenderSystem::Render() {
    if (!renderer_) {
        if (screenshotPending()) TakeScreenshot();
        return;
    }
    Draw::BeginFrame();
    DrawFrame();
    if (screenshotPending()) TakeScreenshot();
    SDL_RenderPresent(renderer_);
}
