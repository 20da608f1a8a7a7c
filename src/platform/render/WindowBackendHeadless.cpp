// Headless runs: no window, no device, no textures. Every call of the set is answered, so
// nothing above it checks for a missing window; frames last the fixed headless frame, so a
// run is the same every time.
#include "platform/core/Engine.h"
#include "platform/render/WindowBackend.h"

namespace {
class HeadlessWindowBackend final : public WindowBackend {
public:
    std::string name() const override { return "headless"; }
    bool draws() const override { return false; }
    bool Open(const WindowSettings&, std::string&) override { return true; }
    void Close() override {}
    bool PollEvents() override { return false; }
    float FrameSeconds() override { return Engine::kHeadlessFrame; }
    TextureHandle CreateTexture(const Pixmap&) override { return {}; }
    void DestroyTexture(TextureHandle) override {}
    void Clear(Color) override {}
    void DrawQuad(TextureHandle, const ScreenRect&, Color, float, Vector2, bool, bool) override {}
    void DrawTriangles(TextureHandle, const DrawVertex*, int, const int*, int) override {}
    void SetClip(const ClipRect*) override {}
    void Present() override {}
    Vector2 OutputSize() const override { return {}; }
    bool ReadPixels(Pixmap&, std::string& error) override {
        error = "no window in a headless run";
        return false;
    }
    // Tests, the bot and benchmarks never start a browser; the link is in the log.
    bool OpenLink(const std::string&) override { return true; }
};
}  // namespace

std::unique_ptr<WindowBackend> MakeHeadlessWindowBackend() { return std::make_unique<HeadlessWindowBackend>(); }
