/*
 * Passes pointer events and the back key to the engine's input injection, and turns UI elements or
 * world points into positions for them, throwing when there is nothing to measure from.
 */
#include "support/HarnessInput.h"

#include <stdexcept>

#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

namespace harness {
void InjectDown(Vector2 px) { Input::InjectPointerDown(px); }
void InjectMove(Vector2 px) { Input::InjectPointerMove(px); }
void InjectUp(Vector2 px) { Input::InjectPointerUp(px); }
void InjectBack() { Input::InjectKey(KeyCode::Escape); }
Vector2 ScreenCentre(GameObject* ui) {
    // Null and a missing RectTransform share one throw; the message tells them apart.
    auto* rt = ui ? ui->GetComponent<RectTransform>() : nullptr;
    if (!rt) throw std::invalid_argument("harness: not a UI element: " + (ui ? ui->name : std::string("null")));
    return rt->screenRect().center();
}
Vector2 WorldToScreen(Vector2 world) {
    Camera* cam = Camera::main();
    if (!cam) throw std::logic_error("harness: no main camera");
    Vector3 s = cam->WorldToScreenPoint(Vector3(world));
    // Only x and y matter to a pointer, so s.z is dropped.
    return {s.x, s.y};
}
}  // namespace harness
