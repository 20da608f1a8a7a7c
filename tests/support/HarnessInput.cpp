#include "support/HarnessInput.h"

#include <stdexcept>

// Filled in once the input and UI modules land.
namespace harness {
void InjectDown(Vector2) { throw std::logic_error("harness: pointer input not wired yet"); }
void InjectMove(Vector2) { throw std::logic_error("harness: pointer input not wired yet"); }
void InjectUp(Vector2) { throw std::logic_error("harness: pointer input not wired yet"); }
void InjectBack() { throw std::logic_error("harness: back key not wired yet"); }
Vector2 ScreenCentre(GameObject*) { throw std::logic_error("harness: UI not wired yet"); }
Vector2 WorldToScreen(Vector2) { throw std::logic_error("harness: camera not wired yet"); }
}  // namespace harness
