#pragma once
// The render system: draws the world at step 5 of the frame through its window backend
// (WindowBackend.h: SDL, or headless, which draws nothing), and pumps the backend's events
// at step 1.
//
// Screen pixels are the renderer's output pixels, origin top-left, y down.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/WindowBackend.h"

class RenderSystem final : public EngineSystem {
public:
    // Headless.
    RenderSystem();
    // Opens an SDL window; throws std::runtime_error naming what failed (SDL's message).
    explicit RenderSystem(const WindowSettings& settings);
    // Any backend, opened here with `settings`; throws as above.
    RenderSystem(std::unique_ptr<WindowBackend> backend, const WindowSettings& settings);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Instance();  // the last one made and not yet gone

    WindowBackend& backend() const { return *backend_; }
    bool headless() const { return !backend_->draws(); }
    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    // Seconds the coming frame covers, by the backend's clock.
    float FrameSeconds() { return backend_->FrameSeconds(); }

    // Drawn after the world, before present (the UI's canvas registers here).
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    // Writes the next drawn frame to `path` as PNG. `done` (optional) hears the outcome;
    // failures are logged with the path and reason. Headless runs fail at the next frame.
    void RequestScreenshot(std::string path, std::function<void(bool ok, const std::string& error)> done = {});
    bool screenshotPending() const { return !shotPath_.empty(); }
    // Hands every drawn frame's pixels (RGBA, red in the high byte) to `watch` before it is
    // shown, until set to nothing: a test looks at a run frame by frame.
    void WatchFrames(std::function<void(const Pixmap&)> watch) { watch_ = std::move(watch); }

    // Frame hooks.
    void Input() override;
    void Render() override;

    // Draws the world and the overlay through the backend without presenting (Render calls
    // it; the benchmark times it).
    void DrawFrame();

private:
    void Open(const WindowSettings& settings);
    void MakeTextures();
    void TakeScreenshot();

    std::unique_ptr<WindowBackend> backend_;
    std::function<void()> overlay_;
    std::function<void(const Pixmap&)> watch_;
    Pixmap watched_;
    std::string shotPath_;
    std::function<void(bool, const std::string&)> shotDone_;
    bool presented_ = false;  // the first frame in a window has been shown (and logged)
};
