#pragma once
// The render system: owns the window and draws the world at step 5 of the frame.
//
// Screen pixels are the renderer's output pixels, origin top-left, y down (SDL's mouse
// coordinates scaled by RenderSystem::pixelScale()).
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

struct WindowSettings {
    std::string title = "brickvolley";
    int width = 540, height = 960;  // window size in points
    bool fullscreen = false;        // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;            // draw at the display's full pixel density
    bool forceSoftware = false;     // skip the accelerated renderer
};

// Draws the world at step 5 of the frame and owns the window. Two backends: a window
// (SDL2 renderer, accelerated with a software fallback) and headless (no window, no
// device, no textures; it draws nothing).
class RenderSystem final : public EngineSystem {
public:
    // Headless.
    RenderSystem();
    // Opens the window; throws std::runtime_error naming what failed (SDL's message).
    explicit RenderSystem(const WindowSettings& settings);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Instance();  // the last one made and not yet gone

    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool softwareRenderer() const { return software_; }
    std::string rendererName() const;
    // Window size in points (SDL's mouse coordinates) and drawable size in pixels.
    int windowWidth() const;
    int windowHeight() const;
    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    // Pixels per point (2 on a doubled display, 1 usually).
    Vector2 pixelScale() const;
    // SDL mouse/touch position in window points -> screen pixels.
    Vector2 WindowToPixels(Vector2 point) const;
    void SetFullscreen(bool on);
    bool fullscreen() const;

    // Drawn after the world, before present (the UI's canvas registers here).
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }
    // Receives every SDL event pumped in Input() (the input module registers here).
    void SetEventHandler(std::function<void(const SDL_Event&)> handler) { events_ = std::move(handler); }

    // Writes the next drawn frame to `path` as PNG. `done` (optional) hears the outcome;
    // failures are logged with the path and reason. Headless runs fail at the next frame.
    void RequestScreenshot(std::string path, std::function<void(bool ok, const std::string& error)> done = {});
    bool screenshotPending() const { return !shotPath_.empty(); }

    // Frame hooks.
    void Input() override;
    void Render() override;

    // Draws the world and the overlay into the bound renderer without presenting
    // (Render calls it; the benchmark times it).
    void DrawFrame();

private:
    void Open(const WindowSettings& s);
    void Close();
    void UpdateScreenSize();
    void HandleWindowEvent(const SDL_Event& e);
    void TakeScreenshot();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool ownsVideo_ = false;
    bool driverQuiet_ = false;
    std::function<void()> overlay_;
    std::function<void(const SDL_Event&)> events_;
    std::string shotPath_;
    std::function<void(bool, const std::string&)> shotDone_;
};
