// The screen's size and the orthographic camera that maps world units onto it.
#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace {

// Holds the screen size and the list of enabled cameras as shared state, and converts between
// screen pixels and world units. Cameras join the list when enabled and leave it when disabled or
// destroyed; main() picks from it. Both conversions use the same scale and viewport centre, so
// each undoes the other.
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
int screenW = kDefaultWidth, screenH = kDefaultHeight;

std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> v;
    return v;
}

// Does nothing for a camera that isn't listed, so repeated calls are fine; the others keep their
// order.
void Forget(Camera* c) {
    auto& v = LiveCameras();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace

int Screen::width() { return screenW; }
int Screen::height() { return screenH; }
void Screen::SetSize(int w, int h) {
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
    // Written as a negation so that NaN is refused too.
    if (!(s > 0)) {
        Log::Warning("Camera::SetOrthographicSize: ignored " + std::to_string(s) + " (must be above 0)");
        return;
    }
    orthographicSize_ = s;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }
// On the default screen, 960 pixels high, a half height of 5 gives 960 / 10 = 96; a viewport with
// h = 0.25 gives 24.
float Camera::pixelsPerUnit() const { return float(Screen::height()) * viewport_.h / (2.0f * orthographicSize_); }

void Camera::SetViewport(Viewport v) {
    // The small excess over 1 allows for rounding when shares are added.
    bool inside = v.x >= 0 && v.y >= 0 && v.w > 0 && v.h > 0 && v.x + v.w <= 1.0001f && v.y + v.h <= 1.0001f;
    if (!inside) {
        Log::Warning("Camera::SetViewport: ignored (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
                     std::to_string(v.w) + ", " + std::to_string(v.h) + ") on '" + gameObject->name +
                     "' (it must lie inside 0..1 and have an area)");
        return;
    }
    viewport_ = v;
}

ScreenRect Camera::PixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {viewport_.x * w, viewport_.y * h, viewport_.w * w, viewport_.h * h};
}

const std::vector<Camera*>& Camera::Live() { return LiveCameras(); }

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Vector3 c = transform->position();
    float ppu = pixelsPerUnit();
    Vector2 mid = PixelRect().center();
    // At 96 pixels per unit on 540 x 960, with the camera at the origin, pixel (366, 384) becomes
    // world (1, 1); y is subtracted because the axes point opposite ways.
    return {c.x + (s.x - mid.x) / ppu, c.y - (s.y - mid.y) / ppu, c.z + s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 c = transform->position();
    float ppu = pixelsPerUnit();
    Vector2 mid = PixelRect().center();
    return {(w.x - c.x) * ppu + mid.x, (c.y - w.y) * ppu + mid.y, w.z - c.z};
}

void Camera::OnEnable() {
    // Prevents a double entry.
    Forget(this);
    LiveCameras().push_back(this);
}
void Camera::OnDisable() { Forget(this); }
// The list holds raw pointers, so none may outlive its camera.
Camera::~Camera() { Forget(this); }
