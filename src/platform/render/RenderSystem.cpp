// The render system: events in, then each frame the world sorted for drawing, the overlay
// (the UI) and present; screenshots read the frame back before present. What a platform
// does for each of these is its window backend's business.
#include "platform/render/RenderSystem.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Draw.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprites.h"

namespace {
RenderSystem* instance = nullptr;
const auto processStart = std::chrono::steady_clock::now();  // near enough: before main

// When the first frame in a window was shown: after how long, and on the steady clock too, so
// a program that started this one can time the start from its own clock.
void LogFirstPresent() {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    char line[128];
    std::snprintf(line, sizeof line, "render: first frame presented %.1f ms after start (steady clock %.6f s)",
                  duration<double, std::milli>(now - processStart).count(),
                  duration<double>(now.time_since_epoch()).count());
    Log::Info(line);
}

bool OpenLink(const std::string& url) {
    RenderSystem* rs = RenderSystem::Instance();
    return rs && rs->backend().OpenLink(url);
}

// A window: the page's canvas in the WebAssembly build, an SDL window elsewhere.
std::unique_ptr<WindowBackend> MakeWindowBackend() {
#ifdef __EMSCRIPTEN__
    return MakeBrowserWindowBackend();
#else
    return MakeSdlWindowBackend();
#endif
}
}  // namespace

RenderSystem* RenderSystem::Instance() { return instance; }

RenderSystem::RenderSystem() : RenderSystem(MakeHeadlessWindowBackend(), WindowSettings{}) {}

RenderSystem::RenderSystem(const WindowSettings& settings) : RenderSystem(MakeWindowBackend(), settings) {}

RenderSystem::RenderSystem(std::unique_ptr<WindowBackend> backend, const WindowSettings& settings)
    : backend_(std::move(backend)) {
    Open(settings);
    instance = this;
    Application::linkOpener = OpenLink;
}

RenderSystem::~RenderSystem() {
    Sprites::ReleaseTextures();
    Draw::Bind(nullptr);
    Draw::ReleaseCaches();
    backend_->Close();
    if (instance == this) {
        instance = nullptr;
        Application::linkOpener = nullptr;
    }
}

void RenderSystem::Open(const WindowSettings& settings) {
    std::string error;
    if (!backend_->Open(settings, error)) {
        backend_->Close();
        throw std::runtime_error(error);
    }
    // A backend that draws nothing gets no textures: the pictures stay records with a size.
    if (backend_->draws()) MakeTextures();
}

void RenderSystem::MakeTextures() {
    Draw::Bind(nullptr);
    Draw::Bind(backend_.get());
    Sprites::CreateTextures(backend_.get());
}

void RenderSystem::Input() {
    if (backend_->PollEvents() && backend_->draws()) MakeTextures();
}

namespace {
WorldView ViewOf(const Camera& cam) {
    WorldView view;
    Vector3 p = cam.transform->position();
    view.center = {p.x, p.y};
    view.pixelsPerUnit = cam.pixelsPerUnit();
    view.screenSize = {float(Screen::width()), float(Screen::height())};
    view.shift = cam.PixelRect().center() - view.screenSize * 0.5f;
    return view;
}
}  // namespace

void RenderSystem::DrawFrame() {
    Camera* cam = Camera::main();
    backend_->Clear(cam ? cam->backgroundColor() : Color(0, 0, 0));
    if (cam) {
        // Every renderer in drawing order, the soft ones into the low-resolution layer.
        auto drawAll = [](const WorldView& view) {
            for (const Renderer::Drawn& d : Renderer::SortedForDrawing()) {
                Draw::SetLowResolution(d.renderer->partLowResolution(d.part()));
                d.renderer->RenderPart(view, d.part());
            }
            Draw::SetLowResolution(false);
        };
        drawAll(ViewOf(*cam));
        // Insets over it, each over its own background and inside its part of the screen.
        for (Camera* inset : Camera::Live()) {
            if (inset == cam || !inset->inset()) continue;
            ScreenRect part = inset->PixelRect();
            Draw::PushClip(part);
            Draw::Quad(nullptr, part, inset->backgroundColor());
            drawAll(ViewOf(*inset));
            Draw::PopClip();
        }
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
    Pixmap frame;
    if (backend_->ReadPixels(frame, error)) WritePng(frame, path, error);
    if (error.empty())
        Log::Info("screenshot: wrote " + path);
    else
        Log::Error("screenshot '" + path + "': " + error);
    if (done) done(error.empty(), error);
}

void RenderSystem::Render() {
    // Sorting and posing the renderers only feeds pixels: a backend that shows none skips it.
    if (backend_->draws()) {
        Draw::BeginFrame();
        DrawFrame();
    }
    if (screenshotPending()) TakeScreenshot();
    if (watch_ && backend_->draws()) {
        std::string error;
        if (backend_->ReadPixels(watched_, error))
            watch_(watched_);
        else
            Log::Error("frame watch: " + error);
    }
    backend_->Present();
    if (!presented_ && backend_->draws()) {
        presented_ = true;
        LogFirstPresent();
    }
}
