#pragma once
// The harness's link to the pointer, back key and camera (kept apart so the rest of the
// harness does not depend on the input and UI modules).
#include "platform/core/Math.h"

class GameObject;

namespace harness {
void InjectDown(Vector2 px);
void InjectMove(Vector2 px);
void InjectUp(Vector2 px);
void InjectBack();
Vector2 ScreenCentre(GameObject* ui);
Vector2 WorldToScreen(Vector2 world);
}  // namespace harness
