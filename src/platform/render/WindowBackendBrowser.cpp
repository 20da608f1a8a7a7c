// The browser backend: SDL's Emscripten port draws into the page's canvas with WebGL, so this
// is the SDL backend with the page's differences: the page sizes the canvas (the window follows
// its CSS size at the device's pixel density), links open in a new tab, and the browser's Back
// key arrives from the page as the device back key.
#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/render/RetainedFrame.h"
#include "platform/render/WindowBackendSdl.h"

namespace {

// The parts of the software frame that changed onto the canvas, through an image over the
// frame's own bytes in the module's memory (made again when the frame or the memory moves).
// Setting the canvas's size clears it and resets its context, which SDL does on every resize
// of the page, to the same size too: the whole frame goes on it then. The context's line
// width, which nothing else sets, tells.
// The canvas says it is not read often: Chromium otherwise moves a canvas that was read back
// (a screenshot, a test) off the GPU, and then copies all of it at each frame that changed.
void PutOnCanvas(const uint8_t* rgba, int w, int h, int pitch, const std::vector<ClipRect>& parts) {
    static_assert(sizeof(ClipRect) == 4 * sizeof(int), "parts are read as x, y, w, h");
    EM_ASM(
        {
            var f = Module.bvFrame;
            if (!f || f.ptr != $0 || f.w != $1 || f.h != $2 || f.buffer != HEAPU8.buffer) {
                f = Module.bvFrame = {};
                f.ptr = $0;
                f.w = $1;
                f.h = $2;
                f.buffer = HEAPU8.buffer;
                f.ctx = Module.canvas.getContext("2d", {alpha : false, willReadFrequently : false});
                f.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $3 * $2), $3 / 4, $2);
            }
            if (f.ctx.lineWidth != 7) {
                f.ctx.lineWidth = 7;
                f.ctx.putImageData(f.image, 0, 0, 0, 0, $1, $2);
                return;
            }
            for (var i = 0; i < $5; ++i) {
                var p = ($4 >> 2) + 4 * i;
                f.ctx.putImageData(f.image, 0, 0, HEAP32[p], HEAP32[p + 1], HEAP32[p + 2], HEAP32[p + 3]);
            }
        },
        rgba, w, h, pitch, parts.data(), int(parts.size()));
}

class BrowserWindowBackend final : public WindowBackend {
public:
    std::string name() const override { return "browser " + sdl_->name(); }
    bool draws() const override { return true; }

    bool Open(const WindowSettings& s, std::string& error) override {
        WindowSettings page = s;
        page.fullscreen = false;  // the page fills the screen itself
        page.resizable = true;    // the canvas follows the page's size
        page.highDpi = true;      // sharp on high-density screens
        // Without WebGL (a blocked driver, a browser setting) SDL's software renderer draws
        // into a surface of the canvas's CSS size, a corner of a high-density canvas: it draws
        // into a frame of the canvas's own pixels instead, drawn again and put on the canvas
        // only where it changed.
        to_ = sdl_.get();
        retained_.reset();
        if (!EM_ASM_INT({
                var c = document.createElement("canvas");
                return c.getContext("webgl2") || c.getContext("webgl") ? 1 : 0;
            })) {
            page.forceSoftware = true;
            SetSdlSoftwareFrame(*sdl_, PutOnCanvas);
            retained_ = MakeRetainedFrameBackend(*sdl_);
            to_ = retained_.get();
            EM_ASM({ Module.bvSoftware = true; });
        }
        return to_->Open(page, error);
    }
    void Close() override { to_->Close(); }

    bool PollEvents() override { return to_->PollEvents(); }
    float FrameSeconds() override { return to_->FrameSeconds(); }

    TextureHandle CreateTexture(const Pixmap& p) override { return to_->CreateTexture(p); }
    void DestroyTexture(TextureHandle t) override { to_->DestroyTexture(t); }

    void Clear(Color c) override { to_->Clear(c); }
    void DrawQuad(TextureHandle t, const ScreenRect& dst, Color tint, float rotationDeg, Vector2 pivot, bool flipX,
                  bool flipY) override {
        to_->DrawQuad(t, dst, tint, rotationDeg, pivot, flipX, flipY);
    }
    void DrawTriangles(TextureHandle t, const DrawVertex* v, int n, const int* indices, int indexCount) override {
        to_->DrawTriangles(t, v, n, indices, indexCount);
    }
    void SetClip(const ClipRect* c) override { to_->SetClip(c); }
    // The soft pictures' quarter-resolution layer (the balls' glows) under WebGL too.
    bool BeginLowResLayer(int divisor) override { return to_->BeginLowResLayer(divisor); }
    void EndLowResLayer() override { to_->EndLowResLayer(); }
    void Present() override { to_->Present(); }

    Vector2 OutputSize() const override { return to_->OutputSize(); }
    bool ReadPixels(Pixmap& out, std::string& error) override { return to_->ReadPixels(out, error); }

    bool OpenLink(const std::string& url) override {
        // A new tab that cannot reach back into this page; with noopener the browser hands
        // back no window, so there is nothing to check.
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
        return true;
    }

    void SetBatching(bool on) { SetSdlBatching(*sdl_, on); }
    bool CheckRedraw(bool on, RedrawCheck& sofar) { return retained_ && CheckRedraws(*retained_, on, sofar); }

private:
    std::unique_ptr<WindowBackend> sdl_ = MakeSdlWindowBackend();
    std::unique_ptr<WindowBackend> retained_;  // over sdl_'s software frame, without WebGL
    WindowBackend* to_ = sdl_.get();           // where the calls go
};

}  // namespace

std::unique_ptr<WindowBackend> MakeBrowserWindowBackend() { return std::make_unique<BrowserWindowBackend>(); }

// The page's probe: draws in a row with one texture batched into one geometry call (1, as the
// game draws) or each by itself (0), to compare their pixels under WebGL.
extern "C" EMSCRIPTEN_KEEPALIVE void bv_probe_batching(int on) {
    RenderSystem* rs = RenderSystem::Instance();
    if (auto* page = rs ? dynamic_cast<BrowserWindowBackend*>(&rs->backend()) : nullptr) page->SetBatching(on != 0);
}

// The page's probe: while on, each software frame, drawn in its changed parts, is drawn whole
// again and compared; what was found since it was turned on, as {"frames": checked,
// "differ": pixels, "box": [x0, y0, x1, y1]}, or {} with WebGL.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_redraw_check(int on) {
    static std::string json;
    RenderSystem* rs = RenderSystem::Instance();
    auto* page = rs ? dynamic_cast<BrowserWindowBackend*>(&rs->backend()) : nullptr;
    RedrawCheck c;
    if (!page || !page->CheckRedraw(on != 0, c)) return "{}";
    json = "{\"frames\":" + std::to_string(c.frames) + ",\"differ\":" + std::to_string(c.differ) + ",\"box\":[" +
           std::to_string(c.x0) + "," + std::to_string(c.y0) + "," + std::to_string(c.x1) + "," + std::to_string(c.y1) +
           "]}";
    return json.c_str();
}

// The page's Back key (a step back in its history) arrives as the device back key.
extern "C" EMSCRIPTEN_KEEPALIVE void bv_back_key() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}
#endif
