#include "platform/input/Input.h"

#include <SDL.h>

namespace {
KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}

// SDL gives mouse positions in window points and fingers normalized to the window; the
// screen is the renderer's output, which is larger on a high-density display.
Vector2 ToScreen(uint32_t windowId, float x, float y, bool normalized) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) return {x, y};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(w);
    if (!r || SDL_GetRendererOutputSize(r, &ow, &oh) != 0) ow = ww, oh = wh;
    if (normalized) return {x * float(ow), y * float(oh)};
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(ow) / float(ww), y * float(oh) / float(wh)};
}
}  // namespace

bool Input::GetKey(KeyCode k) { return k != KeyCode::None && keyHeld_[int(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k != KeyCode::None && keyDown_[int(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k != KeyCode::None && keyUp_[int(k)]; }

void Input::Push(Queued q) { queue_.push_back(q); }

void Input::InjectPointerDown(Vector2 px) { Push({QueuedKind::PointerDown, px}); }
void Input::InjectPointerMove(Vector2 px) { Push({QueuedKind::PointerMove, px}); }
void Input::InjectPointerUp(Vector2 px) { Push({QueuedKind::PointerUp, px}); }
void Input::InjectPointer(PointerEventType type, Vector2 px) {
    switch (type) {
        case PointerEventType::Down: return InjectPointerDown(px);
        case PointerEventType::Move: return InjectPointerMove(px);
        case PointerEventType::Up: return InjectPointerUp(px);
    }
}
void Input::InjectKey(KeyCode k) {
    if (k == KeyCode::None) return;
    Push({QueuedKind::KeyDown, {}, k});
    Push({QueuedKind::KeyUp, {}, k});
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events below carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Push({e.type == SDL_MOUSEBUTTONDOWN ? QueuedKind::PointerDown : QueuedKind::PointerUp,
                  ToScreen(e.button.windowID, float(e.button.x), float(e.button.y), false)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Push({QueuedKind::PointerMove, ToScreen(e.motion.windowID, float(e.motion.x), float(e.motion.y), false)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vector2 px = ToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            int64_t id = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                ++fingersDown_;
                Push({QueuedKind::TouchCount, {}, KeyCode::None, fingersDown_});
                if (primaryFinger_ < 0) {
                    primaryFinger_ = id;
                    Push({QueuedKind::PointerDown, px});
                }
            } else if (e.type == SDL_FINGERUP) {
                if (fingersDown_ > 0) --fingersDown_;
                Push({QueuedKind::TouchCount, {}, KeyCode::None, fingersDown_});
                if (id == primaryFinger_) {
                    primaryFinger_ = -1;
                    Push({QueuedKind::PointerUp, px});
                }
            } else if (id == primaryFinger_) {
                Push({QueuedKind::PointerMove, px});
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            KeyCode k = FromSdl(e.key.keysym.sym);
            if (k == KeyCode::None && e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) k = KeyCode::Escape;
            if (k == KeyCode::None) return;
            Push({e.type == SDL_KEYDOWN ? QueuedKind::KeyDown : QueuedKind::KeyUp, {}, k});
            return;
        }
        default: return;
    }
}

void Input::BeginFrame() {
    ++batch_;
    frameEvents_.clear();
    downThisFrame_ = upThisFrame_ = false;
    for (int i = 0; i < kKeys; ++i) keyDown_[i] = keyUp_[i] = false;
    for (const Queued& q : queue_) {
        switch (q.kind) {
            case QueuedKind::PointerDown:
                position_ = q.position;
                if (held_) break;  // a second press without a release: the pointer is down already
                held_ = true;
                downThisFrame_ = true;
                frameEvents_.push_back({PointerEventType::Down, q.position});
                break;
            case QueuedKind::PointerMove:
                if (q.position == position_) break;
                position_ = q.position;
                if (!frameEvents_.empty() && frameEvents_.back().type == PointerEventType::Move)
                    frameEvents_.back().position = q.position;
                else
                    frameEvents_.push_back({PointerEventType::Move, q.position});
                break;
            case QueuedKind::PointerUp:
                position_ = q.position;
                if (!held_) break;
                held_ = false;
                upThisFrame_ = true;
                frameEvents_.push_back({PointerEventType::Up, q.position});
                break;
            case QueuedKind::KeyDown:
                if (!keyHeld_[int(q.key)]) keyDown_[int(q.key)] = true;
                keyHeld_[int(q.key)] = true;
                break;
            case QueuedKind::KeyUp:
                if (keyHeld_[int(q.key)]) keyUp_[int(q.key)] = true;
                keyHeld_[int(q.key)] = false;
                break;
            case QueuedKind::TouchCount: touchCount_ = q.count; break;
        }
    }
    queue_.clear();
}

void Input::Reset() {
    queue_.clear();
    frameEvents_.clear();
    position_ = {};
    held_ = downThisFrame_ = upThisFrame_ = false;
    for (int i = 0; i < kKeys; ++i) keyHeld_[i] = keyDown_[i] = keyUp_[i] = false;
    touchCount_ = 0;
    primaryFinger_ = -1;
    fingersDown_ = 0;
}
