// What the page's tests read from the running game: objects by name (with a UI element's box
// and text) and where a world point sits. Positions are screen pixels (the canvas's own pixels,
// origin top-left); the page divides by its pixel ratio for CSS pixels.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"

namespace {
std::string answer;  // the last answer, read by the page before the next call

const char* Answer(const nlohmann::json& j) {
    answer = j.dump();
    return answer.c_str();
}

const char* Describe(GameObject* go) {
    nlohmann::json j = {{"found", go != nullptr}};
    if (!go) return Answer(j);
    j["active"] = go->activeInHierarchy();
    if (auto* rt = go->GetComponent<RectTransform>()) {
        ScreenRect s = rt->screenRect();
        j["x"] = s.x, j["y"] = s.y, j["w"] = s.w, j["h"] = s.h;
    }
    if (auto* t = go->GetComponent<Text>()) j["text"] = t->text();
    return Answer(j);
}
}  // namespace

// {"found", "active", "x", "y", "w", "h" (a UI element's box), "text" (a UI text)} of the first
// shown object so named, else of the first one. A name with slashes is a path: that object, then
// its child of each name in turn ("ButtonPlay/face/icon").
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe(const char* name) {
    std::string_view path(name);
    size_t slash = path.find('/');
    GameObject* go = GameObject::Find(path.substr(0, slash));
    if (!go) go = GameObject::FindIncludingInactive(path.substr(0, slash));
    while (go && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        Transform* child = go->transform->Find(path.substr(0, slash));
        go = child ? child->gameObject : nullptr;
    }
    return Describe(go);
}

// Active objects whose name starts with `prefix`.
extern "C" EMSCRIPTEN_KEEPALIVE int bv_probe_count(const char* prefix) {
    std::string_view p(prefix);
    int n = 0;
    detail::ForEachObject([&](GameObject* g) {
        if (g->activeInHierarchy() && std::string_view(g->name).substr(0, p.size()) == p) ++n;
    });
    return n;
}

// {"x", "y"} of a world point, {} without a camera.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_world(float x, float y) {
    Camera* cam = Camera::main();
    if (!cam) return Answer(nlohmann::json::object());
    Vector3 s = cam->WorldToScreenPoint({x, y, 0});
    return Answer({{"x", s.x}, {"y", s.y}});
}
// Every text of every object (shown or not) with characters the font cannot draw:
// [{"object", "text", "missing": [code points]}]; [] when the font has them all.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_missing_glyphs() {
    nlohmann::json out = nlohmann::json::array();
    int texts = 0;
    auto check = [&](GameObject* g, const std::string& text) {
        ++texts;
        std::u32string missing = Draw::MissingGlyphs(text);
        if (!missing.empty())
            out.push_back({{"object", g->name},
                           {"text", text},
                           {"missing", std::vector<uint32_t>(missing.begin(), missing.end())}});
    };
    detail::ForEachObject([&](GameObject* g) {
        if (auto* t = g->GetComponent<Text>()) check(g, t->text());
        if (auto* m = g->GetComponent<TextMesh>()) check(g, m->text());
    });
    return Answer({{"texts", texts}, {"faults", out}});
}
// The ad network's full-screen ad: {"covering" (on screen), "rewarded", "left" (seconds)}, and
// the banner's install button, "install": {"x", "y", "w", "h"} (w 0 when no banner shows).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_ad() {
    ScreenRect install = AdNetwork::BannerInstallRect();
    return Answer({{"covering", AdNetwork::Covering()},
                   {"rewarded", AdNetwork::ShowingRewarded()},
                   {"left", AdNetwork::SecondsLeft()},
                   {"install", {{"x", install.x}, {"y", install.y}, {"w", install.w}, {"h", install.h}}}});
}

extern "C" void bv_probe_batching(int on);  // the browser window backend's

// The frame on screen drawn again twice, batched as the game draws and quad by quad, and read
// back: {"pixels", "differ" (pixels not the same), "batchedCalls", "singleCalls"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_batched_pixels() {
    RenderSystem* rs = RenderSystem::Instance();
    if (!rs) return Answer(nlohmann::json::object());
    auto draw = [&](bool batched, Pixmap& out) {
        bv_probe_batching(batched ? 1 : 0);
        const uint64_t calls = Draw::GetStats().drawCalls;
        rs->DrawFrame();
        std::string error;
        rs->backend().ReadPixels(out, error);
        const uint64_t made = Draw::GetStats().drawCalls - calls;
        rs->backend().Present();
        return made;
    };
    Pixmap batched, single;
    const uint64_t batchedCalls = draw(true, batched), singleCalls = draw(false, single);
    bv_probe_batching(1);
    size_t differ = 0;
    if (batched.pixels.size() != single.pixels.size())
        differ = batched.pixels.size();
    else
        for (size_t i = 0; i < batched.pixels.size(); ++i) differ += batched.pixels[i] != single.pixels[i];
    return Answer({{"pixels", batched.pixels.size()},
                   {"differ", differ},
                   {"batchedCalls", batchedCalls},
                   {"singleCalls", singleCalls}});
}

// Every shown button and slider with its box: [{"name", "x", "y", "w", "h"}].
extern "C" EMSCRIPTEN_KEEPALIVE const char* bv_probe_controls() {
    nlohmann::json out = nlohmann::json::array();
    detail::ForEachObject([&](GameObject* g) {
        if (!g->activeInHierarchy() || !(g->GetComponent<Button>() || g->GetComponent<Slider>())) return;
        auto* rt = g->GetComponent<RectTransform>();
        if (!rt) return;
        ScreenRect r = rt->screenRect();
        out.push_back({{"name", g->name}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}});
    });
    return Answer(out);
}
#endif
