#pragma once
// The fixed set of calls the engine makes to a window and its renderer. Each platform
// implements all of them: SDL (WindowBackendSdl.cpp), headless (WindowBackendHeadless.cpp,
// a real backend that opens nothing and draws nothing) and the browser page's canvas
// (WindowBackendBrowser.cpp, in the WebAssembly build only). A new platform adds one file beside
// these and a Make...WindowBackend function here; nothing above this header changes.
//
// Pixels are the renderer's output pixels, origin top-left, y down. Colours are the engine's
// Color (0..1, straight alpha), turned into bytes by rounding.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Draw.h"
#include "platform/render/Painter.h"

struct WindowSettings {
    std::string title = "brickvolley";
    int width = 540, height = 960;  // window size in points
    bool fullscreen = false;        // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vsync = true;
    bool highDpi = true;         // draw at the display's full pixel density
    bool forceSoftware = false;  // skip the accelerated renderer
};

// A texture made by a backend; the zero handle is none (drawn as nothing, or white where a
// call says so). Only the backend that made it can read it.
struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TextureHandle a, TextureHandle b) { return a.id == b.id; }
};

// One corner of a triangle: where, what colour, which texture point (0..1).
struct DrawVertex {
    Vector2 position;  // pixels
    Color color;
    Vector2 uv;
};

// A clip rectangle in whole pixels.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // "headless", or the renderer's name ("opengl", "software", ...).
    virtual std::string name() const = 0;
    // Pixels reach a screen. False headless: callers skip work that only feeds pixels.
    virtual bool draws() const = 0;

    // Opens the window and its renderer and sets Screen to its size in pixels. False, with
    // `error` naming what failed, when it cannot. Close lets go of everything (also after a
    // failed Open); textures made before it are gone.
    virtual bool Open(const WindowSettings& settings, std::string& error) = 0;
    virtual void Close() = 0;

    // Takes the window's pending events: pointer and keys go to Input through its injection
    // functions, focus and quit to Application, a resize to Screen. Returns true when the
    // device lost every texture (the caller makes them again).
    virtual bool PollEvents() = 0;
    // The clock: seconds the coming frame covers. In a window the real time since the call
    // before (the first call, and every headless call, Engine::kHeadlessFrame).
    virtual float FrameSeconds() = 0;

    // Textures: RGBA pixels, filtered linearly, blended by alpha.
    virtual TextureHandle CreateTexture(const Pixmap& pixels) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // The frame: Clear (which also drops the clip), the draws, Present.
    virtual void Clear(Color color) = 0;
    // A texture stretched over `dst`, tinted, turned rotationDeg counter-clockwise about the
    // point `pivot` of dst (pixels from its top-left corner), flipped as asked.
    virtual void DrawQuad(TextureHandle texture, const ScreenRect& dst, Color tint, float rotationDeg, Vector2 pivot,
                          bool flipX, bool flipY) = 0;
    // Triangles by index (three per triangle); no texture draws the vertex colours alone.
    virtual void DrawTriangles(TextureHandle texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    // Everything drawn until the next SetClip stays inside `clip`; nullptr draws everywhere.
    virtual void SetClip(const ClipRect* clip) = 0;
    // A layer at 1/divisor of the output's resolution per side, for soft pictures: the draws
    // that follow (in output pixels, as ever) go into it, blended as onto the frame, and
    // EndLowResLayer blends it onto the frame, scaled up, where something was drawn (the clip
    // set at Begin holds; no SetClip in between). False where a backend has none (these defaults): the draws
    // then go to the frame itself.
    virtual bool BeginLowResLayer(int divisor) {
        (void)divisor;
        return false;
    }
    virtual void EndLowResLayer() {}
    // Whether a picture's outline as triangles (Sprite::outlines) costs less here than its
    // square as a quad: true where pixels cost more than triangles (a GPU, a rasterizer on the
    // CPU); false (this default) where a quad is a plain copy.
    virtual bool DrawsOutlines() const { return false; }
    virtual void Present() = 0;

    // Output size in pixels ({0, 0} when nothing is open).
    virtual Vector2 OutputSize() const = 0;
    // The frame drawn so far, opaque. False, with `error` set, when it cannot be read.
    virtual bool ReadPixels(Pixmap& out, std::string& error) = 0;
    // Hands an http(s) or market link (already checked) to the system's opener.
    virtual bool OpenLink(const std::string& url) = 0;
};

std::unique_ptr<WindowBackend> MakeHeadlessWindowBackend();
std::unique_ptr<WindowBackend> MakeSdlWindowBackend();
std::unique_ptr<WindowBackend> MakeBrowserWindowBackend();  // WebAssembly build only

// The desktop's link opener (xdg-open, no shell), for backends that have no opener of their own.
bool OpenLinkWithDesktop(const std::string& url);
// The same with the opener at `opener` (tests give a program that records its arguments).
bool OpenLinkWith(const char* opener, const std::string& url);
