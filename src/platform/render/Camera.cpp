// The screen's size and the orthographic camera that maps world units onto it.
#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
int screenW = kDefaultWidth, screenH = kDefaultHeight;

// The list holds enabled cameras in the order they were enabled, and a function-local static is
// built on first use, before any camera is added.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> v;
    return v;
}

// Does nothing for a camera that isn't listed, so OnDisable followed by the destructor is
// harmless.
void Forget(Camera* c) {
    auto& v = LiveCameras();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace

int Screen::width() { return screenW; }
int Screen::height() { return screenH; }
void Screen::SetSize(int w, int h) {
    // Zero must never be stored: aspect() divides by the height, and ScreenToWorldPoint divides by
    // a scale made from it.
    if (w <= 0 || h <= 0) {
        Log::Warning("Screen::SetSize: ignored a size of " + std::to_string(w) + " x " + std::to_string(h) +
                     " (both must be above 0)");
        return;
    }
    screenW = w;
    screenH = h;
}
void Screen::Reset() {
    screenW = kDefaultWidth;
    screenH = kDefaultHeight;
}

Camera* Camera::main() {
    auto& v = LiveCameras();
    for (Camera* c : v)
        if (c->gameObject->CompareTag("MainCamera")) return c;
    return v.empty() ? nullptr : v.front();
}

void Camera::SetOrthographicSize(float s) {
    // Written as a negated test so that NaN is refused along with zero and negatives.
    if (!(s > 0)) {
        Log::Warning("Camera::SetOrthographicSize: ignored " + std::to_string(s) + " (must be above 0)");
        return;
    }
    orthographicSize_ = s;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }
float Camera::pixelsPerUnit() const { return float(Screen::height()) / (2.0f * orthographicSize_); }

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Vector3 c = transform->position();
    float ppu = pixelsPerUnit();
    // With a 540 x 960 screen, size 5 and the camera at the origin, a unit is 96 pixels, so screen
    // (270, 0) becomes world (0, 5).
    return {c.x + (s.x - Screen::width() * 0.5f) / ppu, c.y - (s.y - Screen::height() * 0.5f) / ppu, c.z + s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 c = transform->position();
    float ppu = pixelsPerUnit();
    return {(w.x - c.x) * ppu + Screen::width() * 0.5f, (c.y - w.y) * ppu + Screen::height() * 0.5f, w.z - c.z};
}

void Camera::OnEnable() {
    // Removing first keeps a single entry per camera.
    Forget(this);
    LiveCameras().push_back(this);
}
void Camera::OnDisable() { Forget(this); }
Camera::~Camera() { Forget(this); }
