/*
 * Boots the app on SDL's windowless drivers and then advances it only by calling Frame, so both
 * the waiting and the pictures depend on a boot that succeeded.
 */
#include "support/WindowedApp.h"

#include <cstdlib>

#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

bool WindowedApp::BootWindow(const std::vector<std::string>& args, std::string& err) {
    // Both must be set before Boot, since SDL reads them as it starts; the 1 replaces values
    // already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return app.Boot(args, err);
}

bool WindowedApp::RunUntil(const std::function<bool()>& done, float realSeconds) {
    float end = Time::unscaledTime + realSeconds;
    while (Time::unscaledTime < end) {
        if (done()) return true;
        app.Frame();
    }
    // The last frame may have met the condition as time ran out.
    return done();
}

std::string WindowedApp::Shot(const std::string& name, const char* keepEnv, const std::string& dir) {
    const char* keep = std::getenv(keepEnv);
    std::string path = (keep ? std::string(keep) : dir) + "/" + name + ".png";
    bool written = false;
    RenderSystem::Instance()->RequestScreenshot(path, [&](bool ok, const std::string&) { written = ok; });
    for (int i = 0; i < 3 && !written; ++i) app.Frame();
    EXPECT_TRUE(written) << path;
    return path;
}
